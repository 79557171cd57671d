#include <gtest/gtest.h>

#include "StagePatch.h"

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

//==============================================================================
/** Oscillator 2 at 659.26 Hz (a fifth above oscillator 1's 440 Hz) is heard alone, shaped by
    oscillator 1, whose own level is 0. */
struct SpectrumCase
{
    const char* name;
    int waveshaper;
    float shape;
    double atCarrier, atDifference, atSum;   // amplitudes, relative to the plain carrier
    double tolerance;
};

std::ostream& operator<< (std::ostream& stream, const SpectrumCase& row) { return stream << row.name; }

struct CrossModulation : ::testing::TestWithParam<SpectrumCase> {};

TEST_P (CrossModulation, ShapesTheSpectrum)
{
    const auto& row = GetParam();
    const auto modulator = 440.0, carrier = noteInHertz (76);

    const auto spectrum = [&] (int waveshaper)
    {
        StagePatch patch;
        auto& p = patch.p();
        *p.oscillator1Parameters.level = 0.0f;
        *p.oscillator2Parameters.power = true;
        *p.oscillator2Parameters.waveform = 0;
        *p.oscillator2Parameters.transpose = 7.0f;
        *p.oscillator2Parameters.waveshaper = waveshaper;
        *p.oscillator2Parameters.shape = row.shape;
        const auto audio = patch.hold (69, 0.4);
        return std::array<double, 3> { patch.amplitude (audio, carrier, 0.1, 0.4),
                                       patch.amplitude (audio, carrier - modulator, 0.1, 0.4),
                                       patch.amplitude (audio, carrier + modulator, 0.1, 0.4) };
    };

    const auto plain = spectrum (0)[0];
    const auto shaped = spectrum (row.waveshaper);

    EXPECT_NEAR (shaped[0] / plain, row.atCarrier, row.tolerance);
    EXPECT_NEAR (shaped[1] / plain, row.atDifference, row.tolerance);
    EXPECT_NEAR (shaped[2] / plain, row.atSum, row.tolerance);
}

// Ring modulation crossfades to the product, whose two sidebands carry half the amplitude
// each. Phase modulation swings the phase by b/2 cycles either side (b = 16^shape - 1), an
// index of pi b: the carrier keeps J0 (pi b), each first sideband gets J1 (pi b).
INSTANTIATE_TEST_SUITE_P (
    Oscillators, CrossModulation,
    ::testing::Values (SpectrumCase { "RingFull", 6, 1.0f, 0.0, 0.5, 0.5, 0.02 },
                       SpectrumCase { "RingHalf", 6, 0.5f, 0.5, 0.25, 0.25, 0.02 },
                       SpectrumCase { "RingNone", 6, 0.0f, 1.0, 0.0, 0.0, 0.02 },
                       SpectrumCase { "PhaseModulationNone", 4, 0.0f, 1.0, 0.0, 0.0, 0.02 },
                       SpectrumCase { "PhaseModulationLight", 4, 0.05f, 0.9462, 0.2272, 0.2272, 0.02 }),  // b = 0.1487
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
/** The phase-shaping waveshapers on a sine at 440 Hz, by the share of the fundamental and
    the second harmonic they leave. */
struct ShaperCase
{
    const char* name;
    int waveshaper;
    float shape;
    bool changes;
};

std::ostream& operator<< (std::ostream& stream, const ShaperCase& row) { return stream << row.name; }

struct Waveshaper : ::testing::TestWithParam<ShaperCase> {};

TEST_P (Waveshaper, ChangesTheWaveformOnlyAwayFromItsNeutralShape)
{
    const auto& row = GetParam();
    const auto harmonics = [&] (int waveshaper)
    {
        StagePatch patch;
        *patch.p().oscillator1Parameters.waveshaper = waveshaper;
        *patch.p().oscillator1Parameters.shape = row.shape;
        const auto audio = patch.hold (69, 0.3);
        EXPECT_TRUE (isFinite (audio));
        return std::pair { patch.amplitude (audio, 440.0, 0.1, 0.3), patch.amplitude (audio, 880.0, 0.1, 0.3) };
    };

    const auto plain = harmonics (0);
    const auto shaped = harmonics (row.waveshaper);

    if (row.changes)
        EXPECT_GT (shaped.second, 0.05) << "second harmonic";
    else
    {
        EXPECT_NEAR (shaped.first, plain.first, 1.0e-3);
        EXPECT_LT (shaped.second, 1.0e-3);
    }
}

INSTANTIATE_TEST_SUITE_P (
    Oscillators, Waveshaper,
    ::testing::Values (ShaperCase { "BasicNeutral", 1, 0.5f, false },
                       ShaperCase { "BasicBent", 1, 0.8f, true },
                       ShaperCase { "SyncNeutral", 2, 0.0f, false },
                       ShaperCase { "SyncDoubled", 2, 0.25f, true },
                       ShaperCase { "PulsewidthNeutral", 3, 0.5f, false },
                       ShaperCase { "PulsewidthQuarter", 3, 0.25f, true }),
    [] (const auto& testCase) { return std::string (testCase.param.name); });

/** "Pulsewidth" at shape 1 with a phase offset of a whole cycle: the first sample of a note
    sits exactly at the end of the warp, where it would divide 0 by 0. */
TEST (Oscillators, PulsewidthAtFullShapeStaysFinite)
{
    StagePatch patch;
    *patch.p().oscillator1Parameters.waveshaper = 3;
    *patch.p().oscillator1Parameters.shape = 1.0f;
    *patch.p().oscillator1Parameters.phase = 1.0f;
    *patch.p().oscillator1Parameters.waveform = 1;

    const auto audio = patch.play (0.3, { { 0.0, on (60) }, { 0.1, off (60) }, { 0.15, on (64) } });
    EXPECT_TRUE (isFinite (audio));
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

/** At a 16 kHz host rate a glide time of 0.05 ms asks for a step of four times the distance. */
TEST (Oscillators, ShortGlideAtALowRateStaysFinite)
{
    StagePatch patch (16000.0);
    *patch.p().glideParameters.time = 0.05f;

    const auto audio = patch.play (0.5, { { 0.0, on (57) }, { 0.1, on (69) }, { 0.2, off (57) }, { 0.3, on (45) } });
    EXPECT_TRUE (isFinite (audio));
    EXPECT_NEAR (patch.frequency (audio, 0.12, 0.19), 440.0, 1.0);
}
} // namespace
