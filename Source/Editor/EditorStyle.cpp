#include "EditorStyle.h"

juce::Font editorFont (float height)
{
    return juce::Font (height);
}

const juce::String& editorTypefaceName()
{
    static const juce::String name = []
    {
        const auto installed = juce::Font::findAllTypefaceNames();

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

    auto& lookAndFeel = panel.getLookAndFeel();
    lookAndFeel.setColour (juce::Label::textColourId, controlTextColour);
    lookAndFeel.setColour (juce::DrawableButton::backgroundOnColourId, toggleOnBackgroundColour);
}

void setHoverImages (juce::DrawableButton& button, EmbeddedImage icon, juce::Colour restColour,
                     juce::Colour overColour)
{
    const auto image = juce::ImageCache::getFromMemory (icon.data, icon.size);

    juce::DrawableImage rest, over;
    rest.setImage (image);
    rest.setOverlayColour (restColour);
    over.setImage (image);
    over.setOverlayColour (overColour);

    // The button keeps copies of the images.
    button.setImages (&rest, &over);
}
