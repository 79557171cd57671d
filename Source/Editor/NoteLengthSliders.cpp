#include "NoteLengthSliders.h"

#include "Parameters/NumberText.h"
#include "Synth/TempoDivisions.h"

namespace
{
using namespace TempoDivisions;

/** The rate that each length's name stands for, by row: written just inside the length's band,
    but held in single precision, which puts some of them a hair below their band's lower edge. */
constexpr std::array<float, numNoteLengths> noteLengthValues {
    0.0f, 3.46f, 6.91f, 10.35f, 13.79f, 17.24f, 20.7f, 24.14f, 27.6f, 31.04f, 34.49f, 37.94f, 41.39f, 44.84f,
    48.28f, 51.73f, 55.17f, 58.63f, 62.08f, 65.52f, 68.98f, 72.42f, 75.87f, 79.31f, 82.77f, 86.21f, 89.67f,
    93.1f, 96.56f
};

/** The fade-in that each length's name stands for: the top edge of its band, and the whole
    knob for the longest length. */
float fadeInNoteLengthValue (int row) noexcept
{
    return row == 0 ? 10000.0f : (float) fadeInEdges[(size_t) (numNoteLengths - 1 - row)];
}

/** A name typed alone, or with blanks around it or a unit behind it, stands for its value;
    anything else is read as a number (0 when there is none). */
template <typename ValueOfRow>
double valueFromText (const juce::String& text, ValueOfRow valueOfRow)
{
    const auto trimmed = text.upToFirstOccurrenceOf ("Hz", false, false).trim();

    for (int row = 0; row < numNoteLengths; ++row)
        if (trimmed == noteLengths[(size_t) row].name)
            return (double) valueOfRow (row);

    return numberAtStartOf (trimmed);
}
} // namespace

//==============================================================================
double StringToValueSlider::getValueFromText (const juce::String& text)
{
    return valueFromText (text, [] (int row) { return noteLengthValues[(size_t) row]; });
}

juce::String StringToValueSlider::getTextFromValue (double value)
{
    if (value >= 0.0)
        return noteLengths[(size_t) frequencyRow (value)].name;

    return juce::String (value, 2);
}

//==============================================================================
double StringToValueSliderForFadeIn::getValueFromText (const juce::String& text)
{
    if (text.upToFirstOccurrenceOf ("Hz", false, false).trim() == "Off")
        return 0.0;

    return valueFromText (text, fadeInNoteLengthValue);
}

juce::String StringToValueSliderForFadeIn::getTextFromValue (double value)
{
    if (value == 0.0)
        return "Off";

    if (value >= shortestFadeIn)
        return noteLengths[(size_t) fadeInRow (value)].name;

    // Times too short to be a length, and negative ones, read as numbers.
    return (value > 0.0 ? "+" : "") + juce::String (value, 2);
}
