/*
 * Drives TavrelinAudioProcessor as a host would, mostly through ProcessorHarness, and checks its
 * identity, bus layouts, tempo and latency taken from the play head, silence rules, output gain,
 * the scope FIFO, blocks longer than announced, and MIDI that arrives during a bypass or before a
 * new prepare. The tempo is static, shared by every processor in the program, so the first test
 * depends on running before any other reports one, and the tempo test carries each expected value
 * over from the row before it. HeldNoteHost and the small helpers build note events and measure
 * peaks over spans given in seconds at 44.1 kHz.
 */
#include <gtest/gtest.h>

#include "AudioMeasures.h"
#include "ProcessorHarness.h"

// Must stay the first test of this program: the tempo is shared by every instance.
TEST (Processor, TempoIs120UntilAHostReportsOne)
{
    // getTempo is static, so it is read without any processor.
    EXPECT_FLOAT_EQ (TavrelinAudioProcessor::getTempo(), 120.0f);

    ProcessorHarness host;
    // The play head reports a position but no tempo; 120 must survive a rendered block.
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
    // One program, always index 0, with an empty name.
    EXPECT_EQ (p.getNumPrograms(), 1);
    EXPECT_EQ (p.getCurrentProgram(), 0);
    EXPECT_TRUE (p.getProgramName (0).isEmpty());
    EXPECT_FALSE (p.supportsDoublePrecisionProcessing());
    // No input channels: the processor only makes sound from MIDI, and its one output bus is
    // stereo by default.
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
    // Index 3 lies beyond the single program; no name is kept under any index.
    p.changeProgramName (3, "Lead");
    p.changeProgramName (0, {});
    p.removeListener (&listener);

    EXPECT_TRUE (p.getProgramName (3).isEmpty());
    // Each call notifies the listeners once with latency, parameter info and program flagged as
    // changed, so two calls give exactly two notifications.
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
    // Builds a layout with one output bus of the given set and no inputs, the shape a host asks
    // about for an instrument.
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
    // A disabled output is refused as well, so the processor always has a mono or stereo bus.
    EXPECT_FALSE (supports (juce::AudioChannelSet::disabled()));
}

TEST (Processor, PrepareBuildsOneSoundForEveryKeyAndChannel)
{
    ProcessorHarness host (48000.0, 256);
    // The harness has already prepared once; preparing again must still leave exactly one sound.
    host.processor.prepareToPlay (48000.0, 256);

    auto& synth = host.processor.synthesiser;
    ASSERT_EQ (synth.getNumSounds(), 1);
    // The synthesiser runs at twice the host rate: 48000 becomes 96000.
    EXPECT_DOUBLE_EQ (synth.getSampleRate(), 96000.0);
    EXPECT_EQ (Synthesiser::getRetriggerMode(), 1);

    auto sound = synth.getSound (0);
    // Every MIDI note 0 to 127 and every channel 1 to 16, but neither 0 nor 17.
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
    // The rows run in order on one harness, and a value that is refused keeps the tempo from the
    // row before: no tempo or no position keeps 140, and 0, a negative value, NaN and infinity
    // keep 87.5.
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
        // Finite and positive as doubles, but infinite and 0 in single precision.
        { true, 1.0e39, 300.0f },
        { true, 1.0e-50, 300.0f },
    };

    // One harness for all rows, since each expected value depends on the rows before it.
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
    // A new processor reports no latency.
    EXPECT_EQ (host.processor.getLatencySamples(), 0);

    host.playHead.hasPosition = false;
    // A block without a position leaves the latency at 0.
    host.render (512);
    EXPECT_EQ (host.processor.getLatencySamples(), 0);

    host.playHead.hasPosition = true;
    host.render (512);
    // The first block with a position sets it to 2 samples.
    EXPECT_EQ (host.processor.getLatencySamples(), 2);
}

TEST (Processor, SilentWithoutNotesAndWithoutAPlayHead)
{
    ProcessorHarness host;

    // Nonzero samples put in the buffer before the call show that processBlock clears what the
    // host left.
    juce::AudioBuffer<float> buffer (2, 300);
    buffer.clear();
    buffer.setSample (0, 10, 0.7f);
    buffer.setSample (1, 299, -0.3f);
    juce::MidiBuffer midi;

    // Without a play head the block must still be cleared and must not fail.
    host.processor.setPlayHead (nullptr);
    host.processor.processBlock (buffer, midi);
    EXPECT_EQ (buffer.getMagnitude (0, 300), 0.0f) << "whatever the host left is cleared";

    host.processor.setPlayHead (&host.playHead);
    // With the play head back and no notes, 4096 samples stay exactly zero.
    const auto output = host.render (4096);
    EXPECT_EQ (output.getMagnitude (0, 4096), 0.0f);
}

