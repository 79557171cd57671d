/*
 * Implements the note handling: renderNextBlock walks the MIDI buffer, renders the voices up to
 * each event and passes the event to handleMidiEvent, which records pitch wheel and controller
 * values per channel and dispatches to the note, pedal and controller handlers. Note-ons push onto
 * the held-key stack and note-offs pop it, optionally restarting the newest remaining key. noteOn
 * finds a free or stolen voice, and startVoice hands it the channel memories, the pressed-key
 * count and the previous note. Most entry points take the recursive lock, and findVoiceToSteal
 * also takes stealLock around its reusable scratch array.
 */
#include "Synthesiser.h"

#include <algorithm>

Synthesiser::Synthesiser()
{
    // Every channel starts there, so a note played before any wheel message is handed an unbent
    // wheel.
    lastPitchWheelValues.fill (0x2000); // wheel centre
    heldNotes.reserve (heldNoteCapacity);
}

//==============================================================================
void Synthesiser::clearVoices()
{
    const juce::ScopedLock sl (lock);
    // OwnedArray deletes the voices, so pointers obtained earlier from addVoice or getVoice no
    // longer point to voices.
    voices.clear();
}

// Takes ownership of newVoice. Its rate is set under lock before it joins the array, so
// renderVoices never sees it without a rate.
SynthesiserVoice* Synthesiser::addVoice (SynthesiserVoice* newVoice)
{
    SynthesiserVoice* voice = nullptr;

    {
        const juce::ScopedLock sl (lock);
        newVoice->setCurrentPlaybackSampleRate (sampleRate);
        voice = voices.add (newVoice);
    }

    const juce::ScopedLock sl (stealLock);
    // Grows the steal scratch array here, so that findVoiceToSteal can list every voice without
    // allocating on the audio thread.
    usableVoicesToStealArray.ensureStorageAllocated (voices.size() + 1);
    return voice;
}

SynthesiserVoice* Synthesiser::getVoice (int index) const
{
    const juce::ScopedLock sl (lock);
    return voices[index];
}

void Synthesiser::clearSounds()
{
    const juce::ScopedLock sl (lock);
    sounds.clear();
}

juce::SynthesiserSound* Synthesiser::addSound (const juce::SynthesiserSound::Ptr& newSound)
{
    const juce::ScopedLock sl (lock);
    // The array shares ownership of the sound through its reference count.
    return sounds.add (newSound);
}

void Synthesiser::setCurrentPlaybackSampleRate (double newRate)
{
    // An unchanged rate returns early and leaves the notes playing.
    if (juce::approximatelyEqual (sampleRate, newRate))
        return;

    const juce::ScopedLock sl (lock);
    // Channel 0 means every voice, cut without tail-off, so no note carries over into the new
    // rate; this also clears every channel's sustain record.
    allNotesOff (0, false);
    sampleRate = newRate;

    for (auto* voice : voices)
        voice->setCurrentPlaybackSampleRate (newRate);
}

void Synthesiser::setMidiPositionScale (int newScale) noexcept
{
    jassert (newScale > 0);
    // In release builds a 0 or negative scale becomes 1, which leaves the positions unscaled.
    midiPositionScale = std::max (1, newScale);
}

void Synthesiser::forgetHeldKeys() noexcept
{
    const juce::ScopedLock sl (lock);
    // Voices that are still sounding are not stopped; only the stack and the count are reset.
    heldNotes.clear(); // keeps its reserved room
    numberOfPressedKeys = 0;
}

