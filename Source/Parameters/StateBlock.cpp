#include "StateBlock.h"

namespace
{
/** The text that juce::AudioProcessor::getXmlFromBinary parses: what follows the magic number and
    the length, no longer than either the length or the block; none when the block is not one of
    the helper's. */
juce::String unwrappedText (const void* data, int sizeInBytes)
{
    constexpr juce::uint32 magicNumber = 0x21324356;

    if (sizeInBytes <= 8 || juce::ByteOrder::littleEndianInt (data) != magicNumber)
        return {};

    const auto length = (int) juce::ByteOrder::littleEndianInt (juce::addBytesToPointer (data, 4));

    if (length <= 0)
        return {};

    return juce::String::fromUTF8 (static_cast<const char*> (data) + 8, juce::jmin (sizeInBytes - 8, length));
}
} // namespace

namespace StateBlock
{
bool mightNestElements (const void* data, int sizeInBytes)
{
    const auto text = unwrappedText (data, sizeInBytes);

    if (! juce::CharPointer_UTF8::isValidString (text.toRawUTF8(), (int) text.getNumBytesAsUTF8()))
        return true;

    auto elements = 0;

    for (auto character = text.getCharPointer(); ! character.isEmpty();)
    {
        if (character.getAndAdvance() != '<')
            continue;

        const auto next = *character;

        if (next == '/' || next == '?')
            continue;

        if (next == '!')
        {
            // A comment holds nothing the parser reads; a document type can declare entities that
            // it expands into elements, and a CDATA section never stands in a state.
            if (juce::CharacterFunctions::compareUpTo (character, juce::CharPointer_ASCII ("!--"), 3) == 0)
                continue;

            return true;
        }

        if (++elements > 1)
            return true;
    }

    return false;
}
} // namespace StateBlock
