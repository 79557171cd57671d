/*
 * Holds copies of the note and channel bit sets given at construction; the synthesiser asks
 * appliesToNote and appliesToChannel before starting or stopping a voice, and each answer is the
 * bit at that number.
 */
#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

/** Says which notes and channels may start the voice. */
class Sound final : public juce::SynthesiserSound
{
public:
    Sound (const juce::BigInteger& notes, const juce::BigInteger& channels)
        : midiNotes (notes), midiChannels (channels)
    {
    }

    bool appliesToNote (int midiNoteNumber) override
    {
        DBG ("[appliesToNote] MidiNoteNumber: " << midiNoteNumber);
        return midiNotes[midiNoteNumber];
    }

    bool appliesToChannel (int midiChannel) override
    {
        DBG ("[appliesToChannel] MidiChannel: " << midiChannel);
        return midiChannels[midiChannel];
    }

private:
    juce::BigInteger midiNotes;
    juce::BigInteger midiChannels;

    JUCE_LEAK_DETECTOR (Sound)
};
