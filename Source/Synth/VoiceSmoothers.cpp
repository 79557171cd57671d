/*
 * Ties each voice smoother to the plug-in parameter it follows and to a ramp kind. The constructor
 * starts every smoother at its parameter's value. Before each rendered block, startBlock re-times
 * and snaps every non-shape smoother, then gives every smoother its parameter's current value as
 * its new target.
 */
#include "VoiceSmoothers.h"

#include <cmath>

namespace
{
constexpr double parameterRampSeconds = 0.02205;
constexpr double cutoffRampSeconds = 0.2205;

// The shape ramps keep the length they get before any rate is known: 0.02205 s at 44.1 kHz,
// 972 samples whatever the rate.
constexpr double shapeRampReferenceRate = 44100.0;

void takeTarget (juce::SmoothedValue<float>& smoother, float target)
{
    // An unchanged value must not restart a ramp that is on its way.
    if (! juce::approximatelyEqual (smoother.getTargetValue(), target))
        smoother.setTargetValue (target);
}
} // namespace

VoiceSmoothers::VoiceSmoothers (Oscillator1Parameters& oscillator1, Oscillator2Parameters& oscillator2,
                                Oscillator3Parameters& oscillator3, Oscillator4Parameters& oscillator4,
                                FilterParameters& filter, Envelope1Parameters& envelope1,
                                Envelope2Parameters& envelope2, LFOParameters& lfo)
    : bindings ({ { { &transpose[0], oscillator1.transpose, Ramp::parameter },
                    { &phase[0], oscillator1.phase, Ramp::parameter },
                    { &shape[0], oscillator1.shape, Ramp::shape },
                    { &level[0], oscillator1.level, Ramp::parameter },
                    { &transpose[1], oscillator2.transpose, Ramp::parameter },
                    { &phase[1], oscillator2.phase, Ramp::parameter },
                    { &shape[1], oscillator2.shape, Ramp::shape },
                    { &level[1], oscillator2.level, Ramp::parameter },
                    { &transpose[2], oscillator3.transpose, Ramp::parameter },
                    { &phase[2], oscillator3.phase, Ramp::parameter },
                    { &level[2], oscillator3.level, Ramp::parameter },
                    { &level[3], oscillator4.level, Ramp::parameter },
                    { &cutoff, filter.cutoff, Ramp::cutoff },
                    { &resonance, filter.resonance, Ramp::parameter },
                    { &drive, filter.drive, Ramp::parameter },
                    { &mix, filter.mix, Ramp::parameter },
                    { &envelopeLevel[0], envelope1.level, Ramp::parameter },
                    { &envelopeLevel[1], envelope2.level, Ramp::parameter },
                    { &lfoPulsewidth, lfo.pulsewidth, Ramp::parameter },
                    { &lfoFrequency, lfo.frequency, Ramp::parameter },
                    { &lfoLevel, lfo.level, Ramp::parameter } } })
{
    // Set once, at the reference rate: 0.02205 x 44100 gives the 972-step ramp that startBlock
    // never re-times.
    for (auto& smoother : shape)
        smoother.reset (shapeRampReferenceRate, parameterRampSeconds);

    // Without this the first block would ramp every smoother up from its default of 0.
    for (const auto& binding : bindings)
        binding.smoother->setCurrentAndTargetValue (targetOf (binding));
}

// The parameter's value as it is, except for the cutoff: 1200 Hz becomes 12 x log2 (1200 / 440) +
// 69 ≈ 86.4, and 440 Hz becomes 69.
float VoiceSmoothers::targetOf (const Binding& binding)
{
    const auto value = binding.parameter->get();

    // The cutoff is smoothed in semitones, so that its ramps sound even across the range.
    if (binding.ramp == Ramp::cutoff)
        return 12.0f * std::log2 (value * 0.0022727272f) + 69.0f;

    return value;
}

void VoiceSmoothers::startBlock (double sampleRate)
{
    // reset sets the step count for this rate and snaps the current value to the previous target,
    // so a ramp left unfinished in the last block ends here. Shapes are skipped, so their ramps
    // run on.
    for (const auto& binding : bindings)
        if (binding.ramp != Ramp::shape)
            binding.smoother->reset (sampleRate, binding.ramp == Ramp::cutoff ? cutoffRampSeconds : parameterRampSeconds);

    // Must follow the resets: a target taken before them would be snapped to at once instead of
    // ramped to.
    for (const auto& binding : bindings)
        takeTarget (*binding.smoother, targetOf (binding));
}
