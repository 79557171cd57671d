#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <optional>

#include "CachedValue.h"
#include "ChoiceText.h"
#include "EnvelopeGenerator.h"
#include "Filter.h"
#include "Modulation.h"
#include "Parameters/ParameterGroups.h"
#include "SynthesiserVoice.h"
#include "VoiceSmoothers.h"
#include "WaveformGenerator.h"

/** The instrument's single voice: it turns the note events the synthesiser hands it into the
    whole sound, one sample at a time, at the synthesiser's rate (twice the host rate). It reads
    its parameters directly from the processor's groups and never writes them. */
class Voice final : public SynthesiserVoice
{
public:
    Voice (VoicingParameters& voicing, GlideParameters& glide, Oscillator1Parameters& oscillator1,
           Oscillator2Parameters& oscillator2, Oscillator3Parameters& oscillator3,
           Oscillator4Parameters& oscillator4, FilterParameters& filter, Envelope1Parameters& envelope1,
           Envelope2Parameters& envelope2, LFOParameters& lfo, PitchwheelParameters& pitchwheel,
           VelocityParameters& velocitySource, AftertouchParameters& aftertouch,
           Controller1Parameters& controller1, Controller2Parameters& controller2);

    bool canPlaySound (juce::SynthesiserSound* sound) override;
    void startNote (int midiNoteNumber, float velocity, juce::SynthesiserSound* sound,
                    int currentPitchWheelPosition, int currentControllerNumber, int currentControllerValue,
                    int numberOfPressedKeys, int previousNote) override;
    void stopNote (float velocity, bool allowTailOff) override;
    void pitchWheelMoved (int newPitchWheelValue) override;
    void controllerMoved (int controllerNumber, int newControllerValue) override;
    void channelPressureChanged (int newChannelPressureValue) override;
    void renderNextBlock (juce::AudioBuffer<float>& outputBuffer, int startSample, int numSamples) override;

private:
    /** What an oscillator's sample takes from the smoothers, the modulation and the glide. */
    struct OscillatorFrame
    {
        float increment;    // radians per sample, after the glide
        float phaseShift;   // cycles
        float shape;        // oscillators 1 and 2
        float level;
    };

    /** What the filter's sample takes from the smoothers and the modulation. */
    struct FilterFrame
    {
        float mix;
        float drive;        // gain
        StateVariableFilter::Setting setting;   // the stages' coefficients
    };

    /** Everything a sample takes from the smoothers, the modulation and the glide, apart from
        the envelope stages. In a steady block nothing of it moves, so it is taken once. */
    struct Frame
    {
        std::array<OscillatorFrame, 4> oscillators;     // the last one is the noise
        FilterFrame filter;
    };

    /** The frame of every sample of a steady block. */
    struct SameFrame
    {
        const Frame& operator() (int) const noexcept { return frame; }
        const Frame& frame;
    };

    /** What the oscillators and the filter take from the modulation in one sample. */
    struct FrameModulation
    {
        std::array<float, 3> transpose;     // semitones
        std::array<float, 3> phase;         // hundredths of a cycle
        std::array<float, 2> shape;         // hundredths of the shape range
        float cutoff;
    };

    /** What the host has set for a rendered block: switches, choices, the tempo and the
        modulation routes (the envelopes take their times when the block starts). Automation
        arrives between blocks, so these are read once when the block starts; what is smoothed
        or modulated is still worked out on every sample. */
    struct BlockSettings
    {
        struct Oscillator
        {
            bool on;
            int octave;
            int waveform;
            int waveshaper;     // oscillators 1 and 2
            bool glides;
        };

        ModulationRoutes velocity, aftertouch, controller1, controller2, envelope2Routes, lfoRoutes;
        std::array<bool, 2> envelopeOn;
        std::array<Oscillator, 3> oscillators;
        bool noiseOn;
        float transpose;    // "Voicing | Transpose", semitones

        bool filterOn;
        int filterType;
        bool keyfollow;
        bool driveAfterFilter;
        // Per oscillator, all bits set on the side of the filter its signal takes, none on the other.
        std::array<juce::uint32, 4> throughFilter, pastFilter;

        bool lfoOn;
        int lfoWaveform;
        bool lfoSynchronised;
        bool lfoResets;
        float lfoResetPoint;
        float lfoFadeInTime;    // milliseconds
        bool lfoUnipolar;
        float tempo;
        double lfoFadeInStep;   // how far the fade-in moves in one sample
    };

