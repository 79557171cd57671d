#include <gtest/gtest.h>

#include "ProcessorHarness.h"

// Must stay the first test of this program: the tempo is shared by every instance.
TEST (Processor, TempoIs120UntilAHostReportsOne)
{
    EXPECT_FLOAT_EQ (TavrelinAudioProcessor::getTempo(), 120.0f);

    ProcessorHarness host;
    host.playHead.bpm.reset();
    host.render (64);
    EXPECT_FLOAT_EQ (TavrelinAudioProcessor::getTempo(), 120.0f);
}

TEST (Processor, IdentityAndPrograms)
{
    TavrelinAudioProcessor p;
    EXPECT_EQ (p.getName(), "Tavrelin");
    EXPECT_TRUE (p.acceptsMidi());
    EXPECT_FALSE (p.producesMidi());
    EXPECT_FALSE (p.isMidiEffect());
    EXPECT_EQ (p.getTailLengthSeconds(), 0.0);
    EXPECT_EQ (p.getNumPrograms(), 1);
    EXPECT_EQ (p.getCurrentProgram(), 0);
    EXPECT_TRUE (p.getProgramName (0).isEmpty());
    EXPECT_FALSE (p.supportsDoublePrecisionProcessing());
    EXPECT_EQ (p.getTotalNumInputChannels(), 0);
    EXPECT_EQ (p.getTotalNumOutputChannels(), 2);
    EXPECT_EQ (p.getBus (false, 0)->getName(), "Output");
}

TEST (Processor, ChangeProgramNameKeepsNoNameAndRefreshesTheHost)
{
    struct Listener final : juce::AudioProcessorListener
    {
        void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}
        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& details) override { changes.push_back (details); }
        std::vector<ChangeDetails> changes;
    } listener;

    TavrelinAudioProcessor p;
    p.addListener (&listener);
    p.changeProgramName (3, "Lead");
    p.changeProgramName (0, {});
    p.removeListener (&listener);

    EXPECT_TRUE (p.getProgramName (3).isEmpty());
    ASSERT_EQ (listener.changes.size(), 2u);
    for (const auto& details : listener.changes)
    {
        EXPECT_TRUE (details.latencyChanged);
        EXPECT_TRUE (details.parameterInfoChanged);
        EXPECT_TRUE (details.programChanged);
        EXPECT_FALSE (details.nonParameterStateChanged);
    }
}

TEST (Processor, AcceptsMonoAndStereoOutputOnly)
{
    TavrelinAudioProcessor p;
    const auto supports = [&p] (const juce::AudioChannelSet& set)
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.outputBuses.add (set);
        return p.checkBusesLayoutSupported (layout);
    };

    EXPECT_TRUE (supports (juce::AudioChannelSet::mono()));
    EXPECT_TRUE (supports (juce::AudioChannelSet::stereo()));
    EXPECT_FALSE (supports (juce::AudioChannelSet::createLCR()));
    EXPECT_FALSE (supports (juce::AudioChannelSet::quadraphonic()));
    EXPECT_FALSE (supports (juce::AudioChannelSet::create5point1()));
    EXPECT_FALSE (supports (juce::AudioChannelSet::disabled()));
}

TEST (Processor, PrepareBuildsOneSoundForEveryKeyAndChannel)
{
    ProcessorHarness host (48000.0, 256);
    host.processor.prepareToPlay (48000.0, 256);

    auto& synth = host.processor.synthesiser;
    ASSERT_EQ (synth.getNumSounds(), 1);
    EXPECT_DOUBLE_EQ (synth.getSampleRate(), 96000.0);
    EXPECT_EQ (Synthesiser::getRetriggerMode(), 1);

    auto sound = synth.getSound (0);
    for (int note = 0; note <= 127; ++note)
        EXPECT_TRUE (sound->appliesToNote (note)) << note;
    for (int channel = 1; channel <= 16; ++channel)
        EXPECT_TRUE (sound->appliesToChannel (channel)) << channel;
    EXPECT_FALSE (sound->appliesToChannel (0));
    EXPECT_FALSE (sound->appliesToChannel (17));
}

TEST (Processor, TempoFollowsTheHostButOnlyUsableValues)
{
    struct Case { bool hasPosition; std::optional<double> bpm; float expected; };
    const Case cases[] {
        { true, 140.0, 140.0f },
        { true, std::nullopt, 140.0f },
        { false, 90.0, 140.0f },
        { true, 87.5, 87.5f },
        { true, 0.0, 87.5f },
        { true, -20.0, 87.5f },
        { true, std::numeric_limits<double>::quiet_NaN(), 87.5f },
        { true, std::numeric_limits<double>::infinity(), 87.5f },
        { true, 300.0, 300.0f },
    };

    ProcessorHarness host;
    for (const auto& c : cases)
    {
        host.playHead.hasPosition = c.hasPosition;
        host.playHead.bpm = c.bpm;
        host.render (32);
        EXPECT_FLOAT_EQ (TavrelinAudioProcessor::getTempo(), c.expected)
            << "bpm " << c.bpm.value_or (-1.0) << (c.hasPosition ? "" : " without a position");
    }
}

