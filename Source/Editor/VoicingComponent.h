/*
 * Declares the voicing panel, whose widgets the SectionPanel base lays out, polls and assigns.
 */
#pragma once

#include "Parameters/ParameterGroups.h"
#include "SectionPanel.h"

class TavrelinAudioProcessor;

/** The global transpose and the legato switch. */
class VoicingComponent final : public SectionPanel
{
public:
    VoicingComponent (TavrelinAudioProcessor&, VoicingParameters&);

private:
    CustomLabel titleLabel, transposeLabel, legatoLabel;
    CustomSlider transposeSlider;
    /* No name; ImageFitted fits the checkbox image inside the button's bounds. */
    juce::DrawableButton legatoButton { {}, juce::DrawableButton::ImageFitted };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VoicingComponent)
};
