/*
 * Tests the editor's LFO panel and the two note-length slider classes it uses for its synchronised
 * knobs. The fixture-free tests check the sliders' value-to-text and text-to-value mapping and
 * their hover flag. The fixture tests open an editor, take the panel at child index 10, and check
 * its layout, which knob pair shows, and both directions of parameter traffic. Host-side changes
 * reach the controls only when poll() runs the panel's timer callback. HostRecorder records one
 * entry per host notification, and the tests expect each entry to be the parameter ID minus one.
 */
#include "EditorTestSupport.h"

#include "Editor/LFOComponent.h"
#include "Editor/NoteLengthSliders.h"
#include "Synth/TempoDivisions.h"

#include <memory>

using namespace EditorTestSupport;

namespace
{
// Parameter IDs of the LFO section.
constexpr int powerId = 69, waveformId = 70, pulsewidthId = 71, frequencyId = 72, fadeInId = 73, levelId = 74,
              synchronizeId = 75, resetId = 76, resetPointId = 77, amplitudeTypeId = 78;

// Child indices of the panel: the ten labels, then the controls in their order.
enum Child
{
    // The enumerator order must match the panel's child order exactly, because child(index) looks
    // children up by position. numChildren comes to 21 and is the count that Manifest asserts.
    titleLabel, waveformLabel, pulsewidthLabel, frequencyLabel, syncFrequencyLabel, fadeInLabel, syncFadeInLabel,
    levelLabel, resetPointLabel, amplitudeLabel, powerButton, waveformComboBox, pulsewidthSlider, frequencySlider,
    syncFrequencySlider, fadeInSlider, syncFadeInSlider, levelSlider, synchronizeButton, resetButton,
    resetOptionsButton, numChildren
};

// Position of the LFO panel among the editor's children. Manifest checks that the component found
// there sits at x = 1200.
constexpr int lfoPanelIndex = 10;

// Each test gets its own processor and an open editor. Members are destroyed in reverse order, so
// the editor is always destroyed before the processor it edits.
struct LFOPanelFixture : ::testing::Test
{
    LFOPanelFixture()
    {
        editor = openEditor (processor);
        // dynamic_cast gives nullptr if the child at this index is not an LFOComponent. Only
        // Manifest asserts against that; the other tests dereference panel directly. panel does
        // not own the component, and it dangles once the editor is reset.
        panel = dynamic_cast<LFOComponent*> (editor->getChildComponent (lfoPanelIndex));
    }

    template <typename Type>
    Type& child (int index)
    {
        return childAs<Type> (*panel, index);
    }

    // Calls the timer callback directly, so the host-to-control sync happens at a known point
    // instead of waiting for a running timer.
    void poll() { panel->timerCallback(); }

    // Captions are the typing surface for values: a caption index from Child is resolved to its
    // label, and the text goes into it.
    void type (int caption, const juce::String& text) { typeInto (child<juce::Label> (caption), text); }

