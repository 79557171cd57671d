/*
 * Tests the plug-in editor: the layout of its children and panel widgets, the two-way link between
 * the widgets and the processor's parameters, caption text, the Init and About buttons,
 * look-and-feel fonts, scope drawing and the on-screen keyboard's notes. Most tests share a
 * fixture that opens an editor on a fresh processor and keeps pointers to its first two panels.
 * Panels pull parameter values only when their timer runs, so tests call timerCallback or pollAll
 * directly rather than waiting. A HostRecorder records what reaches the host, so a test can check
 * that the editor sends exactly the changes it should and no echo. deliverPendingMessages drains
 * queued message-thread work before each assertion.
 */
#include <gtest/gtest.h>

#include "AudioMeasures.h"
#include "DisplayKeys.h"
#include "Editor/CustomWidgets.h"
#include "Editor/InformationComponent.h"
#include "Editor/LookAndFeels.h"
#include "Editor/PluginEditor.h"
#include "Editor/ScopeComponent.h"
#include "Editor/SectionPanel.h"
#include "EditorTestSupport.h"
#include "PluginProcessor.h"
#include "ProcessorHarness.h"

#include <functional>
#include <memory>
#include <vector>

namespace
{
using namespace EditorTestSupport;

struct EditorFixture : ::testing::Test
{
    // Children 0 and 1 are the voicing and glide panels, the first two entries of the z-order
    // table checked below.
    EditorFixture()
    {
        editor = openEditor (processor);
        voicing = editor->getChildComponent (0);
        glide = editor->getChildComponent (1);
    }

    // Lets a test name a panel by pointer and reach its child at a fixed index as the widget class
    // it expects.
    template <typename Type>
    Type& child (juce::Component* panel, int index)
    {
        return childAs<Type> (*panel, index);
    }

    // Declared before the editor, so it is built first and, with members destroyed in reverse
    // order, outlives the editor.
    TavrelinAudioProcessor processor;
    std::unique_ptr<juce::AudioProcessorEditor> editor;
    // Non-owning pointers into the editor's children; they are valid only while editor holds its
    // editor, which one test resets.
    juce::Component* voicing = nullptr;
    juce::Component* glide = nullptr;

    // Matches the position of informationComponent in the z-order table.
    static constexpr int informationIndex = 18;
};

//==============================================================================
TEST (Editor, ProcessorOffersItsEditor)
{
    TavrelinAudioProcessor processor;
    EXPECT_TRUE (processor.hasEditor());

    std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());
    ASSERT_NE (dynamic_cast<TavrelinAudioProcessorEditor*> (editor.get()), nullptr);
    // The size encloses the layout: the LFO panel ends at 1200 + 128 = 1328, and the keyboard's
    // bottom at 448 + 80 = 528 leaves 8 pixels below it.
    EXPECT_EQ (editor->getWidth(), 1328);
    EXPECT_EQ (editor->getHeight(), 536);
    EXPECT_FALSE (editor->isResizable());
}

// One expected editor child: a trace name, a type test and bounds in editor coordinates.
struct ChildCase
{
    const char* name;
    std::function<bool (juce::Component*)> hasType;
    juce::Rectangle<int> bounds;
};

// Builds the type test from dynamic_cast, so a subclass of Type also passes.
template <typename Type>
std::function<bool (juce::Component*)> is()
{
    return [] (juce::Component* c) { return dynamic_cast<Type*> (c) != nullptr; };
}

