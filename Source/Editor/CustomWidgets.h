#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** A widget that remembers whether the mouse pointer is over it. A panel shows a knob's value
    in its caption while the pointer rests on the knob or on the caption. Only the flag is
    kept: entering and leaving do nothing else, and pressing behaves as in the base widget. */
template <typename Widget>
class HoverTracking : public Widget
{
public:
    void mouseEnter (const juce::MouseEvent&) override { isHovered = true; }
    void mouseExit (const juce::MouseEvent&) override { isHovered = false; }

    bool isHovered = false;
};

/** Titles and captions of the panels. */
class CustomLabel final : public HoverTracking<juce::Label>
{
public:
    CustomLabel() = default;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CustomLabel)
};

/** The panels' rotary knobs. */
class CustomSlider final : public HoverTracking<juce::Slider>
{
public:
    CustomSlider() = default;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CustomSlider)
};
