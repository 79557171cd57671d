#include "DisplayKeys.h"

#include "EditorTestSupport.h"

// Xlib's names clash with the framework's, so it stays in this file; its KeyPress, a macro,
// would hide the framework's class.
#include <X11/Xlib.h>

namespace
{
constexpr int keyPressEvent = KeyPress;
}

#undef KeyPress

bool sendDisplayKey (juce::Component& shown, char key, bool down)
{
    auto* peer = shown.getPeer();
    if (peer == nullptr)
        return false;

    auto* display = XOpenDisplay (nullptr);
    if (display == nullptr)
        return false;

    // A printable character's key symbol is its own code.
    const auto window = (Window) (juce::pointer_sized_uint) peer->getNativeHandle();
    XEvent event {};
    event.xkey.type = down ? keyPressEvent : KeyRelease;
    event.xkey.display = display;
    event.xkey.window = window;
    event.xkey.root = DefaultRootWindow (display);
    event.xkey.time = CurrentTime;
    event.xkey.same_screen = True;
    event.xkey.keycode = XKeysymToKeycode (display, (KeySym) key);

    XSendEvent (display, window, False, down ? KeyPressMask : KeyReleaseMask, &event);
    XSync (display, False);
    XCloseDisplay (display);

    // The event reaches the framework through its own connection to the display: wait for it
    // event by event, not for a time (the timers of the window's widgets keep events coming).
    const auto seen = [&] { return juce::KeyPress::isKeyCurrentlyDown (key) == down; };

    for (int step = 0; step < 100 && ! seen(); ++step)
        juce::dispatchNextMessageOnSystemQueue (false);

    return seen();
}
