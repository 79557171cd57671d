#pragma once

#include <algorithm>
#include <array>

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

    /** The coefficient a1 for g and the damping k. */
    static double a1For (double g, double k) noexcept { return 1.0 / (1.0 + g * (g + k)); }

    /** The setting for g with its a1 worked out before, and the output mix. */
    static Setting settingWith (double g, double a1, double inputMix, double bandMix, double lowMix) noexcept
    {
        const auto a2 = g * a1;
        return { a1, a2, g * a2, inputMix, bandMix, lowMix };
    }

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
    It works out the stages' settings sample by sample; the voice keeps their states as long as
    it lives, so that changing the type keeps them. */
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

    /** Everything one sample needs besides its input: both stages' settings. */
    struct Setting
    {
        FilterStage::Setting first, second;
    };

    /** The settings of consecutive samples of one type, from each sample's g = tan (pi x cutoff
        / rate) and resonance as a quality factor q, 1 (Butterworth) to 100: settingOf (i) is
        where sample i's goes. The divisions are worked out several samples side by side. */
    template <typename SettingOf>
    static void settingsFor (int type, const double* g, const float* q, size_t numSamples, SettingOf&& settingOf) noexcept
    {
        // Two Butterworth sections make a fourth-order Butterworth low-pass; the resonance
        // reaches the first only.
        const auto twoStages = type == lowPass24;
        const auto qScale = twoStages ? 0.54119605f : 0.70710677f;
        constexpr double secondStageDamping = 0.7653669024156762;
        constexpr size_t chunk = 32;

        for (size_t start = 0; start < numSamples; start += chunk)
        {
            const auto n = std::min (chunk, numSamples - start);
            std::array<double, chunk> k, firstA1, secondA1;

            for (size_t i = 0; i < n; ++i)
                k[i] = 1.0 / (double) (q[start + i] * qScale);

            for (size_t i = 0; i < n; ++i)
                firstA1[i] = FilterStage::a1For (g[start + i], k[i]);

            if (twoStages)
                for (size_t i = 0; i < n; ++i)
                    secondA1[i] = FilterStage::a1For (g[start + i], secondStageDamping);

            for (size_t i = 0; i < n; ++i)
            {
                const auto gi = g[start + i];
                auto& setting = settingOf (start + i);

                switch (type)
                {
                    case lowPass24:
                        setting = { FilterStage::settingWith (gi, firstA1[i], 0.0, 0.0, 1.0), FilterStage::settingWith (gi, secondA1[i], 0.0, 0.0, 1.0) };
                        break;
                    case bandPass12: setting = { FilterStage::settingWith (gi, firstA1[i], 0.0, 1.0, 0.0), {} }; break;
                    case highPass12: setting = { FilterStage::settingWith (gi, firstA1[i], 1.0, -k[i], -1.0), {} }; break;
                    default:         setting = { FilterStage::settingWith (gi, firstA1[i], 0.0, 0.0, 1.0), {} }; break;
                }
            }
        }
    }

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

        /** Filters a run of samples through both stages of the 24 dB low-pass with one setting,
            exactly as sample by sample would. The first stage runs two samples ahead of the
            second, so that each step can work out both side by side. */
        void processLowPass24 (const float* input, float* output, size_t numSamples, const Setting& s) noexcept;

        std::array<FilterStage, 2> stages;
    };

    /** The highest cutoff that keeps g finite and the filter stable at a rate: just below the
        rate's Nyquist frequency. */
    static constexpr float maximumCutoff (double sampleRate) noexcept { return (float) (sampleRate * 0.49); }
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
