/*
 * Checks the editor's section panels against a running processor: each panel's widgets and layout,
 * the colours and fonts they share, and how each control stays bound to its parameter in both
 * directions. The fixture builds a processor, opens its editor, and reaches each panel by its
 * child index from the Panel enum. Tables such as the widget lists and the bindings give the
 * expected state, and a loop checks each entry under a trace. Panels are refreshed by calling
 * their timerCallback directly, so every test runs without a message loop. Host traffic is caught
 * with HostRecorder, whose events hold zero-based parameter indices, which is why expectations use
 * parameterId - 1. Later tests type text with no leading number into fields, or feed NaN from the
 * host, and check that every parameter stays finite.
 */
#include <gtest/gtest.h>

#include "Editor/EditorStyle.h"
#include "Editor/EnvelopeComponents.h"
#include "Editor/FilterComponent.h"
#include "Editor/ModulationSourceComponents.h"
#include "Editor/OscillatorComponents.h"
#include "Editor/PitchwheelComponent.h"
#include "Editor/PluginEditor.h"
#include "EditorTestSupport.h"
#include "PluginProcessor.h"

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace
{
using namespace EditorTestSupport;

// The panels' places among the editor's children.
enum Panel
{
    // Indices 0 and 1 come before the first oscillator. Index 10 is skipped, so pitchwheel
    // restarts the count at 11 and the later panels follow on from it.
    oscillator1 = 2, oscillator2, oscillator3, oscillator4, filter, output, envelope1, envelope2,
    pitchwheel = 11, velocity, aftertouch, controller1, controller2
};

// Every section's power toggle carries this same tooltip, so the widget tables share one string.
const juce::String power = "When on, DSP is performed.";

// The members are initialised in declaration order, so the processor exists before openEditor
// receives it. Because the editor is declared after the processor, it is also destroyed first.
struct SectionPanelFixture : ::testing::Test
{
    SectionPanelFixture() : editor (openEditor (processor)) {}

    // Looks up a panel by its Panel index among the editor's direct children.
    juce::Component& panel (int index) { return *editor->getChildComponent (index); }

    // Gives one child of one panel as the given widget type, so a test can reach, for example, a
    // slider by its panel and child index.
    template <typename Type>
    Type& widget (int panelIndex, int childIndex) { return childAs<Type> (panel (panelIndex), childIndex); }

    TavrelinAudioProcessor processor;
    std::unique_ptr<juce::AudioProcessorEditor> editor;
};

//==============================================================================
std::vector<WidgetCase> shapedOscillatorWidgets (int number)
{
    // A title such as "Oscillator 1"; only the number differs between the first two oscillators.
    const auto title = "Oscillator " + juce::String (number);
    // The entries run in child order. Labels come first, then the power toggle at child 8, the
    // knobs at 9 to 11, the waveform and waveshaper boxes at 12 and 13, and the shape and level
    // knobs at 14 and 15. The bindings table uses those same indices. The boxes' texts are what
    // they show with the default patch.
    return {
        { Kind::label, { 0, 8, 520, 24 }, title, {} },
        { Kind::label, { 8, 88, 112, 16 }, "Waveform", {} },
        { Kind::editableLabel, { 120, 88, 56, 16 }, "Octave", {} },
        { Kind::editableLabel, { 176, 88, 56, 16 }, "Transpose", {} },
        { Kind::editableLabel, { 232, 88, 56, 16 }, "Phase", {} },
        { Kind::label, { 288, 88, 112, 18 }, "Waveshaper", {} },
        { Kind::editableLabel, { 400, 88, 56, 16 }, "Shape", {} },
        { Kind::editableLabel, { 456, 88, 56, 16 }, "Level", {} },
        { Kind::toggle, { 8, 10, 18, 18 }, {}, power },
        { Kind::knob, { 120, 48, 56, 40 }, {}, {} },
        { Kind::knob, { 176, 48, 56, 40 }, {}, {} },
        { Kind::knob, { 232, 48, 56, 40 }, {}, {} },
        { Kind::comboBox, { 12, 58, 104, 20 }, "Sawtooth", {} },
        { Kind::comboBox, { 292, 58, 104, 20 }, "-", {} },
        { Kind::knob, { 400, 48, 56, 40 }, {}, {} },
        { Kind::knob, { 456, 48, 56, 40 }, {}, {} },
    };
}

// Both envelopes share one layout and differ only in title. The power toggle is child 7, the
// sensitivity knob child 8, the four faders children 9 to 12, and the level knob child 13.
std::vector<WidgetCase> envelopeWidgets (const juce::String& title)
{
    return {
        { Kind::label, { 0, 8, 352, 24 }, title, {} },
        { Kind::editableLabel, { 8, 144, 56, 16 }, "Sensitivity", {} },
        { Kind::editableLabel, { 60, 144, 64, 16 }, "Attack", {} },
        { Kind::editableLabel, { 116, 144, 64, 16 }, "Decay", {} },
        { Kind::editableLabel, { 176, 144, 56, 16 }, "Sustain", {} },
        { Kind::editableLabel, { 228, 144, 64, 16 }, "Release", {} },
        { Kind::editableLabel, { 288, 144, 56, 16 }, "Level", {} },
        { Kind::toggle, { 8, 11, 18, 18 }, {}, power },
        { Kind::knob, { 8, 104, 56, 40 }, {}, {} },
        { Kind::fader, { 64, 48, 56, 96 }, {}, {} },
        { Kind::fader, { 120, 48, 56, 96 }, {}, {} },
        { Kind::fader, { 176, 48, 56, 96 }, {}, {} },
        { Kind::fader, { 232, 48, 56, 96 }, {}, {} },
        { Kind::knob, { 288, 104, 56, 40 }, {}, {} },
    };
}

// The velocity and aftertouch panels hold only a caption and a power toggle, which becomes child
// 1.
std::vector<WidgetCase> switchedSourceWidgets (const juce::String& caption)
{
    return { { Kind::label, { 0, 88, 56, 16 }, caption, {} }, { Kind::toggle, { 19, 59, 18, 18 }, {}, power } };
}

// Both controller panels share this list. The number box, child 1, shows "0" by default, and the
// power toggle is child 2.
const std::vector<WidgetCase> controllerWidgets {
    { Kind::label, { 0, 88, 56, 16 }, "CC#", {} },
    { Kind::valueBox, { 1, 51, 54, 16 }, "0", {} },
    { Kind::toggle, { 19, 67, 18, 18 }, {}, power },
};

// Each panel's children must match its table in kind, bounds, text and tooltip. The third
// oscillator has no waveshaper and is narrower at 352 pixels, the fourth has only a level knob,
// and the filter carries six more switches than it has knobs.
TEST_F (SectionPanelFixture, Widgets)
{
    const struct { int panel; std::vector<WidgetCase> widgets; } cases[] {
        { oscillator1, shapedOscillatorWidgets (1) },
        { oscillator2, shapedOscillatorWidgets (2) },
        { oscillator3, {
            { Kind::label, { 0, 8, 352, 24 }, "Oscillator 3", {} },
            { Kind::label, { 8, 88, 112, 16 }, "Waveform", {} },
            { Kind::editableLabel, { 120, 88, 56, 16 }, "Octave", {} },
            { Kind::editableLabel, { 176, 88, 56, 16 }, "Transpose", {} },
            { Kind::editableLabel, { 232, 88, 56, 16 }, "Phase", {} },
            { Kind::editableLabel, { 288, 88, 56, 16 }, "Level", {} },
            { Kind::toggle, { 8, 10, 18, 18 }, {}, power },
            { Kind::comboBox, { 12, 58, 104, 20 }, "Triangle", {} },
            { Kind::knob, { 120, 48, 56, 40 }, {}, {} },
            { Kind::knob, { 176, 48, 56, 40 }, {}, {} },
            { Kind::knob, { 232, 48, 56, 40 }, {}, {} },
            { Kind::knob, { 288, 48, 56, 40 }, {}, {} } } },
        { oscillator4, {
            { Kind::label, { 0, 8, 168, 24 }, "Oscillator 4", {} },
            { Kind::editableLabel, { 56, 88, 56, 16 }, "Level", {} },
            { Kind::toggle, { 8, 10, 18, 18 }, {}, power },
            { Kind::knob, { 56, 48, 56, 40 }, {}, {} } } },
        { filter, {
            { Kind::label, { 8, 8, 128, 24 }, "Filter", {} },
            { Kind::label, { 8, 88, 112, 16 }, "Type", {} },
            { Kind::editableLabel, { 4, 168, 64, 16 }, "Cutoff", {} },
            { Kind::editableLabel, { 8, 240, 56, 16 }, "Resonance", {} },
            { Kind::editableLabel, { 8, 312, 56, 16 }, "Drive", {} },
            { Kind::editableLabel, { 64, 240, 56, 16 }, "Mix", {} },
            { Kind::toggle, { 8, 11, 18, 18 }, {}, power },
            { Kind::comboBox, { 12, 58, 104, 20 }, "LP 24dB", {} },
            { Kind::knob, { 8, 128, 56, 40 }, {}, {} },
            { Kind::knob, { 8, 200, 56, 40 }, {}, {} },
            { Kind::knob, { 8, 272, 56, 40 }, {}, {} },
            { Kind::knob, { 64, 200, 56, 40 }, {}, {} },
            { Kind::toggle, { 65, 166, 18, 18 }, {}, "When on, the cutoff point follows the note number." },
            { Kind::toggle, { 65, 292, 18, 18 }, {}, "When on, routes Oscillator 1 to the Filter." },
            { Kind::toggle, { 83, 292, 18, 18 }, {}, "When on, routes Oscillator 2 to the Filter." },
            { Kind::toggle, { 101, 292, 18, 18 }, {}, "When on, routes Oscillator 3 to the Filter." },
            { Kind::toggle, { 65, 310, 18, 18 }, {}, "When on, routes Oscillator 4 to the Filter." },
            { Kind::toggle, { 83, 310, 18, 18 }, {}, "When on, drive processing is performed on the filtered signal." } } },
        { output, {
            { Kind::label, { 0, 8, 72, 24 }, "Output", {} },
            { Kind::editableLabel, { 8, 204, 56, 16 }, "Gain", {} },
            { Kind::knob, { 8, 164, 56, 40 }, {}, {} } } },
        { envelope1, envelopeWidgets ("Output Envelope") },
        { envelope2, envelopeWidgets ("Envelope 2") },
        { pitchwheel, {
            { Kind::label, { 0, 8, 352, 16 }, "Controller", {} },
            { Kind::label, { 8, 88, 56, 20 }, "PB +", {} },
            { Kind::valueBox, { 9, 60, 54, 16 }, "2.00", {} },
            { Kind::label, { 64, 88, 56, 16 }, "PB -", {} },
            { Kind::valueBox, { 65, 60, 54, 16 }, "-2.00", {} } } },
        { velocity, switchedSourceWidgets ("Velocity") },
        { aftertouch, switchedSourceWidgets ("Aftertouch") },
        { controller1, controllerWidgets },
        { controller2, controllerWidgets },
    };

    // The trace names the panel index, because the widget tables themselves carry no panel name.
    for (const auto& c : cases)
    {
        SCOPED_TRACE ("panel " + std::to_string (c.panel));
        checkWidgets (panel (c.panel), c.widgets);
    }
}

// Each title label must be 18 pixels high. A title has its own text colour only where the table
// gives one.
TEST_F (SectionPanelFixture, TitleColours)
{
    // std::nullopt means the label must not set a text colour of its own. It then takes its colour
    // from the look it inherits.
    const struct { int panel; std::optional<juce::uint32> argb; } cases[] {
        { oscillator1, 0xffe74c3c }, { oscillator2, 0xfff39c12 }, { oscillator3, std::nullopt },
        { oscillator4, 0xff00c3e3 }, { filter, std::nullopt }, { envelope1, std::nullopt },
        { pitchwheel, std::nullopt },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.panel);
        auto& title = widget<juce::Label> (c.panel, 0);
        EXPECT_EQ (title.isColourSpecified (juce::Label::textColourId), c.argb.has_value());
        EXPECT_FLOAT_EQ (title.getFont().getHeight(), 18.0f);

        if (c.argb.has_value())
        {
            EXPECT_EQ (title.findColour (juce::Label::textColourId).getARGB(), *c.argb);
        }
    }
}

