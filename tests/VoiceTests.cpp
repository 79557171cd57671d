/*
 * Plays the whole processor through ProcessorHarness and measures its output for pitch, wheel
 * bend, velocity, the amplitude envelope, which key sounds, the sustain pedal, note timing, block
 * splitting and the effect of random MIDI, then checks EnvelopeGenerator and WaveformGenerator on
 * their own. Instrument sets the processor up as one sine at level 0.5 with the filter off, so
 * that the amplitude measured around a time reads the envelope directly and the frequency reads
 * the note's pitch. Times are given in seconds and turned into host samples by samplesAt;
 * successive play calls carry on the same processor, so a test can render in parts.
 */
#include <gtest/gtest.h>

#include "AudioMeasures.h"
#include "ProcessorHarness.h"
#include "Synth/EnvelopeGenerator.h"
#include "Synth/WaveformGenerator.h"

#include <cmath>
#include <functional>
#include <map>
#include <vector>

namespace
{
// The rate every Instrument runs at; the measuring helpers below assume it.
constexpr double hostRate = 44100.0;
// The voice works at twice the host rate, so the 32-sample minimum sub-block is 16 host samples.
constexpr double voiceRate = 2.0 * hostRate;
// The exponent of the decay and release curves as these tests model them: the curve stands at (1 -
// fraction of the time) to this power.
constexpr double curveExponent = 2.3784142402328;

juce::MidiMessage on (int note, int velocity = 127, int channel = 1)
{
    return juce::MidiMessage::noteOn (channel, note, (juce::uint8) velocity);
}

juce::MidiMessage off (int note, int channel = 1)
{
    return juce::MidiMessage::noteOff (channel, note);
}

// Rounded to the nearest host sample, e.g. 0.2 s gives 8820.
int samplesAt (double seconds)
{
    return juce::roundToInt (seconds * hostRate);
}

/** A processor at 44.1 kHz playing oscillator 1 alone as a sine at level 0.5, with the filter off,
    so that the output is 0.5 x the amplitude envelope x a sine at the note's pitch. */
struct Instrument
{
    // Velocity sensitivity is set to 0 as well, so every note plays at the full level of 0.5
    // whatever its velocity.
    explicit Instrument (int blockSize = 512) : harness (hostRate, blockSize)
    {
        auto& processor = harness.processor;
        *processor.filterParameters.power = false;
        *processor.oscillator1Parameters.waveform = 0;
        *processor.envelope1Parameters.sensitivity = 0.0f;
    }

    // Event times count from the start of this call, and rendering carries on from where the last
    // call left the processor.
    juce::AudioBuffer<float> play (double seconds, const std::vector<std::pair<double, juce::MidiMessage>>& events)
    {
        juce::MidiBuffer midi;
        for (const auto& [time, message] : events)
            midi.addEvent (message, samplesAt (time));

        return harness.render (samplesAt (seconds), midi);
    }

    TavrelinAudioProcessor& processor() { return harness.processor; }
    // The first voice of the processor's synthesiser.
    bool voiceIsActive() { return harness.processor.synthesiser.getVoice (0)->isVoiceActive(); }