TEST_F (EditorFixture, ChildrenInZOrderWithTheirBounds)
{
    // Entries are in child (z) order, and overlaps are intended: the glide panel lies inside the
    // voicing panel's rectangle, the velocity to controller 2 panels inside the pitchwheel's, and
    // the scope inside the information panel, each drawn above the one it covers.
    const ChildCase cases[] {
        { "voicingComponent", is<VoicingComponent>(), { 0, 0, 128, 336 } },
        { "glideComponent", is<GlideComponent>(), { 0, 168, 128, 168 } },
        { "oscillator1Component", is<Oscillator1Component>(), { 128, 0, 520, 112 } },
        { "oscillator2Component", is<Oscillator2Component>(), { 128, 112, 520, 112 } },
        { "oscillator3Component", is<Oscillator3Component>(), { 128, 224, 352, 112 } },
        { "oscillator4Component", is<Oscillator4Component>(), { 480, 224, 168, 112 } },
        { "filterComponent", is<FilterComponent>(), { 648, 0, 128, 336 } },
        { "outputComponent", is<OutputComponent>(), { 776, 0, 72, 336 } },
        { "envelope1Component", is<Envelope1Component>(), { 848, 0, 352, 168 } },
        { "envelope2Component", is<Envelope2Component>(), { 848, 168, 352, 168 } },
        { "lfoComponent", is<LFOComponent>(), { 1200, 0, 128, 336 } },
        { "pitchwheelComponent", is<PitchwheelComponent>(), { 0, 336, 352, 112 } },
        { "velocityComponent", is<VelocityComponent>(), { 120, 336, 56, 112 } },
        { "aftertouchComponent", is<AftertouchComponent>(), { 176, 336, 56, 112 } },
        { "controller1Component", is<Controller1Component>(), { 232, 336, 56, 112 } },
        { "controller2Component", is<Controller2Component>(), { 288, 336, 64, 112 } },
        { "leftSideDestinationsComponent", is<LeftSideDestinationsComponent>(), { 352, 336, 408, 112 } },
        { "rightSideDestinationsComponent", is<RightSideDestinationsComponent>(), { 760, 336, 408, 112 } },
        { "informationComponent", is<InformationComponent>(), { 1168, 336, 160, 192 } },
        { "scopeComponent", is<ScopeComponent<float>>(), { 1176, 360, 144, 80 } },
        { "keyboardComponent", is<juce::MidiKeyboardComponent>(), { 8, 448, 1152, 80 } },
        // The tooltip window attaches itself, hidden; it stays above every child added later.
        { "tooltipWindow", is<juce::TooltipWindow>(), {} },
    };

    // The count is asserted first, so the loop below never asks for a child index that is out of
    // range.
    ASSERT_EQ (editor->getNumChildComponents(), (int) std::size (cases));

    for (int i = 0; i < (int) std::size (cases); ++i)
    {
        SCOPED_TRACE (cases[i].name);
        auto* c = editor->getChildComponent (i);
        EXPECT_TRUE (cases[i].hasType (c));

        // The last entry is the tooltip window; only its type and hidden state are checked, not
        // its empty bounds.
        if (i == (int) std::size (cases) - 1)
        {
            EXPECT_FALSE (c->isVisible());
            continue;
        }

        EXPECT_TRUE (c->isVisible());
        EXPECT_EQ (c->getBounds(), cases[i].bounds);
    }

    auto& keyboard = child<juce::MidiKeyboardComponent> (editor.get(), 20);
    // 1152 pixels of keyboard at 24 per key gives 48 white keys.
    EXPECT_FLOAT_EQ (keyboard.getKeyWidth(), 24.0f);
    EXPECT_EQ (keyboard.getOrientation(), juce::KeyboardComponentBase::horizontalKeyboard);
}

//==============================================================================
TEST_F (EditorFixture, VoicingPanelWidgets)
{
    // List positions line up with the child indices used later: caption 1, knob 3 and the Legato
    // toggle 4.
    checkWidgets (*voicing, {
        { Kind::label, { 0, 8, 128, 24 }, "Voicing", {} },
        { Kind::editableLabel, { 36, 88, 56, 16 }, "Transpose", {} },
        { Kind::label, { 36, 144, 56, 16 }, "Legato", {} },
        { Kind::knob, { 36, 48, 56, 40 }, {}, {} },
        { Kind::toggle, { 55, 115, 18, 18 }, {},
          "When on, a note-on will not be retriggered even if another note-on occurs during a note-on." },
    });
}

TEST_F (EditorFixture, GlidePanelWidgets)
{
    // Here the mode box is child 3, the time knob 4, and the three routing toggles 5 to 7, placed
    // 18 pixels apart.
    checkWidgets (*glide, {
        { Kind::label, { 0, 8, 128, 24 }, "Glide", {} },
        { Kind::label, { 8, 88, 112, 16 }, "Mode", {} },
        { Kind::editableLabel, { 4, 144, 64, 16 }, "Time", {} },
        { Kind::comboBox, { 12, 58, 104, 20 }, "Always", {} },
        { Kind::knob, { 8, 104, 56, 40 }, {}, {} },
        { Kind::toggle, { 65, 142, 18, 18 }, {}, "When on, routes Oscillator 1 to the Glide." },
        { Kind::toggle, { 83, 142, 18, 18 }, {}, "When on, routes Oscillator 2 to the Glide." },
        { Kind::toggle, { 101, 142, 18, 18 }, {}, "When on, routes Oscillator 3 to the Glide." },
    });

    // Item IDs start at 1 while indices start at 0; later tests select by index and read back
    // index 1 as Legato.
    auto& box = child<juce::ComboBox> (glide, 3);
    ASSERT_EQ (box.getNumItems(), 2);
    EXPECT_EQ (box.getItemText (0), "Always");
    EXPECT_EQ (box.getItemId (0), 1);
    EXPECT_EQ (box.getItemText (1), "Legato");
    EXPECT_EQ (box.getItemId (1), 2);
}

