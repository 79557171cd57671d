/*
 * Declares the Filter and the Output panels, each a SectionPanel that owns its captions, knobs,
 * combo box and image toggles as members. Every widget is built before the constructor body runs,
 * and that body then positions each one and binds it to a parameter. The classes keep no state
 * besides these widgets, and the non-copyable macro keeps the widgets from being duplicated away
 * from the panel that placed them.
 */
#pragma once

#include "Parameters/ParameterGroups.h"
#include "SectionPanel.h"

class TavrelinAudioProcessor;

/** The filter: type, cutoff with key follow, resonance, drive, mix and the routing of the four
    oscillators through it. */
class FilterComponent final : public SectionPanel
{
public:
    FilterComponent (TavrelinAudioProcessor&, FilterParameters&);

private:
    CustomLabel titleLabel, typeLabel, cutoffLabel, resonanceLabel, driveLabel, mixLabel;
    /* An empty name and ImageFitted make the button a plain image scaled into its bounds, and
       every toggle here is built this way. */
    juce::DrawableButton powerButton { {}, juce::DrawableButton::ImageFitted };
    juce::ComboBox typeComboBox;
    /* The knobs each bind to one FilterParameters member in the constructor. */
    CustomSlider cutoffSlider, resonanceSlider, driveSlider, mixSlider;
    juce::DrawableButton keyfollowButton { {}, juce::DrawableButton::ImageFitted },
                         oscillator1Button { {}, juce::DrawableButton::ImageFitted },
                         oscillator2Button { {}, juce::DrawableButton::ImageFitted },
                         oscillator3Button { {}, juce::DrawableButton::ImageFitted },
                         oscillator4Button { {}, juce::DrawableButton::ImageFitted },
                         backwardButton { {}, juce::DrawableButton::ImageFitted };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FilterComponent)
};

/** The output gain. */
class OutputComponent final : public SectionPanel
{
public:
    explicit OutputComponent (OutputParameters&);

private:
    /* The title and the caption under the gain knob. */
    CustomLabel titleLabel, gainLabel;
    CustomSlider gainSlider;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OutputComponent)
};
