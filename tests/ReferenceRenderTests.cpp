// Pins the sound: fixed cases rendered through the processor are compared, bit for bit, with
// references taken from an earlier build. A faster implementation must reproduce every sample.
//
// The references may only change in a commit that says why the sound changed. To take them
// again, run
//     TAVRELIN_PRINT_REFERENCES=1 build/tests/ReferenceRenderTests --gtest_filter='Reference*'
// and replace the rows of tests/ReferenceRenderData.h with what it prints.

#include "AudioMeasures.h"
#include "BenchmarkPatches.h"
#include "ProcessorHarness.h"
#include "ReferenceRenderData.h"
#include "Synth/WaveformGenerator.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace
{
using Patch = std::function<void (TavrelinAudioProcessor&)>;

// A MIDI message paired with its time in seconds. render turns the time into a sample position by
// rounding seconds times rate and clamping it to the last sample, so one list of messages serves
// any sample rate.
struct TimedMessage
{
    double seconds;
    juce::MidiMessage message;
};

/** A parameter change made by the host between two blocks, before the block with this index. */
struct BlockChange
{
    // Index of the block, counting from 0, before which the change runs. render checks every
    // change at every block, so several changes may share an index and then run in list order. An
    // index past the last block never runs.
    int block;
    Patch change;
};

// One rendering to pin. Fields after midi have defaults, so most rows give only the first six. Its
// position in referenceCases is its identity: the first test pairs case i with row i of
// referenceFingerprints.
struct ReferenceCase
{
    std::string name;
    double rate;
    int numChannels;
    // Length of the rendering; render takes round(seconds × rate) samples, e.g. 0.6 s at 44100 Hz
    // gives 26460.
    double seconds;
    Patch patch;
    std::vector<TimedMessage> midi;
    std::vector<BlockChange> changes = {};
    // Given to setPlayConfigDetails and prepareToPlay as the expected block size; the blocks
    // actually sent follow blockSizes instead.
    int announcedBlockSize = 512;
    /** The sizes of the blocks the host sends, repeated; some may exceed the announced size. */
    std::vector<int> blockSizes = { 512 };
    // Handed to the test play head as its bpm for the whole rendering; only the synchronised LFO
    // case uses another value, 133.
    double tempo = 120.0;
};

// Note-on on MIDI channel 1; the velocity is narrowed to a byte, so values are expected in 0 to
// 127.
TimedMessage on (double t, int note, int velocity = 100)
{
    return { t, juce::MidiMessage::noteOn (1, note, (juce::uint8) velocity) };
}

// These helpers all send on channel 1, like on, so every case plays on a single channel.
TimedMessage off (double t, int note) { return { t, juce::MidiMessage::noteOff (1, note) }; }
TimedMessage cc (double t, int number, int value) { return { t, juce::MidiMessage::controllerEvent (1, number, value) }; }
TimedMessage wheel (double t, int position) { return { t, juce::MidiMessage::pitchWheel (1, position) }; }
TimedMessage pressure (double t, int value) { return { t, juce::MidiMessage::channelPressureChange (1, value) }; }

/** One of the benchmark's MIDI buffers as timed messages. */
std::vector<TimedMessage> timed (const juce::MidiBuffer& midi, double rate)
{
    std::vector<TimedMessage> messages;

    for (const auto metadata : midi)
        messages.push_back ({ metadata.samplePosition / rate, metadata.getMessage() });

    return messages;
}

/** The benchmark's held note or legato phrase as timed messages. */
std::vector<TimedMessage> benchmarkPhrase (bool legato, double seconds, double rate)
{
    // The length passed to the benchmark is rounded to whole samples, e.g. 1.0 s at 48000 Hz gives
    // 48000, and the events come back as seconds at the same rate.
    return timed (BenchmarkPatches::phrase (legato, juce::roundToInt (seconds * rate), rate), rate);
}

// Runs the given patch first and sets legato and a glide time of 60 after it, so these two
// settings win over whatever the wrapped patch chose.
Patch withLegatoGlide (Patch patch)
{
    return [patch] (TavrelinAudioProcessor& p)
    {
        patch (p);
        *p.voicingParameters.legato = true;
        *p.glideParameters.time = 60.0f;
    };
}

/** Oscillator 1 with one waveshaper, oscillator 2 with the next, oscillator 3 on, and envelope 2
    moving both shapes, so that every shaper is heard over a range of shapes. */
Patch waveshapers (int shaper)
{
    // Oscillator 2 always takes the next shaper, wrapping from 7 to 1: shaper 3 gives oscillator 1
    // shaper 3 and oscillator 2 shaper 4, while shaper 7 gives 7 and 1. The three waveforms are
    // shaper, shaper + 1 and shaper + 2 modulo 4, so they always differ from one another.
    return [shaper] (TavrelinAudioProcessor& p)
    {
        *p.oscillator1Parameters.waveshaper = shaper;
        *p.oscillator1Parameters.waveform = shaper % 4;
        *p.oscillator1Parameters.shape = 0.3f;
        *p.oscillator2Parameters.power = true;
        *p.oscillator2Parameters.waveshaper = shaper % 7 + 1;
        *p.oscillator2Parameters.waveform = (shaper + 1) % 4;
        *p.oscillator2Parameters.shape = 0.6f;
        *p.oscillator2Parameters.transpose = 5.0f;
        *p.oscillator3Parameters.power = true;
        *p.oscillator3Parameters.waveform = (shaper + 2) % 4;
        *p.oscillator3Parameters.phase = 0.25f;
        *p.envelope2Parameters.power = true;
        *p.envelope2Parameters.attack = 80.0f;
        *p.envelope2Parameters.decay = 150.0f;
        *p.envelope2Parameters.sustain = 0.2f;
        *p.envelope2Parameters.oscillatorsShape = 50.0f;
        *p.envelope2Parameters.oscillator1Shape = true;
        *p.envelope2Parameters.oscillator2Shape = true;
    };
}

/** Oscillators 1 and 2 each taking the other's output: 1 phase-modulated by 2, 2 ring-modulated by 1. */
void crossModulation (TavrelinAudioProcessor& p)
{
    // Starts from the waveshapers (4) patch, so oscillator 1 keeps shaper 4 and every other
    // setting stays; only oscillator 2's shaper moves, from 5 to 6.
    waveshapers (4) (p);
    *p.oscillator2Parameters.waveshaper = 6;
}

/** One filter type with a sawtooth and noise through it and the LFO sweeping its cutoff. */
Patch filterType (int type)
{
    // Key follow is on for the odd types and the backward switch for types 2 and 3. The four types
    // therefore cover every combination of the two switches: 0 neither, 1 key follow, 2 backward,
    // 3 both.
    return [type] (TavrelinAudioProcessor& p)
    {
        *p.oscillator1Parameters.waveform = 2;
        *p.oscillator4Parameters.power = true;
        *p.oscillator4Parameters.level = 0.2f;
        *p.filterParameters.oscillator4 = true;
        *p.filterParameters.type = type;
        *p.filterParameters.cutoff = 800.0f;
        *p.filterParameters.resonance = 0.5f;
        *p.filterParameters.drive = 6.0f;
        *p.filterParameters.keyfollow = type % 2 == 1;
        *p.filterParameters.backward = type >= 2;
        *p.filterParameters.mix = 0.8f;
        *p.lfoParameters.power = true;
        *p.lfoParameters.frequency = 3.0f;
        *p.lfoParameters.filterCutoff = 25.0f;
    };
}

// The LFO transposes oscillator 1 but leaves oscillator 2, which is switched on, untransposed, and
// it also moves the filter cutoff.
void randomLfo (TavrelinAudioProcessor& p)
{
    *p.oscillator2Parameters.power = true;
    *p.oscillator2Parameters.waveform = 3;
    *p.lfoParameters.power = true;
    *p.lfoParameters.waveform = 5;
    *p.lfoParameters.frequency = 8.0f;
    *p.lfoParameters.pulsewidth = 0.3f;
    *p.lfoParameters.amplitudeType = 1;
    *p.lfoParameters.oscillatorsTranspose = 7.0f;
    *p.lfoParameters.oscillator1Transpose = true;
    *p.lfoParameters.oscillator2Transpose = false;
    *p.lfoParameters.filterCutoff = 40.0f;
}

// Its case runs the play head at 133 bpm instead of the default 120 and plays a second note after
// a gap. A change in how tempo or a new note affects the synchronised, resetting LFO therefore
// changes the reference.
void synchronisedLfo (TavrelinAudioProcessor& p)
{
    *p.oscillator1Parameters.waveform = 1;
    *p.lfoParameters.power = true;
    *p.lfoParameters.synchronize = true;
    *p.lfoParameters.waveform = 4;
    *p.lfoParameters.pulsewidth = 0.7f;
    *p.lfoParameters.frequency = 62.1f;
    *p.lfoParameters.fadeIn = 4500.0f;
    *p.lfoParameters.reset = true;
    *p.lfoParameters.resetPoint = 0.25f;
    *p.lfoParameters.envelopesLevel = 40.0f;
    *p.lfoParameters.envelope1Level = true;
    *p.lfoParameters.oscillatorsPhase = 30.0f;
    *p.lfoParameters.oscillator1Phase = true;
    *p.envelope1Parameters.level = 0.6f;
}

// Glide mode 0 on oscillators 1 and 2, with oscillator 2 switched on an octave up. Its case
// releases 48 before playing 60, then plays 55 while 60 is still held, so glides start both after
// a released note and over a held one.
void glideAlways (TavrelinAudioProcessor& p)
{
    *p.glideParameters.mode = 0;
    *p.glideParameters.time = 80.0f;
    *p.glideParameters.oscillator1 = true;
    *p.glideParameters.oscillator2 = true;
    *p.oscillator2Parameters.power = true;
    *p.oscillator2Parameters.octave = 1;
    *p.oscillator2Parameters.waveform = 2;
}

void glideLegato (TavrelinAudioProcessor& p)
{
    // Builds on glideAlways and then changes the mode, so every other glide and oscillator 2
    // setting is shared; the transpose of -5 shifts every note of its case.
    glideAlways (p);
    *p.glideParameters.mode = 1;
    *p.voicingParameters.legato = true;
    *p.voicingParameters.transpose = -5.0f;
}

/** Every MIDI-driven source on, each routed to several destinations. */
void midiSources (TavrelinAudioProcessor& p)
{
    *p.oscillator2Parameters.power = true;
    *p.oscillator2Parameters.waveshaper = 3;
    *p.pitchwheelParameters.bendUp = 7.0f;
    *p.pitchwheelParameters.bendDown = -12.0f;
    *p.velocityParameters.power = true;
    *p.velocityParameters.oscillatorsShape = 40.0f;
    *p.velocityParameters.oscillator2Shape = true;
    *p.velocityParameters.lfoLevel = 30.0f;
    *p.aftertouchParameters.power = true;
    *p.aftertouchParameters.oscillatorsTranspose = 2.0f;
    *p.aftertouchParameters.oscillator1Transpose = true;
    *p.aftertouchParameters.filterCutoff = 30.0f;
    *p.controller1Parameters.power = true;
    *p.controller1Parameters.ccNumber = 1;
    *p.controller1Parameters.oscillatorsShape = 60.0f;
    *p.controller1Parameters.oscillator2Shape = true;
    *p.controller1Parameters.lfoFrequency = 20.0f;
    *p.controller2Parameters.power = true;
    *p.controller2Parameters.ccNumber = 74;
    *p.controller2Parameters.oscillatorsPhase = 50.0f;
    *p.controller2Parameters.oscillator2Phase = true;
    *p.controller2Parameters.envelopesLevel = 30.0f;
    *p.controller2Parameters.envelope2Level = true;
    *p.lfoParameters.power = true;
    *p.lfoParameters.frequency = 5.0f;
    *p.lfoParameters.oscillatorsTranspose = 0.5f;
    *p.envelope2Parameters.power = true;
    *p.envelope2Parameters.filterCutoff = 20.0f;
}

// Shape and the LFO's pulse width are both 1.0, and the LFO drives envelope 1's level at 100. Its
// case holds one note with no note-off, so the whole rendering is the held sound.
void pulsewidthOne (TavrelinAudioProcessor& p)
{
    *p.oscillator1Parameters.waveshaper = 3;
    *p.oscillator1Parameters.shape = 1.0f;
    *p.oscillator1Parameters.waveform = 2;
    *p.lfoParameters.power = true;
    *p.lfoParameters.waveform = 4;
    *p.lfoParameters.pulsewidth = 1.0f;
    *p.lfoParameters.frequency = 40.0f;
    *p.lfoParameters.envelopesLevel = 100.0f;
    *p.lfoParameters.envelope1Level = true;
}

/** Host automation between blocks: smoothed values ramp, switches and choices jump. */
std::vector<BlockChange> automation()
{
    // Each change runs before the block of its index. At 512 samples per block, the case's 22050
    // samples make 44 blocks, so all six changes land, the first before sample 1536. Oscillator 2
    // goes off at 8 and on at 11, and the filter off at 14 and on at 17, so switching back on is
    // pinned too.
    return { { 3, [] (TavrelinAudioProcessor& p) { *p.filterParameters.cutoff = 3000.0f; *p.oscillator1Parameters.transpose = 7.0f; } },
             { 5, [] (TavrelinAudioProcessor& p) { *p.oscillator1Parameters.shape = 0.9f; *p.filterParameters.type = 2; } },
             { 8, [] (TavrelinAudioProcessor& p) { *p.oscillator2Parameters.power = false; *p.outputParameters.gain = -6.0f; } },
             { 11, [] (TavrelinAudioProcessor& p) { *p.oscillator2Parameters.power = true; *p.envelope1Parameters.release = 50.0f; } },
             { 14, [] (TavrelinAudioProcessor& p) { *p.filterParameters.power = false; *p.lfoParameters.level = 0.3f; } },
             { 17, [] (TavrelinAudioProcessor& p) { *p.filterParameters.power = true; *p.filterParameters.resonance = 0.9f; } } };
}

// The order is part of the references: case i is checked against row i, and the repeat test picks
// cases 4 and 11 by index. The list makes 30 cases: 16 written out, 7 waveshapers, 4 filter types
// and 3 glide-then-hold cases. Adding one anywhere but at the end shifts every row after it, along
// with indices 4 and 11.
std::vector<ReferenceCase> referenceCases()
{
    using namespace BenchmarkPatches;
    std::vector<ReferenceCase> cases {
        { "default held", 44100.0, 2, 0.6, defaultPatch, { on (0.01, 48), off (0.4, 48) } },
        { "default legato", 48000.0, 2, 1.0, withLegatoGlide (defaultPatch), benchmarkPhrase (true, 1.0, 48000.0) },
        { "three shaped oscillators", 48000.0, 2, 0.5, threeShapedOscillators, benchmarkPhrase (false, 0.5, 48000.0) },
        { "LP 24dB resonance drive", 44100.0, 2, 0.5, resonantDrivenFilter, benchmarkPhrase (false, 0.5, 44100.0) },
        { "LFO and envelope 2 modulating", 48000.0, 2, 0.8, withLegatoGlide (modulated), benchmarkPhrase (true, 0.8, 48000.0) },
        { "random LFO", 44100.0, 2, 0.6, randomLfo, { on (0.0, 57), off (0.5, 57) } },
        { "synchronised LFO and fade-in", 44100.0, 2, 0.8, synchronisedLfo, { on (0.0, 52), off (0.3, 52), on (0.35, 55), off (0.7, 55) }, {}, 512, { 512 }, 133.0 },
        { "glide always", 44100.0, 2, 0.8, glideAlways, { on (0.0, 48), off (0.2, 48), on (0.25, 60), on (0.45, 55), off (0.6, 55), off (0.7, 60) } },
        { "glide legato and retrigger", 48000.0, 2, 0.8, glideLegato, { on (0.0, 48), on (0.2, 60), on (0.3, 67), off (0.4, 67), off (0.5, 48), off (0.6, 60) } },
        { "wheel pressure controllers", 44100.0, 2, 0.8, midiSources,
          { cc (0.0, 1, 64), on (0.01, 50, 80), wheel (0.1, 12000), pressure (0.15, 90), cc (0.2, 74, 100), wheel (0.3, 2000),
            cc (0.35, 64, 127), off (0.4, 50), cc (0.45, 1, 20), pressure (0.5, 10), cc (0.6, 64, 0), cc (0.7, 123, 0) } },
        { "automation between blocks", 44100.0, 2, 0.5, BenchmarkPatches::threeShapedOscillators, { on (0.0, 45), off (0.2, 45), on (0.22, 47) }, automation() },
        { "blocks other than announced", 44100.0, 2, 0.6, modulated, benchmarkPhrase (true, 0.6, 44100.0), {}, 256, { 100, 300, 1000, 17, 256 } },
        { "mono", 44100.0, 1, 0.4, threeShapedOscillators, { on (0.0, 55), off (0.3, 55) } },
        { "96 kHz", 96000.0, 2, 0.4, resonantDrivenFilter, { on (0.0, 40), on (0.1, 64), off (0.2, 64), off (0.3, 40) } },
        { "pulse width one", 48000.0, 2, 0.4, pulsewidthOne, { on (0.0, 60) } },
        { "oscillators 1 and 2 modulating each other", 44100.0, 2, 0.3, crossModulation, { on (0.0, 50), off (0.2, 50) } },
    };

    // Each shaper plays its own note, 44 to 50, for 0.2 s of a 0.3 s rendering, so its release is
    // heard as well.
    for (int shaper = 1; shaper <= 7; ++shaper)
        cases.push_back ({ "waveshaper " + std::to_string (shaper), 44100.0, 2, 0.3, waveshapers (shaper), { on (0.0, 43 + shaper), off (0.2, 43 + shaper) } });

    // Notes 36, 43, 50 and 57, one per type, so key follow on types 1 and 3 meets different
    // pitches.
    for (int type = 0; type < 4; ++type)
        cases.push_back ({ "filter type " + std::to_string (type), 44100.0, 2, 0.4, filterType (type), { on (0.0, 36 + 7 * type), off (0.3, 36 + 7 * type) } });

    // glideThenHold gives sample positions at 48000 Hz, which timed turns into seconds at that
    // same rate.
    cases.push_back ({ "default patch glided then held", 48000.0, 2, 0.5, glidingDefaultPatch, timed (glideThenHold (48000.0), 48000.0) });

    // The integer cast makes the names end in 22050 Hz and 32000 Hz; the events are made at each
    // case's own rate.
    for (const auto rate : { 22050.0, 32000.0 })
        cases.push_back ({ "default patch swinging glide then held at " + std::to_string ((int) rate) + " Hz", rate, 2, 0.5,
                           swingingGlidePatch, timed (glideThenHold (rate), rate) });

    return cases;
}

/** Renders a case from a known start of the random sources, the way a host drives the plug-in. */
juce::AudioBuffer<float> render (const ReferenceCase& c)
{
    // Restarts the random sources from one fixed seed before every rendering, so anything random
    // starts identically each time; the repeat test depends on this.
    WaveformGenerator::restartRandomSources (20261213u);

    // Declared before the processor, so it is destroyed after it and outlives every processBlock
    // call that may read it.
    TestPlayHead playHead;
    playHead.bpm = c.tempo;
    TavrelinAudioProcessor processor;
    processor.setPlayHead (&playHead);
    // The layout is set before the patch, and the patch is applied before prepareToPlay, so
    // preparation already sees the patched values.
    processor.setPlayConfigDetails (0, c.numChannels, c.rate, c.announcedBlockSize);
    c.patch (processor);
    processor.prepareToPlay (c.rate, c.announcedBlockSize);

    const auto numSamples = juce::roundToInt (c.seconds * c.rate);
    juce::MidiBuffer midi;
    // Event times are clamped to the last sample so an event at or after the end still reaches the
    // final block. For example, a time equal to seconds would give numSamples and lands on
    // numSamples - 1.
    for (const auto& timed : c.midi)
        midi.addEvent (timed.message, juce::jmin (numSamples - 1, juce::roundToInt (timed.seconds * c.rate)));

    juce::AudioBuffer<float> output (c.numChannels, numSamples);
    // Made as large as the largest block, so setSize with avoidReallocating can shrink and grow it
    // without allocating and without clearing it.
    juce::AudioBuffer<float> block (c.numChannels, *std::max_element (c.blockSizes.begin(), c.blockSizes.end()));

    // index counts blocks and picks the sizes from blockSizes in turn. For example, sizes 100,
    // 300, 1000, 17 and 256 repeat every 1673 samples, and the final block is cut to what is left
    // of numSamples.
    for (int start = 0, index = 0; start < numSamples; ++index)
    {
        // Changes run before the block is sized and processed, as a host changes a parameter
        // between two process calls.
        for (const auto& change : c.changes)
            if (change.block == index)
                change.change (processor);

        const auto length = std::min (c.blockSizes[(size_t) index % c.blockSizes.size()], numSamples - start);
        block.setSize (c.numChannels, length, false, false, true);

        // Whatever the host leaves in its buffer must not reach the output.
        block.applyGain (-0.5f);

        juce::MidiBuffer blockMidi;
        // Copies only the events in [start, start + length) and shifts them by -start, so each
        // block sees positions from 0 to length - 1.
        blockMidi.addEvents (midi, start, length, -start);
        processor.processBlock (block, blockMidi);

        // Only the first length samples of each channel are copied, so the buffer's unused
        // capacity never reaches the output.
        for (int channel = 0; channel < c.numChannels; ++channel)
            output.copyFrom (channel, start, block, channel, 0, length);

        start += length;
    }

    return output;
}

/** The fingerprint of a rendering: a hash of the float bits of each quarter (channels
    interleaved) and the samples of channel 0 at a few positions. */
Fingerprint fingerprintOf (const juce::AudioBuffer<float>& audio)
{
    // Zero-initialised, so any field not filled below compares equal between renderings.
    Fingerprint print {};
    const auto numSamples = audio.getNumSamples();

    // Each quarter covers samples from quarter × n / 4 up to (quarter + 1) × n / 4 with integer
    // division, so together the quarters cover every sample exactly once. For example, n = 26460
    // gives 0 to 6614, then 6615 to 13229, and so on.
    for (size_t quarter = 0; quarter < print.quarterHashes.size(); ++quarter)
    {
        FloatBitsHash hash;

        for (auto n = (int) quarter * numSamples / 4; n < ((int) quarter + 1) * numSamples / 4; ++n)
            for (int channel = 0; channel < audio.getNumChannels(); ++channel)
                hash.add (audio.getSample (channel, n));

        print.quarterHashes[quarter] = hash.value;
    }

    // Each probe stores the raw bits of channel 0 at the position Fingerprint::probePosition
    // gives, so a change of sign or of the last bit is caught, not only a change of value.
    for (size_t i = 0; i < print.probes.size(); ++i)
        print.probes[i] = bitsOf (audio.getSample (0, Fingerprint::probePosition (i, numSamples)));

    return print;
}

// Reads stored bits back as a float through memcpy, which copies the object representation without
// breaking aliasing rules, so failure messages can print sample values.
float floatOf (juce::uint32 bits)
{
    float x;
    std::memcpy (&x, &bits, sizeof x);
    return x;
}
} // namespace