//==============================================================================
void Synthesiser::renderNextBlock (juce::AudioBuffer<float>& outputAudio, const juce::MidiBuffer& inputMidi,
                                  int startSample, int numSamples)
{
    // Rendering before the host has prepared the processor is a host error.
    jassert (sampleRate != 0.0);
    // With no channels nothing is rendered, but the loop below still handles every event in order.
    const auto hasChannels = outputAudio.getNumChannels() > 0;
    const auto scale = midiPositionScale;

    // This is a ceiling division, so the first event taken is at or after startSample once scaled:
    // with startSample 5 and scale 4 it asks for position 2, which is sample 8.
    auto midiIterator = inputMidi.findNextSamplePosition ((startSample + scale - 1) / scale);
    auto firstEvent = true;

    // The lock is held for the whole block, handlers included; CriticalSection is reentrant, so
    // the handlers' own locks do not block.
    const juce::ScopedLock sl (lock);

    for (; numSamples > 0; ++midiIterator)
    {
        if (midiIterator == inputMidi.cend())
        {
            if (hasChannels)
                renderVoices (outputAudio, startSample, numSamples);

            return;
        }

        const auto metadata = *midiIterator;
        // With scale 2, an event at position 100 and startSample 150, this gives 50 samples to
        // render first.
        const auto samplesToNextEvent = metadata.samplePosition * scale - startSample;

        // The event falls at or past the end: the rest of the block is rendered, then the event is
        // applied.
        if (samplesToNextEvent >= numSamples)
        {
            if (hasChannels)
                renderVoices (outputAudio, startSample, numSamples);

            // Events at or beyond the end take effect after it, each once.
            handleMidiEvent (metadata.getMessage());
            ++midiIterator;
            break;
        }

        // Once the block has been split, an event closer than the minimum to the last split
        // takes effect at that split rather than cutting a tiny sub-block.
        const auto threshold = (firstEvent && ! subBlockSubdivisionIsStrict) ? 1 : minimumSubBlockSize;

        // Within 0 to 512, events at 10 and 20: the first has a threshold of 1, so 0 to 10 is
        // rendered and the split moves to 10; the second is 10 samples away, under 32, so it is
        // applied at 10 with no render.
        if (samplesToNextEvent < threshold)
        {
            handleMidiEvent (metadata.getMessage());
            continue;
        }

        // From here on every event uses the minimum sub-block size as its threshold.
        firstEvent = false;

        if (hasChannels)
            renderVoices (outputAudio, startSample, samplesToNextEvent);

        handleMidiEvent (metadata.getMessage());
        startSample += samplesToNextEvent;
        numSamples -= samplesToNextEvent;
    }

    // Events after the block's end are applied after all of its audio has been rendered, in buffer
    // order.
    std::for_each (midiIterator, inputMidi.cend(),
                   [this] (const juce::MidiMessageMetadata& metadata) { handleMidiEvent (metadata.getMessage()); });
}

void Synthesiser::renderVoices (juce::AudioBuffer<float>& outputAudio, int startSample, int numSamples)
{
    // Every voice is called on the same span, in array order, adding into the same output.
    for (auto* voice : voices)
        voice->renderNextBlock (outputAudio, startSample, numSamples);
}

//==============================================================================
void Synthesiser::handleMidiEvent (const juce::MidiMessage& message)
{
    // Channel messages give 1 to 16, which the memories below index as channel minus 1.
    const auto channel = message.getChannel();

    if (message.isNoteOn())
    {
        handleNoteOn (message);
    }
    else if (message.isNoteOff())
    {
        handleNoteOff (message);
    }
    else if (message.isController())
    {
        const auto number = message.getControllerNumber();
        const auto value = message.getControllerValue();

        // All notes off and all sound off release the voices but leave the held keys as they are.
        if (message.isAllNotesOff() || message.isAllSoundOff())
        {
            // The return skips the controller memory and the voices' controllerMoved, so these
            // messages are never handed to a later note as its last controller.
            allNotesOff (channel, true);
            return;
        }

        // Recorded before handling, so a note started later on this channel receives this
        // controller in startVoice.
        lastControllerNumbers[(size_t) channel - 1] = number;
        lastControllerValues[(size_t) channel - 1] = value;
        handleController (channel, number, value);
    }
    else if (message.isAftertouch())
    {
        handleAftertouch (channel, message.getNoteNumber(), message.getAfterTouchValue());
    }
    else if (message.isProgramChange())
    {
        handleProgramChange (channel, message.getProgramChangeNumber());
    }
    else if (message.isChannelPressure())
    {
        handleChannelPressure (channel, message.getChannelPressureValue());
    }
    else if (message.isPitchWheel())
    {
        const auto wheelValue = message.getPitchWheelValue();
        // Kept per channel so that the next note start receives the current bend.
        lastPitchWheelValues[(size_t) channel - 1] = wheelValue;
        handlePitchWheel (channel, wheelValue);
    }
}

void Synthesiser::handleNoteOn (const juce::MidiMessage& message)
{
    // Counted before noteOn, so the voice sees the count including this key: a first key gives 1
    // and a second overlapping key gives 2.
    ++numberOfPressedKeys;
    heldNotes.push_back (message);

    const auto note = message.getNoteNumber();
    noteOn (message.getChannel(), note, message.getFloatVelocity());
    // Set after noteOn, so startVoice receives the note before this one.
    previousNote = note;
}

