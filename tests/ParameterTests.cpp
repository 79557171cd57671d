/*
 * Checks the processor's 142 parameters as a host and the editor meet them: identifiers, names,
 * framework kinds, defaults, step counts, skews, text parsing and non-finite values from a host.
 * The helpers in the anonymous namespace turn a one-based identifier into the parameter at index
 * id - 1, turn its normalised value back into a plain one, and flatten the sixteen parameter
 * groups into one list, so a test can compare that list with getParameters. Each test builds its
 * own TavrelinAudioProcessor, so no parameter value passes from one test to the next.
 */
#include <gtest/gtest.h>

#include "PluginProcessor.h"

#include <cmath>
#include <limits>
#include <set>

namespace
{
/** Every group member pointer, in group order then member order. */
std::vector<juce::AudioProcessorParameter*> groupMembers (TavrelinAudioProcessor& p)
{
    std::vector<juce::AudioProcessorParameter*> result;
    // Generic lambda, so group types with different members and member counts can share it;
    // members() is unpacked with std::apply, so it must return a tuple-like set of pointers.
    const auto collect = [&result] (auto& group)
    {
        // The comma fold pushes the pointers left to right, which keeps each group's own member
        // order in the result.
        std::apply ([&result] (auto*... parameter) { (result.push_back (parameter), ...); }, group.members());
    };

    // The order of these calls is the order of the result, and the group test below expects it to
    // equal identifier order, so a new group must be collected where its identifiers fall.
    collect (p.voicingParameters);      collect (p.glideParameters);
    collect (p.oscillator1Parameters);  collect (p.oscillator2Parameters);
    collect (p.oscillator3Parameters);  collect (p.oscillator4Parameters);
    collect (p.filterParameters);       collect (p.outputParameters);
    collect (p.envelope1Parameters);    collect (p.envelope2Parameters);
    collect (p.lfoParameters);          collect (p.pitchwheelParameters);
    collect (p.velocityParameters);     collect (p.aftertouchParameters);
    collect (p.controller1Parameters);  collect (p.controller2Parameters);
    return result;
}

juce::RangedAudioParameter& parameter (TavrelinAudioProcessor& p, int id)
{
    // Identifiers are the strings "1" to "142" while getParameters is zero-based, so identifier 34
    // is index 33; id must lie in 1 to 142 and name a ranged parameter.
    return *dynamic_cast<juce::RangedAudioParameter*> (p.getParameters()[id - 1]);
}

float plainValue (TavrelinAudioProcessor& p, int id)
{
    auto& param = parameter (p, id);
    // getValue is normalised to 0..1; convertFrom0to1 maps it back onto the plain range, so the
    // filter cutoff at the top of its travel reads as 20000.
    return param.convertFrom0to1 (param.getValue());
}
} // namespace

TEST (Parameters, RegisteredInIdentifierOrderWithTheirNames)
{
    TavrelinAudioProcessor p;
    const auto& params = p.getParameters();

    // The 142 here is repeated in the name count and in the group test, so adding a parameter
    // means changing all of them.
    ASSERT_EQ (params.size(), 142);
    EXPECT_EQ (params[0]->getName (100), "Voicing | Transpose");
    // Index 33 is identifier 34, which the defaults test below expects at 20000.
    EXPECT_EQ (params[33]->getName (100), "Filter | Cutoff");
    EXPECT_EQ (params[141]->getName (100), "Controller 2 > Envelope 2 Level");
    EXPECT_EQ (params[90]->getName (100), "Controller | PB +");
    EXPECT_EQ (params[91]->getName (100), "Controller | PB -");

    std::set<juce::String> names;
    // Checks every parameter against its position: the identifier string is the index plus one,
    // getParameterIndex matches, and all are automatable, not meta, and without a label.
    for (int index = 0; index < params.size(); ++index)
    {
        auto& ranged = *dynamic_cast<juce::RangedAudioParameter*> (params[index]);
        EXPECT_EQ (ranged.getParameterID(), juce::String (index + 1));
        EXPECT_EQ (ranged.getParameterIndex(), index);
        EXPECT_TRUE (ranged.isAutomatable());
        EXPECT_FALSE (ranged.isMetaParameter());
        EXPECT_TRUE (ranged.getLabel().isEmpty());
        // A set keeps one copy of each name, so any duplicate name leaves fewer than 142 entries.
        names.insert (ranged.getName (100));
    }
    EXPECT_EQ (names.size(), 142u) << "parameter names must be unique";

    // Index 38 + n - 1 gives indices 38 to 41, that is identifiers 39 to 42; for n = 1 the name
    // must be "Filter | Oscillator 1".
    for (int n = 1; n <= 4; ++n)
        EXPECT_EQ (params[38 + n - 1]->getName (100), "Filter | Oscillator " + juce::String (n));
}

