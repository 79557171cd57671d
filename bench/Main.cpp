// Renders representative patches through the processor, as a host would, and prints what each
// second of audio costs the thread that renders it. Run from a Release build, pinned to one core.
//
// The figures are meant to be compared across builds, so they are made robust rather than quick:
// every run starts from a freshly constructed and prepared processor, only the loop over the
// blocks is timed, the cases take turns round after round (so that a slow minute on a shared
// machine touches every case alike instead of ruining one), and both the median and the best
// of the rounds are reported.

#include "BenchmarkPatches.h"
#include "CommandLineOptions.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <iostream>
#include <iterator>
#include <memory>
#include <optional>
#include <tuple>
#include <vector>

#if defined (__linux__)
 #include <sched.h>
#endif

#if ! defined (CLOCK_THREAD_CPUTIME_ID)
 #error "The benchmark measures the rendering thread's CPU time and needs CLOCK_THREAD_CPUTIME_ID."
#endif

namespace
{
const char* const usage =
    "Usage: tavrelin-bench [--rounds n] [--seconds s] [--csv]\n"
    "Renders each case (idle; four patches, each as one held note and as a legato phrase; the\n"
    "default patch also held after a glide) at 44.1, 48 and 96 kHz, and the default patch held\n"
    "with and without the shortest glide at 22.05 and 32 kHz, in stereo blocks of 512 samples,\n"
    "s seconds of audio per run (0.5 to 600, 10 by default), each run through a freshly\n"
    "constructed and prepared processor. After one warm-up round that is not counted, n rounds\n"
    "(1 to 100, 5 by default) each run every case once, in turn. Prints per case the median and\n"
    "the best CPU time of the rendering thread per second of audio and the realtime factors they\n"
    "give, and how many times dearer the default patch held is than idle and held after a glide\n"
    "(each glide at its rates) than held without one; --csv prints the table as comma-separated\n"
    "values. Pin it to one core (taskset -c N) on a machine that is otherwise quiet.\n";

constexpr int blockSize = 512;
constexpr int numChannels = 2;
const std::vector<double> hostRates { 44100.0, 48000.0, 96000.0 };

// Only below about 35 kHz can a glide be so short that its steps swing past the note.
const std::vector<double> lowHostRates { 22050.0, 32000.0 };
const std::vector<double> allHostRates { 22050.0, 32000.0, 44100.0, 48000.0, 96000.0 };

struct BenchOptions
{
    int rounds = 5;
    double seconds = 10.0;
    bool csv = false;
};

/** Reads "--csv" and "--name value" (or "--name=value") pairs; returns an error text, empty when all is well. */
juce::String parseOptions (const juce::StringArray& arguments, BenchOptions& options)
{
    for (int i = 0; i < arguments.size(); ++i)
    {
        auto name = arguments[i];

        if (name == "--csv")
        {
            options.csv = true;
            continue;
        }

        if (name.startsWith ("--csv="))
            return "--csv takes no value";

        juce::String value;
        std::tie (name, value) = CommandLineOptions::readOption (arguments, i);

        if (name != "--rounds" && name != "--seconds")
            return "unknown option " + name;

        if (value.isEmpty())
            return "missing value for " + name;

        const auto number = CommandLineOptions::parseNumber (value);

        if (name == "--rounds")
        {
            if (! number.has_value() || *number != std::floor (*number) || *number < 1.0 || *number > 100.0)
                return "--rounds needs a whole number from 1 to 100, not \"" + value + "\"";

            options.rounds = (int) *number;
        }
        else
        {
            if (! number.has_value() || *number < 0.5 || *number > 600.0)
                return "--seconds needs a number from 0.5 to 600, not \"" + value + "\"";

            options.seconds = *number;
        }
    }

    return {};
}

/** CPU time consumed so far by the calling thread alone: other threads and processes on the
    machine do not count, and neither does time the thread spends descheduled. */
double threadCpuSeconds() noexcept
{
    timespec now {};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &now);
    return (double) now.tv_sec + 1.0e-9 * (double) now.tv_nsec;
}

class BenchPlayHead final : public juce::AudioPlayHead
{
public:
    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setBpm (120.0);
        return info;
    }
};

//==============================================================================
/** What is played: nothing at all, one note held throughout, one note held after gliding to
    it, or a legato phrase. */
enum class Notes
{
    none,
    held,
    glided,
    legato
};

const char* describe (Notes notes)
{
    switch (notes)
    {
        case Notes::none:   return "none";
        case Notes::held:   return "held";
        case Notes::glided: return "glided";
        case Notes::legato: return "legato";
    }

    return "";
}

