#include "PluginProcessor.h"

#include "Editor/PluginEditor.h"
#include "Parameters/StateBlock.h"
#include "Synth/Sound.h"
#include "Synth/Voice.h"

#include <cstring>

namespace
{
const juce::Identifier stateTag { "tavrelinParameters" };
const juce::Identifier leftPageAttribute { "currentLeftSideComponent" };
const juce::Identifier rightPageAttribute { "currentRightSideComponent" };

constexpr int numDestinationPages = 3;

/** A page index from a saved state; anything but a page the switchers have reads as the first. */
int readPage (const juce::XmlElement& state, const juce::Identifier& attribute)
{
    const auto page = state.getIntAttribute (attribute, 0);
    return juce::isPositiveAndBelow (page, numDestinationPages) ? page : 0;
}
} // namespace

TavrelinAudioProcessor::TavrelinAudioProcessor()
    : juce::AudioProcessor (BusesProperties().withOutput ("Output", juce::AudioChannelSet::stereo(), true))
{
    jassert (parameterFactory.numCreated() == numParameters);

    for (auto* group : groups())
        group->addParameters (*this);
}

std::array<Parameters*, 16> TavrelinAudioProcessor::groups() noexcept
{
    return { &voicingParameters, &glideParameters, &oscillator1Parameters, &oscillator2Parameters,
             &oscillator3Parameters, &oscillator4Parameters, &filterParameters, &outputParameters,
             &envelope1Parameters, &envelope2Parameters, &lfoParameters, &pitchwheelParameters,
             &velocityParameters, &aftertouchParameters, &controller1Parameters, &controller2Parameters };
}

void TavrelinAudioProcessor::changeProgramName (int, const juce::String&)
{
    // There is a single unnamed program; the host is only asked to refresh what it shows.
    updateHostDisplay();
}

void TavrelinAudioProcessor::prepareToPlay (double sampleRate, int samplesPerBlock)
{
    synthesiser.clearSounds();
    synthesiser.clearVoices();
    synthesiser.setCurrentPlaybackSampleRate (2.0 * sampleRate);
    synthesiser.setMidiPositionScale (2); // the host's event positions count host-rate samples

    // The whole MIDI range, so that the highest key plays too.
    juce::BigInteger notes, channels;
    notes.setRange (0, 128, true);
    channels.setRange (1, 16, true);
    synthesiser.addSound (new Sound (notes, channels));
    synthesiser.addVoice (new Voice (voicingParameters, glideParameters, oscillator1Parameters, oscillator2Parameters,
                                     oscillator3Parameters, oscillator4Parameters, filterParameters,
                                     envelope1Parameters, envelope2Parameters, lfoParameters, pitchwheelParameters,
                                     velocityParameters, aftertouchParameters, controller1Parameters,
                                     controller2Parameters));

    Synthesiser::setRetriggerMode (1);

    // Re-activating the plug-in is the user's way out of a key whose release was lost.
    synthesiser.forgetHeldKeys();

    processSpec = { sampleRate, (juce::uint32) samplesPerBlock, (juce::uint32) getTotalNumOutputChannels() };
    outputGain.prepare (processSpec);

    oversampling.initProcessing ((size_t) samplesPerBlock);
    oversampling.reset();
    silentDownsampledBlocks = settledAfterSilentBlocks; // a reset down-sampler rests at exactly zero
    pieceMidi.ensureSize (16384);

    currentLeftSideComponent = 0;
    currentRightSideComponent = 0;
}

bool TavrelinAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto output = layouts.getMainOutputChannelSet();
    return output == juce::AudioChannelSet::mono() || output == juce::AudioChannelSet::stereo();
}

void TavrelinAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages)
{
    const juce::ScopedNoDenormals noDenormals;
    const auto numSamples = buffer.getNumSamples();
    const auto numInputChannels = getTotalNumInputChannels();
    const auto numOutputChannels = getTotalNumOutputChannels();

    for (auto channel = numInputChannels; channel < numOutputChannels; ++channel)
        buffer.clear (channel, 0, numSamples);

    midiKeyboardState.processNextMidiBuffer (midiMessages, 0, numSamples, true);

    // Without a position from the host there is no tempo to follow: the block stays silent.
    auto* hostPlayHead = getPlayHead();
    if (hostPlayHead == nullptr)
        return;

    const auto position = hostPlayHead->getPosition();
    if (! position.hasValue())
        return;

    // A tempo that is not a finite positive number (once stored in single precision) would
    // stall tempo-synchronised rates.
    if (const auto bpm = position->getBpm(); bpm.hasValue())
        if (const auto tempo = (float) *bpm; std::isfinite (tempo) && tempo > 0.0f)
            hostTempo.store (tempo, std::memory_order_relaxed);

    // The synthesiser adds into the block, so it must start silent whatever the host left.
    buffer.clear();

    setLatencySamples (juce::roundToInt (oversampling.getLatencyInSamples()));

    // Hosts may send more samples than they announced, but the oversampler has room for the
    // announced block only: a longer block is rendered in pieces of that size.
    const auto pieceLength = (int) processSpec.maximumBlockSize;

    // Not prepared yet: nothing to render with.
    if (pieceLength == 0)
        return;

    if (numSamples <= pieceLength)
    {
        renderBlock (buffer, midiMessages);
        return;
    }

    for (int start = 0; start < numSamples; start += pieceLength)
    {
        const auto length = std::min (pieceLength, numSamples - start);
        juce::AudioBuffer<float> piece (buffer.getArrayOfWritePointers(), buffer.getNumChannels(), start, length);
        pieceMidi.clear();
        pieceMidi.addEvents (midiMessages, start, length, -start);
        renderBlock (piece, pieceMidi);
    }
}

