#include "Filter.h"

#include <juce_dsp/juce_dsp.h>

#include <cmath>

double FilterStage::process (double x, double g, double k, double inputMix, double bandMix, double lowMix) noexcept
{
    const auto [a1, a2, a3] = coefficients.get ({ g, k }, [] (const std::array<double, 2>& in)
    {
        const auto [cutoff, damping] = in;
        Coefficients c;
        c.a1 = 1.0 / (1.0 + cutoff * (cutoff + damping));
        c.a2 = cutoff * c.a1;
        c.a3 = cutoff * c.a2;
        return c;
    });

    m0 = inputMix;
    m1 = bandMix;
    m2 = lowMix;

    const auto t = x - ic2eq;
    const auto band = a1 * ic1eq + a2 * t;
    const auto low = ic2eq + a2 * ic1eq + a3 * t;
    ic1eq = 2.0 * band - ic1eq;
    ic2eq = 2.0 * low - ic2eq;

    return m0 * x + m1 * band + m2 * low;
}

float StateVariableFilter::process (float x, double g, float q, int type) noexcept
{
    if (type == lowPass24)
    {
        // Two Butterworth sections make a fourth-order Butterworth low-pass; the resonance
        // reaches the first only.
        const auto k = lowPass24Damping.get (q, [] (float quality) { return 1.0 / (double) (quality * 0.54119605f); });
        const auto first = (float) stages[0].process (x, g, k, 0.0, 0.0, 1.0);
        return (float) stages[1].process (first, g, 0.7653669024156762, 0.0, 0.0, 1.0);
    }

    const auto k = damping.get (q, [] (float quality) { return 1.0 / (double) (quality * 0.70710677f); });

    switch (type)
    {
        case bandPass12: return (float) stages[0].process (x, g, k, 0.0, 1.0, 0.0);
        case highPass12: return (float) stages[0].process (x, g, k, 1.0, -k, -1.0);
        default:         return (float) stages[0].process (x, g, k, 0.0, 0.0, 1.0);
    }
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
