#include <gtest/gtest.h>

#include "StagePatch.h"
#include "Synth/VoiceFunctions.h"
#include "Synth/WaveformGenerator.h"

#include <algorithm>
#include <functional>

namespace
{
/** The LFO modulating envelope 1's level: the note's amplitude follows 0.5 + 0.5 x LFO. */
void modulateAmplitude (TavrelinAudioProcessor& p)
{
    auto& lfo = p.lfoParameters;
    *lfo.power = true;
    *lfo.waveform = 0;
    *lfo.level = 1.0f;
    *lfo.envelopesLevel = 50.0f;
    *lfo.envelope1Level = true;
    *lfo.envelope2Level = false;
    *p.envelope1Parameters.level = 0.5f;
}

/** The rate of the amplitude modulation of a 1760 Hz note: the amplitude, averaged over single
    cycles of the note, crossing its mean upwards. */
double modulationRate (StagePatch& patch, const juce::AudioBuffer<float>& audio, double from, double to)
{
    const auto cycle = patch.samplesAt (1.0 / 1760.0 * 4.0);
    const auto* x = audio.getReadPointer (0);
    std::vector<double> envelope;

    for (auto n = patch.samplesAt (from); n + cycle < patch.samplesAt (to); n += cycle / 4)
    {
        double sum = 0.0;
        for (int i = 0; i < cycle; ++i)
            sum += std::abs (x[n + i]);
        envelope.push_back (sum / cycle);
    }

    double mean = 0.0;
    for (auto value : envelope)
        mean += value / (double) envelope.size();

    double first = -1.0, last = -1.0;
    int crossings = 0;
    for (size_t i = 1; i < envelope.size(); ++i)
    {
        if (envelope[i - 1] < mean && envelope[i] >= mean)
        {
            const auto position = (double) (i - 1) + (mean - envelope[i - 1]) / (envelope[i] - envelope[i - 1]);
            first = first < 0.0 ? position : first;
            last = position;
            ++crossings;
        }
    }

    const auto step = (double) (cycle / 4) / patch.hostRate;
    return crossings < 2 ? 0.0 : (crossings - 1) / ((last - first) * step);
}

struct RateCase
{
    const char* name;
    bool synchronised;
    double tempo;
    float frequency;
    double expectedHertz;
};

std::ostream& operator<< (std::ostream& stream, const RateCase& row) { return stream << row.name; }

struct LfoRate : ::testing::TestWithParam<RateCase> {};

TEST_P (LfoRate, ModulatesAtItsRate)
{
    const auto& row = GetParam();
    StagePatch patch;
    patch.harness.playHead.bpm = row.tempo;
    modulateAmplitude (patch.p());
    *patch.p().lfoParameters.synchronize = row.synchronised;
    *patch.p().lfoParameters.frequency = row.frequency;

    const auto audio = patch.hold (93, 2.6);
    EXPECT_NEAR (modulationRate (patch, audio, 0.1, 2.6), row.expectedHertz, row.expectedHertz * 0.01);
}

INSTANTIATE_TEST_SUITE_P (
    Lfo, LfoRate,
    ::testing::Values (RateCase { "QuarterAt120", true, 120.0, 51.73f, 2.0 },          // the default
                       RateCase { "EighthAt90", true, 90.0, 63.0f, 3.0 },
                       RateCase { "DottedQuarterAt150", true, 150.0, 45.0f, 150.0 / 90.0 },
                       RateCase { "SixteenthTripletAt100", true, 100.0, 80.0f, 10.0 },
                       RateCase { "OneBarAt240", true, 240.0, 35.0f, 1.0 },
                       RateCase { "Free5Hz", false, 120.0, 5.0f, 5.0 },
                       RateCase { "Free11Hz", false, 120.0, 11.0f, 11.0 }),
    [] (const auto& testCase) { return std::string (testCase.param.name); });

TEST (Lfo, SynchronisedDivisionsFollowTheirRanges)
{
    using VoiceFunctions::lfoSyncDivision;
    using VoiceFunctions::fadeInSyncDivision;

    EXPECT_EQ (lfoSyncDivision (0.01f), 3840.0f);
    EXPECT_EQ (lfoSyncDivision (51.72f), 60.0f);
    EXPECT_EQ (lfoSyncDivision (51.71f), 80.0f);
    EXPECT_EQ (lfoSyncDivision (100.0f), 2.5f);
    EXPECT_EQ (fadeInSyncDivision (0.0f), 0.0f);
    EXPECT_EQ (fadeInSyncDivision (0.005f), 3840.0f);
    EXPECT_EQ (fadeInSyncDivision (10000.0f), 3840.0f);
    EXPECT_EQ (fadeInSyncDivision (4500.0f), 60.0f);
    EXPECT_EQ (fadeInSyncDivision (100.0f), 2.5f);
}

TEST (Lfo, FadeInRisesOverItsTime)
{
    StagePatch patch;
    modulateAmplitude (patch.p());
    auto& lfo = patch.p().lfoParameters;
    *lfo.synchronize = false;
    *lfo.waveform = 4;             // square: the level alone shapes the output
    *lfo.frequency = 0.01f;
    *lfo.fadeIn = 1000.0f;
    *lfo.reset = true;
    *lfo.resetPoint = 0.1f;        // in the upper half of the square
    *lfo.envelopesLevel = 100.0f;
    *patch.p().envelope1Parameters.level = 0.0f;

    const auto audio = patch.hold (69, 1.3);
    const auto at = [&] (double time) { return patch.amplitude (audio, 440.0, time - 0.01, time + 0.01); };

    // Oscillator 1 at 0.5 times the level, which the fade-in raises from 0 to 1 over a second.
    EXPECT_NEAR (at (0.25), 0.125, 0.01);
    EXPECT_NEAR (at (0.5), 0.25, 0.01);
    EXPECT_NEAR (at (0.75), 0.375, 0.01);
    EXPECT_NEAR (at (1.2), 0.5, 0.01);
}

/** A synchronised fade-in at a tempo of 0 would divide 0 by 0 with a fade-in time of 0. */
TEST (Lfo, SynchronisedFadeInStepIsANumberAtAnyTempo)
{
    using VoiceFunctions::synchronisedFadeInStep;

    EXPECT_EQ (synchronisedFadeInStep (0.0f, 0.0f, 88200.0), HUGE_VAL);
    EXPECT_EQ (synchronisedFadeInStep (120.0f, 0.0f, 88200.0), HUGE_VAL);
    EXPECT_EQ (synchronisedFadeInStep (0.0f, 1000.0f, 88200.0), 0.0);
    EXPECT_DOUBLE_EQ (synchronisedFadeInStep (120.0f, 4500.0f, 88200.0), 2.0 / 88200.0);
}

TEST (Lfo, PulsewidthWarpIsANumberAtEveryWidth)
{
    using VoiceFunctions::warpPulsewidth;

    EXPECT_EQ (warpPulsewidth (0.3f, 0.5f), 0.3f);
    EXPECT_EQ (warpPulsewidth (0.125f, 0.25f), 0.25f);
    // Width 1 plays only the first half: the end of the cycle stays where the first part ends.
    EXPECT_EQ (warpPulsewidth (1.0f, 1.0f), 0.5f);
    EXPECT_EQ (warpPulsewidth (1.0001f, 1.0f), 0.5f);
    EXPECT_EQ (warpPulsewidth (0.5f, 0.0f), 0.75f);
}

/** The LFO as a square at 4 Hz on envelope 1's level (level 0, amount 100): a note at 880 Hz
    sounds while the square is in its first half, which takes the pulse width's share of every
    cycle. The share is the note's mean power over three whole cycles against its full power. */
struct LfoPulsewidth : ::testing::TestWithParam<float> {};

void squareGatesTheNote (TavrelinAudioProcessor& p, float pulsewidth)
{
    modulateAmplitude (p);
    auto& lfo = p.lfoParameters;
    *lfo.synchronize = false;
    *lfo.waveform = 4;
    *lfo.pulsewidth = pulsewidth;
    *lfo.envelopesLevel = 100.0f;
    *p.envelope1Parameters.level = 0.0f;
}

TEST_P (LfoPulsewidth, SetsTheShareOfTheCycleInTheFirstHalf)
{
    const auto width = GetParam();
    StagePatch patch;
    squareGatesTheNote (patch.p(), width);
    *patch.p().lfoParameters.frequency = 4.0f;

    const auto audio = patch.hold (81, 1.05);
    const auto* x = audio.getReadPointer (0);
    const auto from = patch.samplesAt (0.25), to = patch.samplesAt (1.0);
    double power = 0.0;

    for (auto n = from; n < to; ++n)
        power += (double) x[n] * x[n] / (to - from);

    EXPECT_NEAR (power / (0.5 * 0.5 / 2.0), width, 0.005);
}

INSTANTIATE_TEST_SUITE_P (Lfo, LfoPulsewidth, ::testing::Values (0.0f, 0.25f, 0.5f, 0.75f, 1.0f),
                          [] (const auto& testCase) { return "Width" + std::to_string (juce::roundToInt (testCase.param * 100.0f)); });

/** Pulse width 1 leaves the square in its first half for the whole cycle, also in the sample in
    which the phase passes the end of the cycle (once a sample of silence per cycle): at 40 Hz on
    envelope 1's level, the note is exactly the note at level 1 without the LFO. */
TEST (Lfo, FullPulsewidthHoldsTheSquareThroughTheEndOfEveryCycle)
{
    StagePatch gated;
    squareGatesTheNote (gated.p(), 1.0f);
    *gated.p().lfoParameters.frequency = 40.0f;

    StagePatch plain;
    *plain.p().envelope1Parameters.level = 1.0f;

    const auto expected = plain.hold (69, 0.5);
    const auto audio = gated.hold (69, 0.5);

    for (int n = 0; n < audio.getNumSamples(); ++n)
        ASSERT_EQ (audio.getSample (0, n), expected.getSample (0, n)) << "sample " << n;
}

/** The one-pole step shared by glide and the random LFO: a step of twice the distance or more
    would swing ever wider, so it lands on the target; no time, or no number, means no smoothing. */
TEST (Lfo, SmoothingStepStaysFinite)
{
    using VoiceFunctions::applyGlide;

    EXPECT_EQ (applyGlide (1.0f, 0.0f, 0.0f, 88200.0f), 1.0f);
    EXPECT_EQ (applyGlide (1.0f, 0.0f, std::nanf (""), 88200.0f), 1.0f);
    EXPECT_EQ (applyGlide (1.0f, 0.0f, 1.0e-6f, 88200.0f), 1.0f);
    EXPECT_EQ (applyGlide (1.0f, 0.0f, 0.05f, 32000.0f), 1.0f);
    EXPECT_NEAR (applyGlide (1.0f, 0.0f, 100.0f, 88200.0f), 6.2831855 / 8820.0, 1.0e-7);
    EXPECT_EQ (applyGlide (1.0f, 0.5f, HUGE_VALF, 88200.0f), 0.5f);
}

TEST (Lfo, RandomWaveformWithPulsewidthZeroStaysFinite)
{
    StagePatch patch;
    modulateAmplitude (patch.p());
    *patch.p().lfoParameters.waveform = 5;
    *patch.p().lfoParameters.pulsewidth = 0.0f;
    *patch.p().lfoParameters.synchronize = false;
    *patch.p().lfoParameters.frequency = 100.0f;
    *patch.p().lfoParameters.envelopesLevel = 100.0f;

    const auto audio = patch.hold (69, 0.5);
    EXPECT_TRUE (isFinite (audio));
    EXPECT_GT (audio.getMagnitude (0, 0, audio.getNumSamples()), 0.01f);
}

//==============================================================================
/** Each modulation source switched on with an amount for one destination changes the sound;
    the same amount with the destination's routing switch off, or the source off, does not. */
struct RouteCase
{
    const char* name;
    std::function<void (TavrelinAudioProcessor&)> sourceOn;
    std::function<void (TavrelinAudioProcessor&, bool routed)> destination;
};

std::ostream& operator<< (std::ostream& stream, const RouteCase& row) { return stream << row.name; }

void lfoOn (TavrelinAudioProcessor& p)
{
    *p.lfoParameters.power = true;
    *p.lfoParameters.synchronize = false;
    *p.lfoParameters.frequency = 7.0f;
    *p.lfoParameters.level = 1.0f;
}

void envelope2On (TavrelinAudioProcessor& p)
{
    *p.envelope2Parameters.power = true;
    *p.envelope2Parameters.decay = 200.0f;
    *p.envelope2Parameters.sustain = 0.2f;
}

void velocityOn (TavrelinAudioProcessor& p) { *p.velocityParameters.power = true; }

template <typename Destinations>
auto transposeOf (Destinations TavrelinAudioProcessor::*group)
{
    return [group] (TavrelinAudioProcessor& p, bool routed)
    {
        auto& d = p.*group;
        *d.oscillatorsTranspose = 7.0f;
        *d.oscillator1Transpose = routed;
        *d.oscillator2Transpose = false;
        *d.oscillator3Transpose = false;
    };
}

template <typename Destinations>
auto cutoffOf (Destinations TavrelinAudioProcessor::*group)
{
    return [group] (TavrelinAudioProcessor& p, bool routed)
    {
        *p.filterParameters.power = true;
        *p.filterParameters.cutoff = 800.0f;
        *p.filterParameters.type = 1;
        *p.filterParameters.oscillator1 = routed;   // unrouted, the filter hears nothing
        *(p.*group).filterCutoff = 60.0f;
    };
}

template <typename Destinations>
auto phaseOf (Destinations TavrelinAudioProcessor::*group)
{
    return [group] (TavrelinAudioProcessor& p, bool routed)
    {
        auto& d = p.*group;
        *d.oscillatorsPhase = 50.0f;
        *d.oscillator1Phase = routed;
        *d.oscillator2Phase = false;
        *d.oscillator3Phase = false;
    };
}

template <typename Destinations>
auto envelopeLevelOf (Destinations TavrelinAudioProcessor::*group)
{
    return [group] (TavrelinAudioProcessor& p, bool routed)
    {
        auto& d = p.*group;
        *p.envelope1Parameters.level = 0.5f;
        *d.envelopesLevel = 50.0f;
        *d.envelope1Level = routed;
        *d.envelope2Level = false;
    };
}

template <typename Destinations>
auto shapeOf (Destinations TavrelinAudioProcessor::*group)
{
    return [group] (TavrelinAudioProcessor& p, bool routed)
    {
        auto& d = p.*group;
        *p.oscillator1Parameters.waveshaper = 3;
        *p.oscillator1Parameters.shape = 0.3f;
        *d.oscillatorsShape = 40.0f;
        *d.oscillator1Shape = routed;
        *d.oscillator2Shape = false;
    };
}

/** The LFO, itself modulated in rate or level, moving oscillator 1's transpose. */
template <typename Destinations>
auto lfoParameterOf (Destinations TavrelinAudioProcessor::*group, bool frequency)
{
    return [group, frequency] (TavrelinAudioProcessor& p, bool routed)
    {
        lfoOn (p);
        *p.lfoParameters.level = 0.2f;
        *p.lfoParameters.frequency = 2.0f;
        transposeOf (&TavrelinAudioProcessor::lfoParameters) (p, true);
        auto& destinations = p.*group;
        *(frequency ? destinations.lfoFrequency : destinations.lfoLevel) = routed ? 80.0f : 0.0f;
    };
}

juce::AudioBuffer<float> renderRoute (const RouteCase& row, bool sourceOn, bool routed)
{
    StagePatch patch;
    auto& p = patch.p();
    *p.oscillator1Parameters.waveform = 2;
    if (sourceOn)
        row.sourceOn (p);
    row.destination (p, routed);
    return patch.play (0.5, { { 0.0, juce::MidiMessage::noteOn (1, 57, (juce::uint8) 100) } });
}

double difference (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
{
    double sum = 0.0;
    for (int n = 0; n < a.getNumSamples(); ++n)
        sum += std::abs ((double) a.getSample (0, n) - (double) b.getSample (0, n));
    return sum / a.getNumSamples();
}

struct ModulationRoute : ::testing::TestWithParam<RouteCase> {};

TEST_P (ModulationRoute, ReachesItsDestinationOnlyWhenRouted)
{
    const auto& row = GetParam();
    const auto reference = renderRoute (row, false, true);

    EXPECT_GT (difference (renderRoute (row, true, true), reference), 0.005) << "routed";
    EXPECT_EQ (difference (renderRoute (row, true, false), renderRoute (row, false, false)), 0.0) << "unrouted";
}

using P = TavrelinAudioProcessor;

INSTANTIATE_TEST_SUITE_P (
    Modulation, ModulationRoute,
    ::testing::Values (RouteCase { "LfoTranspose", lfoOn, transposeOf (&P::lfoParameters) },
                       RouteCase { "LfoPhase", lfoOn, phaseOf (&P::lfoParameters) },
                       RouteCase { "LfoCutoff", lfoOn, cutoffOf (&P::lfoParameters) },
                       RouteCase { "LfoEnvelopeLevel", lfoOn, envelopeLevelOf (&P::lfoParameters) },
                       RouteCase { "Envelope2Transpose", envelope2On, transposeOf (&P::envelope2Parameters) },
                       RouteCase { "Envelope2Shape", envelope2On, shapeOf (&P::envelope2Parameters) },
                       RouteCase { "Envelope2Cutoff", envelope2On, cutoffOf (&P::envelope2Parameters) },
                       RouteCase { "Envelope2LfoFrequency", envelope2On, lfoParameterOf (&P::envelope2Parameters, true) },
                       RouteCase { "Envelope2LfoLevel", envelope2On, lfoParameterOf (&P::envelope2Parameters, false) },
                       RouteCase { "VelocityTranspose", velocityOn, transposeOf (&P::velocityParameters) },
                       RouteCase { "VelocityShape", velocityOn, shapeOf (&P::velocityParameters) },
                       RouteCase { "VelocityCutoff", velocityOn, cutoffOf (&P::velocityParameters) },
                       RouteCase { "VelocityLfoLevel", velocityOn, lfoParameterOf (&P::velocityParameters, false) }),
    [] (const auto& testCase) { return std::string (testCase.param.name); });

/** Velocity 127 with a transpose amount of 12 on oscillator 1: an octave up for the whole note. */
TEST (Modulation, VelocityTransposesByItsAmount)
{
    StagePatch patch;
    *patch.p().velocityParameters.power = true;
    *patch.p().velocityParameters.oscillatorsTranspose = 12.0f;
    *patch.p().velocityParameters.oscillator1Transpose = true;

    const auto audio = patch.play (0.3, { { 0.0, juce::MidiMessage::noteOn (1, 57, 1.0f) } });
    EXPECT_NEAR (patch.frequency (audio, 0.05, 0.3), 440.0, 0.5);
}

TEST (Modulation, AftertouchAndControllersTransposeOnceTheyArrive)
{
    for (const auto& [name, message] : { std::pair { "aftertouch", juce::MidiMessage::channelPressureChange (1, 127) },
                                         std::pair { "controller 1", juce::MidiMessage::controllerEvent (1, 1, 127) } })
    {
        StagePatch patch;
        auto& p = patch.p();
        *p.aftertouchParameters.power = true;
        *p.aftertouchParameters.oscillatorsTranspose = 12.0f;
        *p.aftertouchParameters.oscillator1Transpose = true;
        *p.controller1Parameters.ccNumber = 1;
        *p.controller1Parameters.power = true;
        *p.controller1Parameters.oscillatorsTranspose = 12.0f;
        *p.controller1Parameters.oscillator1Transpose = true;

        const auto audio = patch.play (0.4, { { 0.0, juce::MidiMessage::noteOn (1, 57, 1.0f) }, { 0.2, message } });
        EXPECT_NEAR (patch.frequency (audio, 0.05, 0.19), 220.0, 0.5) << name;
        // 127/128 of 12 semitones above 220 Hz.
        EXPECT_NEAR (patch.frequency (audio, 0.25, 0.4), 220.0 * std::pow (2.0, 127.0 / 128.0), 1.0) << name;
    }
}

//==============================================================================
/** A stage that is switched off drops the modulation routed to it rather than saving it up:
    switched on between blocks while velocity (127) modulates it, it plays exactly as when
    velocity was switched on at the same moment, with nothing gathered (once the whole sum came
    in its first sample: oscillator 2 jumped to +64 semitones for one sample). */
struct SwitchOnCase
{
    const char* name;
    void (*setUp) (TavrelinAudioProcessor&);
    juce::AudioParameterBool* (*stage) (TavrelinAudioProcessor&);
};

std::ostream& operator<< (std::ostream& stream, const SwitchOnCase& row) { return stream << row.name; }

template <typename Oscillator>
void velocityTransposes (TavrelinAudioProcessor& p, Oscillator& oscillator, int number)
{
    *p.oscillator1Parameters.level = 0.0f;
    *oscillator.waveform = 0;
    *oscillator.level = 0.5f;
    *p.velocityParameters.oscillatorsTranspose = 12.0f;
    *p.velocityParameters.oscillator1Transpose = number == 1;
    *p.velocityParameters.oscillator2Transpose = number == 2;
    *p.velocityParameters.oscillator3Transpose = number == 3;
}

struct SwitchedOnStage : ::testing::TestWithParam<SwitchOnCase> {};

TEST_P (SwitchedOnStage, StartsWithoutWhatWasRoutedToItWhileOff)
{
    const auto& row = GetParam();

    const auto render = [&row] (bool velocityOnWhileOff)
    {
        StagePatch patch;
        auto& p = patch.p();
        row.setUp (p);
        *row.stage (p) = false;
        *p.velocityParameters.power = velocityOnWhileOff;
        patch.play (0.1, { { 0.0, juce::MidiMessage::noteOn (1, 69, (juce::uint8) 127) } });

        *row.stage (p) = true;
        *p.velocityParameters.power = true;
        return patch.harness.render (patch.samplesAt (0.2));
    };

    const auto audio = render (true), expected = render (false);
    ASSERT_GT (expected.getMagnitude (0, 0, expected.getNumSamples()), 0.1f);

    for (int n = 0; n < audio.getNumSamples(); ++n)
        ASSERT_EQ (audio.getSample (0, n), expected.getSample (0, n)) << "sample " << n;
}

INSTANTIATE_TEST_SUITE_P (
    Modulation, SwitchedOnStage,
    ::testing::Values (SwitchOnCase { "Oscillator2Transpose",
                                      [] (P& p) { velocityTransposes (p, p.oscillator2Parameters, 2); },
                                      [] (P& p) { return p.oscillator2Parameters.power; } },
                       SwitchOnCase { "Oscillator3Transpose",
                                      [] (P& p) { velocityTransposes (p, p.oscillator3Parameters, 3); },
                                      [] (P& p) { return p.oscillator3Parameters.power; } },
                       SwitchOnCase { "Oscillator1Shape",
                                      [] (P& p)
                                      {
                                          // Its first sample plays at the phase offset, not at 0, where
                                          // every pulse width gives the same.
                                          *p.oscillator1Parameters.phase = 0.25f;
                                          *p.oscillator1Parameters.waveshaper = 3;
                                          *p.oscillator1Parameters.shape = 0.3f;
                                          *p.velocityParameters.oscillatorsShape = 40.0f;
                                      },
                                      [] (P& p) { return p.oscillator1Parameters.power; } },
                       SwitchOnCase { "FilterCutoff",
                                      [] (P& p)
                                      {
                                          *p.oscillator1Parameters.waveform = 2;
                                          *p.filterParameters.type = 1;
                                          *p.filterParameters.cutoff = 500.0f;
                                          *p.filterParameters.keyfollow = false;
                                          *p.velocityParameters.filterCutoff = 30.0f;
                                      },
                                      [] (P& p) { return p.filterParameters.power; } },
                       SwitchOnCase { "LfoFrequencyAndLevel",
                                      [] (P& p)
                                      {
                                          lfoOn (p);
                                          *p.lfoParameters.frequency = 2.0f;
                                          *p.lfoParameters.level = 0.0f;
                                          transposeOf (&P::lfoParameters) (p, true);
                                          *p.velocityParameters.lfoFrequency = 6.0f;
                                          *p.velocityParameters.lfoLevel = 50.0f;
                                      },
                                      [] (P& p) { return p.lfoParameters.power; } }),
    [] (const auto& testCase) { return std::string (testCase.param.name); });

//==============================================================================
/** The LFO as a rising ramp at 1 Hz on envelope 1's level: the level is 0.5 + 0.5 x the LFO
    output, which for "-1 to 1" is the fraction of the cycle the LFO has reached. */
void rampOnLevel (TavrelinAudioProcessor& p)
{
    modulateAmplitude (p);
    *p.lfoParameters.waveform = 2;
    *p.lfoParameters.synchronize = false;
    *p.lfoParameters.frequency = 1.0f;
}

/** The mean amplitude of oscillator 1 (level 0.5) over 50 ms around a time. */
double amplitudeAround (StagePatch& patch, const juce::AudioBuffer<float>& audio, double hertz, double time)
{
    return patch.amplitude (audio, hertz, time - 0.025, time + 0.025);
}

struct AmplitudeTypeCase
{
    const char* name;
    int type;
    double lowest, highest;     // the LFO's output at the start and at the end of its cycle
};

std::ostream& operator<< (std::ostream& stream, const AmplitudeTypeCase& row) { return stream << row.name; }

struct LfoAmplitudeType : ::testing::TestWithParam<AmplitudeTypeCase> {};

TEST_P (LfoAmplitudeType, SetsTheOutputRange)
{
    const auto& row = GetParam();
    StagePatch patch;
    rampOnLevel (patch.p());
    *patch.p().lfoParameters.amplitudeType = row.type;

    // The voice is new, so the LFO starts its cycle with the note.
    const auto audio = patch.hold (69, 1.0);

    for (const auto fraction : { 0.1, 0.4, 0.6, 0.9 })
    {
        const auto output = row.lowest + (row.highest - row.lowest) * fraction;
        EXPECT_NEAR (amplitudeAround (patch, audio, 440.0, fraction), 0.5 * (0.5 + 0.5 * output), 0.004) << "at " << fraction;
    }
}

INSTANTIATE_TEST_SUITE_P (Lfo, LfoAmplitudeType,
                          ::testing::Values (AmplitudeTypeCase { "MinusOneToOne", 0, -1.0, 1.0 },
                                             AmplitudeTypeCase { "ZeroToOne", 1, 0.0, 1.0 }),
                          [] (const auto& testCase) { return std::string (testCase.param.name); });

/** Key A (220 Hz) from 0 s, held; key B (440 Hz) from 0.2 s. With the 1 Hz ramp and a reset
    point of 0.5, the level tells where in its cycle the LFO is. */
struct ResetCase
{
    const char* name;
    bool reset;
    bool legato;
    float attackMilliseconds;
    double time;
    double expectedFraction;
};

std::ostream& operator<< (std::ostream& stream, const ResetCase& row) { return stream << row.name; }

struct LfoReset : ::testing::TestWithParam<ResetCase> {};

TEST_P (LfoReset, RestartsThePhaseAtTheResetPointForNotesThatTriggerTheEnvelopes)
{
    const auto& row = GetParam();
    StagePatch patch;
    auto& p = patch.p();
    rampOnLevel (p);
    *p.lfoParameters.reset = row.reset;
    *p.lfoParameters.resetPoint = 0.5f;
    *p.voicingParameters.legato = row.legato;
    *p.envelope1Parameters.attack = row.attackMilliseconds;

    const auto audio = patch.play (0.4, { { 0.0, juce::MidiMessage::noteOn (1, 57, 1.0f) },
                                          { 0.2, juce::MidiMessage::noteOn (1, 69, 1.0f) } });

    const auto hertz = row.time < 0.2 ? 220.0 : 440.0;
    EXPECT_NEAR (amplitudeAround (patch, audio, hertz, row.time), 0.5 * row.expectedFraction, 0.004);
}

INSTANTIATE_TEST_SUITE_P (
    Lfo, LfoReset,
    ::testing::Values (ResetCase { "OffRunsFreely", false, false, 0.0f, 0.3, 0.3 },
                       ResetCase { "OnRestartsAtEachNote", true, false, 0.0f, 0.3, 0.5 + 0.1 },
                       ResetCase { "OnButLegatoRunsOn", true, true, 0.0f, 0.3, 0.5 + 0.3 },
                       // The attack runs on the old phase; the reset comes as it ends, at 0.1 s.
                       ResetCase { "OnWaitsForTheAttack", true, false, 100.0f, 0.15, 0.5 + 0.05 }),
    [] (const auto& testCase) { return std::string (testCase.param.name); });

/** "Random" at 20 Hz with pulse width 0 (no smoothing) on envelope 1's level, over a square
    wave at 2 Hz whose first half cycle outlasts the LFO cycles measured: the output is
    0.5 x (0.5 + 0.5 x the held value), and steady while the value is held. */
TEST (Lfo, RandomDrawsOneValuePerCycleAndHoldsIt)
{
    StagePatch patch;
    auto& p = patch.p();
    modulateAmplitude (p);
    *p.lfoParameters.waveform = 5;
    *p.lfoParameters.pulsewidth = 0.0f;
    *p.lfoParameters.synchronize = false;
    *p.lfoParameters.frequency = 20.0f;
    *p.oscillator1Parameters.waveform = 3;
    *p.oscillator1Parameters.octave = -2;

    // Four whole cycles and the start of a fifth, each measured clear of its steps (and of the
    // first note's fade-in) by a few milliseconds.
    constexpr double cycle = 0.05, end = 4 * cycle + 0.02, margin = 0.008;
    const auto audio = patch.hold (0, end + 0.01);
    const auto* x = audio.getReadPointer (0);
    std::vector<double> held;

    for (int k = 0; k <= 4; ++k)
    {
        const auto start = k * cycle;
        const auto from = patch.samplesAt (start + margin), to = patch.samplesAt (std::min (start + cycle - margin, end));
        const auto [lowest, highest] = std::minmax_element (x + from, x + to);
        EXPECT_LT (*highest - *lowest, 1.0e-5f) << "cycle from " << start << " s";
        held.push_back (4.0 * *lowest - 1.0);
    }

    for (size_t i = 0; i < held.size(); ++i)
    {
        EXPECT_GE (held[i], -1.0 - 1.0e-4) << "cycle " << i;
        EXPECT_LE (held[i], 1.0 + 1.0e-4) << "cycle " << i;

        // Held values come in steps of 2 / 32767; two draws in a row alike are a 1 in 32768 chance.
        if (i > 0)
        {
            EXPECT_GT (std::abs (held[i] - held[i - 1]), 3.0e-5) << "cycle " << i << " drew no new value";
        }
    }

    // The last cycle plays the value drawn last.
    EXPECT_NEAR (held.back(), WaveformGenerator::getSampleAndHoldValue(), 1.0e-5);
}

//==============================================================================
/** Channel pressure and controller 2 (set to controller number 2): the two MIDI sources that
    reach the oscillators' phases and the envelopes' levels. Their messages follow the note-on,
    so that they reach the sounding voice. */
struct PressureSource
{
    const char* name;
    PhaseDestinations& (*destinations) (TavrelinAudioProcessor&);
    void (*setPower) (TavrelinAudioProcessor&, bool);
    juce::MidiMessage (*message) (int value);
};

std::ostream& operator<< (std::ostream& stream, const PressureSource& source) { return stream << source.name; }

const PressureSource aftertouch {
    "Aftertouch",
    [] (P& p) -> PhaseDestinations& { return p.aftertouchParameters; },
    [] (P& p, bool on) { *p.aftertouchParameters.power = on; },
    [] (int value) { return juce::MidiMessage::channelPressureChange (1, value); }
};

const PressureSource controller2 {
    "Controller2",
    [] (P& p) -> PhaseDestinations& { return p.controller2Parameters; },
    [] (P& p, bool on)
    {
        *p.controller2Parameters.ccNumber = 2;
        *p.controller2Parameters.power = on;
    },
    [] (int value) { return juce::MidiMessage::controllerEvent (1, 2, value); }
};

juce::AudioBuffer<float> playWithSource (StagePatch& patch, const PressureSource& source, int note, int value)
{
    return patch.play (0.3, { { 0.0, juce::MidiMessage::noteOn (1, note, 1.0f) }, { 0.0, source.message (value) } });
}

/** Oscillators 1 and 2 play the same sine at level 0.5, oscillator 2 a quarter cycle ahead.
    The source shifts the phases of those routed to it with an amount of 100, that is by its
    value (value / 128) in cycles, as far as the end of the phase range. Two sines d cycles apart
    sum to an amplitude of |cos (pi d)|. */
struct PhaseCase
{
    const char* name;
    int value;
    bool toOscillator1, toOscillator2;
    bool powered;
};

std::ostream& operator<< (std::ostream& stream, const PhaseCase& row) { return stream << row.name; }

struct PhaseFromSource : ::testing::TestWithParam<std::tuple<PressureSource, PhaseCase>> {};

TEST_P (PhaseFromSource, ShiftsTheRoutedOscillators)
{
    const auto& [source, row] = GetParam();
    StagePatch patch;
    auto& p = patch.p();
    *p.oscillator2Parameters.power = true;
    *p.oscillator2Parameters.waveform = 0;
    *p.oscillator2Parameters.phase = 0.25f;
    source.setPower (p, row.powered);
    auto& d = source.destinations (p);
    *d.oscillatorsPhase = 100.0f;
    *d.oscillator1Phase = row.toOscillator1;
    *d.oscillator2Phase = row.toOscillator2;
    *d.oscillator3Phase = false;

    const auto audio = playWithSource (patch, source, 69, row.value);

    const auto shift = row.powered ? row.value / 128.0 : 0.0;
    const auto phase1 = row.toOscillator1 ? shift : 0.0;
    const auto phase2 = std::min (1.0, 0.25 + (row.toOscillator2 ? shift : 0.0));
    const auto apart = phase1 - phase2;
    EXPECT_NEAR (patch.amplitude (audio, 440.0, 0.1, 0.3), std::abs (std::cos (juce::MathConstants<double>::pi * apart)), 0.005);
}

/** Envelope 1's level is 0.2; envelope 2, at level 0, transposes oscillator 1 by 12 semitones
    at full output. The source adds 50 x 0.5 hundredths (a quarter) to the routed levels: envelope
    1's raises the loudness, envelope 2's the pitch by 3 semitones. */
struct LevelCase
{
    const char* name;
    bool toEnvelope1, toEnvelope2;
};

std::ostream& operator<< (std::ostream& stream, const LevelCase& row) { return stream << row.name; }

struct EnvelopeLevelFromSource : ::testing::TestWithParam<std::tuple<PressureSource, LevelCase>> {};

TEST_P (EnvelopeLevelFromSource, RaisesTheRoutedLevels)
{
    const auto& [source, row] = GetParam();
    StagePatch patch;
    auto& p = patch.p();
    *p.envelope1Parameters.level = 0.2f;
    *p.envelope2Parameters.power = true;
    *p.envelope2Parameters.level = 0.0f;
    *p.envelope2Parameters.oscillatorsTranspose = 12.0f;
    source.setPower (p, true);
    auto& d = source.destinations (p);
    *d.envelopesLevel = 50.0f;
    *d.envelope1Level = row.toEnvelope1;
    *d.envelope2Level = row.toEnvelope2;

    const auto audio = playWithSource (patch, source, 57, 64);

    const auto hertz = noteInHertz (57.0 + (row.toEnvelope2 ? 12.0 * 0.25 : 0.0));
    EXPECT_NEAR (patch.frequency (audio, 0.1, 0.3), hertz, 0.3);
    EXPECT_NEAR (patch.amplitude (audio, hertz, 0.1, 0.3), 0.5 * (0.2 + (row.toEnvelope1 ? 0.25 : 0.0)), 0.003);
}

template <typename Case>
std::string sourceAndCaseName (const ::testing::TestParamInfo<std::tuple<PressureSource, Case>>& info)
{
    return std::string (std::get<0> (info.param).name) + std::get<1> (info.param).name;
}

INSTANTIATE_TEST_SUITE_P (
    Modulation, PhaseFromSource,
    ::testing::Combine (::testing::Values (aftertouch, controller2),
                        ::testing::Values (PhaseCase { "QuarterCycleAligns", 32, true, false, true },
                                           PhaseCase { "QuarterCycleOnOscillator2Cancels", 32, false, true, true },
                                           PhaseCase { "HalfCycle", 64, true, false, true },
                                           PhaseCase { "AlmostAWholeCycle", 127, true, false, true },
                                           PhaseCase { "BothUpToTheEndOfTheRange", 127, true, true, true },
                                           PhaseCase { "Unrouted", 32, false, false, true },
                                           PhaseCase { "SwitchedOff", 32, true, false, false })),
    sourceAndCaseName<PhaseCase>);

INSTANTIATE_TEST_SUITE_P (
    Modulation, EnvelopeLevelFromSource,
    ::testing::Combine (::testing::Values (aftertouch, controller2),
                        ::testing::Values (LevelCase { "Envelope1", true, false },
                                           LevelCase { "Envelope2", false, true },
                                           LevelCase { "Both", true, true },
                                           LevelCase { "Neither", false, false })),
    sourceAndCaseName<LevelCase>);
} // namespace
