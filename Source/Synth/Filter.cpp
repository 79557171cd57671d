#include "Filter.h"

#include <juce_dsp/juce_dsp.h>

#include <cmath>

FilterStage::Setting FilterStage::settingFor (double g, double k, double inputMix, double bandMix, double lowMix) noexcept
{
    const auto a1 = 1.0 / (1.0 + g * (g + k));
    const auto a2 = g * a1;
    const auto a3 = g * a2;
    return { a1, a2, a3, inputMix, bandMix, lowMix };
}

double FilterStage::process (double x, const Setting& s) noexcept
{
    const auto t = x - ic2eq;
    const auto band = s.a1 * ic1eq + s.a2 * t;
    const auto low = ic2eq + s.a2 * ic1eq + s.a3 * t;
    ic1eq = 2.0 * band - ic1eq;
    ic2eq = 2.0 * low - ic2eq;

    return s.m0 * x + s.m1 * band + s.m2 * low;
}

StateVariableFilter::Setting StateVariableFilter::makeSetting (double g, float q, int type) noexcept
{
    if (type == lowPass24)
    {
        // Two Butterworth sections make a fourth-order Butterworth low-pass; the resonance
        // reaches the first only.
        const auto k = 1.0 / (double) (q * 0.54119605f);
        return { type, FilterStage::settingFor (g, k, 0.0, 0.0, 1.0), FilterStage::settingFor (g, 0.7653669024156762, 0.0, 0.0, 1.0) };
    }

    const auto k = 1.0 / (double) (q * 0.70710677f);

    switch (type)
    {
        case bandPass12: return { type, FilterStage::settingFor (g, k, 0.0, 1.0, 0.0), {} };
        case highPass12: return { type, FilterStage::settingFor (g, k, 1.0, -k, -1.0), {} };
        default:         return { lowPass12, FilterStage::settingFor (g, k, 0.0, 0.0, 1.0), {} };
    }
}

const StateVariableFilter::Setting& StateVariableFilter::settingFor (double g, float q, int type) noexcept
{
    return setting.get ({ g, (double) q, (double) type }, [] (const std::array<double, 3>& in)
                        { return makeSetting (in[0], (float) in[1], (int) in[2]); });
}

float StateVariableFilter::process (float x, const Setting& s) noexcept
{
    if (s.type == lowPass24)
    {
        const auto first = (float) stages[0].process (x, s.first);
        return (float) stages[1].process (first, s.second);
    }

    return (float) stages[0].process (x, s.first);
}

namespace
{
/** 1 - (2 - 3a)^2 / 3 for the knee, from the side of the sign. The square goes through the fast
    exponential where that is accurate; close to the top of the knee its argument leaves the
    approximation's range (it would dip before the jump to 1), so there the square is exact. */
float softKnee (float a) noexcept
{
    const auto d = (double) a * -3.0 + 2.0;

    if (! (d > 0.0))
        return 1.0f;

    const auto logOfSquare = 2.0 * std::log (d);
    const auto square = logOfSquare < -6.0 ? d * d : juce::dsp::FastMathApproximations::exp (logOfSquare);
    return (float) (1.0 - square / 3.0);
}
} // namespace

float softClip (float x) noexcept
{
    const auto a = 0.5f * x;

    if (a > 0.6666667f)
        return 1.0f;

    if (a > 0.33333334f)
        return softKnee (a);

    if (a < -0.6666667f)
        return -1.0f;

    if (a < -0.33333334f)
        return -softKnee (-a);

    return x;
}
