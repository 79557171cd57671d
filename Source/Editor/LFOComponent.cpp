#include "LFOComponent.h"

#include "EmbeddedImages.h"
#include "Synth/TempoDivisions.h"

namespace
{
using namespace TempoDivisions;

/** The rate that a length typed into the synchronised caption asks for, by row. */
constexpr std::array<double, numNoteLengths> typedFrequencies {
    0.0, 3.46, 6.91, 10.35, 13.8, 17.24, 20.7, 24.14, 27.6, 31.04, 34.49, 37.94, 41.39, 44.84, 48.28,
    51.73, 55.18, 58.63, 62.08, 65.53, 68.98, 72.42, 75.87, 79.32, 82.77, 86.22, 89.67, 93.11, 96.56
};

/** The fade-in that a length typed into the synchronised caption asks for, by row. */
constexpr std::array<double, numNoteLengths> typedFadeIns {
    10000.0, 9655.16, 9310.34, 8965.52, 8620.68, 8275.85, 7931.02, 7586.21, 7241.38, 6896.55,
    6551.71, 6206.89, 5862.07, 5517.23, 5172.41, 4827.59, 4482.75, 4137.93, 3793.1, 3448.27,
    3103.44, 2758.62, 2413.78, 2068.97, 1724.13, 1379.31, 1034.48, 689.66, 344.83
};

constexpr double knobStep = 0.01;

/** The row whose name is exactly the text: no trimming, no unit, case counts. */
std::optional<int> rowNamed (const juce::String& text)
{
    for (int row = 0; row < numNoteLengths; ++row)
        if (text == noteLengths[(size_t) row].name)
            return row;

    return std::nullopt;
}

/** What the parameter ends up holding for a value: the knob snaps it to its steps, and the
    parameter narrows it to single precision and takes it through its skewed normalised range. */
double storedValue (const juce::Slider& knob, const juce::RangedAudioParameter& parameter, double value)
{
    const auto range = knob.getRange();
    const auto snapped = juce::NormalisableRange<double> (range.getStart(), range.getEnd(), knob.getInterval())
                             .snapToLegalValue (value);
    return parameter.convertFrom0to1 (parameter.convertTo0to1 ((float) snapped));
}

/** A table value can sit so close to a band edge that the rounding on its way into the parameter
    carries it into the neighbouring length, which would then show and play. One knob step
    inwards keeps it in the band that the typed name asks for. */
double insideNamedBand (double tableValue, const juce::String& name, juce::String (*textOf) (double),
                        const juce::Slider& knob, const juce::RangedAudioParameter& parameter)
{
    for (const auto nudge : { 0.0, knobStep, -knobStep })
        if (textOf (storedValue (knob, parameter, tableValue + nudge)) == name)
            return tableValue + nudge;

    return tableValue;
}
} // namespace