TEST_F (EditorFixture, InformationPanelWidgets)
{
    // The panel holds three labels, the Init text button and the About drawable button, in that
    // order.
    auto* panel = editor->getChildComponent (informationIndex);
    ASSERT_EQ (panel->getNumChildComponents(), 5);

    const struct { juce::Rectangle<int> bounds; const char* text; float fontHeight; } labels[] {
        { { 96, 8, 64, 16 }, "120.00 BPM", 10.5f },
        { { 0, 134, 152, 16 }, "Monophonic Synthesizer", 12.0f },
        { { 0, 150, 152, 24 }, "Tavrelin", 18.0f },
    };

    // All three labels share right justification and cannot be edited.
    for (int i = 0; i < 3; ++i)
    {
        auto& label = child<juce::Label> (panel, i);
        EXPECT_EQ (label.getBounds(), labels[i].bounds);
        EXPECT_EQ (label.getText(), labels[i].text);
        EXPECT_FLOAT_EQ (label.getFont().getHeight(), labels[i].fontHeight);
        EXPECT_EQ (label.getJustificationType(), juce::Justification::centredRight);
        EXPECT_FALSE (label.isEditable());
    }

    auto& init = child<juce::TextButton> (panel, 3);
    EXPECT_EQ (init.getBounds(), juce::Rectangle<int> (96, 110, 56, 18));
    EXPECT_EQ (init.getButtonText(), ">> Init");
    EXPECT_EQ (init.getTooltip(), "Restore state to factory default.");
    // Init is momentary; a toggling button would keep a state between clicks.
    EXPECT_FALSE (init.getClickingTogglesState());

    auto& about = child<juce::DrawableButton> (panel, 4);
    EXPECT_EQ (about.getBounds(), juce::Rectangle<int> (134, 174, 18, 18));
    EXPECT_EQ (about.getTooltip(), "About Tavrelin ...");
    EXPECT_NE (about.getNormalImage(), nullptr);
    EXPECT_NE (about.getOverImage(), nullptr);
}

/** The About box that the information panel's button opens stands on the desktop, and closes
    with the editor rather than outliving it (and, in a host, the plug-in's code). */
TEST_F (EditorFixture, TheAboutBoxClosesWithTheEditor)
{
    // Skips on a headless machine, where the About box has no desktop to go on.
    if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
        GTEST_SKIP() << "no display to put the About box on";

    // Counts every AlertWindow on the desktop, which is why the count must start at zero.
    const auto aboutBoxes = []
    {
        auto& desktop = juce::Desktop::getInstance();
        int count = 0;

        for (int i = 0; i < desktop.getNumComponents(); ++i)
            if (dynamic_cast<juce::AlertWindow*> (desktop.getComponent (i)) != nullptr)
                ++count;

        return count;
    };

    ASSERT_EQ (aboutBoxes(), 0);

    child<juce::DrawableButton> (editor->getChildComponent (informationIndex), 4).triggerClick();
    // The message loop is drained before counting, so the check holds whether the box opens at
    // once or from a posted message.
    deliverPendingMessages();
    ASSERT_EQ (aboutBoxes(), 1);

    // Destroying the editor alone must remove the box from the desktop.
    editor.reset();
    deliverPendingMessages();
    EXPECT_EQ (aboutBoxes(), 0);
}

//==============================================================================
struct KnobBindingCase
{
    int panel;      // 0 voicing, 1 glide
    int knob;       // child index of the knob
    // A 1-based parameter number; host events are recorded by index, which is this number minus 1.
    int parameterId;
    // A value in the parameter's own units, not normalised.
    float hostValue;
};

TEST_F (EditorFixture, HostMovesKnobsWithoutNotificationBack)
{
    const KnobBindingCase cases[] { { 0, 3, 1, -7.5f }, { 1, 4, 4, 1234.5f } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.parameterId);
        // The recorder is created after the automation, so only what the editor sends during the
        // poll is recorded.
        automate (processor, c.parameterId, c.hostValue);
        HostRecorder recorder (processor);

        auto* panel = editor->getChildComponent (c.panel);
        // The panel is also a juce::Timer; one tick stands in for the timer firing.
        dynamic_cast<juce::Timer*> (panel)->timerCallback();

        EXPECT_NEAR (child<CustomSlider> (panel, c.knob).getValue(), c.hostValue, 1.0e-3);
        // Moving the knob from the poll must not send the change back to the host.
        EXPECT_TRUE (recorder.events.empty());
    }
}

TEST_F (EditorFixture, HostSetsComboBoxAndTogglesWithoutNotificationBack)
{
    auto& legato = child<juce::DrawableButton> (voicing, 4);
    auto& mode = child<juce::ComboBox> (glide, 3);

    // 1.0 turns on Legato (2) and the three glide routes (5 to 7), and selects index 1, Legato,
    // for the mode (3).
    for (int id : { 2, 5, 6, 7 })
        automate (processor, id, 1.0f);
    automate (processor, 3, 1.0f);

    HostRecorder recorder (processor);
    pollAll (*editor);

    EXPECT_TRUE (legato.getToggleState());
    EXPECT_EQ (mode.getText(), "Legato");
    for (int i = 5; i <= 7; ++i)
        EXPECT_TRUE (child<juce::DrawableButton> (glide, i).getToggleState());
    EXPECT_TRUE (recorder.events.empty());

    // Only the mode and one route change, so the other routes must keep their state through the
    // second poll.
    automate (processor, 3, 0.0f);
    automate (processor, 6, 0.0f);
    pollAll (*editor);

    EXPECT_EQ (mode.getText(), "Always");
    EXPECT_FALSE (child<juce::DrawableButton> (glide, 6).getToggleState());
    EXPECT_TRUE (child<juce::DrawableButton> (glide, 5).getToggleState());
    EXPECT_TRUE (recorder.events.empty());
}