struct Case
{
    const char* patch;
    Notes notes;
    void (*setUp) (TavrelinAudioProcessor&);
    const std::vector<double>* rates = &hostRates;
};

const Case cases[] = { { "idle", Notes::none, BenchmarkPatches::defaultPatch },
                       { "default patch", Notes::held, BenchmarkPatches::defaultPatch, &allHostRates },
                       { "default patch", Notes::glided, BenchmarkPatches::glidingDefaultPatch },
                       { "default patch, shortest glide", Notes::glided, BenchmarkPatches::swingingGlidePatch, &lowHostRates },
                       { "default patch", Notes::legato, BenchmarkPatches::defaultPatch },
                       { "three shaped oscillators", Notes::held, BenchmarkPatches::threeShapedOscillators },
                       { "three shaped oscillators", Notes::legato, BenchmarkPatches::threeShapedOscillators },
                       { "LP24, resonance, drive", Notes::held, BenchmarkPatches::resonantDrivenFilter },
                       { "LP24, resonance, drive", Notes::legato, BenchmarkPatches::resonantDrivenFilter },
                       { "LFO + envelope 2 modulating", Notes::held, BenchmarkPatches::modulated },
                       { "LFO + envelope 2 modulating", Notes::legato, BenchmarkPatches::modulated } };

constexpr size_t idleCase = 0;
constexpr size_t defaultHeldCase = 1;
constexpr size_t defaultGlidedCase = 2;
constexpr size_t shortestGlideCase = 3;

/** One case at one rate: a row of the table. */
struct Measurement
{
    size_t caseIndex;
    double rate;
};

/** Every case at each of its rates, in the order of the cases. */
std::vector<Measurement> allMeasurements()
{
    std::vector<Measurement> measurements;

    for (size_t c = 0; c < std::size (cases); ++c)
        for (const auto rate : *cases[c].rates)
            measurements.push_back ({ c, rate });

    return measurements;
}

/** The case's events over the whole rendering: the benchmark's held note, glide or legato phrase. */
juce::MidiBuffer phrase (Notes notes, int numSamples, double rate)
{
    switch (notes)
    {
        case Notes::none:   return {};
        case Notes::glided: return BenchmarkPatches::glideThenHold (rate);
        case Notes::held:
        case Notes::legato: break;
    }

    return BenchmarkPatches::phrase (notes == Notes::legato, numSamples, rate);
}

/** The events of each block of the rendering, positioned within the block as a host hands them over. */
std::vector<juce::MidiBuffer> splitIntoBlocks (const juce::MidiBuffer& midi, int numBlocks)
{
    std::vector<juce::MidiBuffer> blocks ((size_t) numBlocks);

    for (const auto metadata : midi)
        blocks[(size_t) (metadata.samplePosition / blockSize)].addEvent (metadata.data, metadata.numBytes,
                                                                          metadata.samplePosition % blockSize);

    return blocks;
}

struct Run
{
    double audioSeconds = 0.0;
    double cpuSeconds = 0.0;
    float peak = 0.0f;
    bool finite = true;
};

/** One run of a case from a freshly constructed and prepared processor. Only the loop over the
    blocks is timed: construction, preparation and slicing the MIDI into blocks come before the
    clock starts, and destruction after it stops. With `inspect`, the output of every block is
    also looked at (the warm-up does this; its time is not counted). */
Run renderOnce (const Case& benchCase, double rate, double seconds, bool inspect)
{
    BenchPlayHead playHead;
    auto processor = std::make_unique<TavrelinAudioProcessor>();
    processor->setPlayHead (&playHead);
    processor->setPlayConfigDetails (0, numChannels, rate, blockSize);
    benchCase.setUp (*processor);
    *processor->voicingParameters.legato = benchCase.notes == Notes::legato;
    processor->prepareToPlay (rate, blockSize);

    // Whole blocks only, as a host sends them; the audio length reported is what was rendered.
    const auto numBlocks = juce::jmax (1, (int) std::ceil (seconds * rate / blockSize));
    const auto numSamples = numBlocks * blockSize;
    auto blockMidi = splitIntoBlocks (phrase (benchCase.notes, numSamples, rate), numBlocks);
    juce::AudioBuffer<float> block (numChannels, blockSize);
    block.clear();

    Run run;
    run.audioSeconds = numSamples / rate;

    if (inspect)
    {
        for (auto& midi : blockMidi)
        {
            processor->processBlock (block, midi);

            for (int channel = 0; channel < numChannels; ++channel)
            {
                const auto* samples = block.getReadPointer (channel);

                for (int i = 0; i < blockSize; ++i)
                {
                    run.finite = run.finite && std::isfinite (samples[i]);
                    run.peak = std::max (run.peak, std::abs (samples[i]));
                }
            }
        }

        return run;
    }

    const auto start = threadCpuSeconds();

    for (auto& midi : blockMidi)
        processor->processBlock (block, midi);

    run.cpuSeconds = threadCpuSeconds() - start;
    return run;
}