TEST (Parameters, KindsAreTheFrameworkClassesInTheirNumbers)
{
    TavrelinAudioProcessor p;
    int bools = 0, floats = 0, skewed = 0, ints = 0, choices = 0;

    for (auto* param : p.getParameters())
    {
        // Each parameter lands in exactly one bucket, and 63 + 54 + 11 + 5 + 9 = 142, so a
        // parameter of any other class would make a count fall short.
        if (dynamic_cast<juce::AudioParameterBool*> (param) != nullptr)
            ++bools;
        else if (auto* f = dynamic_cast<juce::AudioParameterFloat*> (param))
            ++(f->range.interval == 0.0f ? skewed : floats);
        else if (dynamic_cast<juce::AudioParameterInt*> (param) != nullptr)
            ++ints;
        else if (dynamic_cast<juce::AudioParameterChoice*> (param) != nullptr)
            ++choices;
    }

    EXPECT_EQ (bools, 63);
    EXPECT_EQ (floats, 54);
    EXPECT_EQ (skewed, 11);
    EXPECT_EQ (ints, 5);
    EXPECT_EQ (choices, 9);
}

TEST (Parameters, DefaultsOfANewProcessor)
{
    TavrelinAudioProcessor p;

    // Pairs of identifier and expected plain value; for example identifier 44, the output gain,
    // starts at 0 dB and identifier 34, the cutoff, at 20000.
    const std::vector<std::pair<int, float>> defaults {
        { 1, 0.0f }, { 2, 0.0f }, { 3, 0.0f }, { 4, 0.0f }, { 5, 1.0f }, { 8, 1.0f }, { 12, 2.0f }, { 13, 0.0f },
        { 14, 0.5f }, { 15, 0.5f }, { 16, 0.0f }, { 20, 2.0f }, { 24, 0.0f }, { 28, 1.0f }, { 30, 0.0f },
        { 32, 1.0f }, { 33, 0.0f }, { 34, 20000.0f }, { 35, 0.0f }, { 36, 0.0f }, { 37, 1.0f }, { 38, 1.0f },
        { 43, 0.0f }, { 44, 0.0f }, { 45, 1.0f }, { 46, 0.5f }, { 49, 1.0f }, { 51, 1.0f }, { 52, 0.0f },
        { 58, 1.0f }, { 60, 1.0f }, { 69, 0.0f }, { 70, 1.0f }, { 71, 0.5f }, { 72, 51.73f }, { 74, 0.5f },
        { 75, 1.0f }, { 76, 0.0f }, { 78, 0.0f }, { 91, 2.0f }, { 92, -2.0f }, { 93, 0.0f }, { 104, 0.0f },
        { 117, 0.0f }, { 118, 0.0f }, { 129, 0.0f }, { 130, 0.0f }, { 142, 1.0f }
    };

    for (const auto& [id, expected] : defaults)
    {
        // The tolerance of 1.0e-3 leaves room for the float round trip through the normalised
        // range, as for 51.73 at identifier 72.
        EXPECT_NEAR (plainValue (p, id), expected, 1.0e-3f) << "parameter " << id;
        // Also checks that the listed ones sit exactly at their declared default, not merely near
        // the expected plain value.
        EXPECT_NEAR (parameter (p, id).getDefaultValue(), parameter (p, id).getValue(), 1.0e-6f) << "parameter " << id;
    }

    // Every parameter starts at its own default.
    for (auto* param : p.getParameters())
        EXPECT_FLOAT_EQ (param->getValue(), param->getDefaultValue()) << param->getName (100);
}

