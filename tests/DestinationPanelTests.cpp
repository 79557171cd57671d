/*
 * Checks the two destination switchers of the plugin editor and the six destination panels they
 * page through: their layout, colours, timers and page storage, and how their knobs, switches and
 * captions move plugin parameters. A fixture owns one processor and an open editor, and reaches
 * each panel through editor child, switcher viewport and viewed component. The tables of panels
 * and controls tie each panel child to the parameter it binds, counted from the panel's first
 * identifier. Polls run by calling timer callbacks directly, and asynchronous clicks finish only
 * after pending messages are delivered, so each check follows that call order.
 */
#include <gtest/gtest.h>

#include "Editor/DestinationComponents.h"
#include "Editor/DestinationSwitchers.h"
#include "Editor/EditorStyle.h"
#include "EditorTestSupport.h"
#include "PluginProcessor.h"

#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace
{
using namespace EditorTestSupport;

// The switchers' places among the editor's children, and theirs: three viewports, then the
// arrows page0Next, page1Previous, page1Next, page2Previous.
constexpr int leftSwitcher = 16, rightSwitcher = 17;
constexpr int firstArrow = 3;

// Picks which widget layout and which control table a panel is checked against. The left
// switcher's pages are all shape panels and the right switcher's pages are all phase panels.
enum class Family { shape, phase };

/** One destination panel: where it lives, what it says and the identifier of its first parameter. */
struct PanelCase
{
    // The switcher's place among the editor's children, and the page, which is also the viewport's
    // place among that switcher's children.
    int switcher, page;
    Family family;
    const char* title;
    // Identifiers count from 1, so the parameter's index, and the index a host sees in recorded
    // events, is this value minus 1.
    int firstId;
};

// Listed in switcher and page order. The ids fit the families' counts: a shape panel binds 10
// parameters and a phase panel binds 12. For example, 131 plus offsets up to 11 ends at 142, the
// processor's last parameter.
const PanelCase panels[] {
    { leftSwitcher, 0, Family::shape, "Envelope 2 Destinations", 59 },
    { leftSwitcher, 1, Family::shape, "Velocity Destinations", 94 },
    { leftSwitcher, 2, Family::shape, "Controller 1 Destinations", 119 },
    { rightSwitcher, 0, Family::phase, "LFO Destinations", 79 },
    { rightSwitcher, 1, Family::phase, "Aftertouch Destinations", 105 },
    { rightSwitcher, 2, Family::phase, "Controller 2 Destinations", 131 },
};

// The tooltip every routing switch carries, which names the source the switch sends to the
// Modulator.
juce::String routes (const char* target) { return juce::String ("When on, routes ") + target + " to the Modulator."; }

// The panel's children in child order: title label at 0, captions at 1 to 5, routing switches at 6
// to 10 and knobs at 11 to 15. The control table below uses these indices.
std::vector<WidgetCase> shapeWidgets (const juce::String& title)
{
    return {
        { Kind::label, { 0, 8, 408, 24 }, title, {} },
        { Kind::editableLabel, { 8, 88, 56, 16 }, "Transpose", {} },
        { Kind::editableLabel, { 120, 88, 56, 16 }, "Shape", {} },
        { Kind::editableLabel, { 232, 88, 56, 16 }, "Cutoff", {} },
        { Kind::editableLabel, { 288, 88, 56, 18 }, "LFO\nFrequency", {} },
        { Kind::editableLabel, { 344, 88, 56, 16 }, "LFO Level", {} },
        { Kind::toggle, { 65, 86, 18, 18 }, {}, routes ("Oscillator 1") },
        { Kind::toggle, { 83, 86, 18, 18 }, {}, routes ("Oscillator 2") },
        { Kind::toggle, { 101, 86, 18, 18 }, {}, routes ("Oscillator 3") },
        { Kind::toggle, { 177, 86, 18, 18 }, {}, routes ("Oscillator 1") },
        { Kind::toggle, { 195, 86, 18, 18 }, {}, routes ("Oscillator 2") },
        { Kind::knob, { 8, 48, 56, 40 }, {}, {} },
        { Kind::knob, { 120, 48, 56, 40 }, {}, {} },
        { Kind::knob, { 232, 48, 56, 40 }, {}, {} },
        { Kind::knob, { 288, 48, 56, 40 }, {}, {} },
        { Kind::knob, { 344, 48, 56, 40 }, {}, {} },
    };
}

// Here the title is at 0 and the captions at 1 to 4. Knobs and switches interleave after them, so
// the knobs sit at 5, 9, 13 and 14 and the switches fill the rest. The fourth caption is checked
// with its built text "Envelopes", which the first poll replaces.
std::vector<WidgetCase> phaseWidgets (const juce::String& title)
{
    return {
        { Kind::label, { 0, 8, 408, 24 }, title, {} },
        { Kind::editableLabel, { 8, 88, 56, 16 }, "Transpose", {} },
        { Kind::editableLabel, { 120, 88, 56, 16 }, "Phase", {} },
        { Kind::editableLabel, { 232, 88, 56, 16 }, "Cutoff", {} },
        { Kind::editableLabel, { 284, 88, 64, 18 }, "Envelopes\nLevel", {} },
        { Kind::knob, { 8, 48, 56, 40 }, {}, {} },
        { Kind::toggle, { 65, 86, 18, 18 }, {}, routes ("Oscillator 1") },
        { Kind::toggle, { 83, 86, 18, 18 }, {}, routes ("Oscillator 2") },
        { Kind::toggle, { 101, 86, 18, 18 }, {}, routes ("Oscillator 3") },
        { Kind::knob, { 120, 48, 56, 40 }, {}, {} },
        { Kind::toggle, { 177, 86, 18, 18 }, {}, routes ("Oscillator 1") },
        { Kind::toggle, { 195, 86, 18, 18 }, {}, routes ("Oscillator 2") },
        { Kind::toggle, { 213, 86, 18, 18 }, {}, routes ("Oscillator 3") },
        { Kind::knob, { 232, 48, 56, 40 }, {}, {} },
        { Kind::knob, { 288, 48, 56, 40 }, {}, {} },
        { Kind::toggle, { 345, 86, 18, 18 }, {}, routes ("Envelope 1") },
        { Kind::toggle, { 363, 86, 18, 18 }, {}, routes ("Envelope 2") },
    };
}

/** A panel's control and the parameter it binds, counted from the panel's first parameter. */
struct Control
{
    // child is the widget's index in the panel, and idOffset is added to the panel's firstId.
    int child, idOffset;
    bool isKnob;
    // The top of a knob's range. Switches use 1, and their tests only ever set 0.
    double rangeEnd;
};

// The shape family adds its five switches before its five knobs; the phase family adds its
// controls in parameter order.
const std::vector<Control> shapeControls {
    { 11, 0, true, 24 }, { 6, 1, false, 1 }, { 7, 2, false, 1 }, { 8, 3, false, 1 }, { 12, 4, true, 100 },
    { 9, 5, false, 1 }, { 10, 6, false, 1 }, { 13, 7, true, 100 }, { 14, 8, true, 100 }, { 15, 9, true, 100 },
};

// The same layout in parameter order. Offsets 0, 4, 8 and 9 are the knobs, with transpose spanning
// 24 and the others 100. Offsets 10 and 11 are the two envelope switches at children 15 and 16.
const std::vector<Control> phaseControls {
    { 5, 0, true, 24 }, { 6, 1, false, 1 }, { 7, 2, false, 1 }, { 8, 3, false, 1 }, { 9, 4, true, 100 },
    { 10, 5, false, 1 }, { 11, 6, false, 1 }, { 12, 7, false, 1 }, { 13, 8, true, 100 }, { 14, 9, true, 100 },
    { 15, 10, false, 1 }, { 16, 11, false, 1 },
};

// Returns a reference to one of the two shared tables, so callers iterate it without copying.
const std::vector<Control>& controlsOf (const PanelCase& p)
{
    return p.family == Family::shape ? shapeControls : phaseControls;
}

/** The page a switcher shows, checking that exactly that page's panel and arrows are visible. */
int shownPageOf (juce::Component& switcher)
{
    // Stays -1 when no page is visible. That value then makes every arrow expected hidden.
    int shown = -1;

    for (int page = 0; page < 3; ++page)
    {
        if (childAs<juce::Viewport> (switcher, page).isVisible())
        {
            // A failure here is recorded but the loop continues, so the later visible page is the
            // one returned.
            EXPECT_EQ (shown, -1) << "two pages visible";
            shown = page;
        }
    }

    // Arrows in order: next on page 0, previous on 1, next on 1, previous on 2.
    const int arrowPage[] { 0, 1, 1, 2 };

    for (int arrow = 0; arrow < 4; ++arrow)
    {
        // Each arrow must be visible exactly when its page is shown. On page 1, for example,
        // arrows 1 and 2 are visible and arrows 0 and 3 are hidden.
        EXPECT_EQ (switcher.getChildComponent (firstArrow + arrow)->isVisible(), arrowPage[arrow] == shown)
            << "arrow " << arrow << " on page " << shown;
    }

    return shown;
}

struct DestinationPanelFixture : ::testing::Test
{
    DestinationPanelFixture() { openEditor(); }

    // Replaces any editor already open with a fresh one built from the processor's current state.
    // Tests call this to see what a newly opened editor shows.
    void openEditor() { editor = EditorTestSupport::openEditor (processor); }

    juce::Component& switcher (int index) { return *editor->getChildComponent (index); }
    juce::Viewport& viewport (int switcherIndex, int page)
    {
        return childAs<juce::Viewport> (switcher (switcherIndex), page);
    }
    juce::Component& panel (const PanelCase& p) { return *viewport (p.switcher, p.page).getViewedComponent(); }
    juce::Component& child (const PanelCase& p, int index) { return *panel (p).getChildComponent (index); }

    // Runs the switcher's poll at once instead of waiting for its 50 ms timer, because a clicked
    // page is shown only after this poll.
    void tick (int switcherIndex) { dynamic_cast<juce::Timer&> (switcher (switcherIndex)).timerCallback(); }
    void clickArrow (int switcherIndex, int arrow)
    {
        // triggerClick acts asynchronously, so the pending messages must be delivered before the
        // click's effect can be checked.
        childAs<juce::Button> (switcher (switcherIndex), firstArrow + arrow).triggerClick();
        deliverPendingMessages();
    }

    int shownPage (int switcherIndex) { return shownPageOf (switcher (switcherIndex)); }

    juce::MemoryBlock savedState()
    {
        juce::MemoryBlock state;
        processor.getStateInformation (state);
        return state;
    }

    // Reads one attribute of the state the processor would save now. It returns -100 when the
    // attribute is absent, which no page number matches.
    int savedPage (const char* attribute)
    {
        const auto state = savedState();
        return juce::AudioProcessor::getXmlFromBinary (state.getData(), (int) state.getSize())
            ->getIntAttribute (attribute, -100);
    }

    TavrelinAudioProcessor processor;
    std::unique_ptr<juce::AudioProcessorEditor> editor;
};

//==============================================================================
TEST_F (DestinationPanelFixture, EveryPanelHasItsWidgetsAtTheirPlaces)
{
    for (const auto& p : panels)
    {
        SCOPED_TRACE (p.title);
        auto& destinations = panel (p);
        // Each panel fills its viewport exactly, at 408 by 112, so the viewports never need to
        // scroll.
        EXPECT_EQ (destinations.getBounds(), juce::Rectangle<int> (0, 0, 408, 112));
        checkWidgets (destinations, p.family == Family::shape ? shapeWidgets (p.title) : phaseWidgets (p.title));

        auto& title = childAs<juce::Label> (destinations, 0);
        EXPECT_FLOAT_EQ (title.getFont().getHeight(), 18.0f);
        // The title takes its text colour from the look and feel rather than a colour set on the
        // label.
        EXPECT_FALSE (title.isColourSpecified (juce::Label::textColourId));
    }
}

TEST_F (DestinationPanelFixture, SwitchersHoldThreeViewportsAndFourArrows)
{
    const struct { int switcher; bool leftDivider; std::vector<const char*> tooltips; } cases[] {
        { leftSwitcher, true,
          { "Switch the display to Velocity Destinations.", "Switch the display to Envelope 2.",
            "Switch the display to Controller 1 Destinations.", "Switch the display to Velocity Destinations." } },
        { rightSwitcher, false,
          { "Switch the display to Aftertouch Destinations.", "Switch the display to LFO Destinations.",
            "Switch the display to Controller 2 Destinations.", "Switch the display to Aftertouch Destinations." } },
    };
    const juce::Rectangle<int> arrowBounds[] { { 382, 10, 20, 20 }, { 16, 10, 20, 20 }, { 382, 10, 20, 20 },
                                               { 16, 10, 20, 20 } };

    for (const auto& c : cases)
    {
        auto& s = switcher (c.switcher);
        // Three viewports followed by four arrows, matching the indices that firstArrow and the
        // page loops assume.
        ASSERT_EQ (s.getNumChildComponents(), 7);

        // Only the left switcher draws a divider on its left edge, over the middle half.
        const auto image = s.createComponentSnapshot (s.getLocalBounds());
        // On the 112-pixel height, row 56 lies inside the middle half (rows 28 to 84) and row 20
        // lies outside it. The right edge at x 407 must be drawn for both switchers.
        EXPECT_EQ (image.getPixelAt (0, 56).getAlpha() > 0, c.leftDivider);
        EXPECT_EQ (image.getPixelAt (0, 20).getAlpha(), 0);
        EXPECT_GT (image.getPixelAt (407, 56).getAlpha(), 0);

        for (int page = 0; page < 3; ++page)
        {
            EXPECT_EQ (viewport (c.switcher, page).getBounds(), juce::Rectangle<int> (0, 0, 408, 112));
            EXPECT_FALSE (viewport (c.switcher, page).getHorizontalScrollBar().isVisible());
            EXPECT_FALSE (viewport (c.switcher, page).getVerticalScrollBar().isVisible());
        }

        for (int arrow = 0; arrow < 4; ++arrow)
        {
            auto& button = childAs<juce::DrawableButton> (s, firstArrow + arrow);
            // Next arrows sit at the right (x 382) and previous arrows at the left (x 16),
            // whichever page they belong to.
            EXPECT_EQ (button.getBounds(), arrowBounds[arrow]);
            EXPECT_EQ (button.getTooltip(), c.tooltips[(size_t) arrow]);
            EXPECT_EQ (button.getStyle(), juce::DrawableButton::ImageFitted);
            EXPECT_TRUE (button.getClickingTogglesState());

            // Dimmed at rest, full white while pointed at or pressed.
            auto* normal = dynamic_cast<juce::DrawableImage*> (button.getNormalImage());
            auto* over = dynamic_cast<juce::DrawableImage*> (button.getOverImage());
            auto* down = dynamic_cast<juce::DrawableImage*> (button.getDownImage());
            ASSERT_TRUE (normal != nullptr && over != nullptr && down != nullptr);
            EXPECT_EQ (normal->getOverlayColour(), juce::Colours::white.withAlpha (0.4f));
            EXPECT_EQ (over->getOverlayColour(), juce::Colours::white);
            EXPECT_EQ (down->getOverlayColour(), juce::Colours::white);
        }
    }
}

TEST_F (DestinationPanelFixture, RoutingSwitchesLightInTheirTargetsColour)
{
    struct ToggleColour { int child; juce::Colour on; };
    // Switches routing to oscillator 3, and the phase family's envelope switches, light in the
    // general toggleOnColour. Every switch shows toggleOffColour when off.
    const std::vector<ToggleColour> shape { { 6, oscillator1Colour }, { 7, oscillator2Colour }, { 8, toggleOnColour },
                                            { 9, oscillator1Colour }, { 10, oscillator2Colour } };
    const std::vector<ToggleColour> phase { { 6, oscillator1Colour }, { 7, oscillator2Colour }, { 8, toggleOnColour },
                                            { 10, oscillator1Colour }, { 11, oscillator2Colour },
                                            { 12, toggleOnColour }, { 15, toggleOnColour }, { 16, toggleOnColour } };

    for (const auto& p : panels)
    {
        for (const auto& t : p.family == Family::shape ? shape : phase)
        {
            SCOPED_TRACE (juce::String (p.title) + " child " + juce::String (t.child));
            auto& button = dynamic_cast<juce::DrawableButton&> (child (p, t.child));

            for (const auto on : { false, true })
            {
                // Setting the state without notification still has to change the normal image's
                // overlay colour, so no parameter is touched while colours are checked.
                button.setToggleState (on, juce::dontSendNotification);
                auto* image = dynamic_cast<juce::DrawableImage*> (button.getNormalImage());
                ASSERT_NE (image, nullptr);
                EXPECT_EQ (image->getOverlayColour(), on ? t.on : toggleOffColour);
            }
        }
    }
}

//==============================================================================
TEST_F (DestinationPanelFixture, TheHostMovesEveryControlOfEveryPageWithoutNotificationBack)
{
    // Records what the processor reports back to the host. It must stay empty while the host moves
    // every control.
    HostRecorder recorder (processor);

    for (const auto& p : panels)
    {
        for (const auto& c : controlsOf (p))
        {
            const auto id = p.firstId + c.idOffset;
            SCOPED_TRACE (id);
            // Halfway up a knob's range; a switch off, as every switch starts on.
            const auto value = c.isKnob ? c.rangeEnd * 0.5 + 0.25 : 0.0;

            automate (processor, id, (float) value);
            // A panel's own poll copies parameter values into its widgets. The check then reads
            // the widget right after that poll.
            dynamic_cast<juce::Timer&> (panel (p)).timerCallback();
            EXPECT_NEAR (shownValue (child (p, c.child)), value, tolerance (value));
        }
    }

    EXPECT_TRUE (recorder.events.empty());
}

TEST_F (DestinationPanelFixture, EveryControlAssignsOnlyItsParameterOnce)
{
    // Brings every widget up to the processor's values first, so that an operation is measured
    // against a current display.
    pollAll (*editor);

    for (const auto& p : panels)
    {
        for (const auto& c : controlsOf (p))
        {
            const auto id = p.firstId + c.idOffset;
            SCOPED_TRACE (id);
            // For example, 6.37 on the 24 range and 25.37 on the 100 range. A fresh recorder per
            // control means any stray event shows up on the control that caused it.
            const auto value = c.isKnob ? c.rangeEnd * 0.25 + 0.37 : 0.0;

            HostRecorder recorder (processor);
            operate (child (p, c.child), value);

            // Exactly one event, for this control's parameter index. A second event, or one for a
            // neighbour, fails the check.
            EXPECT_EQ (recorder.events, std::vector<int> { id - 1 });
            EXPECT_NEAR (plainValue (processor, id), value, tolerance (value));
        }
    }
}

TEST_F (DestinationPanelFixture, KnobsSpanTheirRangeInHundredthsAndReturnToZero)
{
    for (const auto& p : panels)
    {
        for (const auto& c : controlsOf (p))
        {
            if (! c.isKnob)
                continue;

            SCOPED_TRACE (p.firstId + c.idOffset);
            auto& knob = dynamic_cast<juce::Slider&> (child (p, c.child));
            EXPECT_DOUBLE_EQ (knob.getMinimum(), 0.0);
            EXPECT_DOUBLE_EQ (knob.getMaximum(), c.rangeEnd);
            EXPECT_DOUBLE_EQ (knob.getInterval(), 0.01);
            EXPECT_DOUBLE_EQ (knob.getSkewFactor(), 1.0);
            EXPECT_TRUE (knob.isDoubleClickReturnEnabled());
            EXPECT_DOUBLE_EQ (knob.getDoubleClickReturnValue(), 0.0);
        }
    }
}

/** A press of the left button on a widget's centre, with the given keys held. */
juce::MouseEvent pressOn (juce::Component& widget, juce::ModifierKeys keys, int clicks)
{
    // A single left-button event at the widget's centre. Both the event component and the
    // originator are the widget, and pressure, orientation, rotation and tilt are all zero.
    const auto centre = widget.getLocalBounds().getCentre().toFloat();
    const auto now = juce::Time::getCurrentTime();
    return { juce::Desktop::getInstance().getMainMouseSource(), centre,
             keys.withFlags (juce::ModifierKeys::leftButtonModifier), 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
             &widget, &widget, now, centre, now, clicks, false };
}

TEST_F (DestinationPanelFixture, ADoubleClickOrAnAltClickReturnsAKnobToZero)
{
    for (const auto& p : panels)
    {
        for (const auto& c : controlsOf (p))
        {
            if (! c.isKnob)
                continue;

            const auto id = p.firstId + c.idOffset;
            SCOPED_TRACE (id);
            auto& knob = dynamic_cast<juce::Slider&> (child (p, c.child));

            for (const auto alt : { false, true })
            {
                // Moves the parameter to 10, which lies inside both the 24 and the 100 ranges, so
                // the reset to zero is an actual change.
                automate (processor, id, 10.0f);
                dynamic_cast<juce::Timer&> (panel (p)).timerCallback();

                HostRecorder recorder (processor);

                if (alt)
                {
                    const auto press = pressOn (knob, juce::ModifierKeys::altModifier, 1);
                    knob.mouseDown (press);
                    knob.mouseUp (press);
                }
                else
                {
                    knob.mouseDoubleClick (pressOn (knob, {}, 2));
                }

                // The reset may reach the parameter asynchronously, so pending messages are
                // delivered before the knob, the parameter and the single event are checked.
                deliverPendingMessages();
                EXPECT_EQ (knob.getValue(), 0.0);
                EXPECT_EQ (plainValue (processor, id), 0.0f);
                EXPECT_EQ (recorder.events, std::vector<int> { id - 1 });
            }
        }
    }
}

TEST_F (DestinationPanelFixture, CaptionsShowTheAmountWithItsUnitWhileHovered)
{
    const auto& lfo = panels[3];
    const auto& velocity = panels[1];
    // Each case gives the caption, the knob beside it, the parameter offset and the host value,
    // followed by the text shown while hovered and the text shown at rest.
    const struct { const PanelCase& panel; int caption, knob, idOffset; float value; const char* shown, *resting; }
    cases[] {
        { velocity, 1, 11, 0, 12.0f, "12.00", "Transpose" },
        { velocity, 2, 12, 4, 37.5f, "37.50 %", "Shape" },
        { velocity, 4, 14, 8, 0.0f, "0.00 %", "LFO\nFrequency" },
        { velocity, 5, 15, 9, 100.0f, "100.00 %", "LFO Level" },
        { lfo, 2, 9, 4, 0.004f, "0.00 %", "Phase" },
        { lfo, 3, 13, 8, 50.0f, "50.00 %", "Cutoff" },
        { lfo, 4, 14, 9, 37.5f, "37.50 %", "Envelope\nLevel" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.shown);
        auto& caption = dynamic_cast<CustomLabel&> (child (c.panel, c.caption));
        auto& knob = dynamic_cast<CustomSlider&> (child (c.panel, c.knob));
        auto& timer = dynamic_cast<juce::Timer&> (panel (c.panel));

        automate (processor, c.panel.firstId + c.idOffset, c.value);

        // Hovering either the knob or the caption makes the panel's next poll show the amount.
        // Amounts have two decimals and a percent sign on 100-range knobs, so 0.004 shows as "0.00
        // %".
        for (auto* hovered : { &knob.isHovered, &caption.isHovered })
        {
            *hovered = true;
            timer.timerCallback();
            EXPECT_EQ (caption.getText(), c.shown);

            *hovered = false;
            timer.timerCallback();
            EXPECT_EQ (caption.getText(), c.resting);
        }
    }
}

TEST_F (DestinationPanelFixture, TheEnvelopeLevelCaptionTakesItsRestingNameAtTheFirstTick)
{
    for (const auto& p : panels)
    {
        if (p.family != Family::phase)
            continue;

        // A phase panel's fourth caption starts with the text it was built with. Its first poll
        // gives it the resting name that hovering later returns to.
        auto& caption = dynamic_cast<juce::Label&> (child (p, 4));
        EXPECT_EQ (caption.getText(), "Envelopes\nLevel");
        dynamic_cast<juce::Timer&> (panel (p)).timerCallback();
        EXPECT_EQ (caption.getText(), "Envelope\nLevel");
    }
}

TEST_F (DestinationPanelFixture, TypingIntoACaptionSetsItsKnob)
{
    const auto& controller1 = panels[2];
    const auto& controller2 = panels[5];
    // Typed text sets the knob through the caption's parameter. A value above the top is held at
    // the top, and one below zero, or text with no number, gives 0. The knob's hundredth step
    // rounds 55.555 to 55.56.
    const struct { const PanelCase& panel; int caption, knob, idOffset; const char* typed; float expected; } cases[] {
        { controller1, 1, 11, 0, "30", 24.0f },          // limited to the range
        { controller1, 2, 12, 4, "55.555", 55.56f },     // the knob's step is a hundredth
        { controller1, 5, 15, 9, "42 %", 42.0f },        // the number at the start counts
        { controller1, 5, 15, 9, "abc", 0.0f },          // no number: 0
        { controller2, 4, 14, 9, "80", 80.0f },
        { controller2, 4, 14, 9, "-5", 0.0f },
        { controller2, 1, 5, 0, "7.25", 7.25f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.typed);
        const auto id = c.panel.firstId + c.idOffset;
        HostRecorder recorder (processor);
        // Typing must send exactly one event and leave the parameter and the knob at the same
        // value.
        typeInto (dynamic_cast<juce::Label&> (child (c.panel, c.caption)), c.typed);

        EXPECT_EQ (recorder.events, std::vector<int> { id - 1 });
        EXPECT_NEAR (plainValue (processor, id), c.expected, tolerance (c.expected));
        EXPECT_NEAR ((float) dynamic_cast<juce::Slider&> (child (c.panel, c.knob)).getValue(), c.expected,
                     tolerance (c.expected));
    }
}

TEST_F (DestinationPanelFixture, TheFirstEnvelopeSwitchCoversTheEdgeOfTheCaptionBeside)
{
    for (const auto& p : panels)
    {
        if (p.family != Family::phase)
            continue;

        auto& destinations = panel (p);
        auto& envelope1Switch = child (p, 15);
        // The caption spans x 284 to 348 and the switch spans x 345 to 363, so x 346 lies in both
        // and must hit the switch or one of its children.
        auto* hit = destinations.getComponentAt (346, 95);
        EXPECT_TRUE (hit == &envelope1Switch || envelope1Switch.isParentOf (hit));
        // At x 343, left of the switch, only the caption is hit.
        EXPECT_EQ (destinations.getComponentAt (343, 95), &child (p, 4));
    }
}

TEST (DestinationPanels, EveryPanelAndSwitcherPollsEvery50msShownOrNot)
{
    TavrelinAudioProcessor processor;
    // Built with createEditor directly, outside the fixture, so nothing but this editor and its
    // own timers is running.
    std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());
    int panelTimers = 0;

    // Recurses into every child, matched or not, so destination panels inside switchers and pages
    // not shown are counted too.
    std::function<void (juce::Component&)> check = [&] (juce::Component& parent)
    {
        for (auto* c : parent.getChildren())
        {
            if (dynamic_cast<SectionPanel*> (c) != nullptr || dynamic_cast<DestinationSwitcher*> (c) != nullptr)
            {
                auto& timer = dynamic_cast<juce::Timer&> (*c);
                EXPECT_TRUE (timer.isTimerRunning());
                EXPECT_EQ (timer.getTimerInterval(), 50);
                ++panelTimers;
            }

            check (*c);
        }
    };

    check (*editor);
    // The sixteen section panels, the two switchers and the six destination panels.
    EXPECT_EQ (panelTimers, 24);
}

