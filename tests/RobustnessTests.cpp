#include <gtest/gtest.h>

#include "StagePatch.h"

namespace
{
/** Every parameter at a random value of its range, a third of them at one of its ends. */
void randomise (TavrelinAudioProcessor& processor, juce::Random& random)
{
    for (auto* parameter : processor.getParameters())
    {
        const auto choice = random.nextInt (6);
        const auto value = choice == 0 ? 0.0f : choice == 1 ? 1.0f : random.nextFloat();
        parameter->setValueNotifyingHost (value);
    }
}

/** Notes, releases, bends, pressure and controllers at random places. */
juce::MidiBuffer randomMidi (juce::Random& random, int numSamples)
{
    juce::MidiBuffer midi;

    for (int i = 0; i < 40; ++i)
    {
        const auto position = random.nextInt (numSamples);
        const auto note = random.nextInt (128);

        switch (random.nextInt (6))
        {
            case 0:
            case 1: midi.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) random.nextInt (128)), position); break;
            case 2: midi.addEvent (juce::MidiMessage::noteOff (1, note), position); break;
            case 3: midi.addEvent (juce::MidiMessage::pitchWheel (1, random.nextInt (16384)), position); break;
            case 4: midi.addEvent (juce::MidiMessage::channelPressureChange (1, random.nextInt (128)), position); break;
            default: midi.addEvent (juce::MidiMessage::controllerEvent (1, random.nextInt (4), random.nextInt (128)), position); break;
        }
    }

    return midi;
}

struct Sweep : ::testing::TestWithParam<double> {};

TEST_P (Sweep, RandomPatchesStayFiniteAndBounded)
{
    const auto rate = GetParam();
    juce::Random random ((juce::int64) rate);

    for (const auto blockSize : { 1, 13, 256, 4096 })
    {
        for (int trial = 0; trial < 3; ++trial)
        {
            StagePatch patch (rate, blockSize);
            randomise (patch.p(), random);
            // Keep the notes short enough to hear their ends within the rendering.
            const auto numSamples = patch.samplesAt (blockSize == 1 ? 0.1 : 0.4);
            const auto audio = patch.harness.render (numSamples, randomMidi (random, numSamples));

            ASSERT_TRUE (isFinite (audio)) << "block size " << blockSize << ", trial " << trial;
            // Full resonance can raise the signal a hundredfold; the output gain adds 12 dB.
            EXPECT_LT (audio.getMagnitude (0, numSamples), 2000.0f) << "block size " << blockSize << ", trial " << trial;
        }
    }
}

INSTANTIATE_TEST_SUITE_P (Robustness, Sweep, ::testing::Values (16000.0, 22050.0, 44100.0, 48000.0, 96000.0, 192000.0));
} // namespace