    TavrelinAudioProcessor processor;
    std::unique_ptr<juce::AudioProcessorEditor> editor;
    LFOComponent* panel = nullptr;
};

//==============================================================================
TEST (NoteLengthSliders, FrequencyValueToText)
{
    // The frequency bands run from 16 bars at the low end to 1/64t at the top. For example, 3.449
    // still reads "16 bars" and 3.45 starts "12 bars". A negative value falls outside every band
    // and shows as a two-decimal number.
    const struct { double value; const char* text; } cases[] {
        { 0.0, "16 bars" }, { 3.449, "16 bars" }, { 3.45, "12 bars" }, { 48.28, "1/2t" }, { 51.72, "1/4" },
        { 51.73, "1/4" }, { 96.55, "1/64t" }, { 100.0, "1/64t" }, { -1.0, "-1.00" },
    };

    // A default-constructed slider is enough here: the text mapping does not depend on a range or
    // a parameter.
    StringToValueSlider slider;
    for (const auto& c : cases)
        EXPECT_EQ (slider.getTextFromValue (c.value), c.text) << c.value;
}

TEST (NoteLengthSliders, FrequencyTextToValue)
{
    // Expected values are written as floats widened to double, because the slider returns
    // single-precision table values. Leading and trailing spaces and a trailing " Hz" are
    // accepted. An unknown text gives 0, which reads back as the lowest band. A plain number such
    // as 12.5 is kept as is and reads back as whichever band contains it.
    const struct { const char* text; double value; const char* readBack; } cases[] {
        { "1/4", (double) 51.73f, "1/4" },
        { "  1/4 Hz", (double) 51.73f, "1/4" },
        { "1/4 ", (double) 51.73f, "1/4" },
        { "1/4D", 1.0, "16 bars" },
        { "12.5 Hz", 12.5, "8 bars" },
        { "abc", 0.0, "16 bars" },
        { "16 bars", 0.0, "16 bars" },
        { "6 bars", (double) 13.79f, "8 bars" },   // on its lower edge, then a hair below it
        { "1/64t", (double) 96.56f, "1/64t" },
    };

    StringToValueSlider slider;
    for (const auto& c : cases)
    {
        // Each text is parsed twice: once to check the value, and again for the round trip through
        // getTextFromValue.
        EXPECT_EQ (slider.getValueFromText (c.text), c.value) << c.text;
        EXPECT_EQ (slider.getTextFromValue (slider.getValueFromText (c.text)), c.readBack) << c.text;
    }
}

TEST (NoteLengthSliders, FadeInValueToText)
{
    // The fade-in bands run the other way round: the shortest length, 1/64t, sits just above 0 and
    // 16 bars at 10000. Exactly 0 shows "Off". A positive value below 0.01 is expected to show as
    // "+0.01", and a negative value as a plain two-decimal number.
    const struct { double value; const char* text; } cases[] {
        { 0.0, "Off" }, { 0.01, "1/64t" }, { 344.82, "1/64t" }, { 344.83, "1/64" }, { 4827.59, "1/2t" },
        { 9655.17, "16 bars" }, { 10000.0, "16 bars" }, { 0.005, "+0.01" }, { -1.0, "-1.00" },
    };

    StringToValueSliderForFadeIn slider;
    for (const auto& c : cases)
        EXPECT_EQ (slider.getTextFromValue (c.value), c.text) << c.value;
}

TEST (NoteLengthSliders, FadeInTextToValue)
{
    // "Off" and unreadable text both give 0. A number with an "ms" unit is taken as milliseconds,
    // so "250 ms" gives 250, which falls in the 1/64t band.
    const struct { const char* text; double value; const char* readBack; } cases[] {
        { "Off", 0.0, "Off" },
        { "1/64t", (double) 344.83f, "1/64t" },    // just below its own upper edge
        { "1/64d", (double) 1379.31f, "1/32" },    // just above it: reads back as the next length
        { "16 bars", 10000.0, "16 bars" },
        { " 1/4 Hz", (double) 4827.59f, "1/4" },
        { "abc", 0.0, "Off" },
        { "250 ms", 250.0, "1/64t" },
    };

    StringToValueSliderForFadeIn slider;
    for (const auto& c : cases)
    {
        EXPECT_EQ (slider.getValueFromText (c.text), c.value) << c.text;
        EXPECT_EQ (slider.getTextFromValue (slider.getValueFromText (c.text)), c.readBack) << c.text;
    }
}

TEST (NoteLengthSliders, HoverFlagFollowsTheMouse)
{
    StringToValueSliderForFadeIn slider;
    // A synthetic mouse event whose event component and originator are both the slider. The
    // position and pressure values are irrelevant, since only enter and exit are fed to the
    // slider.
    const juce::MouseEvent event (juce::Desktop::getInstance().getMainMouseSource(), {}, {}, 1.0f, 0.0f, 0.0f,
                                  0.0f, 0.0f, &slider, &slider, juce::Time(), {}, juce::Time(), 1, false);
    EXPECT_FALSE (slider.isHovered);
    slider.mouseEnter (event);
    EXPECT_TRUE (slider.isHovered);
    slider.mouseExit (event);
    EXPECT_FALSE (slider.isHovered);
}

//==============================================================================
TEST_F (LFOPanelFixture, Manifest)
{
    // ASSERT rather than EXPECT: every later check dereferences panel.
    ASSERT_NE (panel, nullptr);
    EXPECT_EQ (panel->getBounds(), juce::Rectangle<int> (1200, 0, 128, 336));
    ASSERT_EQ (panel->getNumChildComponents(), (int) numChildren);

    // The free and synchronised captions of a pair share bounds, except fade-in, whose free
    // caption is wider (4, 312, 64, 16). The reset-point and amplitude captions have empty bounds
    // on the panel because they are laid out only inside the call-out. Only value captions are
    // editable on a single click, and those are the ones the type() tests write into.
    const struct { int index; juce::Rectangle<int> bounds; const char* text; bool editable; } labels[] {
        { titleLabel, { 0, 8, 128, 24 }, "LFO", false },
        { waveformLabel, { 8, 88, 112, 16 }, "Waveform", false },
        { pulsewidthLabel, { 8, 168, 56, 16 }, "Pulsewidth", true },
        { frequencyLabel, { 8, 240, 56, 16 }, "Frequency", true },
        { syncFrequencyLabel, { 8, 240, 56, 16 }, "Frequency", true },
        { fadeInLabel, { 4, 312, 64, 16 }, "Fade In", true },
        { syncFadeInLabel, { 8, 312, 56, 16 }, "Fade In", true },
        { levelLabel, { 64, 240, 56, 16 }, "Level", true },
        { resetPointLabel, {}, "Reset Point", false },
        { amplitudeLabel, {}, "Amplitude", false },
    };

    for (const auto& l : labels)
    {
        SCOPED_TRACE (l.text);
        auto& label = child<CustomLabel> (l.index);
        EXPECT_EQ (label.getBounds(), l.bounds);
        EXPECT_EQ (label.getText(), l.text);
        EXPECT_EQ (label.isEditableOnSingleClick(), l.editable);
        EXPECT_EQ (label.getJustificationType(), juce::Justification::centred);
    }

    // midPoint is the value at half the knob's travel, which shows each knob's skew. The free
    // frequency knob reaches only 10 halfway, and the free fade-in only 1000 of 10000. The
    // synchronised fade-in is linear at 5000. The synchronised frequency knob gives 51.72, not the
    // linear 50.005.
    const struct { int index; juce::Rectangle<int> bounds; double minimum, maximum, doubleClick, midPoint; } knobs[] {
        { pulsewidthSlider, { 8, 128, 56, 40 }, 0.0, 1.0, 0.5, 0.5 },
        { frequencySlider, { 8, 200, 56, 40 }, 0.01, 100.0, 51.7303734, 10.0 },
        { syncFrequencySlider, { 8, 200, 56, 40 }, 0.01, 100.0, 51.7303734, 51.72 },
        { fadeInSlider, { 8, 272, 56, 40 }, 0.0, 10000.0, 0.0, 1000.0 },
        { syncFadeInSlider, { 8, 272, 56, 40 }, 0.0, 10000.0, 0.0, 5000.0 },
        { levelSlider, { 64, 200, 56, 40 }, 0.0, 1.0, 0.5, 0.5 },
    };

    for (const auto& k : knobs)
    {
        SCOPED_TRACE (k.index);
        auto& knob = child<juce::Slider> (k.index);
        EXPECT_EQ (knob.getBounds(), k.bounds);
        EXPECT_EQ (knob.getSliderStyle(), juce::Slider::RotaryHorizontalVerticalDrag);
        EXPECT_EQ (knob.getTextBoxPosition(), juce::Slider::NoTextBox);
        EXPECT_NE (dynamic_cast<CustomSliderUI*> (&knob.getLookAndFeel()), nullptr);
        EXPECT_NEAR (knob.getMinimum(), k.minimum, 1.0e-6);
        EXPECT_NEAR (knob.getMaximum(), k.maximum, 1.0e-6);
        // All six knobs step in 0.01, the "knob step" the stored note-length values below are
        // built on.
        EXPECT_DOUBLE_EQ (knob.getInterval(), 0.01);
        EXPECT_NEAR (knob.getDoubleClickReturnValue(), k.doubleClick, 1.0e-6);
        EXPECT_NEAR (knob.proportionOfLengthToValue (0.5), k.midPoint, 1.0e-6);
    }

    // Only the synchronised knobs are the note-length slider classes; the free knobs are used as
    // CustomSlider further down.
    EXPECT_NE (dynamic_cast<StringToValueSlider*> (&child<juce::Slider> (syncFrequencySlider)), nullptr);
    EXPECT_NE (dynamic_cast<StringToValueSliderForFadeIn*> (&child<juce::Slider> (syncFadeInSlider)), nullptr);

    // The reset-options arrow is the only button that does not toggle on click: it opens the
    // call-out instead, and the call-out test expects its toggle state to stay false.
    const struct { int index; juce::Rectangle<int> bounds; bool toggles; const char* tooltip; } buttons[] {
        { powerButton, { 8, 11, 18, 18 }, true, "When on, DSP is performed." },
        { synchronizeButton, { 65, 310, 18, 18 }, true, "When on, the LFO synchronizes with the BPM." },
        { resetButton, { 83, 310, 18, 18 }, true,
          "When on, the LFO phase is reset when the input signal exceeds the threshold." },
        { resetOptionsButton, { 101, 310, 18, 18 }, false, "Specify the reset position and amplitude type." },
    };

    for (const auto& b : buttons)
    {
        SCOPED_TRACE (b.tooltip);
        auto& button = child<juce::DrawableButton> (b.index);
        EXPECT_EQ (button.getBounds(), b.bounds);
        EXPECT_EQ (button.getClickingTogglesState(), b.toggles);
        EXPECT_EQ (button.getTooltip(), b.tooltip);
        EXPECT_NE (button.getNormalImage(), nullptr);
    }

    // Item IDs are 1-based while indices are 0-based. The default selection "Triangle" is index 1,
    // and the host's waveform value is the index: 3 is "Ramp Down" and 5 is "Random".
    auto& waveform = child<juce::ComboBox> (waveformComboBox);
    EXPECT_EQ (waveform.getBounds(), juce::Rectangle<int> (12, 58, 104, 20));
    const char* waveforms[] { "Sine", "Triangle", "Ramp Up", "Ramp Down", "Square", "Random" };
    ASSERT_EQ (waveform.getNumItems(), 6);
    for (int i = 0; i < 6; ++i)
    {
        EXPECT_EQ (waveform.getItemText (i), waveforms[i]);
        EXPECT_EQ (waveform.getItemId (i), i + 1);
    }
    EXPECT_EQ (waveform.getText(), "Triangle");
}

TEST_F (LFOPanelFixture, DefaultsShowTheSynchronisedPairWithItsNoteLengths)
{
    // The first poll applies the synchronize parameter, which defaults to on, to the visibility of
    // the two pairs.
    poll();

    for (int index : { syncFrequencySlider, syncFrequencyLabel, syncFadeInSlider, syncFadeInLabel })
        EXPECT_TRUE (child<juce::Component> (index).isVisible()) << index;
    for (int index : { frequencySlider, frequencyLabel, fadeInSlider, fadeInLabel })
        EXPECT_FALSE (child<juce::Component> (index).isVisible()) << index;

    // Hovering a knob or its caption switches the caption from its name to the current value. The
    // defaults read as "1/4" for frequency and "Off" for fade-in.
    child<StringToValueSlider> (syncFrequencySlider).isHovered = true;
    child<CustomLabel> (syncFadeInLabel).isHovered = true;
    poll();
    EXPECT_EQ (child<juce::Label> (syncFrequencyLabel).getText(), "1/4");
    EXPECT_EQ (child<juce::Label> (syncFadeInLabel).getText(), "Off");
}

TEST_F (LFOPanelFixture, SynchronizeSwitchesThePairsFromTheToggleAndFromTheHost)
{
    poll();
    auto& toggle = child<juce::DrawableButton> (synchronizeButton);

    // triggerClick posts its click asynchronously in JUCE, so pending messages must be delivered
    // before the parameter changes. A poll is then needed before the visibility changes.
    toggle.triggerClick();
    deliverPendingMessages();
    EXPECT_FALSE (processor.lfoParameters.synchronize->get());
    poll();
    EXPECT_TRUE (child<juce::Component> (frequencySlider).isVisible());
    EXPECT_FALSE (child<juce::Component> (syncFrequencySlider).isVisible());
    EXPECT_TRUE (child<juce::Component> (fadeInLabel).isVisible());
    EXPECT_FALSE (child<juce::Component> (syncFadeInLabel).isVisible());

    child<CustomSlider> (frequencySlider).isHovered = true;
    child<CustomSlider> (fadeInSlider).isHovered = true;
    poll();
    // The free captions show plain units with two decimals instead of note lengths.
    EXPECT_EQ (child<juce::Label> (frequencyLabel).getText(), "51.73 Hz");
    EXPECT_EQ (child<juce::Label> (fadeInLabel).getText(), "0.00 ms");

    // Host automation alone flips the pairs back, without any click on the toggle.
    automate (processor, synchronizeId, 1.0f);
    poll();
    EXPECT_TRUE (child<juce::Component> (syncFrequencySlider).isVisible());
    EXPECT_FALSE (child<juce::Component> (frequencySlider).isVisible());
}

TEST_F (LFOPanelFixture, PulsewidthCaptionFollowsTheWaveform)
{
    automate (processor, waveformId, 5.0f);
    poll();
    EXPECT_EQ (child<juce::Label> (pulsewidthLabel).getText(), "Glide");
    automate (processor, waveformId, 4.0f);
    poll();
    EXPECT_EQ (child<juce::Label> (pulsewidthLabel).getText(), "Pulsewidth");
}

TEST_F (LFOPanelFixture, TogglesShowOffUntilTheFirstPoll)
{
    // The parameter is set before a second editor is built on the same processor. That editor's
    // toggle stays off until its own poll, which shows the initial state comes from polling, not
    // from construction.
    automate (processor, powerId, 1.0f);
    std::unique_ptr<juce::AudioProcessorEditor> fresh (processor.createEditor());
    auto& power = childAs<juce::DrawableButton> (*fresh->getChildComponent (lfoPanelIndex), powerButton);
    EXPECT_FALSE (power.getToggleState());
    pollAll (*fresh);
    EXPECT_TRUE (power.getToggleState());
}

//==============================================================================
TEST_F (LFOPanelFixture, HostMovesEveryControlWithoutNotificationBack)
{
    // Every parameter is moved before the recorder exists, so only notifications caused by the
    // poll itself would be recorded.
    automate (processor, powerId, 1.0f);
    automate (processor, waveformId, 3.0f);
    automate (processor, pulsewidthId, 0.25f);
    automate (processor, frequencyId, 12.5f);
    automate (processor, fadeInId, 700.0f);
    automate (processor, levelId, 0.75f);
    automate (processor, synchronizeId, 0.0f);
    automate (processor, resetId, 1.0f);
    automate (processor, resetPointId, 0.4f);
    automate (processor, amplitudeTypeId, 1.0f);

    HostRecorder recorder (processor);
    // After polling, both knobs of a pair show the same value because they share one parameter.
    // The recorder stays empty, so pushing host values into the controls never notifies the host
    // back.
    poll();

    EXPECT_TRUE (child<juce::Button> (powerButton).getToggleState());
    EXPECT_EQ (child<juce::ComboBox> (waveformComboBox).getText(), "Ramp Down");
    EXPECT_NEAR (child<juce::Slider> (pulsewidthSlider).getValue(), 0.25, 1.0e-4);
    EXPECT_NEAR (child<juce::Slider> (frequencySlider).getValue(), 12.5, 1.0e-3);
    EXPECT_NEAR (child<juce::Slider> (syncFrequencySlider).getValue(), 12.5, 1.0e-3);
    EXPECT_NEAR (child<juce::Slider> (fadeInSlider).getValue(), 700.0, 1.0e-2);
    EXPECT_NEAR (child<juce::Slider> (syncFadeInSlider).getValue(), 700.0, 1.0e-2);
    EXPECT_NEAR (child<juce::Slider> (levelSlider).getValue(), 0.75, 1.0e-4);
    EXPECT_FALSE (child<juce::Button> (synchronizeButton).getToggleState());
    EXPECT_TRUE (child<juce::Button> (resetButton).getToggleState());
    EXPECT_FALSE (child<juce::Button> (resetOptionsButton).getToggleState());
    EXPECT_TRUE (recorder.events.empty());
}

TEST_F (LFOPanelFixture, EverySliderAssignsOnlyItsParameterOnce)
{
    // The synchronised knobs write the same parameters as the free ones. 62.08 is the "1/8" table
    // value. The tolerance scales with the value, so 1500 may be off by 1.5.
    const struct { int index, parameterId; double value; } cases[] {
        { pulsewidthSlider, pulsewidthId, 0.2 }, { frequencySlider, frequencyId, 2.5 },
        { syncFrequencySlider, frequencyId, 62.08 }, { fadeInSlider, fadeInId, 1500.0 },
        { syncFadeInSlider, fadeInId, 3000.0 }, { levelSlider, levelId, 0.9 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.index);
        HostRecorder recorder (processor);
        child<juce::Slider> (c.index).setValue (c.value, juce::sendNotificationSync);
        // Exactly one notification, carrying this parameter's index and no other.
        EXPECT_EQ (recorder.events, std::vector<int> { c.parameterId - 1 });
        EXPECT_NEAR (plainValue (processor, c.parameterId), c.value, 1.0e-3 * c.value);
    }
}

TEST_F (LFOPanelFixture, EveryToggleAndTheWaveformAssignOnlyTheirParameterOnce)
{
    poll();

    for (const auto& [index, parameterId] : { std::pair { powerButton, powerId },
                                              std::pair { synchronizeButton, synchronizeId },
                                              std::pair { resetButton, resetId } })
    {
        SCOPED_TRACE (parameterId);
        // getValue is the normalised value, so a toggle flips 0 to 1 or 1 to 0, and the new value
        // equals 1 - before.
        const auto before = parameter (processor, parameterId).getValue();
        HostRecorder recorder (processor);
        child<juce::Button> (index).triggerClick();
        deliverPendingMessages();
        EXPECT_EQ (recorder.events, std::vector<int> { parameterId - 1 });
        EXPECT_FLOAT_EQ (parameter (processor, parameterId).getValue(), 1.0f - before);
    }

    HostRecorder recorder (processor);
    // Index 5 is "Random", the last item; the parameter is expected to hold the same index.
    child<juce::ComboBox> (waveformComboBox).setSelectedItemIndex (5, juce::sendNotificationSync);
    EXPECT_EQ (recorder.events, std::vector<int> { waveformId - 1 });
    EXPECT_EQ (processor.lfoParameters.waveform->getIndex(), 5);
}

//==============================================================================
TEST_F (LFOPanelFixture, TypedNumbersSetTheFreeControls)
{
    // Free captions take plain numbers, and fade-in also takes an "ms" suffix. Each case expects
    // exactly one notification.
    const struct { int caption, parameterId; const char* typed; float expected; } cases[] {
        { frequencyLabel, frequencyId, "2.5", 2.5f },
        { fadeInLabel, fadeInId, "1500 ms", 1500.0f },
        { pulsewidthLabel, pulsewidthId, "0.3", 0.3f },
        { levelLabel, levelId, "0.8", 0.8f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.typed);
        HostRecorder recorder (processor);
        type (c.caption, c.typed);
        EXPECT_EQ (recorder.events, std::vector<int> { c.parameterId - 1 });
        EXPECT_NEAR (plainValue (processor, c.parameterId), c.expected, 1.0e-3f * c.expected);
    }
}

TEST_F (LFOPanelFixture, TypedTextsThatNameNoLengthChangeNothing)
{
    // A synchronised caption accepts only an exact note-length name. A trailing or leading space,
    // an uppercase "T", a bare number and an "Hz" suffix are all rejected, even though the
    // slider's own getValueFromText accepts some of these forms. A rejected text must notify
    // nothing.
    for (const auto& [caption, typed] : { std::pair { syncFrequencyLabel, "1/8 " }, std::pair { syncFrequencyLabel, "1/8T" },
                                          std::pair { syncFrequencyLabel, "2.5" }, std::pair { syncFadeInLabel, " Off" },
                                         std::pair { syncFadeInLabel, "1/4 Hz" }, std::pair { syncFadeInLabel, "500" } })
    {
        SCOPED_TRACE (typed);
        HostRecorder recorder (processor);
        type (caption, typed);
        EXPECT_TRUE (recorder.events.empty());
    }
}

/** What each name typed into a synchronised caption stores, exactly: the panel's own table value
    (two decimals) as the parameter holds it in single precision. "16 bars" asks for a rate of
    0, which the knob's range makes 0.01; "1/2t" asks for 48.28, whose single-precision value
    would fall below its band, so the panel stores one knob step inside (48.29). */
TEST_F (LFOPanelFixture, TypedNoteLengthsStoreTheirValues)
{
    const struct { const char* name; float frequency, fadeIn; } lengths[] {
        { "16 bars", 0.00999999978f, 10000.0f },
        { "12 bars", 3.46000004f, 9655.16113f },
        { "10 bars", 6.91000032f, 9310.33887f },
        { "8 bars", 10.3499994f, 8965.51953f },
        { "6 bars", 13.8000002f, 8620.67969f },
        { "5 bars", 17.2400036f, 8275.84961f },
        { "4 bars", 20.7000008f, 7931.02002f },
        { "3 bars", 24.1400013f, 7586.20898f },
        { "2 bars", 27.5999985f, 7241.37891f },
        { "1.5 bars", 31.0400066f, 6896.54932f },
        { "1 bar", 34.4900055f, 6551.71045f },
        { "1/2d", 37.9399986f, 6206.89014f },
        { "1/2", 41.3900032f, 5862.06982f },
        { "1/4d", 44.840004f, 5517.22998f },
        { "1/2t", 48.2900047f, 5172.40918f },
        { "1/4", 51.7300034f, 4827.58984f },
        { "1/8d", 55.1799927f, 4482.75f },
        { "1/4t", 58.6300049f, 4137.92969f },
        { "1/8", 62.0800056f, 3793.09985f },
        { "1/16d", 65.5299911f, 3448.27002f },
        { "1/8t", 68.980011f, 3103.4397f },
        { "1/16", 72.4199905f, 2758.61938f },
        { "1/32d", 75.8700027f, 2413.78027f },
        { "1/16t", 79.3200073f, 2068.96997f },
        { "1/32", 82.7699966f, 1724.13f },
        { "1/64d", 86.2200089f, 1379.30969f },
        { "1/32t", 89.6699905f, 1034.47986f },
        { "1/64", 93.109993f, 689.659851f },
        { "1/64t", 96.5600052f, 344.829926f },
    };

    for (const auto& length : lengths)
    {
        SCOPED_TRACE (length.name);
        // Both parameters are parked at values far from every table entry, so each typed name has
        // to store a new value.
        automate (processor, frequencyId, 99.0f);
        automate (processor, fadeInId, 9900.0f);

        type (syncFrequencyLabel, length.name);
        type (syncFadeInLabel, length.name);
        EXPECT_EQ (plainValue (processor, frequencyId), length.frequency);
        EXPECT_EQ (plainValue (processor, fadeInId), length.fadeIn);
    }

    // Typing "Off" into the fade-in caption stores exactly 0.
    type (syncFadeInLabel, "Off");
    EXPECT_EQ (plainValue (processor, fadeInId), 0.0f);
}

/** Every name typed into a synchronised caption must store a value that the caption, its knob
    and the voice read back as that name, even where the table's value sits on a band edge. */
TEST_F (LFOPanelFixture, EveryTypedNoteLengthLandsInItsOwnBand)
{
    // Three readers of a stored value are checked for each caption: the panel's static text
    // function, the knob's own text, and the row the voice would look up in
    // TempoDivisions::noteLengths, reduced here to its division field.
    const struct { int caption, knob, parameterId; juce::String (*textOf) (double); float (*division) (double); } captions[] {
        { syncFrequencyLabel, syncFrequencySlider, frequencyId, LFOComponent::syncFrequencyText,
          [] (double v) { return TempoDivisions::noteLengths[(size_t) TempoDivisions::frequencyRow (v)].division; } },
        { syncFadeInLabel, syncFadeInSlider, fadeInId, LFOComponent::syncFadeInText,
          [] (double v) { return TempoDivisions::noteLengths[(size_t) TempoDivisions::fadeInRow (v)].division; } },
    };

    for (const auto& c : captions)
    {
        // Goes through every entry of the shared note-length table, not a hand-picked list.
        for (const auto& length : TempoDivisions::noteLengths)
        {
            SCOPED_TRACE (juce::String (c.parameterId) + " " + length.name);

            // Start from the other end of the knob, so that the typed name always changes the value.
            const auto otherEnd = c.textOf (100.0) == length.name || c.textOf (10000.0) == length.name ? 1.0f : 99.0f;
            // The fade-in range is 100 times the frequency range, so the starting point is scaled.
            // A name that reads as an end value starts from 1 (or 100); every other name starts
            // from 99 (or 9900).
            automate (processor, c.parameterId, c.parameterId == frequencyId ? otherEnd : otherEnd * 100.0f);

            HostRecorder recorder (processor);
            type (c.caption, length.name);

            const auto stored = (double) plainValue (processor, c.parameterId);
            EXPECT_EQ (recorder.events, std::vector<int> { c.parameterId - 1 });
            // All three readers must agree with the typed name. A stored value that falls just
            // outside its band would fail here even if the parameter changed.
            EXPECT_EQ (c.textOf (stored), length.name) << stored;
            EXPECT_EQ (child<juce::Slider> (c.knob).getTextFromValue (stored), length.name) << stored;
            EXPECT_EQ (c.division (stored), length.division);

            // Hover makes the caption show its value on the next poll. The flag is cleared again
            // so the next name starts with the caption unhovered.
            child<CustomLabel> (c.caption).isHovered = true;
            poll();
            EXPECT_EQ (child<juce::Label> (c.caption).getText(), length.name);
            child<CustomLabel> (c.caption).isHovered = false;
        }
    }
}

//==============================================================================
TEST_F (LFOPanelFixture, ResetOptionsOpenInACallOutWithTheResetPoint)
{
    // The call-out needs a real display to open on, so the test is skipped on headless machines.
    if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
        GTEST_SKIP() << "no display to put the call-out on";

    poll();
    // The captions are taken before the click because opening the call-out moves them off the
    // panel. The pointers are used afterwards to check that the same objects were moved, not
    // copies.
    auto* resetPointCaption = &child<juce::Label> (resetPointLabel);
    auto* amplitudeCaption = &child<juce::Label> (amplitudeLabel);
    auto& arrow = child<juce::Button> (resetOptionsButton);
    arrow.triggerClick();
    deliverPendingMessages();
    EXPECT_FALSE (arrow.getToggleState());

    auto* box = findCallOut();
    ASSERT_NE (box, nullptr);

    // The call-out's first child is expected to be a Viewport of 184 by 88 that holds the options.
    auto* viewport = dynamic_cast<juce::Viewport*> (box->getChildComponent (0));
    ASSERT_NE (viewport, nullptr);
    EXPECT_EQ (viewport->getBounds().getWidth(), 184);
    EXPECT_EQ (viewport->getBounds().getHeight(), 88);

    auto* content = viewport->getViewedComponent();
    ASSERT_NE (content, nullptr);
    // The content order is reset-point caption, reset-point knob, amplitude caption, amplitude
    // box, which the next lines index by position.
    ASSERT_EQ (content->getNumChildComponents(), 4);
    EXPECT_EQ (content->getChildComponent (0), resetPointCaption);
    EXPECT_EQ (resetPointCaption->getBounds(), juce::Rectangle<int> (8, 8, 56, 16));
    EXPECT_EQ (content->getChildComponent (2), amplitudeCaption);
    EXPECT_EQ (amplitudeCaption->getBounds(), juce::Rectangle<int> (64, 8, 112, 16));

    auto& resetPoint = *dynamic_cast<juce::Slider*> (content->getChildComponent (1));
    EXPECT_EQ (resetPoint.getBounds(), juce::Rectangle<int> (8, 24, 56, 56));
    // Unlike the panel knobs, the reset-point knob shows a text box below it and returns to 0 on
    // double-click.
    EXPECT_EQ (resetPoint.getTextBoxPosition(), juce::Slider::TextBoxBelow);
    EXPECT_DOUBLE_EQ (resetPoint.getDoubleClickReturnValue(), 0.0);

    auto& amplitude = *dynamic_cast<juce::ComboBox*> (content->getChildComponent (3));
    EXPECT_EQ (amplitude.getBounds(), juce::Rectangle<int> (68, 24, 104, 20));
    EXPECT_EQ (amplitude.getText(), "-1 to 1");

    {
        // Each edit sits in its own scope, so every recorder sees only its own control's
        // notification.
        HostRecorder recorder (processor);
        resetPoint.setValue (0.25, juce::sendNotificationSync);
        EXPECT_EQ (recorder.events, std::vector<int> { resetPointId - 1 });
        EXPECT_FLOAT_EQ (plainValue (processor, resetPointId), 0.25f);
    }
    {
        HostRecorder recorder (processor);
        amplitude.setSelectedItemIndex (1, juce::sendNotificationSync);
        EXPECT_EQ (recorder.events, std::vector<int> { amplitudeTypeId - 1 });
    }

    // The host moves the call-out's controls too, open or not.
    automate (processor, resetPointId, 0.75f);
    poll();
    EXPECT_NEAR (resetPoint.getValue(), 0.75, 1.0e-4);

    // Neither caption is left on the panel.
    EXPECT_EQ (panel->getNumChildComponents(), (int) numChildren - 2);

    // Dismissal is asynchronous, so messages are delivered to remove the box before the fixture
    // tears down the editor.
    box->dismiss();
    deliverPendingMessages();
}
} // namespace

namespace
{
TEST_F (LFOPanelFixture, ClosingTheEditorTakesTheCallOutAlong)
{
    if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
        GTEST_SKIP() << "no display to put the call-out on";

    // The call-out is opened and left open on purpose, to check what destroying the editor does to
    // it.
    child<juce::Button> (resetOptionsButton).triggerClick();
    deliverPendingMessages();
    ASSERT_NE (findCallOut(), nullptr);

    // The editor is destroyed while the box is open. panel is not used after this, since it
    // pointed into the editor. The box is expected to be gone once pending messages have been
    // delivered.
    editor.reset();
    deliverPendingMessages();
    EXPECT_EQ (findCallOut(), nullptr);
}
} // namespace
