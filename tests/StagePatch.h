#pragma once

#include "AudioMeasures.h"
#include "ProcessorHarness.h"

#include <cmath>
#include <utility>
#include <vector>

/** A processor playing a plain patch (oscillator 1 alone, a sine at level 0.5, filter off,
    envelopes ignoring velocity), which each test changes into the case it measures, and the
    measurements the stage tests share. Times are in seconds at the host rate. */
struct StagePatch
{
    explicit StagePatch (double rate = 44100.0, int blockSize = 512) : hostRate (rate), harness (rate, blockSize)
    {
        *p().filterParameters.power = false;
        *p().oscillator1Parameters.waveform = 0;
        *p().envelope1Parameters.sensitivity = 0.0f;
        *p().envelope2Parameters.sensitivity = 0.0f;
    }

    TavrelinAudioProcessor& p() { return harness.processor; }

    int samplesAt (double seconds) const { return juce::roundToInt (seconds * hostRate); }

    /** Renders after two silent blocks, so that every smoother has settled on the patch. */
    juce::AudioBuffer<float> play (double seconds, const std::vector<std::pair<double, juce::MidiMessage>>& events)
    {
        harness.render (2 * harness.blockSize);

        juce::MidiBuffer midi;
        for (const auto& [time, message] : events)
            midi.addEvent (message, samplesAt (time));

        return harness.render (samplesAt (seconds), midi);
    }

    juce::AudioBuffer<float> hold (int note, double seconds, int velocity = 127)
    {
        return play (seconds, { { 0.0, juce::MidiMessage::noteOn (1, note, (juce::uint8) velocity) } });
    }

    /** The amplitude of one frequency between two times (a single-bin Fourier transform). */
    double amplitude (const juce::AudioBuffer<float>& audio, double frequency, double from, double to) const
    {
        const auto start = samplesAt (from);
        return sineAmplitude (audio, hostRate, frequency, start, samplesAt (to) - start);
    }

    /** The mean frequency of the tone between two times. */
    double frequency (const juce::AudioBuffer<float>& audio, double from, double to) const
    {
        return frequencyBetween (audio, hostRate, from, to);
    }

    double hostRate;
    ProcessorHarness harness;
};

inline double decibels (double ratio) { return 20.0 * std::log10 (ratio); }

inline bool isFinite (const juce::AudioBuffer<float>& audio)
{
    for (int channel = 0; channel < audio.getNumChannels(); ++channel)
        for (int n = 0; n < audio.getNumSamples(); ++n)
            if (! std::isfinite (audio.getSample (channel, n)))
                return false;

    return true;
}
