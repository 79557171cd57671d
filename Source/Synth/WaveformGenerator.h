#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <cmath>

/** The waveforms of the oscillators and the LFO as functions of a phase in radians (nominally
    0 to 2 pi; the voice keeps the phases), white noise, and the held value of the LFO's random
    waveform. Everything is single precision: the pitch and shape of the sound depend on it. */
class WaveformGenerator
{
public:
    static float sine (float phase) noexcept { return std::sin (phase); }

    static float triangle (float phase) noexcept
    {
        if (phase <= halfPi)
            return phase * twoOverPi;

        if (phase <= threeHalvesPi)
            return (float) (2.0 - (double) phase * 0.6366197546520227);

        return phase * twoOverPi - 4.0f;
    }

    static float sawtooth (float phase) noexcept
    {
        if (phase > twoPi)
            phase = std::fmod (phase, twoPi);

        return phase <= pi ? phase * oneOverPi : phase * oneOverPi - 2.0f;
    }

    static float square (float phase) noexcept { return phase <= pi ? 1.0f : -1.0f; }
    static float rampUp (float phase) noexcept { return phase * oneOverPi - 1.0f; }
    static float rampDown (float phase) noexcept { return 1.0f - phase * oneOverPi; }

    /** Uniform in -1 to 1. */
    float whiteNoise() noexcept;

    /** Draws a new held value when the phase has passed 2 pi, and returns the held value. */
    static float sampleAndHold (float phase) noexcept;

    static float getSampleAndHoldValue() noexcept { return sampleAndHoldValue.load (std::memory_order_relaxed); }

    /** Restarts the process-wide random sources from a known state: the held value and its
        generator, and the seeds that the noise of generators created afterwards starts from.
        Lets a rendering be repeated exactly; the plug-in itself never calls it. */
    static void restartRandomSources (juce::uint32 state) noexcept;

private:
    static constexpr float pi = 3.1415927f;
    static constexpr float twoPi = 6.2831855f;
    static constexpr float halfPi = 1.5707964f;
    static constexpr float threeHalvesPi = 4.712389f;
    static constexpr float twoOverPi = 0.63661975f;
    static constexpr float oneOverPi = 0.31830987f;

    /** 0 to 32767, like the C library's rand() before anyone seeds it, but without its lock:
        one sequence for the whole process, safe on any audio thread. */
    static int nextRandomInteger() noexcept;

    /** A seed for a new generator's noise: each generator gets its own sequence. */
    static juce::int64 nextNoiseSeed() noexcept;

    juce::Random random { nextNoiseSeed() };

    // Shared by every generator of every plug-in instance in the process.
    static inline std::atomic<float> sampleAndHoldValue { 0.0f };
    static inline std::atomic<juce::uint32> randomState { 1 };
    static inline std::atomic<juce::int64> noiseSeed { juce::Time::getHighResolutionTicks() };
};
