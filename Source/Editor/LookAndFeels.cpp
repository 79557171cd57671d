/*
 * Draws for two look-and-feels built on the framework's V4 style. CustomSliderUI strokes rotary
 * knobs as a background arc, a value arc and a dot, sized from the smaller side of the area, and
 * gives slider text boxes the caption font. CustomComboBoxUI paints the pop-up menu background and
 * items in its own colours and caps the combo-box font. Each override draws only from the
 * arguments it receives and colours it looks up, and keeps no state between calls.
 */
#include "LookAndFeels.h"

#include "EditorStyle.h"

void CustomSliderUI::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                       float rotaryStartAngle, float rotaryEndAngle, juce::Slider& slider)
{
    const auto outline = slider.findColour (juce::Slider::rotarySliderOutlineColourId);
    const auto fill = slider.findColour (juce::Slider::rotarySliderFillColourId);

    // The whole area is used: the knobs are laid out tight, with no margin to give away.
    const auto bounds = juce::Rectangle<int> (x, y, juce::jmax (0, width), juce::jmax (0, height)).toFloat();
    // Example for a 56 by 40 area: side 40, line width min(4.8, 8) = 4.8, arc radius (40 - 4.8) /
    // 2 = 17.6, so the stroke's outer edge just reaches the shorter side.
    const auto side = juce::jmin (bounds.getWidth(), bounds.getHeight());
    const auto lineW = juce::jmin (side * 0.12f, 8.0f);
    const auto arcRadius = (side - lineW) * 0.5f;
    const auto centre = bounds.getCentre();
    const juce::PathStrokeType stroke (lineW, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);

    juce::Path backgroundArc;
    // The full track from start to end angle is drawn first in the outline colour, so the value
    // arc is painted over it.
    backgroundArc.addCentredArc (centre.x, centre.y, arcRadius, arcRadius, 0.0f, rotaryStartAngle, rotaryEndAngle, true);
    g.setColour (outline);
    g.strokePath (backgroundArc, stroke);

    // The angle is interpolated linearly: sliderPos 0.5 lands exactly halfway between the start
    // and end angles.
    const auto toAngle = rotaryStartAngle + sliderPos * (rotaryEndAngle - rotaryStartAngle);

    // A disabled knob shows only the track and the dot, with no filled value arc.
    if (slider.isEnabled())
    {
        juce::Path valueArc;
        valueArc.addCentredArc (centre.x, centre.y, arcRadius, arcRadius, 0.0f, rotaryStartAngle, toAngle, true);
        g.setColour (fill);
        g.strokePath (valueArc, stroke);
    }

    // Rotary angles count clockwise from twelve o'clock, while cos and sin count from three
    // o'clock, so subtracting half pi converts them: at angle 0 the dot sits straight above the
    // centre.
    const juce::Point<float> thumbCentre (centre.x + arcRadius * std::cos (toAngle - juce::MathConstants<float>::halfPi),
                                          centre.y + arcRadius * std::sin (toAngle - juce::MathConstants<float>::halfPi));
    g.setColour (slider.findColour (juce::Slider::thumbColourId));
    // The dot's diameter is twice the line width, 9.6 pixels in the 56 by 40 example.
    g.fillEllipse (juce::Rectangle<float> (lineW * 2.0f, lineW * 2.0f).withCentre (thumbCentre));
}

juce::Label* CustomSliderUI::createSliderTextBox (juce::Slider& slider)
{
    // The base class builds the text box, and only its font is replaced.
    auto* label = juce::LookAndFeel_V4::createSliderTextBox (slider);
    label->setFont (editorFont (captionFontHeight));
    return label;
}

void CustomComboBoxUI::drawPopupMenuBackground (juce::Graphics& g, int width, int height)
{
    // A one-pixel border in the menu text colour at 60% alpha frames the whole menu.
    g.fillAll (menuBackgroundColour);
    g.setColour (findColour (juce::PopupMenu::textColourId).withAlpha (0.6f));
    g.drawRect (0, 0, width, height);
}