/** An error text when the run does not render what its case says (so that its time would
    measure something else), or empty. */
juce::String checkSound (const Case& benchCase, double rate, const Run& run)
{
    // -80 dBFS: far below any played note, far above rounding residue.
    constexpr float audible = 1.0e-4f;
    const auto where = juce::String (benchCase.patch) + " (" + describe (benchCase.notes) + ", "
                       + juce::String (rate / 1000.0, 2) + " kHz)";

    if (! run.finite)
        return where + " rendered a sample that is not a finite number";

    if (benchCase.notes == Notes::none && run.peak >= audible)
        return where + " is not silent (peak " + juce::String (run.peak) + ")";

    if (benchCase.notes != Notes::none && run.peak < audible)
        return where + " rendered silence";

    return {};
}

//==============================================================================
/** The milliseconds of rendering-thread CPU time per second of audio, one per counted round. */
struct Summary
{
    double median = 0.0;
    double best = 0.0;
    double worst = 0.0;
};

Summary summarise (std::vector<double> millisecondsPerSecond)
{
    std::sort (millisecondsPerSecond.begin(), millisecondsPerSecond.end());
    const auto count = millisecondsPerSecond.size();
    const auto middle = count / 2;

    return { count % 2 == 1 ? millisecondsPerSecond[middle]
                            : 0.5 * (millisecondsPerSecond[middle - 1] + millisecondsPerSecond[middle]),
             millisecondsPerSecond.front(),
             millisecondsPerSecond.back() };
}

/** Seconds of audio per second of CPU time. A clock too coarse to see the work must not make it infinite. */
double realtimeFactor (double millisecondsPerSecond)
{
    return 1000.0 / juce::jmax (1.0e-6, millisecondsPerSecond);
}

juce::String describeMachine()
{
    auto text = juce::SystemStats::getCpuModel().trim();

    if (text.isEmpty())
        text = "unknown CPU";

    text << ", " << juce::SystemStats::getNumCpus() << " logical CPUs";

#if defined (__linux__)
    cpu_set_t allowed;
    CPU_ZERO (&allowed);

    if (sched_getaffinity (0, sizeof (allowed), &allowed) == 0)
        text << "; this process may run on " << CPU_COUNT (&allowed) << " of them";
#endif

    return text;
}

/** For the record: how many times one case costs what another does, at each rate both run at. */
void printRatio (std::ostream& out, const char* title, const std::vector<Measurement>& measurements,
                 const std::vector<Summary>& summaries, size_t dearer, size_t cheaper)
{
    out << title << ":\n";

    for (size_t d = 0; d < measurements.size(); ++d)
    {
        for (size_t c = 0; c < measurements.size(); ++c)
        {
            if (measurements[d].caseIndex != dearer || measurements[c].caseIndex != cheaper
                || measurements[d].rate != measurements[c].rate)
                continue;

            const auto& high = summaries[d];
            const auto& low = summaries[c];
            out << "  " << juce::String (measurements[d].rate / 1000.0, 2).paddedLeft (' ', 5) << " kHz: median "
                << juce::String (high.median / juce::jmax (1.0e-9, low.median), 2) << "x, best "
                << juce::String (high.best / juce::jmax (1.0e-9, low.best), 2) << "x\n";
        }
    }
}

/** How many times cheaper a prepared processor with no note is than one held note, and what a
    held note costs once it has glided to its pitch, against the same note without a glide. */
void printRatios (std::ostream& out, const std::vector<Measurement>& measurements, const std::vector<Summary>& summaries)
{
    printRatio (out, "Idle versus the default patch held (how many times cheaper idle is)", measurements, summaries,
                defaultHeldCase, idleCase);
    printRatio (out, "The default patch held after a glide versus held without one (how many times dearer)", measurements,
                summaries, defaultGlidedCase, defaultHeldCase);
    printRatio (out, "The default patch held after the shortest glide versus held without one (how many times dearer)",
                measurements, summaries, shortestGlideCase, defaultHeldCase);
}

