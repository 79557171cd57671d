#pragma once

/** Small pure functions that the voice's stages share. */
namespace VoiceFunctions
{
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

/** One step of a one-pole glide from current towards target, moving 2 pi / (time in samples)
    of the remaining distance, so that after the whole time about 0.2 % is left. No time means
    no glide. A time too short for the rate to follow (a step of twice the distance or more,
    which would swing ever wider around the target) lands on the target at once. */
inline float applyGlide (float target, float current, float timeMs, float sampleRate) noexcept
{
    if (timeMs <= 0.0f)
        return target;

    const auto samples = timeMs * 0.001f * sampleRate;

    if (6.2831855f / samples >= 2.0f)
        return target;

    return (target - current) * 6.2831855f / samples + current;
}
} // namespace VoiceFunctions