/** An image button that shows its state: its image changes when it is switched on. The page
    arrows, the LFO's call-out button and the About button have no on image. */
bool isSwitch (juce::DrawableButton& button)
{
    // Reads the normal image in both toggle states and then puts the state back. A DrawableButton
    // without an on image returns the same image in both states, so the pointers stay equal for
    // buttons that only act as buttons.
    const auto state = button.getToggleState();
    // dontSendNotification keeps this probe from reaching click listeners, and so from changing
    // any parameter.
    button.setToggleState (false, juce::dontSendNotification);
    auto* offImage = button.getNormalImage();
    button.setToggleState (true, juce::dontSendNotification);
    auto* onImage = button.getNormalImage();
    button.setToggleState (state, juce::dontSendNotification);
    return onImage != offImage;
}


// Every switch in the editor must show toggleOffColour when off. When on, it must show the colour
// of the oscillator it names, or the shared on colour otherwise.
TEST_F (SectionPanelFixture, EveryToggleLightsInTheColourOfWhatItSwitches)
{
    std::vector<juce::DrawableButton*> toggles;
    // collectBelow keeps only the buttons for which isSwitch holds.
    collectBelow (*editor, toggles, isSwitch);   // destination panels included
    // Voicing 1, glide 3, oscillators 4, filter 7, envelopes 2, LFO 3, sources 4, destinations 39.
    EXPECT_EQ (toggles.size(), 63u);

    for (auto* toggle : toggles)
    {
        const auto tooltip = toggle->getTooltip();
        SCOPED_TRACE (tooltip);
        // The colour is chosen from the tooltip text, and the first match wins. "When on, routes
        // Oscillator 1 to the Filter." lights in oscillator1Colour. A tooltip naming Oscillator 3
        // falls through to toggleOnColour, just as the third oscillator's title has no colour of
        // its own.
        const auto on = tooltip.contains ("Oscillator 1") ? oscillator1Colour
                      : tooltip.contains ("Oscillator 2") ? oscillator2Colour
                      : tooltip.contains ("Oscillator 4") ? oscillator4Colour
                                                          : toggleOnColour;

        for (const auto state : { false, true })
        {
            // The state is set without notification so that only the image changes. Each toggle is
            // left switched on once its check is done.
            toggle->setToggleState (state, juce::dontSendNotification);
            // The overlay colour can only be read from a DrawableImage. ASSERT_NE ends the test if
            // a switch draws its image some other way.
            auto* image = dynamic_cast<juce::DrawableImage*> (toggle->getNormalImage());
            ASSERT_NE (image, nullptr);
            EXPECT_EQ (image->getOverlayColour(), state ? on : toggleOffColour);
        }
    }
}