//==============================================================================
TEST_F (DestinationPanelFixture, ANewInstanceOpensOnTheFirstPages)
{
    EXPECT_EQ (shownPage (leftSwitcher), 0);
    EXPECT_EQ (shownPage (rightSwitcher), 0);
}

TEST_F (DestinationPanelFixture, ArrowsStepThroughThePagesAndStoreThem)
{
    clickArrow (leftSwitcher, 0);
    // Stored at once; shown at the next tick.
    EXPECT_EQ (processor.getCurrentSideComponent (0), 1);
    EXPECT_EQ (shownPage (leftSwitcher), 0);
    tick (leftSwitcher);
    EXPECT_EQ (shownPage (leftSwitcher), 1);

    clickArrow (leftSwitcher, 2);
    tick (leftSwitcher);
    EXPECT_EQ (shownPage (leftSwitcher), 2);
    EXPECT_EQ (savedPage ("currentLeftSideComponent"), 2);

    clickArrow (leftSwitcher, 3);
    tick (leftSwitcher);
    EXPECT_EQ (shownPage (leftSwitcher), 1);

    // The right switcher keeps its own page.
    EXPECT_EQ (shownPage (rightSwitcher), 0);
    EXPECT_EQ (savedPage ("currentRightSideComponent"), 0);

    clickArrow (rightSwitcher, 0);
    tick (rightSwitcher);
    EXPECT_EQ (shownPage (rightSwitcher), 1);
    clickArrow (rightSwitcher, 1);
    tick (rightSwitcher);
    EXPECT_EQ (shownPage (rightSwitcher), 0);
    // Paging the right switcher leaves the left one at page 1, both on screen and in the saved
    // state.
    EXPECT_EQ (shownPage (leftSwitcher), 1);
    EXPECT_EQ (savedPage ("currentLeftSideComponent"), 1);
}

