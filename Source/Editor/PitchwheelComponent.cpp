/*
 * Builds the pitch-bend range panel as two number boxes under captions. Double-click or Alt-click
 * resets them to 2 and -2, and polling keeps them in step with their parameters.
 */
#include "PitchwheelComponent.h"

PitchwheelComponent::PitchwheelComponent (TavrelinAudioProcessor&, PitchwheelParameters& parameters)
    : SectionPanel ({ Divider::bottom })
{
    const juce::Colour boxBackground { 0x10242424 };

    addTitle (titleLabel, "Controller", { 0, 8, 352, 16 });
    addCaption (bendUpLabel, "PB +", { 8, 88, 56, 20 });
    addValueBox (bendUpSlider, *parameters.bendUp, 2.0, boxBackground, { 9, 60, 54, 16 });
    addCaption (bendDownLabel, "PB -", { 64, 88, 56, 16 });
    addValueBox (bendDownSlider, *parameters.bendDown, -2.0, boxBackground, { 65, 60, 54, 16 });

    startPolling();
}
