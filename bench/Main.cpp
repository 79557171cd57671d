// Renders representative patches through the processor, as a host would, and prints the CPU
// time each second of audio costs and the realtime factor. Run from a Release build.

#include "PluginProcessor.h"

#include <ctime>
#include <functional>
#include <iostream>

namespace
{
class BenchPlayHead final : public juce::AudioPlayHead
{
public:
    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setBpm (120.0);
        return info;
    }
};

struct Patch
{
    const char* name;
    std::function<void (TavrelinAudioProcessor&)> setUp;
};

void threeShapedOscillators (TavrelinAudioProcessor& p)
{
    *p.oscillator1Parameters.waveshaper = 1;
    *p.oscillator1Parameters.shape = 0.7f;
    *p.oscillator2Parameters.power = true;
    *p.oscillator2Parameters.waveshaper = 4;
    *p.oscillator2Parameters.transpose = 7.0f;
    *p.oscillator3Parameters.power = true;
    *p.oscillator3Parameters.octave = -1;
}

void resonantDrivenFilter (TavrelinAudioProcessor& p)
{
    *p.filterParameters.type = 0;
    *p.filterParameters.cutoff = 1200.0f;
    *p.filterParameters.resonance = 0.7f;
    *p.filterParameters.drive = 12.0f;
}

void modulated (TavrelinAudioProcessor& p)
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

/** One note held for the whole rendering, or a legato phrase of sixteenth notes at 120 BPM. */
juce::MidiBuffer phrase (bool legato, int numSamples, double rate)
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

/** CPU seconds spent rendering the given seconds of audio in blocks of 512. */
double cpuSecondsFor (const Patch& patch, bool legato, double rate, double seconds)
{
    constexpr int blockSize = 512;
    BenchPlayHead playHead;
    TavrelinAudioProcessor processor;
    processor.setPlayHead (&playHead);
    processor.setPlayConfigDetails (0, 2, rate, blockSize);
    patch.setUp (processor);
    *processor.glideParameters.time = legato ? 60.0f : 0.0f;
    processor.prepareToPlay (rate, blockSize);

    const auto numSamples = juce::roundToInt (seconds * rate);
    const auto midi = phrase (legato, numSamples, rate);
    juce::AudioBuffer<float> block (2, blockSize);
    juce::MidiBuffer blockMidi;

    const auto start = std::clock();

    for (int position = 0; position < numSamples; position += blockSize)
    {
        blockMidi.clear();
        for (const auto metadata : midi)
            if (metadata.samplePosition >= position && metadata.samplePosition < position + blockSize)
                blockMidi.addEvent (metadata.getMessage(), metadata.samplePosition - position);

        processor.processBlock (block, blockMidi);
    }

    return (double) (std::clock() - start) / CLOCKS_PER_SEC;
}
} // namespace

int main (int argc, char* argv[])
{
    juce::ScopedJuceInitialiser_GUI juce;
    const auto seconds = argc > 1 ? juce::jmax (1.0, std::atof (argv[1])) : 20.0;

    const Patch patches[] = { { "default patch", [] (TavrelinAudioProcessor&) {} },
                              { "three shaped oscillators", threeShapedOscillators },
                              { "LP24, resonance, drive", resonantDrivenFilter },
                              { "LFO + envelope 2 modulating", modulated } };

    std::cout << "Seconds of audio per case: " << seconds << "\n"
              << juce::String ("patch").paddedRight (' ', 30) << juce::String ("notes").paddedRight (' ', 8)
              << "rate    ms CPU per s   realtime x\n";

    for (const auto& patch : patches)
    {
        for (const auto legato : { false, true })
        {
            for (const auto rate : { 44100.0, 48000.0 })
            {
                const auto cpu = cpuSecondsFor (patch, legato, rate, seconds);
                std::cout << juce::String (patch.name).paddedRight (' ', 30)
                          << juce::String (legato ? "legato" : "held").paddedRight (' ', 8)
                          << juce::String (rate / 1000.0, 1).paddedRight (' ', 8)
                          << juce::String (1000.0 * cpu / seconds, 2).paddedLeft (' ', 10)
                          << juce::String (juce::roundToInt (seconds / cpu)).paddedLeft (' ', 13) << "\n";
            }
        }
    }

    return 0;
}