// In print mode it renders every case and prints a row instead of checking, so it always passes
// then.
TEST (ReferenceRenders, EveryCaseSoundsExactlyAsItsReference)
{
    const auto cases = referenceCases();
    // Only the variable's presence is checked, so any value, even 0, turns printing on.
    const auto printing = std::getenv ("TAVRELIN_PRINT_REFERENCES") != nullptr;

    if (! printing)
    {
        // Checked only when comparing, so printing still works while the data has too many or too
        // few rows. ASSERT stops the test here so the loop never indexes past the data.
        ASSERT_EQ (referenceFingerprints.size(), cases.size()) << "a case without a reference, or a reference without a case";
    }

    for (size_t i = 0; i < cases.size(); ++i)
    {
        const auto& name = cases[i].name;
        const auto audio = render (cases[i]);
        const auto print = fingerprintOf (audio);

        if (printing)
        {
            // The row is printed as a C++ initializer: four 16-digit hexadecimal hashes with ull
            // suffixes, then each probe as 8 hexadecimal digits with a u suffix, and the case name
            // as a trailing comment. It can therefore replace the old row as it stands.
            std::printf ("    { { 0x%016llxull, 0x%016llxull, 0x%016llxull, 0x%016llxull }, { ",
                         (unsigned long long) print.quarterHashes[0], (unsigned long long) print.quarterHashes[1],
                         (unsigned long long) print.quarterHashes[2], (unsigned long long) print.quarterHashes[3]);

            for (size_t p = 0; p < print.probes.size(); ++p)
                std::printf ("0x%08xu%s", (unsigned) print.probes[p], p + 1 < print.probes.size() ? ", " : "");

            std::printf (" } }, // %s\n", name.c_str());
            continue;
        }

        const auto& expected = referenceFingerprints[i];

        // Each quarter is compared on its own, so the failure shows how far into the rendering the
        // first difference lies.
        for (size_t quarter = 0; quarter < print.quarterHashes.size(); ++quarter)
            EXPECT_EQ (print.quarterHashes[quarter], expected.quarterHashes[quarter])
                << name << ": quarter " << quarter + 1 << " of the rendering differs";

        // A probe mismatch reports its sample position and both values as floats, which shows how
        // large the change is.
        for (size_t p = 0; p < print.probes.size(); ++p)
            EXPECT_EQ (print.probes[p], expected.probes[p])
                << name << ": sample " << Fingerprint::probePosition (p, audio.getNumSamples()) << " is "
                << floatOf (print.probes[p]) << ", was " << floatOf (expected.probes[p]);
    }
}

