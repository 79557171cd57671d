/*
 * Encodes parameters as attributes of one XML element, each named by its identifier, and restores
 * them with defaults from the parameter table when an attribute is absent. Switches and choices go
 * through readInt, while whole numbers and floats go through readDouble, which also clamps and
 * rejects non-finite values.
 */
#include "ParameterState.h"

#include "ParameterSpec.h"

namespace
{
juce::Identifier attributeName (const juce::RangedAudioParameter& parameter)
{
    return parameter.getParameterID();
}

float missingValue (const juce::RangedAudioParameter& parameter) noexcept
{
    // The identifier text is parsed as a number to find the row; for identifier "118" this gives
    // 1.0, the missing value of the controller 1 power switch.
    return parameterSpec (parameter.getParameterID().getIntValue()).missingStateValue;
}

/** A double attribute as written by a double, limited to the parameter's range. A value
    that is not a finite number (hand-edited or damaged state) counts as missing. */
double readDouble (const juce::XmlElement& state, const juce::RangedAudioParameter& parameter)
{
    const auto fallback = (double) missingValue (parameter);
    const auto value = state.getDoubleAttribute (attributeName (parameter), fallback);
    const auto& range = parameter.getNormalisableRange();

    // For example, a stored 30 on a range of -12 to 12 restores 12, and a stored NaN restores the
    // missing value.
    return juce::jlimit ((double) range.start, (double) range.end, std::isfinite (value) ? value : fallback);
}

int readInt (const juce::XmlElement& state, const juce::RangedAudioParameter& parameter)
{
    // The fallback is rounded, so a missing switch restores 1 or 0; this value is not clamped
    // here.
    return state.getIntAttribute (attributeName (parameter), juce::roundToInt (missingValue (parameter)));
}
} // namespace

namespace ParameterState
{
void write (juce::XmlElement& state, const juce::AudioParameterBool& parameter)
{
    state.setAttribute (attributeName (parameter), parameter.get() ? 1 : 0);
}

void write (juce::XmlElement& state, const juce::AudioParameterChoice& parameter)
{
    state.setAttribute (attributeName (parameter), parameter.getIndex());
}

void write (juce::XmlElement& state, const juce::AudioParameterInt& parameter)
{
    state.setAttribute (attributeName (parameter), (double) parameter.get());
}

void write (juce::XmlElement& state, const juce::AudioParameterFloat& parameter)
{
    state.setAttribute (attributeName (parameter), (double) parameter.get());
}

void read (const juce::XmlElement& state, juce::AudioParameterBool& parameter)
{
    // Any non-zero stored integer turns the switch on.
    parameter = readInt (state, parameter) != 0;
}

void read (const juce::XmlElement& state, juce::AudioParameterChoice& parameter)
{
    parameter = readInt (state, parameter);
}

void read (const juce::XmlElement& state, juce::AudioParameterInt& parameter)
{
    // Truncated towards zero, as older versions stored fractional octaves.
    parameter = (int) (float) readDouble (state, parameter);
}

void read (const juce::XmlElement& state, juce::AudioParameterFloat& parameter)
{
    parameter = (float) readDouble (state, parameter);
}
} // namespace ParameterState
