#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <atomic>

/** The instrument's own note handling: one sound, one voice, a held-note stack with
    last-note priority. The voice engine plugs in here; until it does, the synthesiser keeps
    its sound and rate and renders nothing, so every block stays silent. */
class Synthesiser
{
public:
    Synthesiser() = default;
    virtual ~Synthesiser() = default;

    void clearVoices();
    void clearSounds();
    juce::SynthesiserSound* addSound (const juce::SynthesiserSound::Ptr& newSound);

    int getNumSounds() const noexcept { return sounds.size(); }
    juce::SynthesiserSound::Ptr getSound (int index) const noexcept { return sounds[index]; }

    virtual void setCurrentPlaybackSampleRate (double newRate);
    double getSampleRate() const noexcept { return sampleRate; }

    void renderNextBlock (juce::AudioBuffer<float>& outputAudio, const juce::MidiBuffer& inputMidi,
                          int startSample, int numSamples);

    /** Process-wide: while 1, releasing the newest held key restarts the previous one. */
    static void setRetriggerMode (int mode) noexcept { retriggerMode.store (mode, std::memory_order_relaxed); }
    static int getRetriggerMode() noexcept { return retriggerMode.load (std::memory_order_relaxed); }

private:
    juce::CriticalSection lock;
    juce::ReferenceCountedArray<juce::SynthesiserSound> sounds;
    double sampleRate = 0.0;

    static inline std::atomic<int> retriggerMode { 0 };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Synthesiser)
};
