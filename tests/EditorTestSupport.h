#pragma once

#include <gtest/gtest.h>

#include "Editor/CustomWidgets.h"
#include "Editor/LookAndFeels.h"
#include "PluginProcessor.h"

#include <algorithm>
#include <memory>
#include <cmath>
#include <stdexcept>
#include <vector>

namespace juce
{
// The framework's own step of its message loop; lets a test deliver the asynchronous messages
// that a widget posts (a slider's change message, a button's click) without waiting.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

namespace EditorTestSupport
{
inline void deliverPendingMessages()
{
    while (juce::dispatchNextMessageOnSystemQueue (true))
    {
    }
}

/** Every component of the given type below root that passes the test, in the order of the tree. */
template <typename Type, typename Test>
void collectBelow (juce::Component& root, std::vector<Type*>& found, const Test& passes)
{
    for (auto* child : root.getChildren())
    {
        if (auto* typed = dynamic_cast<Type*> (child); typed != nullptr && passes (*typed))
            found.push_back (typed);

        collectBelow (*child, found, passes);
    }
}

/** True when every slider below root holds a number. A slider given a value that is not one
    posts it to itself again and again, and the message loop, which delivers whatever is posted
    while it delivers, never returns: tests check this before they deliver. */
inline bool slidersHoldNumbers (juce::Component& root)
{
    std::vector<juce::Slider*> withoutNumbers;
    collectBelow (root, withoutNumbers, [] (juce::Slider& slider) { return ! std::isfinite (slider.getValue()); });
    return withoutNumbers.empty();
}

/** Records every parameter notification and every display refresh the processor sends its host. */
struct HostRecorder final : juce::AudioProcessorListener
{
    explicit HostRecorder (juce::AudioProcessor& p) : processor (p) { processor.addListener (this); }
    ~HostRecorder() override { processor.removeListener (this); }

    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float) override
    {
        events.push_back (index);
    }

    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override
    {
        events.push_back (displayRefresh);
    }

    static constexpr int displayRefresh = -1;

    juce::AudioProcessor& processor;
    std::vector<int> events;
};

inline juce::RangedAudioParameter& parameter (TavrelinAudioProcessor& processor, int id)
{
    auto* result = dynamic_cast<juce::RangedAudioParameter*> (processor.getParameters()[id - 1]);
    if (result == nullptr)
        throw std::runtime_error ("no parameter with identifier " + std::to_string (id));
    return *result;
}

/** Sets a parameter the way host automation does: no notification back to the host. */
inline void automate (TavrelinAudioProcessor& processor, int id, float plainValue)
{
    auto& p = parameter (processor, id);
    p.setValue (p.convertTo0to1 (plainValue));
}

inline float plainValue (TavrelinAudioProcessor& processor, int id)
{
    auto& p = parameter (processor, id);
    return p.convertFrom0to1 (p.getValue());
}

/** Stops the real timers of every component under root, so that a test's own ticks are the
    only ones: a real tick landing between a widget's change and its asynchronous change message
    would set the widget back to the parameter's old value before the message assigns it. */
inline void stopTimers (juce::Component& root)
{
    for (auto* child : root.getChildren())
    {
        if (auto* timer = dynamic_cast<juce::Timer*> (child))
            timer->stopTimer();

        stopTimers (*child);
    }
}

/** The processor's editor, with its timers left to the test. */
inline std::unique_ptr<juce::AudioProcessorEditor> openEditor (TavrelinAudioProcessor& processor)
{
    std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());
    stopTimers (*editor);
    return editor;
}

/** The call-out standing on the desktop, if one does. */
inline juce::CallOutBox* findCallOut()
{
    auto& desktop = juce::Desktop::getInstance();

    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* box = dynamic_cast<juce::CallOutBox*> (desktop.getComponent (i)))
            return box;

    return nullptr;
}

/** One timer tick of every panel, as the message loop would deliver it. */
inline void pollAll (juce::Component& root)
{
    for (auto* child : root.getChildren())
    {
        if (dynamic_cast<juce::TooltipWindow*> (child) != nullptr)
            continue;

        if (auto* timer = dynamic_cast<juce::Timer*> (child))
            timer->timerCallback();

        pollAll (*child);
    }
}

/** What a slider, combo box or switch shows: a slider's value, a choice's index, a switch as 0 or 1. */
inline double shownValue (juce::Component& c)
{
    if (auto* slider = dynamic_cast<juce::Slider*> (&c))
        return slider->getValue();

    if (auto* box = dynamic_cast<juce::ComboBox*> (&c))
        return box->getSelectedItemIndex();

    return dynamic_cast<juce::Button&> (c).getToggleState() ? 1.0 : 0.0;
}

/** Does what a user does to the widget: moves a slider, picks a choice, clicks a switch. */
inline void operate (juce::Component& c, double value)
{
    if (auto* slider = dynamic_cast<juce::Slider*> (&c))
        slider->setValue (value, juce::sendNotificationSync);
    else if (auto* box = dynamic_cast<juce::ComboBox*> (&c))
        box->setSelectedItemIndex ((int) value, juce::sendNotificationSync);
    else
        dynamic_cast<juce::Button&> (c).triggerClick();

    deliverPendingMessages();
}