//==============================================================================
LFOComponent::LFOComponent (TavrelinAudioProcessor&, LFOParameters& parameters)
    : SectionPanel ({ Divider::right, Divider::left }), lfoParameters (parameters)
{
    auto& frequency = *parameters.frequency;
    // A quarter note at 120 BPM, slightly inside its band.
    constexpr auto defaultFrequency = 51.7303734;

    addTitle (titleLabel, "LFO", { 0, 8, 128, 24 });
    addCaption (waveformLabel, "Waveform", { 8, 88, 112, 16 });
    addCaption (pulsewidthLabel, "Pulsewidth", { 8, 168, 56, 16 });
    addCaption (frequencyLabel, "Frequency", { 8, 240, 56, 16 });
    addCaption (syncFrequencyLabel, "Frequency", { 8, 240, 56, 16 });
    addCaption (fadeInLabel, "Fade In", { 4, 312, 64, 16 });
    addCaption (syncFadeInLabel, "Fade In", { 8, 312, 56, 16 });
    addCaption (levelLabel, "Level", { 64, 240, 56, 16 });

    // The call-out's captions belong to the panel until the call-out first opens and takes them;
    // without bounds they stay out of sight.
    for (auto [label, text] : { std::pair { &resetPointLabel, "Reset Point" }, std::pair { &amplitudeLabel, "Amplitude" } })
    {
        label->setText (text, juce::dontSendNotification);
        label->setFont (editorFont (captionFontHeight));
        label->setJustificationType (juce::Justification::centred);
        addAndMakeVisible (*label);
    }

    addToggle (powerButton, *parameters.power, powerToggleStyle(), { 8, 11, 18, 18 });
    addComboBox (waveformComboBox, *parameters.waveform, { 12, 58, 104, 20 });

    addKnob (pulsewidthSlider, pulsewidthLabel, *parameters.pulsewidth,
             KnobStyle::returningTo (0.5).withName ([this] { return pulsewidthName(); }), { 8, 128, 56, 40 });
    addKnob (frequencySlider, frequencyLabel, frequency,
             KnobStyle::returningTo (defaultFrequency).withSkewMidPoint (10.0).withUnit (" Hz"), { 8, 200, 56, 40 });
    addKnob (syncFrequencySlider, syncFrequencyLabel, frequency,
             KnobStyle::returningTo (defaultFrequency)
                 .withSkewMidPoint (51.72)
                 .withCaptionTexts (syncFrequencyText, [this] (const juce::String& text) { return typedSyncFrequency (text); }),
             { 8, 200, 56, 40 });
    addKnob (fadeInSlider, fadeInLabel, *parameters.fadeIn,
             KnobStyle::returningTo (0.0).withSkewMidPoint (1000.0).withUnit (" ms"), { 8, 272, 56, 40 });
    addKnob (syncFadeInSlider, syncFadeInLabel, *parameters.fadeIn,
             KnobStyle::returningTo (0.0).withCaptionTexts (syncFadeInText,
                                                            [this] (const juce::String& text) { return typedSyncFadeIn (text); }),
             { 8, 272, 56, 40 });
    addKnob (levelSlider, levelLabel, *parameters.level, KnobStyle::returningTo (0.5), { 64, 200, 56, 40 });

    addToggle (synchronizeButton, *parameters.synchronize,
               { { EmbeddedImages::quarternote_png, EmbeddedImages::quarternote_pngSize }, toggleOnColour,
                 "When on, the LFO synchronizes with the BPM." },
               { 65, 310, 18, 18 });
    addToggle (resetButton, *parameters.reset,
               { { EmbeddedImages::reset_png, EmbeddedImages::reset_pngSize }, toggleOnColour,
                 "When on, the LFO phase is reset when the input signal exceeds the threshold." },
               { 83, 310, 18, 18 });

    // The arrow only opens the call-out: it lights up under the mouse and never stays on.
    setHoverImages (resetOptionsButton, { EmbeddedImages::upArrow_png, EmbeddedImages::upArrow_pngSize },
                    toggleOffColour, toggleOnColour);
    resetOptionsButton.setClickingTogglesState (false);
    resetOptionsButton.setTooltip ("Specify the reset position and amplitude type.");
    resetOptionsButton.addListener (this);
    addAndMakeVisible (resetOptionsButton);

    addDetachedKnob (resetPointSlider, *parameters.resetPoint, 0.0);
    resetPointSlider.setTextBoxStyle (juce::Slider::TextBoxBelow, false, 56, 16);
    resetPointSlider.setColour (juce::Slider::textBoxTextColourId, controlTextColour);
    resetPointSlider.setColour (juce::Slider::textBoxBackgroundColourId, juce::Colour (0x10242424));
    resetPointSlider.setColour (juce::Slider::textBoxOutlineColourId, juce::Colour (0x01001700));
    addDetachedComboBox (amplitudeComboBox, *parameters.amplitudeType);

    startPolling();
}

//==============================================================================
LFOComponent::~LFOComponent()
{
    // The call-out stands on the desktop, not in the editor: it must not stay behind, empty,
    // when the editor closes.
    if (auto* box = resetOptionsBox.getComponent())
        box->dismiss();
}

