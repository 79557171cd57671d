#include "NumberText.h"

double numberAtStartOf (const juce::String& text)
{
    auto start = text.getCharPointer().findEndOfWhitespace();

    if (*start == '-' || *start == '+')
        ++start;

    // From a digit or a decimal point on, the framework reads digits only.
    const auto first = *start;
    return juce::CharacterFunctions::isDigit (first) || first == '.' ? text.getDoubleValue() : 0.0;
}
