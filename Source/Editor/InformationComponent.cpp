/*
 * Shows the host tempo, the product name, an Init button and an About button. A timer started in
 * the constructor rewrites the tempo label on each tick from the processor's static getTempo.
 * Clicks arrive in buttonClicked: Init hands the processor to restoreFactoryDefaults, and About
 * opens a modal box. That box is owned by the panel and released by the box's own callback.
 */
#include "InformationComponent.h"

#include "EditorStyle.h"
#include "EmbeddedImages.h"
#include "FactoryDefaults.h"
#include "PluginProcessor.h"

namespace
{
const juce::Colour initButtonColour { 0x01000100 };

// The About box's title and message, passed to createAlertWindow in showAboutBox.
const char* const aboutTitle = "Tavrelin 0.9.1";
const char* const aboutMessage = "Designed and developed by Orvane - Arlo Venn. https://orvane.works/tavrelin";

// The text is set without notification, so no label listeners run while the panel is set up.
void setUpLabel (juce::Label& label, const juce::String& text, float fontHeight)
{
    label.setText (text, juce::dontSendNotification);
    label.setFont (editorFont (fontHeight));
}
} // namespace

InformationComponent::InformationComponent (TavrelinAudioProcessor& p) : processor (p)
{
    setUpLabel (tempoLabel, tempoText (TavrelinAudioProcessor::getTempo()), captionFontHeight);
    setUpLabel (descriptionLabel, "Monophonic Synthesizer", 12.0f);
    setUpLabel (nameLabel, "Tavrelin", titleFontHeight);

    // Right-justified, so the three texts end on a common right edge.
    for (auto* label : { &tempoLabel, &descriptionLabel, &nameLabel })
    {
        label->setJustificationType (juce::Justification::centredRight);
        addAndMakeVisible (*label);
    }

    initButton.setButtonText (">> Init");
    initButton.setColour (juce::TextButton::buttonColourId, initButtonColour);
    initButton.setColour (juce::TextButton::textColourOffId, controlTextColour);
    // Init acts on each click and never stays on.
    initButton.setClickingTogglesState (false);
    initButton.setTooltip ("Restore state to factory default.");
    initButton.addListener (this);
    addAndMakeVisible (initButton);

    // The icon brightens while the pointer is over it; every click opens the About box.
    setHoverImages (aboutButton, { EmbeddedImages::information_png, EmbeddedImages::information_pngSize },
                    toggleOffColour, toggleOnColour);
    aboutButton.setClickingTogglesState (true);
    aboutButton.setTooltip ("About Tavrelin ...");
    aboutButton.addListener (this);
    addAndMakeVisible (aboutButton);

    // Each timer tick refreshes the tempo label, so host tempo changes appear within one interval.
    startTimer (panelTimerIntervalMs);
}

InformationComponent::~InformationComponent()
{
    stopTimer();
}

juce::String InformationComponent::tempoText (float beatsPerMinute)
{
    // Two decimals are always shown: 120 gives "120.00 BPM" and 98.5 gives "98.50 BPM".
    return juce::String (beatsPerMinute, 2) + " BPM";
}

void InformationComponent::paint (juce::Graphics& g)
{
    // Beside the About button: oscillator 1, 2 and 4's colours, right to left.
    const std::pair<float, juce::Colour> squares[] { { 116.0f, oscillator1Colour },
                                                     { 98.0f, oscillator2Colour },
                                                     { 80.0f, oscillator4Colour } };

    // The squares are 18 wide at x 80, 98 and 116, so they touch each other and end at 134, where
    // the About button begins.
    for (const auto& [x, colour] : squares)
    {
        g.setColour (colour);
        g.fillRoundedRectangle ({ x, 174.0f, 18.0f, 18.0f }, 0.0f);
    }

    applySharedLookAndFeelSettings (*this);
}

void InformationComponent::resized()
{
    // Fixed layout: the name and description span x 0 to 152 and are right-justified, so they line
    // up with the About button's right edge at 134 + 18 = 152.
    initButton.setBounds (96, 110, 56, 18);
    tempoLabel.setBounds (96, 8, 64, 16);
    descriptionLabel.setBounds (0, 134, 152, 16);
    nameLabel.setBounds (0, 150, 152, 24);
    aboutButton.setBounds (134, 174, 18, 18);
}

void InformationComponent::buttonClicked (juce::Button* button)
{
    // Buttons are told apart by address, and a click from any other button is ignored.
    if (button == &aboutButton)
        showAboutBox();
    else if (button == &initButton)
        restoreFactoryDefaults (processor);
}

void InformationComponent::showAboutBox()
{
    // The framework's own message box, but kept here rather than left to delete itself.
    aboutBox.reset (juce::LookAndFeel::getDefaultLookAndFeel().createAlertWindow (
        aboutTitle, aboutMessage, "Close", {}, {}, juce::MessageBoxIconType::NoIcon, 1, nullptr));

    // The last argument stops the box from deleting itself, because aboutBox is its one owner.
    aboutBox->enterModalState (true,
                               juce::ModalCallbackFunction::create ([safeThis = juce::Component::SafePointer<InformationComponent> (this)] (int)
                                                                    {
                                                                        // The SafePointer is null if the panel was deleted
                                                                        // before the box closed, and then nothing is
                                                                        // released here.
                                                                        if (safeThis != nullptr)
                                                                            safeThis->aboutBox.reset();
                                                                    }),
                               false);
}

void InformationComponent::timerCallback()
{
    tempoLabel.setText (tempoText (TavrelinAudioProcessor::getTempo()), juce::dontSendNotification);
}
