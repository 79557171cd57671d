#pragma once

#include <array>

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
