#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

class Synthesiser;

/** The base of the synthesiser's voices. It mirrors the framework's voice, whose bookkeeping
    only the framework's own synthesiser may set, and widens the note start so that a voice
    also learns the channel's last controller message, the number of held keys and the
    previous note. Our Synthesiser sets the bookkeeping (note, channel, start order, sound,
    key and pedal flags); a voice frees itself with clearCurrentNote(). */
class SynthesiserVoice
{
public:
    SynthesiserVoice() = default;
    virtual ~SynthesiserVoice() = default;

    virtual bool canPlaySound (juce::SynthesiserSound*) = 0;

    virtual void startNote (int midiNoteNumber, float velocity, juce::SynthesiserSound* sound,
                            int currentPitchWheelPosition, int currentControllerNumber,
                            int currentControllerValue, int numberOfPressedKeys, int previousNote) = 0;

    /** Without tail-off the voice must call clearCurrentNote() before returning. */
    virtual void stopNote (float velocity, bool allowTailOff) = 0;

    virtual bool isVoiceActive() const { return currentlyPlayingNote >= 0; }

    virtual void pitchWheelMoved (int newPitchWheelValue) = 0;
    virtual void controllerMoved (int controllerNumber, int newControllerValue) = 0;
    virtual void aftertouchChanged (int /*newAftertouchValue*/) {}
    virtual void channelPressureChanged (int /*newChannelPressureValue*/) {}

    /** Adds the voice's sound to the given span of every channel; calls clearCurrentNote()
        when the sound has ended. */
    virtual void renderNextBlock (juce::AudioBuffer<float>& outputBuffer, int startSample, int numSamples) = 0;

    virtual void setCurrentPlaybackSampleRate (double newRate) { currentSampleRate = newRate; }
    virtual bool isPlayingChannel (int midiChannel) const { return currentPlayingMidiChannel == midiChannel; }

    double getSampleRate() const noexcept { return currentSampleRate; }
    int getCurrentlyPlayingNote() const noexcept { return currentlyPlayingNote; }
    juce::SynthesiserSound::Ptr getCurrentlyPlayingSound() const noexcept { return currentlyPlayingSound; }

    bool isKeyDown() const noexcept { return keyIsDown; }
    bool isSustainPedalDown() const noexcept { return sustainPedalDown; }
    bool isSostenutoPedalDown() const noexcept { return sostenutoPedalDown; }

    /** Still sounding, but neither a key nor a pedal holds it any more. */
    bool isPlayingButReleased() const noexcept
    {
        return isVoiceActive() && ! (isKeyDown() || isSostenutoPedalDown() || isSustainPedalDown());
    }

    bool wasStartedBefore (const SynthesiserVoice& other) const noexcept { return noteOnTime < other.noteOnTime; }

protected:
    /** Marks the voice free; the synthesiser may then give it another note. */
    void clearCurrentNote() noexcept
    {
        currentlyPlayingNote = -1;
        currentlyPlayingSound = nullptr;
        currentPlayingMidiChannel = 0;
    }

private:
    friend class Synthesiser;

    double currentSampleRate = 44100.0;
    int currentlyPlayingNote = -1;
    int currentPlayingMidiChannel = 0;
    juce::uint32 noteOnTime = 0;
    juce::SynthesiserSound::Ptr currentlyPlayingSound;
    bool keyIsDown = false;
    bool sustainPedalDown = false;
    bool sostenutoPedalDown = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SynthesiserVoice)
};
