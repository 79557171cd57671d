#pragma once

#include "Parameters/ParameterGroups.h"
#include "SectionPanel.h"

class TavrelinAudioProcessor;

/** How strongly, and to which oscillators, envelope 2, velocity or controller 1 modulates:
    transpose and shape amounts with their oscillator switches, and the filter cutoff, LFO rate
    and LFO level amounts. The three sources' panels differ only in their titles and groups. */
class ShapeDestinationsComponent : public SectionPanel
{
protected:
    ShapeDestinationsComponent (ShapeDestinations&, const juce::String& title);

private:
    CustomLabel titleLabel, oscillatorsTransposeLabel, oscillatorsShapeLabel, filterCutoffLabel, lfoFrequencyLabel,
        lfoLevelLabel;
    CustomSlider oscillatorsTransposeSlider;
    juce::DrawableButton oscillator1TransposeButton { {}, juce::DrawableButton::ImageFitted };
    juce::DrawableButton oscillator2TransposeButton { {}, juce::DrawableButton::ImageFitted };
    juce::DrawableButton oscillator3TransposeButton { {}, juce::DrawableButton::ImageFitted };
    CustomSlider oscillatorsShapeSlider;
    juce::DrawableButton oscillator1ShapeButton { {}, juce::DrawableButton::ImageFitted };
    juce::DrawableButton oscillator2ShapeButton { {}, juce::DrawableButton::ImageFitted };
    CustomSlider filterCutoffSlider, lfoFrequencySlider, lfoLevelSlider;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ShapeDestinationsComponent)
};

/** How strongly, and where, the LFO, aftertouch or controller 2 modulates: transpose and phase
    amounts with their oscillator switches, the filter cutoff amount, and the envelope level
    amount with its envelope switches. */
class PhaseDestinationsComponent : public SectionPanel
{
protected:
    PhaseDestinationsComponent (PhaseDestinations&, const juce::String& title);

private:
    CustomLabel titleLabel, oscillatorsTransposeLabel, oscillatorsPhaseLabel, filterCutoffLabel, envelopesLevelLabel;
    CustomSlider oscillatorsTransposeSlider;
    juce::DrawableButton oscillator1TransposeButton { {}, juce::DrawableButton::ImageFitted };
    juce::DrawableButton oscillator2TransposeButton { {}, juce::DrawableButton::ImageFitted };
    juce::DrawableButton oscillator3TransposeButton { {}, juce::DrawableButton::ImageFitted };
    CustomSlider oscillatorsPhaseSlider;
    juce::DrawableButton oscillator1PhaseButton { {}, juce::DrawableButton::ImageFitted };
    juce::DrawableButton oscillator2PhaseButton { {}, juce::DrawableButton::ImageFitted };
    juce::DrawableButton oscillator3PhaseButton { {}, juce::DrawableButton::ImageFitted };
    CustomSlider filterCutoffSlider, envelopesLevelSlider;
    juce::DrawableButton envelope1LevelButton { {}, juce::DrawableButton::ImageFitted };
    juce::DrawableButton envelope2LevelButton { {}, juce::DrawableButton::ImageFitted };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PhaseDestinationsComponent)
};

/** One source's destination panel: its family's layout with its own title and group. */
template <typename Family, typename Parameters>
class DestinationsComponent final : public Family
{
public:
    DestinationsComponent (TavrelinAudioProcessor&, Parameters&);
};

using EnvelopeDestinationsComponent = DestinationsComponent<ShapeDestinationsComponent, Envelope2Parameters>;
using VelocityDestinationsComponent = DestinationsComponent<ShapeDestinationsComponent, VelocityParameters>;
using Controller1DestinationsComponent = DestinationsComponent<ShapeDestinationsComponent, Controller1Parameters>;
using LFODestinationsComponent = DestinationsComponent<PhaseDestinationsComponent, LFOParameters>;
using AftertouchDestinationsComponent = DestinationsComponent<PhaseDestinationsComponent, AftertouchParameters>;
using Controller2DestinationsComponent = DestinationsComponent<PhaseDestinationsComponent, Controller2Parameters>;