TEST_F (DestinationPanelFixture, PagesSurviveClosingTheEditorAndRestoringTheState)
{
    clickArrow (leftSwitcher, 0);
    tick (leftSwitcher);
    // No poll follows this click, so the reopened editor shows page 2 only because it reads the
    // page the processor stored.
    clickArrow (leftSwitcher, 2);
    openEditor();
    EXPECT_EQ (shownPage (leftSwitcher), 2);
    EXPECT_EQ (shownPage (rightSwitcher), 0);

    // Also clicked without a poll. The saved state carries page 1 for the right switcher, and a
    // processor restored from it opens there.
    clickArrow (rightSwitcher, 0);
    const auto state = savedState();
    editor.reset();

    TavrelinAudioProcessor restored;
    restored.setStateInformation (state.getData(), (int) state.getSize());
    std::unique_ptr<juce::AudioProcessorEditor> restoredEditor (restored.createEditor());
    EXPECT_EQ (shownPageOf (*restoredEditor->getChildComponent (leftSwitcher)), 2);
    EXPECT_EQ (shownPageOf (*restoredEditor->getChildComponent (rightSwitcher)), 1);
}

TEST_F (DestinationPanelFixture, PagesThatNameNoPageOpenOnTheFirst)
{
    // Values no page matches, up to the int limits. Each must open page 0 and step from there as
    // page 0 would.
    const struct { int left, right; } cases[] { { 7, -1 }, { 3, 1000000 }, { -2147483647, 2147483647 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.left);
        // Stored as given, as a host or an older state may hand them over.
        processor.setCurrentSideComponent (0, c.left);
        processor.setCurrentSideComponent (1, c.right);
        openEditor();
        EXPECT_EQ (shownPage (leftSwitcher), 0);
        EXPECT_EQ (shownPage (rightSwitcher), 0);

        // Stepping on from there works as from the first page.
        clickArrow (leftSwitcher, 0);
        tick (leftSwitcher);
        EXPECT_EQ (shownPage (leftSwitcher), 1);
        EXPECT_EQ (processor.getCurrentSideComponent (0), 1);
    }

    // The same numbers in a saved state.
    auto xml = juce::parseXML (R"(<Tavrelin currentLeftSideComponent="7" currentRightSideComponent="-1"/>)");
    juce::MemoryBlock state;
    juce::AudioProcessor::copyXmlToBinary (*xml, state);
    processor.setStateInformation (state.getData(), (int) state.getSize());
    openEditor();
    EXPECT_EQ (shownPage (leftSwitcher), 0);
    EXPECT_EQ (shownPage (rightSwitcher), 0);
}

