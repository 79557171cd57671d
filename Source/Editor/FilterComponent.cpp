/*
 * Builds the Filter and the Output panels. Each constructor only places widgets at fixed pixel
 * rectangles, binding each knob, combo box and toggle to one parameter through SectionPanel's add
 * helpers. Captions are added before the knobs that name them, so each knob can be given its
 * caption label. Each constructor ends with startPolling, after every control has been added.
 */
#include "FilterComponent.h"

#include "EmbeddedImages.h"

// The panel asks SectionPanel for dividers on its right and left sides; the Output panel below
// asks for a right one only.
FilterComponent::FilterComponent (TavrelinAudioProcessor&, FilterParameters& parameters)
    : SectionPanel ({ Divider::right, Divider::left })
{
    // One image serves all four routing toggles, so only their colours and tooltips tell them
    // apart.
    const EmbeddedImage route { EmbeddedImages::filter_png, EmbeddedImages::filter_pngSize };

    // The title box starts 8 pixels in and reaches past the right edge.
    addTitle (titleLabel, "Filter", { 8, 8, 128, 24 });
    addCaption (typeLabel, "Type", { 8, 88, 112, 16 });
    // Each caption sits directly under its 40-pixel-high knob: the cutoff knob spans y 128 to 168,
    // and its caption starts at 168.
    addCaption (cutoffLabel, "Cutoff", { 4, 168, 64, 16 });
    addCaption (resonanceLabel, "Resonance", { 8, 240, 56, 16 });
    addCaption (driveLabel, "Drive", { 8, 312, 56, 16 });
    addCaption (mixLabel, "Mix", { 64, 240, 56, 16 });

    // An 18-pixel toggle at y 11 is centred in the 24-pixel title box that starts at y 8, because
    // 8 + (24 - 18) / 2 = 11.
    addToggle (powerButton, *parameters.power, powerToggleStyle(), { 8, 11, 18, 18 });
    addComboBox (typeComboBox, *parameters.type, { 12, 58, 104, 20 });
    // The mid-point puts about 632 Hz, the geometric middle of the audible range, at the
    // middle of the knob's travel.
    addKnob (cutoffSlider, cutoffLabel, *parameters.cutoff,
             KnobStyle::returningTo (20000.0).withSkewMidPoint (632.455).withUnit (" Hz"), { 8, 128, 56, 40 });
    // returningTo sets each knob's return value: 20000 Hz for cutoff, 0 for resonance and drive,
    // and 1 for mix.
    addKnob (resonanceSlider, resonanceLabel, *parameters.resonance, KnobStyle::returningTo (0.0),
             { 8, 200, 56, 40 });
    addKnob (driveSlider, driveLabel, *parameters.drive, KnobStyle::returningTo (0.0).withUnit (" dB"),
             { 8, 272, 56, 40 });
    addKnob (mixSlider, mixLabel, *parameters.mix, KnobStyle::returningTo (1.0), { 64, 200, 56, 40 });
    // The style braces hold an image, the colour when on and the tooltip.
    addToggle (keyfollowButton, *parameters.keyfollow,
               { { EmbeddedImages::keyboard_png, EmbeddedImages::keyboard_pngSize }, toggleOnColour,
                 "When on, the cutoff point follows the note number." },
               { 65, 166, 18, 18 });
    // The routing toggles are 18-pixel squares on an 18-pixel pitch, so they touch: 1, 2 and 3
    // fill the row at y 292 (x 65, 83, 101), and 4 starts the row below at x 65.
    addToggle (oscillator1Button, *parameters.oscillator1,
               { route, oscillator1Colour, "When on, routes Oscillator 1 to the Filter." }, { 65, 292, 18, 18 });
    addToggle (oscillator2Button, *parameters.oscillator2,
               { route, oscillator2Colour, "When on, routes Oscillator 2 to the Filter." }, { 83, 292, 18, 18 });
    // Oscillator 3 has no colour constant here and lights in the general toggle-on colour.
    addToggle (oscillator3Button, *parameters.oscillator3,
               { route, toggleOnColour, "When on, routes Oscillator 3 to the Filter." }, { 101, 292, 18, 18 });
    addToggle (oscillator4Button, *parameters.oscillator4,
               { route, oscillator4Colour, "When on, routes Oscillator 4 to the Filter." }, { 65, 310, 18, 18 });
    // The drive-order toggle takes the remaining cell of the second row, x 83, next to the
    // oscillator 4 routing toggle.
    addToggle (backwardButton, *parameters.backward,
               { { EmbeddedImages::rightArrow_png, EmbeddedImages::rightArrow_pngSize }, toggleOnColour,
                 "When on, drive processing is performed on the filtered signal." },
               { 83, 310, 18, 18 });

    startPolling();
}

//==============================================================================
OutputComponent::OutputComponent (OutputParameters& parameters)
    : SectionPanel ({ Divider::right })
{
    // This title box starts at x 0 and is 72 wide, narrower than the Filter's.
    addTitle (titleLabel, "Output", { 0, 8, 72, 24 });
    // The caption starts at y 204, right where the 40-pixel gain knob at y 164 ends.
    addCaption (gainLabel, "Gain", { 8, 204, 56, 16 });

    // The mid-point puts 0 dB at the middle of the knob's travel.
    addKnob (gainSlider, gainLabel, *parameters.gain,
             KnobStyle::returningTo (0.0).withSkewMidPoint (0.0).withUnit (" dB").withZeroDisplay(),
             { 8, 164, 56, 40 });

    startPolling();
}