TEST_F (EditorFixture, TogglesShowOffUntilTheFirstPoll)
{
    automate (processor, 2, 1.0f);
    // A second editor built straight from createEditor, so no poll has run on it yet.
    std::unique_ptr<juce::AudioProcessorEditor> fresh (processor.createEditor());
    auto& legato = child<juce::DrawableButton> (fresh->getChildComponent (0), 4);

    // The toggle does not read its parameter when built; only the first poll shows it on.
    EXPECT_FALSE (legato.getToggleState());
    pollAll (*fresh);
    EXPECT_TRUE (legato.getToggleState());
}

TEST_F (EditorFixture, MovingAKnobAssignsItsParameterOnce)
{
    const struct { int panel, knob, parameterId; double value; } cases[] { { 0, 3, 1, 3.0 }, { 1, 4, 4, 2500.0 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.parameterId);
        HostRecorder recorder (processor);
        child<CustomSlider> (editor->getChildComponent (c.panel), c.knob).setValue (c.value, juce::sendNotificationSync);

        // Exactly one notification per move, carrying the parameter's index.
        EXPECT_EQ (recorder.events, std::vector<int> { c.parameterId - 1 });
        EXPECT_FLOAT_EQ (plainValue (processor, c.parameterId), (float) c.value);
    }
}

TEST_F (EditorFixture, ChoosingAModeAssignsItsIndex)
{
    HostRecorder recorder (processor);
    // Index 1 is Legato; the recorded event 2 is the index of parameter 3.
    child<juce::ComboBox> (glide, 3).setSelectedItemIndex (1, juce::sendNotificationSync);

    EXPECT_EQ (recorder.events, std::vector<int> { 2 });
    EXPECT_EQ (processor.glideParameters.mode->getIndex(), 1);
}

TEST_F (EditorFixture, ClickingAToggleFlipsOnlyItsParameter)
{
    const struct { int panel, button, parameterId; } cases[] { { 0, 4, 2 }, { 1, 5, 5 }, { 1, 6, 6 }, { 1, 7, 7 } };

    // A first poll makes each toggle match its parameter, so a click flips from a known state.
    pollAll (*editor);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.parameterId);
        // The toggles' normalised values are 0 or 1, so one click should give 1 - before, and the
        // button should then show on only if it was off before.
        const auto before = parameter (processor, c.parameterId).getValue();
        auto& button = child<juce::DrawableButton> (editor->getChildComponent (c.panel), c.button);

        HostRecorder recorder (processor);
        button.triggerClick();
        deliverPendingMessages();

        EXPECT_EQ (recorder.events, std::vector<int> { c.parameterId - 1 });
        EXPECT_FLOAT_EQ (parameter (processor, c.parameterId).getValue(), 1.0f - before);
        EXPECT_EQ (button.getToggleState(), before < 0.5f);
    }
}

TEST_F (EditorFixture, TypingIntoACaptionSetsTheKnobAndTheParameter)
{
    struct TypingCase { int panel, caption, knob, parameterId; const char* typed; float expected; };
    // Typed text is limited to the knob's range: transpose runs from -12 to 12 and glide time tops
    // out at 5000.
    const TypingCase cases[] {
        { 0, 1, 3, 1, "3", 3.0f },
        { 0, 1, 3, 1, "-30", -12.0f },       // limited to the knob's range
        { 1, 2, 4, 4, "7000", 5000.0f },
        { 1, 2, 4, 4, "250 ms", 250.0f },    // the number at the start counts
        { 1, 2, 4, 4, "fast", 0.0f },        // no number: 0
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.typed);
        auto* panel = editor->getChildComponent (c.panel);
        auto& caption = child<CustomLabel> (panel, c.caption);

        HostRecorder recorder (processor);
        // hideEditor (false) keeps the typed text and applies it, where true would discard it.
        caption.showEditor();
        ASSERT_NE (caption.getCurrentTextEditor(), nullptr);
        caption.getCurrentTextEditor()->setText (c.typed, false);
        caption.hideEditor (false);
        deliverPendingMessages();

        // Even a limited or non-numeric entry sends exactly one change.
        EXPECT_EQ (recorder.events, std::vector<int> { c.parameterId - 1 });
        EXPECT_FLOAT_EQ (plainValue (processor, c.parameterId), c.expected);
        EXPECT_FLOAT_EQ ((float) child<CustomSlider> (panel, c.knob).getValue(), c.expected);
    }
}

//==============================================================================
TEST (EditorCaptions, Formatting)
{
    // Three styles from one base: plain, one with the zero display, and one that appends " ms".
    const auto plain = KnobStyle::returningTo (0.0);
    const auto zero = plain.withZeroDisplay();
    const auto ms = plain.withUnit (" ms");

    // Values are shown with two decimal places; with the zero display, anything that rounds to
    // zero, such as -0.0049, shows as 0.00 without a minus sign.
    EXPECT_EQ (formatCaptionValue (0.0f, zero), "0.00");
    EXPECT_EQ (formatCaptionValue (12.0f, zero), "12.00");
    EXPECT_EQ (formatCaptionValue (-0.0049f, zero), "0.00");
    EXPECT_EQ (formatCaptionValue (0.0049f, zero), "0.00");
    EXPECT_EQ (formatCaptionValue (-7.5f, zero), "-7.50");
    EXPECT_EQ (formatCaptionValue (500.0f, ms), "500.00 ms");
    EXPECT_EQ (formatCaptionValue (0.0f, ms), "0.00 ms");
    EXPECT_EQ (formatCaptionValue (0.25f, plain), "0.25");
    // With only a value, -1 shows as "-1", with no decimal places.
    EXPECT_EQ (formatCaptionValue (-1), "-1");
}

