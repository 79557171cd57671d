/*
 * Holds the constant table that describes every plug-in parameter, one row per identifier, and the
 * lookup by identifier. Small constexpr helpers fill the ParameterSpec aggregate for each kind, so
 * each row states only what differs. They set missingStateValue equal to the default unless a
 * boolean row names it separately. The table is indexed by identifier minus one, and the groups
 * take its rows consecutively, so row position, identifier and group member order all have to stay
 * in step.
 */
#include "ParameterSpec.h"

#include <juce_core/juce_core.h>

namespace
{
constexpr ParameterSpec boolean (int id, const char* name, bool defaultOn, bool missingOn) noexcept
{
    const auto value = defaultOn ? 1.0f : 0.0f;
    return { id, name, ParameterKind::boolean, 0.0f, 1.0f, 1.0f, value, ChoiceList::none, missingOn ? 1.0f : 0.0f };
}

// The usual switch: a state without the attribute restores the default.
constexpr ParameterSpec boolean (int id, const char* name, bool defaultOn) noexcept
{
    return boolean (id, name, defaultOn, defaultOn);
}

// Skew is fixed at 1, so the range is linear, and the missing-state value is the default; for
// example, identifier 1 runs from -12 to 12 and starts at 0.
constexpr ParameterSpec stepped (int id, const char* name, float minimum, float maximum, float defaultValue) noexcept
{
    return { id, name, ParameterKind::stepped, minimum, maximum, 1.0f, defaultValue, ChoiceList::none, defaultValue };
}

// The skew is stored as passed, and a value other than 1 makes the range non-linear; for example,
// glide time runs from 0 to 5000 with skew 0.3 and starts at 0.
constexpr ParameterSpec continuous (int id, const char* name, float minimum, float maximum, float skew, float defaultValue) noexcept
{
    return { id, name, ParameterKind::continuous, minimum, maximum, skew, defaultValue, ChoiceList::none, defaultValue };
}

// The integer bounds and default are stored as floats, which hold every whole number in the ranges
// used here exactly, for example 0 to 127 for the controller numbers.
constexpr ParameterSpec integer (int id, const char* name, int minimum, int maximum, int defaultValue) noexcept
{
    return { id, name, ParameterKind::integer, (float) minimum, (float) maximum, 1.0f, (float) defaultValue, ChoiceList::none, (float) defaultValue };
}

// minimum and maximum stay 0 because a choice row carries no numeric range: list names the entries
// and defaultValue holds the entry index, for example index 2 of the waveforms list for oscillator
// 1.
constexpr ParameterSpec choice (int id, const char* name, ChoiceList list, int defaultIndex) noexcept
{
    return { id, name, ParameterKind::choice, 0.0f, 0.0f, 1.0f, (float) defaultIndex, list, (float) defaultIndex };
}
} // namespace

