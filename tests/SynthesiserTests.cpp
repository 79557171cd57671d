/*
 * Checks the Synthesiser's handling of held keys, retriggering, per-channel wheel and controller
 * memory, sample-rate changes and the splitting of a block at MIDI events, all against a single
 * voice, and checks that playing never touches the heap. The C allocation functions are replaced
 * so that countAllocations can count the calls made by its own thread while it runs the given
 * function. ProbeVoice writes each start and stop into a log string and a list of starts, which
 * the tests compare against expected strings. The retrigger mode is a static setting shared by
 * every Synthesiser, so the fixture sets it to 1 and any test that changes it sets it back.
 */
#include <gtest/gtest.h>

#include "ProcessorHarness.h"
#include "Synth/Sound.h"
#include "Synth/Synthesiser.h"

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

//==============================================================================
// Counts heap allocations made by the calling thread while a test asks for it.
namespace
{
// Shared by all threads, but only the thread whose flag is set ever adds to it.
std::atomic<int> allocationCount { 0 };
// Per thread, so allocations made meanwhile by other threads, such as the framework's own, are
// left out of the count.
thread_local bool countingAllocations = false;

template <typename Function>
int countAllocations (Function&& function)
{
    // Reset before each measurement, so a count covers one call only; a nested call would reset
    // the count and clear the flag early.
    allocationCount = 0;
    countingAllocations = true;
    function();
    // Cleared before the count is read, so reading and returning it cannot add to it.
    countingAllocations = false;
    return allocationCount.load();
}
} // namespace

// The C library's own allocator, under the names glibc gives it.
extern "C" void* __libc_malloc (std::size_t);
extern "C" void* __libc_calloc (std::size_t, std::size_t);
extern "C" void* __libc_realloc (void*, std::size_t);

// Every allocation goes through these, operator new and the framework's containers alike,
// since the program's own definitions take the place of the C library's.
extern "C" void* malloc (std::size_t size)
{
    // Counts calls, not bytes; free is not replaced, so only taking memory is counted.
    if (countingAllocations)
        ++allocationCount;

    // Forwards to the library's own function rather than to malloc, which would call this
    // definition again without end.
    return __libc_malloc (size);
}

extern "C" void* calloc (std::size_t count, std::size_t size)
{
    if (countingAllocations)
        ++allocationCount;

    return __libc_calloc (count, size);
}

// A realloc counts once whether it grows, shrinks or, with a null pointer, acts as a fresh
// allocation.
extern "C" void* realloc (void* memory, std::size_t size)
{
    if (countingAllocations)
        ++allocationCount;

    return __libc_realloc (memory, size);
}

//==============================================================================
namespace
{
// Three rising note numbers, so the log shows "+60", "+62" and "+64".
constexpr int noteA = 60;
constexpr int noteB = 62;
constexpr int noteC = 64;

/** A voice that writes down what the synthesiser asks of it: "+n" for a start of note n, "-" for
    a stop without tail-off (it frees itself), "~" for a stop with tail-off (it keeps sounding). */
class ProbeVoice final : public SynthesiserVoice
{
public:
    // The arguments of one startNote call, plus the channel the voice reports as playing when the
    // call arrives.
    struct Start
    {
        int note;
        float velocity;
        int channel;
        int pitchWheel;
        int controllerNumber;
        int controllerValue;
        int pressedKeys;
        int previousNote;
    };

    bool canPlaySound (juce::SynthesiserSound*) override { return true; }

    void startNote (int note, float velocity, juce::SynthesiserSound*, int pitchWheel, int controllerNumber,
                    int controllerValue, int pressedKeys, int previousNote) override
    {
        // Scans channels 1 to 15 for one the voice reports playing; when none matches, the loop
        // stops at 16 without testing it, so 16 stands for both channel 16 and no match.
        int channel = 1;
        while (channel < 16 && ! isPlayingChannel (channel))
            ++channel;

        // The start is kept in full for the tests that check its arguments; the log keeps only the
        // note number.
        starts.push_back ({ note, velocity, channel, pitchWheel, controllerNumber, controllerValue, pressedKeys, previousNote });
        log.add ("+" + juce::String (note));
    }