TEST (Parameters, SnappingAndSteps)
{
    TavrelinAudioProcessor p;

    *p.oscillator1Parameters.transpose = 0.123f;
    // Transpose snaps to a step of 0.01, so 0.123 is stored as 0.12.
    EXPECT_NEAR (p.oscillator1Parameters.transpose->get(), 0.12f, 1.0e-6f);

    *p.glideParameters.time = 1234.5f;
    // 1234.5 comes back within 0.01, so glide time is not snapped to whole units at this point of
    // its range.
    EXPECT_NEAR (p.glideParameters.time->get(), 1234.5f, 1.0e-2f);

    // Pairs of identifier and getNumSteps; identifier 129, controller 2's CC number, and
    // identifier 117 each report 128 steps.
    const std::vector<std::pair<int, int>> steps { { 9, 5 }, { 117, 128 }, { 129, 128 }, { 13, 8 }, { 21, 8 },
                                                   { 70, 6 }, { 12, 4 }, { 33, 4 }, { 3, 2 }, { 78, 2 }, { 2, 2 } };
    for (const auto& [id, count] : steps)
        EXPECT_EQ (parameter (p, id).getNumSteps(), count) << "parameter " << id;

    // The choice texts at index 4 differ between oscillator 1 and oscillator 2, so the two cannot
    // share one list.
    EXPECT_EQ (p.oscillator1Parameters.waveshaper->choices[4], "2 : PM");
    EXPECT_EQ (p.oscillator2Parameters.waveshaper->choices[4], "1 : PM");
    EXPECT_EQ (p.lfoParameters.waveform->choices[5], "Random");
    EXPECT_EQ (p.lfoParameters.amplitudeType->choices[1], "0 to 1");
}

TEST (Parameters, OutputGainSkewFavoursTheTop)
{
    TavrelinAudioProcessor p;
    auto& gain = *p.outputParameters.gain;

    // The range runs from -100 to 12, 112 dB in all, and 0 dB lies 100 dB above the bottom; with
    // the framework's skew the normalised position is (100 / 112) ^ 6.00054, about 0.507, so the
    // top 12 dB take half the travel.
    EXPECT_NEAR (gain.convertTo0to1 (0.0f), std::pow (100.0f / 112.0f, 6.00054f), 1.0e-4f);
    EXPECT_NEAR (gain.convertTo0to1 (0.0f), 0.507f, 1.0e-3f);
    // Halfway along the travel is only about -0.22 dB, the other face of the same skew.
    EXPECT_NEAR (gain.convertFrom0to1 (0.5f), -0.22f, 0.01f);
    EXPECT_FLOAT_EQ (gain.convertFrom0to1 (0.0f), -100.0f);
    EXPECT_FLOAT_EQ (gain.convertFrom0to1 (1.0f), 12.0f);

    // Times, cutoff and LFO rate give most of the travel to their low end.
    EXPECT_GT (p.filterParameters.cutoff->convertTo0to1 (1000.0f), 0.5f);
    // More than half of the attack travel lies below 1000; the cutoff check above it works the
    // same way.
    EXPECT_GT (p.envelope1Parameters.attack->convertTo0to1 (1000.0f), 0.5f);
    // A skew below 1 gives the low frequencies most of the travel.
    EXPECT_NEAR (p.lfoParameters.frequency->range.skew, 0.3003f, 1.0e-6f);
}

