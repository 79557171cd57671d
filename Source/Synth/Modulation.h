#pragma once

#include <array>
#include <cstring>
#include <type_traits>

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
    and routing switches when a block starts, then applied on every sample. A destination that is
    not routed (its switch off, or its amount 0) has the amount 0, and every accumulator gets
    amount x value: as the sources are bounded numbers and an accumulator is never -0 (it starts
    at +0, and a sum is -0 only when both terms are), adding 0 x value leaves it exactly as it
    was, so the sums come out as if every switch and amount were read on every sample. */
class ModulationRoutes
{
public:
    void clear() noexcept
    {
        amounts = {};
        weights = {};
        numRoutes = 0;
    }

    bool isEmpty() const noexcept { return numRoutes == 0; }

    /** The destinations of a source whose power switch is on. */
    void routeTo (const ShapeDestinations&) noexcept;
    void routeTo (const PhaseDestinations&) noexcept;

    void add (float value, ModulationAccumulators& accumulators) const noexcept
    {
        if (numRoutes == 0)
            return;

        // All the accumulators at once, as one run of floats (the lanes past them add nothing
        // to nothing).
        std::array<float, numLanes> sums {};
        std::memcpy (sums.data(), &accumulators, sizeof accumulators);

        for (size_t i = 0; i < numLanes; ++i)
            sums[i] += weights[i] * value;

        std::memcpy (static_cast<void*> (&accumulators), sums.data(), sizeof accumulators);
    }

private:
    static constexpr size_t numAccumulators = sizeof (ModulationAccumulators) / sizeof (float);
    static constexpr size_t numLanes = (numAccumulators + 3) / 4 * 4;   // whole groups of four
    static_assert (std::is_trivially_copyable_v<ModulationAccumulators>
                   && sizeof (ModulationAccumulators) == numAccumulators * sizeof (float), "the accumulators are floats and nothing else");

    void addRoute (const FloatParameter& amount, float& destination) noexcept;

    /** Once the routes are set: the amounts as one run of floats. */
    void finishRouting() noexcept { std::memcpy (weights.data(), &amounts, sizeof amounts); }

    /** One amount for a family of destinations (oscillators or envelopes), each behind its own
        routing switch. */
    template <size_t numDestinations>
    void addRoutes (const FloatParameter& amount, const BoolParameter* const (&routed)[numDestinations],
                    std::array<float, numDestinations>& destinations) noexcept
    {
        for (size_t i = 0; i < numDestinations; ++i)
            if (routed[i]->get())
                addRoute (amount, destinations[i]);
    }

    ModulationAccumulators amounts;     // per destination
    std::array<float, numLanes> weights {};   // the same, as one run of floats
    size_t numRoutes = 0;
};