void Synthesiser::handleNoteOff (const juce::MidiMessage& message)
{
    const auto releasedNote = message.getNoteNumber();

    // Only note numbers are compared: a key released on another channel still leaves the stack.
    // After removing an older entry the scan moves on, skipping the entry that moved into its place.
    for (size_t j = 0; j < heldNotes.size(); ++j)
    {
        if (heldNotes[j].getNoteNumber() != releasedNote)
            continue;

        // The matching entry is not the newest, so it is dropped quietly: with a stack of 60, 64,
        // 67, releasing 64 leaves 67 sounding.
        if (heldNotes.back().getNoteNumber() != releasedNote)
        {
            heldNotes.erase (heldNotes.begin() + (std::ptrdiff_t) j);
            continue;
        }

        // The newest entry has the released note, so it is popped: with a stack of 60, 64, 67,
        // releasing 67 pops it and, in mode 1, restarts 64.
        heldNotes.pop_back();

        if (! heldNotes.empty() && getRetriggerMode() == 1)
        {
            const auto newest = heldNotes.back();
            // This calls noteOn directly, so the restarted key is not pushed again, previousNote
            // stays as it was, and the count still includes the released key until the end of this
            // method.
            noteOn (newest.getChannel(), newest.getNoteNumber(), newest.getFloatVelocity());
        }
    }

    // Applied after any restart; it only stops voices playing the released note, so the restarted
    // note keeps sounding.
    noteOff (message.getChannel(), releasedNote, message.getFloatVelocity(), true);

    // A release with no key down (a host's panic, playback starting inside a note, a key held
    // while the plug-in was re-prepared) must not leave a debt that later overlapping keys pay
    // off: legato glide would never see two keys held again.
    numberOfPressedKeys = std::max (0, numberOfPressedKeys - 1);
}

//==============================================================================
template <typename Function>
void Synthesiser::forEachVoiceOnChannel (int midiChannel, Function&& function)
{
    for (auto* voice : voices)
        if (midiChannel <= 0 || voice->isPlayingChannel (midiChannel))
            function (*voice);
}

void Synthesiser::noteOn (int midiChannel, int midiNoteNumber, float velocity)
{
    const juce::ScopedLock sl (lock);

    // Each sound that accepts the note and the channel gets a voice of its own.
    for (auto* sound : sounds)
    {
        if (! (sound->appliesToNote (midiNoteNumber) && sound->appliesToChannel (midiChannel)))
            continue;

        // A key struck again while its note still rings (held by a pedal) is released first.
        for (auto* voice : voices)
            if (voice->getCurrentlyPlayingNote() == midiNoteNumber && voice->isPlayingChannel (midiChannel))
                stopVoice (voice, 1.0f, true);

        // findFreeVoice returns nullptr when no voice can play the sound and stealing is off;
        // startVoice then does nothing.
        startVoice (findFreeVoice (sound, midiChannel, midiNoteNumber, shouldStealNotes),
                    sound, midiChannel, midiNoteNumber, velocity);
    }
}

void Synthesiser::startVoice (SynthesiserVoice* voice, juce::SynthesiserSound* sound, int midiChannel,
                              int midiNoteNumber, float velocity)
{
    if (voice == nullptr || sound == nullptr)
        return;

    if (voice->currentlyPlayingSound != nullptr)
        voice->stopNote (0.0f, false);

    voice->currentlyPlayingNote = midiNoteNumber;
    voice->currentPlayingMidiChannel = midiChannel;
    // The rising counter orders note starts for wasStartedBefore, which ranks the steal candidates
    // by age.
    voice->noteOnTime = ++lastNoteOnCounter;
    voice->currentlyPlayingSound = sound;
    voice->keyIsDown = true;
    voice->sostenutoPedalDown = false;
    // A voice started while the channel's sustain pedal is down is held by that pedal from the
    // start.
    voice->sustainPedalDown = sustainPedalsDown[midiChannel];

    // Clamped so the memories are always indexed in range: channel 0 reads channel 1's values at
    // index 0.
    const auto channelIndex = (size_t) juce::jlimit (1, numChannels, midiChannel) - 1;
    voice->startNote (midiNoteNumber, velocity, sound, lastPitchWheelValues[channelIndex],
                      lastControllerNumbers[channelIndex], lastControllerValues[channelIndex],
                      numberOfPressedKeys, previousNote);
}

