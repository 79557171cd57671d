/*
 * Moves the envelope between states on note events; advance() then steps the chosen segment each
 * sample, so these calls only set the state, position and release start value.
 */
#include "EnvelopeGenerator.h"

EnvelopeGenerator::EnvelopeGenerator (float newAttackTime, float newDecayTime, float newSustainLevel, float newReleaseTime) noexcept
    : attackTime (newAttackTime), decayTime (newDecayTime), sustainLevel (newSustainLevel), releaseTime (newReleaseTime)
{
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

    // The release multiplies releaseStartValue by position raised to the curve exponent, so
    // starting position at 1 continues from the current value without a jump.
    position = 1.0f;
    releaseStartValue = value;
    state = release;
}

void EnvelopeGenerator::reset() noexcept
{
    position = 0.0f;
    state = idle;
}