    /** What the envelope stages carry from one sample to the next. */
    struct EnvelopeStages
    {
        EnvelopeGenerator envelope1, envelope2;
        std::array<float, 2> residues;
    };

    float pitchBendFor (int pitchWheelPosition) const noexcept;
    float limitedGlideTime() const noexcept;

    void readBlockSettings() noexcept;

    /** True when no source modulates, the LFO is off and nothing the switched-on stages
        smooth is ramping: then only the glide can still move. */
    bool mayBeSteady() const noexcept;

    /** True when every switched-on oscillator's increment has reached its target. */
    bool glideHasArrived (const Frame&) const noexcept;

    /** Renders sample by sample, each with its own frame (the first may have been taken
        already). Returns early when the note ends. */
    void renderSamples (juce::AudioBuffer<float>& outputBuffer, int startSample, int numSamples, const Frame* firstFrame) noexcept;

    /** Renders a steady block, in which every sample takes the same frame. */
    void renderSteadily (juce::AudioBuffer<float>& outputBuffer, int startSample, int numSamples, const Frame& frame) noexcept;

    /** The samples a stretch renders at once. */
    static constexpr int stretchLength = 128;

    using Amplitudes = std::array<float, stretchLength>;

    /** How many samples of a stretch sound, and whether the note ends with the last of them. */
    struct Sounding
    {
        int samples;
        bool noteEnds;
    };

    /** Renders in stretches: the first pass (envelopes, and for the sample-by-sample road the
        sources, the LFO and the frames) over a stretch, then its oscillators, filter and output. */
    template <typename FirstPass, typename FrameOfSample>
    void renderInStretches (juce::AudioBuffer<float>& outputBuffer, int startSample, int numSamples, FirstPass&& firstPass,
                            FrameOfSample&& frameOf) noexcept;

    /** The oscillators, the filter and the output of a stretch whose first pass has run: each
        amplitude becomes its sample. Ends the note after the last sample if it ends there. */
    template <typename FrameOfSample>
    void renderStretch (juce::AudioBuffer<float>& outputBuffer, int startSample, int sounding, bool noteEnds,
                        Amplitudes& amplitudes, FrameOfSample&& frameOf) noexcept;

    /** Per oscillator 1 to 3: its output before a stretch, then after each of its samples. */
    using OutputHistory = std::array<float, stretchLength + 1>;

    /** The four oscillators' signals over a stretch whose first pass has run. */
    template <typename FrameOfSample>
    void renderOscillators (int numSamples, FrameOfSample&& frameOf, std::array<Amplitudes, 4>& signals) noexcept;

    /** The filter section over a stretch: each sample of the part sent through it is replaced
        by what the section makes of it. */
    template <typename FrameOfSample>
    void renderFilter (int numSamples, FrameOfSample&& frameOf, Amplitudes& filterPart) noexcept;

    /** Sums, per sample, the four oscillators' signals that take one side of the filter. */
    static void sumRouted (const std::array<Amplitudes, 4>& signals, const std::array<juce::uint32, 4>& side, Amplitudes& sums,
                           int numSamples) noexcept;

    // The end of a sample.
    bool envelopesGoOn() noexcept;
    void endNote() noexcept;
    void stepEnvelopes() noexcept;

    // The control stages of a sample, in the order they run.
    float envelopeStage (EnvelopeGenerator& envelope, size_t index) noexcept;
    void renderLfo() noexcept;
    void updateEnvelope (EnvelopeGenerator& envelope, size_t index) noexcept;

    // The frames.
    /** The modulation gathered for the oscillators and the filter in this sample, taken from
        the accumulators. */
    FrameModulation takeFrameModulation() noexcept;
    /** One frame from the modulation gathered so far. */
    Frame takeFrame() noexcept;
    /** The frames of consecutive samples, from the modulation each gathered. */
    void takeFrames (const FrameModulation*, int numSamples, Frame*) noexcept;
    void takeOscillatorFrames (size_t index, const FrameModulation*, int numSamples, Frame*) noexcept;
    void takeFilterFrames (const FrameModulation*, int numSamples, Frame*) noexcept;

    // The shaped oscillators.
    /** What a shaped oscillator's waveshaper entry does to its phase or its output. */
    enum class Shaping
    {
        none,
        basic,
        sync,
        pulsewidth,
        phaseModulation,
        ringModulation
    };

    /** Calls body with the shaping of a waveshaper entry as a constant of its own type, so that
        a loop inside body is compiled for that shaping alone. */
    template <typename Body>
    static void withShaping (int waveshaper, Body&& body) noexcept;