/** Every knob, fader and editable caption of every panel, destination panels included. */
void collectSliders (juce::Component& parent, std::vector<juce::Slider*>& sliders, std::vector<juce::Label*>& captions)
{
    // Walks the whole tree below parent. It descends into every child except sliders, so a number
    // box's inner text label is never counted as a caption.
    for (auto* c : parent.getChildren())
    {
        // A number box's own text editor is part of the box, not a caption.
        if (dynamic_cast<juce::Slider*> (c) != nullptr)
        {
            // Only hover-tracking sliders count. A slider without hover tracking is skipped, and
            // its children are skipped with it.
            if (auto* slider = dynamic_cast<HoverTracking<juce::Slider>*> (c))
                sliders.push_back (slider);

            continue;
        }

        // A caption is any label that opens for typing on a single click.
        if (auto* label = dynamic_cast<juce::Label*> (c); label != nullptr && label->isEditableOnSingleClick())
            captions.push_back (label);

        collectSliders (*c, sliders, captions);
    }
}

// The test first requires at least 60 hover-tracking sliders and exactly one typing caption for
// each. It then checks the colour ids each slider takes from the shared look, and the 10.5-pixel
// caption font.
TEST_F (SectionPanelFixture, EveryKnobFaderAndCaptionWearsTheSharedLook)
{
    std::vector<juce::Slider*> sliders;
    std::vector<juce::Label*> captions;
    collectSliders (*editor, sliders, captions);
    EXPECT_GE (sliders.size(), 60u);
    EXPECT_EQ (captions.size(), sliders.size());

    for (auto* slider : sliders)
    {
        // The trace names the slider's parent and its bounds, since sliders have no text of their
        // own.
        SCOPED_TRACE (slider->getParentComponent()->getName() + " " + slider->getBounds().toString());
        EXPECT_EQ (slider->findColour (juce::Slider::thumbColourId), knobThumbColour);

        // Rotary knobs and linear faders read different colour ids, but both map them to the same
        // two colours.
        if (slider->isRotary())
        {
            EXPECT_EQ (slider->findColour (juce::Slider::rotarySliderFillColourId), controlTextColour);
            EXPECT_EQ (slider->findColour (juce::Slider::rotarySliderOutlineColourId), knobTrackColour);
        }
        else
        {
            EXPECT_EQ (slider->findColour (juce::Slider::trackColourId), controlTextColour);
            EXPECT_EQ (slider->findColour (juce::Slider::backgroundColourId), knobTrackColour);
        }
    }

    for (auto* caption : captions)
    {
        EXPECT_FLOAT_EQ (caption->getFont().getHeight(), 10.5f) << caption->getText();
    }
}