TEST_F (EditorFixture, CaptionsShowTheValueWhileHovered)
{
    struct HoverCase { int panel, caption, knob, parameterId; float value; bool hoverKnob; const char* shown; };
    const HoverCase cases[] {
        { 0, 1, 3, 1, 0.0f, true, "0.00" },
        { 0, 1, 3, 1, 12.0f, false, "12.00" },
        { 0, 1, 3, 1, -0.0049f, true, "0.00" },
        { 1, 2, 4, 4, 500.0f, true, "500.00 ms" },
        { 1, 2, 4, 4, 0.0f, false, "0.00 ms" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.shown);
        auto* panel = editor->getChildComponent (c.panel);
        auto& caption = child<CustomLabel> (panel, c.caption);
        auto& knob = child<CustomSlider> (panel, c.knob);
        // The caption's usual text, which it must show again once nothing is hovered.
        const auto name = caption.getText();

        automate (processor, c.parameterId, c.value);
        (c.hoverKnob ? knob.isHovered : caption.isHovered) = true;
        dynamic_cast<juce::Timer*> (panel)->timerCallback();
        EXPECT_EQ (caption.getText(), c.shown);

        // Both flags are cleared before the second tick, so the caption goes back to its name.
        knob.isHovered = caption.isHovered = false;
        dynamic_cast<juce::Timer*> (panel)->timerCallback();
        EXPECT_EQ (caption.getText(), name);
    }
}

TEST_F (EditorFixture, GlideTimeMidPointIsHalfTheKnobsTravel)
{
    auto& time = child<CustomSlider> (glide, 4);
    // With skew s the knob's proportion is ((v - min) / (max - min))^s; for 500 of 0 to 5000 that
    // is 0.1^s, and s = log 0.5 / log 0.1, about 0.301, makes it 0.5.
    EXPECT_NEAR (time.valueToProportionOfLength (500.0), 0.5, 1.0e-9);
    EXPECT_NEAR (time.getSkewFactor(), std::log (0.5) / std::log (0.1), 1.0e-9);
    EXPECT_DOUBLE_EQ (time.getDoubleClickReturnValue(), 0.0);
    EXPECT_DOUBLE_EQ (time.getInterval(), 0.01);

    auto& transpose = child<CustomSlider> (voicing, 3);
    // Transpose spans -12 to 12 linearly, with no skew.
    EXPECT_DOUBLE_EQ (transpose.getMinimum(), -12.0);
    EXPECT_DOUBLE_EQ (transpose.getMaximum(), 12.0);
    EXPECT_DOUBLE_EQ (transpose.getSkewFactor(), 1.0);
}

TEST_F (EditorFixture, TheTimerLeavesACaptionBeingEditedAlone)
{
    auto& caption = child<CustomLabel> (voicing, 1);
    // The caption is both hovered and being edited; a tick must not replace the text being typed,
    // which would end the edit.
    caption.isHovered = true;
    caption.showEditor();
    ASSERT_TRUE (caption.isBeingEdited());

    dynamic_cast<juce::Timer*> (voicing)->timerCallback();
    EXPECT_TRUE (caption.isBeingEdited());
    // Discards the typed text so nothing is applied after the test.
    caption.hideEditor (true);
}

//==============================================================================
TEST_F (EditorFixture, InitRestoresEveryDefaultInItsOrderThenRefreshesTheHost)
{
    // Side-component selections are set first; Init must leave them as they are.
    processor.setCurrentSideComponent (0, 2);
    processor.setCurrentSideComponent (1, 1);

    // Move every parameter away from its default.
    for (auto* p : processor.getParameters())
        p->setValueNotifyingHost (p->getDefaultValue() < 0.5f ? 1.0f : 0.0f);

    // Init resets in a fixed order: parameters 1 to 68 in turn, then 69 to 77 with 74 and 77 ahead
    // of 73, then 78 to 142, and a display refresh last.
    std::vector<int> expected;
    for (int id = 1; id <= 68; ++id)
        expected.push_back (id - 1);
    for (int id : { 69, 70, 71, 72, 74, 77, 73, 75, 76 })
        expected.push_back (id - 1);
    for (int id = 78; id <= 142; ++id)
        expected.push_back (id - 1);
    expected.push_back (HostRecorder::displayRefresh);

    HostRecorder recorder (processor);
    auto& init = child<juce::TextButton> (editor->getChildComponent (informationIndex), 3);
    init.triggerClick();
    deliverPendingMessages();

    EXPECT_EQ (recorder.events, expected);

    for (int id = 1; id <= 142; ++id)
    {
        SCOPED_TRACE (id);
        // The tolerance scales with the default: 1e-4 for defaults up to 1 in size, 0.5 for a
        // default of 5000.
        EXPECT_NEAR (plainValue (processor, id), parameterSpec (id).defaultValue,
                     1.0e-4f * std::max (1.0f, std::abs (parameterSpec (id).defaultValue)));
    }

    EXPECT_EQ (processor.getCurrentSideComponent (0), 2);
    EXPECT_EQ (processor.getCurrentSideComponent (1), 1);
}

