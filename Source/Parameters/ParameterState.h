#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

/** Saved-state encoding of one parameter, by kind: switches and choices as integers,
    whole numbers and floats as doubles. Every attribute is named by the parameter's
    identifier; a missing attribute restores the value the parameter table gives for it. */
namespace ParameterState
{
    void write (juce::XmlElement& state, const juce::AudioParameterBool& parameter);
    void write (juce::XmlElement& state, const juce::AudioParameterChoice& parameter);
    void write (juce::XmlElement& state, const juce::AudioParameterInt& parameter);
    void write (juce::XmlElement& state, const juce::AudioParameterFloat& parameter);

    /** Each assigns through the parameter's operator, so only a changed value notifies the host. */
    void read (const juce::XmlElement& state, juce::AudioParameterBool& parameter);
    void read (const juce::XmlElement& state, juce::AudioParameterChoice& parameter);
    void read (const juce::XmlElement& state, juce::AudioParameterInt& parameter);
    void read (const juce::XmlElement& state, juce::AudioParameterFloat& parameter);
}