    // A stop with tail-off leaves the note set, so the synthesiser still sees the voice as
    // sounding and must stop it again without tail-off before it can start another note; that is
    // the "~ -" pair in the expected logs.
    void stopNote (float, bool allowTailOff) override
    {
        log.add (allowTailOff ? "~" : "-");

        if (! allowTailOff)
            clearCurrentNote();
    }

    // Between sub-blocks renderedUpTo holds the end of the last one rendered, so it shows where
    // the synthesiser split the block before handing the wheel message over.
    void pitchWheelMoved (int) override { eventTimes.push_back (renderedUpTo); }
    void controllerMoved (int, int) override {}

    void renderNextBlock (juce::AudioBuffer<float>&, int startSample, int numSamples) override
    {
        // The end of this sub-block within the host block, e.g. 100 after a first sub-block of 100
        // samples starting at 0.
        renderedUpTo = startSample + numSamples;
    }

    std::vector<Start> starts;
    juce::StringArray log;
    std::vector<int> eventTimes; // how far the block had been rendered when each wheel message arrived
    int renderedUpTo = 0;
};

// The cast picks the noteOn overload that takes the velocity as a byte from 0 to 127.
juce::MidiMessage on (int note, int velocity = 100, int channel = 1)
{
    return juce::MidiMessage::noteOn (channel, note, (juce::uint8) velocity);
}

juce::MidiMessage off (int note, int channel = 1)
{
    return juce::MidiMessage::noteOff (channel, note);
}

juce::MidiMessage controller (int number, int value, int channel = 1)
{
    return juce::MidiMessage::controllerEvent (channel, number, value);
}

/** A synthesiser at the voice rate of a 44.1 kHz host with one sound for notes 0 to 126, like the
    instrument's original key range, so that note 127 lies outside the sound. */
struct SynthesiserFixture : ::testing::Test
{
    SynthesiserFixture()
    {
        // Set for every fixture test, since the static mode outlives any one synthesiser and an
        // earlier test may have changed it.
        Synthesiser::setRetriggerMode (1);
        // Twice 44.1 kHz, the rate the voice runs at for that host.
        synthesiser.setCurrentPlaybackSampleRate (88200.0);

        juce::BigInteger notes, channels;
        // setRange takes a start and a count, so this sets notes 0 to 126 and leaves 127 outside
        // the sound.
        notes.setRange (0, 127, true);
        channels.setRange (1, 16, true);
        // The synthesiser takes ownership of the sound and of the voice added next.
        synthesiser.addSound (new Sound (notes, channels));
        // The fixture keeps the raw pointer only to inspect the voice, which lives as long as the
        // synthesiser.
        synthesiser.addVoice (voice);
    }

    /** Hands the messages over in one block, all at its first sample, in this order. */
    void send (const std::vector<juce::MidiMessage>& messages)
    {
        // Every event lies on sample 0, so the buffer keeps them in the order added and no
        // sub-block is rendered between them.
        juce::MidiBuffer midi;
        for (const auto& message : messages)
            midi.addEvent (message, 0);

        juce::AudioBuffer<float> block (1, 64);
        synthesiser.renderNextBlock (block, midi, 0, block.getNumSamples());
    }

