#pragma once

#include <array>

#include "Parameters/ParameterGroups.h"

/** Per-sample sums of the modulation sources, each read and cleared by its destination. */
struct ModulationAccumulators
{
    std::array<float, 3> transpose {};      // semitones, oscillators 1 to 3
    std::array<float, 3> phase {};          // hundredths of a cycle
    std::array<float, 2> shape {};          // hundredths of the shape range
    float cutoff = 0.0f;
    float lfoFrequency = 0.0f;              // hertz
    float lfoLevel = 0.0f;                  // hundredths of the level range
    std::array<float, 2> envelopeLevel {};  // hundredths of the level range
};

/** Where one source's value goes, and with which amounts: worked out from the source's amounts
    and routing switches when a block starts, then applied on every sample. Only amounts that
    are not 0 are routed, each to its accumulator once, so the sums come out as if every switch
    and amount were read on every sample. */
class ModulationRoutes
{
public:
    void clear() noexcept { numRoutes = 0; }
    bool isEmpty() const noexcept { return numRoutes == 0; }

    /** The destinations of a source whose power switch is on. */
    void routeTo (const ShapeDestinations&, ModulationAccumulators&) noexcept;
    void routeTo (const PhaseDestinations&, ModulationAccumulators&) noexcept;

    void add (float value) const noexcept
    {
        for (size_t i = 0; i < numRoutes; ++i)
            *routes[i].accumulator += routes[i].amount * value;
    }

private:
    struct Route
    {
        float* accumulator;
        float amount;
    };

    void addRoute (const FloatParameter& amount, float& accumulator) noexcept;

    /** One amount for a family of destinations (oscillators or envelopes), each behind its own
        routing switch. */
    template <size_t numDestinations>
    void addRoutes (const FloatParameter& amount, const BoolParameter* const (&routed)[numDestinations],
                    std::array<float, numDestinations>& accumulators) noexcept
    {
        for (size_t i = 0; i < numDestinations; ++i)
            if (routed[i]->get())
                addRoute (amount, accumulators[i]);
    }

    std::array<Route, 13> routes {};
    size_t numRoutes = 0;
};
