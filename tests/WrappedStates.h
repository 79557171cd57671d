#pragma once

#include <juce_core/juce_core.h>

#include <string>

/** A text wrapped as the framework's state helper wraps a document: the magic number, the length
    (the text's own, unless another is given), the text and a closing zero. */
inline juce::MemoryBlock wrappedText (const std::string& text, int length = -1)
{
    juce::MemoryOutputStream block;
    block.writeInt (0x21324356);
    block.writeInt (length < 0 ? (int) text.size() : length);
    block.write (text.data(), text.size());
    block.writeByte (0);
    return block.getMemoryBlock();
}

inline std::string repeated (const std::string& piece, int times)
{
    std::string text;
    text.reserve (piece.size() * (size_t) times);

    for (int i = 0; i < times; ++i)
        text += piece;

    return text;
}
