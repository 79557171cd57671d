#pragma once

#include <juce_core/juce_core.h>

/** The number that a text begins with, after blanks and a sign, as juce::String::getDoubleValue
    reads it ("440 Hz" is 440, "1e999" is too large and limited like any other number), or 0 when
    the text begins with no number. The framework's own reading also takes "nan" and "inf" for
    numbers; a parameter or a knob given one of those never settles on a value. */
double numberAtStartOf (const juce::String& text);
