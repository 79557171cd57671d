/*
 * Declares one struct per synth section or modulation source, each holding non-owning pointers to
 * its parameters and listing them through members(), which ParameterGroup uses to create,
 * register, save and restore them. Because members() returns std::tie references, the
 * createParameters call in each constructor fills the pointer fields themselves, taking
 * consecutive rows of the parameter table in tuple order. Each tuple must therefore list its
 * parameters in identifier order, and the groups must be constructed in the order of their
 * identifier blocks. The shared destination lists of ShapeDestinations and PhaseDestinations are
 * mixed in as bases and appended with std::tuple_cat, and Controller2Parameters alone reads in a
 * different order.
 */
#pragma once

#include "Parameters.h"

using BoolParameter = juce::AudioParameterBool;
using FloatParameter = juce::AudioParameterFloat;
using IntParameter = juce::AudioParameterInt;
using ChoiceParameter = juce::AudioParameterChoice;

/** The destinations that envelope 2, velocity and controller 1 modulate. */
struct ShapeDestinations
{
    FloatParameter* oscillatorsTranspose = nullptr;
    BoolParameter* oscillator1Transpose = nullptr;
    BoolParameter* oscillator2Transpose = nullptr;
    BoolParameter* oscillator3Transpose = nullptr;
    FloatParameter* oscillatorsShape = nullptr;
    BoolParameter* oscillator1Shape = nullptr;
    BoolParameter* oscillator2Shape = nullptr;
    FloatParameter* filterCutoff = nullptr;
    FloatParameter* lfoFrequency = nullptr;
    FloatParameter* lfoLevel = nullptr;

    /* Returns references to the ten pointer fields in the order of the source's destination rows,
       for example identifiers 59 to 68 under envelope 2; this order fixes which row each field
       receives, so it has to change together with the table. */
    auto destinations() noexcept
    {
        return std::tie (oscillatorsTranspose, oscillator1Transpose, oscillator2Transpose, oscillator3Transpose,
                         oscillatorsShape, oscillator1Shape, oscillator2Shape, filterCutoff, lfoFrequency, lfoLevel);
    }
};

/** The destinations that the LFO, aftertouch and controller 2 modulate. */
struct PhaseDestinations
{
    FloatParameter* oscillatorsTranspose = nullptr;
    BoolParameter* oscillator1Transpose = nullptr;
    BoolParameter* oscillator2Transpose = nullptr;
    BoolParameter* oscillator3Transpose = nullptr;
    FloatParameter* oscillatorsPhase = nullptr;
    BoolParameter* oscillator1Phase = nullptr;
    BoolParameter* oscillator2Phase = nullptr;
    BoolParameter* oscillator3Phase = nullptr;
    FloatParameter* filterCutoff = nullptr;
    FloatParameter* envelopesLevel = nullptr;
    BoolParameter* envelope1Level = nullptr;
    BoolParameter* envelope2Level = nullptr;

    /* Twelve references in the order of the source's destination rows, for example identifiers 79
       to 90 under the LFO, or 131 to 142 under controller 2. */
    auto destinations() noexcept
    {
        return std::tie (oscillatorsTranspose, oscillator1Transpose, oscillator2Transpose, oscillator3Transpose,
                         oscillatorsPhase, oscillator1Phase, oscillator2Phase, oscillator3Phase,
                         filterCutoff, envelopesLevel, envelope1Level, envelope2Level);
    }
};

struct VoicingParameters final : ParameterGroup<VoicingParameters>
{
    /* createParameters runs in the constructor body, after the default member initializers have
       set every pointer to nullptr; filling the pointers any earlier, such as from a base
       constructor, would let those initializers reset them. */
    explicit VoicingParameters (ParameterFactory& factory) { createParameters (factory); }

    FloatParameter* transpose = nullptr;
    BoolParameter* legato = nullptr;

    /* Takes identifiers 1 and 2. */
    auto members() noexcept { return std::tie (transpose, legato); }
};

struct GlideParameters final : ParameterGroup<GlideParameters>
{
    explicit GlideParameters (ParameterFactory& factory) { createParameters (factory); }

    ChoiceParameter* mode = nullptr;
    FloatParameter* time = nullptr;
    BoolParameter* oscillator1 = nullptr;
    BoolParameter* oscillator2 = nullptr;
    BoolParameter* oscillator3 = nullptr;