void LFOComponent::resized()
{
    SectionPanel::resized();
    resetOptionsButton.setBounds (101, 310, 18, 18);
    pulsewidthLabel.setText (pulsewidthName(), juce::dontSendNotification);
    showFreeOrSynchronisedControls();
}

void LFOComponent::buttonClicked (juce::Button* button)
{
    if (button == &resetOptionsButton)
        openResetOptions();
    else
        SectionPanel::buttonClicked (button);
}

void LFOComponent::timerCallback()
{
    // Whoever switched synchronisation (the toggle, the host, a restored state), the panel
    // follows within a tick; the hidden pair is polled too, so it is current when it shows.
    SectionPanel::timerCallback();
    showFreeOrSynchronisedControls();
}

//==============================================================================
juce::String LFOComponent::syncFrequencyText (double frequency)
{
    return frequency >= 0.0 ? noteLengths[(size_t) frequencyRow (frequency)].name : "";
}

juce::String LFOComponent::syncFadeInText (double milliseconds)
{
    if (milliseconds == 0.0)
        return "Off";

    return milliseconds >= shortestFadeIn ? noteLengths[(size_t) fadeInRow (milliseconds)].name : "";
}

std::optional<double> LFOComponent::typedSyncFrequency (const juce::String& text) const
{
    if (const auto row = rowNamed (text))
        return insideNamedBand (typedFrequencies[(size_t) *row], text, syncFrequencyText, syncFrequencySlider,
                                *lfoParameters.frequency);

    return std::nullopt;
}

std::optional<double> LFOComponent::typedSyncFadeIn (const juce::String& text) const
{
    if (text == "Off")
        return 0.0;

    if (const auto row = rowNamed (text))
        return insideNamedBand (typedFadeIns[(size_t) *row], text, syncFadeInText, syncFadeInSlider,
                                *lfoParameters.fadeIn);

    return std::nullopt;
}

juce::String LFOComponent::pulsewidthName() const
{
    // "Random" steps from value to value; this parameter then sets how smoothly it glides.
    return lfoParameters.waveform->getIndex() == 5 ? "Glide" : "Pulsewidth";
}

void LFOComponent::showFreeOrSynchronisedControls()
{
    const auto synchronised = lfoParameters.synchronize->get();

    for (auto* component : std::initializer_list<juce::Component*> { &syncFrequencySlider, &syncFrequencyLabel,
                                                                     &syncFadeInSlider, &syncFadeInLabel })
        component->setVisible (synchronised);

    for (auto* component : std::initializer_list<juce::Component*> { &frequencySlider, &frequencyLabel,
                                                                     &fadeInSlider, &fadeInLabel })
        component->setVisible (! synchronised);
}

void LFOComponent::openResetOptions()
{
    auto viewport = std::make_unique<juce::Viewport>();
    viewport->setBounds (0, 0, 184, 88);
    viewport->setViewedComponent (&resetOptionsContent, false);

    resetPointLabel.setBounds (8, 8, 56, 16);
    resetPointSlider.setBounds (8, 24, 56, 56);
    amplitudeLabel.setBounds (64, 8, 112, 16);
    amplitudeComboBox.setBounds (68, 24, 104, 20);
    resetOptionsContent.setBounds (0, 0, 184, 88);

    // The captions leave the panel for the call-out, and stay with it from then on.
    for (auto* component : std::initializer_list<juce::Component*> { &resetPointLabel, &resetPointSlider,
                                                                     &amplitudeLabel, &amplitudeComboBox })
        resetOptionsContent.addAndMakeVisible (component);

    // The box stands on the desktop and deletes the viewport when dismissed; the content stays
    // with the panel for the next opening.
    resetOptionsBox = &juce::CallOutBox::launchAsynchronously (std::move (viewport), resetOptionsButton.getScreenBounds(),
                                                               nullptr);
}
