#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <cmath>
#include <cstring>
#include <utility>

/** Measurements on rendered audio that several test files take. Times are in seconds at the
    rate the audio was rendered at. */

/** The bit pattern of a float: renderings that must be identical are compared by these. */
inline juce::uint32 bitsOf (float x) noexcept
{
    juce::uint32 bits;
    std::memcpy (&bits, &x, sizeof bits);
    return bits;
}

/** A hash (FNV-1a) of the bit patterns of a run of floats, fed one at a time: two runs hash
    alike only when they hold the same bits in the same order. */
struct FloatBitsHash
{
    void add (float x) noexcept { value = (value ^ bitsOf (x)) * 1099511628211ull; }

    juce::uint64 value = 14695981039346656037ull;
};

inline double noteInHertz (double note) { return 440.0 * std::pow (2.0, (note - 69.0) / 12.0); }

/** The mean frequency of a tone on channel 0 between two times, from its upward zero
    crossings, interpolated between samples; 0 when fewer than two crossings fall in between. */
inline double frequencyBetween (const juce::AudioBuffer<float>& audio, double sampleRate, double from, double to)
{
    const auto* x = audio.getReadPointer (0);
    const auto end = juce::roundToInt (to * sampleRate);
    double first = -1.0, last = -1.0;
    int crossings = 0;

    for (auto n = juce::roundToInt (from * sampleRate) + 1; n < end; ++n)
    {
        if (x[n - 1] < 0.0f && x[n] >= 0.0f)
        {
            const auto time = (n - 1) + (double) x[n - 1] / ((double) x[n - 1] - (double) x[n]);
            first = first < 0.0 ? time : first;
            last = time;
            ++crossings;
        }
    }

    return crossings < 2 ? 0.0 : (crossings - 1) * sampleRate / (last - first);
}

/** The correlations of channel 0, over length samples from start, with a sine and a cosine of
    known frequency: over whole cycles, the sine's amplitude and phase follow from them. */
inline std::pair<double, double> sineCorrelations (const juce::AudioBuffer<float>& audio, double sampleRate, double frequency,
                                                   int start, int length)
{
    const auto* x = audio.getReadPointer (0);
    double sine = 0.0, cosine = 0.0;

    for (int n = 0; n < length; ++n)
    {
        const auto angle = juce::MathConstants<double>::twoPi * frequency * n / sampleRate;
        sine += x[start + n] * std::sin (angle);
        cosine += x[start + n] * std::cos (angle);
    }

    return { sine, cosine };
}

/** The amplitude of a sine of known frequency on channel 0 over length samples from start: over
    whole cycles, the mean of a slowly changing one. */
inline double sineAmplitude (const juce::AudioBuffer<float>& audio, double sampleRate, double frequency, int start,
                             int length)
{
    const auto [sine, cosine] = sineCorrelations (audio, sampleRate, frequency, start, length);
    return 2.0 * std::sqrt (sine * sine + cosine * cosine) / length;
}

/** The phase in radians, at sample start, of a sine of known frequency on channel 0 over length
    samples from start: x ~ a sin (2 pi f n / rate + phase). Over whole cycles. */
inline double sinePhase (const juce::AudioBuffer<float>& audio, double sampleRate, double frequency, int start, int length)
{
    const auto [sine, cosine] = sineCorrelations (audio, sampleRate, frequency, start, length);
    return std::atan2 (cosine, sine);
}