    /* Identifiers 3 to 7; the pointer's type selects the parameter class that createParameters
       requests from the factory, so it should agree with the row's kind, a choice for mode. */
    auto members() noexcept { return std::tie (mode, time, oscillator1, oscillator2, oscillator3); }
};

/** Oscillators 1 and 2: the two oscillators with a waveshaper. */
template <int number>
struct ShapedOscillatorParameters final : ParameterGroup<ShapedOscillatorParameters<number>>
{
    explicit ShapedOscillatorParameters (ParameterFactory& factory) { this->createParameters (factory); }

    BoolParameter* power = nullptr;
    IntParameter* octave = nullptr;
    FloatParameter* transpose = nullptr;
    FloatParameter* phase = nullptr;
    ChoiceParameter* waveform = nullptr;
    ChoiceParameter* waveshaper = nullptr;
    FloatParameter* shape = nullptr;
    FloatParameter* level = nullptr;

    /* Eight rows per instance, identifiers 8 to 15 for number 1 and 16 to 23 for number 2; the
       template argument only makes the two types distinct and is not used in the body. */
    auto members() noexcept { return std::tie (power, octave, transpose, phase, waveform, waveshaper, shape, level); }
};

using Oscillator1Parameters = ShapedOscillatorParameters<1>;
using Oscillator2Parameters = ShapedOscillatorParameters<2>;

struct Oscillator3Parameters final : ParameterGroup<Oscillator3Parameters>
{
    explicit Oscillator3Parameters (ParameterFactory& factory) { createParameters (factory); }

    BoolParameter* power = nullptr;
    IntParameter* octave = nullptr;
    FloatParameter* transpose = nullptr;
    FloatParameter* phase = nullptr;
    ChoiceParameter* waveform = nullptr;
    FloatParameter* level = nullptr;

    /* Identifiers 24 to 29: the same rows as the shaped oscillators without waveshaper and shape. */
    auto members() noexcept { return std::tie (power, octave, transpose, phase, waveform, level); }
};

/** The noise source. */
struct Oscillator4Parameters final : ParameterGroup<Oscillator4Parameters>
{
    explicit Oscillator4Parameters (ParameterFactory& factory) { createParameters (factory); }

    BoolParameter* power = nullptr;
    FloatParameter* level = nullptr;

    /* Identifiers 30 and 31. */
    auto members() noexcept { return std::tie (power, level); }
};

struct FilterParameters final : ParameterGroup<FilterParameters>
{
    explicit FilterParameters (ParameterFactory& factory) { createParameters (factory); }

    BoolParameter* power = nullptr;
    ChoiceParameter* type = nullptr;
    FloatParameter* cutoff = nullptr;
    FloatParameter* resonance = nullptr;
    FloatParameter* drive = nullptr;
    BoolParameter* keyfollow = nullptr;
    FloatParameter* mix = nullptr;
    BoolParameter* oscillator1 = nullptr;
    BoolParameter* oscillator2 = nullptr;
    BoolParameter* oscillator3 = nullptr;
    BoolParameter* oscillator4 = nullptr;
    BoolParameter* backward = nullptr;

    auto members() noexcept
    {
        /* Twelve rows, identifiers 32 to 43; the four oscillator switches follow mix and precede
           backward, as they do in the table. */
        return std::tie (power, type, cutoff, resonance, drive, keyfollow, mix,
                         oscillator1, oscillator2, oscillator3, oscillator4, backward);
    }
};

struct OutputParameters final : ParameterGroup<OutputParameters>
{
    explicit OutputParameters (ParameterFactory& factory) { createParameters (factory); }

    FloatParameter* gain = nullptr;

    /* A one-element tuple for identifier 44, so the same apply-based loops work on it. */
    auto members() noexcept { return std::tie (gain); }
};

/** The seven controls that both envelopes have. */
struct EnvelopeControls
{
    BoolParameter* power = nullptr;
    FloatParameter* sensitivity = nullptr;
    FloatParameter* attack = nullptr;
    FloatParameter* decay = nullptr;
    FloatParameter* sustain = nullptr;
    FloatParameter* release = nullptr;
    FloatParameter* level = nullptr;

    /* The seven references in the order that both envelopes' first rows use: identifiers 45 to 51
       for envelope 1 and 52 to 58 for envelope 2. */
    auto controls() noexcept { return std::tie (power, sensitivity, attack, decay, sustain, release, level); }
};

