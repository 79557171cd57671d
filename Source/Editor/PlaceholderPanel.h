#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Holds the place, at its bounds, of a panel that the editor does not show yet; each one is
    replaced by its real panel as that panel is built. It draws nothing, so the window's
    background shows through. */
class PlaceholderPanel final : public juce::Component
{
public:
    PlaceholderPanel() = default;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PlaceholderPanel)
};
