/*
 * Holds the shape-to-parameter maths that the header's inline shapers take ready-made: bend, sync
 * factor and modulation depth. It also maps LFO rates and fade-in times to note lengths through
 * the TempoDivisions table.
 */
#include "VoiceFunctions.h"

#include <juce_dsp/juce_dsp.h>

#include "TempoDivisions.h"

namespace VoiceFunctions
{
namespace
{
using FastMath = juce::dsp::FastMathApproximations;

} // namespace

float basicBend (float shape) noexcept
{
    const auto s = (float) (2.0 * (double) shape - 1.0);
    // Shape 0 to 1 becomes s = -1 to 1, then the bend 2s / (1 - s). Shape 0.5 gives 0, 0.7 gives
    // 0.8 / 0.6 ≈ 1.33, 0 gives -1, and shape 1 divides by zero.
    return (float) (2.0 * (double) s / (1.0 - (double) s));
}

double syncFactor (float shape) noexcept
{
    // 2 to the power 4 x shape: shape 0 gives 1, 0.5 gives 4, 1 gives 16.
    return FastMath::exp ((double) (shape * 4.0f) * 0.69314718056);
}

double phaseModulationDepth (float shape) noexcept
{
    // 16 to the power shape, minus 1: shape 0 gives 0, 0.5 gives 3, 1 gives 15.
    return FastMath::exp ((double) shape * 2.77258872224) - 1.0;
}

float lfoSyncDivision (float frequency) noexcept
{
    return TempoDivisions::noteLengths[(size_t) TempoDivisions::frequencyRow (frequency)].division;
}

float fadeInSyncDivision (float milliseconds) noexcept
{
    if (milliseconds == 0.0f)
        return 0.0f;

    // Times between 0 and the shortest length, and negative ones, take the longest length.
    if ((double) milliseconds < TempoDivisions::shortestFadeIn)
        return TempoDivisions::noteLengths.front().division;

    return TempoDivisions::noteLengths[(size_t) TempoDivisions::fadeInRow (milliseconds)].division;
}
} // namespace VoiceFunctions
