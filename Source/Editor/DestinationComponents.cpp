/*
 * Builds the six modulation destination panels from two layouts, a shape family and a phase
 * family, each a SectionPanel filled through its addTitle, addCaption, addToggle and addKnob
 * helpers. Each knob is paired with the caption placed under it, and each routing switch sits just
 * right of the amount it gates. A thin template binds one source's parameter group to a family and
 * picks the title by parameter type. The file then instantiates the six combinations the editor
 * uses.
 */
#include "DestinationComponents.h"

#include "EmbeddedImages.h"

namespace
{
// Every amount starts from no modulation; all but the transpose amounts are percentages.
KnobStyle amount() { return KnobStyle::returningTo (0.0); }
// Transpose amounts use amount() alone and so show no unit. Every other amount adds " %" to the
// same resting value of 0.
KnobStyle percentage() { return amount().withUnit (" %"); }

// Spans the whole width that the switcher gives each page.
const juce::Rectangle<int> titleBounds { 0, 8, 408, 24 };

/** A switch that lets an amount reach one oscillator or envelope, in that target's colour. */
ToggleStyle routingTo (const juce::String& target, juce::Colour onColour)
{
    // Every routing switch shares the one embedded icon; only the on colour and the tooltip
    // differ. For example, routingTo ("Envelope 1", ...) gives the tooltip "When on, routes
    // Envelope 1 to the Modulator."
    return { { EmbeddedImages::shape_png, EmbeddedImages::shape_pngSize }, onColour,
             "When on, routes " + target + " to the Modulator." };
}

ToggleStyle oscillator1() { return routingTo ("Oscillator 1", oscillator1Colour); }
ToggleStyle oscillator2() { return routingTo ("Oscillator 2", oscillator2Colour); }
// Oscillator 3's switches take the general on colour rather than a colour of their own.
ToggleStyle oscillator3() { return routingTo ("Oscillator 3", toggleOnColour); }
}

//==============================================================================
ShapeDestinationsComponent::ShapeDestinationsComponent (ShapeDestinations& d, const juce::String& title)
    : SectionPanel ({ Divider::right })
{
    addTitle (titleLabel, title, titleBounds);
    // Captions sit at y 88, right under their 40-pixel knobs placed at y 48 (48 + 40 = 88).
    addCaption (oscillatorsTransposeLabel, "Transpose", { 8, 88, 56, 16 });
    addCaption (oscillatorsShapeLabel, "Shape", { 120, 88, 56, 16 });
    addCaption (filterCutoffLabel, "Cutoff", { 232, 88, 56, 16 });
    addCaption (lfoFrequencyLabel, "LFO\nFrequency", { 288, 88, 56, 18 });
    addCaption (lfoLevelLabel, "LFO Level", { 344, 88, 56, 16 });

    // The switches follow the knob whose amount they route. The transpose knob ends at x 64 (8 +
    // 56), and the three 18-pixel switches step from 65 to 83 to 101.
    addToggle (oscillator1TransposeButton, *d.oscillator1Transpose, oscillator1(), { 65, 86, 18, 18 });
    addToggle (oscillator2TransposeButton, *d.oscillator2Transpose, oscillator2(), { 83, 86, 18, 18 });
    addToggle (oscillator3TransposeButton, *d.oscillator3Transpose, oscillator3(), { 101, 86, 18, 18 });
    // Only oscillators 1 and 2 get a shape switch, at 177 and 195, just past the shape knob, which
    // ends at 176.
    addToggle (oscillator1ShapeButton, *d.oscillator1Shape, oscillator1(), { 177, 86, 18, 18 });
    addToggle (oscillator2ShapeButton, *d.oscillator2Shape, oscillator2(), { 195, 86, 18, 18 });

    addKnob (oscillatorsTransposeSlider, oscillatorsTransposeLabel, *d.oscillatorsTranspose,
             amount(), { 8, 48, 56, 40 });
    addKnob (oscillatorsShapeSlider, oscillatorsShapeLabel, *d.oscillatorsShape, percentage(), { 120, 48, 56, 40 });
    addKnob (filterCutoffSlider, filterCutoffLabel, *d.filterCutoff, percentage(), { 232, 48, 56, 40 });
    addKnob (lfoFrequencySlider, lfoFrequencyLabel, *d.lfoFrequency, percentage(), { 288, 48, 56, 40 });
    addKnob (lfoLevelSlider, lfoLevelLabel, *d.lfoLevel, percentage(), { 344, 48, 56, 40 });

    startPolling();
}

