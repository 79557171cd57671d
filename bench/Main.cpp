// Renders representative patches through the processor, as a host would, and prints the CPU
// time each second of audio costs and the realtime factor. Run from a Release build.

#include "PluginProcessor.h"

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <iostream>
#include <optional>
#include <vector>

namespace
{
const char* const usage = "Usage: tavrelin-bench [seconds]\n"
                          "Renders each case for the given seconds of audio (1 to 600, 20 by default) and prints\n"
                          "the CPU time per second of audio and the realtime factor.\n";

/** Seconds of audio per case: a plain number, long enough to measure and short enough to finish. */
std::optional<double> parseSeconds (const char* text)
{
    char* end = nullptr;
    const auto value = std::strtod (text, &end);

    if (end == text || *end != '\0' || ! std::isfinite (value) || value < 1.0 || value > 600.0)
        return std::nullopt;

    return value;
}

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

/** The events of each block of the rendering, positioned within the block as a host hands them over. */
std::vector<juce::MidiBuffer> splitIntoBlocks (const juce::MidiBuffer& midi, int numSamples, int blockSize)
{
    std::vector<juce::MidiBuffer> blocks ((size_t) ((numSamples + blockSize - 1) / blockSize));

    for (const auto metadata : midi)
        blocks[(size_t) (metadata.samplePosition / blockSize)].addEvent (metadata.data, metadata.numBytes,
                                                                          metadata.samplePosition % blockSize);

    return blocks;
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
    // Cut up before the clock starts, so that the time measured is the plug-in's alone.
    auto blockMidi = splitIntoBlocks (phrase (legato, numSamples, rate), numSamples, blockSize);
    juce::AudioBuffer<float> block (2, blockSize);

    const auto start = std::clock();

    for (auto& midi : blockMidi)
        processor.processBlock (block, midi);

    return (double) (std::clock() - start) / CLOCKS_PER_SEC;
}
} // namespace

int main (int argc, char* argv[])
{
    juce::ScopedJuceInitialiser_GUI juce;

    if (argc == 2 && (juce::String (argv[1]) == "--help" || juce::String (argv[1]) == "-h"))
    {
        std::cout << usage;
        return 0;
    }

    const auto seconds = argc == 2 ? parseSeconds (argv[1]) : std::optional<double> (20.0);

    if (argc > 2 || ! seconds.has_value())
    {
        std::cerr << usage;
        return 2;
    }

    const Patch patches[] = { { "default patch", [] (TavrelinAudioProcessor&) {} },
                              { "three shaped oscillators", threeShapedOscillators },
                              { "LP24, resonance, drive", resonantDrivenFilter },
                              { "LFO + envelope 2 modulating", modulated } };

    std::cout << "Seconds of audio per case: " << *seconds << "\n"
              << juce::String ("patch").paddedRight (' ', 30) << juce::String ("notes").paddedRight (' ', 8)
              << "rate    ms CPU per s   realtime x\n";

    for (const auto& patch : patches)
    {
        for (const auto legato : { false, true })
        {
            for (const auto rate : { 44100.0, 48000.0 })
            {
                // A clock too coarse to see the work must not make the realtime factor infinite.
                const auto cpu = juce::jmax (1.0e-6, cpuSecondsFor (patch, legato, rate, *seconds));
                std::cout << juce::String (patch.name).paddedRight (' ', 30)
                          << juce::String (legato ? "legato" : "held").paddedRight (' ', 8)
                          << juce::String (rate / 1000.0, 1).paddedRight (' ', 8)
                          << juce::String (1000.0 * cpu / *seconds, 2).paddedLeft (' ', 10)
                          << juce::String (juce::roundToInt (*seconds / cpu)).paddedLeft (' ', 13) << "\n";
            }
        }
    }

    return 0;
}