TEST_F (DestinationPanelFixture, PreparingToPlayResetsThePagesOnlyForTheNextOpening)
{
    clickArrow (leftSwitcher, 0);
    tick (leftSwitcher);
    clickArrow (leftSwitcher, 2);
    clickArrow (rightSwitcher, 0);
    tick (leftSwitcher);
    tick (rightSwitcher);

    // prepareToPlay sets the stored pages back to 0 but leaves the open editor showing what it
    // showed.
    processor.prepareToPlay (48000.0, 512);
    EXPECT_EQ (shownPage (leftSwitcher), 2);
    EXPECT_EQ (shownPage (rightSwitcher), 1);
    // A later layout of the open editor keeps what it shows.
    switcher (leftSwitcher).resized();
    EXPECT_EQ (shownPage (leftSwitcher), 2);
    EXPECT_EQ (savedPage ("currentLeftSideComponent"), 0);

    // The next click stores its own page again; the other side stays as prepared.
    clickArrow (leftSwitcher, 3);
    EXPECT_EQ (savedPage ("currentLeftSideComponent"), 1);
    EXPECT_EQ (savedPage ("currentRightSideComponent"), 0);

    openEditor();
    EXPECT_EQ (shownPage (leftSwitcher), 1);
    EXPECT_EQ (shownPage (rightSwitcher), 0);

    // So does a restored state's page, once the host prepares again.
    auto xml = juce::parseXML (R"(<Tavrelin currentLeftSideComponent="2" currentRightSideComponent="2"/>)");
    juce::MemoryBlock state;
    juce::AudioProcessor::copyXmlToBinary (*xml, state);
    processor.setStateInformation (state.getData(), (int) state.getSize());
    // A page restored from state is also set back to 0 by the next prepareToPlay. The matching
    // releaseResources follows at the end.
    processor.prepareToPlay (44100.0, 256);
    openEditor();
    EXPECT_EQ (shownPage (leftSwitcher), 0);
    EXPECT_EQ (shownPage (rightSwitcher), 0);
    processor.releaseResources();
}

