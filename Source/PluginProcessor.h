#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_dsp/juce_dsp.h>

#include <atomic>

#include "Oscilloscope.h"
#include "Parameters/ParameterGroups.h"
#include "Synth/Synthesiser.h"

class TavrelinAudioProcessor final : public juce::AudioProcessor
{
public:
    TavrelinAudioProcessor();
    ~TavrelinAudioProcessor() override = default;

    const juce::String getName() const override { return "Tavrelin"; }
    bool acceptsMidi() const override { return true; }
    bool producesMidi() const override { return false; }
    bool isMidiEffect() const override { return false; }
    double getTailLengthSeconds() const override { return 0.0; }

    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int index, const juce::String& newName) override;

    void prepareToPlay (double sampleRate, int samplesPerBlock) override;
    void releaseResources() override {}
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    using juce::AudioProcessor::processBlock;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages) override;

    /** Silent, but the block's MIDI still reaches the note handling: a key released while the
        host bypasses the plug-in must not sound on when the bypass ends. */
    using juce::AudioProcessor::processBlockBypassed;
    void processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages) override;

    bool hasEditor() const override { return true; }
    juce::AudioProcessorEditor* createEditor() override;

    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    /** Beats per minute as last reported by a host to any instance; 120 until then. */
    static float getTempo() noexcept { return hostTempo.load (std::memory_order_relaxed); }

    /** Side 0 is the left destination switcher, side 1 the right; other sides are ignored. */
    void setCurrentSideComponent (int side, int index) noexcept;
    int getCurrentSideComponent (int side) const noexcept;

    // Choice lists, read while the parameters are created.
    const juce::StringArray waveforms { "Sine", "Triangle", "Sawtooth", "Square" };
    const juce::StringArray lfoWaveforms { "Sine", "Triangle", "Ramp Up", "Ramp Down", "Square", "Random" };
    const juce::StringArray oscillator1Waveshapers { "-", "Basic", "Synchronize", "Pulsewidth", "2 : PM", "3 : PM", "2 : RM", "3 : RM" };
    const juce::StringArray oscillator2Waveshapers { "-", "Basic", "Synchronize", "Pulsewidth", "1 : PM", "3 : PM", "1 : RM", "3 : RM" };
    const juce::StringArray filterTypes { "LP 24dB", "LP 12dB", "BP 12dB", "HP 12dB" };
    const juce::StringArray glideModes { "Always", "Legato" };
    const juce::StringArray lfoAmplitudeTypes { "-1 to 1", "0 to 1" };

private:
    // Hands out the parameters in identifier order while the groups below are constructed.
    ParameterFactory parameterFactory { { &waveforms, &lfoWaveforms, &oscillator1Waveshapers, &oscillator2Waveshapers,
                                          &filterTypes, &glideModes, &lfoAmplitudeTypes } };

public:
    VoicingParameters voicingParameters { parameterFactory };
    GlideParameters glideParameters { parameterFactory };
    Oscillator1Parameters oscillator1Parameters { parameterFactory };
    Oscillator2Parameters oscillator2Parameters { parameterFactory };
    Oscillator3Parameters oscillator3Parameters { parameterFactory };
    Oscillator4Parameters oscillator4Parameters { parameterFactory };
    FilterParameters filterParameters { parameterFactory };
    OutputParameters outputParameters { parameterFactory };
    Envelope1Parameters envelope1Parameters { parameterFactory };
    Envelope2Parameters envelope2Parameters { parameterFactory };
    LFOParameters lfoParameters { parameterFactory };
    PitchwheelParameters pitchwheelParameters { parameterFactory };
    VelocityParameters velocityParameters { parameterFactory };
    AftertouchParameters aftertouchParameters { parameterFactory };
    Controller1Parameters controller1Parameters { parameterFactory };
    Controller2Parameters controller2Parameters { parameterFactory };

    Synthesiser synthesiser;

private:
    juce::dsp::ProcessSpec processSpec {};
    juce::dsp::Oversampling<float> oversampling { 2, 1, juce::dsp::Oversampling<float>::filterHalfBandPolyphaseIIR, false, false };
    juce::dsp::Gain<float> outputGain;
    /** The MIDI of one piece of a block longer than the host announced; its room is reserved
        when preparing. */
    juce::MidiBuffer pieceMidi;

    /** Blocks in a row in which silence went into the down-sampler and came out of it. Once
        two have passed, it rests at exactly zero and the next silent block needs no filtering. */
    int silentDownsampledBlocks = 0;
    static constexpr int settledAfterSilentBlocks = 3;

public:
    juce::MidiKeyboardState midiKeyboardState;
    ScopeFifo scopeFifo;

private:
    ScopeCapture scopeCapture { scopeFifo };

    std::atomic<int> currentLeftSideComponent { 0 };
    std::atomic<int> currentRightSideComponent { 0 };

    /** Renders a cleared block: up-sampling, the synthesiser, down-sampling, gain and scope capture. */
    void renderBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&);

    /** Every group in group order: registration, saving and restoring all walk this list. */
    std::array<Parameters*, 16> groups() noexcept;

    static inline std::atomic<float> hostTempo { 120.0f };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TavrelinAudioProcessor)
};
