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

float softClipKnee (float a) noexcept
{
    // The square goes through the fast exponential where that is accurate; close to the top of
    // the knee its argument leaves the approximation's range (it would dip before the jump to
    // 1), so there the square is exact.
    const auto d = (double) a * -3.0 + 2.0;

    if (! (d > 0.0))
        return 1.0f;

    const auto logOfSquare = 2.0 * std::log (d);
    const auto square = logOfSquare < -6.0 ? d * d : juce::dsp::FastMathApproximations::exp (logOfSquare);
    return (float) (1.0 - square / 3.0);
}
