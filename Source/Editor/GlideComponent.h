/*
 * Declares the Glide panel, a SectionPanel whose constructor binds each member widget to one
 * GlideParameters value.
 */
#pragma once

#include "Parameters/ParameterGroups.h"
#include "SectionPanel.h"

/** Glide mode and time, and which of oscillators 1 to 3 glide. */
class GlideComponent final : public SectionPanel
{
public:
    explicit GlideComponent (GlideParameters&);

private:
    CustomLabel titleLabel, modeLabel, timeLabel;
    juce::ComboBox modeComboBox;
    CustomSlider timeSlider;
    /* Image-only toggles, one per oscillator that can glide. */
    juce::DrawableButton oscillator1Button { {}, juce::DrawableButton::ImageFitted };
    juce::DrawableButton oscillator2Button { {}, juce::DrawableButton::ImageFitted };
    juce::DrawableButton oscillator3Button { {}, juce::DrawableButton::ImageFitted };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GlideComponent)
};
