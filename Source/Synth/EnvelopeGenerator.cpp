#include "EnvelopeGenerator.h"

#include <cmath>

namespace
{
// Decay and release follow position raised to this power: steep at first, then gentle.
// The value is deliberately not exactly 2^1.25; the envelopes' timing is tuned to it.
constexpr double curveExponent = 2.3784142402328;

float curve (float position) noexcept
{
    return (float) std::pow ((double) position, curveExponent);
}
} // namespace

EnvelopeGenerator::EnvelopeGenerator (float newAttackTime, float newDecayTime, float newSustainLevel, float newReleaseTime) noexcept
    : attackTime (newAttackTime), decayTime (newDecayTime), sustainLevel (newSustainLevel), releaseTime (newReleaseTime)
{
}

void EnvelopeGenerator::setParameters (float newAttackTime, float newDecayTime, float newSustainLevel, float newReleaseTime) noexcept
{
    attackTime = newAttackTime;
    decayTime = newDecayTime;
    sustainLevel = newSustainLevel;
    releaseTime = newReleaseTime;
}

void EnvelopeGenerator::noteOn() noexcept
{
    if (state != release)
    {
        value = 0.0f;
        position = 0.0f;
    }

    state = attack;
}

void EnvelopeGenerator::noteOff() noexcept
{
    if (! isBeforeRelease())
        return;

    position = 1.0f;
    releaseStartValue = value;
    state = release;
}

void EnvelopeGenerator::reset() noexcept
{
    position = 0.0f;
    state = idle;
}

double EnvelopeGenerator::stepFor (SegmentStep& step, float time, float sampleRate) noexcept
{
    return step.get ({ time, sampleRate }, [] (const std::array<float, 2>& in) { return 1.0 / (double) (in[0] * in[1]); });
}

void EnvelopeGenerator::advance (float sampleRate) noexcept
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
                auto shape = curve (position);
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
                    value = (float) ((double) releaseStartValue * std::pow ((double) position, curveExponent));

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