    ProcessorHarness harness;
};

/** The amplitude of a sine of known frequency around a time, over a whole number of cycles:
    for a slowly changing amplitude this is its mean over the window. */
double amplitudeAround (const juce::AudioBuffer<float>& audio, double time, double frequency, int cycles = 10)
{
    // Ten cycles at 440 Hz give 10 x 44100 / 440, rounded to 1002 samples, centred on the given
    // time.
    const auto length = juce::roundToInt (cycles * hostRate / frequency);
    return sineAmplitude (audio, hostRate, frequency, samplesAt (time) - length / 2, length);
}

float peakBetween (const juce::AudioBuffer<float>& audio, double from, double to)
{
    // The peak absolute value over the span, in host samples.
    const auto start = samplesAt (from);
    return audio.getMagnitude (start, samplesAt (to) - start);
}

//==============================================================================
struct PitchCase
{
    int note;
    int octave;
    float oscillatorTranspose;
    float voicingTranspose;
    double expectedHertz;
};

std::ostream& operator<< (std::ostream& stream, const PitchCase& row)
{
    return stream << "note " << row.note << ", octave " << row.octave << ", transpose " << row.oscillatorTranspose
                  << ", voicing transpose " << row.voicingTranspose;
}

struct Pitch : ::testing::TestWithParam<PitchCase>
{
};

TEST_P (Pitch, TheNoteSoundsAtItsFrequency)
{
    const auto& row = GetParam();
    Instrument instrument;
    *instrument.processor().oscillator1Parameters.octave = row.octave;
    *instrument.processor().oscillator1Parameters.transpose = row.oscillatorTranspose;
    *instrument.processor().voicingParameters.transpose = row.voicingTranspose;

    const auto audio = instrument.play (1.0, { { 0.0, on (row.note) } });

    // Measured from 0.1 s to the end, with a relative tolerance of 2e-4, e.g. 0.088 Hz at 440 Hz.
    EXPECT_NEAR (frequencyBetween (audio, hostRate, 0.1, 1.0), row.expectedHertz, row.expectedHertz * 2.0e-4);
    // Half a second in, the note must sound at oscillator 1's full level.
    EXPECT_NEAR (amplitudeAround (audio, 0.5, row.expectedHertz), 0.5, 0.01);
}

// The note shifts by 12 per octave and by each transpose, e.g. note 60, octave 1, transpose -5 and
// voicing +3 give 60 + 12 - 5 + 3 = 70; note 0 two octaves up gives 24.
INSTANTIATE_TEST_SUITE_P (
    Voice, Pitch,
    ::testing::Values (PitchCase { 69, 0, 0.0f, 0.0f, 440.0 },
                       PitchCase { 60, 0, 0.0f, 0.0f, 261.6256 },
                       PitchCase { 69, 1, 0.0f, 0.0f, 880.0 },
                       PitchCase { 69, -2, 0.0f, 0.0f, 110.0 },
                       PitchCase { 69, 0, 7.0f, 0.0f, noteInHertz (76) },
                       PitchCase { 69, 0, 0.0f, -12.0f, 220.0 },
                       PitchCase { 60, 1, -5.0f, 3.0f, noteInHertz (70) },
                       PitchCase { 127, 0, 0.0f, 0.0f, noteInHertz (127) },  // the highest key plays too
                       PitchCase { 0, 2, 0.0f, 0.0f, noteInHertz (24) }));

//==============================================================================
struct BendCase
{
    int wheel;
    float bendUp;
    float bendDown;
    bool wheelBeforeNote;
    double expectedSemitones;
};

std::ostream& operator<< (std::ostream& stream, const BendCase& row)
{
    return stream << "wheel " << row.wheel << (row.wheelBeforeNote ? " before" : " during") << " the note, ranges "
                  << row.bendUp << " / " << row.bendDown;
}

struct PitchWheel : ::testing::TestWithParam<BendCase>
{
};

TEST_P (PitchWheel, BendsByItsRange)
{
    const auto& row = GetParam();
    Instrument instrument;
    *instrument.processor().pitchwheelParameters.bendUp = row.bendUp;
    *instrument.processor().pitchwheelParameters.bendDown = row.bendDown;

    const auto wheel = juce::MidiMessage::pitchWheel (1, row.wheel);
    // Before the note, the wheel shares sample 0 but comes first, so the note must start bent;
    // during the note, it arrives after 50 ms.
    const auto audio = row.wheelBeforeNote ? instrument.play (1.0, { { 0.0, wheel }, { 0.0, on (69) } })
                                           : instrument.play (1.0, { { 0.0, on (69) }, { 0.05, wheel } });

    // The bend is added to note 69 in semitones before converting to hertz.
    const auto expected = noteInHertz (69.0 + row.expectedSemitones);
    EXPECT_NEAR (frequencyBetween (audio, hostRate, 0.1, 1.0), expected, expected * 2.0e-4);
}

// The wheel's distance from the centre 8192, as a fraction of 8192, scales the range on its side:
// 12288 is 4096 above, half of 12, so 6; 16383 is 8191 above, giving 2 x 8191 / 8192; 0 is the
// full 8192 below, giving the down range itself, -2, or +5 when the down range is positive.
INSTANTIATE_TEST_SUITE_P (
    Voice, PitchWheel,
    ::testing::Values (BendCase { 16383, 2.0f, -2.0f, true, 2.0 * 8191.0 / 8192.0 },   // about 2 semitones up
                       BendCase { 16383, 2.0f, -2.0f, false, 2.0 * 8191.0 / 8192.0 },
                       BendCase { 0, 2.0f, -2.0f, false, -2.0 },
                       BendCase { 8192, 12.0f, -12.0f, false, 0.0 },
                       BendCase { 12288, 12.0f, -2.0f, false, 6.0 },
                       BendCase { 0, 2.0f, 5.0f, false, 5.0 }));                        // a positive down range bends up

//==============================================================================
struct VelocityCase
{
    int velocity;
    float sensitivity;
};

std::ostream& operator<< (std::ostream& stream, const VelocityCase& row)
{
    return stream << "velocity " << row.velocity << ", sensitivity " << row.sensitivity;
}

struct Velocity : ::testing::TestWithParam<VelocityCase>
{
};

TEST_P (Velocity, ScalesTheLevelByTheSensitivity)
{
    const auto& row = GetParam();
    Instrument instrument;
    *instrument.processor().envelope1Parameters.sensitivity = row.sensitivity;

    // Half a second is enough for the measurement at 0.3 s, after the attack.
    const auto audio = instrument.play (0.5, { { 0.0, on (69, row.velocity) } });

    // The level of the note: (1 - s) + s x velocity, times oscillator 1's level of 0.5.
    const auto factor = (1.0 - row.sensitivity) + row.sensitivity * row.velocity / 127.0;
    // Tolerance of 0.005 on a level of at most 0.5.
    EXPECT_NEAR (amplitudeAround (audio, 0.3, 440.0), 0.5 * factor, 0.005);
}

INSTANTIATE_TEST_SUITE_P (Voice, Velocity,
                          ::testing::Values (VelocityCase { 127, 0.5f }, VelocityCase { 64, 1.0f },
                                             VelocityCase { 64, 0.0f }, VelocityCase { 32, 0.5f },
                                             VelocityCase { 1, 1.0f }, VelocityCase { 100, 0.25f }));

//==============================================================================
TEST (VoiceEnvelope, TheAttackRisesInAStraightLineOverItsTime)
{
    // The attack of 200 ms takes 0.2 s of the output.
    Instrument instrument;
    *instrument.processor().envelope1Parameters.attack = 200.0f;

    const auto audio = instrument.play (0.5, { { 0.0, on (69) } });

    // At 0.05, 0.1 and 0.15 s the level must be 0.125, 0.25 and 0.375; averaging a straight rise
    // over the window gives its value at the centre.
    for (const auto fraction : { 0.25, 0.5, 0.75 })
        EXPECT_NEAR (amplitudeAround (audio, 0.2 * fraction, 440.0), 0.5 * fraction, 0.005) << fraction;

    // Well after the attack has ended, the note holds the full level.
    EXPECT_NEAR (amplitudeAround (audio, 0.35, 440.0), 0.5, 0.005);
}

TEST (VoiceEnvelope, TheDecayFallsAlongItsCurveToTheSustainLevel)
{
    // A decay of one second to a sustain of 0.2, so "fraction" is also the time in seconds.
    Instrument instrument;
    *instrument.processor().envelope1Parameters.decay = 1000.0f;
    *instrument.processor().envelope1Parameters.sustain = 0.2f;

    const auto audio = instrument.play (1.5, { { 0.0, on (69) } });

    for (const auto fraction : { 0.25, 0.5, 0.75 })
    {
        // The curve falls over the 0.8 between full level and sustain.
        const auto expected = 0.5 * (0.2 + 0.8 * std::pow (1.0 - fraction, curveExponent));
        EXPECT_NEAR (amplitudeAround (audio, fraction, 440.0), expected, 0.005) << fraction;
    }

    // After the decay the level stays at 0.5 x 0.2.
    EXPECT_NEAR (amplitudeAround (audio, 1.3, 440.0), 0.5 * 0.2, 0.002);
}

TEST (VoiceEnvelope, TheReleaseFollowsItsCurveAndEndsTheNote)
{
    // A release of one second, starting with the note-off at 0.2 s.
    Instrument instrument;
    *instrument.processor().envelope1Parameters.release = 1000.0f;

    auto audio = instrument.play (0.4, { { 0.0, on (69) }, { 0.2, off (69) } });
    // Grows the output to 2 s, keeping the first 0.4 s and clearing the rest, so the parts
    // rendered next can be copied in behind it.
    audio.setSize (2, samplesAt (2.0), true, true);

    // Continue in steps, watching the voice: it ends once the curve has fallen to 0.005,
    // at 1 - 0.005^(1 / exponent) of the release time.
    const auto endFraction = 1.0 - std::pow (0.005, 1.0 / curveExponent);
    // Just before the computed end the voice must still be active, just after it no longer;
    // rendering up to 1.8 of the release fills the output to 2 s.
    const std::vector<std::pair<double, bool>> checkpoints { { endFraction - 0.01, true }, { endFraction + 0.01, false }, { 1.8, false } };
    // Seconds of output rendered so far.
    auto rendered = 0.4;

    for (const auto& [fraction, expectActive] : checkpoints)
    {
        const auto until = 0.2 + fraction;
        const auto part = instrument.play (until - rendered, {});
        for (int channel = 0; channel < 2; ++channel)
            audio.copyFrom (channel, samplesAt (rendered), part, channel, 0, part.getNumSamples());

        // Advanced by the samples actually rendered, so rounding in samplesAt does not shift the
        // next copy.
        rendered += part.getNumSamples() / hostRate;
        EXPECT_EQ (instrument.voiceIsActive(), expectActive) << fraction;
    }

    // After the note-off the level follows the curve down from full level.
    for (const auto fraction : { 0.25, 0.5, 0.75 })
        EXPECT_NEAR (amplitudeAround (audio, 0.2 + fraction, 440.0), 0.5 * std::pow (1.0 - fraction, curveExponent), 0.003) << fraction;

    // Once the voice has ended, only the oversampler's filter tail is left, and then nothing.
    EXPECT_LT (peakBetween (audio, 0.2 + endFraction + 0.01, 0.2 + endFraction + 0.02), 1.0e-5f);
    // From 1.5 s on, exactly zero.
    EXPECT_EQ (peakBetween (audio, 1.5, 2.0), 0.0f);
}

TEST (VoiceEnvelope, WithEnvelope1SwitchedOffNotesAreSilentAndEndAtOnce)
{
    Instrument instrument;
    *instrument.processor().envelope1Parameters.power = false;

    // The key is never released, yet the voice must have ended by 0.2 s.
    const auto audio = instrument.play (0.2, { { 0.1, on (69) } });

    EXPECT_EQ (audio.getMagnitude (0, audio.getNumSamples()), 0.0f);
    // The voice frees itself at once rather than waiting for a release that will never start.
    EXPECT_FALSE (instrument.voiceIsActive());
}

/** Under legato a note whose envelope 1 was switched off ends after its first sample, without a
    release: the next notes must still start the envelopes (they once stayed silent for good). */
TEST (VoiceEnvelope, LegatoNotesSoundAfterANoteThatEndedWithEnvelope1Off)
{
    Instrument instrument;
    auto& processor = instrument.processor();
    *processor.voicingParameters.legato = true;
    *processor.envelope1Parameters.power = false;

    // The first note, with envelope 1 off, must stay silent.
    const auto silent = instrument.play (0.2, { { 0.0, on (60) } });
    EXPECT_EQ (silent.getMagnitude (0, silent.getNumSamples()), 0.0f);

    *processor.envelope1Parameters.power = true;
    // With envelope 1 back on, the old key is released, then two notes follow, each released
    // before the next, so both start from an ended voice.
    const auto audio = instrument.play (0.6, { { 0.0, off (60) }, { 0.1, on (64) }, { 0.3, off (64) }, { 0.4, on (67) } });

    EXPECT_NEAR (amplitudeAround (audio, 0.2, noteInHertz (64)), 0.5, 0.005);
    // Each must reach the full level of 0.5.
    EXPECT_NEAR (amplitudeAround (audio, 0.5, noteInHertz (67)), 0.5, 0.005);
}

struct Overlap : ::testing::TestWithParam<bool>
{
};

TEST_P (Overlap, ASecondKeyEitherSkipsTheAttackOrLetsItRunOn)
{
    // Run once without legato and once with it.
    const auto legato = GetParam();
    Instrument instrument;
    *instrument.processor().envelope1Parameters.attack = 300.0f;
    *instrument.processor().voicingParameters.legato = legato;

    // An attack of 300 ms, with the second key struck 100 ms into the first note's attack.
    const auto audio = instrument.play (0.5, { { 0.0, on (69) }, { 0.1, on (76) } });

    // Without legato the new note takes over an envelope released from the top of its attack,
    // so it starts at full level; with legato the first note's attack simply runs on.
    EXPECT_NEAR (amplitudeAround (audio, 0.05, 440.0), 0.5 * 0.05 / 0.3, 0.005);
    // With legato, 0.2 s into the attack gives 0.5 x 0.2 / 0.3, about 0.333; without it, 0.5.
    EXPECT_NEAR (amplitudeAround (audio, 0.2, noteInHertz (76)), legato ? 0.5 * 0.2 / 0.3 : 0.5, 0.005);
}

// Runs the test for false and for true.
INSTANTIATE_TEST_SUITE_P (Voice, Overlap, ::testing::Bool());

//==============================================================================
struct Press
{
    double time;
    int note;
    // Velocity 0 is sent as a note-off message, not as a note-on with velocity 0.
    int velocity; // 0 releases the key
};

struct PriorityCase
{
    const char* description;
    std::vector<Press> presses;
    // With -1 the test checks only that the end of the output is silent.
    int expectedNote;           // sounding at the end, -1 for silence
    int expectedVelocity;
};

std::ostream& operator<< (std::ostream& stream, const PriorityCase& row) { return stream << row.description; }

struct LastNotePriority : ::testing::TestWithParam<PriorityCase>
{
};

TEST_P (LastNotePriority, TheRightKeySoundsWithItsOwnVelocity)
{
    const auto& row = GetParam();
    Instrument instrument;
    *instrument.processor().envelope1Parameters.sensitivity = 1.0f;

    std::vector<std::pair<double, juce::MidiMessage>> events;
    for (const auto& press : row.presses)
        events.emplace_back (press.time, press.velocity > 0 ? on (press.note, press.velocity) : off (press.note));

    // Every case has its last press or release by 1.0 s, leaving half a second for the result to
    // settle.
    const auto audio = instrument.play (1.5, events);

    if (row.expectedNote < 0)
    {
        // Exactly zero from 1.3 s, once the release of the last key has run out.
        EXPECT_EQ (peakBetween (audio, 1.3, 1.5), 0.0f) << row.description;
        return;
    }

    const auto hertz = noteInHertz (row.expectedNote);
    // The frequency is measured from 1.1 s, after every change.
    EXPECT_NEAR (frequencyBetween (audio, hostRate, 1.1, 1.5), hertz, hertz * 2.0e-4) << row.description;
    // At sensitivity 1 the level is 0.5 x velocity / 127, so a restarted A at 127 reads 0.5, not
    // the released B's 40.
    EXPECT_NEAR (amplitudeAround (audio, 1.3, hertz), 0.5 * row.expectedVelocity / 127.0, 0.005) << row.description;
}

INSTANTIATE_TEST_SUITE_P (
    Voice, LastNotePriority,
    ::testing::Values (
        PriorityCase { "the newest key sounds", { { 0.0, 69, 127 }, { 0.5, 72, 80 } }, 72, 80 },
        PriorityCase { "press A, B, release B: A again at once with its own velocity",
                       { { 0.0, 69, 127 }, { 0.5, 72, 40 }, { 1.0, 72, 0 } }, 69, 127 },
        PriorityCase { "press A, B, release A: B keeps sounding",
                       { { 0.0, 69, 60 }, { 0.5, 72, 100 }, { 1.0, 69, 0 } }, 72, 100 },
        PriorityCase { "press A, B, C, release B, then C: A",
                       { { 0.0, 69, 90 }, { 0.3, 72, 127 }, { 0.6, 76, 50 }, { 0.8, 72, 0 }, { 1.0, 76, 0 } }, 69, 90 },
        PriorityCase { "press A, B, release both: silence",
                       { { 0.0, 69, 127 }, { 0.5, 72, 127 }, { 0.8, 69, 0 }, { 1.0, 72, 0 } }, -1, 0 }));

TEST (VoiceSustainPedal, HoldsTheVoiceUntilItIsLifted)
{
    Instrument instrument;
    const auto pedal = [] (int value) { return juce::MidiMessage::controllerEvent (1, 64, value); };

    // The pedal goes down before the key is released and comes up 0.4 s later.
    const auto audio = instrument.play (1.0, { { 0.0, on (69) }, { 0.1, pedal (127) }, { 0.2, off (69) }, { 0.6, pedal (0) } });

    // At 0.4 s the key is up but the pedal holds the note at full level.
    EXPECT_NEAR (amplitudeAround (audio, 0.4, 440.0), 0.5, 0.005);
    // By 0.7 s, 0.1 s after the pedal lifts, the note must have released completely.
    EXPECT_EQ (peakBetween (audio, 0.7, 1.0), 0.0f);
    EXPECT_FALSE (instrument.voiceIsActive());
}

//==============================================================================
/** Where the first sound of a note lies in the host's output. */
int onsetOf (const juce::AudioBuffer<float>& audio)
{
    // Only channel 0 is searched; -1 when it holds no sound at all, which then fails the lower
    // bound below.
    const auto* x = audio.getReadPointer (0);
    for (int n = 0; n < audio.getNumSamples(); ++n)
        if (x[n] != 0.0f)
            return n;

    return -1;
}

struct NoteTiming : ::testing::TestWithParam<int>
{
};

TEST_P (NoteTiming, ANoteStartsAtItsHostSampleWhateverTheBlockSize)
{
    const auto blockSize = GetParam();

    // Positions late, early and in the middle of a block, a few blocks in.
    for (const auto offset : { blockSize - 1, 5, blockSize / 2 + 3 })
    {
        // A new instrument for each position, so each note starts from a fresh processor.
        Instrument instrument (blockSize);
        // Three blocks in plus the offset, e.g. with blocks of 100: 399, 305 and 353.
        const auto position = 3 * blockSize + offset;

        juce::MidiBuffer midi;
        midi.addEvent (on (69), position);
        // Rendered one block and 64 samples past the note.
        const auto audio = instrument.harness.render (position + blockSize + 64, midi);
        const auto onset = onsetOf (audio);
        const auto latency = instrument.processor().getLatencySamples();

        EXPECT_GE (onset, position) << "block " << blockSize << ", note at " << position;
        // The sound may start no later than the processor's reported latency plus two samples.
        EXPECT_LE (onset, position + latency + 2) << "block " << blockSize << ", note at " << position;
    }
}

// Includes sizes such as 100 that are not powers of two.
INSTANTIATE_TEST_SUITE_P (Voice, NoteTiming, ::testing::Values (32, 64, 100, 256, 512, 1024, 4096));

//==============================================================================
struct SplitCase
{
    const char* description;
    std::vector<std::pair<int, juce::MidiMessage>> events;      // host sample positions
    std::vector<std::pair<int, juce::MidiMessage>> sameAs;
    // Whether the two renders must match sample for sample or must differ.
    bool expectSame;
};

std::ostream& operator<< (std::ostream& stream, const SplitCase& row) { return stream << row.description; }

struct SubBlocks : ::testing::TestWithParam<SplitCase>
{
};

TEST_P (SubBlocks, EventsCloseAfterASplitTakeEffectAtTheSplit)
{
    // A fresh instrument for each render, so both start from the same state.
    const auto renderEvents = [] (const std::vector<std::pair<int, juce::MidiMessage>>& events)
    {
        Instrument instrument;
        juce::MidiBuffer midi;
        for (const auto& [position, message] : events)
            midi.addEvent (message, position);

        // 1024 host samples, rendered in the Instrument's default blocks of 512.
        return instrument.harness.render (1024, midi);
    };

    const auto audio = renderEvents (GetParam().events);
    const auto reference = renderEvents (GetParam().sameAs);

    auto same = true;
    // Only channel 0 is compared, and exactly.
    for (int n = 0; n < audio.getNumSamples(); ++n)
        same = same && audio.getSample (0, n) == reference.getSample (0, n);

    EXPECT_EQ (same, GetParam().expectSame) << GetParam().description;
}

// A controller message that changes nothing audible splits the block at host sample 50,
// voice sample 100; the minimum sub-block of 32 voice samples is 16 host samples.
const auto split = juce::MidiMessage::controllerEvent (1, 1, 0);

// Traced: the split at host 50 is voice 100; a note at host 55 is voice 110, only 10 after it, so
// it plays at the split and matches a note at 50 but not one at 55. A note at host 70 is voice
// 140, 40 after, and plays at its own place; a split at 0 does not move a note at 3.
INSTANTIATE_TEST_SUITE_P (
    Voice, SubBlocks,
    ::testing::Values (
        SplitCase { "5 host samples after the split: at the split", { { 50, split }, { 55, on (69) } }, { { 50, on (69) } }, true },
        SplitCase { "5 host samples after the split: not at its own position", { { 50, split }, { 55, on (69) } }, { { 55, on (69) } }, false },
        SplitCase { "20 host samples after the split: at its own position", { { 50, split }, { 70, on (69) } }, { { 70, on (69) } }, true },
        SplitCase { "before the first split: at its own position", { { 3, on (69) } }, { { 0, split }, { 3, on (69) } }, true }));

//==============================================================================
struct RobustnessCase
{
    double sampleRate;
    int blockSize;
    bool legato;
    float glideMilliseconds;
};

std::ostream& operator<< (std::ostream& stream, const RobustnessCase& row)
{
    return stream << row.sampleRate << " Hz, blocks of " << row.blockSize << (row.legato ? ", legato" : "")
                  << ", glide " << row.glideMilliseconds << " ms";
}

struct RandomMidi : ::testing::TestWithParam<RobustnessCase>
{
};

/** A random stream of what hosts and keyboards send: notes (some with velocity 0), pedals,
    wheel, pressure, controllers, all notes off and the rest, on every channel. Each key keeps
    to one channel, as a keyboard does. Then every key still down is released and the pedals
    are lifted. */
juce::MidiBuffer randomMidi (juce::Random& random, int endOfPlaying)
{
    juce::MidiBuffer midi;

    for (int i = 0; i < 400; ++i)
    {
        // Positions run from 0 to endOfPlaying - 1, so every random event comes before the closing
        // releases.
        const auto position = random.nextInt (endOfPlaying);
        const auto note = random.nextInt (128);
        // The channel depends on the note alone, e.g. note 60 is always on channel 13.
        const auto keyChannel = 1 + note % 16;
        // The channel of the other messages is drawn anew for each.
        const auto channel = 1 + random.nextInt (16);

        // Ten equal outcomes: three note-ons, two releases, then pedals, wheel, pressure, any
        // controller, and all notes off or a program change.
        switch (random.nextInt (10))
        {
            case 0: case 1: case 2:
                // Velocities 1 to 127, so every note-on here presses its key.
                midi.addEvent (on (note, 1 + random.nextInt (127), keyChannel), position);
                break;
            case 3: case 4:
                // Half as note-offs, half as note-ons with velocity 0.
                midi.addEvent (random.nextBool() ? off (note, keyChannel) : on (note, 0, keyChannel), position);
                break;
            case 5: midi.addEvent (juce::MidiMessage::controllerEvent (channel, random.nextBool() ? 64 : 66, random.nextInt (128)), position); break;
            case 6: midi.addEvent (juce::MidiMessage::pitchWheel (channel, random.nextInt (16384)), position); break;
            case 7: midi.addEvent (juce::MidiMessage::channelPressureChange (channel, random.nextInt (128)), position); break;
            // Any controller number, so pedals and the all-off controllers turn up here too.
            case 8: midi.addEvent (juce::MidiMessage::controllerEvent (channel, random.nextInt (128), random.nextInt (128)), position); break;
            default:
                midi.addEvent (random.nextBool() ? juce::MidiMessage::allNotesOff (channel)
                                                 : juce::MidiMessage::programChange (channel, random.nextInt (128)), position);
                break;
        }
    }

    // Release each key as many times as it was pressed, after everything else: a key may have
    // been released before it was pressed, and releasing an unpressed key changes nothing.
    std::map<int, int> presses;
    // isNoteOn leaves out note-ons with velocity 0, so only real presses are counted.
    for (const auto metadata : midi)
        if (metadata.getMessage().isNoteOn())
            ++presses[metadata.getMessage().getNoteNumber()];

    // Released at endOfPlaying, after every random event, on each key's own channel.
    for (const auto& [note, count] : presses)
        for (int i = 0; i < count; ++i)
            midi.addEvent (off (note, 1 + note % 16), endOfPlaying);

    for (int channel = 1; channel <= 16; ++channel)
    {
        // One sample after the releases, so pedals held down keep the last keys until then.
        midi.addEvent (juce::MidiMessage::controllerEvent (channel, 64, 0), endOfPlaying + 1);
        midi.addEvent (juce::MidiMessage::controllerEvent (channel, 66, 0), endOfPlaying + 1);
    }

    return midi;
}

TEST_P (RandomMidi, GivesFiniteOutputAndSilenceOnceEveryKeyIsUp)
{
    const auto& row = GetParam();
    ProcessorHarness harness (row.sampleRate, row.blockSize);
    auto& processor = harness.processor;
    *processor.oscillator2Parameters.power = true;
    *processor.oscillator3Parameters.power = true;
    *processor.oscillator4Parameters.power = true;
    *processor.envelope2Parameters.power = true;
    *processor.envelope1Parameters.attack = 5.0f;
    *processor.envelope1Parameters.release = 100.0f;
    *processor.voicingParameters.legato = row.legato;
    *processor.glideParameters.time = row.glideMilliseconds;

    // A seed fixed by the row, e.g. 44100 + 7, so each row plays the same stream every run.
    juce::Random random (juce::roundToInt (row.sampleRate) + row.blockSize);
    // 0.9 s in all, with playing ending at 0.4 s.
    const auto length = juce::roundToInt (row.sampleRate * 0.9);
    const auto endOfPlaying = juce::roundToInt (row.sampleRate * 0.4);
    const auto audio = harness.render (length, randomMidi (random, endOfPlaying));

    for (int channel = 0; channel < audio.getNumChannels(); ++channel)
    {
        const auto* x = audio.getReadPointer (channel);
        // Every sample of every channel must be a finite number.
        EXPECT_TRUE (std::all_of (x, x + length, [] (float sample) { return std::isfinite (sample); }));
    }

    // The release takes at most 100 ms; the oversampler's tail dies away soon after.
    const auto quietFrom = endOfPlaying + juce::roundToInt (row.sampleRate * 0.3);
    // From 0.3 s after the last key the peak must be below 1e-6.
    EXPECT_LT (audio.getMagnitude (quietFrom, length - quietFrom), 1.0e-6f);
    EXPECT_FALSE (processor.synthesiser.getVoice (0)->isVoiceActive());
}

// Blocks from 1 to 4096 samples, rates from 22050 to 192000 Hz, and glide times from 0 to 200 ms,
// including very short ones.
INSTANTIATE_TEST_SUITE_P (Voice, RandomMidi,
                          ::testing::Values (RobustnessCase { 22050.0, 1, false, 0.0f },
                                             RobustnessCase { 22050.0, 4096, true, 0.06f },
                                             RobustnessCase { 44100.0, 7, false, 30.0f },
                                             RobustnessCase { 44100.0, 4096, true, 0.0f },
                                             RobustnessCase { 48000.0, 64, true, 200.0f },
                                             RobustnessCase { 88200.0, 333, false, 0.05f },
                                             RobustnessCase { 96000.0, 1024, false, 0.0f },
                                             RobustnessCase { 176400.0, 2048, true, 10.0f },
                                             RobustnessCase { 192000.0, 1, false, 1.0f },
                                             RobustnessCase { 192000.0, 4096, true, 0.0f }));

//==============================================================================
TEST (VoiceEnvelopeGenerator, WithNoAttackOrDecayItReachesTheSustainLevelOnTheThirdStep)
{
    // Attack and decay of zero and a sustain level of 0.6; each advance (1000) below is one step.
    EnvelopeGenerator envelope (0.0f, 0.0f, 0.6f, 0.0f);
    envelope.noteOn();

    // The level of 0.6 is reached only on the third step, after one step in decay and one in
    // sustain at 0.
    const std::vector<std::pair<int, float>> steps { { EnvelopeGenerator::decay, 0.0f },
                                                     { EnvelopeGenerator::sustain, 0.0f },
                                                     { EnvelopeGenerator::sustain, 0.6f } };
    for (const auto& [state, value] : steps)
    {
        envelope.advance (1000.0f);
        EXPECT_EQ (envelope.getState(), state);
        EXPECT_EQ (envelope.getValue(), value);
    }
}

TEST (VoiceEnvelopeGenerator, AFullSustainEndsTheDecayOnItsFirstStep)
{
    // A sustain level of 1 leaves nothing for the decay to fall.
    EnvelopeGenerator envelope (0.0f, 1.0f, 1.0f, 0.0f);
    envelope.noteOn();
    envelope.advance (1000.0f);
    envelope.advance (1000.0f);

    EXPECT_EQ (envelope.getState(), EnvelopeGenerator::sustain);
}

TEST (VoiceEnvelopeGenerator, AReleaseDuringTheAttackStartsFromTheValueReached)
{
    // At 1000 steps a second, times of 0.01 last 10 steps.
    EnvelopeGenerator envelope (0.01f, 0.0f, 1.0f, 0.01f);
    envelope.noteOn();
    for (int i = 0; i < 4; ++i)
        envelope.advance (1000.0f); // 4 of 10 attack steps

    envelope.noteOff();
    envelope.advance (1000.0f);

    // The release scales its curve from the 0.4 reached; one of its 10 steps leaves 0.9 of it to
    // the exponent.
    EXPECT_NEAR (envelope.getValue(), 0.4 * std::pow (0.9, curveExponent), 1.0e-6);
}

TEST (VoiceEnvelopeGenerator, ANoteOnBeforeTheReleaseHasMovedStartsTheAttackAtTheTop)
{
    EnvelopeGenerator envelope (0.01f, 1.0f, 0.5f, 1.0f);
    envelope.noteOn();
    envelope.advance (1000.0f);
    envelope.noteOff();
    envelope.noteOn();
    envelope.advance (1000.0f);

    EXPECT_EQ (envelope.getState(), EnvelopeGenerator::decay);
    EXPECT_NEAR (envelope.getValue(), 1.1f, 1.0e-6f);
}

TEST (VoiceEnvelopeGenerator, AReleaseStepBeyondTheEndGoesIdleAtZero)
{
    // A release of 1.5 steps: the first release step stays in the release, the second goes past
    // its end.
    EnvelopeGenerator envelope (0.0f, 0.0f, 1.0f, 0.0015f);
    envelope.noteOn();
    for (int i = 0; i < 3; ++i)
        envelope.advance (1000.0f);

    envelope.noteOff();
    envelope.advance (1000.0f);
    EXPECT_TRUE (envelope.isReleasing());
    envelope.advance (1000.0f);

    EXPECT_TRUE (envelope.isIdle());
    // Past the end the value is exactly 0, not below it.
    EXPECT_EQ (envelope.getValue(), 0.0f);
}

TEST (VoiceEnvelopeGenerator, AResetKeepsTheValueUntilTheNextStep)
{
    // Three steps reach the sustain level of 0.7.
    EnvelopeGenerator envelope (0.0f, 0.0f, 0.7f, 0.0f);
    envelope.noteOn();
    for (int i = 0; i < 3; ++i)
        envelope.advance (1000.0f);

    // The value is kept until the next step.
    envelope.reset();
    EXPECT_EQ (envelope.getValue(), 0.7f);
    envelope.advance (1000.0f);
    EXPECT_EQ (envelope.getValue(), 0.0f);
}

//==============================================================================
struct WaveformCase
{
    const char* description;
    // Each waveform takes a phase in radians.
    std::function<float (float)> waveform;
    float phase;
    float expected;
};

std::ostream& operator<< (std::ostream& stream, const WaveformCase& row) { return stream << row.description; }

struct Waveforms : ::testing::TestWithParam<WaveformCase>
{
};

TEST_P (Waveforms, GiveTheirValuesAtTheEdges)
{
    // Tolerance of 1e-5 on each value.
    EXPECT_NEAR (GetParam().waveform (GetParam().phase), GetParam().expected, 1.0e-5f) << GetParam().description;
}

// Float constants for pi and 2 pi.
constexpr float pi = 3.1415927f;
constexpr float twoPi = 6.2831855f;

// Values just at and just past pi and 2 pi; the sawtooth past 2 pi must equal its value at the
// same phase less 2 pi.
INSTANTIATE_TEST_SUITE_P (
    Voice, Waveforms,
    ::testing::Values (WaveformCase { "square at pi", WaveformGenerator::square, pi, 1.0f },
                       WaveformCase { "square above 2 pi", WaveformGenerator::square, twoPi + 0.01f, -1.0f },
                       WaveformCase { "sawtooth at pi", WaveformGenerator::sawtooth, pi, 1.0f },
                       WaveformCase { "sawtooth just above pi", WaveformGenerator::sawtooth, pi + 0.001f, -0.99968f },
                       WaveformCase { "sawtooth wraps above 2 pi", WaveformGenerator::sawtooth, twoPi + 0.5f, WaveformGenerator::sawtooth (0.5f) },
                       WaveformCase { "triangle at pi / 2", WaveformGenerator::triangle, 1.5707964f, 1.0f },
                       WaveformCase { "triangle at 3 pi / 2", WaveformGenerator::triangle, 4.712389f, -1.0f },
                       WaveformCase { "triangle at 2 pi", WaveformGenerator::triangle, twoPi, 0.0f },
                       WaveformCase { "ramp up at 0", WaveformGenerator::rampUp, 0.0f, -1.0f },
                       WaveformCase { "ramp down at 2 pi", WaveformGenerator::rampDown, twoPi, -1.0f },
                       WaveformCase { "sine at pi / 2", WaveformGenerator::sine, 1.5707964f, 1.0f }));

TEST (VoiceWaveformGenerator, SampleAndHoldDrawsOnlyOncePastTwoPi)
{
    // The first phase past 2 pi draws a held value within -1 to 1.
    const auto held = WaveformGenerator::sampleAndHold (twoPi + 0.01f);
    EXPECT_GE (held, -1.0f);
    EXPECT_LE (held, 1.0f);
    // Calls at 2 pi or below return the same held value.
    EXPECT_EQ (WaveformGenerator::sampleAndHold (twoPi), held);
    EXPECT_EQ (WaveformGenerator::sampleAndHold (1.0f), held);
}

TEST (VoiceWaveformGenerator, WhiteNoiseStaysWithinOneAndAveragesZero)
{
    WaveformGenerator generator;
    double sum = 0.0;

    // 100000 samples, each of which must lie within -1 and 1.
    for (int i = 0; i < 100000; ++i)
    {
        const auto sample = generator.whiteNoise();
        ASSERT_GE (sample, -1.0f);
        ASSERT_LE (sample, 1.0f);
        sum += sample;
    }

    // Their mean must lie within 0.01 of zero.
    EXPECT_NEAR (sum / 100000.0, 0.0, 0.01);
}
} // namespace
