/*
 * Base for every section panel. Widgets go in through add helpers that style them, record their
 * bounds for resized, make them visible and register a Control that pairs each widget with its
 * parameter. Changes flow both ways: a listener callback finds the widget's Control and writes the
 * widget's value into the parameter, while the timer started by startPolling copies every
 * parameter back into its widget without notification and refreshes the knob captions. Knob
 * captions also take typed values. KnobStyle is a small value type that is built up by chaining
 * copies.
 */
#include "SectionPanel.h"

#include "EmbeddedImages.h"
#include "Parameters/NumberText.h"

//==============================================================================
KnobStyle KnobStyle::returningTo (double value) noexcept
{
    // Only the double-click value is set; every other field keeps its default.
    KnobStyle style;
    style.doubleClickValue = value;
    return style;
}

KnobStyle KnobStyle::withSkewMidPoint (double midPoint) const noexcept
{
    // Each with-method copies the style and changes one field, leaving the original alone, so one
    // shared base style can seed several knobs.
    auto style = *this;
    style.skewMidPoint = midPoint;
    return style;
}

KnobStyle KnobStyle::withUnit (const juce::String& newUnit) const
{
    auto style = *this;
    style.unit = newUnit;
    return style;
}

KnobStyle KnobStyle::withZeroDisplay() const noexcept
{
    auto style = *this;
    style.zeroDisplay = true;
    return style;
}

// Replaces both converters together. valueText formats the value shown while hovering, and
// typedValue parses typed text. If either is null, the caption falls back to captionText or
// numberAtStartOf.
KnobStyle KnobStyle::withCaptionTexts (std::function<juce::String (double)> newValueText,
                                       std::function<std::optional<double> (const juce::String&)> newTypedValue) const
{
    auto style = *this;
    style.valueText = std::move (newValueText);
    style.typedValue = std::move (newTypedValue);
    return style;
}

// When set, this is called on every poll in place of the fixed caption text, so the resting
// caption can change over time.
KnobStyle KnobStyle::withName (std::function<juce::String()> newName) const
{
    auto style = *this;
    style.name = std::move (newName);
    return style;
}

juce::String formatCaptionValue (float value, const KnobStyle& style)
{
    // Compared in the parameter's own precision, so that a value stored as -0.0049 is inside
    // the band and never shows as -0.00.
    if (style.zeroDisplay && std::abs (value) <= (float) captionZeroBand)
        return juce::String (0.0, 2) + style.unit;

    // The value has two decimals, followed by the style's unit; for example, 1.234 gives "1.23"
    // plus the unit.
    return juce::String (value, 2) + style.unit;
}

// Integer parameters ignore the style: no decimals, no unit and no zero band.
juce::String formatCaptionValue (int value)
{
    return juce::String (value);
}

ToggleStyle powerToggleStyle()
{
    return { { EmbeddedImages::power_png, EmbeddedImages::power_pngSize }, toggleOnColour,
             "When on, DSP is performed." };
}

//==============================================================================
double NumberParameter::getValue() const noexcept
{
    // The variant holds either a float or an int parameter pointer. Each accessor tries the float
    // alternative first and otherwise takes the int one.
    if (auto* const* floatParameter = std::get_if<juce::AudioParameterFloat*> (&parameter))
        return (*floatParameter)->get();

    return std::get<juce::AudioParameterInt*> (parameter)->get();
}

juce::Range<double> NumberParameter::getRange() const noexcept
{
    if (auto* const* floatParameter = std::get_if<juce::AudioParameterFloat*> (&parameter))
    {
        const auto& range = (*floatParameter)->getNormalisableRange();
        // Only the end points are used; the parameter's interval and skew are dropped, and
        // prepareSlider sets its own step.
        return { (double) range.start, (double) range.end };
    }

    const auto range = std::get<juce::AudioParameterInt*> (parameter)->getRange();
    return { (double) range.getStart(), (double) range.getEnd() };
}

void NumberParameter::assign (double sliderValue) const
{
    if (auto* const* floatParameter = std::get_if<juce::AudioParameterFloat*> (&parameter))
        **floatParameter = (float) sliderValue;
    else
        *std::get<juce::AudioParameterInt*> (parameter) = (int) (float) sliderValue;
}

