/*
 * Produces the random values behind the waveforms. Each generator draws noise from its own
 * juce::Random. The held value and the integer sequence are shared by the whole process through
 * atomics with relaxed ordering.
 */
#include "WaveformGenerator.h"

#include <cmath>

float WaveformGenerator::whiteNoise() noexcept
{
    return (float) ((double) random.nextFloat() * 2.0 - 1.0);
}

float WaveformGenerator::sampleAndHold (float phase) noexcept
{
    // A phase past 2 pi marks a finished cycle. The integer 0 to 32767 maps onto -1 to 1, since
    // 32767 x 6.1037e-05 ≈ 2.
    if (phase > twoPi)
        sampleAndHoldValue.store ((float) (nextRandomInteger() * 6.103701895199438e-05 - 1.0), std::memory_order_relaxed);

    return sampleAndHoldValue.load (std::memory_order_relaxed);
}

int WaveformGenerator::nextRandomInteger() noexcept
{
    auto state = randomState.load (std::memory_order_relaxed);
    juce::uint32 next;

    do
    {
        // When the exchange fails, state is reloaded with the value another thread stored, so
        // concurrent callers each advance the sequence once. The product wraps modulo 2^32.
        next = state * 214013u + 2531011u;
    } while (! randomState.compare_exchange_weak (state, next, std::memory_order_relaxed));

    // Bits 16 to 30 of the new state, giving 0 to 32767.
    return (int) ((next >> 16) & 0x7fff);
}

juce::int64 WaveformGenerator::nextNoiseSeed() noexcept
{
    // Odd steps of the golden ratio keep the seeds of successive generators far apart.
    return noiseSeed.fetch_add ((juce::int64) 0x9e3779b97f4a7c15ull, std::memory_order_relaxed);
}

void WaveformGenerator::restartRandomSources (juce::uint32 state) noexcept
{
    randomState.store (state, std::memory_order_relaxed);
    sampleAndHoldValue.store (0.0f, std::memory_order_relaxed);
    noiseSeed.store ((juce::int64) state, std::memory_order_relaxed);
}