TEST (Processor, LatencyIsSetFromTheFirstBlockWithAPosition)
{
    ProcessorHarness host;
    EXPECT_EQ (host.processor.getLatencySamples(), 0);

    host.playHead.hasPosition = false;
    host.render (512);
    EXPECT_EQ (host.processor.getLatencySamples(), 0);

    host.playHead.hasPosition = true;
    host.render (512);
    EXPECT_EQ (host.processor.getLatencySamples(), 2);
}

TEST (Processor, SilentWithoutNotesAndWithoutAPlayHead)
{
    ProcessorHarness host;

    juce::AudioBuffer<float> buffer (2, 300);
    buffer.clear();
    buffer.setSample (0, 10, 0.7f);
    buffer.setSample (1, 299, -0.3f);
    juce::MidiBuffer midi;

    host.processor.setPlayHead (nullptr);
    host.processor.processBlock (buffer, midi);
    EXPECT_EQ (buffer.getMagnitude (0, 300), 0.0f) << "whatever the host left is cleared";

    host.processor.setPlayHead (&host.playHead);
    const auto output = host.render (4096);
    EXPECT_EQ (output.getMagnitude (0, 4096), 0.0f);
}

TEST (Processor, DestinationPages)
{
    TavrelinAudioProcessor p;
    EXPECT_EQ (p.getCurrentSideComponent (0), 0);
    EXPECT_EQ (p.getCurrentSideComponent (1), 0);

    p.setCurrentSideComponent (2, 1);
    p.setCurrentSideComponent (-1, 1);
    EXPECT_EQ (p.getCurrentSideComponent (0), 0);
    EXPECT_EQ (p.getCurrentSideComponent (1), 0);

    p.setCurrentSideComponent (0, 7);
    p.setCurrentSideComponent (1, 2);
    EXPECT_EQ (p.getCurrentSideComponent (0), 7);
    EXPECT_EQ (p.getCurrentSideComponent (1), 2);

    p.prepareToPlay (44100.0, 512);
    EXPECT_EQ (p.getCurrentSideComponent (0), 0);
    EXPECT_EQ (p.getCurrentSideComponent (1), 0);
}

namespace
{
juce::MidiBuffer heldNote (int note = 69)
{
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) 100), 0);
    return midi;
}

juce::AudioBuffer<float> renderWithGain (float decibels, int numSamples)
{
    ProcessorHarness host;
    *host.processor.outputParameters.gain = decibels;
    return host.render (numSamples, heldNote());
}
} // namespace

TEST (Processor, OutputGainScalesEverySample)
{
    constexpr int numSamples = 4096;
    const auto unity = renderWithGain (0.0f, numSamples);
    ASSERT_GT (unity.getMagnitude (0, numSamples), 0.05f);

    struct Case { float decibels; float factor; };
    for (const auto& c : { Case { 12.0f, std::pow (10.0f, 0.6f) }, Case { -6.0f, std::pow (10.0f, -0.3f) },
                           Case { -100.0f, 0.0f } })
    {
        const auto scaled = renderWithGain (c.decibels, numSamples);
        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < numSamples; ++i)
                ASSERT_NEAR (scaled.getSample (channel, i), unity.getSample (channel, i) * c.factor, 1.0e-5f)
                    << c.decibels << " dB, sample " << i;
    }
}

TEST (Processor, ScopeSeesTheOutputAfterTheGain)
{
    ProcessorHarness host;
    *host.processor.outputParameters.gain = 12.0f;
    const auto output = host.render (2048, heldNote());
    const auto* samples = output.getReadPointer (0);

    int trigger = 1;
    while (! (samples[trigger] >= 0.001f && samples[trigger - 1] < 0.001f))
        ASSERT_LT (++trigger, 2048 - 513);

    ScopeFifo::Block block {};
    host.processor.scopeFifo.read (block);
    for (size_t i = 0; i < block.size(); ++i)
        ASSERT_EQ (block[i], samples[(size_t) trigger + 1 + i]) << i;
}

TEST (Processor, NotesInABlockWithoutAPositionNeverSound)
{
    ProcessorHarness host;
    host.playHead.hasPosition = false;
    host.render (512, heldNote());

    host.playHead.hasPosition = true;
    const auto output = host.render (8192);
    EXPECT_EQ (output.getMagnitude (0, 8192), 0.0f);
}

TEST (Processor, BlocksLongerThanAnnouncedSoundAsIfAnnounced)
{
    // Notes on either side of the 64-sample pieces, and one across the edge of two of them.
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, 0.8f), 10);
    midi.addEvent (juce::MidiMessage::noteOff (1, 60), 500);
    midi.addEvent (juce::MidiMessage::noteOn (1, 67, 0.8f), 700);
    midi.addEvent (juce::MidiMessage::noteOn (1, 72, 0.5f), 1983);

    ProcessorHarness announced (48000.0, 2000);
    ProcessorHarness understated (48000.0, 64);
    understated.blockSize = 2000;

    const auto expected = announced.render (6000, midi);
    const auto output = understated.render (6000, midi);
    ASSERT_GT (expected.getMagnitude (0, 6000), 0.05f);

    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < 6000; ++i)
            ASSERT_NEAR (output.getSample (channel, i), expected.getSample (channel, i), 1.0e-5f) << i;
}
