#pragma once

#include "PluginProcessor.h"

/** The patches the benchmark measures. The reference renders play them too, so that every
    measured case is also pinned sample for sample. */
namespace BenchmarkPatches
{
inline void defaultPatch (TavrelinAudioProcessor&) {}

/** The default patch with a 90 ms glide (mode "Always", every oscillator), as a player sets it. */
inline void glidingDefaultPatch (TavrelinAudioProcessor& p)
{
    *p.glideParameters.time = 90.0f;
}

/** The default patch with a glide barely longer than the host's rate can follow: each step moves
    the pitch about 1.78 times the distance left, past its note and back, ever closer. Below a host
    rate of about 35 kHz such a time (0.055 ms at 32 kHz, 0.08 ms at 22.05 kHz) is one the voice
    glides with; it depends on the rate, so the processor must know its rate when this is set. */
inline void swingingGlidePatch (TavrelinAudioProcessor& p)
{
    // A step of 2 pi / (time x voice rate), the voice running at twice the host's rate.
    *p.glideParameters.time = (float) (6283.1855 / (1.78 * 2.0 * p.getSampleRate()));
}

inline void threeShapedOscillators (TavrelinAudioProcessor& p)
{
    *p.oscillator1Parameters.waveshaper = 1;
    *p.oscillator1Parameters.shape = 0.7f;
    *p.oscillator2Parameters.power = true;
    *p.oscillator2Parameters.waveshaper = 4;
    *p.oscillator2Parameters.transpose = 7.0f;
    *p.oscillator3Parameters.power = true;
    *p.oscillator3Parameters.octave = -1;
}

inline void resonantDrivenFilter (TavrelinAudioProcessor& p)
{
    *p.filterParameters.type = 0;
    *p.filterParameters.cutoff = 1200.0f;
    *p.filterParameters.resonance = 0.7f;
    *p.filterParameters.drive = 12.0f;
}

/** The LFO and envelope 2 modulating several destinations, with the noise on. */
inline void modulated (TavrelinAudioProcessor& p)
{
    threeShapedOscillators (p);
    resonantDrivenFilter (p);
    *p.oscillator4Parameters.power = true;
    *p.lfoParameters.power = true;
    *p.lfoParameters.oscillatorsTranspose = 0.3f;
    *p.lfoParameters.oscillatorsPhase = 20.0f;
    *p.lfoParameters.filterCutoff = 30.0f;
    *p.lfoParameters.envelopesLevel = 20.0f;
    *p.envelope2Parameters.power = true;
    *p.envelope2Parameters.decay = 400.0f;
    *p.envelope2Parameters.sustain = 0.3f;
    *p.envelope2Parameters.oscillatorsShape = 30.0f;
    *p.envelope2Parameters.filterCutoff = 40.0f;
    *p.envelope2Parameters.lfoFrequency = 10.0f;
    *p.velocityParameters.power = true;
    *p.velocityParameters.filterCutoff = 20.0f;
}

/** One note held, or a phrase of sixteenth notes at 120 BPM, each released a quarter of a step
    after the next one starts, so that they overlap: MIDI for a rendering of numSamples at the
    given rate. */
inline juce::MidiBuffer phrase (bool legato, int numSamples, double rate)
{
    juce::MidiBuffer midi;

    if (! legato)
    {
        midi.addEvent (juce::MidiMessage::noteOn (1, 48, (juce::uint8) 100), 0);
        return midi;
    }

    const auto step = juce::roundToInt (rate * 0.125);
    const int notes[] = { 48, 55, 60, 63, 67, 63, 60, 55 };

    for (int i = 0, position = 0; position < numSamples; ++i, position += step)
    {
        const auto note = notes[i % 8];
        midi.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) 100), position);
        midi.addEvent (juce::MidiMessage::noteOff (1, note), juce::jmin (numSamples - 1, position + step + step / 4));
    }

    return midi;
}

/** A key pressed 10 ms after another that stays down, so that the note glides to it an octave
    up, and both are then held for the rest of the rendering. */
inline juce::MidiBuffer glideThenHold (double rate)
{
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 36, (juce::uint8) 100), 0);
    midi.addEvent (juce::MidiMessage::noteOn (1, 48, (juce::uint8) 100), juce::roundToInt (rate * 0.01));
    return midi;
}
} // namespace BenchmarkPatches
