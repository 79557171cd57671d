#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

/** Tells whether a choice parameter's selected entry has a given text. The texts are compared
    only when the selection changes, so asking costs one integer read on the audio thread. */
class ChoiceText
{
public:
    ChoiceText (juce::AudioParameterChoice& parameterToWatch, const char* textToMatch) noexcept
        : parameter (parameterToWatch), text (textToMatch)
    {
    }

    bool isSelected() noexcept
    {
        const auto index = parameter.getIndex();

        if (index != comparedIndex)
        {
            comparedIndex = index;
            matches = parameter.choices[index] == text;
        }

        return matches;
    }

private:
    juce::AudioParameterChoice& parameter;
    const char* text;
    int comparedIndex = -1;
    bool matches = false;

    JUCE_DECLARE_NON_COPYABLE (ChoiceText)
};