//==============================================================================
/** A control and its parameter: value is a plain value of the parameter, away from its default,
    that the widget shows as the same number (a choice as its index, a switch as 0 or 1). */
struct Binding
{
    // parameterId is one-based: the processor's parameter list is indexed with parameterId - 1,
    // and HostRecorder reports that index.
    int panel, child, parameterId;
    double value;
};

// Each value is chosen so that it differs from the parameter's default. Child order and parameter
// order do not always match: the third oscillator's waveform box, child 7, uses parameter 28,
// after its knobs. The filter's mix knob, child 11, uses 38, while its key-tracking switch, child
// 12, uses 37. A switch bound with value 0 is therefore on by default.
const Binding bindings[] {
    { oscillator1, 8, 8, 0 }, { oscillator1, 9, 9, -1 }, { oscillator1, 10, 10, -7.5 },
    { oscillator1, 11, 11, 0.25 }, { oscillator1, 12, 12, 3 }, { oscillator1, 13, 13, 2 },
    { oscillator1, 14, 14, 0.75 }, { oscillator1, 15, 15, 1 },
    { oscillator2, 8, 16, 1 }, { oscillator2, 9, 17, 2 }, { oscillator2, 10, 18, 5 },
    { oscillator2, 11, 19, 0.5 }, { oscillator2, 12, 20, 3 }, { oscillator2, 13, 21, 7 },
    { oscillator2, 14, 22, 0.1 }, { oscillator2, 15, 23, 0.3 },
    { oscillator3, 6, 24, 1 }, { oscillator3, 7, 28, 0 }, { oscillator3, 8, 25, -2 },
    { oscillator3, 9, 26, -12 }, { oscillator3, 10, 27, 1 }, { oscillator3, 11, 29, 0 },
    { oscillator4, 2, 30, 1 }, { oscillator4, 3, 31, 0.9 },
    { filter, 6, 32, 0 }, { filter, 7, 33, 3 }, { filter, 8, 34, 1000 }, { filter, 9, 35, 0.25 },
    { filter, 10, 36, 3 }, { filter, 11, 38, 0.5 }, { filter, 12, 37, 0 }, { filter, 13, 39, 0 },
    { filter, 14, 40, 0 }, { filter, 15, 41, 0 }, { filter, 16, 42, 0 }, { filter, 17, 43, 1 },
    { output, 2, 44, -6 },
    { envelope1, 7, 45, 0 }, { envelope1, 8, 46, 0.2 }, { envelope1, 9, 47, 1500 },
    { envelope1, 10, 48, 250 }, { envelope1, 11, 49, 0.7 }, { envelope1, 12, 50, 4000 },
    { envelope1, 13, 51, 0.4 },
    { envelope2, 7, 52, 1 }, { envelope2, 8, 53, 0.8 }, { envelope2, 9, 54, 10 },
    { envelope2, 10, 55, 9000 }, { envelope2, 11, 56, 0 }, { envelope2, 12, 57, 1000 },
    { envelope2, 13, 58, 0.6 },
    { pitchwheel, 2, 91, 12 }, { pitchwheel, 4, 92, -24 },
    { velocity, 1, 93, 1 }, { aftertouch, 1, 104, 1 },
    { controller1, 1, 117, 74 }, { controller1, 2, 118, 1 },
    { controller2, 1, 129, 1 }, { controller2, 2, 130, 1 },
};

