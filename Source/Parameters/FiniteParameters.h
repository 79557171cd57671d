#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <cmath>
#include <type_traits>
#include <utility>

/** The framework's parameter classes take whatever normalised value a host hands them. One that
    is not a number would stay in the parameter: the voice would play it, the editor's knobs would
    chase it for ever, and the saved state would keep it. The parameters below keep their value
    instead. An infinite value the framework limits to the nearest end of the range before a float,
    whole-number or choice parameter stores it; a switch, which it does not limit, keeps its value
    then too. */

/** A float, whole-number or choice parameter whose range, for a normalised value that is not a
    number, hands back the value the parameter holds; for every other value it is the framework's
    own range, so every number maps, snaps and reads back exactly as in the framework's class. */
template <typename FrameworkParameter>
class NumberKeepingParameter final : public FrameworkParameter
{
public:
    template <typename... Arguments>
    explicit NumberKeepingParameter (Arguments&&... arguments)
        : FrameworkParameter (std::forward<Arguments> (arguments)...), keepingRange (makeKeepingRange())
    {
    }

    const juce::NormalisableRange<float>& getNormalisableRange() const override { return keepingRange; }

private:
    const juce::NormalisableRange<float>& frameworkRange() const noexcept
    {
        return FrameworkParameter::getNormalisableRange();
    }

    float heldValue() const noexcept
    {
        if constexpr (std::is_same_v<FrameworkParameter, juce::AudioParameterChoice>)
            return (float) this->getIndex();
        else
            return (float) this->get();
    }

    juce::NormalisableRange<float> makeKeepingRange()
    {
        const auto& framework = frameworkRange();
        juce::NormalisableRange<float> keeping (
            framework.start, framework.end,
            [this] (float, float, float proportion)
            {
                return std::isnan (proportion) ? heldValue() : frameworkRange().convertFrom0to1 (proportion);
            },
            [this] (float, float, float plain) { return frameworkRange().convertTo0to1 (plain); },
            [this] (float, float, float plain) { return frameworkRange().snapToLegalValue (plain); });

        // Hosts and panels read the steps and the skew from the range.
        keeping.interval = framework.interval;
        keeping.skew = framework.skew;
        keeping.symmetricSkew = framework.symmetricSkew;
        return keeping;
    }

    const juce::NormalisableRange<float> keepingRange;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NumberKeepingParameter)
};

/** A switch. The framework stores a switch's normalised value as it comes and only then tells the
    parameter, so a value that is not a finite number is put back at once to the one before it. */
class FiniteBoolParameter final : public juce::AudioParameterBool
{
public:
    FiniteBoolParameter (const juce::ParameterID& parameterID, const juce::String& parameterName, bool defaultOn)
        : juce::AudioParameterBool (parameterID, parameterName, defaultOn), lastFiniteValue (defaultOn ? 1.0f : 0.0f)
    {
    }

private:
    void valueChanged (bool) override
    {
        // The stored normalised value, which the framework class keeps to itself.
        const auto stored = static_cast<const juce::AudioProcessorParameter&> (*this).getValue();

        if (std::isfinite (stored))
            lastFiniteValue = stored;
        else
            setValueNotifyingHost (lastFiniteValue);
    }

    std::atomic<float> lastFiniteValue;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FiniteBoolParameter)
};
