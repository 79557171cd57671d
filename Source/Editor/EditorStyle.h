#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The look that every panel of the editor shares: timing, fonts and colours (ARGB). */

constexpr int panelTimerIntervalMs = 50;

constexpr float titleFontHeight = 18.0f;
constexpr float captionFontHeight = 10.5f;

/** Captions that use the zero display show values this close to 0 as 0.00. */
constexpr double captionZeroBand = 0.0049;

inline const juce::Colour dividerColour { 0x10f9f9f9 };
inline const juce::Colour controlTextColour { 0xff9f9f9f };
inline const juce::Colour knobTrackColour { 0x109f9f9f };
inline const juce::Colour knobThumbColour { 0x01001300 };
inline const juce::Colour comboBoxBackgroundColour { 0x01000b00 };
inline const juce::Colour toggleOnBackgroundColour { 0x01004012 };
inline const juce::Colour toggleOnColour = juce::Colours::white.withAlpha (0.8f);
inline const juce::Colour toggleOffColour = juce::Colours::white.withAlpha (0.4f);
inline const juce::Colour oscillator1Colour { 0xffe74c3c };
inline const juce::Colour oscillator2Colour { 0xfff39c12 };
inline const juce::Colour oscillator4Colour { 0xff00c3e3 };

/** An icon compiled into the plug-in. */
struct EmbeddedImage
{
    const char* data;
    int size;
};

/** The icon with every visible pixel in the colour. */
juce::DrawableImage tintedImage (EmbeddedImage, juce::Colour);

/** Gives an image button the icon tinted restColour, brightening to overColour while the
    pointer is over it or it is pressed. The button has no on-state look. */
void setHoverImages (juce::DrawableButton&, EmbeddedImage, juce::Colour restColour, juce::Colour overColour);

/** The editor's one font maker: the look-and-feel's sans-serif face at the given height. */
juce::Font editorFont (float height);

/** The sans-serif face the editor asks for: "Arial" where it is installed, otherwise the
    metric-compatible "Liberation Sans", otherwise whatever sans-serif face the framework
    picks (an empty name). Asking for a face that is missing would draw no text at all. */
const juce::String& editorTypefaceName();

/** What every panel applies when it paints: the shared face on the default look-and-feel,
    and the label text and toggle background colours on the panel's own look-and-feel. */
void applySharedLookAndFeelSettings (juce::Component& panel);
