#pragma once

#include "CustomWidgets.h"

/** The LFO's tempo-synchronised rate knob: its values read as note lengths ("1/4", "2 bars").
    Typing a length's name gives a value inside that length's band; a number is taken as it is. */
class StringToValueSlider final : public HoverTracking<juce::Slider>
{
public:
    StringToValueSlider() = default;
    ~StringToValueSlider() override = default;

    double getValueFromText (const juce::String&) override;
    juce::String getTextFromValue (double) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StringToValueSlider)
};

/** The LFO's tempo-synchronised fade-in knob: 0 reads "Off", every other time a note length. */
class StringToValueSliderForFadeIn final : public HoverTracking<juce::Slider>
{
public:
    StringToValueSliderForFadeIn() = default;
    ~StringToValueSliderForFadeIn() override = default;

    double getValueFromText (const juce::String&) override;
    juce::String getTextFromValue (double) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StringToValueSliderForFadeIn)
};