// Rows must appear in identifier order, since parameterSpec returns row id - 1 and each group
// takes the next rows. The list must also hold exactly numParameters rows, because std::array
// value-initializes any trailing elements that a shorter list leaves out instead of failing to
// compile. Only identifiers 118 and 130 pass a separate missing value: both default to off but
// restore as on, so a state without their attributes reads 1.0.
const std::array<ParameterSpec, numParameters> parameterSpecs {{
    stepped (1, "Voicing | Transpose", -12.0f, 12.0f, 0.0f),
    boolean (2, "Voicing | Legato", false),
    choice (3, "Glide | Mode", ChoiceList::glideModes, 0),
    continuous (4, "Glide | Time", 0.0f, 5000.0f, 0.3f, 0.0f),
    boolean (5, "Glide | Oscillator 1", true),
    boolean (6, "Glide | Oscillator 2", true),
    boolean (7, "Glide | Oscillator 3", true),
    boolean (8, "Oscillator 1 | Power", true),
    integer (9, "Oscillator 1 | Octave", -2, 2, 0),
    stepped (10, "Oscillator 1 | Transpose", -12.0f, 12.0f, 0.0f),
    stepped (11, "Oscillator 1 | Phase", 0.0f, 1.0f, 0.0f),
    choice (12, "Oscillator 1 | Waveform", ChoiceList::waveforms, 2),
    choice (13, "Oscillator 1 | Waveshaper", ChoiceList::oscillator1Waveshapers, 0),
    stepped (14, "Oscillator 1 | Shape", 0.0f, 1.0f, 0.5f),
    stepped (15, "Oscillator 1 | Level", 0.0f, 1.0f, 0.5f),
    boolean (16, "Oscillator 2 | Power", false),
    integer (17, "Oscillator 2 | Octave", -2, 2, 0),
    stepped (18, "Oscillator 2 | Transpose", -12.0f, 12.0f, 0.0f),
    stepped (19, "Oscillator 2 | Phase", 0.0f, 1.0f, 0.0f),
    choice (20, "Oscillator 2 | Waveform", ChoiceList::waveforms, 2),
    choice (21, "Oscillator 2 | Waveshaper", ChoiceList::oscillator2Waveshapers, 0),
    stepped (22, "Oscillator 2 | Shape", 0.0f, 1.0f, 0.5f),
    stepped (23, "Oscillator 2 | Level", 0.0f, 1.0f, 0.5f),
    boolean (24, "Oscillator 3 | Power", false),
    integer (25, "Oscillator 3 | Octave", -2, 2, 0),
    stepped (26, "Oscillator 3 | Transpose", -12.0f, 12.0f, 0.0f),
    stepped (27, "Oscillator 3 | Phase", 0.0f, 1.0f, 0.0f),
    choice (28, "Oscillator 3 | Waveform", ChoiceList::waveforms, 1),
    stepped (29, "Oscillator 3 | Level", 0.0f, 1.0f, 0.5f),
    boolean (30, "Oscillator 4 | Power", false),
    stepped (31, "Oscillator 4 | Level", 0.0f, 1.0f, 0.5f),
    boolean (32, "Filter | Power", true),
    choice (33, "Filter | Type", ChoiceList::filterTypes, 0),
    continuous (34, "Filter | Cutoff", 20.0f, 20000.0f, 0.199f, 20000.0f),
    stepped (35, "Filter | Resonance", 0.0f, 1.0f, 0.0f),
    stepped (36, "Filter | Drive", 0.0f, 24.0f, 0.0f),
    boolean (37, "Filter | Keyfollow", true),
    stepped (38, "Filter | Mix", 0.0f, 1.0f, 1.0f),
    boolean (39, "Filter | Oscillator 1", true),
    boolean (40, "Filter | Oscillator 2", true),
    boolean (41, "Filter | Oscillator 3", true),
    boolean (42, "Filter | Oscillator 4", true),
    boolean (43, "Filter | Backward", false),
    continuous (44, "Output | Gain", -100.0f, 12.0f, 6.00054f, 0.0f),
    boolean (45, "Envelope 1 | Power", true),
    stepped (46, "Envelope 1 | Sensitivity", 0.0f, 1.0f, 0.5f),
    continuous (47, "Envelope 1 | Attack", 0.0f, 10000.0f, 0.3f, 0.0f),
    continuous (48, "Envelope 1 | Decay", 0.0f, 10000.0f, 0.3f, 0.0f),
    stepped (49, "Envelope 1 | Sustain", 0.0f, 1.0f, 1.0f),
    continuous (50, "Envelope 1 | Release", 0.0f, 10000.0f, 0.3f, 0.0f),
    stepped (51, "Envelope 1 | Level", 0.0f, 1.0f, 1.0f),
    boolean (52, "Envelope 2 | Power", false),
    stepped (53, "Envelope 2 | Sensitivity", 0.0f, 1.0f, 0.5f),
    continuous (54, "Envelope 2 | Attack", 0.0f, 10000.0f, 0.3f, 0.0f),
    continuous (55, "Envelope 2 | Decay", 0.0f, 10000.0f, 0.3f, 0.0f),
    stepped (56, "Envelope 2 | Sustain", 0.0f, 1.0f, 1.0f),
    continuous (57, "Envelope 2 | Release", 0.0f, 10000.0f, 0.3f, 0.0f),
    stepped (58, "Envelope 2 | Level", 0.0f, 1.0f, 1.0f),
    stepped (59, "Envelope 2 > Oscillators Transpose", 0.0f, 24.0f, 0.0f),
    boolean (60, "Envelope 2 > Oscillator 1 Transpose", true),
    boolean (61, "Envelope 2 > Oscillator 2 Transpose", true),
    boolean (62, "Envelope 2 > Oscillator 3 Transpose", true),
    stepped (63, "Envelope 2 > Oscillators Shape", 0.0f, 100.0f, 0.0f),
    boolean (64, "Envelope 2 > Oscillator 1 Shape", true),
    boolean (65, "Envelope 2 > Oscillator 2 Shape", true),
    stepped (66, "Envelope 2 > Filter Cutoff", 0.0f, 100.0f, 0.0f),
    stepped (67, "Envelope 2 > LFO Frequency", 0.0f, 100.0f, 0.0f),
    stepped (68, "Envelope 2 > LFO Level", 0.0f, 100.0f, 0.0f),
    boolean (69, "LFO | Power", false),
    choice (70, "LFO | Waveform", ChoiceList::lfoWaveforms, 1),
    stepped (71, "LFO | Pulsewidth", 0.0f, 1.0f, 0.5f),
    continuous (72, "LFO | Frequency", 0.01f, 100.0f, 0.3003f, 51.73f),
    continuous (73, "LFO | Fade In", 0.0f, 10000.0f, 0.3f, 0.0f),
    stepped (74, "LFO | Level", 0.0f, 1.0f, 0.5f),
    boolean (75, "LFO | Synchronize", true),
    boolean (76, "LFO | Reset", false),
    stepped (77, "LFO | Reset Point", 0.0f, 1.0f, 0.0f),
    choice (78, "LFO | Amplitude Type", ChoiceList::lfoAmplitudeTypes, 0),
    stepped (79, "LFO > Oscillators Transpose", 0.0f, 24.0f, 0.0f),
    boolean (80, "LFO > Oscillator 1 Transpose", true),
    boolean (81, "LFO > Oscillator 2 Transpose", true),
    boolean (82, "LFO > Oscillator 3 Transpose", true),
    stepped (83, "LFO > Oscillators Phase", 0.0f, 100.0f, 0.0f),
    boolean (84, "LFO > Oscillator 1 Phase", true),
    boolean (85, "LFO > Oscillator 2 Phase", true),
    boolean (86, "LFO > Oscillator 3 Phase", true),
    stepped (87, "LFO > Filter Cutoff", 0.0f, 100.0f, 0.0f),
    stepped (88, "LFO > Envelopes Level", 0.0f, 100.0f, 0.0f),
    boolean (89, "LFO > Envelope 1 Level", true),
    boolean (90, "LFO > Envelope 2 Level", true),
    stepped (91, "Controller | PB +", -64.0f, 64.0f, 2.0f),
    stepped (92, "Controller | PB -", -64.0f, 64.0f, -2.0f),
    boolean (93, "Velocity | Power", false),
    stepped (94, "Velocity > Oscillators Transpose", 0.0f, 24.0f, 0.0f),
    boolean (95, "Velocity > Oscillator 1 Transpose", true),
    boolean (96, "Velocity > Oscillator 2 Transpose", true),
    boolean (97, "Velocity > Oscillator 3 Transpose", true),
    stepped (98, "Velocity > Oscillators Shape", 0.0f, 100.0f, 0.0f),
    boolean (99, "Velocity > Oscillator 1 Shape", true),
    boolean (100, "Velocity > Oscillator 2 Shape", true),
    stepped (101, "Velocity > Filter Cutoff", 0.0f, 100.0f, 0.0f),
    stepped (102, "Velocity > LFO Frequency", 0.0f, 100.0f, 0.0f),
    stepped (103, "Velocity > LFO Level", 0.0f, 100.0f, 0.0f),
    boolean (104, "Aftertouch | Power", false),
    stepped (105, "Aftertouch > Oscillators Transpose", 0.0f, 24.0f, 0.0f),
    boolean (106, "Aftertouch > Oscillator 1 Transpose", true),
    boolean (107, "Aftertouch > Oscillator 2 Transpose", true),
    boolean (108, "Aftertouch > Oscillator 3 Transpose", true),
    stepped (109, "Aftertouch > Oscillators Phase", 0.0f, 100.0f, 0.0f),
    boolean (110, "Aftertouch > Oscillator 1 Phase", true),
    boolean (111, "Aftertouch > Oscillator 2 Phase", true),
    boolean (112, "Aftertouch > Oscillator 3 Phase", true),
    stepped (113, "Aftertouch > Filter Cutoff", 0.0f, 100.0f, 0.0f),
    stepped (114, "Aftertouch > Envelopes Level", 0.0f, 100.0f, 0.0f),
    boolean (115, "Aftertouch > Envelope 1 Level", true),
    boolean (116, "Aftertouch > Envelope 2 Level", true),
    integer (117, "Controller 1 | CC#", 0, 127, 0),
    boolean (118, "Controller 1 | Power", false, true),
    stepped (119, "Controller 1 > Oscillators Transpose", 0.0f, 24.0f, 0.0f),
    boolean (120, "Controller 1 > Oscillator 1 Transpose", true),
    boolean (121, "Controller 1 > Oscillator 2 Transpose", true),
    boolean (122, "Controller 1 > Oscillator 3 Transpose", true),
    stepped (123, "Controller 1 > Oscillators Shape", 0.0f, 100.0f, 0.0f),
    boolean (124, "Controller 1 > Oscillator 1 Shape", true),
    boolean (125, "Controller 1 > Oscillator 2 Shape", true),
    stepped (126, "Controller 1 > Filter Cutoff", 0.0f, 100.0f, 0.0f),
    stepped (127, "Controller 1 > LFO Frequency", 0.0f, 100.0f, 0.0f),
    stepped (128, "Controller 1 > LFO Level", 0.0f, 100.0f, 0.0f),
    integer (129, "Controller 2 | CC#", 0, 127, 0),
    boolean (130, "Controller 2 | Power", false, true),
    stepped (131, "Controller 2 > Oscillators Transpose", 0.0f, 24.0f, 0.0f),
    boolean (132, "Controller 2 > Oscillator 1 Transpose", true),
    boolean (133, "Controller 2 > Oscillator 2 Transpose", true),
    boolean (134, "Controller 2 > Oscillator 3 Transpose", true),
    stepped (135, "Controller 2 > Oscillators Phase", 0.0f, 100.0f, 0.0f),
    boolean (136, "Controller 2 > Oscillator 1 Phase", true),
    boolean (137, "Controller 2 > Oscillator 2 Phase", true),
    boolean (138, "Controller 2 > Oscillator 3 Phase", true),
    stepped (139, "Controller 2 > Filter Cutoff", 0.0f, 100.0f, 0.0f),
    stepped (140, "Controller 2 > Envelopes Level", 0.0f, 100.0f, 0.0f),
    boolean (141, "Controller 2 > Envelope 1 Level", true),
    boolean (142, "Controller 2 > Envelope 2 Level", true)
}};

// Maps an identifier to its row by subtracting one, so identifier 1 is parameterSpecs[0] and 142
// is parameterSpecs[141].
const ParameterSpec& parameterSpec (int id) noexcept
{
    // The assertion stops only debug builds; release builds fall through to the clamp below.
    jassert (id >= 1 && id <= numParameters);
    // jlimit keeps the index in range whatever the caller passes: identifier 0 returns the row of
    // identifier 1, and 200 returns the row of 142.
    return parameterSpecs[(size_t) juce::jlimit (1, numParameters, id) - 1];
}
