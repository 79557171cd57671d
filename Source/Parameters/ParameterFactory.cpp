/*
 * Turns one table entry into a framework parameter chosen by spec.kind. Switches become
 * FiniteBoolParameter. Float, whole-number and choice parameters become NumberKeepingParameter, so
 * a normalised value that is not a number leaves the held value in place. Float parameters read a
 * host's typed text through numberAtStartOf.
 */
#include "ParameterFactory.h"

#include "FiniteParameters.h"
#include "NumberText.h"

namespace
{
/** A host's text for a float parameter: the number it begins with, or 0 when it begins with none. */
juce::AudioParameterFloatAttributes floatAttributes()
{
    return juce::AudioParameterFloatAttributes().withValueFromStringFunction (
        [] (const juce::String& text) { return (float) numberAtStartOf (text); });
}
} // namespace

juce::RangedAudioParameter* ParameterFactory::create (const ParameterSpec& spec) const
{
    // Every parameter gets version hint 0.
    const juce::ParameterID id { juce::String (spec.id), 0 };
    const juce::String name (spec.name);

    switch (spec.kind)
    {
        case ParameterKind::boolean:
            // A default of 0.5 or more is on, so 0.4 is off.
            return new FiniteBoolParameter (id, name, spec.defaultValue >= 0.5f);

        case ParameterKind::stepped:
            // The range that the framework gives a float made from its bounds alone.
            return new NumberKeepingParameter<juce::AudioParameterFloat> (
                id, name, juce::NormalisableRange<float> (spec.minimum, spec.maximum, 0.01f), spec.defaultValue,
                floatAttributes());

        // An interval of 0 leaves values unquantised, and spec.skew shapes the mapping.
        case ParameterKind::continuous:
            return new NumberKeepingParameter<juce::AudioParameterFloat> (
                id, name, juce::NormalisableRange<float> (spec.minimum, spec.maximum, 0.0f, spec.skew), spec.defaultValue,
                floatAttributes());

        // The casts truncate toward zero, so a bound of 2.9 becomes 2.
        case ParameterKind::integer:
            return new NumberKeepingParameter<juce::AudioParameterInt> (id, name, (int) spec.minimum, (int) spec.maximum,
                                                                        (int) spec.defaultValue);

        case ParameterKind::choice:
            // choiceLists has no entry for ChoiceList::none, so list n is entry n - 1.
            jassert (spec.choices != ChoiceList::none);
            return new NumberKeepingParameter<juce::AudioParameterChoice> (
                id, name, *choiceLists[(size_t) spec.choices - 1], (int) spec.defaultValue);
    }

    // Reached only when spec.kind matches no case; next() then asserts on the null.
    jassertfalse;
    return nullptr;
}
