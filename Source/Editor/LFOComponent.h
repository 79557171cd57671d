#pragma once

#include "NoteLengthSliders.h"
#include "Parameters/ParameterGroups.h"
#include "SectionPanel.h"

class TavrelinAudioProcessor;

/** The LFO: waveform, pulse width, rate, fade-in and level, with the rate and the fade-in either
    free (hertz, milliseconds) or as note lengths of the host's tempo, whichever "Synchronize"
    chooses. The reset point and the amplitude type wait in a call-out behind a small arrow. */
class LFOComponent final : public SectionPanel
{
public:
    LFOComponent (TavrelinAudioProcessor&, LFOParameters&);
    ~LFOComponent() override;

    void resized() override;
    void buttonClicked (juce::Button*) override;
    void timerCallback() override;

    /** The texts of the synchronised captions: a note length's name, "Off" for no fade-in, and
        nothing for a value that is no length. */
    static juce::String syncFrequencyText (double frequency);
    static juce::String syncFadeInText (double milliseconds);

private:
    /** The value that a note length typed into a synchronised caption stores, exactly as named,
        or nothing for a text that names no length. */
    std::optional<double> typedSyncFrequency (const juce::String&) const;
    std::optional<double> typedSyncFadeIn (const juce::String&) const;

    juce::String pulsewidthName() const;
    void showFreeOrSynchronisedControls();
    void openResetOptions();

    LFOParameters& lfoParameters;

    CustomLabel titleLabel, waveformLabel, pulsewidthLabel, frequencyLabel, syncFrequencyLabel, fadeInLabel,
        syncFadeInLabel, levelLabel, resetPointLabel, amplitudeLabel;
    juce::DrawableButton powerButton { {}, juce::DrawableButton::ImageFitted };
    juce::ComboBox waveformComboBox;
    CustomSlider pulsewidthSlider, frequencySlider;
    StringToValueSlider syncFrequencySlider;
    CustomSlider fadeInSlider;
    StringToValueSliderForFadeIn syncFadeInSlider;
    CustomSlider levelSlider;
    juce::DrawableButton synchronizeButton { {}, juce::DrawableButton::ImageFitted };
    juce::DrawableButton resetButton { {}, juce::DrawableButton::ImageFitted };
    juce::DrawableButton resetOptionsButton { {}, juce::DrawableButton::ImageFitted };

    juce::Component resetOptionsContent;
    juce::Slider resetPointSlider { juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox };
    juce::ComboBox amplitudeComboBox;
    juce::Component::SafePointer<juce::CallOutBox> resetOptionsBox;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LFOComponent)
};
