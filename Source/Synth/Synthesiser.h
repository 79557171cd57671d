#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <atomic>
#include <vector>

#include "SynthesiserVoice.h"

/** The instrument's note handling. It dispatches MIDI to its voices and sounds, renders between
    events, steals voices and follows the pedals, and adds what a monophonic instrument needs:
    a stack of held keys with last-note priority (releasing the newest key restarts the previous
    one), per-channel memories of the last pitch wheel and controller, a count of pressed keys
    and the previous note, all handed to the voice at every note start. */
class Synthesiser
{
public:
    Synthesiser();
    virtual ~Synthesiser() = default;

    void clearVoices();
    SynthesiserVoice* addVoice (SynthesiserVoice* newVoice);
    int getNumVoices() const noexcept { return voices.size(); }
    SynthesiserVoice* getVoice (int index) const;

    void clearSounds();
    juce::SynthesiserSound* addSound (const juce::SynthesiserSound::Ptr& newSound);
    int getNumSounds() const noexcept { return sounds.size(); }
    juce::SynthesiserSound::Ptr getSound (int index) const noexcept { return sounds[index]; }

    virtual void noteOn (int midiChannel, int midiNoteNumber, float velocity);
    virtual void noteOff (int midiChannel, int midiNoteNumber, float velocity, bool allowTailOff);
    virtual void allNotesOff (int midiChannel, bool allowTailOff);
    virtual void handlePitchWheel (int midiChannel, int wheelValue);
    virtual void handleController (int midiChannel, int controllerNumber, int controllerValue);
    virtual void handleAftertouch (int midiChannel, int midiNoteNumber, int aftertouchValue);
    virtual void handleChannelPressure (int midiChannel, int channelPressureValue);
    virtual void handleSustainPedal (int midiChannel, bool isDown);
    virtual void handleSostenutoPedal (int midiChannel, bool isDown);
    virtual void handleSoftPedal (int midiChannel, bool isDown);
    virtual void handleProgramChange (int midiChannel, int programNumber);

    virtual void setCurrentPlaybackSampleRate (double newRate);
    double getSampleRate() const noexcept { return sampleRate; }

    /** When the synthesiser renders at a multiple of the rate at which the MIDI positions were
        counted (an oversampled block fed with the host's events), each event position is
        multiplied by this, so that every event lands at its own time. */
    void setMidiPositionScale (int newScale) noexcept;

    /** Forgets every held key and sets the pressed-key count to 0, so that a key whose release
        never arrived cannot hang on. */
    void forgetHeldKeys() noexcept;

    /** Adds the voices' sound to the given span, applying each MIDI event at its position. A
        buffer without channels renders nothing but still handles every event in order. */
    void renderNextBlock (juce::AudioBuffer<float>& outputAudio, const juce::MidiBuffer& inputMidi,
                          int startSample, int numSamples);

    /** Process-wide: while 1, releasing the newest held key restarts the previous one. */
    static void setRetriggerMode (int mode) noexcept { retriggerMode.store (mode, std::memory_order_relaxed); }
    static int getRetriggerMode() noexcept { return retriggerMode.load (std::memory_order_relaxed); }

protected:
    virtual void renderVoices (juce::AudioBuffer<float>& outputAudio, int startSample, int numSamples);
    virtual SynthesiserVoice* findFreeVoice (juce::SynthesiserSound* soundToPlay, int midiChannel,
                                             int midiNoteNumber, bool stealIfNoneAvailable) const;
    virtual SynthesiserVoice* findVoiceToSteal (juce::SynthesiserSound* soundToPlay, int midiChannel,
                                                int midiNoteNumber) const;
    virtual void handleMidiEvent (const juce::MidiMessage& message);

    void startVoice (SynthesiserVoice* voice, juce::SynthesiserSound* sound, int midiChannel,
                     int midiNoteNumber, float velocity);
    void stopVoice (SynthesiserVoice* voice, float velocity, bool allowTailOff);

private:
    void handleNoteOn (const juce::MidiMessage& message);
    void handleNoteOff (const juce::MidiMessage& message);

    /** Calls function on every voice when the channel is 0 or below, else on the channel's voices. */
    template <typename Function>
    void forEachVoiceOnChannel (int midiChannel, Function&& function);

    static constexpr int numChannels = 16;

    /** Room for every key twice over: held keys never make the stack allocate while playing. */
    static constexpr size_t heldNoteCapacity = 256;

    juce::CriticalSection lock;
    juce::OwnedArray<SynthesiserVoice> voices;
    juce::ReferenceCountedArray<juce::SynthesiserSound> sounds;

    std::array<int, numChannels> lastPitchWheelValues;
    // A channel without a controller message reads as controller 0 at value 0 (no modulation),
    // and the first note's previous note reads as 0.
    std::array<int, numChannels> lastControllerNumbers {};
    std::array<int, numChannels> lastControllerValues {};
    int numberOfPressedKeys = 0;
    int previousNote = 0;

    double sampleRate = 0.0;
    juce::uint32 lastNoteOnCounter = 0;
    int minimumSubBlockSize = 32;
    bool subBlockSubdivisionIsStrict = false;
    bool shouldStealNotes = true;
    juce::BigInteger sustainPedalsDown;
    int midiPositionScale = 1;

    juce::CriticalSection stealLock;
    mutable juce::Array<SynthesiserVoice*> usableVoicesToStealArray;

    /** Copies of the note-on messages of the keys still held, oldest first. */
    std::vector<juce::MidiMessage> heldNotes;

    static inline std::atomic<int> retriggerMode { 0 };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Synthesiser)
};
