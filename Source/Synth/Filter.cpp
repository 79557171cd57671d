#include "Filter.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_dsp/juce_dsp.h>

#include <cmath>

#if JUCE_USE_SSE_INTRINSICS
 #include <emmintrin.h>
#endif

void StateVariableFilter::States::processLowPass24 (const float* input, float* output, size_t numSamples, const Setting& s) noexcept
{
    auto& first = stages[0];
    auto& second = stages[1];

   #if JUCE_USE_SSE_INTRINSICS
    if (numSamples > 2)
    {
        // Lane 0 is the first stage at sample i, lane 1 the second stage at sample i - 2: each
        // lane takes the very steps FilterStage::process takes. The output holds each first-stage
        // result until the second stage takes it.
        output[0] = (float) first.process (input[0], s.first);
        output[1] = (float) first.process (input[1], s.first);

        const auto pair = [] (double firstLane, double secondLane) { return _mm_set_pd (secondLane, firstLane); };
        const auto a1 = pair (s.first.a1, s.second.a1), a2 = pair (s.first.a2, s.second.a2), a3 = pair (s.first.a3, s.second.a3);
        const auto m0 = pair (s.first.m0, s.second.m0), m1 = pair (s.first.m1, s.second.m1), m2 = pair (s.first.m2, s.second.m2);
        const auto two = _mm_set1_pd (2.0);
        auto ic1eq = pair (first.ic1eq, second.ic1eq);
        auto ic2eq = pair (first.ic2eq, second.ic2eq);

        for (size_t i = 2; i < numSamples; ++i)
        {
            const auto x = pair ((double) input[i], (double) output[i - 2]);
            const auto t = _mm_sub_pd (x, ic2eq);
            const auto band = _mm_add_pd (_mm_mul_pd (a1, ic1eq), _mm_mul_pd (a2, t));
            const auto low = _mm_add_pd (_mm_add_pd (ic2eq, _mm_mul_pd (a2, ic1eq)), _mm_mul_pd (a3, t));
            ic1eq = _mm_sub_pd (_mm_mul_pd (two, band), ic1eq);
            ic2eq = _mm_sub_pd (_mm_mul_pd (two, low), ic2eq);

            const auto y = _mm_cvtpd_ps (_mm_add_pd (_mm_add_pd (_mm_mul_pd (m0, x), _mm_mul_pd (m1, band)), _mm_mul_pd (m2, low)));
            output[i] = _mm_cvtss_f32 (y);
            output[i - 2] = _mm_cvtss_f32 (_mm_shuffle_ps (y, y, 1));
        }

        first.ic1eq = _mm_cvtsd_f64 (ic1eq);
        first.ic2eq = _mm_cvtsd_f64 (ic2eq);
        second.ic1eq = _mm_cvtsd_f64 (_mm_unpackhi_pd (ic1eq, ic1eq));
        second.ic2eq = _mm_cvtsd_f64 (_mm_unpackhi_pd (ic2eq, ic2eq));

        output[numSamples - 2] = (float) second.process (output[numSamples - 2], s.second);
        output[numSamples - 1] = (float) second.process (output[numSamples - 1], s.second);
        return;
    }
   #endif

    for (size_t i = 0; i < numSamples; ++i)
        output[i] = process<true> (input[i], s);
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
