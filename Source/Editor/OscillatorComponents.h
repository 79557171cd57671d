#pragma once

#include "Parameters/ParameterGroups.h"
#include "SectionPanel.h"

class TavrelinAudioProcessor;

/** What oscillators 1, 2 and 3 have in common: power, waveform, octave, transpose, phase and
    level. The pitch controls sit at the same places in all three panels. */
class PitchedOscillatorComponent : public SectionPanel
{
protected:
    explicit PitchedOscillatorComponent (std::initializer_list<Divider>);

    /** The octave, transpose and phase captions, in that order. */
    void addPitchCaptions();

    template <typename Parameters>
    void addPitchKnobs (Parameters&);

    CustomLabel titleLabel, waveformLabel, octaveLabel, transposeLabel, phaseLabel, levelLabel;
    juce::DrawableButton powerButton { {}, juce::DrawableButton::ImageFitted };
    CustomSlider octaveSlider, transposeSlider, phaseSlider, levelSlider;
    juce::ComboBox waveformComboBox;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PitchedOscillatorComponent)
};

/** Oscillators 1 and 2, which add a waveshaper and its shape; they differ only in their
    group, title and colour. */
template <int number>
class ShapedOscillatorComponent final : public PitchedOscillatorComponent
{
public:
    ShapedOscillatorComponent (TavrelinAudioProcessor&, ShapedOscillatorParameters<number>&);

private:
    CustomLabel waveshaperLabel, shapeLabel;
    juce::ComboBox waveshaperComboBox;
    CustomSlider shapeSlider;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ShapedOscillatorComponent)
};

using Oscillator1Component = ShapedOscillatorComponent<1>;
using Oscillator2Component = ShapedOscillatorComponent<2>;

class Oscillator3Component final : public PitchedOscillatorComponent
{
public:
    Oscillator3Component (TavrelinAudioProcessor&, Oscillator3Parameters&);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Oscillator3Component)
};

/** The noise source: only power and level. */
class Oscillator4Component final : public SectionPanel
{
public:
    Oscillator4Component (TavrelinAudioProcessor&, Oscillator4Parameters&);

private:
    CustomLabel titleLabel, levelLabel;
    juce::DrawableButton powerButton { {}, juce::DrawableButton::ImageFitted };
    CustomSlider levelSlider;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Oscillator4Component)
};
