#include <gtest/gtest.h>

#include "StagePatch.h"
#include "Synth/VoiceFunctions.h"

#include <algorithm>
#include <complex>
#include <numeric>

namespace
{
juce::MidiMessage on (int note) { return juce::MidiMessage::noteOn (1, note, (juce::uint8) 127); }
juce::MidiMessage off (int note) { return juce::MidiMessage::noteOff (1, note); }

//==============================================================================
/** The glide tests play a note at 220 Hz followed by one at 440 Hz, with a 100 ms glide
    time. Gliding, the increment closes 2 pi / (glide time in samples) of the remaining distance
    per sample: after t seconds the frequency is 440 - 220 x exp (-2 pi t / 0.1). This checks
    the frequency after the second note started against that curve, by its mean over 10 ms
    windows (its integral), or against 440 Hz from the start when the note does not glide. */
void expectGlideTo440 (StagePatch& patch, const juce::AudioBuffer<float>& audio, double noteStart, bool glides)
{
    const auto mean = [] (double from, double to)
    {
        const auto tau = 0.1 / 6.2831855;
        return 440.0 - 220.0 * tau * (std::exp (-from / tau) - std::exp (-to / tau)) / (to - from);
    };

    for (const auto t : { 0.005, 0.02, 0.05, 0.1 })
    {
        const auto measured = patch.frequency (audio, noteStart + t, noteStart + t + 0.01);
        EXPECT_NEAR (measured, glides ? mean (t, t + 0.01) : 440.0, glides ? 8.0 : 0.5) << "at " << t << " s";
    }
}

struct GlideCase
{
    const char* name;
    int mode;               // 0 "Always", 1 "Legato"
    bool overlapping;       // the second key is pressed while the first is held
    bool oscillatorSwitch;
    bool glides;
};

std::ostream& operator<< (std::ostream& stream, const GlideCase& row) { return stream << row.name; }

struct Glide : ::testing::TestWithParam<GlideCase> {};

TEST_P (Glide, FollowsModeAndSwitch)
{
    const auto& row = GetParam();
    StagePatch patch;
    auto& glide = patch.p().glideParameters;
    *glide.mode = row.mode;
    *glide.time = 100.0f;
    *glide.oscillator1 = row.oscillatorSwitch;

    constexpr double second = 0.3;
    const auto audio = patch.play (second + 0.3, { { 0.0, on (57) },
                                                   { row.overlapping ? second + 0.1 : second - 0.05, off (57) },
                                                   { second, on (69) } });

    expectGlideTo440 (patch, audio, second, row.glides);
}

INSTANTIATE_TEST_SUITE_P (
    Oscillators, Glide,
    ::testing::Values (GlideCase { "AlwaysDetached", 0, false, true, true },
                       GlideCase { "AlwaysOverlapping", 0, true, true, true },
                       GlideCase { "LegatoDetached", 1, false, true, false },
                       GlideCase { "LegatoOverlapping", 1, true, true, true },
                       GlideCase { "SwitchOff", 0, true, false, false }),
    [] (const auto& testCase) { return std::string (testCase.param.name); });

/** Releases of keys that are not held, as a host sends them (a panic's note-offs, playback
    starting inside a note, a key held while the plug-in is prepared again), before two
    overlapping keys under "Legato": the second still glides, exactly as without them. */
struct StrayNoteOffCase
{
    const char* name;
    std::vector<int> heldAcrossPrepare;  // pressed before prepareToPlay
    std::vector<int> released;           // released after it, before the overlapping keys
};

std::ostream& operator<< (std::ostream& stream, const StrayNoteOffCase& row) { return stream << row.name; }

juce::AudioBuffer<float> playLegatoGlideAfter (StagePatch& patch, const StrayNoteOffCase& row)
{
    auto& glide = patch.p().glideParameters;
    *glide.mode = 1;
    *glide.time = 100.0f;

    const auto eventsAtStart = [] (const std::vector<int>& notes, auto&& message)
    {
        juce::MidiBuffer midi;
        for (const auto note : notes)
            midi.addEvent (message (note), 0);
        return midi;
    };

    auto& harness = patch.harness;
    harness.render (harness.blockSize, eventsAtStart (row.heldAcrossPrepare, on));
    patch.p().prepareToPlay (patch.hostRate, harness.blockSize);
    harness.render (harness.blockSize, eventsAtStart (row.released, off));

    return patch.play (0.6, { { 0.0, on (57) }, { 0.3, on (69) }, { 0.4, off (57) } });
}

struct StrayNoteOffs : ::testing::TestWithParam<StrayNoteOffCase> {};

TEST_P (StrayNoteOffs, LeaveLegatoGlideGliding)
{
    StagePatch patch, reference;
    const auto audio = playLegatoGlideAfter (patch, GetParam());
    const auto withoutStrayNoteOffs = playLegatoGlideAfter (reference, {});

    expectGlideTo440 (patch, audio, 0.3, true);

    for (int n = 0; n < audio.getNumSamples(); ++n)
        ASSERT_EQ (audio.getSample (0, n), withoutStrayNoteOffs.getSample (0, n)) << "at sample " << n;
}

std::vector<int> everyKey()
{
    std::vector<int> keys (128);
    std::iota (keys.begin(), keys.end(), 0);
    return keys;
}

INSTANTIATE_TEST_SUITE_P (
    Oscillators, StrayNoteOffs,
    ::testing::Values (StrayNoteOffCase { "AKeyNeverPressed", {}, { 70 } },
                       StrayNoteOffCase { "EveryKeyAtOnce", {}, everyKey() },
                       StrayNoteOffCase { "AKeyHeldAcrossPrepareToPlay", { 70 }, { 70 } }),
    [] (const auto& testCase) { return std::string (testCase.param.name); });

/** All three oscillators play, only the measured one audibly; each follows its own glide
    switch, whatever the switches of the others say. */
struct GlideSwitchCase
{
    const char* name;
    int oscillator;                 // 2 or 3, the one heard
    std::array<bool, 3> switches;   // the glide switches of oscillators 1 to 3
};

std::ostream& operator<< (std::ostream& stream, const GlideSwitchCase& row) { return stream << row.name; }

struct GlideSwitch : ::testing::TestWithParam<GlideSwitchCase> {};

TEST_P (GlideSwitch, GlidesOnlyTheOscillatorsSwitchedOn)
{
    const auto& row = GetParam();
    StagePatch patch;
    auto& p = patch.p();
    *p.glideParameters.time = 100.0f;
    *p.glideParameters.oscillator1 = row.switches[0];
    *p.glideParameters.oscillator2 = row.switches[1];
    *p.glideParameters.oscillator3 = row.switches[2];
    *p.oscillator2Parameters.power = true;
    *p.oscillator3Parameters.power = true;
    *p.oscillator2Parameters.waveform = 0;
    *p.oscillator3Parameters.waveform = 0;
    *p.oscillator1Parameters.level = 0.0f;
    *p.oscillator2Parameters.level = row.oscillator == 2 ? 0.5f : 0.0f;
    *p.oscillator3Parameters.level = row.oscillator == 3 ? 0.5f : 0.0f;

    constexpr double second = 0.3;
    const auto audio = patch.play (second + 0.3, { { 0.0, on (57) }, { second, on (69) } });

    expectGlideTo440 (patch, audio, second, row.switches[(size_t) row.oscillator - 1]);
}

INSTANTIATE_TEST_SUITE_P (
    Oscillators, GlideSwitch,
    ::testing::Values (GlideSwitchCase { "Oscillator2On", 2, { false, true, false } },
                       GlideSwitchCase { "Oscillator2Off", 2, { true, false, true } },
                       GlideSwitchCase { "Oscillator3On", 3, { false, false, true } },
                       GlideSwitchCase { "Oscillator3Off", 3, { true, true, false } }),
    [] (const auto& testCase) { return std::string (testCase.param.name); });

/** Glides that rounding could keep from arriving. At high rates a long glide's step, close to
    the target, becomes smaller than the rounding of the increment it moves; at low rates the
    step of a glide barely longer than the rate can follow swings past the target, and rounding
    can keep it swinging there. Either way the glide must arrive, at exactly the pitch of the same
    note played without glide, and sound as it always did until rounding first holds it up. */
struct GlideArrivalCase
{
    const char* name;
    double rate;
    float glideMs;
    double seconds;             // rendered; the pitch is measured over the last second
    double unchangedUntil;      // seconds from the start, before rounding first holds the step up
    juce::uint64 hashUntil;     // of channel 0's float bits up to there
};

std::ostream& operator<< (std::ostream& stream, const GlideArrivalCase& row) { return stream << row.name; }

juce::uint64 hashOfBits (const juce::AudioBuffer<float>& audio, int numSamples)
{
    FloatBitsHash hash;

    for (int n = 0; n < numSamples; ++n)
        hash.add (audio.getSample (0, n));

    return hash.value;
}

struct GlideArrival : ::testing::TestWithParam<GlideArrivalCase> {};

TEST_P (GlideArrival, EndsAtThePitchOfTheNoteWithoutGlide)
{
    const auto& row = GetParam();
    const auto playOctave = [&] (float glideMs, StagePatch& patch)
    {
        *patch.p().glideParameters.time = glideMs;
        return patch.play (row.seconds, { { 0.0, on (60) }, { 0.2, on (72) } });
    };

    StagePatch gliding (row.rate), plain (row.rate);
    const auto glided = playOctave (row.glideMs, gliding);
    const auto notGlided = playOctave (0.0f, plain);

    const auto heard = gliding.frequency (glided, row.seconds - 1.0, row.seconds);
    const auto expected = plain.frequency (notGlided, row.seconds - 1.0, row.seconds);
    EXPECT_NEAR (1200.0 * std::log2 (heard / expected), 0.0, 0.01) << "cents off the note";

    const auto hash = hashOfBits (glided, gliding.samplesAt (row.unchangedUntil));
    EXPECT_EQ (hash, row.hashUntil) << "0x" << std::hex << hash;
}

INSTANTIATE_TEST_SUITE_P (
    Oscillators, GlideArrival,
    ::testing::Values (GlideArrivalCase { "FiveSecondsAt96kHz", 96000.0, 5000.0f, 6.0, 3.1, 0x2a2131a820cfd3c4ull },
                       GlideArrivalCase { "FiveSecondsAt48kHz", 48000.0, 5000.0f, 6.0, 3.6, 0xab41df8ff581569full },
                       GlideArrivalCase { "HalfASecondAt48kHz", 48000.0, 496.0f, 2.0, 0.5, 0x52bcb33be74fdb1aull },
                       // Steps of about 1.78 times the distance left: among the shortest glides at these rates.
                       GlideArrivalCase { "QuickestAt32kHz", 32000.0, 0.055f, 2.0, 0.2013, 0x640a0e73fb87572aull },
                       GlideArrivalCase { "QuickestAt22kHz", 22050.0, 0.08f, 2.0, 0.2013, 0x2e468d779364e40eull }),
    [] (const auto& testCase) { return std::string (testCase.param.name); });

/** Steps the glide, sample after sample, from a start to a target: it must reach the target
    exactly, each step leaving it closer, and no step may move by more than the one before
    (allowing for the coarser rounding past a power of two), so that arriving makes no jump in
    pitch. */
void expectGlideArrivesWithoutAJump (float start, float target, float timeMs, float rate)
{
    SCOPED_TRACE ("from " + juce::String (start, 9) + " to " + juce::String (target, 9) + " in " + juce::String (timeMs) + " ms at "
                  + juce::String (rate) + " Hz");

    auto current = start;
    auto lastStep = std::abs (target - start);
    const auto limit = (int) (timeMs * 0.001f * rate) * 4 + 10000;
    int n = 0;

    for (; n < limit && current != target; ++n)
    {
        const auto next = VoiceFunctions::applyGlide (target, current, timeMs, rate);
        const auto step = std::abs (next - current);
        ASSERT_GT (step, 0.0f) << "stalled at " << current;
        ASSERT_LE (step, 2.0f * lastStep) << "jumped at " << current;
        ASSERT_LE (std::abs (target - next), std::abs (target - current));
        lastStep = step;
        current = next;
    }

    EXPECT_EQ (current, target) << "after " << n << " samples";
}

/** Long glides, whose steps end up smaller than the rounding, and the shortest, whose steps swing
    past the target by most of the distance left, arrive without a jump. */
TEST (Oscillators, GlideStepArrivesWithoutAJump)
{
    struct Row { float start, target, timeMs, rate; };

    for (const auto& row : { Row { 0.0171f, 0.0342f, 5000.0f, 192000.0f },    // an octave up at 96 kHz
                             Row { 0.0342f, 0.0171f, 5000.0f, 192000.0f },    // and down
                             Row { 0.0684f, 0.0342f, 496.0f, 96000.0f },
                             Row { -0.8f, 0.6f, 20000.0f, 88200.0f },       // the random LFO's values
                             Row { 0.6f, -0.3f, 600000.0f, 192000.0f },
                             // 2 pi / (time x rate) between 1.5 and 2: each step swings past.
                             Row { 0.0171f, 0.0342f, 0.055f, 64000.0f },      // 32 kHz, up
                             Row { 0.0342f, 0.0171f, 0.055f, 64000.0f },      // and down
                             Row { 0.0513f, 0.0257f, 0.08f, 44100.0f },       // 22.05 kHz
                             Row { 0.0257f, 0.0513f, 0.09f, 44100.0f },
                             Row { -0.8f, 0.6f, 0.06f, 64000.0f } })
        expectGlideArrivesWithoutAJump (row.start, row.target, row.timeMs, row.rate);
}

/** At any host rate, from the shortest glide the voice takes (0.05 ms) through the times whose
    steps swing past the target to smooth ones, a glide between any two pitches arrives: each step
    leaves the increment closer or on its target, so it cannot keep moving for good. */
TEST (Oscillators, GlideStepArrivesAtEveryRateAndTime)
{
    const auto increment = [] (int note, double voiceRate)
    {
        return (float) (juce::MathConstants<double>::twoPi * 440.0 * std::pow (2.0, (note - 69) / 12.0) / voiceRate);
    };

    for (const auto hostRate : { 8000.0, 11025.0, 16000.0, 22050.0, 32000.0, 44100.0, 48000.0, 88200.0, 96000.0, 192000.0 })
    {
        const auto voiceRate = 2.0 * hostRate;
        std::vector<float> times { 0.05f };

        // 2 pi / (time x rate) from smooth, through a step of the whole distance, to a swing of almost twice it.
        for (const auto stepFactor : { 0.5, 1.0, 1.3, 1.5, 1.6, 1.7, 1.78, 1.9, 1.99 })
            if (const auto ms = (float) (6283.1855 / (stepFactor * voiceRate)); ms > 0.05f)
                times.push_back (ms);

        for (const auto timeMs : times)
            for (const auto& [from, to] : { std::pair { 24, 96 }, { 96, 24 }, { 60, 61 }, { 61, 60 }, { 0, 127 } })
                expectGlideArrivesWithoutAJump (increment (from, voiceRate), increment (to, voiceRate), timeMs, (float) voiceRate);
    }
}

//==============================================================================
/** The carrier, oscillator 1 or 2 at 659.26 Hz (a fifth above the note's 440 Hz), is heard
    alone, shaped by the other shaped oscillator at 440 Hz or by oscillator 3 at 220 Hz, both
    silent (level 0): the sidebands sit at the carrier's frequency minus and plus the modulator's. */
struct SpectrumCase
{
    const char* name;
    int carrier;
    int waveshaper;
    float shape;
    double modulatorHertz;
    double atCarrier, atDifference, atSum;   // amplitudes, relative to the plain carrier
    double tolerance;
};

std::ostream& operator<< (std::ostream& stream, const SpectrumCase& row) { return stream << row.name; }

struct CrossModulation : ::testing::TestWithParam<SpectrumCase> {};

template <typename Carrier, typename Other>
void playCarrier (Carrier& carrier, Other& other, int waveshaper, float shape)
{
    for (auto* power : { carrier.power, other.power })
        *power = true;

    *carrier.waveform = 0;
    *carrier.transpose = 7.0f;
    *carrier.waveshaper = waveshaper;
    *carrier.shape = shape;
    *carrier.level = 0.5f;
    *other.waveform = 0;
    *other.waveshaper = 0;
    *other.level = 0.0f;
}

TEST_P (CrossModulation, ShapesTheSpectrum)
{
    const auto& row = GetParam();
    const auto carrier = noteInHertz (76);

    const auto spectrum = [&] (int waveshaper)
    {
        StagePatch patch;
        auto& p = patch.p();

        if (row.carrier == 1)
            playCarrier (p.oscillator1Parameters, p.oscillator2Parameters, waveshaper, row.shape);
        else
            playCarrier (p.oscillator2Parameters, p.oscillator1Parameters, waveshaper, row.shape);

        *p.oscillator3Parameters.power = true;
        *p.oscillator3Parameters.waveform = 0;
        *p.oscillator3Parameters.transpose = -12.0f;
        *p.oscillator3Parameters.level = 0.0f;

        const auto audio = patch.hold (69, 0.4);
        return std::array<double, 3> { patch.amplitude (audio, carrier, 0.1, 0.4),
                                       patch.amplitude (audio, carrier - row.modulatorHertz, 0.1, 0.4),
                                       patch.amplitude (audio, carrier + row.modulatorHertz, 0.1, 0.4) };
    };

    const auto plain = spectrum (0)[0];
    const auto shaped = spectrum (row.waveshaper);

    EXPECT_NEAR (shaped[0] / plain, row.atCarrier, row.tolerance);
    EXPECT_NEAR (shaped[1] / plain, row.atDifference, row.tolerance);
    EXPECT_NEAR (shaped[2] / plain, row.atSum, row.tolerance);
}

// Ring modulation crossfades to the product, whose two sidebands carry half the amplitude
// each. Phase modulation swings the phase by b/2 cycles either side (b = 16^shape - 1), an
// index of pi b: the carrier keeps J0 (pi b), each first sideband gets J1 (pi b). Entries 4
// and 6 take the other shaped oscillator (440 Hz), 5 and 7 oscillator 3 (220 Hz).
INSTANTIATE_TEST_SUITE_P (
    Oscillators, CrossModulation,
    ::testing::Values (SpectrumCase { "RingFull", 2, 6, 1.0f, 440.0, 0.0, 0.5, 0.5, 0.02 },
                       SpectrumCase { "RingHalf", 2, 6, 0.5f, 440.0, 0.5, 0.25, 0.25, 0.02 },
                       SpectrumCase { "RingNone", 2, 6, 0.0f, 440.0, 1.0, 0.0, 0.0, 0.02 },
                       SpectrumCase { "PhaseModulationNone", 2, 4, 0.0f, 440.0, 1.0, 0.0, 0.0, 0.02 },
                       SpectrumCase { "PhaseModulationLight", 2, 4, 0.05f, 440.0, 0.9462, 0.2272, 0.2272, 0.02 },  // b = 0.1487
                       SpectrumCase { "Oscillator1RingBy2", 1, 6, 1.0f, 440.0, 0.0, 0.5, 0.5, 0.02 },
                       SpectrumCase { "Oscillator1RingBy3", 1, 7, 1.0f, 220.0, 0.0, 0.5, 0.5, 0.02 },
                       SpectrumCase { "Oscillator2RingBy3", 2, 7, 0.5f, 220.0, 0.5, 0.25, 0.25, 0.02 },
                       SpectrumCase { "Oscillator1PhaseModulationBy2", 1, 4, 0.05f, 440.0, 0.9462, 0.2272, 0.2272, 0.02 },
                       SpectrumCase { "Oscillator1PhaseModulationBy3", 1, 5, 0.05f, 220.0, 0.9462, 0.2272, 0.2272, 0.02 },
                       SpectrumCase { "Oscillator2PhaseModulationBy3", 2, 5, 0.05f, 220.0, 0.9462, 0.2272, 0.2272, 0.02 }),
    [] (const auto& testCase) { return std::string (testCase.param.name); });

TEST (Oscillators, CrossModulationByASwitchedOffOscillatorLeavesTheWaveformPlain)
{
    const auto render = [] (int waveshaper)
    {
        StagePatch patch;
        *patch.p().oscillator1Parameters.waveshaper = waveshaper;
        *patch.p().oscillator1Parameters.shape = 1.0f;
        return patch.hold (69, 0.2);
    };

    const auto plain = render (0);

    for (auto waveshaper : { 4, 5, 6, 7 })
    {
        const auto shaped = render (waveshaper);
        for (int n = 0; n < plain.getNumSamples(); ++n)
            ASSERT_EQ (shaped.getSample (0, n), plain.getSample (0, n)) << "waveshaper " << waveshaper;
    }
}

//==============================================================================
/** The phase-shaping waveshapers as the design writes them, in double precision: a phase p of
    the cycle (0 to 1) and the shape S give the phase at which the waveform is read. */
double basicFormula (double p, double shape)
{
    const auto s = 2.0 * shape - 1.0;
    if (s >= 1.0)
        return 0.0;     // no finite bend: the phase is parked at 0

    const auto c = 2.0 * p - 1.0, k = 2.0 * s / (1.0 - s);
    return 0.5 * juce::jlimit (-1.0, 1.0, c * (1.0 + k) / (1.0 + k * std::abs (c))) + 0.5;
}

double syncFormula (double p, double shape)
{
    const auto q = p * std::pow (2.0, 4.0 * shape);
    return q > 1.0 ? std::fmod (q, 1.0) : q;
}

double pulsewidthFormula (double p, double shape)
{
    if (shape > p)
        return 0.5 * p / shape;

    return shape >= 1.0 ? 0.5 : 0.5 + 0.5 * (p - shape) / (1.0 - shape);
}

double phaseModulationFormula (double p, double shape, double modulator)
{
    const auto q = p + (std::pow (16.0, shape) - 1.0) * (0.5 * modulator + 0.5);
    return q > 1.0 ? std::fmod (q, 1.0) : q;
}

double shapedPhase (int waveshaper, double p, double shape)
{
    switch (waveshaper)
    {
        case 1: return basicFormula (p, shape);
        case 2: return syncFormula (p, shape);
        case 3: return pulsewidthFormula (p, shape);
        default: return p;
    }
}

struct FormulaCase
{
    const char* name;
    int waveshaper;     // 1 "Basic", 2 "Synchronize", 3 "Pulsewidth", 4 phase modulation
    float phase, shape;
    float modulator;    // the modulating oscillator's output, for phase modulation
    double tolerance;   // the fast exponential's error, where the design goes through it
};

std::ostream& operator<< (std::ostream& stream, const FormulaCase& row) { return stream << row.name; }

struct WaveshaperFunction : ::testing::TestWithParam<FormulaCase> {};

TEST_P (WaveshaperFunction, FollowsItsFormula)
{
    const auto& row = GetParam();
    namespace F = VoiceFunctions;
    const auto actual = row.waveshaper == 1 ? F::basicWaveshapeWithBend (row.phase, F::basicBend (row.shape))
                      : row.waveshaper == 2 ? F::syncWaveshapeBy (row.phase, F::syncFactor (row.shape))
                      : row.waveshaper == 3 ? F::warpPulsewidth (row.phase, row.shape)
                                            : F::phaseModulateBy (row.phase, F::phaseModulationDepth (row.shape), row.modulator);
    const auto expected = row.waveshaper == 4 ? phaseModulationFormula (row.phase, row.shape, row.modulator)
                                              : shapedPhase (row.waveshaper, row.phase, row.shape);

    EXPECT_NEAR (actual, expected, row.tolerance);
}

INSTANTIATE_TEST_SUITE_P (
    Oscillators, WaveshaperFunction,
    ::testing::Values (FormulaCase { "BasicNeutral", 1, 0.3f, 0.5f, 0.0f, 1.0e-6 },
                       FormulaCase { "BasicBentUpEarly", 1, 0.2f, 0.8f, 0.0f, 1.0e-6 },
                       FormulaCase { "BasicBentUpLate", 1, 0.7f, 0.8f, 0.0f, 1.0e-6 },
                       FormulaCase { "BasicBentDownEarly", 1, 0.1f, 0.3f, 0.0f, 1.0e-6 },
                       FormulaCase { "BasicBentDownLate", 1, 0.9f, 0.3f, 0.0f, 1.0e-6 },
                       FormulaCase { "BasicAtFullShape", 1, 0.6f, 1.0f, 0.0f, 1.0e-6 },
                       FormulaCase { "SyncNeutral", 2, 0.37f, 0.0f, 0.0f, 1.0e-6 },
                       FormulaCase { "SyncTwice", 2, 0.37f, 0.25f, 0.0f, 1.0e-5 },
                       FormulaCase { "SyncInBetween", 2, 0.8f, 0.3f, 0.0f, 1.0e-5 },
                       // The fast exponential makes 16 times 15.992 times.
                       FormulaCase { "SyncSixteenTimes", 2, 0.3f, 1.0f, 0.0f, 3.0e-3 },
                       FormulaCase { "PulsewidthQuarterFirstPart", 3, 0.2f, 0.25f, 0.0f, 1.0e-6 },
                       FormulaCase { "PulsewidthQuarterSecondPart", 3, 0.6f, 0.25f, 0.0f, 1.0e-6 },
                       FormulaCase { "PulsewidthFullEndOfCycle", 3, 1.0f, 1.0f, 0.0f, 0.0 },
                       FormulaCase { "PhaseModulationLight", 4, 0.4f, 0.05f, 0.5f, 1.0e-6 },
                       FormulaCase { "PhaseModulationDeep", 4, 0.4f, 0.7f, -0.3f, 1.0e-4 }),
    [] (const auto& testCase) { return std::string (testCase.param.name); });

/** The amplitudes of the first four harmonics of sin (2 pi x the shaped phase), from the formula. */
std::array<double, 4> formulaHarmonics (int waveshaper, double shape)
{
    constexpr int steps = 8192;
    std::array<std::complex<double>, 4> sums {};

    for (int n = 0; n < steps; ++n)
    {
        const auto p = (n + 0.5) / steps;
        const auto y = std::sin (juce::MathConstants<double>::twoPi * shapedPhase (waveshaper, p, shape));

        for (size_t h = 0; h < sums.size(); ++h)
            sums[h] += y * std::polar (1.0, -juce::MathConstants<double>::twoPi * (double) (h + 1) * p);
    }

    std::array<double, 4> amplitudes {};
    for (size_t h = 0; h < sums.size(); ++h)
        amplitudes[h] = 2.0 * std::abs (sums[h]) / steps;

    return amplitudes;
}

/** Oscillator 1, a sine at 110 Hz, through a phase-shaping waveshaper: its first four harmonics,
    relative to the plain sine's fundamental, are those of the design's formula. */
struct ShaperCase
{
    const char* name;
    int waveshaper;
    float shape;
};

std::ostream& operator<< (std::ostream& stream, const ShaperCase& row) { return stream << row.name; }

struct Waveshaper : ::testing::TestWithParam<ShaperCase> {};

TEST_P (Waveshaper, ShapesTheWaveformByItsFormula)
{
    const auto& row = GetParam();
    const auto harmonics = [&] (int waveshaper)
    {
        StagePatch patch;
        *patch.p().oscillator1Parameters.waveshaper = waveshaper;
        *patch.p().oscillator1Parameters.shape = row.shape;
        const auto audio = patch.hold (45, 0.4);
        EXPECT_TRUE (isFinite (audio));

        std::array<double, 4> amplitudes {};
        for (size_t h = 0; h < amplitudes.size(); ++h)
            amplitudes[h] = patch.amplitude (audio, 110.0 * (double) (h + 1), 0.1, 0.4);

        return amplitudes;
    };

    const auto plain = harmonics (0)[0];
    const auto shaped = harmonics (row.waveshaper);
    const auto expected = formulaHarmonics (row.waveshaper, row.shape);

    for (size_t h = 0; h < expected.size(); ++h)
        EXPECT_NEAR (shaped[h] / plain, expected[h], 1.0e-3) << "harmonic " << h + 1;
}

INSTANTIATE_TEST_SUITE_P (
    Oscillators, Waveshaper,
    ::testing::Values (ShaperCase { "BasicNeutral", 1, 0.5f },
                       ShaperCase { "BasicBentUp", 1, 0.8f },
                       ShaperCase { "BasicBentDown", 1, 0.3f },
                       ShaperCase { "SyncNeutral", 2, 0.0f },
                       ShaperCase { "SyncInBetween", 2, 0.3f },
                       ShaperCase { "SyncSixteenTimes", 2, 1.0f },
                       ShaperCase { "PulsewidthNeutral", 3, 0.5f },
                       ShaperCase { "PulsewidthQuarter", 3, 0.25f },
                       ShaperCase { "PulsewidthFourFifths", 3, 0.8f }),
    [] (const auto& testCase) { return std::string (testCase.param.name); });

/** "Pulsewidth" at shape 1 with a phase offset of a whole cycle: the first sample of the voice's
    first note sits exactly at the end of the warp (its phase has not moved yet), where the
    second part of the warp would divide 0 by 0. The voice is made after the patch is set, so
    that the shape starts at 1 rather than ramping there from its default. */
TEST (Oscillators, PulsewidthAtFullShapeStaysFinite)
{
    StagePatch patch;
    auto& p = patch.p();
    *p.oscillator1Parameters.waveshaper = 3;
    *p.oscillator1Parameters.shape = 1.0f;
    *p.oscillator1Parameters.phase = 1.0f;
    *p.oscillator1Parameters.waveform = 1;
    p.prepareToPlay (patch.hostRate, patch.harness.blockSize);

    const auto audio = patch.play (0.3, { { 0.0, on (60) }, { 0.1, off (60) }, { 0.15, on (64) } });
    EXPECT_TRUE (isFinite (audio));
    EXPECT_GT (audio.getMagnitude (0, 0, audio.getNumSamples()), 0.1f);
}

/** The highest pitch there is, far above the voice's rate: the phase wraps fully every sample,
    so a triangle stays within its range. */
TEST (Oscillators, PhaseWrapsFullyAboveTheVoiceRate)
{
    StagePatch patch (16000.0);
    auto& p = patch.p();
    *p.voicingParameters.transpose = 12.0f;
    *p.oscillator1Parameters.octave = 2;
    *p.oscillator1Parameters.transpose = 12.0f;
    *p.oscillator1Parameters.waveform = 1;
    *p.oscillator1Parameters.level = 1.0f;
    *p.pitchwheelParameters.bendUp = 24.0f;
    *p.velocityParameters.power = true;
    *p.velocityParameters.oscillatorsTranspose = 24.0f;

    const auto audio = patch.play (1.0, { { 0.0, on (126) }, { 0.0, juce::MidiMessage::pitchWheel (1, 16383) } });
    EXPECT_TRUE (isFinite (audio));
    EXPECT_LT (audio.getMagnitude (0, 0, audio.getNumSamples()), 3.0f);
}

//==============================================================================
/** Note 24 (32.7 Hz) on one oscillator: its transpose parameter plus velocity 127 (1), channel
    pressure 127 and controller 1 at 127 (127/128 each), each sending 24 semitones. Oscillator 1
    stops at 24 semitones, oscillators 2 and 3 at 64. */
struct TransposeLimitCase
{
    const char* name;
    int oscillator;
    float transpose;
    int sources;        // velocity, then channel pressure, then controller 1
    double expectedSemitones;
};

std::ostream& operator<< (std::ostream& stream, const TransposeLimitCase& row) { return stream << row.name; }

struct TransposeLimit : ::testing::TestWithParam<TransposeLimitCase> {};

template <typename Oscillator>
void soloSine (Oscillator& oscillator, float transpose)
{
    *oscillator.power = true;
    *oscillator.waveform = 0;
    *oscillator.level = 0.5f;
    *oscillator.transpose = transpose;
}

/** The pitch goes through the fast exponential, a little flat far from the note (0.07
    semitones at 60): what a transpose sounds like. */
double heardSemitones (double semitones)
{
    return 12.0 * std::log2 (juce::dsp::FastMathApproximations::exp (semitones * 0.057762265046666664));
}

TEST_P (TransposeLimit, CutsTheTransposeWithItsModulation)
{
    const auto& row = GetParam();
    StagePatch patch;
    auto& p = patch.p();
    *p.oscillator1Parameters.power = false;

    if (row.oscillator == 1)
        soloSine (p.oscillator1Parameters, row.transpose);
    else if (row.oscillator == 2)
        soloSine (p.oscillator2Parameters, row.transpose);
    else
        soloSine (p.oscillator3Parameters, row.transpose);

    *p.velocityParameters.power = true;
    *p.velocityParameters.oscillatorsTranspose = 24.0f;
    *p.aftertouchParameters.power = row.sources >= 2;
    *p.aftertouchParameters.oscillatorsTranspose = 24.0f;
    *p.controller1Parameters.ccNumber = 1;
    *p.controller1Parameters.power = row.sources >= 3;
    *p.controller1Parameters.oscillatorsTranspose = 24.0f;

    const auto audio = patch.play (0.3, { { 0.0, on (24) },
                                          { 0.0, juce::MidiMessage::channelPressureChange (1, 127) },
                                          { 0.0, juce::MidiMessage::controllerEvent (1, 1, 127) } });
    EXPECT_NEAR (12.0 * std::log2 (patch.frequency (audio, 0.05, 0.3) / noteInHertz (24)),
                 heardSemitones (row.expectedSemitones), 0.005);
}

constexpr double pressed = 24.0 * 127.0 / 128.0;

INSTANTIATE_TEST_SUITE_P (
    Oscillators, TransposeLimit,
    ::testing::Values (TransposeLimitCase { "Oscillator1BelowItsLimit", 1, -6.0f, 1, 18.0 },
                       TransposeLimitCase { "Oscillator1AtItsLimit", 1, 12.0f, 2, 24.0 },
                       TransposeLimitCase { "Oscillator2BelowItsLimit", 2, 12.0f, 2, 12.0 + 24.0 + pressed },
                       TransposeLimitCase { "Oscillator2AtItsLimit", 2, 12.0f, 3, 64.0 },
                       TransposeLimitCase { "Oscillator3BelowItsLimit", 3, 12.0f, 2, 12.0 + 24.0 + pressed },
                       TransposeLimitCase { "Oscillator3AtItsLimit", 3, 12.0f, 3, 64.0 }),
    [] (const auto& testCase) { return std::string (testCase.param.name); });

/** The pitch goes through the fast exponential, which rises only up to about 105.6 semitones
    above the note (exp (6.1012)) and falls beyond: pushed that far, the pitch must hold there.
    Note 0 at octave 2, the voicing transpose at 12 and the wheel bending up by 64: about 100
    semitones before the modulation, which then sweeps the transpose up in steps. */
struct PitchSweepCase
{
    const char* name;
    int oscillator;
    float oscillatorTranspose;
    bool byPressure;    // channel pressure 127 rather than velocity 127
};

std::ostream& operator<< (std::ostream& stream, const PitchSweepCase& row) { return stream << row.name; }

struct PitchSweep : ::testing::TestWithParam<PitchSweepCase> {};

TEST_P (PitchSweep, NeverFallsAsTheModulationRisesPastTheTop)
{
    const auto& row = GetParam();
    std::vector<double> hertz;

    for (auto amount = 0.0f; amount <= 24.0f; amount += 4.0f)
    {
        StagePatch patch;
        auto& p = patch.p();
        *p.oscillator1Parameters.power = row.oscillator == 1;
        *p.oscillator2Parameters.power = row.oscillator == 2;
        *p.oscillator2Parameters.waveform = 0;
        *(row.oscillator == 1 ? p.oscillator1Parameters.octave : p.oscillator2Parameters.octave) = 2;
        *(row.oscillator == 1 ? p.oscillator1Parameters.transpose : p.oscillator2Parameters.transpose) = row.oscillatorTranspose;
        *p.voicingParameters.transpose = 12.0f;
        *p.pitchwheelParameters.bendUp = 64.0f;

        *p.aftertouchParameters.power = row.byPressure;
        *p.velocityParameters.power = ! row.byPressure;
        *(row.byPressure ? p.aftertouchParameters.oscillatorsTranspose : p.velocityParameters.oscillatorsTranspose) = amount;

        const auto audio = patch.play (0.2, { { 0.0, juce::MidiMessage::pitchWheel (1, 16383) },
                                              { 0.0, on (0) },
                                              { 0.0, juce::MidiMessage::channelPressureChange (1, 127) } });
        hertz.push_back (patch.frequency (audio, 0.05, 0.2));
    }

    for (size_t i = 1; i < hertz.size(); ++i)
        EXPECT_GE (hertz[i], hertz[i - 1] - 0.01) << "step " << i;

    // The top of the fast exponential, about 91.4 semitones in real pitch.
    EXPECT_NEAR (hertz.back(), noteInHertz (0) * juce::dsp::FastMathApproximations::exp (VoiceFunctions::fastExpPeak), 0.05);
}

INSTANTIATE_TEST_SUITE_P (
    Oscillators, PitchSweep,
    ::testing::Values (PitchSweepCase { "VelocityOnOscillator1", 1, 0.0f, false },        // 100 to 124 semitones
                       PitchSweepCase { "PressureOnOscillator2", 2, 12.0f, true }),         // 112 to 136 semitones
    [] (const auto& testCase) { return std::string (testCase.param.name); });

//==============================================================================
TEST (Oscillators, NoiseIsCentredAndScalesWithItsLevel)
{
    const auto statistics = [] (float level)
    {
        StagePatch patch;
        *patch.p().oscillator1Parameters.power = false;
        *patch.p().oscillator4Parameters.power = true;
        *patch.p().oscillator4Parameters.level = level;
        const auto audio = patch.hold (60, 1.0);
        const auto* x = audio.getReadPointer (0);
        double sum = 0.0, squares = 0.0;
        const auto from = patch.samplesAt (0.1), count = audio.getNumSamples() - from;

        for (auto n = from; n < audio.getNumSamples(); ++n)
        {
            sum += x[n];
            squares += (double) x[n] * x[n];
        }

        return std::pair { sum / count, std::sqrt (squares / count) };
    };

    const auto [mean, rms] = statistics (1.0f);
    const auto [halfMean, halfRms] = statistics (0.5f);

    // Uniform noise in -1..1 has an RMS of 0.577 at the voice's rate; the return to the host
    // rate keeps the lower half of its band, 0.408.
    EXPECT_NEAR (mean, 0.0, 0.01);
    EXPECT_NEAR (rms, std::sqrt (1.0 / 6.0), 0.03);
    EXPECT_NEAR (halfMean, 0.0, 0.01);
    EXPECT_NEAR (halfRms / rms, 0.5, 0.02);
}

/** At a 16 kHz host rate a glide time of 0.06 ms, just long enough to count as a glide, asks for
    a step of three times the distance. */
TEST (Oscillators, ShortGlideAtALowRateStaysFinite)
{
    StagePatch patch (16000.0);
    *patch.p().glideParameters.time = 0.06f;
    ASSERT_GE (patch.p().glideParameters.time->get(), 0.05f);

    const auto audio = patch.play (0.5, { { 0.0, on (57) }, { 0.1, on (69) }, { 0.2, off (57) }, { 0.3, on (45) } });
    EXPECT_TRUE (isFinite (audio));
    EXPECT_NEAR (patch.frequency (audio, 0.12, 0.19), 440.0, 1.0);
}
} // namespace