TEST (Processor, DestinationPages)
{
    TavrelinAudioProcessor p;
    EXPECT_EQ (p.getCurrentSideComponent (0), 0);
    EXPECT_EQ (p.getCurrentSideComponent (1), 0);

    // Only indices 0 and 1 exist; calls with 2 and -1 change nothing.
    p.setCurrentSideComponent (2, 1);
    p.setCurrentSideComponent (-1, 1);
    EXPECT_EQ (p.getCurrentSideComponent (0), 0);
    EXPECT_EQ (p.getCurrentSideComponent (1), 0);

    p.setCurrentSideComponent (0, 7);
    p.setCurrentSideComponent (1, 2);
    EXPECT_EQ (p.getCurrentSideComponent (0), 7);
    EXPECT_EQ (p.getCurrentSideComponent (1), 2);

    // Preparing resets both pages to 0.
    p.prepareToPlay (44100.0, 512);
    EXPECT_EQ (p.getCurrentSideComponent (0), 0);
    EXPECT_EQ (p.getCurrentSideComponent (1), 0);
}

namespace
{
// A note-on at sample 0 on channel 1 with velocity 100 and no note-off, so the note sounds through
// the whole rendering.
juce::MidiBuffer heldNote (int note = 69)
{
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) 100), 0);
    return midi;
}

juce::AudioBuffer<float> renderWithGain (float decibels, int numSamples)
{
    // A new harness for each call, so every rendering starts from the same state and differs only
    // in gain.
    ProcessorHarness host;
    *host.processor.outputParameters.gain = decibels;
    return host.render (numSamples, heldNote());
}
} // namespace

TEST (Processor, OutputGainScalesEverySample)
{
    constexpr int numSamples = 4096;
    const auto unity = renderWithGain (0.0f, numSamples);
    // Ensures the unity rendering is loud enough for the comparisons below to mean something.
    ASSERT_GT (unity.getMagnitude (0, numSamples), 0.05f);

    struct Case { float decibels; float factor; };
    // The factor is 10 ^ (dB / 20): 12 dB gives 10 ^ 0.6, about 3.98, and -6 dB gives 10 ^ -0.3,
    // about 0.501.
    for (const auto& c : { Case { 12.0f, std::pow (10.0f, 0.6f) }, Case { -6.0f, std::pow (10.0f, -0.3f) } })
    {
        const auto scaled = renderWithGain (c.decibels, numSamples);
        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < numSamples; ++i)
                ASSERT_NEAR (scaled.getSample (channel, i), unity.getSample (channel, i) * c.factor, 1.0e-5f)
                    << c.decibels << " dB, sample " << i;
    }

    // The bottom of the range is silence, not merely very quiet.
    const auto silenced = renderWithGain (-100.0f, numSamples);
    // -100 dB, the bottom of the range, must give exact zeros, not small values.
    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < numSamples; ++i)
            ASSERT_EQ (silenced.getSample (channel, i), 0.0f) << "-100 dB, sample " << i;
}

TEST (Processor, ScopeSeesTheOutputAfterTheGain)
{
    ProcessorHarness host;
    *host.processor.outputParameters.gain = 12.0f;
    const auto output = host.render (2048, heldNote());
    const auto* samples = output.getReadPointer (0);

    // Starts at 1 so trigger - 1 is valid, and looks for the first sample that rises to 0.001 or
    // above from below it.
    int trigger = 1;
    // The bound stops the search early enough that the samples compared after the trigger stay
    // inside the 2048 rendered.
    while (! (samples[trigger] >= 0.001f && samples[trigger - 1] < 0.001f))
        ASSERT_LT (++trigger, 2048 - 513);

    ScopeFifo::Block block {};
    // The scope block must start at the sample after the trigger and match the output exactly, so
    // the scope reads the signal after the 12 dB gain.
    host.processor.scopeFifo.read (block);
    for (size_t i = 0; i < block.size(); ++i)
        ASSERT_EQ (block[i], samples[(size_t) trigger + 1 + i]) << i;
}

TEST (Processor, NotesInABlockWithoutAPositionNeverSound)
{
    ProcessorHarness host;
    host.playHead.hasPosition = false;
    // The note arrives in a block without a position.
    host.render (512, heldNote());

    host.playHead.hasPosition = true;
    const auto output = host.render (8192);
    // The note is dropped, not held for later: once a position is back, nothing sounds.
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
    // Prepared for 64 samples but fed blocks of 2000, so each host block is larger than the
    // prepared size.
    understated.blockSize = 2000;

    const auto expected = announced.render (6000, midi);
    const auto output = understated.render (6000, midi);
    // The reference must be audible, or an all-silent output would match it.
    ASSERT_GT (expected.getMagnitude (0, 6000), 0.05f);

    // Both channels must match the rendering prepared for 2000 to within 1.0e-5, sample for
    // sample.
    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < 6000; ++i)
            ASSERT_NEAR (output.getSample (channel, i), expected.getSample (channel, i), 1.0e-5f) << i;
}

//==============================================================================
/** A host may call with an empty block before it prepares the plug-in (with a play head already
    set): nothing to render, and nothing to crash on. */
