/*
 * Builds the small controller-row panels for velocity, aftertouch and the two MIDI controllers.
 * Each constructor places a caption, a power toggle tinted from its own icon and, for a
 * controller, a number box. It then starts the panel's polling, which is what makes the widgets
 * follow their parameters.
 */
#include "ModulationSourceComponents.h"

#include "EmbeddedImages.h"

namespace
{
// Both panel kinds use this caption strip along the bottom of a 56-wide panel.
const juce::Rectangle<int> captionBounds { 0, 88, 56, 16 };

// Takes the common power style and swaps only its icon, so the colours and the tooltip stay the
// same for every source.
ToggleStyle sourcePowerStyle (EmbeddedImage image)
{
    auto style = powerToggleStyle();
    style.image = image;
    return style;
}
}

//==============================================================================
SwitchedSourceComponent::SwitchedSourceComponent (juce::AudioParameterBool& power, const juce::String& caption,
                                                  EmbeddedImage image)
{
    addCaption (captionLabel, caption, captionBounds);
    addToggle (powerButton, power, sourcePowerStyle (image), { 19, 59, 18, 18 });

    // Until the first timer tick the toggle shows no parameter state; the first poll sets it.
    startPolling();
}

VelocityComponent::VelocityComponent (TavrelinAudioProcessor&, VelocityParameters& parameters)
    : SwitchedSourceComponent (*parameters.power, "Velocity",
                               { EmbeddedImages::downArrow_png, EmbeddedImages::downArrow_pngSize })
{
}

AftertouchComponent::AftertouchComponent (TavrelinAudioProcessor&, AftertouchParameters& parameters)
    : SwitchedSourceComponent (*parameters.power, "Aftertouch",
                               { EmbeddedImages::downDoubleArrow_png, EmbeddedImages::downDoubleArrow_pngSize })
{
}

//==============================================================================
template <typename Parameters>
ControllerComponent<Parameters>::ControllerComponent (TavrelinAudioProcessor&, Parameters& parameters)
{
    addCaption (ccNumberLabel, "CC#", captionBounds);
    // Double-click, or Alt-click, puts the controller number back to 0.
    addValueBox (ccNumberSlider, *parameters.ccNumber, 0.0, juce::Colour (0x10272727), { 1, 51, 54, 16 });
    addToggle (powerButton, *parameters.power,
               sourcePowerStyle ({ EmbeddedImages::control_png, EmbeddedImages::control_pngSize }),
               { 19, 67, 18, 18 });

    startPolling();
}

// The constructor is defined here and not in the header, so only these two parameter groups can be
// used with the template.
template class ControllerComponent<Controller1Parameters>;
template class ControllerComponent<Controller2Parameters>;