juce::String NumberParameter::captionText (const KnobStyle& style) const
{
    if (auto* const* floatParameter = std::get_if<juce::AudioParameterFloat*> (&parameter))
        return formatCaptionValue ((*floatParameter)->get(), style);

    return formatCaptionValue (std::get<juce::AudioParameterInt*> (parameter)->get());
}

//==============================================================================
/** Keeps one widget and one parameter in step. */
class SectionPanel::Control
{
public:
    // Controls are owned through unique_ptr in controls and deleted as Control, hence the virtual
    // destructor.
    virtual ~Control() = default;

    // findControl matches listener callbacks against the address returned here.
    virtual const juce::Component& widget() const noexcept = 0;
    /** Moves the widget to the parameter's value without notifying anyone. */
    virtual void showParameter() = 0;
    /** Assigns the widget's value to the parameter. */
    virtual void assignParameter() = 0;
};

class SectionPanel::SliderControl : public Control
{
public:
    // NumberParameter is a variant of pointers, so holding it by value costs nothing and still
    // reaches the live parameter.
    SliderControl (juce::Slider& s, NumberParameter p) noexcept : slider (s), parameter (p) {}

    const juce::Component& widget() const noexcept override { return slider; }
    // No notification is sent, so a poll never fires sliderValueChanged and never writes the value
    // back to the parameter.
    void showParameter() override { slider.setValue (parameter.getValue(), juce::dontSendNotification); }
    void assignParameter() override { parameter.assign (slider.getValue()); }

protected:
    juce::Slider& slider;
    NumberParameter parameter;
};

class SectionPanel::KnobControl final : public SliderControl
{
public:
    // The hover flags are bound by reference, so each poll reads the live state kept by
    // HoverTracking. The caption's current text is taken once as the resting name.
    KnobControl (HoverTracking<juce::Slider>& knob, HoverTracking<juce::Label>& captionLabel, NumberParameter p,
                 const KnobStyle& knobStyle)
        : SliderControl (knob, p), knobHovered (knob.isHovered), caption (captionLabel),
          captionHovered (captionLabel.isHovered), name (captionLabel.getText()), style (knobStyle)
    {
    }

    const juce::Label& getCaption() const noexcept { return caption; }

    /** The caption shows the value while the knob or the caption is pointed at, and its name
        otherwise; an open caption editor is never touched, since setting the text would close it. */
    void showCaption()
    {
        if (caption.isBeingEdited())
            return;

        if (knobHovered || captionHovered)
            caption.setText (style.valueText != nullptr ? style.valueText (parameter.getValue())
                                                        : parameter.captionText (style),
                             juce::dontSendNotification);
        else
            caption.setText (style.name != nullptr ? style.name() : name, juce::dontSendNotification);
    }

    /** A number typed into the caption moves the knob, which then assigns the parameter; text
        that begins with no number moves it to 0. */
    void applyTypedText()
    {
        const auto text = caption.getText (false);

        // With sendNotification, sliderValueChanged runs and assigns the parameter. The slider
        // first keeps the value inside its range and step, so typing 300 into a 0 to 127 box lands
        // on 127.
        if (style.typedValue == nullptr)
            slider.setValue (numberAtStartOf (text), juce::sendNotification);
        else if (const auto value = style.typedValue (text))
            slider.setValue (*value, juce::sendNotification);
    }

private:
    const bool& knobHovered;
    juce::Label& caption;
    const bool& captionHovered;
    const juce::String name;
    const KnobStyle style;
};

class SectionPanel::ComboBoxControl final : public Control
{
public:
    ComboBoxControl (juce::ComboBox& box, juce::AudioParameterChoice& p) noexcept : comboBox (box), parameter (p) {}

    const juce::Component& widget() const noexcept override { return comboBox; }
    // Item IDs start at 1, but indices start at 0, so a widget index maps straight to the choice
    // index.
    void showParameter() override { comboBox.setSelectedItemIndex (parameter.getIndex(), juce::dontSendNotification); }
    void assignParameter() override { parameter = comboBox.getSelectedItemIndex(); }

private:
    juce::ComboBox& comboBox;
    juce::AudioParameterChoice& parameter;
};

