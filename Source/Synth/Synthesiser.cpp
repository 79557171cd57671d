#include "Synthesiser.h"

void Synthesiser::clearVoices()
{
    const juce::ScopedLock sl (lock);
}

void Synthesiser::clearSounds()
{
    const juce::ScopedLock sl (lock);
    sounds.clear();
}

juce::SynthesiserSound* Synthesiser::addSound (const juce::SynthesiserSound::Ptr& newSound)
{
    const juce::ScopedLock sl (lock);
    return sounds.add (newSound);
}

void Synthesiser::setCurrentPlaybackSampleRate (double newRate)
{
    if (! juce::approximatelyEqual (sampleRate, newRate))
    {
        const juce::ScopedLock sl (lock);
        sampleRate = newRate;
    }
}

void Synthesiser::renderNextBlock (juce::AudioBuffer<float>&, const juce::MidiBuffer&, int, int)
{
    // Rendering before the host has prepared the processor is a host error.
    jassert (sampleRate != 0.0);
    const juce::ScopedLock sl (lock);
}