TEST_F (DestinationPanelFixture, ClosingTheEditorDeletesEveryPanelWithItsViewport)
{
    // SafePointers become null when their component is deleted, so each one tells whether its
    // panel outlived the editor.
    std::vector<juce::Component::SafePointer<juce::Component>> destinationPanels;

    for (const auto& p : panels)
        destinationPanels.emplace_back (&panel (p));

    editor.reset();

    for (const auto& destinations : destinationPanels)
        EXPECT_EQ (destinations.getComponent(), nullptr);
}

//==============================================================================
/** Every slider, combo box and button under a component, hidden ones too. */
void collectWidgets (juce::Component& root, std::vector<juce::Component*>& widgets)
{
    // Matching widgets are not searched further, so a widget's own children, such as a slider's
    // text box, are never collected.
    for (auto* c : root.getChildren())
    {
        if (dynamic_cast<juce::Slider*> (c) != nullptr || dynamic_cast<juce::ComboBox*> (c) != nullptr
            || dynamic_cast<juce::Button*> (c) != nullptr)
            widgets.push_back (c);
        else
            collectWidgets (*c, widgets);
    }
}

/** A value for the widget, on its own steps, that differs from the one it shows. */
double anotherValue (juce::Component& widget)
{
    // Tries 30% and then 70% along the slider and snaps to its steps from the minimum. With a 0 to
    // 100 range and 0.01 steps, 0.3 gives 30, and 70 is used only when the slider already shows
    // 30.
    if (auto* slider = dynamic_cast<juce::Slider*> (&widget))
    {
        for (const auto proportion : { 0.3, 0.7 })
        {
            const auto value = slider->proportionOfLengthToValue (proportion);
            const auto step = slider->getInterval();
            const auto onStep = step > 0.0 ? slider->getMinimum() + step * std::round ((value - slider->getMinimum()) / step)
                                           : value;

            if (std::abs (onStep - slider->getValue()) > 1.0e-6)
                return onStep;
        }
    }

    // The next item index, wrapping to the first. With nothing selected (index -1) this gives 0.
    if (auto* box = dynamic_cast<juce::ComboBox*> (&widget))
        return (box->getSelectedItemIndex() + 1) % box->getNumItems();

    // Reached by buttons, and by a slider whose two candidates both match its value.
    return 0.0;
}