void Synthesiser::stopVoice (SynthesiserVoice* voice, float velocity, bool allowTailOff)
{
    jassert (voice != nullptr);

    voice->stopNote (velocity, allowTailOff);

    // A voice stopped without tail-off must have freed itself.
    jassert (allowTailOff || (voice->getCurrentlyPlayingNote() < 0 && voice->getCurrentlyPlayingSound() == nullptr));
}

void Synthesiser::noteOff (int midiChannel, int midiNoteNumber, float velocity, bool allowTailOff)
{
    const juce::ScopedLock sl (lock);

    for (auto* voice : voices)
    {
        if (voice->getCurrentlyPlayingNote() != midiNoteNumber || ! voice->isPlayingChannel (midiChannel))
            continue;

        const auto sound = voice->getCurrentlyPlayingSound();
        if (sound == nullptr || ! (sound->appliesToNote (midiNoteNumber) && sound->appliesToChannel (midiChannel)))
            continue;

        jassert (! voice->keyIsDown || voice->isSustainPedalDown() == sustainPedalsDown[midiChannel]);
        // The key is marked up; a voice held by either pedal keeps sounding until that pedal's
        // handler releases it.
        voice->keyIsDown = false;

        if (! (voice->isSustainPedalDown() || voice->isSostenutoPedalDown()))
            stopVoice (voice, velocity, allowTailOff);
    }
}

void Synthesiser::allNotesOff (int midiChannel, bool allowTailOff)
{
    const juce::ScopedLock sl (lock);
    forEachVoiceOnChannel (midiChannel, [allowTailOff] (SynthesiserVoice& voice) { voice.stopNote (1.0f, allowTailOff); });
    sustainPedalsDown.clear();
}

void Synthesiser::handlePitchWheel (int midiChannel, int wheelValue)
{
    const juce::ScopedLock sl (lock);
    forEachVoiceOnChannel (midiChannel, [wheelValue] (SynthesiserVoice& voice) { voice.pitchWheelMoved (wheelValue); });
}

void Synthesiser::handleController (int midiChannel, int controllerNumber, int controllerValue)
{
    switch (controllerNumber)
    {
        // Controllers 64, 66 and 67 are the sustain, sostenuto and soft pedals, and a value of 64
        // or more means down. The pedals are handled first, and every controller, pedals included,
        // then reaches the voices.
        case 0x40: handleSustainPedal (midiChannel, controllerValue >= 64); break;
        case 0x42: handleSostenutoPedal (midiChannel, controllerValue >= 64); break;
        case 0x43: handleSoftPedal (midiChannel, controllerValue >= 64); break;
        default: break;
    }

    const juce::ScopedLock sl (lock);
    forEachVoiceOnChannel (midiChannel, [controllerNumber, controllerValue] (SynthesiserVoice& voice)
                           { voice.controllerMoved (controllerNumber, controllerValue); });
}

void Synthesiser::handleAftertouch (int midiChannel, int midiNoteNumber, int aftertouchValue)
{
    const juce::ScopedLock sl (lock);
    forEachVoiceOnChannel (midiChannel, [midiNoteNumber, aftertouchValue] (SynthesiserVoice& voice)
                           {
                               // Polyphonic aftertouch reaches only the voices playing that note.
                               if (voice.getCurrentlyPlayingNote() == midiNoteNumber)
                                   voice.aftertouchChanged (aftertouchValue);
                           });
}

void Synthesiser::handleChannelPressure (int midiChannel, int channelPressureValue)
{
    const juce::ScopedLock sl (lock);
    forEachVoiceOnChannel (midiChannel, [channelPressureValue] (SynthesiserVoice& voice)
                           { voice.channelPressureChanged (channelPressureValue); });
}

void Synthesiser::handleSustainPedal (int midiChannel, bool isDown)
{
    jassert (midiChannel > 0 && midiChannel <= numChannels);
    const juce::ScopedLock sl (lock);

    if (isDown)
    {
        sustainPedalsDown.setBit (midiChannel);

        // Only voices whose key is still down are captured; voices already released keep tailing
        // off.
        for (auto* voice : voices)
            if (voice->isPlayingChannel (midiChannel) && voice->isKeyDown())
                voice->sustainPedalDown = true;

        return;
    }

    for (auto* voice : voices)
    {
        if (! voice->isPlayingChannel (midiChannel))
            continue;

        voice->sustainPedalDown = false;

        // On pedal up, voices whose key is up and which are not held by sostenuto are released
        // with tail-off.
        if (! (voice->isKeyDown() || voice->isSostenutoPedalDown()))
            stopVoice (voice, 1.0f, true);
    }

    sustainPedalsDown.clearBit (midiChannel);
}

