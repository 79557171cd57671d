/*
 * Builds the Glide panel: a mode combo box, a time knob and three toggles that choose which
 * oscillators glide, each bound to its GlideParameters member through SectionPanel's add helpers
 * at fixed rectangles. Polling starts only after every control is added.
 */
#include "GlideComponent.h"

#include "EmbeddedImages.h"

// The panel asks for a divider along its top edge only.
GlideComponent::GlideComponent (GlideParameters& parameters)
    : SectionPanel ({ Divider::top })
{
    // All three oscillator toggles share this image and differ only in colour and tooltip.
    const EmbeddedImage shape { EmbeddedImages::shape_png, EmbeddedImages::shape_pngSize };

    addTitle (titleLabel, "Glide", { 0, 8, 128, 24 });
    addCaption (modeLabel, "Mode", { 8, 88, 112, 16 });
    addCaption (timeLabel, "Time", { 4, 144, 64, 16 });

    addComboBox (modeComboBox, *parameters.mode, { 12, 58, 104, 20 });
    // The mid-point puts 500 ms at the middle of the knob's travel.
    addKnob (timeSlider, timeLabel, *parameters.time,
             KnobStyle::returningTo (0.0).withSkewMidPoint (500.0).withUnit (" ms"), { 8, 104, 56, 40 });
    // The toggles are 18 pixels wide on an 18-pixel pitch (x 65, 83, 101), so they form one
    // touching row just right of the time knob.
    addToggle (oscillator1Button, *parameters.oscillator1,
               { shape, oscillator1Colour, "When on, routes Oscillator 1 to the Glide." }, { 65, 142, 18, 18 });
    addToggle (oscillator2Button, *parameters.oscillator2,
               { shape, oscillator2Colour, "When on, routes Oscillator 2 to the Glide." }, { 83, 142, 18, 18 });
    // Oscillator 3 lights in the general toggle-on colour, because no colour of its own is used.
    addToggle (oscillator3Button, *parameters.oscillator3,
               { shape, toggleOnColour, "When on, routes Oscillator 3 to the Glide." }, { 101, 142, 18, 18 });

    startPolling();
}