void TavrelinAudioProcessor::processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages)
{
    buffer.clear();
    midiKeyboardState.processNextMidiBuffer (midiMessages, 0, buffer.getNumSamples(), true);

    // Not prepared yet: there is no voice to hand the events to.
    if (synthesiser.getSampleRate() == 0.0)
        return;

    // A target without channels: the events are handled in order and nothing is rendered.
    juce::AudioBuffer<float> noOutput;
    synthesiser.renderNextBlock (noOutput, midiMessages, 0, 2 * buffer.getNumSamples());
}

namespace
{
/** True when every sample is exactly +0 (a NaN or a -0 counts as sound). */
bool isSilent (const float* samples, int numSamples) noexcept
{
    juce::uint32 bits = 0;

    for (int i = 0; i < numSamples; ++i)
    {
        juce::uint32 sampleBits;
        std::memcpy (&sampleBits, samples + i, sizeof sampleBits);
        bits |= sampleBits;
    }

    return bits == 0;
}
} // namespace

void TavrelinAudioProcessor::renderBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages)
{
    const auto numSamples = buffer.getNumSamples();

    // The input is silent, and up-sampling silence from a silent state gives exact zeros: the
    // oversampler is only asked for its storage, which is cleared here instead.
    const float* const noInputChannels[] = { nullptr };
    auto upsampled = oversampling.processSamplesUp ({ noInputChannels, 0, (size_t) numSamples });
    auto* voiceChannel = upsampled.getChannelPointer (0);
    const auto numVoiceSamples = (int) upsampled.getNumSamples();
    juce::FloatVectorOperations::clear (voiceChannel, numVoiceSamples);

    // The voice writes the same sample to every channel, so one channel is rendered, brought
    // down and scaled, and then copied to the others.
    juce::AudioBuffer<float> voiceBuffer (&voiceChannel, 1, numVoiceSamples);
    synthesiser.renderNextBlock (voiceBuffer, midiMessages, 0, numVoiceSamples);

    float* outputChannel = buffer.getWritePointer (0);
    juce::dsp::AudioBlock<float> output (&outputChannel, 1, (size_t) numSamples);

    // Counted only as far as it matters, so that hours of silence cannot overflow it.
    silentDownsampledBlocks = isSilent (voiceChannel, numVoiceSamples) ? std::min (silentDownsampledBlocks + 1, settledAfterSilentBlocks)
                                                                       : 0;

    // Once silence has passed through the down-sampler twice, its state has settled at exactly
    // zero (it snaps tiny values to zero after every block): more silence would come out as
    // exact zeros, so the filtering is skipped. The buffer is already cleared.
    if (silentDownsampledBlocks < settledAfterSilentBlocks)
    {
        oversampling.processSamplesDown (output);

        if (! isSilent (outputChannel, numSamples))
            silentDownsampledBlocks = 0;

        outputGain.setGainLinear (juce::Decibels::decibelsToGain (outputParameters.gain->get()));
        juce::dsp::ProcessContextReplacing<float> context (output);
        outputGain.process (context);

        for (int channel = 1; channel < buffer.getNumChannels(); ++channel)
            buffer.copyFrom (channel, 0, buffer, 0, 0, numSamples);
    }

    scopeCapture.process (buffer.getReadPointer (0), (size_t) numSamples);
}

void TavrelinAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    juce::XmlElement state (stateTag);

    for (auto* group : groups())
        group->writeToXml (state);

    state.setAttribute (leftPageAttribute, currentLeftSideComponent.load (std::memory_order_relaxed));
    state.setAttribute (rightPageAttribute, currentRightSideComponent.load (std::memory_order_relaxed));

    copyXmlToBinary (state, destData);
}

void TavrelinAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    // Only a text that reads beyond doubt as one element with attributes reaches the framework's
    // parser; anything else is refused unparsed, like data that does not unwrap.
    if (! StateBlock::holdsOnlyOneElementWithAttributes (data, sizeInBytes))
        return;

    const auto state = getXmlFromBinary (data, sizeInBytes);
    if (state == nullptr)
        return;

    for (auto* group : groups())
        group->readFromXml (*state);

    currentLeftSideComponent = readPage (*state, leftPageAttribute);
    currentRightSideComponent = readPage (*state, rightPageAttribute);
}

void TavrelinAudioProcessor::setCurrentSideComponent (int side, int index) noexcept
{
    if (side == 0)
        currentLeftSideComponent.store (index, std::memory_order_relaxed);
    else if (side == 1)
        currentRightSideComponent.store (index, std::memory_order_relaxed);
}

int TavrelinAudioProcessor::getCurrentSideComponent (int side) const noexcept
{
    return side == 0 ? currentLeftSideComponent.load (std::memory_order_relaxed)
                     : currentRightSideComponent.load (std::memory_order_relaxed);
}

juce::AudioProcessorEditor* TavrelinAudioProcessor::createEditor()
{
    return new TavrelinAudioProcessorEditor (*this);
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new TavrelinAudioProcessor();
}
