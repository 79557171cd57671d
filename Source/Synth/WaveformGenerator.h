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

private:
    /** 0 to 32767, like the C library's rand() before anyone seeds it, but without its lock:
        one sequence for the whole process, safe on any audio thread. */
    static int nextRandomInteger() noexcept;

    juce::Random random;

    // Shared by every generator of every plug-in instance in the process.
    static inline std::atomic<float> sampleAndHoldValue { 0.0f };
    static inline std::atomic<juce::uint32> randomState { 1 };
};