// Every value the host sets must reach its widget once the panel polls. Showing that value must
// not send any change back to the host.
TEST_F (SectionPanelFixture, TheHostMovesEveryControlWithoutNotificationBack)
{
    HostRecorder recorder (processor);

    for (const auto& b : bindings)
    {
        SCOPED_TRACE (b.parameterId);
        automate (processor, b.parameterId, (float) b.value);
        // Polling is done by hand. Each panel is expected to be a juce::Timer, and the reference
        // cast throws std::bad_cast if it is not.
        dynamic_cast<juce::Timer&> (panel (b.panel)).timerCallback();
        EXPECT_NEAR (shownValue (*panel (b.panel).getChildComponent (b.child)), b.value, tolerance (b.value));
    }

    // A single recorder spans all the bindings, so one echo from any widget fails the test.
    EXPECT_TRUE (recorder.events.empty());
}

// Operating a control must notify the host exactly once, and only for that control's own
// parameter. It must also leave the parameter at the operated value.
TEST_F (SectionPanelFixture, EveryControlAssignsOnlyItsParameterOnce)
{
    // Polling first brings every widget to its parameter's current value before any control is
    // operated.
    pollAll (*editor);

    for (const auto& b : bindings)
    {
        SCOPED_TRACE (b.parameterId);
        // A fresh recorder for each binding keeps every control's events apart from the others.
        HostRecorder recorder (processor);
        operate (*panel (b.panel).getChildComponent (b.child), b.value);

        EXPECT_EQ (recorder.events, std::vector<int> { b.parameterId - 1 });
        EXPECT_NEAR (plainValue (processor, b.parameterId), b.value, tolerance (b.value));
    }
}

