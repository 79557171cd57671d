// How much each modulation source moves each of its destinations, measured in the destination's
// own unit on the rendered note: semitones of transpose, hundredths of a cycle of phase,
// hundredths of the shape range, semitones of cutoff (1.195894 per unit of amount), hertz of LFO
// rate, hundredths of the LFO and envelope levels. Each source holds one value for the whole
// note, so every destination receives amount x value.

#include <gtest/gtest.h>

#include "StagePatch.h"

#include <cmath>
#include <functional>

namespace
{
using P = TavrelinAudioProcessor;
using Events = std::vector<std::pair<double, juce::MidiMessage>>;

/** Every measurement plays note 57 (220 Hz), and looks at it once it has settled. */
constexpr int note = 57;
constexpr double noteHertz = 220.0, from = 0.1, to = 0.3;

// The values the sources hold while the note plays.
constexpr double velocityValue = 64.0 / 127.0;  // note-on velocity 64
constexpr double aftertouchValue = 0.75;        // channel pressure 96
constexpr double controller1Value = 0.5;        // controller 1 at 64
constexpr double controller2Value = 0.25;       // controller 2 at 32
constexpr double envelope2Value = 0.6;          // its sustain level, reached at once
constexpr double lfoValue = 0.4;                // a slow square at level 0.4, in its upper half

constexpr double semitonesPerCutoffUnit = 1.195894;

juce::MidiMessage noteOn() { return juce::MidiMessage::noteOn (1, note, (juce::uint8) 64); }

/** A modulation source, switched on with its value. The MIDI message that sets the value of a
    MIDI source follows the note-on, so that it reaches the sounding voice. */
struct Source
{
    const char* name;
    void (*switchOn) (P&);
    Events (*events)();
    ShapeDestinations* (*shapeDestinations) (P&);
    PhaseDestinations* (*phaseDestinations) (P&);
};

const Source velocity {
    "Velocity",
    [] (P& p) { *p.velocityParameters.power = true; },
    [] { return Events { { 0.0, noteOn() } }; },
    [] (P& p) -> ShapeDestinations* { return &p.velocityParameters; },
    nullptr
};

const Source aftertouch {
    "Aftertouch",
    [] (P& p) { *p.aftertouchParameters.power = true; },
    [] { return Events { { 0.0, noteOn() }, { 0.0, juce::MidiMessage::channelPressureChange (1, 96) } }; },
    nullptr,
    [] (P& p) -> PhaseDestinations* { return &p.aftertouchParameters; }
};

const Source controller1 {
    "Controller1",
    [] (P& p)
    {
        *p.controller1Parameters.ccNumber = 1;
        *p.controller1Parameters.power = true;
    },
    [] { return Events { { 0.0, noteOn() }, { 0.0, juce::MidiMessage::controllerEvent (1, 1, 64) } }; },
    [] (P& p) -> ShapeDestinations* { return &p.controller1Parameters; },
    nullptr
};

const Source controller2 {
    "Controller2",
    [] (P& p)
    {
        *p.controller2Parameters.ccNumber = 2;
        *p.controller2Parameters.power = true;
    },
    [] { return Events { { 0.0, noteOn() }, { 0.0, juce::MidiMessage::controllerEvent (1, 2, 32) } }; },
    nullptr,
    [] (P& p) -> PhaseDestinations* { return &p.controller2Parameters; }
};

const Source envelope2 {
    "Envelope2",
    [] (P& p)
    {
        auto& e = p.envelope2Parameters;
        *e.power = true;
        *e.attack = 0.0f;
        *e.decay = 0.0f;
        *e.sustain = 0.6f;
        *e.level = 1.0f;
    },
    [] { return Events { { 0.0, noteOn() } }; },
    [] (P& p) -> ShapeDestinations* { return &p.envelope2Parameters; },
    nullptr
};

const Source lfo {
    "Lfo",
    [] (P& p)
    {
        auto& l = p.lfoParameters;
        *l.power = true;
        *l.synchronize = false;
        *l.frequency = 0.01f;   // the upper half of the square lasts 50 s
        *l.waveform = 4;
        *l.level = 0.4f;
    },
    [] { return Events { { 0.0, noteOn() } }; },
    nullptr,
    [] (P& p) -> PhaseDestinations* { return &p.lfoParameters; }
};

enum class Destination
{
    transpose1, transpose2, transpose3, phase1, phase2, phase3, shape1, shape2,
    cutoff, lfoFrequency, lfoLevel, envelope1Level, envelope2Level
};

struct AmountCase
{
    const Source* source;
    const char* name;
    Destination destination;
    float amount;
    double expected;    // in the destination's unit
};

std::ostream& operator<< (std::ostream& stream, const AmountCase& row) { return stream << row.source->name << " " << row.name; }

//==============================================================================
int oscillatorOf (Destination d)
{
    if (d == Destination::transpose2 || d == Destination::phase2 || d == Destination::shape2)
        return 2;

    return d == Destination::transpose3 || d == Destination::phase3 ? 3 : 1;
}

template <typename Destinations>
void routeTranspose (Destinations& d, int oscillator, float amount)
{
    *d.oscillatorsTranspose = amount;
    *d.oscillator1Transpose = oscillator == 1;
    *d.oscillator2Transpose = oscillator == 2;
    *d.oscillator3Transpose = oscillator == 3;
}

void routePhase (PhaseDestinations& d, int oscillator, float amount)
{
    *d.oscillatorsPhase = amount;
    *d.oscillator1Phase = oscillator == 1;
    *d.oscillator2Phase = oscillator == 2;
    *d.oscillator3Phase = oscillator == 3;
}

/** The source's amount for the row's destination, routed to that destination alone. */
void setAmount (P& p, const AmountCase& row)
{
    auto* shapeSide = row.source->shapeDestinations != nullptr ? row.source->shapeDestinations (p) : nullptr;
    auto* phaseSide = row.source->phaseDestinations != nullptr ? row.source->phaseDestinations (p) : nullptr;
    const auto oscillator = oscillatorOf (row.destination);

    switch (row.destination)
    {
        case Destination::transpose1:
        case Destination::transpose2:
        case Destination::transpose3:
            if (shapeSide != nullptr)
                routeTranspose (*shapeSide, oscillator, row.amount);
            else
                routeTranspose (*phaseSide, oscillator, row.amount);
            break;

        case Destination::phase1:
        case Destination::phase2:
        case Destination::phase3:
            routePhase (*phaseSide, oscillator, row.amount);
            break;

        case Destination::shape1:
        case Destination::shape2:
            *shapeSide->oscillatorsShape = row.amount;
            *shapeSide->oscillator1Shape = oscillator == 1;
            *shapeSide->oscillator2Shape = oscillator == 2;
            break;

        case Destination::cutoff:
            *(shapeSide != nullptr ? shapeSide->filterCutoff : phaseSide->filterCutoff) = row.amount;
            break;

        case Destination::lfoFrequency: *shapeSide->lfoFrequency = row.amount; break;
        case Destination::lfoLevel: *shapeSide->lfoLevel = row.amount; break;

        case Destination::envelope1Level:
        case Destination::envelope2Level:
            *phaseSide->envelopesLevel = row.amount;
            *phaseSide->envelope1Level = row.destination == Destination::envelope1Level;
            *phaseSide->envelope2Level = row.destination == Destination::envelope2Level;
            break;
    }
}

/** Renders the note on a patch that the instrument (what makes the destination audible) sets
    up, with the row's source switched on and modulating, or switched off. */
juce::AudioBuffer<float> render (const AmountCase& row, bool modulated, const std::function<void (P&)>& instrument)
{
    StagePatch patch;
    auto& p = patch.p();
    instrument (p);

    if (modulated)
    {
        row.source->switchOn (p);
        setAmount (p, row);
    }

    return patch.play (to, row.source->events());
}

int samplesAt (double seconds) { return juce::roundToInt (seconds * 44100.0); }

double amplitudeOf (const juce::AudioBuffer<float>& audio)
{
    return sineAmplitude (audio, 44100.0, noteHertz, samplesAt (from), samplesAt (to) - samplesAt (from));
}

double frequencyOf (const juce::AudioBuffer<float>& audio) { return frequencyBetween (audio, 44100.0, from, to); }

double semitonesOf (const juce::AudioBuffer<float>& audio) { return 12.0 * std::log2 (frequencyOf (audio) / noteHertz); }

//==============================================================================
// The instruments: each makes one destination audible in oscillator 1, 2 or 3.

/** One oscillator alone, a sine at level 0.5. */
std::function<void (P&)> solo (int oscillator)
{
    return [oscillator] (P& p)
    {
        *p.oscillator1Parameters.power = oscillator == 1;
        *p.oscillator2Parameters.power = oscillator == 2;
        *p.oscillator3Parameters.power = oscillator == 3;
        *p.oscillator2Parameters.waveform = 0;
        *p.oscillator3Parameters.waveform = 0;
        *p.oscillator2Parameters.level = 0.5f;
        *p.oscillator3Parameters.level = 0.5f;
    };
}

/** The oscillator at shape 0, ring-modulated by the other shaped oscillator (silent, an octave
    lower): the note keeps 1 - shape of its amplitude, the rest goes to sidebands at half and
    one and a half times its frequency. */
template <typename Heard, typename Other>
void ringModulate (Heard& heard, Other& other)
{
    *heard.power = true;
    *heard.waveshaper = 6;
    *heard.shape = 0.0f;
    *heard.level = 0.5f;
    *heard.waveform = 0;
    *other.power = true;
    *other.waveshaper = 0;
    *other.level = 0.0f;
    *other.transpose = -12.0f;
    *other.waveform = 0;
}

std::function<void (P&)> ringModulated (int oscillator)
{
    return [oscillator] (P& p)
    {
        if (oscillator == 1)
            ringModulate (p.oscillator1Parameters, p.oscillator2Parameters);
        else
            ringModulate (p.oscillator2Parameters, p.oscillator1Parameters);
    };
}

/** The 12 dB low-pass, its cutoff the row's expected number of semitones below the note. */
std::function<void (P&)> lowPassBelowTheNote (double semitones, bool filtered)
{
    return [semitones, filtered] (P& p)
    {
        auto& f = p.filterParameters;
        *f.power = filtered;
        *f.type = 1;
        *f.keyfollow = false;
        *f.cutoff = (float) (noteHertz * std::pow (2.0, -semitones / 12.0));
    };
}

/** The cutoff at which the 12 dB low-pass (a bilinear Butterworth section prewarped at its
    cutoff, at the voice's rate) passes the note with the given gain. */
double lowPassCutoff (double gain)
{
    constexpr double voiceRate = 88200.0;
    const auto pi = juce::MathConstants<double>::pi;
    const auto omega = std::pow (1.0 / (gain * gain) - 1.0, 0.25);
    return voiceRate / pi * std::atan (std::tan (pi * noteHertz / voiceRate) / omega);
}

constexpr float lfoBaseHertz = 2.0f;

/** A 2 Hz rising ramp from 0 to 1 shifts oscillator 1's phase by a whole cycle per LFO cycle,
    seamlessly: the note sounds higher by the LFO's rate in hertz. */
void lfoRateShiftsThePitch (P& p)
{
    auto& l = p.lfoParameters;
    *l.power = true;
    *l.synchronize = false;
    *l.frequency = lfoBaseHertz;
    *l.waveform = 2;
    *l.amplitudeType = 1;
    *l.level = 1.0f;
    routePhase (l, 1, 100.0f);
}

/** A slow square at level 0 transposing oscillator 1 by 24 semitones at full level. */
void lfoLevelTransposes (P& p)
{
    auto& l = p.lfoParameters;
    *l.power = true;
    *l.synchronize = false;
    *l.frequency = 0.01f;
    *l.waveform = 4;
    *l.level = 0.0f;
    routeTranspose (l, 1, 24.0f);
}

/** Envelope 1 at level 0.2. */
void envelope1AtAFifth (P& p) { *p.envelope1Parameters.level = 0.2f; }

/** Envelope 2 held at level 0 transposing oscillator 1 by 12 semitones at full level. */
void envelope2LevelTransposes (P& p)
{
    auto& e = p.envelope2Parameters;
    *e.power = true;
    *e.attack = 0.0f;
    *e.decay = 0.0f;
    *e.sustain = 1.0f;
    *e.level = 0.0f;
    routeTranspose (e, 1, 12.0f);
}

double wrappedCycles (double radians)
{
    const auto cycles = radians / juce::MathConstants<double>::twoPi;
    return cycles - std::floor (cycles);
}

/** The modulation that reached the destination, in its unit. */
double measure (const AmountCase& row)
{
    const auto oscillator = oscillatorOf (row.destination);

    switch (row.destination)
    {
        case Destination::transpose1:
        case Destination::transpose2:
        case Destination::transpose3:
            return semitonesOf (render (row, true, solo (oscillator)));

        case Destination::phase1:
        case Destination::phase2:
        case Destination::phase3:
        {
            const auto phaseOf = [] (const juce::AudioBuffer<float>& audio)
            { return sinePhase (audio, 44100.0, noteHertz, samplesAt (from), samplesAt (to) - samplesAt (from)); };

            return 100.0 * wrappedCycles (phaseOf (render (row, true, solo (oscillator))) - phaseOf (render (row, false, solo (oscillator))));
        }

        case Destination::shape1:
        case Destination::shape2:
            return 100.0 * (1.0 - amplitudeOf (render (row, true, ringModulated (oscillator)))
                                      / amplitudeOf (render (row, false, ringModulated (oscillator))));

        case Destination::cutoff:
        {
            StagePatch probe;
            lowPassBelowTheNote (row.expected, true) (probe.p());
            const auto base = (double) probe.p().filterParameters.cutoff->get();

            const auto gain = amplitudeOf (render (row, true, lowPassBelowTheNote (row.expected, true)))
                            / amplitudeOf (render (row, false, lowPassBelowTheNote (row.expected, false)));
            return 12.0 * std::log2 (lowPassCutoff (gain) / base);
        }

        case Destination::lfoFrequency:
        {
            StagePatch probe;
            lfoRateShiftsThePitch (probe.p());
            const auto base = (double) probe.p().lfoParameters.frequency->get();
            return frequencyOf (render (row, true, lfoRateShiftsThePitch)) - noteHertz - base;
        }

        case Destination::lfoLevel:
            return 100.0 * semitonesOf (render (row, true, lfoLevelTransposes)) / 24.0;

        case Destination::envelope1Level:
            return 100.0 * 0.2 * (amplitudeOf (render (row, true, envelope1AtAFifth))
                                  / amplitudeOf (render (row, false, envelope1AtAFifth)) - 1.0);

        case Destination::envelope2Level:
            return 100.0 * semitonesOf (render (row, true, envelope2LevelTransposes)) / 12.0;
    }

    return 0.0;
}

/** Semitones to 0.005, hertz to 0.005, hundredths to 0.02. */
double toleranceFor (Destination d)
{
    switch (d)
    {
        case Destination::transpose1: case Destination::transpose2: case Destination::transpose3:
        case Destination::cutoff: case Destination::lfoFrequency:
            return 0.005;
        case Destination::phase1: case Destination::phase2: case Destination::phase3:
        case Destination::shape1: case Destination::shape2:
        case Destination::lfoLevel: case Destination::envelope1Level: case Destination::envelope2Level:
            return 0.02;
    }

    return 0.0;
}

struct ModulationAmount : ::testing::TestWithParam<AmountCase> {};

TEST_P (ModulationAmount, ReachesItsDestinationAsAmountTimesTheSourceValue)
{
    const auto& row = GetParam();
    EXPECT_NEAR (measure (row), row.expected, toleranceFor (row.destination));
}

std::string caseName (const ::testing::TestParamInfo<AmountCase>& info) { return info.param.name; }

using D = Destination;

INSTANTIATE_TEST_SUITE_P (
    Velocity, ModulationAmount,
    ::testing::Values (AmountCase { &velocity, "TransposeOscillator1", D::transpose1, 12.0f, 12 * velocityValue },
                       AmountCase { &velocity, "ShapeOscillator1", D::shape1, 60.0f, 60 * velocityValue },
                       AmountCase { &velocity, "Cutoff", D::cutoff, 30.0f, 30 * velocityValue * semitonesPerCutoffUnit },
                       AmountCase { &velocity, "LfoFrequency", D::lfoFrequency, 8.0f, 8 * velocityValue },
                       AmountCase { &velocity, "LfoLevel", D::lfoLevel, 50.0f, 50 * velocityValue }),
    caseName);

INSTANTIATE_TEST_SUITE_P (
    Controller1, ModulationAmount,
    ::testing::Values (AmountCase { &controller1, "TransposeOscillator2", D::transpose2, 20.0f, 20 * controller1Value },
                       AmountCase { &controller1, "ShapeOscillator2", D::shape2, 70.0f, 70 * controller1Value },
                       AmountCase { &controller1, "Cutoff", D::cutoff, 40.0f, 40 * controller1Value * semitonesPerCutoffUnit },
                       AmountCase { &controller1, "LfoFrequency", D::lfoFrequency, 10.0f, 10 * controller1Value },
                       AmountCase { &controller1, "LfoLevel", D::lfoLevel, 30.0f, 30 * controller1Value }),
    caseName);

INSTANTIATE_TEST_SUITE_P (
    Envelope2, ModulationAmount,
    ::testing::Values (AmountCase { &envelope2, "TransposeOscillator3", D::transpose3, 15.0f, 15 * envelope2Value },
                       AmountCase { &envelope2, "ShapeOscillator1", D::shape1, 50.0f, 50 * envelope2Value },
                       AmountCase { &envelope2, "Cutoff", D::cutoff, 25.0f, 25 * envelope2Value * semitonesPerCutoffUnit },
                       AmountCase { &envelope2, "LfoFrequency", D::lfoFrequency, 5.0f, 5 * envelope2Value },
                       AmountCase { &envelope2, "LfoLevel", D::lfoLevel, 40.0f, 40 * envelope2Value }),
    caseName);

INSTANTIATE_TEST_SUITE_P (
    Aftertouch, ModulationAmount,
    ::testing::Values (AmountCase { &aftertouch, "TransposeOscillator1", D::transpose1, 8.0f, 8 * aftertouchValue },
                       AmountCase { &aftertouch, "PhaseOscillator1", D::phase1, 40.0f, 40 * aftertouchValue },
                       AmountCase { &aftertouch, "Cutoff", D::cutoff, 20.0f, 20 * aftertouchValue * semitonesPerCutoffUnit },
                       AmountCase { &aftertouch, "Envelope1Level", D::envelope1Level, 40.0f, 40 * aftertouchValue },
                       AmountCase { &aftertouch, "Envelope2Level", D::envelope2Level, 60.0f, 60 * aftertouchValue }),
    caseName);

INSTANTIATE_TEST_SUITE_P (
    Controller2, ModulationAmount,
    ::testing::Values (AmountCase { &controller2, "TransposeOscillator2", D::transpose2, 24.0f, 24 * controller2Value },
                       AmountCase { &controller2, "PhaseOscillator2", D::phase2, 100.0f, 100 * controller2Value },
                       AmountCase { &controller2, "Cutoff", D::cutoff, 60.0f, 60 * controller2Value * semitonesPerCutoffUnit },
                       AmountCase { &controller2, "Envelope1Level", D::envelope1Level, 80.0f, 80 * controller2Value },
                       AmountCase { &controller2, "Envelope2Level", D::envelope2Level, 100.0f, 100 * controller2Value }),
    caseName);

INSTANTIATE_TEST_SUITE_P (
    Lfo, ModulationAmount,
    ::testing::Values (AmountCase { &lfo, "TransposeOscillator3", D::transpose3, 20.0f, 20 * lfoValue },
                       AmountCase { &lfo, "PhaseOscillator3", D::phase3, 50.0f, 50 * lfoValue },
                       AmountCase { &lfo, "Cutoff", D::cutoff, 40.0f, 40 * lfoValue * semitonesPerCutoffUnit },
                       AmountCase { &lfo, "Envelope1Level", D::envelope1Level, 50.0f, 50 * lfoValue },
                       AmountCase { &lfo, "Envelope2Level", D::envelope2Level, 75.0f, 75 * lfoValue }),
    caseName);
} // namespace
