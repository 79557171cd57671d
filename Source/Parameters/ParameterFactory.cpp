#include "ParameterFactory.h"

juce::RangedAudioParameter* ParameterFactory::create (const ParameterSpec& spec) const
{
    const juce::ParameterID id { juce::String (spec.id), 0 };
    const juce::String name (spec.name);

    switch (spec.kind)
    {
        case ParameterKind::boolean:
            return new juce::AudioParameterBool (id, name, spec.defaultValue >= 0.5f);

        case ParameterKind::stepped:
            return new juce::AudioParameterFloat (id, name, spec.minimum, spec.maximum, spec.defaultValue);

        case ParameterKind::continuous:
            return new juce::AudioParameterFloat (id, name,
                                                  juce::NormalisableRange<float> (spec.minimum, spec.maximum, 0.0f, spec.skew),
                                                  spec.defaultValue);

        case ParameterKind::integer:
            return new juce::AudioParameterInt (id, name, (int) spec.minimum, (int) spec.maximum, (int) spec.defaultValue);

        case ParameterKind::choice:
            jassert (spec.choices != ChoiceList::none);
            return new juce::AudioParameterChoice (id, name, *choiceLists[(size_t) spec.choices - 1], (int) spec.defaultValue);
    }

    jassertfalse;
    return nullptr;
}
