/*
 * Builds the voicing panel: a title, a transpose knob that resets to 0 and never shows -0.00, and
 * a legato switch drawn as a tinted checkbox.
 */
#include "VoicingComponent.h"

#include "EmbeddedImages.h"

VoicingComponent::VoicingComponent (TavrelinAudioProcessor&, VoicingParameters& parameters)
    : SectionPanel ({ Divider::right })
{
    addTitle (titleLabel, "Voicing", { 0, 8, 128, 24 });
    // Captions are added before the controls, so each control lies above its caption.
    addCaption (transposeLabel, "Transpose", { 36, 88, 56, 16 });
    addCaption (legatoLabel, "Legato", { 36, 144, 56, 16 });

    addKnob (transposeSlider, transposeLabel, *parameters.transpose,
             KnobStyle::returningTo (0.0).withZeroDisplay(), { 36, 48, 56, 40 });
    addToggle (legatoButton, *parameters.legato,
               { { EmbeddedImages::checkbox_png, EmbeddedImages::checkbox_pngSize }, toggleOnColour,
                 "When on, a note-on will not be retriggered even if another note-on occurs during a note-on." },
               { 55, 115, 18, 18 });

    // Called only after every widget is handed to the base.
    startPolling();
}