//==============================================================================
TEST_F (SectionPanelFixture, SlidersResetSkewAndStep)
{
    // midPoint is the value that must sit halfway along the control's length. Where no midPoint is
    // given, the control must have no skew at all.
    const struct { int panel, child; double doubleClickValue, minimum, maximum, interval; std::optional<double> midPoint; }
    // The cutoff's midpoint 632.455 is the square root of 20 × 20000 = 400000, so its travel is
    // logarithmic. The output gain puts 0 dB at the middle of −100 to 12, and the envelope times
    // put 1000 at the middle of 0 to 10000.
    cases[] {
        { oscillator1, 9, 0, -2, 2, 1, {} }, { oscillator1, 10, 0, -12, 12, 0.01, {} },
        { oscillator1, 11, 0, 0, 1, 0.01, {} }, { oscillator1, 14, 0.5, 0, 1, 0.01, {} },
        { oscillator2, 15, 0.5, 0, 1, 0.01, {} }, { oscillator3, 8, 0, -2, 2, 1, {} },
        { oscillator4, 3, 0.5, 0, 1, 0.01, {} },
        { filter, 8, 20000, 20, 20000, 0.01, 632.455 }, { filter, 9, 0, 0, 1, 0.01, {} },
        { filter, 10, 0, 0, 24, 0.01, {} }, { filter, 11, 1, 0, 1, 0.01, {} },
        { output, 2, 0, -100, 12, 0.01, 0.0 },
        { envelope1, 8, 0.5, 0, 1, 0.01, {} }, { envelope1, 9, 0, 0, 10000, 0.01, 1000.0 },
        { envelope1, 10, 0, 0, 10000, 0.01, 1000.0 }, { envelope1, 11, 1, 0, 1, 0.01, {} },
        { envelope2, 12, 0, 0, 10000, 0.01, 1000.0 }, { envelope2, 13, 1, 0, 1, 0.01, {} },
        { pitchwheel, 2, 2, -64, 64, 0.01, {} }, { pitchwheel, 4, -2, -64, 64, 0.01, {} },
        { controller1, 1, 0, 0, 127, 1, {} }, { controller2, 1, 0, 0, 127, 1, {} },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE ("panel " + std::to_string (c.panel) + " child " + std::to_string (c.child));
        auto& slider = widget<juce::Slider> (c.panel, c.child);
        EXPECT_TRUE (slider.isDoubleClickReturnEnabled());
        EXPECT_DOUBLE_EQ (slider.getDoubleClickReturnValue(), c.doubleClickValue);
        EXPECT_DOUBLE_EQ (slider.getMinimum(), c.minimum);
        EXPECT_DOUBLE_EQ (slider.getMaximum(), c.maximum);
        EXPECT_DOUBLE_EQ (slider.getInterval(), c.interval);

        if (c.midPoint.has_value())
        {
            // Comparing proportions checks where the skew lands without requiring any particular
            // skew factor.
            EXPECT_NEAR (slider.valueToProportionOfLength (*c.midPoint), 0.5, 1.0e-9);
        }
        else
        {
            EXPECT_DOUBLE_EQ (slider.getSkewFactor(), 1.0);
        }
    }
}

// While its knob or the caption itself is hovered, a caption shows the parameter's value in place
// of its name, and shows the name again once the hover ends. A value of −0.0049 rounds to "0.00",
// not "-0.00", while −0.006 shows "-0.01". Whole-number knobs show no decimals.
TEST_F (SectionPanelFixture, CaptionsShowTheValueWhileHovered)
{
    const struct { int panel, caption, slider, parameterId; float value; const char* shown; } cases[] {
        { oscillator1, 2, 9, 9, -1.0f, "-1" },
        { oscillator1, 3, 10, 10, 0.0f, "0.00" },
        { oscillator1, 3, 10, 10, -7.5f, "-7.50" },
        { oscillator2, 3, 10, 18, -0.0049f, "0.00" },
        { oscillator3, 3, 9, 26, 0.0049f, "0.00" },
        { oscillator1, 4, 11, 11, 0.25f, "0.25" },
        { oscillator1, 7, 15, 15, 1.0f, "1.00" },
        { oscillator2, 6, 14, 22, 0.3f, "0.30" },
        { oscillator4, 1, 3, 31, 0.9f, "0.90" },
        { filter, 2, 8, 34, 1000.0f, "1000.00 Hz" },
        { filter, 3, 9, 35, 0.25f, "0.25" },
        { filter, 4, 10, 36, 3.0f, "3.00 dB" },
        { filter, 5, 11, 38, 0.5f, "0.50" },
        { output, 1, 2, 44, -6.0f, "-6.00 dB" },
        { output, 1, 2, 44, 0.004f, "0.00 dB" },
        { output, 1, 2, 44, -0.006f, "-0.01 dB" },
        { envelope1, 5, 12, 50, 250.0f, "250.00 ms" },
        { envelope1, 4, 11, 49, 0.7f, "0.70" },
        { envelope2, 2, 9, 54, 1500.0f, "1500.00 ms" },
        { envelope2, 1, 8, 53, 0.2f, "0.20" },
        { envelope2, 6, 13, 58, 0.6f, "0.60" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.shown);
        auto& caption = widget<CustomLabel> (c.panel, c.caption);
        auto& slider = widget<CustomSlider> (c.panel, c.slider);
        auto& timer = dynamic_cast<juce::Timer&> (panel (c.panel));
        // The name is read before automation, while the caption still shows it.
        const auto name = caption.getText();

        automate (processor, c.parameterId, c.value);

        // Hovering is tried on the slider and on the caption in turn, through pointers to each
        // one's isHovered flag.
        for (auto* hovered : { &slider.isHovered, &caption.isHovered })
        {
            *hovered = true;
            // A single timer tick must be enough for the caption to switch to the value, and
            // another for it to switch back.
            timer.timerCallback();
            EXPECT_EQ (caption.getText(), c.shown);

            *hovered = false;
            timer.timerCallback();
            EXPECT_EQ (caption.getText(), name);
        }
    }
}

