#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

#include "CustomWidgets.h"
#include "EditorStyle.h"
#include "LookAndFeels.h"

/** How a knob resets and what its caption shows while the knob or the caption is pointed at. */
struct KnobStyle
{
    /** The value that a double-click, or a click with Alt held, sets. */
    static KnobStyle returningTo (double value) noexcept;

    KnobStyle withSkewMidPoint (double midPoint) const noexcept;
    /** The unit after the value, with its leading blank (" ms"). */
    KnobStyle withUnit (const juce::String& unit) const;
    /** Values within captionZeroBand of 0 show as 0.00, never as -0.00. */
    KnobStyle withZeroDisplay() const noexcept;
    /** A caption that speaks in words rather than numbers: valueText gives the text of the
        parameter's value, and typedValue the value that a typed text stands for, or nothing
        when the text means nothing and so changes nothing. */
    KnobStyle withCaptionTexts (std::function<juce::String (double)> valueText,
                                std::function<std::optional<double> (const juce::String&)> typedValue) const;
    /** A caption name that follows other parameters; asked on every poll. */
    KnobStyle withName (std::function<juce::String()> name) const;

    double doubleClickValue = 0.0;
    std::optional<double> skewMidPoint;
    juce::String unit;
    bool zeroDisplay = false;
    std::function<juce::String (double)> valueText;
    std::function<std::optional<double> (const juce::String&)> typedValue;
    std::function<juce::String()> name;
};

/** The caption text of a float parameter's value: two decimals and the style's unit. */
juce::String formatCaptionValue (float value, const KnobStyle& style);
/** The caption text of a whole-number parameter's value: the bare integer. */
juce::String formatCaptionValue (int value);

/** A two-state image button: the icon tinted in onColour when on and in toggleOffColour when off. */
struct ToggleStyle
{
    EmbeddedImage image;
    juce::Colour onColour;
    juce::String tooltip;
};

/** The switch that every processing section and modulation source has. */
ToggleStyle powerToggleStyle();

/** A float or whole-number parameter shown on a slider. */
class NumberParameter
{
public:
    NumberParameter (juce::AudioParameterFloat& floatParameter) noexcept : parameter (&floatParameter) {}
    NumberParameter (juce::AudioParameterInt& intParameter) noexcept : parameter (&intParameter) {}

    bool isInteger() const noexcept { return std::holds_alternative<juce::AudioParameterInt*> (parameter); }
    double getValue() const noexcept;
    juce::Range<double> getRange() const noexcept;
    /** Assigns a slider's value through the parameter's own assignment, which tells the host
        only when the value changes. A whole number is the value truncated toward zero. */
    void assign (double sliderValue) const;
    juce::String captionText (const KnobStyle&) const;

private:
    std::variant<juce::AudioParameterFloat*, juce::AudioParameterInt*> parameter;
};

/** The recipe that the section panels share. A panel holds its widgets as members and, in its
    constructor, hands each one to this base with its text, bounds and parameter: labels first,
    then the controls, so that controls lie above the labels they overlap. From then on the base
    polls the parameters every panelTimerIntervalMs to move the widgets without telling anyone,
    assigns a parameter when the user moves its widget or types into a knob's caption, switches
    the knob captions between name and value, lays the widgets out and paints the dividers. */
class SectionPanel : public juce::Component,
                     public juce::Slider::Listener,
                     public juce::ComboBox::Listener,
                     public juce::Button::Listener,
                     public juce::Label::Listener,
                     public juce::Timer
{
public:
    /** Edges along which a faint divider runs over the middle half of the panel. */
    enum class Divider { left, right, top, bottom };

    ~SectionPanel() override;

    /** Draws one faint divider over the middle half of an edge of the area. */
    static void paintDivider (juce::Graphics&, juce::Rectangle<int> area, Divider);

    void paint (juce::Graphics&) override;
    void resized() override;

    void sliderValueChanged (juce::Slider*) override;
    void comboBoxChanged (juce::ComboBox*) override;
    void buttonClicked (juce::Button*) override;
    void labelTextChanged (juce::Label*) override;

    void timerCallback() override;

protected:
    explicit SectionPanel (std::initializer_list<Divider> dividers = {});

    void addTitle (juce::Label&, const juce::String& text, juce::Rectangle<int> bounds,
                   std::optional<juce::Colour> colour = std::nullopt);
    void addCaption (juce::Label&, const juce::String& text, juce::Rectangle<int> bounds);

    /** A rotary knob; its caption, already added, becomes editable and shows the value while hovered. */
    void addKnob (HoverTracking<juce::Slider>&, HoverTracking<juce::Label>& caption, NumberParameter,
                  const KnobStyle&, juce::Rectangle<int> bounds);
    /** A vertical fader with an editable caption, otherwise like a knob. */
    void addFader (HoverTracking<juce::Slider>&, HoverTracking<juce::Label>& caption, NumberParameter,
                   const KnobStyle&, juce::Rectangle<int> bounds);
    /** A number box: a bar slider whose face is its own editable value, so that the user drags
        it up and down or types into it. The bar itself is invisible. */
    void addValueBox (juce::Slider&, NumberParameter, double doubleClickValue, juce::Colour background,
                      juce::Rectangle<int> bounds);
    void addComboBox (juce::ComboBox&, juce::AudioParameterChoice&, juce::Rectangle<int> bounds);
    /** A combo box, and a slider set up by the panel itself, that live outside the panel (in a
        call-out): polled and assigned like the others, but never placed on the panel. */
    void addDetachedComboBox (juce::ComboBox&, juce::AudioParameterChoice&);
    /** A rotary knob, coloured like the panel's own, whose text box is set up by the panel. */
    void addDetachedKnob (juce::Slider&, NumberParameter, double doubleClickValue);
    /** The look-and-feel that every slider of the panel shares. */
    juce::LookAndFeel& getSliderLookAndFeel();
    void addToggle (juce::DrawableButton&, juce::AudioParameterBool&, const ToggleStyle&, juce::Rectangle<int> bounds);

    /** Called last in a panel's constructor. */
    void startPolling();

private:
    class Control;
    class SliderControl;
    class KnobControl;
    class ComboBoxControl;
    class ToggleControl;

    void prepareSlider (juce::Slider&, NumberParameter, double doubleClickValue);
    void prepareComboBox (juce::ComboBox&, juce::AudioParameterChoice&);
    static void colourKnob (juce::Slider&);
    void addCaptionedSlider (HoverTracking<juce::Slider>&, HoverTracking<juce::Label>& caption, NumberParameter,
                             const KnobStyle&, juce::Rectangle<int> bounds);
    void place (juce::Component&, juce::Rectangle<int> bounds);
    void addControl (std::unique_ptr<Control>);
    Control* findControl (const juce::Component*) const noexcept;

    // Declared before the controls that use them, so that they outlive every widget.
    std::optional<CustomSliderUI> sliderUI;
    std::optional<CustomComboBoxUI> comboBoxUI;

    std::vector<Divider> dividers;
    std::vector<std::pair<juce::Component*, juce::Rectangle<int>>> layout;
    std::vector<std::unique_ptr<Control>> controls;
    std::vector<KnobControl*> knobs;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SectionPanel)
};
