#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_audio_utils/juce_audio_utils.h>

#include <array>

#include "DestinationSwitchers.h"
#include "EnvelopeComponents.h"
#include "FilterComponent.h"
#include "GlideComponent.h"
#include "InformationComponent.h"
#include "LFOComponent.h"
#include "ModulationSourceComponents.h"
#include "OscillatorComponents.h"
#include "PitchwheelComponent.h"
#include "ScopeComponent.h"
#include "VoicingComponent.h"

class TavrelinAudioProcessor;

/** The plug-in's fixed 1328 x 536 window. It builds and lays out the panels, the oscilloscope,
    the on-screen keyboard and the tooltip window, and paints the background behind them; each
    child does its own work. */
class TavrelinAudioProcessorEditor final : public juce::AudioProcessorEditor
{
public:
    explicit TavrelinAudioProcessorEditor (TavrelinAudioProcessor&);
    ~TavrelinAudioProcessorEditor() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    static constexpr int editorWidth = 1328;
    static constexpr int editorHeight = 536;
    /** The section panels' band across the top of the window. */
    static constexpr int bandHeight = 336;

    static inline const juce::Colour backgroundColour { 0xff292929 };
    static inline const juce::Colour bandColour { 0xff272727 };

private:
    VoicingComponent voicingComponent;
    GlideComponent glideComponent;
    Oscillator1Component oscillator1Component;
    Oscillator2Component oscillator2Component;
    Oscillator3Component oscillator3Component;
    Oscillator4Component oscillator4Component;
    FilterComponent filterComponent;
    OutputComponent outputComponent;
    Envelope1Component envelope1Component;
    Envelope2Component envelope2Component;
    LFOComponent lfoComponent;
    PitchwheelComponent pitchwheelComponent;
    VelocityComponent velocityComponent;
    AftertouchComponent aftertouchComponent;
    Controller1Component controller1Component;
    Controller2Component controller2Component;
    LeftSideDestinationsComponent leftSideDestinationsComponent;
    RightSideDestinationsComponent rightSideDestinationsComponent;
    InformationComponent informationComponent;
    ScopeComponent<float> scopeComponent;
    juce::MidiKeyboardComponent keyboardComponent;
    juce::TooltipWindow tooltipWindow { this, 700 };

    /** Every child but the tooltip window, bottom first. */
    std::array<juce::Component*, 21> children() noexcept;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TavrelinAudioProcessorEditor)
};
