#pragma once

#include "Parameters/ParameterGroups.h"
#include "SectionPanel.h"

class TavrelinAudioProcessor;

/** A modulation source that the user only switches on and off: velocity and aftertouch. */
class SwitchedSourceComponent : public SectionPanel
{
protected:
    SwitchedSourceComponent (juce::AudioParameterBool& power, const juce::String& caption, EmbeddedImage);

private:
    juce::Label captionLabel;
    juce::DrawableButton powerButton { {}, juce::DrawableButton::ImageFitted };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SwitchedSourceComponent)
};

class VelocityComponent final : public SwitchedSourceComponent
{
public:
    VelocityComponent (TavrelinAudioProcessor&, VelocityParameters&);
};

class AftertouchComponent final : public SwitchedSourceComponent
{
public:
    AftertouchComponent (TavrelinAudioProcessor&, AftertouchParameters&);
};

/** A MIDI controller as a modulation source: its power switch and a box choosing the
    controller number. The two controllers' panels look alike; only their places differ. */
template <typename Parameters>
class ControllerComponent final : public SectionPanel
{
public:
    ControllerComponent (TavrelinAudioProcessor&, Parameters&);

private:
    juce::Label ccNumberLabel;
    juce::Slider ccNumberSlider { juce::Slider::LinearBarVertical, juce::Slider::NoTextBox };
    juce::DrawableButton powerButton { {}, juce::DrawableButton::ImageFitted };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ControllerComponent)
};

using Controller1Component = ControllerComponent<Controller1Parameters>;
using Controller2Component = ControllerComponent<Controller2Parameters>;
