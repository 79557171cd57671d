#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <limits>

#include "ChoiceText.h"
#include "EnvelopeGenerator.h"
#include "Filter.h"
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
    /** Per-sample sums of the modulation sources, each read and cleared by its destination. */
    struct ModulationAccumulators
    {
        std::array<float, 3> transpose {};      // semitones, oscillators 1 to 3
        std::array<float, 3> phase {};          // hundredths of a cycle
        std::array<float, 2> shape {};          // hundredths of the shape range
        float cutoff = 0.0f;
        float lfoFrequency = 0.0f;              // hertz
        float lfoLevel = 0.0f;                  // hundredths of the level range
        std::array<float, 2> envelopeLevel {};  // hundredths of the level range
    };

    struct OscillatorInputs
    {
        float transpose;    // semitones
        float phaseShift;   // cycles
        float level;
    };

    float pitchBendFor (int pitchWheelPosition) const noexcept;
    float limitedGlideTime() const noexcept;

    // The stages of one sample, in the order they run.
    void addMidiSourceModulation() noexcept;
    float envelopeStage (EnvelopeGenerator& envelope, EnvelopeControls& controls, size_t index) noexcept;
    void renderLfo() noexcept;
    template <int number>
    float renderShapedOscillator (ShapedOscillatorParameters<number>& parameters, juce::AudioParameterBool& glideSwitch) noexcept;
    float renderOscillator3() noexcept;
    float renderNoise() noexcept;
    float routeAndFilter (const std::array<float, 4>& signals, std::array<float, 4>& unfiltered) noexcept;
    void updateEnvelope (EnvelopeGenerator& envelope, EnvelopeControls& controls) noexcept;

    void dropOscillatorModulation (size_t index) noexcept;
    OscillatorInputs takeOscillatorInputs (size_t index, double transposeLimit) noexcept;
    float advanceOscillator (size_t index, int octave, float transpose, juce::AudioParameterBool& glideSwitch) noexcept;
    float shapePhase (int waveshaper, size_t modulator, float phase, float shape) const noexcept;
    float ringModulate (int waveshaper, size_t modulator, float output, float shape) const noexcept;
    bool isOscillatorOn (size_t index) const noexcept;
    float filter (float input) noexcept;

    // Adds a source's value times each of its amounts to the destinations it is routed to.
    void addModulation (ShapeDestinations& destinations, float value) noexcept;
    void addModulation (PhaseDestinations& destinations, float value) noexcept;
    void addToOscillators (const FloatParameter& amount, std::initializer_list<std::pair<BoolParameter*, float*>> routes, float value) noexcept;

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
    StateVariableFilter filterSection;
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

    /** The key-follow factor of the last played note: it only changes with the note, so the
        powers and the logarithm behind it are not worked out again on every sample. */
    struct KeyFollow
    {
        int note = std::numeric_limits<int>::min();
        double factor = 1.0;
    } keyFollow;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Voice)
};