class SectionPanel::ToggleControl final : public Control
{
public:
    ToggleControl (juce::Button& b, juce::AudioParameterBool& p) noexcept : button (b), parameter (p) {}

    const juce::Component& widget() const noexcept override { return button; }
    void showParameter() override { button.setToggleState (parameter.get(), juce::dontSendNotification); }
    void assignParameter() override { parameter = button.getToggleState(); }

private:
    juce::Button& button;
    juce::AudioParameterBool& parameter;
};

//==============================================================================
SectionPanel::SectionPanel (std::initializer_list<Divider> panelDividers) : dividers (panelDividers) {}

SectionPanel::~SectionPanel()
{
    // The panel's own widgets, declared in the derived class, are gone by now, and the
    // look-and-feel objects declared above outlive them.
    stopTimer();
}

// Dividers are drawn in the order given; an empty list draws none.
void SectionPanel::paint (juce::Graphics& g)
{
    for (const auto divider : dividers)
        paintDivider (g, getLocalBounds(), divider);

    applySharedLookAndFeelSettings (*this);
}

// Each divider is a one-pixel line over the middle half of its edge. For a 520 x 112 panel, the
// bottom line spans x 130 to 390 at y 111.
void SectionPanel::paintDivider (juce::Graphics& g, juce::Rectangle<int> area, Divider divider)
{
    const auto width = (float) area.getWidth();
    const auto height = (float) area.getHeight();

    const auto line = [&]() -> juce::Rectangle<float>
    {
        switch (divider)
        {
            case Divider::left:   return { 0.0f, 0.25f * height, 1.0f, 0.5f * height };
            case Divider::right:  return { width - 1.0f, 0.25f * height, 1.0f, 0.5f * height };
            case Divider::top:    return { 0.25f * width, 0.0f, 0.5f * width, 1.0f };
            case Divider::bottom: return { 0.25f * width, height - 1.0f, 0.5f * width, 1.0f };
        }

        // The four enumerators all return above; any other value gives an empty rectangle, which
        // draws nothing.
        return {};
    }();

    g.setColour (dividerColour);
    g.fillRoundedRectangle (line, 0.0f);
}

// Replays the bounds recorded by place, in panel coordinates; they do not scale with the panel's
// size.
void SectionPanel::resized()
{
    for (const auto& [component, bounds] : layout)
        component->setBounds (bounds);
}

// Runs for user drags and for applyTypedText alike. A slider with no registered Control is
// ignored.
void SectionPanel::sliderValueChanged (juce::Slider* slider)
{
    if (auto* control = findControl (slider))
        control->assignParameter();
}

void SectionPanel::comboBoxChanged (juce::ComboBox* comboBox)
{
    if (auto* control = findControl (comboBox))
        control->assignParameter();
}

void SectionPanel::buttonClicked (juce::Button* button)
{
    // The click has already toggled the button.
    if (auto* control = findControl (button))
        control->assignParameter();
}

void SectionPanel::labelTextChanged (juce::Label* label)
{
    // Only knob captions are made editable and given this listener, so other labels never match.
    for (auto* knob : knobs)
        if (&knob->getCaption() == label)
            knob->applyTypedText();
}

void SectionPanel::timerCallback()
{
    // This is the only path from a parameter to its widget. A change made elsewhere shows within
    // one timer interval.
    for (auto& control : controls)
        control->showParameter();

    for (auto* knob : knobs)
        knob->showCaption();
}

//==============================================================================
void SectionPanel::addTitle (juce::Label& title, const juce::String& text, juce::Rectangle<int> bounds,
                             std::optional<juce::Colour> colour)
{
    title.setText (text, juce::dontSendNotification);
    title.setFont (editorFont (titleFontHeight));

    // Without a colour, the title keeps the label's default text colour.
    if (colour.has_value())
        title.setColour (juce::Label::textColourId, *colour);

    title.setJustificationType (juce::Justification::centred);
    place (title, bounds);
}

