#pragma once

/** A saved state block, looked at before the framework's XML parser reads it. That parser trusts
    what it is given: it descends once per nested element, can spin for good on an instruction
    followed by text, steps over entities in ways that move it out of an attribute value or past
    the end of the text, and slows down with every new attribute name. A preset file can hold any
    of that, so the parser is handed only what this plug-in writes, a text whose reading is beyond
    doubt: one element with attributes, nothing inside it and nothing around it. */
namespace StateBlock
{
/** The longest text admitted: many times the largest state this plug-in writes (under 3 KB),
    and far below the number of attribute names that makes the parser slow. */
constexpr int maximumTextBytes = 64 * 1024;

/** True when the block unwraps, as juce::AudioProcessor::getXmlFromBinary unwraps it (the text
    after the 8-byte header, no longer than the header's length or the block), into a text of
    at most maximumTextBytes, made only of printable ASCII, spaces, tabs and line breaks, that
    reads exactly as:
    - white space, an optional XML declaration ("<?xml", white space, then anything but '<',
      '>' and '?' up to "?>"), white space;
    - a start tag: '<' and a name, then attributes, each after white space: a name, '=', and a
      value in double or single quotes that holds neither its quote nor '&', '<' or '>' (white
      space may stand around the '=');
    - white space and "/>", or white space, '>', white space and the element's own end tag ("</",
      the same name, white space, '>');
    - white space, and the end of the text.
    A name is one or more of the letters, digits, '_', '-', ':' and '.'. Everything else (a
    document type, another instruction, a comment, an entity, text or an element inside the
    element, a text cut short by the header's length) is refused. */
bool holdsOnlyOneElementWithAttributes (const void* data, int sizeInBytes);
} // namespace StateBlock
