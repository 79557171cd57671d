#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include <X11/Xlib.h>

namespace
{
XErrorHandler defaultXErrorHandler = nullptr;

/** An X server without a window manager, such as the virtual display the suite runs on, has
    never heard of some property names (WM_STATE) that the framework asks about when it puts a
    window on the desktop. Xlib's default handler ends the process on that error; the framework
    replaces the handler only in stand-alone applications and leaves it to a plug-in's host, so
    the tests do what a host does and let that one error pass. Every other error still ends the
    run. */
int ignoreUnknownPropertyNames (Display* display, XErrorEvent* error)
{
    if (error->error_code == BadAtom)
        return 0;

    return defaultXErrorHandler != nullptr ? defaultXErrorHandler (display, error) : 0;
}
} // namespace

int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);
    defaultXErrorHandler = XSetErrorHandler (ignoreUnknownPropertyNames);
    const juce::ScopedJuceInitialiser_GUI juce;
    return RUN_ALL_TESTS();
}