/** The fingerprints would pin nothing if two renderings of a case could differ. */
TEST (ReferenceRenders, RenderingACaseTwiceGivesTheSameBits)
{
    // Only two cases are rendered twice here: case 4, with legato glide, LFO and envelope 2, and
    // case 11, with block sizes other than announced.
    const auto cases = referenceCases();

    for (const auto index : { (size_t) 4, (size_t) 11 })
    {
        const auto first = fingerprintOf (render (cases[index]));
        const auto second = fingerprintOf (render (cases[index]));
        // Only the hashes are compared; they cover every sample, the probed ones included.
        EXPECT_EQ (first.quarterHashes, second.quarterHashes) << cases[index].name;
    }
}

/** Blocks in which nothing modulates are rendered by a shorter road than the others. Switching
    on an LFO that modulates nothing changes nothing audible, but sends every block down the
    sample-by-sample road: both roads must give the same bits. */
TEST (ReferenceRenders, SteadyBlocksSoundExactlyAsBlocksRenderedSampleBySample)
{
    // Wraps a patch so the LFO is powered on with its oscillator transpose, oscillator phase,
    // filter cutoff and envelope level amounts at zero. The wrapped patch runs first, so these
    // values override it.
    const auto withIdleLfo = [] (const Patch& patch)
    {
        return [patch] (TavrelinAudioProcessor& p)
        {
            patch (p);
            *p.lfoParameters.power = true;

            for (auto* amount : { p.lfoParameters.oscillatorsTranspose, p.lfoParameters.oscillatorsPhase,
                                  p.lfoParameters.filterCutoff, p.lfoParameters.envelopesLevel })
                *amount = 0.0f;
        };
    };

    // Counts the cases actually compared.
    auto checked = 0;

    // Each case is taken by value so its patch can be replaced without touching the list.
    for (auto c : referenceCases())
    {
        // A case whose LFO is on already has no steady blocks to compare.
        TavrelinAudioProcessor probe;
        // A fresh processor is patched only to read the LFO's power once the whole patch, wrappers
        // included, has run; it is never prepared or played.
        c.patch (probe);

        if (probe.lfoParameters.power->get())
            continue;

        const auto steady = fingerprintOf (render (c));
        // Both renderings go through render, which restarts the random sources, so the idle LFO is
        // the only difference between them.
        c.patch = withIdleLfo (c.patch);
        const auto sampleBySample = fingerprintOf (render (c));

        EXPECT_EQ (steady.quarterHashes, sampleBySample.quarterHashes) << c.name;
        ++checked;
    }

    // Guards against the comparison passing while covering few cases, e.g. if patches were changed
    // to switch their LFO on.
    EXPECT_GE (checked, 15);
}
