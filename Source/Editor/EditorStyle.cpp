/*
 * Gives every panel the same typeface and text and toggle colours, and gives image buttons tinted
 * icons.
 */
#include "EditorStyle.h"

juce::Font editorFont (float height)
{
    return juce::Font (height);
}

const juce::String& editorTypefaceName()
{
    // Worked out once, on the first call; later calls return the same string even if fonts are
    // installed afterwards.
    static const juce::String name = []
    {
        const auto installed = juce::Font::findAllTypefaceNames();

        // Checked in this order, so Arial wins when both faces are installed.
        for (const auto* candidate : { "Arial", "Liberation Sans" })
            if (installed.contains (candidate))
                return juce::String (candidate);

        return juce::String();
    }();

    return name;
}

void applySharedLookAndFeelSettings (juce::Component& panel)
{
    // Setting an unchanged name is free: the framework only clears its typeface cache on a change.
    juce::LookAndFeel::getDefaultLookAndFeel().setDefaultSansSerifTypefaceName (editorTypefaceName());

    // getLookAndFeel returns the component's own look-and-feel, else its parent's, else the
    // default. These colours therefore reach every component that shares that object.
    auto& lookAndFeel = panel.getLookAndFeel();
    lookAndFeel.setColour (juce::Label::textColourId, controlTextColour);
    lookAndFeel.setColour (juce::DrawableButton::backgroundOnColourId, toggleOnBackgroundColour);
}

juce::DrawableImage tintedImage (EmbeddedImage icon, juce::Colour colour)
{
    juce::DrawableImage image;
    image.setImage (juce::ImageCache::getFromMemory (icon.data, icon.size));
    image.setOverlayColour (colour);
    return image;
}

void setHoverImages (juce::DrawableButton& button, EmbeddedImage icon, juce::Colour restColour,
                     juce::Colour overColour)
{
    // The button keeps copies of the images.
    const auto rest = tintedImage (icon, restColour);
    const auto over = tintedImage (icon, overColour);
    button.setImages (&rest, &over);
}
