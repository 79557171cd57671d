/*
 * Resets every parameter of the processor to its factory default, one group at a time in a fixed
 * order, then sets program 0's name to an empty string. Each group lists its parameters as a tuple
 * of pointers. An overload for each parameter type converts the stored float default into that
 * type.
 */
#include "FactoryDefaults.h"

#include "PluginProcessor.h"

namespace
{
float defaultOf (const juce::AudioProcessorParameterWithID& parameter) noexcept
{
    // The parameter ID is read as a number that indexes the spec table; an ID with no leading
    // digits reads as 0.
    return parameterSpec (parameter.getParameterID().getIntValue()).defaultValue;
}

void assignDefault (juce::AudioParameterFloat* parameter) { *parameter = defaultOf (*parameter); }
// A default of 0.5 or more switches the parameter on; for example, 0.5 gives true and 0.4 gives
// false.
void assignDefault (juce::AudioParameterBool* parameter) { *parameter = defaultOf (*parameter) >= 0.5f; }
// Whole-number and choice defaults are rounded, so 2.4 gives 2.
void assignDefault (juce::AudioParameterInt* parameter) { *parameter = juce::roundToInt (defaultOf (*parameter)); }
void assignDefault (juce::AudioParameterChoice* parameter) { *parameter = juce::roundToInt (defaultOf (*parameter)); }

// Every group restores in the order its members() tuple lists, except the LFO. For an
// LFOParameters argument the plain overload below is preferred over this template.
template <typename Group>
auto restoreOrder (Group& group) noexcept
{
    return group.members();
}

/** The LFO's level and reset point come back before its fade-in and its switches: hosts that
    record a reset as automation have always seen the LFO in this order. */
auto restoreOrder (LFOParameters& lfo) noexcept
{
    return std::tuple_cat (std::tie (lfo.power, lfo.waveform, lfo.pulsewidth, lfo.frequency, lfo.level,
                                     lfo.resetPoint, lfo.fadeIn, lfo.synchronize, lfo.reset, lfo.amplitudeType),
                           lfo.destinations());
}

template <typename... Groups>
void restoreGroups (Groups&... groups)
{
    const auto restoreGroup = [] (auto& group)
    {
        // The comma fold assigns the tuple's parameters left to right, and the outer fold takes
        // the groups in argument order.
        std::apply ([] (auto*... parameter) { (assignDefault (parameter), ...); }, restoreOrder (group));
    };

    (restoreGroup (groups), ...);
}
} // namespace

void restoreFactoryDefaults (TavrelinAudioProcessor& processor)
{
    restoreGroups (processor.voicingParameters, processor.glideParameters,
                   processor.oscillator1Parameters, processor.oscillator2Parameters,
                   processor.oscillator3Parameters, processor.oscillator4Parameters,
                   processor.filterParameters, processor.outputParameters,
                   processor.envelope1Parameters, processor.envelope2Parameters,
                   processor.lfoParameters, processor.pitchwheelParameters,
                   processor.velocityParameters, processor.aftertouchParameters,
                   processor.controller1Parameters, processor.controller2Parameters);

    processor.changeProgramName (0, {});
}