void SectionPanel::addCaption (juce::Label& caption, const juce::String& text, juce::Rectangle<int> bounds)
{
    caption.setText (text, juce::dontSendNotification);
    caption.setFont (editorFont (captionFontHeight));
    caption.setJustificationType (juce::Justification::centred);
    place (caption, bounds);
}

void SectionPanel::addKnob (HoverTracking<juce::Slider>& knob, HoverTracking<juce::Label>& caption,
                            NumberParameter parameter, const KnobStyle& style, juce::Rectangle<int> bounds)
{
    knob.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    colourKnob (knob);
    addCaptionedSlider (knob, caption, parameter, style, bounds);
}

void SectionPanel::addFader (HoverTracking<juce::Slider>& fader, HoverTracking<juce::Label>& caption,
                             NumberParameter parameter, const KnobStyle& style, juce::Rectangle<int> bounds)
{
    // The track fills from the bottom up to the value; the rest of it is barely there.
    fader.setSliderStyle (juce::Slider::LinearVertical);
    fader.setColour (juce::Slider::backgroundColourId, knobTrackColour);
    fader.setColour (juce::Slider::trackColourId, controlTextColour);
    addCaptionedSlider (fader, caption, parameter, style, bounds);
}

void SectionPanel::addValueBox (juce::Slider& box, NumberParameter parameter, double doubleClickValue,
                                juce::Colour background, juce::Rectangle<int> bounds)
{
    // In prepareSlider, the range and the initial value are set before the listener is added, so
    // building the box writes nothing back.
    prepareSlider (box, parameter, doubleClickValue);
    // In the bar style the text box covers the whole slider.
    box.setTextBoxStyle (juce::Slider::TextBoxBelow, false, 64, 16);
    // A click alone never jumps the value; only a drag or typing changes it.
    box.setSliderSnapsToMousePosition (false);
    // A transparent track hides the bar's fill, so only the number shows.
    box.setColour (juce::Slider::trackColourId, juce::Colours::transparentWhite);
    box.setColour (juce::Slider::textBoxTextColourId, controlTextColour);
    box.setColour (juce::Slider::textBoxBackgroundColourId, background);
    box.setColour (juce::Slider::textBoxOutlineColourId, knobTrackColour);
    box.addListener (this);
    place (box, bounds);

    addControl (std::make_unique<SliderControl> (box, parameter));
}

void SectionPanel::addComboBox (juce::ComboBox& comboBox, juce::AudioParameterChoice& parameter,
                                juce::Rectangle<int> bounds)
{
    prepareComboBox (comboBox, parameter);
    // Unlike addDetachedComboBox, this one is also laid out and made visible.
    place (comboBox, bounds);
}

void SectionPanel::addDetachedComboBox (juce::ComboBox& comboBox, juce::AudioParameterChoice& parameter)
{
    // The box is styled and registered, but the caller must place it and make it visible.
    prepareComboBox (comboBox, parameter);
}

// This knob has no caption and no recorded bounds, so the caller positions it and adds it as a
// child.
void SectionPanel::addDetachedKnob (juce::Slider& knob, NumberParameter parameter, double doubleClickValue)
{
    prepareSlider (knob, parameter, doubleClickValue);
    colourKnob (knob);
    knob.addListener (this);
    addControl (std::make_unique<SliderControl> (knob, parameter));
}

juce::LookAndFeel& SectionPanel::getSliderLookAndFeel()
{
    // Built on first use and shared by every slider in this panel, so it must outlive them.
    if (! sliderUI.has_value())
        sliderUI.emplace();

    return *sliderUI;
}

void SectionPanel::addToggle (juce::DrawableButton& button, juce::AudioParameterBool& parameter,
                              const ToggleStyle& style, juce::Rectangle<int> bounds)
{
    // Two tinted copies of one image: the style's on colour and the shared off colour.
    const auto onImage = tintedImage (style.image, style.onColour);
    const auto offImage = tintedImage (style.image, toggleOffColour);

    // The button keeps copies of the images. Its state is first set by the first poll.
    button.setImages (&offImage, nullptr, nullptr, nullptr, &onImage);
    // Clicking flips the state before buttonClicked runs, so assignParameter reads the new state.
    button.setClickingTogglesState (true);
    button.setTooltip (style.tooltip);
    button.addListener (this);
    place (button, bounds);

    addControl (std::make_unique<ToggleControl> (button, parameter));
}