// Typing into a caption must set its parameter through exactly one host notification, and move the
// caption's slider to the same value.
TEST_F (SectionPanelFixture, TypingIntoACaptionSetsItsSlider)
{
    const struct { int panel, caption, slider, parameterId; const char* typed; float expected; } cases[] {
        { oscillator1, 2, 9, 9, "1.7", 2.0f },          // the octave knob's step is 1
        { oscillator3, 3, 9, 26, "-30", -12.0f },       // limited to the range
        { filter, 2, 8, 34, "440 Hz", 440.0f },         // the number at the start counts
        { filter, 5, 11, 38, "abc", 0.0f },             // no number: 0
        { output, 1, 2, 44, "-200", -100.0f },
        { envelope1, 2, 9, 47, "1500", 1500.0f },
        { envelope1, 5, 12, 50, "20000", 10000.0f },
        { envelope2, 4, 11, 56, "0.25", 0.25f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.typed);
        HostRecorder recorder (processor);
        typeInto (widget<CustomLabel> (c.panel, c.caption), c.typed);

        EXPECT_EQ (recorder.events, std::vector<int> { c.parameterId - 1 });
        EXPECT_NEAR (plainValue (processor, c.parameterId), c.expected, tolerance (c.expected));
        // The slider must agree with the parameter, so the caption does not leave its knob showing
        // a stale value.
        EXPECT_NEAR ((float) widget<juce::Slider> (c.panel, c.slider).getValue(), c.expected, tolerance (c.expected));
    }
}

// A number box's face is the slider's first child, a juce::Label. Typing there must clamp to the
// range, as with 100 → 64 on the pitch-bend box. It must treat text with no number as 0, and then
// show the stored value in the box's own format.
TEST_F (SectionPanelFixture, TypingIntoANumberBoxSetsItsParameter)
{
    const struct { int panel, box, parameterId; const char* typed; float expected; const char* shown; } cases[] {
        { pitchwheel, 2, 91, "12", 12.0f, "12.00" },
        { pitchwheel, 2, 91, "100", 64.0f, "64.00" },
        { pitchwheel, 4, 92, "abc", 0.0f, "0.00" },
        { pitchwheel, 4, 92, "-64", -64.0f, "-64.00" },
        { controller1, 1, 117, "200", 127.0f, "127" },
        { controller2, 1, 129, "12.7", 13.0f, "13" },   // the box snaps to whole numbers first
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.typed);
        auto& box = widget<juce::Slider> (c.panel, c.box);
        // If the box has no label face, ASSERT_NE ends the test before the pointer is used.
        auto* text = dynamic_cast<juce::Label*> (box.getChildComponent (0));
        ASSERT_NE (text, nullptr);

        HostRecorder recorder (processor);
        typeInto (*text, c.typed);

        EXPECT_EQ (recorder.events, std::vector<int> { c.parameterId - 1 });
        EXPECT_FLOAT_EQ (plainValue (processor, c.parameterId), c.expected);
        EXPECT_EQ (text->getText(), c.shown);
    }
}

//==============================================================================
// Texts that the framework reads as numbers that are not finite ("nan", "inf"); none of them
// begins with a digit.
const char* const textsBeginningWithNoNumber[] { "nan", "-nan", "NaN", " nan", "nan Hz", "inf", "-inf" };

