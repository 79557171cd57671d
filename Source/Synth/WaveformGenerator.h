#pragma once

#include <juce_core/juce_core.h>

#include <atomic>

/** The waveforms of the oscillators and the LFO as functions of a phase in radians (nominally
    0 to 2 pi; the voice keeps the phases), white noise, and the held value of the LFO's random
    waveform. Everything is single precision: the pitch and shape of the sound depend on it. */
class WaveformGenerator
{
public:
    static float sine (float phase) noexcept;
    static float triangle (float phase) noexcept;
    static float sawtooth (float phase) noexcept;
    static float square (float phase) noexcept;
    static float rampUp (float phase) noexcept;
    static float rampDown (float phase) noexcept;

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