void SectionPanel::startPolling()
{
    startTimer (panelTimerIntervalMs);
}

//==============================================================================
void SectionPanel::prepareSlider (juce::Slider& slider, NumberParameter parameter, double doubleClickValue)
{
    const auto range = parameter.getRange();

    slider.setLookAndFeel (&getSliderLookAndFeel());
    // The slider moves in its own steps, whatever the parameter's interval and skew.
    slider.setRange (range.getStart(), range.getEnd(), parameter.isInteger() ? 1.0 : 0.01);
    slider.setValue (parameter.getValue(), juce::dontSendNotification);
    // A double-click, or a single click with Alt held, resets the slider to doubleClickValue.
    slider.setDoubleClickReturnValue (true, doubleClickValue, juce::ModifierKeys::altModifier);
    slider.setColour (juce::Slider::thumbColourId, knobThumbColour);
}

void SectionPanel::prepareComboBox (juce::ComboBox& comboBox, juce::AudioParameterChoice& parameter)
{
    // The combo-box look is created lazily, just like the slider look.
    if (! comboBoxUI.has_value())
        comboBoxUI.emplace();

    comboBox.setLookAndFeel (&*comboBoxUI);
    // Item IDs start at 1 because a ComboBox does not allow ID 0.
    comboBox.addItemList (parameter.getAllValueStrings(), 1);
    comboBox.setSelectedItemIndex (parameter.getIndex(), juce::dontSendNotification);
    comboBox.setJustificationType (juce::Justification::centred);
    comboBox.setColour (juce::ComboBox::backgroundColourId, comboBoxBackgroundColour);
    comboBox.setColour (juce::ComboBox::textColourId, controlTextColour);
    comboBox.setColour (juce::ComboBox::arrowColourId, controlTextColour);
    comboBox.addListener (this);

    addControl (std::make_unique<ComboBoxControl> (comboBox, parameter));
}

void SectionPanel::colourKnob (juce::Slider& knob)
{
    knob.setColour (juce::Slider::rotarySliderFillColourId, controlTextColour);
    knob.setColour (juce::Slider::rotarySliderOutlineColourId, knobTrackColour);
}

void SectionPanel::addCaptionedSlider (HoverTracking<juce::Slider>& slider, HoverTracking<juce::Label>& caption,
                                       NumberParameter parameter, const KnobStyle& style,
                                       juce::Rectangle<int> bounds)
{
    // Editing starts on a single click, and leaving the editor keeps what was typed.
    caption.setEditable (true, false, false);
    caption.addListener (this);

    prepareSlider (slider, parameter, style.doubleClickValue);
    // The value shows in the caption instead of a text box.
    slider.setTextBoxStyle (juce::Slider::NoTextBox, false, 56, 16);

    // The skew is derived from the range set by prepareSlider just above, so it must come after
    // it.
    if (style.skewMidPoint.has_value())
        slider.setSkewFactorFromMidPoint (*style.skewMidPoint);

    slider.addListener (this);
    place (slider, bounds);

    auto control = std::make_unique<KnobControl> (slider, caption, parameter, style);
    // controls owns the object and knobs keeps a raw pointer to it; both lists live as long as the
    // panel.
    knobs.push_back (control.get());
    addControl (std::move (control));
}

void SectionPanel::place (juce::Component& component, juce::Rectangle<int> bounds)
{
    // The recorded bounds are reused by resized. Setting them now gives the child its bounds
    // before it first shows.
    layout.emplace_back (&component, bounds);
    component.setBounds (bounds);
    addAndMakeVisible (component);
}

void SectionPanel::addControl (std::unique_ptr<Control> control)
{
    controls.push_back (std::move (control));
}

SectionPanel::Control* SectionPanel::findControl (const juce::Component* widget) const noexcept
{
    // A linear search by widget address; a widget that was never registered gives null.
    for (const auto& control : controls)
        if (&control->widget() == widget)
            return control.get();

    return nullptr;
}