TEST_F (EditorFixture, InitAtDefaultsOnlyRefreshesTheHost)
{
    // The fixture's processor is still at its defaults, so Init has no parameter to change and
    // only refreshes the host.
    HostRecorder recorder (processor);
    child<juce::TextButton> (editor->getChildComponent (informationIndex), 3).triggerClick();
    deliverPendingMessages();

    EXPECT_EQ (recorder.events, std::vector<int> { HostRecorder::displayRefresh });
}

TEST (EditorInformation, TempoText)
{
    // Two decimal places followed by " BPM".
    EXPECT_EQ (InformationComponent::tempoText (120.0f), "120.00 BPM");
    EXPECT_EQ (InformationComponent::tempoText (98.5f), "98.50 BPM");
}

//==============================================================================
TEST (EditorLookAndFeel, ComboBoxFontHeight)
{
    CustomComboBoxUI ui;
    // A 10-pixel box gives 8.5; boxes of 20 and 30 pixels both give 12.
    const struct { int boxHeight; float fontHeight; } cases[] { { 10, 8.5f }, { 20, 12.0f }, { 30, 12.0f } };

    for (const auto& c : cases)
    {
        juce::ComboBox box;
        box.setSize (100, c.boxHeight);
        EXPECT_FLOAT_EQ (ui.getComboBoxFont (box).getHeight(), c.fontHeight);
    }
}

TEST (EditorLookAndFeel, SliderTextBoxUsesTheCaptionFont)
{
    CustomSliderUI ui;
    juce::Slider slider (juce::Slider::LinearBarVertical, juce::Slider::TextBoxBelow);
    std::unique_ptr<juce::Label> box (ui.createSliderTextBox (slider));
    // The same 10.5 height as the information panel's tempo label.
    EXPECT_FLOAT_EQ (box->getFont().getHeight(), 10.5f);
}

TEST (EditorHoverFlags, FollowTheMouseOnly)
{
    // The flags start false, and only the component the mouse enters has its flag set; mouseExit
    // clears it.
    CustomSlider knob;
    CustomLabel caption;
    EXPECT_FALSE (knob.isHovered);
    EXPECT_FALSE (caption.isHovered);

    const juce::MouseEvent event (juce::Desktop::getInstance().getMainMouseSource(), {}, {}, 1.0f, 0.0f, 0.0f,
                                  0.0f, 0.0f, &knob, &knob, juce::Time(), {}, juce::Time(), 1, false);
    knob.mouseEnter (event);
    EXPECT_TRUE (knob.isHovered);
    EXPECT_FALSE (caption.isHovered);
    knob.mouseExit (event);
    EXPECT_FALSE (knob.isHovered);
}

//==============================================================================
juce::Colour pixel (const juce::Image& image, int x, int y)
{
    // Reads one pixel of a snapshot; colours are compared as ARGB.
    return image.getPixelAt (x, y);
}

/** A pixel that the trace covers: the line's edges are smoothed, so most, not all, of the
    trace colour reaches the pixel under the line's middle. */
bool showsTrace (juce::Colour c)
{
    // Lower thresholds instead of an exact colour, since the line's smoothed edges mix it with the
    // background.
    return c.getRed() < 0x20 && c.getGreen() > 0x70 && c.getBlue() > 0x90;
}

TEST_F (EditorFixture, SnapshotColours)
{
    // A block that puts the trace on the middle of pixel row 20 of the scope.
    ScopeFifo::Block block;
    // The level solves 40 - 32 * v = 20.5, the middle of the scope's row 20.
    block.fill ((40.0f - 20.5f) / 32.0f);
    // The block goes into the processor's own scope FIFO, and the poll lets the scope read it.
    processor.scopeFifo.write (block);
    pollAll (*editor);

    // A snapshot of the whole editor at scale 1, so probe coordinates are editor pixels.
    const auto snapshot = editor->createComponentSnapshot (editor->getLocalBounds(), true, 1.0f);

    // Probe points inside panels add the panel's origin: the information panel at (1168, 336) and
    // the scope at (1176, 360).
    const struct { const char* what; int x, y; juce::uint32 argb; } probes[] {
        { "window background", 1164, 532, 0xff292929 },
        { "window background left of the keyboard", 3, 500, 0xff292929 },
        { "band behind the panels", 4, 100, 0xff272727 },
        { "band between two of oscillator 1's knobs", 300, 60, 0xff272727 },
        { "oscillator 4 square", 1168 + 89, 336 + 183, 0xff00c3e3 },
        { "oscillator 2 square", 1168 + 107, 336 + 183, 0xfff39c12 },
        { "oscillator 1 square", 1168 + 125, 336 + 183, 0xffe74c3c },
        { "scope background", 1176 + 70, 360 + 60, 0xff242424 },
        { "scope background above the trace", 1176 + 70, 360 + 10, 0xff242424 },
    };

    for (const auto& probe : probes)
        EXPECT_EQ (pixel (snapshot, probe.x, probe.y).getARGB(), probe.argb) << probe.what;

    // Near the left edge, the middle and near the right edge of the 144-pixel scope, all on row
    // 20.
    for (int x : { 1176 + 2, 1176 + 70, 1176 + 141 })
        EXPECT_TRUE (showsTrace (pixel (snapshot, x, 360 + 20))) << x;
}

