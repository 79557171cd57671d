#pragma once

#include <array>

#include "CachedValue.h"

/** One trapezoidal-integration state-variable filter section, in double precision. */
struct FilterStage
{
    /** The coefficients for the coefficient g (the prewarped cutoff) and the damping k, and the
        output mix of the input, the band-pass and the low-pass parts. */
    struct Setting
    {
        double a1, a2, a3;
        double m0, m1, m2;
    };

    static Setting settingFor (double g, double k, double inputMix, double bandMix, double lowMix) noexcept;

    /** Filters one sample. */
    double process (double x, const Setting&) noexcept;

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

    /** Everything one sample needs besides its input: the type and both stages' settings. */
    struct Setting
    {
        int type;
        FilterStage::Setting first, second;
    };

    /** The setting for g = tan (pi x cutoff / rate), the resonance as a quality factor q, 1
        (Butterworth) to 100, and a type; worked out again only when one of them changes. */
    const Setting& settingFor (double g, float q, int type) noexcept;

    /** Filters one sample. */
    float process (float x, const Setting&) noexcept;

    /** The highest cutoff that keeps g finite and the filter stable at a rate: just below the
        rate's Nyquist frequency. */
    static constexpr float maximumCutoff (double sampleRate) noexcept { return (float) (sampleRate * 0.49); }

private:
    static Setting makeSetting (double g, float q, int type) noexcept;

    std::array<FilterStage, 2> stages;
    CachedValue<std::array<double, 3>, Setting> setting;
};

/** Soft clipping: unchanged up to magnitude 2/3, a parabola to 1 at 4/3, flat beyond. */
float softClip (float x) noexcept;
