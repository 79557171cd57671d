#include "VoiceFunctions.h"

#include <juce_dsp/juce_dsp.h>

#include <array>

namespace VoiceFunctions
{
namespace
{
using FastMath = juce::dsp::FastMathApproximations;

// The 29 note lengths, longest first, as quarter notes x 60.
constexpr std::array<float, 29> divisions { 3840.0f, 2880.0f, 2400.0f, 1920.0f, 1440.0f, 1200.0f, 960.0f, 720.0f,
                                            480.0f, 360.0f, 240.0f, 180.0f, 120.0f, 90.0f, 80.0f, 60.0f,
                                            45.0f, 40.0f, 30.0f, 22.5f, 20.0f, 15.0f, 11.25f, 10.0f,
                                            7.5f, 5.625f, 5.0f, 3.75f, 2.5f };

// Where each note length after the first begins on the frequency knob (0 to 100)...
constexpr std::array<double, 28> frequencyBounds { 3.45, 6.9, 10.34, 13.79, 17.24, 20.69, 24.14, 27.59, 31.03, 34.48,
                                                   37.93, 41.38, 44.83, 48.28, 51.72, 55.17, 58.62, 62.07, 65.52,
                                                   68.97, 72.41, 75.86, 79.31, 82.76, 86.21, 89.66, 93.1, 96.55 };

// ...and where each one ends on the fade-in knob (10000 ms down to 0.01 ms).
constexpr std::array<double, 28> fadeInBounds { 9655.17, 9310.34, 8965.52, 8620.69, 8275.86, 7931.03, 7586.21,
                                                7241.38, 6896.55, 6551.72, 6206.9, 5862.07, 5517.24, 5172.41,
                                                4827.59, 4482.76, 4137.93, 3793.1, 3448.28, 3103.45, 2758.62,
                                                2413.79, 2068.97, 1724.14, 1379.31, 1034.48, 689.66, 344.83 };
} // namespace

float basicWaveshape (float p, float shape) noexcept
{
    const auto c = (float) (2.0 * (double) p - 1.0);
    const auto s = (float) (2.0 * (double) shape - 1.0);
    const auto k = (float) (2.0 * (double) s / (1.0 - (double) s));
    const auto bend = k * std::abs (c);
    const auto y = limitFloat ((float) ((double) c * (1.0 + (double) k) / (1.0 + (double) bend)), -1.0, 1.0);
    return y * 0.5f + 0.5f;
}

float syncWaveshape (float p, float shape) noexcept
{
    p = (float) ((double) p * FastMath::exp ((double) (shape * 4.0f) * 0.69314718056));
    return p > 1.0f ? std::fmod (p, 1.0f) : p;
}

float phaseModulate (float p, float shape, float modulator) noexcept
{
    const auto depth = FastMath::exp ((double) shape * 2.77258872224) - 1.0;
    p = (float) ((double) p + depth * ((double) (modulator * 0.5f) + 0.5));
    return p > 1.0f ? std::fmod (p, 1.0f) : p;
}

float lfoSyncDivision (float frequency) noexcept
{
    size_t row = 0;

    while (row < frequencyBounds.size() && (double) frequency >= frequencyBounds[row])
        ++row;

    return divisions[row];
}

float fadeInSyncDivision (float milliseconds) noexcept
{
    if (milliseconds == 0.0f)
        return 0.0f;

    if ((double) milliseconds < 0.01)
        return divisions.front();

    size_t row = 0;

    while (row < fadeInBounds.size() && (double) milliseconds < fadeInBounds[row])
        ++row;

    return divisions[row];
}
} // namespace VoiceFunctions
