#include "Filter.h"

#include <juce_dsp/juce_dsp.h>

#include <cmath>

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
