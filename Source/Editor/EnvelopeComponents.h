#pragma once

#include "Parameters/ParameterGroups.h"
#include "SectionPanel.h"

class TavrelinAudioProcessor;

/** An envelope: sensitivity and level knobs at the ends, the four stages as faders between them.
    The two envelopes' panels differ only in their titles and dividers. */
class EnvelopeComponent : public SectionPanel
{
protected:
    EnvelopeComponent (EnvelopeControls&, const juce::String& title, std::initializer_list<Divider>);

private:
    CustomLabel titleLabel, sensitivityLabel, attackLabel, decayLabel, sustainLabel, releaseLabel, levelLabel;
    juce::DrawableButton powerButton { {}, juce::DrawableButton::ImageFitted };
    CustomSlider sensitivitySlider, attackSlider, decaySlider, sustainSlider, releaseSlider, levelSlider;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EnvelopeComponent)
};

/** The amplitude envelope; its divider separates it from envelope 2 below. */
class Envelope1Component final : public EnvelopeComponent
{
public:
    Envelope1Component (TavrelinAudioProcessor&, Envelope1Parameters& parameters)
        : EnvelopeComponent (parameters, "Output Envelope", { Divider::bottom })
    {
    }
};

/** The modulation envelope. */
class Envelope2Component final : public EnvelopeComponent
{
public:
    Envelope2Component (TavrelinAudioProcessor&, Envelope2Parameters& parameters)
        : EnvelopeComponent (parameters, "Envelope 2", {})
    {
    }
};
