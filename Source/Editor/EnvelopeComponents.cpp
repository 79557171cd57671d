/*
 * Lays out one envelope panel: a title row with its power switch, and below it two knobs and four
 * faders, each above a caption at y 144.
 */
#include "EnvelopeComponents.h"

EnvelopeComponent::EnvelopeComponent (EnvelopeControls& parameters, const juce::String& title,
                                      std::initializer_list<Divider> panelDividers)
    : SectionPanel (panelDividers)
{
    // The time captions are wider than their faders, so that "10000.00 ms" fits.
    addTitle (titleLabel, title, { 0, 8, 352, 24 });
    addCaption (sensitivityLabel, "Sensitivity", { 8, 144, 56, 16 });
    addCaption (attackLabel, "Attack", { 60, 144, 64, 16 });
    addCaption (decayLabel, "Decay", { 116, 144, 64, 16 });
    addCaption (sustainLabel, "Sustain", { 176, 144, 56, 16 });
    addCaption (releaseLabel, "Release", { 228, 144, 64, 16 });
    addCaption (levelLabel, "Level", { 288, 144, 56, 16 });

    // The power switch sits at the left end of the title row.
    addToggle (powerButton, *parameters.power, powerToggleStyle(), { 8, 11, 18, 18 });

    // The mid-point puts one second at the middle of a time fader's travel.
    const auto time = KnobStyle::returningTo (0.0).withSkewMidPoint (1000.0).withUnit (" ms");

    // Knobs start at y 104 and faders at y 48, so both end at y 144 (104 + 40, 48 + 96), right on
    // top of their captions.
    addKnob (sensitivitySlider, sensitivityLabel, *parameters.sensitivity, KnobStyle::returningTo (0.5),
             { 8, 104, 56, 40 });
    addFader (attackSlider, attackLabel, *parameters.attack, time, { 64, 48, 56, 96 });
    addFader (decaySlider, decayLabel, *parameters.decay, time, { 120, 48, 56, 96 });
    // Sustain and level return to 1.0 and sensitivity to 0.5, while the three times return to 0.
    addFader (sustainSlider, sustainLabel, *parameters.sustain, KnobStyle::returningTo (1.0), { 176, 48, 56, 96 });
    addFader (releaseSlider, releaseLabel, *parameters.release, time, { 232, 48, 56, 96 });
    addKnob (levelSlider, levelLabel, *parameters.level, KnobStyle::returningTo (1.0), { 288, 104, 56, 40 });

    startPolling();
}
