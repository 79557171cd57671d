#pragma once

#include <array>
#include <cmath>

#include "CachedValue.h"

/** A five-state envelope with a linear attack and curved decay and release, advanced one
    sample at a time. The voice holds two: the amplitude envelope and a modulation envelope. */
class EnvelopeGenerator
{
public:
    /** The order matters: every state before release is below it. */
    enum State
    {
        attack = 0,
        decay = 1,
        sustain = 2,
        release = 3,
        idle = 4
    };

    EnvelopeGenerator (float attackTime, float decayTime, float sustainLevel, float releaseTime) noexcept;

    /** Times in seconds, sustain 0 to 1; they apply from the next advance(). */
    void setParameters (float attackTime, float decayTime, float sustainLevel, float releaseTime) noexcept;

    /** Starts the attack. During a release the attack rises from where the release has got to. */
    void noteOn() noexcept;

    /** Starts the release from the current value; does nothing once released. */
    void noteOff() noexcept;

    /** Goes idle at once; the value follows on the next advance(). */
    void reset() noexcept;

    void advance (float sampleRate) noexcept;

    int getState() const noexcept { return state; }
    float getValue() const noexcept { return value; }
    bool isReleasing() const noexcept { return state == release; }
    bool isBeforeRelease() const noexcept { return state < release; }
    bool isIdle() const noexcept { return state == idle; }

    /** True when both are in the same state with the same values and settings, to the bit: then
        they move on alike. */
    bool isSameAs (const EnvelopeGenerator& other) const noexcept
    {
        return state == other.state
            && haveSameBits (std::array<float, 7> { value, position, releaseStartValue, attackTime, decayTime, sustainLevel, releaseTime },
                             std::array<float, 7> { other.value, other.position, other.releaseStartValue, other.attackTime, other.decayTime,
                                                    other.sustainLevel, other.releaseTime });
    }

private:
    using SegmentStep = CachedValue<std::array<float, 2>, double>;

    /** How far one sample moves along a segment of the given length; worked out again only
        when the segment's time or the rate changes. */
    static double stepFor (SegmentStep& step, float time, float sampleRate) noexcept;

    int state = idle;
    float value = 0.0f;
    float position = 0.0f;
    float releaseStartValue = 0.0f;
    float attackTime;
    float decayTime;
    float sustainLevel;
    float releaseTime;
    SegmentStep attackStep, decayStep, releaseStep;
};

namespace EnvelopeCurve
{
// Decay and release follow position raised to this power: steep at first, then gentle.
// The value is deliberately not exactly 2^1.25; the envelopes' timing is tuned to it.
constexpr double curveExponent = 2.3784142402328;

inline float curve (float position) noexcept
{
    return (float) std::pow ((double) position, curveExponent);
}
} // namespace EnvelopeCurve

inline void EnvelopeGenerator::setParameters (float newAttackTime, float newDecayTime, float newSustainLevel, float newReleaseTime) noexcept
{
    attackTime = newAttackTime;
    decayTime = newDecayTime;
    sustainLevel = newSustainLevel;
    releaseTime = newReleaseTime;
}

inline double EnvelopeGenerator::stepFor (SegmentStep& step, float time, float sampleRate) noexcept
{
    return step.get ({ time, sampleRate }, [] (const std::array<float, 2>& in) { return 1.0 / (double) (in[0] * in[1]); });
}

inline void EnvelopeGenerator::advance (float sampleRate) noexcept
{
    switch (state)
    {
        case attack:
            if (attackTime > 0.0f)
            {
                position = (float) ((double) position + stepFor (attackStep, attackTime, sampleRate));
                value = position; // the last step may overshoot 1 a little; the value keeps it

                if (position < 1.0f)
                    break;
            }

            position = 1.0f;
            state = decay;
            break;

        case decay:
            if (decayTime > 0.0f)
            {
                position = (float) ((double) position - stepFor (decayStep, decayTime, sampleRate));

                // Below zero the power is not a number; the limit turns that into 0.
                auto shape = EnvelopeCurve::curve (position);
                shape = shape > 0.0f ? shape : 0.0f;
                shape = shape < 1.0f ? shape : 1.0f;
                value = sustainLevel + (1.0f - sustainLevel) * shape;

                if (value > sustainLevel)
                    break;
            }

            position = sustainLevel;
            state = sustain;
            break;

        case sustain:
            position = sustainLevel;
            value = sustainLevel;
            break;

        case release:
            if (releaseTime > 0.0f)
            {
                position = (float) ((double) position - stepFor (releaseStep, releaseTime, sampleRate));

                if (position > 0.0f)
                {
                    value = (float) ((double) releaseStartValue * std::pow ((double) position, EnvelopeCurve::curveExponent));

                    if (value > 0.0f)
                        break;
                }

                value = 0.0f;
            }

            position = 0.0f;
            state = idle;
            break;

        case idle:
        default:
            value = position;
            break;
    }
}
