#include <gtest/gtest.h>

#include "StagePatch.h"

#include <limits>
#include <optional>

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

//==============================================================================
/** Puts a framework parameter that takes any value in the place of one of the voice's, as if a
    value had got past the plug-in's own parameters; puts the plug-in's back when it goes. */
class StandIn
{
public:
    explicit StandIn (juce::AudioParameterFloat*& memberToReplace)
        : member (memberToReplace), original (memberToReplace),
          parameter (juce::ParameterID { "standIn", 0 }, "Stand-in", original->range, original->get())
    {
        member = &parameter;
    }

    ~StandIn() { member = original; }

private:
    juce::AudioParameterFloat*& member;
    juce::AudioParameterFloat* const original;
    juce::AudioParameterFloat parameter;
};

TEST (PitchValues, NotANumberNeverSilencesTheNotesThatFollow)
{
    using Member = juce::AudioParameterFloat*& (*) (TavrelinAudioProcessor&);

    // Each value with the wheel position that puts it to work and a normal value to return to.
    const struct { const char* name; Member member; int wheel; float normal; } values[] {
        { "Voicing | Transpose", [] (TavrelinAudioProcessor& p) -> auto& { return p.voicingParameters.transpose; }, 8192, 0.0f },
        { "Controller | PB +", [] (TavrelinAudioProcessor& p) -> auto& { return p.pitchwheelParameters.bendUp; }, 16383, 2.0f },
        { "Controller | PB -", [] (TavrelinAudioProcessor& p) -> auto& { return p.pitchwheelParameters.bendDown; }, 0, -2.0f },
    };

    for (const auto& v : values)
    {
        for (const auto slipsPastTheParameter : { false, true })
        {
            SCOPED_TRACE (juce::String (v.name) + (slipsPastTheParameter ? ", got past the parameter" : ", sent by the host"));

            // The filter keeps whatever it is given in its state: a number that is not one would stay.
            StagePatch patch;
            *patch.p().filterParameters.power = true;
            auto& member = v.member (patch.p());
            std::optional<StandIn> standIn;

            if (slipsPastTheParameter)
                standIn.emplace (member);

            juce::MidiBuffer held;
            held.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
            held.addEvent (juce::MidiMessage::pitchWheel (1, v.wheel), 0);
            auto audio = patch.harness.render (patch.samplesAt (0.1), held);
            EXPECT_TRUE (isFinite (audio));

            // A bend range is read again at the next wheel message.
            member->setValueNotifyingHost (std::numeric_limits<float>::quiet_NaN());
            juce::MidiBuffer wheel;
            wheel.addEvent (juce::MidiMessage::pitchWheel (1, v.wheel), 0);
            audio = patch.harness.render (patch.samplesAt (0.1), wheel);
            EXPECT_TRUE (isFinite (audio));

            *member = v.normal;
            juce::MidiBuffer next;
            next.addEvent (juce::MidiMessage::noteOff (1, 60), 0);
            next.addEvent (juce::MidiMessage::noteOn (1, 64, (juce::uint8) 100), patch.samplesAt (0.1));
            audio = patch.harness.render (patch.samplesAt (0.4), next);

            EXPECT_TRUE (isFinite (audio));
            EXPECT_GT (audio.getRMSLevel (0, patch.samplesAt (0.2), patch.samplesAt (0.2)), 0.05f);
        }
    }
}
} // namespace