void printTable (const BenchOptions& options, const std::vector<Measurement>& measurements, const std::vector<Summary>& summaries)
{
    const auto column = [] (const juce::String& text, int width) { return text.paddedLeft (' ', width); };

    if (options.csv)
    {
        std::cout << "case,notes,rate_hz,median_ms_per_s,best_ms_per_s,worst_ms_per_s,median_realtime,best_realtime\n";

        for (size_t m = 0; m < measurements.size(); ++m)
        {
            const auto& benchCase = cases[measurements[m].caseIndex];
            const auto& s = summaries[m];
            std::cout << "\"" << benchCase.patch << "\"," << describe (benchCase.notes) << "," << measurements[m].rate << ","
                      << juce::String (s.median, 3) << "," << juce::String (s.best, 3) << ","
                      << juce::String (s.worst, 3) << "," << juce::String (realtimeFactor (s.median), 1) << ","
                      << juce::String (realtimeFactor (s.best), 1) << "\n";
        }

        // The table stays machine-readable; the ratios go beside it.
        printRatios (std::cerr, measurements, summaries);
        return;
    }

#if JUCE_DEBUG
    std::cout << "WARNING: Debug build; these figures say nothing about the plug-in as shipped.\n";
#endif

    std::cout << "Machine: " << describeMachine() << "\n"
              << "Each run: a fresh processor, stereo, " << blockSize << "-sample blocks, "
              << options.seconds << " s of audio; CPU time of the rendering thread only.\n"
              << options.rounds << (options.rounds == 1 ? " round" : " rounds")
              << " after one uncounted warm-up round; every round runs each case once.\n"
              << "ms/s: milliseconds of CPU per second of audio. x: realtime factor (audio seconds per CPU second).\n"
              << "spread: (worst - best) / median of the rounds.\n\n";

    std::cout << juce::String ("case").paddedRight (' ', 30) << juce::String ("notes").paddedRight (' ', 8)
              << column ("kHz", 6) << column ("median ms/s", 13) << column ("best ms/s", 11)
              << column ("median x", 10) << column ("best x", 8) << column ("spread", 8) << "\n";

    for (size_t m = 0; m < measurements.size(); ++m)
    {
        const auto& benchCase = cases[measurements[m].caseIndex];
        const auto& s = summaries[m];
        std::cout << juce::String (benchCase.patch).paddedRight (' ', 30)
                  << juce::String (describe (benchCase.notes)).paddedRight (' ', 8)
                  << column (juce::String (measurements[m].rate / 1000.0, 2), 6)
                  << column (juce::String (s.median, 2), 13) << column (juce::String (s.best, 2), 11)
                  << column (juce::String (realtimeFactor (s.median), 1), 10)
                  << column (juce::String (realtimeFactor (s.best), 1), 8)
                  << column (juce::String (100.0 * (s.worst - s.best) / juce::jmax (1.0e-9, s.median), 1) + "%", 8)
                  << "\n";
    }

    std::cout << "\n";
    printRatios (std::cout, measurements, summaries);
}

int run (const juce::StringArray& arguments)
{
    BenchOptions options;

    if (const auto exitCode = CommandLineOptions::answerHelpOrRead ("tavrelin-bench", usage, arguments, options, parseOptions))
        return *exitCode;

    const auto wallStart = std::chrono::steady_clock::now();
    const auto measurements = allMeasurements();
    std::vector<std::vector<double>> millisecondsPerSecond (measurements.size());

    // Round 0 is the warm-up: it settles caches, page faults and the CPU's clock, and checks that
    // every case renders what it claims to. It is not timed.
    for (int round = 0; round <= options.rounds; ++round)
    {
        if (round == 0)
            std::cerr << "warm-up round" << std::endl;
        else
            std::cerr << "round " << round << " of " << options.rounds << std::endl;

        for (size_t m = 0; m < measurements.size(); ++m)
        {
            const auto& benchCase = cases[measurements[m].caseIndex];
            const auto rate = measurements[m].rate;
            const auto result = renderOnce (benchCase, rate, options.seconds, round == 0);

            if (round == 0)
            {
                if (const auto problem = checkSound (benchCase, rate, result); problem.isNotEmpty())
                {
                    std::cerr << "tavrelin-bench: " << problem << "; its timing would not mean what it says" << std::endl;
                    return 1;
                }

                continue;
            }

            millisecondsPerSecond[m].push_back (1000.0 * result.cpuSeconds / result.audioSeconds);
        }
    }

    std::vector<Summary> summaries;

    for (const auto& rounds : millisecondsPerSecond)
        summaries.push_back (summarise (rounds));

    printTable (options, measurements, summaries);

    const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - wallStart;
    std::cerr << "whole benchmark: " << juce::String (wall.count(), 1) << " s of wall-clock time" << std::endl;
    return 0;
}
} // namespace

int main (int argc, char* argv[])
{
    const juce::ScopedJuceInitialiser_GUI juceInitialiser;

    juce::StringArray arguments;

    for (int i = 1; i < argc; ++i)
        arguments.add (argv[i]);

    return run (arguments);
}
