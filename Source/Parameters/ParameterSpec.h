#pragma once

#include <array>

/** How a parameter is created and how it is encoded in the saved state. */
enum class ParameterKind
{
    boolean,        // juce::AudioParameterBool
    stepped,        // juce::AudioParameterFloat, linear with a 0.01 interval
    continuous,     // juce::AudioParameterFloat from a skewed range with no interval
    integer,        // juce::AudioParameterInt
    choice          // juce::AudioParameterChoice
};

/** The seven choice lists, in the order the processor fills them. */
enum class ChoiceList
{
    none,
    waveforms,
    lfoWaveforms,
    oscillator1Waveshapers,
    oscillator2Waveshapers,
    filterTypes,
    glideModes,
    lfoAmplitudeTypes
};

/** One row of the parameter table. For a choice, defaultValue is the index of its entry. */
struct ParameterSpec
{
    int id;
    const char* name;
    ParameterKind kind;
    float minimum;
    float maximum;
    float skew;
    float defaultValue;
    ChoiceList choices;

    /** What a saved state without this parameter's attribute restores. Only the two
        controller power switches differ from their defaults: old states predate them and
        had the controllers always active. */
    float missingStateValue;
};

constexpr int numParameters = 142;

/** Every parameter of the plug-in, in identifier order: row n - 1 describes identifier "n". */
extern const std::array<ParameterSpec, numParameters> parameterSpecs;

/** The row of the parameter with the given identifier (1 to 142). */
const ParameterSpec& parameterSpec (int id) noexcept;