TEST (Processor, AZeroLengthBlockBeforePreparingIsHarmless)
{
    TavrelinAudioProcessor p;
    TestPlayHead playHead;
    // A play head is set but prepareToPlay is never called.
    p.setPlayHead (&playHead);

    juce::AudioBuffer<float> empty (2, 0);
    auto midi = heldNote();
    // A zero-length block with a note-on, through both the normal and the bypassed path.
    p.processBlock (empty, midi);
    p.processBlockBypassed (empty, midi);

    juce::AudioBuffer<float> block (2, 64);
    block.clear();
    // The same note-on in a real block, still unprepared, must leave the block silent.
    p.processBlock (block, midi);
    EXPECT_EQ (block.getMagnitude (0, 64), 0.0f);
}

namespace
{
/** Note 60 held: a sine at level 0.5 whatever the velocity, with a release of 50 ms. */
struct HeldNoteHost : ProcessorHarness
{
    // The filter is off, oscillator 1 uses waveform 0, envelope 1 sensitivity is 0 so velocity
    // does not change the level, and the release is 50.
    HeldNoteHost()
    {
        *processor.filterParameters.power = false;
        *processor.oscillator1Parameters.waveform = 0;
        *processor.envelope1Parameters.sensitivity = 0.0f;
        *processor.envelope1Parameters.release = 50.0f;
        // Renders one block with note 60 pressed, so the note is already sounding when a test
        // begins.
        render (blockSize, heldNote (60));
    }

    /** Blocks in which the host bypasses the plug-in; the first carries the MIDI. */
    void bypass (int numBlocks, juce::MidiBuffer midi)
    {
        // Each block gets a stray sample at index 7, so the magnitude check shows the bypassed
        // call clears the block.
        for (int i = 0; i < numBlocks; ++i)
        {
            juce::AudioBuffer<float> block (2, blockSize);
            block.clear();
            block.setSample (0, 7, 0.5f);
            processor.processBlockBypassed (block, midi);
            EXPECT_EQ (block.getMagnitude (0, blockSize), 0.0f) << "bypassed block " << i;
            // Clearing after the first pass means only the first bypassed block carries the MIDI.
            midi.clear();
        }
    }
};

juce::MidiBuffer oneEvent (const juce::MidiMessage& message, int position = 100)
{
    juce::MidiBuffer midi;
    // Events go in at sample 100 unless told otherwise.
    midi.addEvent (message, position);
    return midi;
}

float peakBetween (const juce::AudioBuffer<float>& audio, double from, double to)
{
    // Seconds become samples at the harness's default 44100 Hz: 0.1 to 0.2 s covers samples 4410
    // to 8820.
    const auto start = juce::roundToInt (from * 44100.0);
    return audio.getMagnitude (start, juce::roundToInt (to * 44100.0) - start);
}
} // namespace

/** A key released while the host bypasses the plug-in: its note ends after the bypass, with its
    release, instead of sounding on. */
TEST (Processor, AKeyReleasedDuringABypassEndsItsNote)
{
    HeldNoteHost host;
    // The held note must be audible before the bypass starts.
    ASSERT_GT (host.render (host.blockSize).getMagnitude (0, host.blockSize), 0.1f);

    // The note-off reaches the processor only through the bypassed path.
    host.bypass (4, oneEvent (juce::MidiMessage::noteOff (1, 60)));

    const auto after = host.render (44100);
    // The first 10 ms after the bypass still sound, so the release starts once rendering resumes.
    EXPECT_GT (peakBetween (after, 0.0, 0.01), 0.05f) << "the release runs after the bypass";
    // With a 50 ms release the note is below 1.0e-5 by 0.1 s and exactly silent from 0.5 s.
    EXPECT_LT (peakBetween (after, 0.1, 0.2), 1.0e-5f);
    EXPECT_EQ (peakBetween (after, 0.5, 1.0), 0.0f);
}

/** A key pressed while bypassed sounds once the bypass ends, as it would have from the start. */
TEST (Processor, AKeyPressedDuringABypassSoundsAfterIt)
{
    HeldNoteHost host;
    // Note 60 is released at sample 10 of the first bypassed block, then note 69 is pressed in a
    // later one.
    host.bypass (2, oneEvent (juce::MidiMessage::noteOff (1, 60), 10));
    host.bypass (2, oneEvent (juce::MidiMessage::noteOn (1, 69, (juce::uint8) 100)));

    const auto after = host.render (8192);
    // Note 69 is 440 Hz; its amplitude near 0.5 is the level HeldNoteHost gives any velocity.
    EXPECT_NEAR (sineAmplitude (after, 44100.0, 440.0, 3000, 4410), 0.5, 0.005);
}

/** Preparing again forgets the keys held so far (the voice is new, their releases may never
    come): releasing a later key must not bring a forgotten one back. */
TEST (Processor, PreparingAgainForgetsTheHeldKeys)
{
    HeldNoteHost host;
    // Preparing again while note 60 is still held.
    host.processor.prepareToPlay (44100.0, host.blockSize);

    // Note 64 is pressed and released one block later; releasing it must not bring note 60 back.
    host.render (host.blockSize, heldNote (64));
    host.render (host.blockSize, oneEvent (juce::MidiMessage::noteOff (1, 64)));

    const auto after = host.render (44100);
    // Nothing sounds from 0.5 s on, so note 60 was forgotten, not resumed.
    EXPECT_EQ (peakBetween (after, 0.5, 1.0), 0.0f);
}
