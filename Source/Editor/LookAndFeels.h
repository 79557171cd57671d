#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Draws the panels' knobs as a thin arc with a dot on it, and gives slider text boxes the
    caption font. Everything else is the framework's dark V4 look. */
class CustomSliderUI final : public juce::LookAndFeel_V4
{
public:
    CustomSliderUI() = default;

    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;
    juce::Label* createSliderTextBox (juce::Slider&) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CustomSliderUI)
};

/** Gives the combo boxes a smaller font and a pop-up menu in the panels' dark grey. */
class CustomComboBoxUI final : public juce::LookAndFeel_V4
{
public:
    CustomComboBoxUI() = default;

    void drawPopupMenuBackground (juce::Graphics&, int width, int height) override;
    void drawPopupMenuItem (juce::Graphics&, const juce::Rectangle<int>& area, bool isSeparator, bool isActive,
                            bool isHighlighted, bool isTicked, bool hasSubMenu, const juce::String& text,
                            const juce::String& shortcutKeyText, const juce::Drawable* icon,
                            const juce::Colour* textColour) override;
    juce::Font getComboBoxFont (juce::ComboBox&) override;

    static inline const juce::Colour menuBackgroundColour { 0xff272727 };
    static inline const juce::Colour highlightedItemColour { 0xff34373f };
    static inline const juce::Colour itemTextColour { 0xff9f9f9f };

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CustomComboBoxUI)
};
