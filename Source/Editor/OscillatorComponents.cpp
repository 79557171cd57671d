/*
 * Builds the oscillator panels. Oscillators 1, 2 and 3 share a base that lays out octave,
 * transpose and phase captions and knobs at x 120, 176 and 232. The shaped oscillators 1 and 2 add
 * a waveshaper box, a shape knob and a level knob; oscillator 3 adds only level; oscillator 4 has
 * only power and level. Every constructor adds its captions before the knobs that use them, then
 * starts polling so that each widget follows its parameter.
 */
#include "OscillatorComponents.h"

namespace
{
// Every level knob double-clicks, or Alt-clicks, back to 0.5.
const auto levelStyle = KnobStyle::returningTo (0.5);
// A title is centred across the box, so passing the panel's full width (520, 352 or 168) centres
// it over the whole panel.
juce::Rectangle<int> titleBox (int width) { return { 0, 8, width, 24 }; }
const juce::Rectangle<int> powerBounds { 8, 10, 18, 18 };
// The 104-wide box starts 4 pixels right of its 112-wide caption (x 12 against 8), which centres
// it over the caption.
const juce::Rectangle<int> waveformBoxBounds { 12, 58, 104, 20 };
const juce::Rectangle<int> waveformCaptionBounds { 8, 88, 112, 16 };
}

//==============================================================================
PitchedOscillatorComponent::PitchedOscillatorComponent (std::initializer_list<Divider> panelDividers)
    : SectionPanel (panelDividers)
{
}

void PitchedOscillatorComponent::addPitchCaptions()
{
    addCaption (octaveLabel, "Octave", { 120, 88, 56, 16 });
    addCaption (transposeLabel, "Transpose", { 176, 88, 56, 16 });
    addCaption (phaseLabel, "Phase", { 232, 88, 56, 16 });
}

// Each caption must already hold its text when this runs. A knob control keeps the caption's text
// at creation as the name it shows when nothing is pointed at, so addPitchCaptions has to come
// first.
template <typename Parameters>
void PitchedOscillatorComponent::addPitchKnobs (Parameters& parameters)
{
    addKnob (octaveSlider, octaveLabel, *parameters.octave, KnobStyle::returningTo (0.0), { 120, 48, 56, 40 });
    // With zero display on, a transpose stored just below zero reads 0.00 rather than -0.00.
    addKnob (transposeSlider, transposeLabel, *parameters.transpose,
             KnobStyle::returningTo (0.0).withZeroDisplay(), { 176, 48, 56, 40 });
    addKnob (phaseSlider, phaseLabel, *parameters.phase, KnobStyle::returningTo (0.0), { 232, 48, 56, 40 });
}

//==============================================================================
template <int number>
ShapedOscillatorComponent<number>::ShapedOscillatorComponent (TavrelinAudioProcessor&,
                                                              ShapedOscillatorParameters<number>& parameters)
    : PitchedOscillatorComponent ({ Divider::bottom })
{
    // Instantiation 1 takes oscillator1Colour and any other takes oscillator2Colour; only 1 and 2
    // exist.
    addTitle (titleLabel, "Oscillator " + juce::String (number), titleBox (520),
              number == 1 ? oscillator1Colour : oscillator2Colour);
    addCaption (waveformLabel, "Waveform", waveformCaptionBounds);
    addPitchCaptions();
    addCaption (waveshaperLabel, "Waveshaper", { 288, 88, 112, 18 });
    addCaption (shapeLabel, "Shape", { 400, 88, 56, 16 });
    // Added before addKnob for the same reason as the pitch captions: the knob control takes its
    // resting name from this text.
    addCaption (levelLabel, "Level", { 456, 88, 56, 16 });

    addToggle (powerButton, *parameters.power, powerToggleStyle(), powerBounds);
    addPitchKnobs (parameters);
    addComboBox (waveformComboBox, *parameters.waveform, waveformBoxBounds);
    addComboBox (waveshaperComboBox, *parameters.waveshaper, { 292, 58, 104, 20 });
    addKnob (shapeSlider, shapeLabel, *parameters.shape, KnobStyle::returningTo (0.5), { 400, 48, 56, 40 });
    addKnob (levelSlider, levelLabel, *parameters.level, levelStyle, { 456, 48, 56, 40 });

    // From here on the timer copies each parameter into its widget, so host changes show up.
    startPolling();
}

// Explicit instantiations: the template's constructor lives in this file, so only these two
// numbers link.
template class ShapedOscillatorComponent<1>;
template class ShapedOscillatorComponent<2>;

//==============================================================================
Oscillator3Component::Oscillator3Component (TavrelinAudioProcessor&, Oscillator3Parameters& parameters)
    : PitchedOscillatorComponent ({ Divider::right })
{
    // No colour of its own: the title draws in the panels' label colour.
    addTitle (titleLabel, "Oscillator 3", titleBox (352));
    addCaption (waveformLabel, "Waveform", waveformCaptionBounds);
    addPitchCaptions();
    addCaption (levelLabel, "Level", { 288, 88, 56, 16 });

    addToggle (powerButton, *parameters.power, powerToggleStyle(), powerBounds);
    addComboBox (waveformComboBox, *parameters.waveform, waveformBoxBounds);
    // The combo box needs no caption text, so it may come before the knobs; the knobs still need
    // their captions added above.
    addPitchKnobs (parameters);
    addKnob (levelSlider, levelLabel, *parameters.level, levelStyle, { 288, 48, 56, 40 });

    startPolling();
}

//==============================================================================
Oscillator4Component::Oscillator4Component (TavrelinAudioProcessor&, Oscillator4Parameters& parameters)
{
    addTitle (titleLabel, "Oscillator 4", titleBox (168), oscillator4Colour);
    addCaption (levelLabel, "Level", { 56, 88, 56, 16 });

    addToggle (powerButton, *parameters.power, powerToggleStyle(), powerBounds);
    addKnob (levelSlider, levelLabel, *parameters.level, levelStyle, { 56, 48, 56, 40 });

    startPolling();
}
