#include <gtest/gtest.h>

#include "StagePatch.h"
#include "Synth/CachedValue.h"
#include "Synth/Filter.h"

namespace
{
constexpr double settled = 0.3, end = 0.55;

/** Oscillator 1 at 440 Hz through the filter, compared with the same note unfiltered. */
struct ResponseCase
{
    const char* name;
    int type;
    float cutoff;
    float resonance;
    double expectedDecibels;
};

std::ostream& operator<< (std::ostream& stream, const ResponseCase& row) { return stream << row.name; }

double gainThroughFilter (const ResponseCase& row)
{
    const auto amplitudeOf = [&] (bool filtered)
    {
        StagePatch patch;
        auto& filter = patch.p().filterParameters;
        *filter.power = filtered;
        *filter.type = row.type;
        *filter.cutoff = row.cutoff;
        *filter.resonance = row.resonance;
        *filter.keyfollow = false;
        *patch.p().oscillator1Parameters.level = 0.05f;   // leaves the resonant peak far from clipping
        const auto audio = patch.hold (69, end);
        return patch.amplitude (audio, 440.0, settled, end);
    };

    return decibels (amplitudeOf (true) / amplitudeOf (false));
}

struct FilterResponse : ::testing::TestWithParam<ResponseCase> {};

TEST_P (FilterResponse, HasItsGainAtTheNote)
{
    EXPECT_NEAR (gainThroughFilter (GetParam()), GetParam().expectedDecibels, 0.15);
}

INSTANTIATE_TEST_SUITE_P (
    Filter, FilterResponse,
    ::testing::Values (ResponseCase { "LP24AtCutoff", 0, 440.0f, 0.0f, -3.01 },
                       ResponseCase { "LP12AtCutoff", 1, 440.0f, 0.0f, -3.01 },
                       ResponseCase { "BP12AtCutoff", 2, 440.0f, 0.0f, -3.01 },
                       ResponseCase { "HP12AtCutoff", 3, 440.0f, 0.0f, -3.01 },
                       ResponseCase { "LP12AtHalfCutoff", 1, 880.0f, 0.0f, -0.263 },    // 1 / sqrt (1 + 1/16)
                       ResponseCase { "LP24AtHalfCutoff", 0, 880.0f, 0.0f, -0.017 },    // 1 / sqrt (1 + 1/256)
                       ResponseCase { "HP12AtHalfCutoff", 3, 880.0f, 0.0f, -12.304 },   // 1/4 / sqrt (1 + 1/16)
                       ResponseCase { "LP12Resonance05", 1, 440.0f, 0.5f, 16.99 },      // Q = 10 x 0.7071
                       // The fast exponential makes full resonance a Q of 93.85 rather than 100.
                       ResponseCase { "LP12Resonance1", 1, 440.0f, 1.0f, 36.44 }),      // Q = 93.85 x 0.7071
    [] (const auto& testCase) { return std::string (testCase.param.name); });

/** With key follow the cutoff moves with the note relative to note 48: a cutoff at note 48's
    frequency puts every note exactly at the cutoff, 3 dB down. */
struct KeyFollow : ::testing::TestWithParam<int> {};

TEST_P (KeyFollow, PutsEveryNoteAtTheCutoffOfNote48)
{
    const auto note = GetParam();
    const auto frequency = noteInHertz (note);

    const auto amplitudeOf = [&] (bool filtered)
    {
        StagePatch patch;
        auto& filter = patch.p().filterParameters;
        *filter.power = filtered;
        *filter.type = 1;
        *filter.cutoff = (float) noteInHertz (48);
        *filter.keyfollow = true;
        const auto audio = patch.hold (note, end);
        return patch.amplitude (audio, frequency, settled, end);
    };

    EXPECT_NEAR (decibels (amplitudeOf (true) / amplitudeOf (false)), -3.01, 0.15);
}

INSTANTIATE_TEST_SUITE_P (Filter, KeyFollow, ::testing::Values (48, 57, 60, 72, 84));

TEST (Filter, MixZeroIsTheFilterSwitchedOff)
{
    const auto render = [] (bool filtered)
    {
        StagePatch patch;
        auto& filter = patch.p().filterParameters;
        *filter.power = filtered;
        *filter.type = 0;
        *filter.cutoff = 100.0f;
        *filter.resonance = 0.8f;
        *filter.drive = 24.0f;
        *filter.mix = 0.0f;
        *patch.p().oscillator2Parameters.power = true;
        return patch.hold (60, 0.3);
    };

    const auto on = render (true), off = render (false);

    for (int n = 0; n < on.getNumSamples(); ++n)
        ASSERT_EQ (on.getSample (0, n), off.getSample (0, n)) << "sample " << n;
}

TEST (Filter, DriveBeforeTheFilterClipsALoudSignal)
{
    const auto peakWith = [] (float drive)
    {
        StagePatch patch;
        auto& filter = patch.p().filterParameters;
        *filter.power = true;
        *filter.type = 1;
        *filter.drive = drive;
        *filter.keyfollow = false;
        const auto audio = patch.hold (57, 0.4);
        return audio.getMagnitude (0, patch.samplesAt (0.2), patch.samplesAt (0.2));
    };

    // A sine at 0.5 passes the clipper; 24 dB of drive flattens it to the clipper's ceiling.
    EXPECT_NEAR (peakWith (0.0f), 0.5, 0.02);
    EXPECT_NEAR (peakWith (24.0f), 1.0, 0.15);
}

/** The clipper's curve: straight up to 2/3, the parabola 1 - (2 - 1.5 x)^2 / 3 up to 4/3,
    flat at 1 beyond, and odd. */
double clipperCurve (double x)
{
    const auto magnitude = std::abs (x);
    const auto clipped = magnitude <= 2.0 / 3.0 ? magnitude
                       : magnitude < 4.0 / 3.0 ? 1.0 - (2.0 - 1.5 * magnitude) * (2.0 - 1.5 * magnitude) / 3.0
                                               : 1.0;
    return std::copysign (clipped, x);
}

/** The amplitude of one harmonic of a sine of the given amplitude through the clipper. */
double clippedHarmonic (double amplitude, int harmonic)
{
    constexpr int steps = 20000;
    double sum = 0.0;

    for (int n = 0; n < steps; ++n)
    {
        const auto angle = juce::MathConstants<double>::twoPi * (n + 0.5) / steps;
        sum += clipperCurve (amplitude * std::sin (angle)) * std::sin (harmonic * angle);
    }

    return 2.0 * sum / steps;
}

/** A sine of 0.5 at 440 Hz, 12 dB of drive, and the 12 dB low-pass with its cutoff at the note:
    the filter passes the fundamental at 1 / sqrt (2) and the third harmonic at 1 / sqrt (82).
    Before the filter the drive clips the full sine and the filter then thins out its harmonics;
    after it, the drive clips the filtered sine and its harmonics reach the output whole. */
struct DrivePlacement : ::testing::TestWithParam<bool> {};

TEST_P (DrivePlacement, ClipsWhereItIsPlaced)
{
    const auto afterTheFilter = GetParam();
    StagePatch patch;
    auto& filter = patch.p().filterParameters;
    *filter.power = true;
    *filter.type = 1;
    *filter.cutoff = 440.0f;
    *filter.keyfollow = false;
    *filter.drive = 12.0f;
    *filter.backward = afterTheFilter;
    const auto audio = patch.hold (69, end);

    const auto drive = std::pow (10.0, 12.0 / 20.0);
    const auto atNote = 1.0 / std::sqrt (2.0), atThirdHarmonic = 1.0 / std::sqrt (82.0);
    const auto expectedFundamental = afterTheFilter ? clippedHarmonic (0.5 * atNote * drive, 1)
                                                    : atNote * clippedHarmonic (0.5 * drive, 1);
    const auto expectedThird = afterTheFilter ? clippedHarmonic (0.5 * atNote * drive, 3)
                                              : atThirdHarmonic * clippedHarmonic (0.5 * drive, 3);

    EXPECT_NEAR (patch.amplitude (audio, 440.0, settled, end), expectedFundamental, expectedFundamental * 0.01);
    EXPECT_NEAR (patch.amplitude (audio, 1320.0, settled, end), expectedThird, expectedThird * 0.03);
}

INSTANTIATE_TEST_SUITE_P (Filter, DrivePlacement, ::testing::Bool(),
                          [] (const auto& testCase) { return testCase.param ? "AfterTheFilter" : "BeforeTheFilter"; });

TEST (Filter, SoftClipPassesSmallValuesAndSaturates)
{
    for (auto x : { 0.0f, 0.3f, -0.6f, 0.666f })
        EXPECT_EQ (softClip (x), x);

    EXPECT_EQ (softClip (1.3333334f), 1.0f);
    EXPECT_EQ (softClip (-5.0f), -1.0f);
    EXPECT_NEAR (softClip (1.0f), 1.0f - 0.25f / 3.0f, 1.0e-4);
    EXPECT_NEAR (softClip (-1.0f), -(1.0f - 0.25f / 3.0f), 1.0e-4);
}

/** Every float from -2 to 2 in steps of 1e-5: the clipper never falls as its input rises, and
    on the knee it is the parabola, up to the fast exponential's error (it is exact where the
    square is tiny, just below 4/3, where the approximation would dip). */
TEST (Filter, SoftClipRisesSteadilyAlongItsKnee)
{
    auto previous = softClip (-2.0f);
    double largestError = 0.0;

    for (int i = 1; i <= 400000; ++i)
    {
        const auto x = (float) (-2.0 + i * 1.0e-5);
        const auto y = softClip (x);
        ASSERT_GE (y, previous) << "at " << x;
        previous = y;

        largestError = std::max (largestError, std::abs ((double) y - clipperCurve ((double) x)));
    }

    EXPECT_LT (largestError, 1.0e-3);
}

/** Oscillator 1, a sine at note 108 (4186 Hz), through the 12 dB low-pass with key follow off:
    its gain with the cutoff parameter and modulation from velocity 127 (1) and channel pressure
    127 (127/128) against the same note with the filter off. */
double gainAtNote108 (float cutoff, float velocityAmount, float pressureAmount)
{
    const auto amplitudeOf = [&] (bool filtered)
    {
        StagePatch patch;
        auto& p = patch.p();
        auto& filter = p.filterParameters;
        *filter.power = filtered;
        *filter.type = 1;
        *filter.keyfollow = false;
        *filter.cutoff = cutoff;
        *p.velocityParameters.power = true;
        *p.velocityParameters.filterCutoff = velocityAmount;
        *p.aftertouchParameters.power = true;
        *p.aftertouchParameters.filterCutoff = pressureAmount;

        const auto audio = patch.play (0.3, { { 0.0, juce::MidiMessage::noteOn (1, 108, (juce::uint8) 127) },
                                              { 0.0, juce::MidiMessage::channelPressureChange (1, 127) } });
        return patch.amplitude (audio, noteInHertz (108), 0.1, 0.3);
    };

    return decibels (amplitudeOf (true) / amplitudeOf (false));
}

/** The cutoff goes through the fast exponential, which rises only up to about 105.6 semitones
    above 440 Hz and falls beyond. From 20 kHz, +100 from each source once left the note 3.1 dB
    down; it must stay at the top of the range, where the note is hardly touched. */
TEST (Filter, CutoffModulatedFarPastTheTopStaysAtTheTop)
{
    const auto top = gainAtNote108 (20000.0f, 0.0f, 0.0f);
    EXPECT_GT (top, -0.05);
    EXPECT_NEAR (gainAtNote108 (20000.0f, 100.0f, 100.0f), top, 0.01);
}

/** From 2 kHz, the cutoff modulation rising in steps of 20 units to +200 (velocity first, then
    pressure; once 5.7 kHz rather than the 20 kHz limit at the end): the note's gain rises, never
    falls, and ends at the top's. */
TEST (Filter, CutoffRisesWithEveryStepOfItsModulation)
{
    std::vector<double> gains;

    for (auto total = 0.0f; total <= 200.0f; total += 20.0f)
        gains.push_back (gainAtNote108 (2000.0f, std::min (total, 100.0f), std::max (total - 100.0f, 0.0f)));

    EXPECT_LT (gains.front(), -10.0);

    for (size_t i = 1; i < gains.size(); ++i)
        EXPECT_GE (gains[i], gains[i - 1] - 1.0e-4) << "step " << i;

    EXPECT_NEAR (gains.back(), gainAtNote108 (20000.0f, 0.0f, 0.0f), 0.01);
}

/** At a 16 kHz host rate the voice runs at 32 kHz, whose Nyquist frequency lies below the
    default 20 kHz cutoff: the filter must stay finite and keep sounding. */
TEST (Filter, StaysStableWithTheCutoffAboveTheVoiceRatesNyquist)
{
    for (auto type : { 0, 1, 2, 3 })
    {
        StagePatch patch (16000.0);
        *patch.p().filterParameters.power = true;
        *patch.p().filterParameters.type = type;
        *patch.p().filterParameters.resonance = 1.0f;
        const auto audio = patch.hold (60, 1.0);

        EXPECT_TRUE (isFinite (audio)) << "type " << type;
        EXPECT_GT (audio.getMagnitude (0, patch.samplesAt (0.8), patch.samplesAt (0.1)), 0.0f) << "type " << type;
    }
}

TEST (Filter, CutoffLimitSitsAboveTheWholeRangeFromAHostRateOf20kHz)
{
    EXPECT_GE (StateVariableFilter::maximumCutoff (2.0 * 20410.0), 20000.0f);
    EXPECT_LT (StateVariableFilter::maximumCutoff (32000.0), 16000.0f);
}
} // namespace

