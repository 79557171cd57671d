#pragma once

#include "CustomWidgets.h"

/** The LFO's tempo-synchronised rate knob: its values read as note lengths ("1/4", "2 bars").
    A length's name stands for a value written just inside that length's band; held in single
    precision, a few of those values ("6 bars", "1/8d" ...) fall just below their band and read
    back as the next longer length. A number is taken as it is. */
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

/** The LFO's tempo-synchronised fade-in knob: 0 reads "Off", every other time a note length.
    A length's name stands for the top edge of its band, so whether it reads back as the same
    length depends on which side of the edge the single-precision value falls. */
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