//==============================================================================
PhaseDestinationsComponent::PhaseDestinationsComponent (PhaseDestinations& d, const juce::String& title)
    : SectionPanel ({ Divider::right })
{
    addTitle (titleLabel, title, titleBounds);
    addCaption (oscillatorsTransposeLabel, "Transpose", { 8, 88, 56, 16 });
    addCaption (oscillatorsPhaseLabel, "Phase", { 120, 88, 56, 16 });
    addCaption (filterCutoffLabel, "Cutoff", { 232, 88, 56, 16 });
    // Wider than its knob, so its right edge passes under the first envelope switch. The first
    // poll replaces the plural with the caption's resting name.
    addCaption (envelopesLevelLabel, "Envelopes\nLevel", { 284, 88, 64, 18 });

    addKnob (oscillatorsTransposeSlider, oscillatorsTransposeLabel, *d.oscillatorsTranspose,
             amount(), { 8, 48, 56, 40 });
    addToggle (oscillator1TransposeButton, *d.oscillator1Transpose, oscillator1(), { 65, 86, 18, 18 });
    addToggle (oscillator2TransposeButton, *d.oscillator2Transpose, oscillator2(), { 83, 86, 18, 18 });
    addToggle (oscillator3TransposeButton, *d.oscillator3Transpose, oscillator3(), { 101, 86, 18, 18 });
    addKnob (oscillatorsPhaseSlider, oscillatorsPhaseLabel, *d.oscillatorsPhase, percentage(), { 120, 48, 56, 40 });
    addToggle (oscillator1PhaseButton, *d.oscillator1Phase, oscillator1(), { 177, 86, 18, 18 });
    addToggle (oscillator2PhaseButton, *d.oscillator2Phase, oscillator2(), { 195, 86, 18, 18 });
    // Here oscillator 3 also gets a phase switch, at x 213, completing a row of three.
    addToggle (oscillator3PhaseButton, *d.oscillator3Phase, oscillator3(), { 213, 86, 18, 18 });
    addKnob (filterCutoffSlider, filterCutoffLabel, *d.filterCutoff, percentage(), { 232, 48, 56, 40 });
    // This is the only knob that overrides its name; the style's name callback gives the singular
    // "Envelope\nLevel".
    addKnob (envelopesLevelSlider, envelopesLevelLabel, *d.envelopesLevel,
             percentage().withName ([] { return juce::String ("Envelope\nLevel"); }), { 288, 48, 56, 40 });
    // The envelope switches follow the level knob, which ends at x 344. Both use the general on
    // colour and name their envelope in the tooltip.
    addToggle (envelope1LevelButton, *d.envelope1Level, routingTo ("Envelope 1", toggleOnColour),
               { 345, 86, 18, 18 });
    addToggle (envelope2LevelButton, *d.envelope2Level, routingTo ("Envelope 2", toggleOnColour),
               { 363, 86, 18, 18 });

    startPolling();
}

//==============================================================================
namespace
{
// Declared but never defined, so only the six specialisations below exist; a panel for any other
// parameter type fails to link.
template <typename Parameters>
const char* destinationsTitle() noexcept;

template <> const char* destinationsTitle<Envelope2Parameters>() noexcept { return "Envelope 2 Destinations"; }
template <> const char* destinationsTitle<VelocityParameters>() noexcept { return "Velocity Destinations"; }
template <> const char* destinationsTitle<Controller1Parameters>() noexcept { return "Controller 1 Destinations"; }
template <> const char* destinationsTitle<LFOParameters>() noexcept { return "LFO Destinations"; }
template <> const char* destinationsTitle<AftertouchParameters>() noexcept { return "Aftertouch Destinations"; }
template <> const char* destinationsTitle<Controller2Parameters>() noexcept { return "Controller 2 Destinations"; }
}

// Hands the source's group and its title to the family. Parameters must bind to that family's
// ShapeDestinations or PhaseDestinations reference.
template <typename Family, typename Parameters>
DestinationsComponent<Family, Parameters>::DestinationsComponent (TavrelinAudioProcessor&, Parameters& parameters)
    : Family (parameters, destinationsTitle<Parameters>())
{
}

// The constructor is defined only in this file, so these explicit instantiations are what the
// header's six aliases link against.
template class DestinationsComponent<ShapeDestinationsComponent, Envelope2Parameters>;
template class DestinationsComponent<ShapeDestinationsComponent, VelocityParameters>;
template class DestinationsComponent<ShapeDestinationsComponent, Controller1Parameters>;
template class DestinationsComponent<PhaseDestinationsComponent, LFOParameters>;
template class DestinationsComponent<PhaseDestinationsComponent, AftertouchParameters>;
template class DestinationsComponent<PhaseDestinationsComponent, Controller2Parameters>;
