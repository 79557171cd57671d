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
    double process (double x, const Setting& s) noexcept
    {
        const auto t = x - ic2eq;
        const auto band = s.a1 * ic1eq + s.a2 * t;
        const auto low = ic2eq + s.a2 * ic1eq + s.a3 * t;
        ic1eq = 2.0 * band - ic1eq;
        ic2eq = 2.0 * low - ic2eq;

        return s.m0 * x + s.m1 * band + s.m2 * low;
    }

    double ic1eq = 0.0, ic2eq = 0.0;
};

/** The voice's filter: two state-variable stages, the second used only by the 24 dB low-pass.
    It works out the stages' setting; the voice keeps their states as long as it lives, so that
    changing the type keeps them. */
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

    /** The states of both stages, which carry from one sample to the next. A run of samples
        filters through a copy of them, which stays in registers, and hands the copy back. */
    struct States
    {
        /** Filters one sample with a setting whose type is known to be, or not to be, the
            24 dB low-pass (the only one that takes both stages). */
        template <bool lowPass24Setting>
        float process (float x, const Setting& s) noexcept
        {
            if constexpr (lowPass24Setting)
            {
                const auto first = (float) stages[0].process (x, s.first);
                return (float) stages[1].process (first, s.second);
            }

            return (float) stages[0].process (x, s.first);
        }

        std::array<FilterStage, 2> stages;
    };

    /** The highest cutoff that keeps g finite and the filter stable at a rate: just below the
        rate's Nyquist frequency. */
    static constexpr float maximumCutoff (double sampleRate) noexcept { return (float) (sampleRate * 0.49); }

private:
    static Setting makeSetting (double g, float q, int type) noexcept;

    CachedValue<std::array<double, 3>, Setting> setting;
};

/** The bend of the soft clipper between 1/3 and 2/3 of a half-input a: 1 - (2 - 3a)^2 / 3. */
float softClipKnee (float a) noexcept;

/** Soft clipping: unchanged up to magnitude 2/3, a parabola to 1 at 4/3, flat beyond. */
inline float softClip (float x) noexcept
{
    const auto a = 0.5f * x;

    if (a > 0.6666667f)
        return 1.0f;

    if (a > 0.33333334f)
        return softClipKnee (a);

    if (a < -0.6666667f)
        return -1.0f;

    if (a < -0.33333334f)
        return -softClipKnee (-a);

    return x;
}