TEST_F (DestinationPanelFixture, EveryParameterCanBeSeenAndSetFromTheEditor)
{
    if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
        GTEST_SKIP() << "no display to put the LFO's call-out on";

    // The LFO's reset point and amplitude type live in a call-out behind its last button.
    constexpr int lfoPanel = 10;
    auto& lfo = *editor->getChildComponent (lfoPanel);
    dynamic_cast<juce::Button&> (*lfo.getChildComponent (lfo.getNumChildComponents() - 1)).triggerClick();
    deliverPendingMessages();

    std::vector<juce::Component*> widgets;
    collectWidgets (*editor, widgets);

    auto* callOut = findCallOut();
    ASSERT_NE (callOut, nullptr);
    collectWidgets (*callOut, widgets);

    pollAll (*editor);
    std::map<juce::Component*, int> parameterOf;
    const auto& parameters = processor.getParameters();
    // The loop below relies on this count, since every parameter must reach at least one widget.
    ASSERT_EQ (parameters.size(), 142);

    for (auto* p : parameters)
    {
        const auto id = p->getParameterIndex() + 1;
        SCOPED_TRACE ("parameter " + std::to_string (id) + " " + p->getName (100).toStdString());

        // Widgets that share a parameter with one operated for the last parameter catch up first.
        pollAll (*editor);
        std::vector<double> before;
        for (auto* w : widgets)
            before.push_back (shownValue (*w));

        // The host moves the parameter well away from where it is; its widgets follow at the next poll.
        p->setValue (p->getValue() < 0.5f ? 0.8f : 0.2f);
        pollAll (*editor);

        std::vector<juce::Component*> following;
        for (size_t i = 0; i < widgets.size(); ++i)
            if (std::abs (shownValue (*widgets[i]) - before[i]) > 1.0e-6)
                following.push_back (widgets[i]);

        ASSERT_FALSE (following.empty()) << "no widget shows it";

        // Each of them sets this parameter and no other.
        for (auto* w : following)
        {
            // Each widget may follow only one parameter. A widget that changed for two parameters
            // shares its display between them.
            EXPECT_EQ (parameterOf.count (w), 0u) << "the widget already follows parameter " << parameterOf[w];
            parameterOf[w] = id;

            HostRecorder recorder (processor);
            operate (*w, anotherValue (*w));
            EXPECT_EQ (recorder.events, std::vector<int> { id - 1 });
        }
    }

    // Every slider and combo box of the editor shows a parameter.
    for (auto* w : widgets)
    {
        // Buttons are left out here: some open call-outs or switch pages and show no parameter.
        if (dynamic_cast<juce::Button*> (w) == nullptr)
        {
            EXPECT_EQ (parameterOf.count (w), 1u) << w->getName();
        }
    }

    // Closes the call-out opened at the start and delivers the resulting messages, so it is gone
    // before the fixture's editor is destroyed.
    callOut->dismiss();
    deliverPendingMessages();
}
} // namespace