TEST (Filter, LowPass24RunSideBySideMatchesSampleBySampleToTheBit)
{
    // The run form works both stages side by side; whatever the run's length, outputs and the
    // states it leaves must be exactly those of filtering one sample at a time.
    juce::Random random (7);
    std::vector<float> input (300);

    for (auto& x : input)
        x = random.nextFloat() * 2.4f - 1.2f;

    for (const auto& [g, q] : { std::pair { 0.05, 1.0f }, std::pair { 0.9, 20.0f }, std::pair { 3.0, 100.0f } })
    {
        StateVariableFilter::Setting setting;
        StateVariableFilter::settingsFor (StateVariableFilter::lowPass24, &g, &q, 1, [&setting] (size_t) -> auto& { return setting; });

        for (const size_t length : { 0u, 1u, 2u, 3u, 4u, 17u, 128u, 300u })
        {
            StateVariableFilter::States run, oneByOne;
            run.stages[0] = oneByOne.stages[0] = { 0.25, -0.125 };
            run.stages[1] = oneByOne.stages[1] = { -0.5, 0.0625 };

            std::vector<float> output (length);
            run.processLowPass24 (input.data(), output.data(), length, setting);

            for (size_t i = 0; i < length; ++i)
                ASSERT_TRUE (haveSameBits (output[i], oneByOne.process<true> (input[i], setting))) << "g " << g << ", length " << length << ", sample " << i;

            for (size_t stage = 0; stage < 2; ++stage)
                EXPECT_TRUE (haveSameBits (run.stages[stage].ic1eq, oneByOne.stages[stage].ic1eq)
                             && haveSameBits (run.stages[stage].ic2eq, oneByOne.stages[stage].ic2eq)) << "g " << g << ", length " << length;
        }
    }
}