    /** The oscillator (1 or 2) whose output a shaped oscillator's waveshaper takes, if any. */
    std::optional<size_t> modulatorOf (size_t index) const noexcept;

    /** One sample of a shaped oscillator: its output, before the level. The phase is the
        caller's copy; the modulator's output (none: nothing modulates) is its latest. */
    template <Shaping shaping, typename Wave>
    float shapedOscillatorSample (size_t index, const OscillatorFrame&, float& phase, const float* modulatorOutput,
                                  Wave&& wave) noexcept;

    template <Shaping shaping>
    float shapePhase (size_t index, float phase, float shape, const float* modulatorOutput) noexcept;

    // The filter section.
    /** Drive, filter and mix: the filter section's part of the signal sent through it, for a
        drive before or after the filter and a setting of the 24 dB low-pass or another type. */
    template <bool driveAfterFilter, bool lowPass24>
    float filterSection (float input, const FilterFrame&, StateVariableFilter::States&) const noexcept;
    /** The section's steps before and after the filter itself. */
    template <bool driveAfterFilter>
    static float driveBeforeFilter (float input, const FilterFrame&) noexcept;
    template <bool driveAfterFilter>
    static float driveAfterAndMix (float input, float output, const FilterFrame&) noexcept;

    VoicingParameters* voicingParameters;
    GlideParameters* glideParameters;
    Oscillator1Parameters* oscillator1Parameters;
    Oscillator2Parameters* oscillator2Parameters;
    Oscillator3Parameters* oscillator3Parameters;
    Oscillator4Parameters* oscillator4Parameters;
    FilterParameters* filterParameters;
    Envelope1Parameters* envelope1Parameters;
    Envelope2Parameters* envelope2Parameters;
    LFOParameters* lfoParameters;
    PitchwheelParameters* pitchwheelParameters;
    VelocityParameters* velocityParameters;
    AftertouchParameters* aftertouchParameters;
    Controller1Parameters* controller1Parameters;
    Controller2Parameters* controller2Parameters;

    ChoiceText glideAlways;
    ChoiceText glideLegato;
    ChoiceText lfoUnipolar;

    WaveformGenerator waveformGenerator;
    StateVariableFilter::States filterStates;
    EnvelopeGenerator envelope1 { 0.0f, 0.0f, 0.0f, 0.0f };
    EnvelopeGenerator envelope2 { 0.0f, 0.0f, 0.0f, 0.0f };

    bool legatoNoteHeld = false;    // the envelopes were started under legato and not released since
    bool lfoResetPending = false;   // the LFO phase is reset once envelope 1 has left its attack
    bool hasPlayedNote = false;     // glide "Always" has seen its first note
    float lfoFadeIn = 0.0f;
    float randomLfoTarget = 0.0f;   // the held random value of the previous sample
    float randomLfoValue = 0.0f;    // the random LFO's output, gliding towards the target
    std::array<float, 2> envelopeVelocityFactors {};
    std::array<float, 2> envelopeVelocityResidues {};   // the part of the factor still fading in
    std::array<float, 2> savedVelocityFactors {};
    float lfoPhase = 0.0f;          // radians
    float baseIncrement = 0.0f;     // radians per sample of the note itself; 0 means no note
    std::array<float, 3> oscillatorOutputs {};
    std::array<float, 3> oscillatorPhases {};   // radians
    std::array<float, 3> targetIncrements {};
    std::array<float, 3> glidedIncrements {};
    float glideTime = 0.0f;         // milliseconds
    float pitchBend = 0.0f;         // semitones
    float channelPressure = 0.0f;
    float velocity = 0.0f;
    std::array<float, 2> controllerValues {};
    ModulationAccumulators modulationAccumulators;
    VoiceSmoothers smoothers;
    float currentNote = 0.0f;

    BlockSettings settings {};
    double sampleRate = 0.0;    // the rate of the block being rendered

    // Values that are costly to work out and whose inputs rarely change: each is worked out
    // again only when its exact inputs change, so the sound is the same as working it out on
    // every sample.
    std::array<CachedValue<float, float>, 2> basicBends;                            // by shape
    std::array<CachedValue<float, double>, 2> syncFactors, phaseModulationDepths;   // by shape
    CachedValue<float, float> driveGainFor;             // by decibels
    CachedValue<float, float> qualityFor;               // by resonance
    CachedValue<float, float> lfoDivisionFor;           // by frequency value
    CachedValue<std::array<double, 2>, double> lfoPhaseStepFor;     // by cycles per second and rate
    CachedValue<int, double> keyFollowFor;              // by played note

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Voice)
};
