#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class TavrelinAudioProcessor;

/** The editor's bottom-right corner: the host tempo, the product's name, the button that
    returns every parameter to its default and the About button. */
class InformationComponent final : public juce::Component,
                                   public juce::Button::Listener,
                                   public juce::Timer
{
public:
    explicit InformationComponent (TavrelinAudioProcessor&);
    ~InformationComponent() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void buttonClicked (juce::Button*) override;
    void timerCallback() override;

    /** The tempo as shown, for example "120.00 BPM". */
    static juce::String tempoText (float beatsPerMinute);

private:
    TavrelinAudioProcessor& processor;

    juce::Label tempoLabel, descriptionLabel, nameLabel;
    juce::TextButton initButton;
    juce::DrawableButton aboutButton { {}, juce::DrawableButton::ImageFitted };

    /** The open About box. It belongs to this panel, so it closes with the editor instead of
        outliving it (and the plug-in's code, once the host unloads it). */
    std::unique_ptr<juce::AlertWindow> aboutBox;

    void showAboutBox();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (InformationComponent)
};
