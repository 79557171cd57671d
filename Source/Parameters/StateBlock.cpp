#include "StateBlock.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <cstring>
#include <string_view>

namespace
{
bool isWhiteSpace (char c) noexcept
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool isPrintableOrWhiteSpace (char c) noexcept
{
    return (c >= 0x20 && c <= 0x7e) || isWhiteSpace (c);
}

/** The characters the parser takes into a name, of those that can stand in the admitted text. */
bool isNameCharacter (char c) noexcept
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
           || c == '_' || c == '-' || c == ':' || c == '.';
}

/** Reads the admitted form from the front of a text, one piece at a time. A read of a character
    or a literal that is not there leaves the position where it was; any other read that fails
    means the whole text is refused. */
class TextReader
{
public:
    TextReader (const char* text, size_t length) noexcept : position (text), end (text + length) {}

    bool atEnd() const noexcept { return position == end; }

    /** Skips white space; true when there was some. */
    bool skipWhiteSpace() noexcept
    {
        const auto start = position;

        while (position != end && isWhiteSpace (*position))
            ++position;

        return position != start;
    }

    bool read (char c) noexcept
    {
        if (position == end || *position != c)
            return false;

        ++position;
        return true;
    }

    bool read (const char* literal) noexcept
    {
        const auto length = std::strlen (literal);

        if ((size_t) (end - position) < length || std::memcmp (position, literal, length) != 0)
            return false;

        position += length;
        return true;
    }

    /** A name: all the name characters from here, at least one. */
    bool readName (std::string_view& name) noexcept
    {
        const auto start = position;

        while (position != end && isNameCharacter (*position))
            ++position;

        name = std::string_view (start, (size_t) (position - start));
        return ! name.empty();
    }

    /** The declaration after its "<?xml": white space, then anything but '<', '>' and '?' up to "?>". */
    bool readRestOfDeclaration() noexcept
    {
        if (! skipWhiteSpace())
            return false;

        while (position != end && *position != '?' && *position != '<' && *position != '>')
            ++position;

        return read ("?>");
    }

    /** A value in double or single quotes, holding neither its quote nor '&', '<' or '>'. */
    bool readQuotedValue() noexcept
    {
        if (position == end || (*position != '"' && *position != '\''))
            return false;

        const auto quote = *position++;

        while (position != end && *position != quote && *position != '&' && *position != '<' && *position != '>')
            ++position;

        return read (quote);
    }

    /** '<' and a name, attributes each after white space, then "/>", or '>' and the element's own
        end tag after white space. */
    bool readElementWithAttributesOnly() noexcept
    {
        std::string_view tag;

        if (! (read ('<') && readName (tag)))
            return false;

        for (;;)
        {
            const auto spaced = skipWhiteSpace();

            if (read ("/>"))
                return true;

            if (read ('>'))
                return readEndTag (tag);

            if (! (spaced && readAttribute()))
                return false;
        }
    }

private:
    /** A name, '=' and a quoted value, with white space allowed around the '='. */
    bool readAttribute() noexcept
    {
        std::string_view name;

        if (! readName (name))
            return false;

        skipWhiteSpace();

        if (! read ('='))
            return false;

        skipWhiteSpace();
        return readQuotedValue();
    }

    /** White space, then "</", the tag, white space and '>'. */
    bool readEndTag (std::string_view tag) noexcept
    {
        skipWhiteSpace();
        std::string_view name;

        if (! (read ("</") && readName (name) && name == tag))
            return false;

        skipWhiteSpace();
        return read ('>');
    }

    const char* position;
    const char* const end;
};
} // namespace

namespace StateBlock
{
bool holdsOnlyOneElementWithAttributes (const void* data, int sizeInBytes)
{
    // The header as the framework's state helper reads it.
    constexpr juce::uint32 magicNumber = 0x21324356;

    if (sizeInBytes <= 8 || juce::ByteOrder::littleEndianInt (data) != magicNumber)
        return false;

    const auto length = (int) juce::ByteOrder::littleEndianInt (juce::addBytesToPointer (data, 4));

    if (length <= 0)
        return false;

    const auto textLength = (size_t) juce::jmin (sizeInBytes - 8, length);
    const auto* text = static_cast<const char*> (data) + 8;

    if (textLength > (size_t) maximumTextBytes || ! std::all_of (text, text + textLength, isPrintableOrWhiteSpace))
        return false;

    TextReader reader (text, textLength);
    reader.skipWhiteSpace();

    if (reader.read ("<?xml") && ! reader.readRestOfDeclaration())
        return false;

    reader.skipWhiteSpace();

    if (! reader.readElementWithAttributesOnly())
        return false;

    reader.skipWhiteSpace();
    return reader.atEnd();
}
} // namespace StateBlock