void Synthesiser::handleSostenutoPedal (int midiChannel, bool isDown)
{
    jassert (midiChannel > 0 && midiChannel <= numChannels);
    const juce::ScopedLock sl (lock);

    for (auto* voice : voices)
    {
        if (! voice->isPlayingChannel (midiChannel))
            continue;

        // Pressing marks every voice on the channel; releasing stops each voice that carries the
        // mark, with tail-off.
        if (isDown)
            voice->sostenutoPedalDown = true;
        else if (voice->isSostenutoPedalDown())
            stopVoice (voice, 1.0f, true);
    }
}

void Synthesiser::handleSoftPedal ([[maybe_unused]] int midiChannel, bool /*isDown*/)
{
    // Only the channel range is checked; the pedal changes nothing.
    jassert (midiChannel > 0 && midiChannel <= numChannels);
}

void Synthesiser::handleProgramChange ([[maybe_unused]] int midiChannel, int /*programNumber*/)
{
    // Only the channel range is checked; program changes have no effect.
    jassert (midiChannel > 0 && midiChannel <= numChannels);
}

//==============================================================================
SynthesiserVoice* Synthesiser::findFreeVoice (juce::SynthesiserSound* soundToPlay, int midiChannel,
                                              int midiNoteNumber, bool stealIfNoneAvailable) const
{
    const juce::ScopedLock sl (lock);

    for (auto* voice : voices)
        if (! voice->isVoiceActive() && voice->canPlaySound (soundToPlay))
            return voice;

    return stealIfNoneAvailable ? findVoiceToSteal (soundToPlay, midiChannel, midiNoteNumber) : nullptr;
}

SynthesiserVoice* Synthesiser::findVoiceToSteal (juce::SynthesiserSound* soundToPlay, int /*midiChannel*/,
                                                 int midiNoteNumber) const
{
    // Reuse the oldest notes first; protect the lowest and highest held notes (sustained ones
    // too, released ones not), the lowest above all.
    jassert (! voices.isEmpty());

    // The lowest and highest notes among voices that are not yet released; these two are protected
    // from stealing.
    SynthesiserVoice* low = nullptr;
    SynthesiserVoice* top = nullptr;

    // The method is const, so the shared scratch array is mutable and guarded by its own lock.
    const juce::ScopedLock sl (stealLock);

    // clearQuick keeps the storage reserved by addVoice: nothing allocates here.
    usableVoicesToStealArray.clearQuick();

    for (auto* voice : voices)
    {
        if (! voice->canPlaySound (soundToPlay))
            continue;

        jassert (voice->isVoiceActive()); // a free voice would have been found first
        usableVoicesToStealArray.add (voice);

        // Held and sustained voices count for protection; voices already released do not.
        if (! voice->isPlayingButReleased())
        {
            const auto note = voice->getCurrentlyPlayingNote();

            if (low == nullptr || note < low->getCurrentlyPlayingNote())
                low = voice;

            if (top == nullptr || note > top->getCurrentlyPlayingNote())
                top = voice;
        }
    }

    // Oldest first, so each search below returns the oldest voice that matches.
    std::sort (usableVoicesToStealArray.begin(), usableVoicesToStealArray.end(),
               [] (const SynthesiserVoice* a, const SynthesiserVoice* b) { return a->wasStartedBefore (*b); });

    // With a single held note, only that note is protected.
    if (top == low)
        top = nullptr;

    const auto unprotected = [low, top] (const SynthesiserVoice* voice) { return voice != low && voice != top; };

    // A voice already on the requested note is reused first, protected or not.
    for (auto* voice : usableVoicesToStealArray)
        if (voice->getCurrentlyPlayingNote() == midiNoteNumber)
            return voice;

    // Then the oldest released voice, then the oldest whose key is up, then the oldest unprotected
    // voice.
    for (auto* voice : usableVoicesToStealArray)
        if (unprotected (voice) && voice->isPlayingButReleased())
            return voice;

    for (auto* voice : usableVoicesToStealArray)
        if (unprotected (voice) && ! voice->isKeyDown())
            return voice;

    for (auto* voice : usableVoicesToStealArray)
        if (unprotected (voice))
            return voice;

    jassert (low != nullptr);
    // Reached only when every candidate is protected: with two voices playing 48 and 72, 72 is
    // taken and the lowest note is kept.
    return top != nullptr ? top : low;
}