    Synthesiser synthesiser;
    // Created in the member initialiser, before the constructor body hands it to the synthesiser.
    ProbeVoice* voice = new ProbeVoice();
};

//==============================================================================
struct StackCase
{
    const char* description;
    std::vector<juce::MidiMessage> messages;
    const char* expectedLog;
};

// Lets the test framework print a failing case by its description.
std::ostream& operator<< (std::ostream& stream, const StackCase& row) { return stream << row.description; }

struct HeldNoteStack : SynthesiserFixture, ::testing::WithParamInterface<StackCase>
{
};

TEST_P (HeldNoteStack, StartsAndStopsTheVoiceAsExpected)
{
    send (GetParam().messages);
    // Joined with spaces: for A, B, release B under retrigger, "+60 - +62 - +60" reads start A,
    // stop A at once, start B, stop B at once, start A again.
    EXPECT_EQ (voice->log.joinIntoString (" "), juce::String (GetParam().expectedLog)) << GetParam().description;
}

// Reading one case: striking A twice gives "+60 ~ - +60": the second strike first releases A with
// a tail-off, then stops the still-sounding voice at once and starts A again. A key outside the
// sound gives "~" and then "-" on its release before the previous key is restarted.
INSTANTIATE_TEST_SUITE_P (
    Synthesiser, HeldNoteStack,
    ::testing::Values (
        StackCase { "the newest key takes the voice; releasing it restarts the previous one",
                    { on (noteA), on (noteB), off (noteB) }, "+60 - +62 - +60" },
        StackCase { "releasing an older key only drops it from the stack",
                    { on (noteA), on (noteB), off (noteA), off (noteB) }, "+60 - +62 ~" },
        StackCase { "A, B, C, release B then C: A again",
                    { on (noteA), on (noteB), on (noteC), off (noteB), off (noteC) }, "+60 - +62 - +64 - +60" },
        StackCase { "a note-on with velocity 0 is a note-off",
                    { on (noteA), on (noteB), on (noteB, 0) }, "+60 - +62 - +60" },
        StackCase { "the same key struck again is released, then taken over",
                    { on (noteA), on (noteA) }, "+60 ~ - +60" },
        StackCase { "all notes off releases the voice but keeps the stack",
                    { on (noteA), on (noteB), controller (123, 0), off (noteB) }, "+60 - +62 ~ - +60" },
        StackCase { "all sound off does the same",
                    { on (noteA), on (noteB), controller (120, 0), off (noteB) }, "+60 - +62 ~ - +60" },
        StackCase { "a note-off on another channel drops the key without stopping the voice",
                    { on (noteA, 100, 1), off (noteA, 2), on (noteB), off (noteB) }, "+60 - +62 ~" },
        StackCase { "a key outside the sound is stacked but starts nothing; releasing it restarts the previous",
                    { on (noteA), on (127), off (127), off (noteA) }, "+60 ~ - +60 ~" },
        StackCase { "the sustain pedal holds a released key",
                    { on (noteA), controller (64, 127), off (noteA) }, "+60" },
        StackCase { "lifting the sustain pedal releases it",
                    { on (noteA), controller (64, 127), off (noteA), controller (64, 0) }, "+60 ~" },
        StackCase { "the sostenuto pedal holds a released key",
                    { on (noteA), controller (66, 127), off (noteA) }, "+60" },
        StackCase { "lifting the sostenuto pedal releases it",
                    { on (noteA), controller (66, 127), off (noteA), controller (66, 0) }, "+60 ~" },
        StackCase { "program changes, soft pedal and polyphonic aftertouch change nothing",
                    { on (noteA), juce::MidiMessage::programChange (1, 5), controller (67, 127),
                      juce::MidiMessage::aftertouchChange (1, noteA, 90) }, "+60" }));

TEST_F (SynthesiserFixture, WithoutRetriggerModeReleasingTheNewestKeyRestartsNothing)
{
    // Mode 0 alone: releasing the newest key only releases the voice with a tail-off.
    Synthesiser::setRetriggerMode (0);
    send ({ on (noteA), on (noteB), off (noteB) });
    // Set back straight after sending, because tests outside this fixture build synthesisers
    // without setting the mode.
    Synthesiser::setRetriggerMode (1);

    EXPECT_EQ (voice->log.joinIntoString (" "), "+60 - +62 ~");
}

TEST_F (SynthesiserFixture, TheRestartedKeyKeepsItsVelocityAndChannelAndSeesTheKeyCountAndPreviousNote)
{
    // A on channel 3 at velocity 100, B on channel 5 at velocity 40, then B released on channel 5.
    send ({ on (noteA, 100, 3), on (noteB, 40, 5), off (noteB, 5) });

    // Three starts: A, B, and A again on B's release.
    ASSERT_EQ (voice->starts.size(), 3u);
    const auto& restart = voice->starts.back();
    EXPECT_EQ (restart.note, noteA);
    // The voice gets the velocity as a fraction of 127, from the key's own note-on and not from
    // B's.
    EXPECT_FLOAT_EQ (restart.velocity, 100.0f * (1.0f / 127.0f));
    EXPECT_EQ (restart.channel, 3);
    EXPECT_EQ (restart.pressedKeys, 2); // the released key still counts
    // The note sounding before the restart was B.
    EXPECT_EQ (restart.previousNote, noteB);
}

TEST_F (SynthesiserFixture, NoteStartsSeeTheKeyCountIncludingTheirOwnKeyAndTheNoteBefore)
{
    // Releasing the older key A starts nothing, so the third start is C, with B and C held.
    send ({ on (noteA), on (noteB), off (noteA), on (noteC) });

    ASSERT_EQ (voice->starts.size(), 3u);
    EXPECT_EQ (voice->starts[0].pressedKeys, 1);
    EXPECT_EQ (voice->starts[0].previousNote, 0); // nothing played before: defined as 0
    EXPECT_EQ (voice->starts[1].pressedKeys, 2);
    EXPECT_EQ (voice->starts[1].previousNote, noteA);
    EXPECT_EQ (voice->starts[2].pressedKeys, 2);
    EXPECT_EQ (voice->starts[2].previousNote, noteB);
}

TEST_F (SynthesiserFixture, ReleasingKeysNeverPressedLeavesThePressedKeyCountAtZero)
{
    // Releases of keys never pressed must not take the count below zero, or A would start with
    // fewer than one key.
    send ({ off (noteB), off (noteC), on (noteA), on (noteB) });

    ASSERT_EQ (voice->starts.size(), 2u);
    EXPECT_EQ (voice->starts[0].pressedKeys, 1);
    EXPECT_EQ (voice->starts[1].pressedKeys, 2);
}

TEST_F (SynthesiserFixture, EachChannelRemembersItsLastWheelAndControllerForTheNextNote)
{
    // All on channel 2 except the last note: wheel 12000, controller 7 at 100, then all notes off,
    // which must not replace controller 7 as the channel's last controller.
    send ({ juce::MidiMessage::pitchWheel (2, 12000), controller (7, 100, 2), controller (123, 0, 2),
            on (noteA, 100, 2), on (noteB, 100, 4) });

    ASSERT_EQ (voice->starts.size(), 2u);
    EXPECT_EQ (voice->starts[0].pitchWheel, 12000);
    EXPECT_EQ (voice->starts[0].controllerNumber, 7); // all notes off is not remembered
    EXPECT_EQ (voice->starts[0].controllerValue, 100);

    // A channel that never had a wheel or controller message: wheel centre, controller 0 at 0.
    EXPECT_EQ (voice->starts[1].pitchWheel, 8192);
    EXPECT_EQ (voice->starts[1].controllerNumber, 0);
    EXPECT_EQ (voice->starts[1].controllerValue, 0);
}

TEST_F (SynthesiserFixture, ARateChangeStopsTheVoiceAtOnce)
{
    send ({ on (noteA) });
    // A rate change while a note sounds stops it without tail-off and passes the new rate on to
    // the voice.
    synthesiser.setCurrentPlaybackSampleRate (96000.0);

    EXPECT_EQ (voice->log.joinIntoString (" "), "+60 -");
    EXPECT_DOUBLE_EQ (voice->getSampleRate(), 96000.0);
}

/** A voice that only plays along, so that nothing of the test itself allocates while counting. */
class QuietVoice final : public SynthesiserVoice
{
public:
    bool canPlaySound (juce::SynthesiserSound*) override { return true; }
    void startNote (int, float, juce::SynthesiserSound*, int, int, int, int, int) override {}
    // Clears its note on a stop without tail-off, as ProbeVoice does, so key changes take the same
    // path as in the stack tests.
    void stopNote (float, bool allowTailOff) override
    {
        if (! allowTailOff)
            clearCurrentNote();
    }
    void pitchWheelMoved (int) override {}
    void controllerMoved (int, int) override {}
    void renderNextBlock (juce::AudioBuffer<float>&, int, int) override {}
};

TEST (SynthesiserAllocation, PlayingNeverAllocates)
{
    // Not a fixture test, so it plays in whatever retrigger mode the static setting holds.
    Synthesiser synthesiser;
    synthesiser.setCurrentPlaybackSampleRate (88200.0);
    juce::BigInteger notes, channels;
    // All 128 notes, unlike the fixture's sound, so that note 127 plays too.
    notes.setRange (0, 128, true);
    channels.setRange (1, 16, true);
    synthesiser.addSound (new Sound (notes, channels));
    synthesiser.addVoice (new QuietVoice());

    // Every key pressed and released, twice over, with pedals and controllers in between.
    juce::MidiBuffer midi;
    for (int round = 0; round < 2; ++round)
    {
        for (int note = 0; note < 128; ++note)
            midi.addEvent (on (note, 1 + note % 127, 1 + note % 16), 2 * note);
        // Sustain goes down before any key is released, so every release first meets the pedal.
        midi.addEvent (controller (64, 127), 300);
        midi.addEvent (juce::MidiMessage::pitchWheel (1, 0), 301);
        // Released at 600 - note, from note 127 at sample 473 to note 0 at sample 600: the newest
        // key goes first.
        for (int note = 127; note >= 0; --note)
            midi.addEvent (off (note, 1 + note % 16), 600 - note);
        midi.addEvent (controller (64, 0), 700);
        midi.addEvent (controller (123, 0), 701);
    }

    // 1024 samples hold every event, the last at 701, in one call.
    juce::AudioBuffer<float> block (2, 1024);
    // The MIDI buffer is filled before counting starts, so only the rendering itself is counted.
    const auto allocations = countAllocations ([&] { synthesiser.renderNextBlock (block, midi, 0, block.getNumSamples()); });

    EXPECT_EQ (allocations, 0);
}

TEST (SynthesiserAllocation, TheCounterSeesTheFrameworksAllocationsToo)
{
    // A heap block of 100 bytes makes exactly one call, which shows the framework's allocations
    // reach the replaced malloc.
    EXPECT_EQ (countAllocations ([] { juce::HeapBlock<char> memory (100); }), 1);
    const std::vector<juce::uint8> sysEx (40, 0x11);
    // At least one, since the test does not fix how many calls the framework makes to build the
    // message.
    EXPECT_GE (countAllocations ([&] { juce::MidiMessage::createSysExMessage (sysEx.data(), (int) sysEx.size()); }), 1);
    // Shows that operator new, used by the standard containers, also ends up in the replaced
    // functions.
    EXPECT_GE (countAllocations ([] { std::vector<int> numbers (10); }), 1);
}

TEST (SynthesiserAllocation, TheProcessorPlaysWithoutAllocating)
{
    ProcessorHarness harness (44100.0, 256);
    // The first block is rendered before counting, so anything the processor sets up on its first
    // block is not counted.
    harness.render (256); // first block settled

    juce::MidiBuffer midi;
    // Fourteen notes, 40 to 79 in steps of 3, each struck at sample "note" and followed 50 samples
    // later by a wheel value of note x 100.
    for (int note = 40; note < 80; note += 3)
    {
        midi.addEvent (on (note), note);
        midi.addEvent (juce::MidiMessage::pitchWheel (1, note * 100), note + 50);
    }
    // Released at 250 - note, from sample 171 for note 79 to 210 for note 40, so the newest key
    // goes first.
    for (int note = 40; note < 80; note += 3)
        midi.addEvent (off (note), 250 - note);

    juce::AudioBuffer<float> block (2, 256);
    // Longer than the host announced: rendered in pieces.
    juce::AudioBuffer<float> longBlock (2, 1000);
    juce::MidiBuffer longMidi;
    // Copies the events of samples 0 to 255, shifted 300 samples later, e.g. the note-on at 40
    // lands on 340.
    longMidi.addEvents (midi, 0, 256, 300);
    juce::MidiBuffer noMidi;
    const auto allocations = countAllocations ([&]
    {
        harness.processor.processBlock (block, midi);
        // Eight empty blocks let the released notes run out between the two MIDI blocks.
        for (int i = 0; i < 8; ++i)
            harness.processor.processBlock (block, noMidi);
        harness.processor.processBlock (longBlock, longMidi);
    });


    EXPECT_EQ (allocations, 0);
}

//==============================================================================
struct TimingCase
{
    // Factor from a host position to a voice position; 2 when the voice runs at twice the host
    // rate.
    int positionScale;
    std::vector<int> wheelPositions;    // where the messages lie in the MIDI buffer
    std::vector<int> expectedTimes;     // the rendered sample at which each takes effect
};

std::ostream& operator<< (std::ostream& stream, const TimingCase& row)
{
    stream << "scale " << row.positionScale << ", events at";
    for (auto position : row.wheelPositions)
        stream << " " << position;
    return stream;
}

struct SubBlockRule : SynthesiserFixture, ::testing::WithParamInterface<TimingCase>
{
};

TEST_P (SubBlockRule, EventsTakeEffectAtTheirPositionOrAtTheLastSplit)
{
    // Every case starts from a note-on at sample 0, which lies on the start of the block and
    // renders nothing before it.
    synthesiser.setMidiPositionScale (GetParam().positionScale);

    juce::MidiBuffer midi;
    midi.addEvent (on (noteA), 0);
    for (auto position : GetParam().wheelPositions)
        midi.addEvent (juce::MidiMessage::pitchWheel (1, 9000), position);

    juce::AudioBuffer<float> block (1, 1024);
    synthesiser.renderNextBlock (block, midi, 0, block.getNumSamples());

    EXPECT_EQ (voice->eventTimes, GetParam().expectedTimes);
    // However the block is split, all of it is rendered.
    EXPECT_EQ (voice->renderedUpTo, block.getNumSamples());
}

// Traced: with scale 1, a wheel at 100 splits the block, so the first message arrives with 100
// rendered; one at 110 is less than 32 samples later and arrives with it, while one at 132 gets
// its own split. With scale 2, 50 and 70 become 100 and 140, 40 apart, so each has its own split;
// 600 becomes 1200, past the 1024-sample block.
INSTANTIATE_TEST_SUITE_P (
    Synthesiser, SubBlockRule,
    ::testing::Values (
        TimingCase { 1, { 100, 110 }, { 100, 100 } },   // 10 after a split: at the split
        TimingCase { 1, { 100, 131 }, { 100, 100 } },
        TimingCase { 1, { 100, 132 }, { 100, 132 } },   // 32 or more after it: at its own position
        TimingCase { 1, { 100, 140 }, { 100, 140 } },
        TimingCase { 1, { 3, 20 }, { 3, 3 } },          // the first event splits even 3 samples in
        TimingCase { 1, { 0, 0, 5 }, { 0, 0, 5 } },
        TimingCase { 2, { 400 }, { 800 } },             // host positions are doubled at twice the rate
        TimingCase { 2, { 50, 55 }, { 100, 100 } },     // ... and the rule applies to the doubled positions
        TimingCase { 2, { 50, 70 }, { 100, 140 } },
        TimingCase { 2, { 50, 600 }, { 100, 1024 } })); // beyond the block: after rendering it, once
} // namespace
