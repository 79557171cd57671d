#pragma once

#include <juce_dsp/juce_dsp.h>

#include <array>
#include <initializer_list>

#include "CachedValue.h"
#include "Parameters/ParameterGroups.h"

/** What the modulation sources add to: one sum per destination. */
namespace ModulationDestination
{
enum : size_t
{
    transpose1, transpose2, transpose3,         // semitones
    phase1, phase2, phase3,                     // hundredths of a cycle
    shape1, shape2,                             // hundredths of the shape range
    cutoff,
    lfoFrequency,                               // hertz
    lfoLevel,                                   // hundredths of the level range
    envelopeLevel1, envelopeLevel2,             // hundredths of the level range
    count
};
} // namespace ModulationDestination

/** Per-sample sums of the modulation sources, one per destination, each read and cleared by its
    destination. The sums are only ever written four at a time, never one by one: the next read
    of four then takes them straight from that write, where a read across several smaller writes
    would have to wait for them to reach memory, sample after sample. */
class ModulationAccumulators
{
public:
    using Register = juce::dsp::SIMDRegister<float>;
    static constexpr size_t numLanes = (ModulationDestination::count + Register::SIMDNumElements - 1)
                                       / Register::SIMDNumElements * Register::SIMDNumElements;

    /** A value per destination (the lanes past the last destination stay 0). */
    struct alignas (Register::SIMDRegisterSize) Values
    {
        std::array<float, numLanes> values {};
    };

    /** The destinations a clear keeps: all bits set for those kept, none for those cleared. */
    struct alignas (Register::SIMDRegisterSize) Mask
    {
        std::array<juce::uint32, numLanes> bits {};
    };

    /** A mask that clears the given destinations and keeps the others. */
    static constexpr Mask clearing (std::initializer_list<size_t> destinations) noexcept
    {
        Mask mask;

        for (auto& bits : mask.bits)
            bits = ~0u;

        for (const auto destination : destinations)
            mask.bits[destination] = 0;

        return mask;
    }

    float operator[] (size_t destination) const noexcept { return sums.values[destination]; }

    /** True when every sum is exactly +0. */
    bool isClear() const noexcept { return haveSameBits (sums.values, Values {}.values); }

    /** Adds amount x value to every sum, with an amount per destination. */
    void add (const Values& amounts, float value) noexcept
    {
        for (size_t i = 0; i < numLanes; i += Register::SIMDNumElements)
            (load (i) + Register::fromRawArray (amounts.values.data() + i) * value).copyToRawArray (sums.values.data() + i);
    }

    /** Clears the sums a mask does not keep (their destination has read them). */
    void clear (const Mask& keep) noexcept
    {
        using MaskRegister = Register::vMaskType;

        for (size_t i = 0; i < numLanes; i += Register::SIMDNumElements)
            (load (i) & MaskRegister::fromRawArray (keep.bits.data() + i)).copyToRawArray (sums.values.data() + i);
    }

private:
    Register load (size_t lane) const noexcept { return Register::fromRawArray (sums.values.data() + lane); }

    Values sums;
};

/** Where one source's value goes, and with which amounts: worked out from the source's amounts
    and routing switches when a block starts, then applied on every sample. A destination that is
    not routed (its switch off, or its amount 0) has the amount 0, and every sum gets amount x
    value: as the sources are bounded numbers and a sum is never -0 (it starts at +0, and a sum is
    -0 only when both terms are), adding 0 x value leaves it exactly as it was, so the sums come
    out as if every switch and amount were read on every sample. */
class ModulationRoutes
{
public:
    void clear() noexcept
    {
        amounts = {};
        numRoutes = 0;
    }

    bool isEmpty() const noexcept { return numRoutes == 0; }

    /** The destinations of a source whose power switch is on. */
    void routeTo (const ShapeDestinations&) noexcept;
    void routeTo (const PhaseDestinations&) noexcept;

    void add (float value, ModulationAccumulators& accumulators) const noexcept
    {
        if (numRoutes != 0)
            accumulators.add (amounts, value);
    }

private:
    void addRoute (const FloatParameter& amount, size_t destination) noexcept;

    /** One amount for a family of destinations (oscillators or envelopes), each behind its own
        routing switch. */
    template <size_t numDestinations>
    void addRoutes (const FloatParameter& amount, const BoolParameter* const (&routed)[numDestinations], size_t firstDestination) noexcept
    {
        for (size_t i = 0; i < numDestinations; ++i)
            if (routed[i]->get())
                addRoute (amount, firstDestination + i);
    }

    ModulationAccumulators::Values amounts;     // per destination
    size_t numRoutes = 0;
};