TEST (Parameters, AHostsTextThatBeginsWithNoNumberReadsAsZero)
{
    TavrelinAudioProcessor p;

    // The framework reads all of these as numbers that are not finite.
    for (const auto* text : { "nan", "-nan", "NaN", " nan", "nan Hz", "inf", "-inf", "Infinity" })
    {
        for (auto* param : p.getParameters())
        {
            SCOPED_TRACE ("\"" + juce::String (text) + "\" for " + param->getName (100));
            // Each text is tried on every parameter, whatever its kind.
            const auto normalised = param->getValueForText (text);
            // ASSERT stops at the first non-finite result, since the checks after it would only
            // repeat it.
            ASSERT_TRUE (std::isfinite (normalised));

            if (auto* number = dynamic_cast<juce::AudioParameterFloat*> (param))
            {
                // Float parameters read such text as plain 0, converted and limited to their
                // range: the output gain gives about 0.507, and a range that starts above 0, such
                // as the cutoff's, gives 0.
                EXPECT_EQ (normalised, number->convertTo0to1 (0.0f));
            }
        }
    }

    // A text that begins with a number reads as that number, limited to the range.
    juce::RangedAudioParameter& cutoff = *p.filterParameters.cutoff;
    EXPECT_EQ (cutoff.getValueForText ("440 Hz"), cutoff.convertTo0to1 (440.0f));
    // " -.5e3" parses as -500, below the cutoff range, so it is limited to the bottom, 0.
    EXPECT_EQ (cutoff.getValueForText (" -.5e3"), 0.0f);
    // "1e999" overflows to infinity and is limited to the top, 1.
    EXPECT_EQ (cutoff.getValueForText ("1e999"), 1.0f);
}

TEST (Parameters, AHostsValueThatIsNotANumberLeavesEveryParameterAsItWas)
{
    constexpr auto nan = std::numeric_limits<float>::quiet_NaN();
    constexpr auto infinity = std::numeric_limits<float>::infinity();

    // The framework limits an infinite normalised value to the nearest end of the range.
    const struct { float value; bool kept; } cases[] { { nan, true }, { -nan, true }, { infinity, false }, { -infinity, false } };

    for (const auto& c : cases)
    {
        // Each value is tried both at the default and after a move to 0.3, so "kept" cannot pass
        // merely because the default happens to equal the result.
        for (const auto moved : { false, true })
        {
            // A new processor for every pairing, so a value left by an earlier pass cannot hide a
            // change.
            TavrelinAudioProcessor p;

            for (auto* param : p.getParameters())
            {
                SCOPED_TRACE (juce::String (c.value) + (moved ? " after a move" : " at the default") + " for " + param->getName (100));

                if (moved)
                    param->setValueNotifyingHost (0.3f);

                const auto before = param->getValue();
                param->setValueNotifyingHost (c.value);

                // NaN in either sign must leave the value exactly as before; an infinity only has
                // to land inside 0 to 1.
                if (c.kept)
                {
                    EXPECT_EQ (param->getValue(), before);
                }
                else
                {
                    EXPECT_GE (param->getValue(), 0.0f);
                    EXPECT_LE (param->getValue(), 1.0f);
                }
            }
        }
    }
}

TEST (ParameterGroups, MembersAreTheProcessorsParametersInIdentifierOrder)
{
    TavrelinAudioProcessor p;
    const auto members = groupMembers (p);
    const auto& params = p.getParameters();

    ASSERT_EQ (members.size(), 142u);
    // A set of the pointers: if a parameter sat in two groups, or a group repeated one, there
    // would be fewer than 142.
    std::set<juce::AudioProcessorParameter*> distinct (members.begin(), members.end());
    EXPECT_EQ (distinct.size(), 142u);

    for (size_t index = 0; index < members.size(); ++index)
    {
        ASSERT_NE (members[index], nullptr);
        // Compares pointers, so each group member must be the very object the processor
        // registered, at the index of its identifier.
        EXPECT_EQ (members[index], params[(int) index]) << "identifier " << index + 1;
    }

    // Spot checks that tie named members to identifiers, so a member moved between fields shows up
    // even if the overall order still holds.
    EXPECT_EQ (p.outputParameters.gain->getParameterID(), "44");
    EXPECT_EQ (p.envelope2Parameters.lfoLevel->getParameterID(), "68");
    EXPECT_EQ (p.lfoParameters.envelope2Level->getParameterID(), "90");
    EXPECT_EQ (p.controller2Parameters.ccNumber->getParameterID(), "129");
}
