#pragma once

#include "PluginProcessor.h"

#include <optional>

/** A host play head that reports a position, optionally with a tempo. */
class TestPlayHead final : public juce::AudioPlayHead
{
public:
    juce::Optional<PositionInfo> getPosition() const override
    {
        if (! hasPosition)
            return {};

        PositionInfo info;
        if (bpm.has_value())
            info.setBpm (*bpm);
        return info;
    }

    bool hasPosition = true;
    std::optional<double> bpm = 120.0;
};

/** Drives a processor in-process the way a host does: prepared, with a play head, block by block. */
struct ProcessorHarness
{
    explicit ProcessorHarness (double sampleRate = 44100.0, int maximumBlockSize = 512, int numChannels = 2)
        : blockSize (maximumBlockSize)
    {
        processor.setPlayHead (&playHead);
        processor.setPlayConfigDetails (0, numChannels, sampleRate, maximumBlockSize);
        processor.prepareToPlay (sampleRate, maximumBlockSize);
    }

    /** Renders numSamples in blocks of at most the prepared size; each MIDI event is placed at
        its absolute sample position in the rendering. */
    juce::AudioBuffer<float> render (int numSamples, const juce::MidiBuffer& midi = {})
    {
        juce::AudioBuffer<float> output (processor.getTotalNumOutputChannels(), numSamples);
        juce::AudioBuffer<float> block (processor.getTotalNumOutputChannels(), blockSize);

        for (int start = 0; start < numSamples; start += blockSize)
        {
            const auto length = std::min (blockSize, numSamples - start);
            block.setSize (block.getNumChannels(), length, false, false, true);

            juce::MidiBuffer blockMidi;
            blockMidi.addEvents (midi, start, length, -start);

            processor.processBlock (block, blockMidi);

            for (int channel = 0; channel < output.getNumChannels(); ++channel)
                output.copyFrom (channel, start, block, channel, 0, length);
        }

        return output;
    }

    int blockSize;
    TestPlayHead playHead;
    TavrelinAudioProcessor processor;
};
