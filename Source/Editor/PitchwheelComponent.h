#pragma once

#include "Parameters/ParameterGroups.h"
#include "SectionPanel.h"

class TavrelinAudioProcessor;

/** The pitch-bend ranges up and down, as two number boxes. Its title heads the whole
    controller row, over the modulation source panels that lie on its right part. */
class PitchwheelComponent final : public SectionPanel
{
public:
    PitchwheelComponent (TavrelinAudioProcessor&, PitchwheelParameters&);

private:
    juce::Label titleLabel, bendUpLabel;
    juce::Slider bendUpSlider { juce::Slider::LinearBarVertical, juce::Slider::NoTextBox };
    juce::Label bendDownLabel;
    juce::Slider bendDownSlider { juce::Slider::LinearBarVertical, juce::Slider::NoTextBox };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PitchwheelComponent)
};