TEST (EditorScope, FlatLineAtHalfHeightBeforeAnyBlock)
{
    ScopeFifo fifo;
    ScopeComponent<float> scope (fifo);
    scope.setSize (144, 80);
    // A tick with an empty FIFO must still draw a line at mid-height.
    scope.timerCallback();

    const auto image = scope.createComponentSnapshot (scope.getLocalBounds(), true, 1.0f);

    // The line at y 40 straddles rows 39 and 40; both take some of the trace's colour.
    for (int x : { 1, 72, 142 })
    {
        EXPECT_GT (image.getPixelAt (x, 39).getBlue(), 0x30);
        EXPECT_GT (image.getPixelAt (x, 40).getBlue(), 0x30);
        // Rows well above and below the line keep the scope background.
        EXPECT_EQ (image.getPixelAt (x, 10).getARGB(), 0xff242424u);
        EXPECT_EQ (image.getPixelAt (x, 70).getARGB(), 0xff242424u);
    }
}

TEST (EditorScope, ShowsOneBlockPerTickOldestFirstAndKeepsTheLast)
{
    ScopeFifo fifo;
    ScopeComponent<float> scope (fifo);
    scope.setSize (144, 80);

    // Sample values that put the line on the middle of rows 10 and 60.
    const float levels[] { (40.0f - 10.5f) / 32.0f, (40.0f - 60.5f) / 32.0f };
    // Both blocks are written before any tick.
    for (auto level : levels)
    {
        ScopeFifo::Block block;
        block.fill (level);
        fifo.write (block);
    }

    // Each tick takes one block, oldest first: row 10, then row 60; the third tick finds the FIFO
    // empty and keeps drawing the last block.
    const int rows[] { 10, 60, 60 };
    for (int row : rows)
    {
        scope.timerCallback();
        const auto image = scope.createComponentSnapshot (scope.getLocalBounds(), true, 1.0f);
        EXPECT_TRUE (showsTrace (image.getPixelAt (72, row))) << row;
        // The other row is background again, so each tick replaces the previous trace rather than
        // adding to it.
        EXPECT_EQ (image.getPixelAt (72, row == 10 ? 60 : 10).getARGB(), 0xff242424u) << row;
    }
}

TEST_F (EditorFixture, TextDrawsWithoutArial)
{
    pollAll (*editor);
    // The top-left 128 by 40 pixels of the editor, which hold the voicing panel's title.
    const auto snapshot = editor->createComponentSnapshot ({ 0, 0, 128, 40 }, true, 1.0f);

    // The "Voicing" title: some pixels must differ from the band behind it.
    int inked = 0;
    // Rows 8 to 31 are the title label's bounds.
    for (int y = 8; y < 32; ++y)
        for (int x = 0; x < 128; ++x)
            if (snapshot.getPixelAt (x, y).getARGB() != 0xff272727u)
                ++inked;

    EXPECT_GT (inked, 50);

    const auto installed = juce::Font::findAllTypefaceNames();
    // Only where Arial is absent and Liberation Sans is present must the editor choose Liberation
    // Sans; elsewhere only the ink check applies.
    if (! installed.contains ("Arial") && installed.contains ("Liberation Sans"))
    {
        EXPECT_EQ (editorTypefaceName(), "Liberation Sans");
    }
}

//==============================================================================
/** The on-screen keyboard of an editor on the desktop: the keyboard answers the mouse only
    where it shows. */
struct EditorKeyboard : ::testing::Test
{
    void SetUp() override
    {
        // GTEST_SKIP in SetUp skips the test body too.
        if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
            GTEST_SKIP() << "no display to put the editor on";
    }

    // Shows the editor and puts it on the desktop, where its keyboard can take keyboard focus.
    static std::unique_ptr<juce::AudioProcessorEditor> openOnTheDesktop (TavrelinAudioProcessor& processor)
    {
        auto editor = openEditor (processor);
        editor->setVisible (true);
        editor->addToDesktop (0);
        return editor;
    }

    static juce::MidiKeyboardComponent& keyboardOf (juce::AudioProcessorEditor& editor)
    {
        // Index 20 is the keyboard in the editor's child order.
        return childAs<juce::MidiKeyboardComponent> (editor, 20);
    }

