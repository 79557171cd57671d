#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Presses or releases a key of the display's keyboard in the window that shows the component,
    the way the display server reports a player's key, and lets the framework take the event in.
    The key is a printable character, as the framework's key codes name it ('a').
    True once the framework sees the key in its new state. */
bool sendDisplayKey (juce::Component& shown, char key, bool down);
