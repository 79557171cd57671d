#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>

#include "Parameters/ParameterGroups.h"

/** The voice's 21 smoothed parameters. At the start of every rendered block each smoother
    jumps to the target it had and takes its parameter's current value as the new target, so a
    change ramps over the block (over at most one ramp length) and lands at the next block.
    The two shapes are the exception: their 972-sample ramps run on across blocks.
    Each smoother is advanced by the stage that consumes it, only while that stage is on. */
class VoiceSmoothers
{
public:
    using Smoother = juce::SmoothedValue<float>;

    VoiceSmoothers (Oscillator1Parameters& oscillator1, Oscillator2Parameters& oscillator2,
                    Oscillator3Parameters& oscillator3, Oscillator4Parameters& oscillator4,
                    FilterParameters& filter, Envelope1Parameters& envelope1,
                    Envelope2Parameters& envelope2, LFOParameters& lfo);

    void startBlock (double sampleRate);

    /** A smoother read once per sample through a run of samples. One that is not ramping gives
        its target at every read and stays as it is, so its target is taken once, before the run. */
    class Reader
    {
    public:
        explicit Reader (Smoother& s) noexcept : smoother (s), ramping (s.isSmoothing()), target (s.getTargetValue()) {}

        float next() noexcept { return ramping ? smoother.getNextValue() : target; }

    private:
        Smoother& smoother;
        const bool ramping;
        const float target;
    };

    std::array<Smoother, 3> transpose;      // semitones, oscillators 1 to 3
    std::array<Smoother, 3> phase;          // cycles, oscillators 1 to 3
    std::array<Smoother, 2> shape;          // oscillators 1 and 2
    std::array<Smoother, 4> level;          // oscillators 1 to 4
    Smoother cutoff;                        // as a MIDI note number
    Smoother resonance;
    Smoother drive;                         // decibels
    Smoother mix;
    std::array<Smoother, 2> envelopeLevel;
    Smoother lfoPulsewidth;
    Smoother lfoFrequency;                  // hertz
    Smoother lfoLevel;

private:
    enum class Ramp
    {
        parameter,  // 0.02205 s, restarted every block
        cutoff,     // 0.2205 s, restarted every block
        shape       // a fixed number of samples, never restarted
    };

    struct Binding
    {
        Smoother* smoother;
        juce::AudioParameterFloat* parameter;
        Ramp ramp;
    };

    static float targetOf (const Binding& binding);

    // In the order the targets are taken: oscillators 1 to 4, filter, envelopes, LFO.
    std::array<Binding, 21> bindings;

    JUCE_DECLARE_NON_COPYABLE (VoiceSmoothers)
};