    /** The left button going down, or up, over the middle of a key. */
    static juce::MouseEvent mouseOnKey (juce::MidiKeyboardComponent& keyboard, int note, bool down)
    {
        // The event lies at the key's centre; pressing carries the left-button modifier and
        // releasing none.
        const auto centre = keyboard.getRectangleForKey (note).getCentre();
        const auto now = juce::Time::getCurrentTime();
        const auto buttons = down ? juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier) : juce::ModifierKeys();
        return { juce::Desktop::getInstance().getMainMouseSource(), centre, buttons, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                 &keyboard, &keyboard, now, centre, now, 1, false };
    }
};

/** A player's press or release of a key on the on-screen keyboard. */
struct KeyboardTouchCase
{
    const char* how;
    int note;
    // Presses the key when down is true, otherwise releases it.
    std::function<void (juce::MidiKeyboardComponent&, bool down)> touch;
};

/** The host closes the editor while its keyboard holds a key: the key ends with the editor,
    since nothing the player does afterwards reaches a keyboard that is gone. */
TEST_F (EditorKeyboard, AKeyHeldAsTheEditorClosesEndsWithIt)
{
    const KeyboardTouchCase cases[] {
        { "mouse", 60,
          [] (juce::MidiKeyboardComponent& keyboard, bool down)
          {
              const auto event = mouseOnKey (keyboard, 60, down);
              down ? keyboard.mouseDown (event) : keyboard.mouseUp (event);
          } },
        { "computer key", 72,  // "a", in the keyboard's default octave
          [] (juce::MidiKeyboardComponent& keyboard, bool down)
          {
              // The keyboard must hold focus before a key press reaches it.
              keyboard.grabKeyboardFocus();
              ASSERT_TRUE (keyboard.hasKeyboardFocus (false));
              EXPECT_TRUE (sendDisplayKey (keyboard, 'a', down));
          } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.how);
        // A fresh harness for each case, so no note carries over from the last one.
        ProcessorHarness host;
        const auto& keys = host.processor.midiKeyboardState;

        auto editor = openOnTheDesktop (host.processor);
        c.touch (keyboardOf (*editor), true);
        ASSERT_TRUE (keys.isNoteOn (1, c.note));
        // The second half of 4096 rendered samples must be audible.
        EXPECT_GT (host.render (4096).getMagnitude (2048, 2048), 0.1f) << "the key sounds";

        // Closing the editor must end the note in the processor's shared keyboard state.
        editor.reset();
        EXPECT_FALSE (keys.isNoteOn (1, c.note));
        // The whole second half of a one-second render must be exactly silent.
        EXPECT_EQ (host.render (44100).getMagnitude (22050, 22050), 0.0f) << "silent once the editor is gone";

        // The player lets go over the reopened editor, whose keyboard never held the key.
        editor = openOnTheDesktop (host.processor);
        // The release reaches a keyboard that never held the key and must do nothing audible.
        c.touch (keyboardOf (*editor), false);
        editor.reset();

        // A host note on at sample 0 and off at 22050; over 88200 samples its first quarter must
        // sound and its last quarter, from 66150, must be silent.
        juce::MidiBuffer hostNote;
        hostNote.addEvent (juce::MidiMessage::noteOn (1, 64, (juce::uint8) 100), 0);
        hostNote.addEvent (juce::MidiMessage::noteOff (1, 64), 22050);
        const auto afterHostNote = host.render (88200, hostNote);
        EXPECT_GT (afterHostNote.getMagnitude (0, 22050), 0.1f) << "the host's note sounds";
        EXPECT_EQ (afterHostNote.getMagnitude (66150, 22050), 0.0f) << "and ends in silence";
    }
}

/** Closing the editor lets go of its keyboard's own keys only: a key the host holds is left
    alone, and sounds again once the keyboard's newer key is released. */
TEST_F (EditorKeyboard, ClosingTheEditorLeavesTheHostsKeysAlone)
{
    ProcessorHarness host;
    *host.processor.filterParameters.power = false;
    *host.processor.oscillator1Parameters.waveform = 0;

    juce::MidiBuffer hostKey;
    // The host's note-on has no note-off, so note 48 stays held throughout.
    hostKey.addEvent (juce::MidiMessage::noteOn (1, 48, (juce::uint8) 100), 0);
    host.render (4096, hostKey);

    auto editor = openOnTheDesktop (host.processor);
    auto& keyboard = keyboardOf (*editor);
    // The keyboard's newer key, 60, is pressed while the host's 48 is still held.
    keyboard.mouseDown (mouseOnKey (keyboard, 60, true));
    ASSERT_TRUE (host.processor.midiKeyboardState.isNoteOn (1, 60));
    host.render (4096);

    editor.reset();
    EXPECT_TRUE (host.processor.midiKeyboardState.isNoteOn (1, 48));
    // Once the editor closes, the pitch measured over the next 22050 samples must be note 48's
    // within 0.5 Hz.
    EXPECT_NEAR (frequencyBetween (host.render (22050), 44100.0, 0.25, 0.5), noteInHertz (48), 0.5);
}
} // namespace