// Text that begins with no number sets a caption's knob to 0, limited to the range: on the cutoff,
// 0 becomes its minimum of 20. Every case starts from a non-zero value, so the 0 is visible.
TEST_F (SectionPanelFixture, TextThatBeginsWithNoNumberSetsACaptionsKnobToZero)
{
    const struct { int panel, caption, slider, parameterId; float start, expected; } cases[] {
        { oscillator1, 2, 9, 9, 1.0f, 0.0f },           // a whole-number knob
        { oscillator1, 3, 10, 10, 5.0f, 0.0f },
        { filter, 2, 8, 34, 1000.0f, 20.0f },           // 0 limited to the range
        { filter, 5, 11, 38, 1.0f, 0.0f },
        { output, 1, 2, 44, -6.0f, 0.0f },
        { envelope1, 2, 9, 47, 1500.0f, 0.0f },
    };

    for (const auto& c : cases)
    {
        for (const auto* text : textsBeginningWithNoNumber)
        {
            SCOPED_TRACE ("\"" + juce::String (text) + "\" into parameter " + juce::String (c.parameterId));
            automate (processor, c.parameterId, c.start);
            // The panel is polled so that the knob shows the starting value before anything is
            // typed.
            dynamic_cast<juce::Timer&> (panel (c.panel)).timerCallback();

            typeInto (widget<CustomLabel> (c.panel, c.caption), text);
            // A fatal failure inside typeInto ends only that helper. This check stops the test, so
            // a broken field does not cascade into later failures.
            if (HasFatalFailure())
                return;

            // An exact comparison is used because 0 and 20 are stored exactly.
            EXPECT_EQ (plainValue (processor, c.parameterId), c.expected);
            EXPECT_EQ ((float) widget<juce::Slider> (c.panel, c.slider).getValue(), c.expected);
        }
    }
}

// Every field that a click opens for typing takes "nan" and "-inf" in turn. After each entry,
// every parameter's normalised value must still be finite.
TEST_F (SectionPanelFixture, EveryTypingFieldTakesTextThatBeginsWithNoNumberAndTheEditorSettles)
{
    std::vector<juce::Label*> fields;
    // Every label that a click opens for typing: the knobs' captions, in the section and the
    // destination panels, and the number boxes' faces.
    collectBelow (*editor, fields, [] (juce::Label& label) { return label.isEditableOnSingleClick(); });
    // 67 knob captions (the LFO's free and synchronised pairs both) and 4 number boxes.
    EXPECT_EQ (fields.size(), 71u);

    for (auto* field : fields)
    {
        for (const auto* text : { "nan", "-inf" })
        {
            typeInto (*field, text);
            if (HasFatalFailure())
                return;

            // Every parameter is checked, not only the field's own, so a non-finite value that
            // spreads to another parameter is also caught.
            for (auto* parameter : processor.getParameters())
                ASSERT_TRUE (std::isfinite (parameter->getValue())) << "\"" << text << "\" made "
                                                                    << parameter->getName (100) << " no number";
        }
    }
}

// A NaN that the host writes straight into the parameters must leave every parameter as it was.
// The editor must also come to rest once it polls, which is checked for both the positive and the
// negative NaN.
TEST_F (SectionPanelFixture, AHostsValueThatIsNotANumberChangesNothingAndTheEditorSettles)
{
    for (const auto value : { std::numeric_limits<float>::quiet_NaN(), -std::numeric_limits<float>::quiet_NaN() })
    {
        // The earlier values are taken again on each pass, so the second NaN is compared against
        // the state the first one left.
        std::vector<float> before;

        for (auto* parameter : processor.getParameters())
        {
            before.push_back (parameter->getValue());
            // As host automation sets it: straight into the parameter, without telling the host.
            parameter->setValue (value);
        }

        // Polling lets every panel copy the NaN values into its widgets before the editor is
        // checked.
        pollAll (*editor);
        ASSERT_TRUE (slidersHoldNumbers (*editor)) << "the editor's message loop would never return";
        // Any messages the polling posted are delivered before the parameters are compared. A
        // change they made would then show in the comparison.
        deliverPendingMessages();

        for (int index = 0; index < processor.getParameters().size(); ++index)
            EXPECT_EQ (processor.getParameters()[index]->getValue(), before[(size_t) index]) << "index " << index;
    }
}

// Captions of choice boxes, switches and number boxes keep their text even when hovered, and never
// open for typing.
TEST_F (SectionPanelFixture, CaptionsOfChoicesAndSwitchesNeverChange)
{
    const struct { int panel, caption, control; } cases[] {
        { oscillator1, 1, 12 }, { oscillator1, 5, 13 }, { filter, 1, 7 }, { pitchwheel, 1, 2 },
        { velocity, 0, 1 }, { controller1, 0, 1 },
    };

    for (const auto& c : cases)
    {
        auto& caption = widget<juce::Label> (c.panel, c.caption);
        const auto name = caption.getText();

        // Only a CustomLabel has a hover flag. A plain label is checked without hovering.
        if (auto* hovering = dynamic_cast<CustomLabel*> (&caption))
            hovering->isHovered = true;

        dynamic_cast<juce::Timer&> (panel (c.panel)).timerCallback();
        EXPECT_EQ (caption.getText(), name);
        EXPECT_FALSE (caption.isEditable());
    }
}
} // namespace