struct Envelope1Parameters final : ParameterGroup<Envelope1Parameters>, EnvelopeControls
{
    explicit Envelope1Parameters (ParameterFactory& factory) { createParameters (factory); }

    auto members() noexcept { return controls(); }
};

struct Envelope2Parameters final : ParameterGroup<Envelope2Parameters>, EnvelopeControls, ShapeDestinations
{
    explicit Envelope2Parameters (ParameterFactory& factory) { createParameters (factory); }

    /* Envelope controls first, then the ten shape destinations, giving seventeen rows, identifiers
       52 to 68. */
    auto members() noexcept { return std::tuple_cat (controls(), destinations()); }
};

struct LFOParameters final : ParameterGroup<LFOParameters>, PhaseDestinations
{
    explicit LFOParameters (ParameterFactory& factory) { createParameters (factory); }

    BoolParameter* power = nullptr;
    ChoiceParameter* waveform = nullptr;
    FloatParameter* pulsewidth = nullptr;
    FloatParameter* frequency = nullptr;
    FloatParameter* fadeIn = nullptr;
    FloatParameter* level = nullptr;
    BoolParameter* synchronize = nullptr;
    BoolParameter* reset = nullptr;
    FloatParameter* resetPoint = nullptr;
    ChoiceParameter* amplitudeType = nullptr;

    auto members() noexcept
    {
        /* Ten LFO controls at identifiers 69 to 78, then the twelve phase destinations at 79 to
           90. */
        return std::tuple_cat (std::tie (power, waveform, pulsewidth, frequency, fadeIn, level,
                                         synchronize, reset, resetPoint, amplitudeType),
                               destinations());
    }
};

struct PitchwheelParameters final : ParameterGroup<PitchwheelParameters>
{
    explicit PitchwheelParameters (ParameterFactory& factory) { createParameters (factory); }

    FloatParameter* bendUp = nullptr;
    FloatParameter* bendDown = nullptr;

    /* Identifiers 91 and 92, the rows named PB + and PB -. */
    auto members() noexcept { return std::tie (bendUp, bendDown); }
};

/** A modulation source with a power switch in front of its destinations. */
template <typename Destinations>
struct SwitchedSourceParameters : ParameterGroup<SwitchedSourceParameters<Destinations>>, Destinations
{
    /* this-> is needed because ParameterGroup and Destinations depend on the template argument, so
       their members are not found by plain name lookup. */
    explicit SwitchedSourceParameters (ParameterFactory& factory) { this->createParameters (factory); }

    BoolParameter* power = nullptr;

    /* Power first, then the destinations: velocity takes identifiers 93 to 103 and aftertouch 104
       to 116. */
    auto members() noexcept { return std::tuple_cat (std::tie (power), this->destinations()); }
};

struct VelocityParameters final : SwitchedSourceParameters<ShapeDestinations>
{
    using SwitchedSourceParameters::SwitchedSourceParameters;
};

struct AftertouchParameters final : SwitchedSourceParameters<PhaseDestinations>
{
    using SwitchedSourceParameters::SwitchedSourceParameters;
};

struct Controller1Parameters final : ParameterGroup<Controller1Parameters>, ShapeDestinations
{
    explicit Controller1Parameters (ParameterFactory& factory) { createParameters (factory); }

    IntParameter* ccNumber = nullptr;
    BoolParameter* power = nullptr;

    /* The controller number comes before the power switch here, matching identifiers 117 and 118,
       followed by destinations 119 to 128. */
    auto members() noexcept { return std::tuple_cat (std::tie (ccNumber, power), destinations()); }
};

struct Controller2Parameters final : ParameterGroup<Controller2Parameters>, PhaseDestinations
{
    explicit Controller2Parameters (ParameterFactory& factory) { createParameters (factory); }

    IntParameter* ccNumber = nullptr;
    BoolParameter* power = nullptr;

    /* Creation, registration and writing follow this identifier order, 129 then 130; readFromXml
       picks up the readOrder defined below instead, which hides the base class's default. */
    auto members() noexcept { return std::tuple_cat (std::tie (ccNumber, power), destinations()); }

    /** Restores the power switch before the controller number; hosts that record the
        restore as automation have always seen them in this order. */
    auto readOrder() noexcept { return std::tuple_cat (std::tie (power, ccNumber), destinations()); }
};
