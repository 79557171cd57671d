#pragma once

#include <juce_dsp/juce_dsp.h>

#include <cmath>

/** Small pure functions that the voice's stages share. */
namespace VoiceFunctions
{
constexpr float twoPi = 6.2831855f;

/** Limits x to lo..hi in double precision; anything that is not a number gives lo. */
inline double limit (double x, double lo, double hi) noexcept
{
    const auto y = x > lo ? x : lo;
    return y < hi ? y : hi;
}

inline float limitFloat (float x, double lo, double hi) noexcept
{
    return (float) limit ((double) x, lo, hi);
}

/** The same for bounds that are floats themselves: comparing in single precision then gives
    exactly what comparing in double gives. */
inline float limitFloat (float x, float lo, float hi) noexcept
{
    const auto y = x > lo ? x : lo;
    return y < hi ? y : hi;
}

/** One step of a one-pole glide from current towards target, moving 2 pi / (time in samples)
    of the remaining distance, so that after the whole time about 0.2 % is left. No time (or a
    time that is not a number) means no glide. A time too short for the rate to follow (a step
    of twice the distance or more, which would swing ever wider around the target) lands on the
    target at once.
    Rounding can keep a glide from arriving in two ways. Close to the target, a long glide's step
    becomes too small to change the value it is added to while a distance is still left; from
    there the value creeps on by one float step per sample, so that it arrives without a jump in
    pitch. A glide barely longer than the rate can follow swings past the target by most of the
    distance left, and once that distance is a float step or two, rounding keeps it swinging as
    far as it came; such a step lands on the target instead. An endless time (a stopped
    synchronised LFO) makes no step at all and holds the value. */
inline float applyGlide (float target, float current, float timeMs, float sampleRate) noexcept
{
    if (! (timeMs > 0.0f))
        return target;

    const auto samples = timeMs * 0.001f * sampleRate;

    if (twoPi / samples >= 2.0f)
        return target;

    const auto step = (target - current) * twoPi / samples;
    const auto next = step + current;

    if (next == current)
        return step != 0.0f ? std::nextafter (current, target) : next;

    // In double, the distances between floats of a glide's range are exact.
    if (std::abs ((double) next - (double) target) >= std::abs ((double) current - (double) target))
        return target;

    return next;
}

/** Where JUCE's fast exponential peaks: it rises from exp (-x) to about exp (x) for x up to
    here, then falls back towards 1 (and mirrors that below -x). */
constexpr double fastExpPeak = 6.10117163967644;

/** x limited to the range where the fast exponential rises. */
inline double limitToRisingRange (double x) noexcept
{
    return juce::jlimit (-fastExpPeak, fastExpPeak, x);
}

/** The fast exponential held at its extremes beyond the range where it rises, so that a pitch or
    a cutoff pushed further never turns back. Inside that range it is the fast exponential itself. */
inline double risingFastExp (double x) noexcept
{
    return juce::dsp::FastMathApproximations::exp (limitToRisingRange (x));
}

/** scale times the fast exponential, with the scale applied to the approximation's numerator:
    the cutoff is worked out this way, which rounds differently from scale x exp (x). */
inline double scaledFastExp (double scale, double x) noexcept
{
    const auto numerator = 1680.0 + x * (840.0 + x * (180.0 + x * (20.0 + x)));
    const auto denominator = 1680.0 + x * (-840.0 + x * (180.0 + x * (-20.0 + x)));
    return scale * numerator / denominator;
}

/** Brings a phase that has run past its period back into it. One subtraction is the usual
    case; an oscillator pitched above the rate can run several periods ahead in one sample. */
inline float wrapPhase (float phase, float period) noexcept
{
    if (phase > period)
        phase -= period;

    if (phase > period)
        phase = std::fmod (phase, period);

    return phase;
}

/** The second part of the pulse-width warp: phases w..1 onto 0.5..1. With no second part left
    (w = 1) the phase stays where the first part ends, so only the first half is ever played. */
inline float warpSecondPart (float p, float w) noexcept
{
    if (w >= 1.0f)
        return 0.5f;

    return (float) (((double) p - (double) w) * 0.5 / (1.0 - (double) w) + 0.5);
}

/** Warps a phase (0 to 1) so that the first half of the waveform takes the fraction w of the
    cycle; w = 0.5 leaves it unchanged. */
inline float warpPulsewidth (float p, float w) noexcept
{
    return w > p ? p * 0.5f / w : warpSecondPart (p, w);
}

/** The fractional part of a phase above 1, exactly as fmod (p, 1) gives it. */
inline float fractionAbove1 (float p) noexcept
{
    // Below 2^31 the integer part converts exactly, and p minus it is exact; beyond, fmod.
    return p < 2147483648.0f ? p - (float) (int) p : std::fmod (p, 1.0f);
}

/** Phase distortion: bends the phase towards the start (shape below 0.5) or the end of the
    cycle. Shape 1 has no finite bend; it parks the phase at 0. The bend for a shape, and the
    distortion with a bend worked out before. */
float basicBend (float shape) noexcept;
inline float basicWaveshapeWithBend (float p, float k) noexcept
{
    const auto c = (float) (2.0 * (double) p - 1.0);
    const auto bend = k * std::abs (c);
    const auto y = limitFloat ((float) ((double) c * (1.0 + (double) k) / (1.0 + (double) bend)), -1.0f, 1.0f);
    return y * 0.5f + 0.5f;
}

/** Hard sync: the waveform runs 1 to 16 times within each cycle of the phase. How many times
    faster than its phase it runs for a shape, and the sync with that factor worked out before. */
double syncFactor (float shape) noexcept;
inline float syncWaveshapeBy (float p, double factor) noexcept
{
    p = (float) ((double) p * factor);
    return p > 1.0f ? fractionAbove1 (p) : p;
}

/** Phase modulation by another oscillator's output, 0 to 15 cycles deep. The depth for a
    shape, in cycles, and the modulation with a depth worked out before. */
double phaseModulationDepth (float shape) noexcept;
inline float phaseModulateBy (float p, double depth, float modulator) noexcept
{
    p = (float) ((double) p + depth * ((double) (modulator * 0.5f) + 0.5));
    return p > 1.0f ? fractionAbove1 (p) : p;
}

/** A note length for a tempo-synchronised LFO rate: quarter notes x 60, so that b beats per
    minute give b / division cycles per second. */
float lfoSyncDivision (float frequency) noexcept;

/** The same note lengths for the fade-in time; 0 ms is no fade-in (division 0). */
float fadeInSyncDivision (float milliseconds) noexcept;

/** How far a tempo-synchronised fade-in moves in one sample. A fade-in time of 0 completes the
    fade-in at once, whatever the tempo (also at a tempo of 0, where the step has no value). */
inline double synchronisedFadeInStep (float tempo, float fadeInMilliseconds, double sampleRate) noexcept
{
    const auto division = fadeInSyncDivision (fadeInMilliseconds);

    if (division == 0.0f)
        return HUGE_VAL;

    return (double) (tempo / division) / sampleRate;
}
} // namespace VoiceFunctions