void CustomComboBoxUI::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator,
                                          bool isActive, bool isHighlighted, bool isTicked, bool hasSubMenu,
                                          const juce::String& text, const juce::String& shortcutKeyText,
                                          const juce::Drawable* icon, const juce::Colour* textColour)
{
    if (isSeparator)
    {
        auto r = area.reduced (5, 0);
        // This drops about half the height so the one-pixel line is drawn mid-item: for a height
        // of 11, 5.5 - 0.5 = 5 rows are skipped.
        r.removeFromTop (juce::roundToInt ((float) r.getHeight() * 0.5f - 0.5f));

        g.setColour (findColour (juce::PopupMenu::textColourId).withAlpha (0.3f));
        g.fillRect (r.removeFromTop (1));
        return;
    }

    // A colour supplied for the item wins over the default grey.
    const auto baseColour = textColour != nullptr ? *textColour : itemTextColour;
    auto r = area.reduced (1);

    // Only an active item gets the highlight fill, and its text then uses the highlighted-text
    // colour instead of baseColour.
    if (isHighlighted && isActive)
    {
        g.setColour (highlightedItemColour);
        g.fillRect (r);
        g.setColour (findColour (juce::PopupMenu::highlightedTextColourId));
    }
    else
    {
        // Inactive items are drawn at half the alpha of their colour.
        g.setColour (baseColour.withMultipliedAlpha (isActive ? 1.0f : 0.5f));
    }

    // Side padding is at most 5 pixels and shrinks for narrow items: a width of 60 gives 3.
    r.reduce (juce::jmin (5, area.getWidth() / 20), 0);

    auto font = getPopupMenuFont();
    // The font is capped so that the text fits the row: a 24-pixel area reduced by 1 on each side
    // leaves 22, and 22 / 1.3 is about 16.9.
    const auto maxFontHeight = (float) r.getHeight() / 1.3f;

    if (font.getHeight() > maxFontHeight)
        font.setHeight (maxFontHeight);

    g.setFont (font);

    // A square column as wide as the capped font height is kept on the left even when there is no
    // icon or tick, so item texts stay aligned.
    const auto iconArea = r.removeFromLeft (juce::roundToInt (maxFontHeight)).toFloat();

    if (icon != nullptr)
    {
        icon->drawWithin (g, iconArea, juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize, 1.0f);
        // After an icon, a further half font-height gap separates it from the text.
        r.removeFromLeft (juce::roundToInt (maxFontHeight * 0.5f));
    }
    else if (isTicked)
    {
        const auto tick = getTickShape (1.0f);
        // The tick is scaled into the icon column with a fifth of its width removed on each side,
        // keeping its proportions.
        g.fillPath (tick, tick.getTransformToScaleToFit (iconArea.reduced (iconArea.getWidth() / 5, 0), true));
    }

    if (hasSubMenu)
    {
        // The arrow is sized from the uncapped menu font's ascent, not from the capped font.
        const auto ascent = getPopupMenuFont().getAscent();
        const auto arrowWidth = 0.6f * ascent;
        // The arrow's width is cut from the right of the text area, so the item text cannot run
        // under it.
        const auto ax = (float) r.removeFromRight ((int) arrowWidth).getX();
        const auto halfH = (float) r.getCentreY();

        juce::Path arrow;
        arrow.startNewSubPath (ax, halfH - arrowWidth * 0.5f);
        arrow.lineTo (ax + arrowWidth * 0.6f, halfH);
        arrow.lineTo (ax, halfH + arrowWidth * 0.5f);
        g.strokePath (arrow, juce::PathStrokeType (2.0f));
    }

    // The text keeps a 3-pixel gap from the right edge and is fitted on one line.
    r.removeFromRight (3);
    g.drawFittedText (text, r, juce::Justification::centredLeft, 1);

    // The shortcut is drawn right-aligned in the same area at three-quarters of the text height.
    if (shortcutKeyText.isNotEmpty())
    {
        auto shortcutFont = font;
        shortcutFont.setHeight (font.getHeight() * 0.75f);
        shortcutFont.setHorizontalScale (0.95f);
        g.setFont (shortcutFont);
        g.drawText (shortcutKeyText, r, juce::Justification::centredRight, true);
    }
}

juce::Font CustomComboBoxUI::getComboBoxFont (juce::ComboBox& box)
{
    // The font is 85% of the box height, capped at 12: a 20-pixel box would give 17, so it gets
    // 12.
    return editorFont (juce::jmin ((float) box.getHeight() * 0.85f, 12.0f));
}
