#pragma once

#include <array>

#include "CachedValue.h"

/** One trapezoidal-integration state-variable filter section, in double precision. */
struct FilterStage
{
    /** Filters one sample with the coefficient g (the prewarped cutoff), the damping k and the
        output mix of the input, the band-pass and the low-pass parts. */
    double process (double x, double g, double k, double inputMix, double bandMix, double lowMix) noexcept;

    struct Coefficients
    {
        double a1 = 0.0, a2 = 0.0, a3 = 0.0;
    };

    /** The coefficients for a cutoff and a damping, worked out again only when either changes. */
    CachedValue<std::array<double, 2>, Coefficients> coefficients;
    double m0 = 0.0, m1 = 0.0, m2 = 0.0;
    double ic1eq = 0.0, ic2eq = 0.0;
};

/** The voice's filter: two state-variable stages, the second used only by the 24 dB low-pass.
    The states live as long as the voice; changing the type keeps them. */
class StateVariableFilter
{
public:
    enum Type
    {
        lowPass24,
        lowPass12,
        bandPass12,
        highPass12
    };

    /** Filters one sample. g is tan (pi x cutoff / rate); q the resonance as a quality factor,
        1 (Butterworth) to 100. */
    float process (float x, double g, float q, int type) noexcept;

    /** The highest cutoff that keeps g finite and the filter stable at a rate: just below the
        rate's Nyquist frequency. */
    static constexpr float maximumCutoff (double sampleRate) noexcept { return (float) (sampleRate * 0.49); }

private:
    std::array<FilterStage, 2> stages;

    // The damping of each section from the resonance's quality factor, by quality factor.
    CachedValue<float, double> lowPass24Damping, damping;
};

/** Soft clipping: unchanged up to magnitude 2/3, a parabola to 1 at 4/3, flat beyond. */
float softClip (float x) noexcept;