inline float tolerance (double value) { return 1.0e-4f * std::max (1.0f, std::abs ((float) value)); }

/** Types into a label's editor and leaves it, as a user does. */
inline void typeInto (juce::Label& label, const juce::String& text)
{
    label.showEditor();
    ASSERT_NE (label.getCurrentTextEditor(), nullptr);
    label.getCurrentTextEditor()->setText (text, false);
    label.hideEditor (false);
    ASSERT_TRUE (slidersHoldNumbers (*label.getTopLevelComponent())) << "after \"" << text << "\" the message loop would never return";
    deliverPendingMessages();
}

enum class Kind { label, editableLabel, knob, fader, valueBox, comboBox, toggle, textButton, imageButton };

struct WidgetCase
{
    Kind kind;
    juce::Rectangle<int> bounds;
    juce::String text;      // label text, combo box selection or button text
    juce::String tooltip;
};

/** A panel's child, which must have the given type. */
template <typename Type>
Type& childAs (juce::Component& panel, int index)
{
    auto* result = dynamic_cast<Type*> (panel.getChildComponent (index));
    if (result == nullptr)
        throw std::runtime_error ("unexpected child type");
    return *result;
}

inline void checkWidgets (juce::Component& panel, const std::vector<WidgetCase>& cases)
{
    ASSERT_EQ (panel.getNumChildComponents(), (int) cases.size());

    for (int i = 0; i < (int) cases.size(); ++i)
    {
        SCOPED_TRACE ("child " + std::to_string (i) + " " + cases[(size_t) i].text.toStdString());
        const auto& expected = cases[(size_t) i];
        auto* c = panel.getChildComponent (i);

        EXPECT_TRUE (c->isVisible());
        EXPECT_EQ (c->getBounds(), expected.bounds);

        if (auto* client = dynamic_cast<juce::SettableTooltipClient*> (c))
        {
            EXPECT_EQ (client->getTooltip(), expected.tooltip);
        }

        switch (expected.kind)
        {
            case Kind::label:
            case Kind::editableLabel:
            {
                auto* label = dynamic_cast<juce::Label*> (c);
                ASSERT_NE (label, nullptr);
                EXPECT_EQ (label->getText(), expected.text);
                EXPECT_EQ (label->isEditableOnSingleClick(), expected.kind == Kind::editableLabel);
                EXPECT_EQ (label->getJustificationType(), juce::Justification::centred);
                break;
            }
            case Kind::knob:
            {
                auto* knob = dynamic_cast<CustomSlider*> (c);
                ASSERT_NE (knob, nullptr);
                EXPECT_EQ (knob->getSliderStyle(), juce::Slider::RotaryHorizontalVerticalDrag);
                EXPECT_EQ (knob->getTextBoxPosition(), juce::Slider::NoTextBox);
                EXPECT_NE (dynamic_cast<CustomSliderUI*> (&knob->getLookAndFeel()), nullptr);
                break;
            }
            case Kind::fader:
            {
                auto* fader = dynamic_cast<CustomSlider*> (c);
                ASSERT_NE (fader, nullptr);
                EXPECT_EQ (fader->getSliderStyle(), juce::Slider::LinearVertical);
                EXPECT_EQ (fader->getTextBoxPosition(), juce::Slider::NoTextBox);
                EXPECT_NE (dynamic_cast<CustomSliderUI*> (&fader->getLookAndFeel()), nullptr);
                break;
            }
            case Kind::valueBox:
            {
                auto* box = dynamic_cast<juce::Slider*> (c);
                ASSERT_NE (box, nullptr);
                EXPECT_EQ (dynamic_cast<CustomSlider*> (c), nullptr);
                EXPECT_EQ (box->getSliderStyle(), juce::Slider::LinearBarVertical);
                EXPECT_EQ (box->getTextBoxPosition(), juce::Slider::TextBoxBelow);
                EXPECT_TRUE (box->isTextBoxEditable());
                EXPECT_EQ (box->getTextFromValue (box->getValue()), expected.text);
                EXPECT_NE (dynamic_cast<CustomSliderUI*> (&box->getLookAndFeel()), nullptr);
                break;
            }
            case Kind::comboBox:
            {
                auto* box = dynamic_cast<juce::ComboBox*> (c);
                ASSERT_NE (box, nullptr);
                EXPECT_EQ (box->getText(), expected.text);
                EXPECT_NE (dynamic_cast<CustomComboBoxUI*> (&box->getLookAndFeel()), nullptr);
                break;
            }
            case Kind::toggle:
            {
                auto* button = dynamic_cast<juce::DrawableButton*> (c);
                ASSERT_NE (button, nullptr);
                EXPECT_TRUE (button->getClickingTogglesState());
                EXPECT_EQ (button->getStyle(), juce::DrawableButton::ImageFitted);
                EXPECT_NE (button->getNormalImage(), nullptr);
                break;
            }
            case Kind::textButton:
            {
                auto* button = dynamic_cast<juce::TextButton*> (c);
                ASSERT_NE (button, nullptr);
                EXPECT_EQ (button->getButtonText(), expected.text);
                break;
            }
            case Kind::imageButton:
                ASSERT_NE (dynamic_cast<juce::DrawableButton*> (c), nullptr);
                break;
        }
    }
}

} // namespace EditorTestSupport
