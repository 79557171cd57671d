// tavrelin-render: a small command-line host. It loads the built Tavrelin.vst3 through JUCE's
// VST3 hosting, as a DAW would, plays a Standard MIDI file or a short built-in phrase through it
// and writes the result to a WAV file.

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_events/juce_events.h>

#include "CommandLineOptions.h"

#include <cmath>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <vector>

namespace
{
const char* const usage =
    "Usage: tavrelin-render [--out file.wav] [--midi file.mid] [--plugin Tavrelin.vst3]\n"
    "                       [--rate Hz] [--block samples] [--seconds tail] [--bits 16|24|32]\n"
    "Renders the MIDI file, or a short built-in phrase, through the plug-in into a WAV file\n"
    "(32 bits means floating point). The tail is rendered after the last MIDI event; the whole\n"
    "rendering may last up to an hour.\n";

/** Anything longer comes from a damaged or hostile MIDI file rather than music, and would fill the
    disk for nothing; an hour also keeps every sample position far inside 64 bits at any rate. */
constexpr double longestRenderingSeconds = 3600.0;

struct RenderOptions
{
    juce::File plugin { TAVRELIN_VST3_PATH };
    juce::File midiFile;
    juce::File output { juce::File::getCurrentWorkingDirectory().getChildFile ("tavrelin-render.wav") };
    double sampleRate = 48000.0;
    int blockSize = 512;
    double tailSeconds = 2.0;
    int bitsPerSample = 24;
};

std::optional<int> parseWholeNumber (const juce::String& text)
{
    const auto value = CommandLineOptions::parseNumber (text);

    if (! value.has_value() || *value != std::floor (*value) || std::abs (*value) > 1.0e9)
        return std::nullopt;

    return (int) *value;
}

/** Reads "--name value" (or "--name=value") pairs; returns an error text, empty when all is well. */
juce::String parseOptions (const juce::StringArray& arguments, RenderOptions& options)
{
    const auto cwd = juce::File::getCurrentWorkingDirectory();

    for (int i = 0; i < arguments.size(); ++i)
    {
        const auto [name, value] = CommandLineOptions::readOption (arguments, i);

        if (value.isEmpty())
            return "missing value for " + name;

        if (name == "--plugin")         options.plugin = cwd.getChildFile (value);
        else if (name == "--midi")      options.midiFile = cwd.getChildFile (value);
        else if (name == "--out")       options.output = cwd.getChildFile (value);
        else if (name == "--rate" || name == "--seconds")
        {
            const auto number = CommandLineOptions::parseNumber (value);

            if (! number.has_value())
                return name + " needs a number, not \"" + value + "\"";

            (name == "--rate" ? options.sampleRate : options.tailSeconds) = *number;
        }
        else if (name == "--block" || name == "--bits")
        {
            const auto number = parseWholeNumber (value);

            if (! number.has_value())
                return name + " needs a whole number, not \"" + value + "\"";

            (name == "--block" ? options.blockSize : options.bitsPerSample) = *number;
        }
        else
        {
            return "unknown option " + name;
        }
    }

    if (options.sampleRate < 8000.0 || options.sampleRate > 768000.0)
        return "the rate must be between 8000 and 768000 Hz";

    if (options.blockSize < 1 || options.blockSize > 65536)
        return "the block size must be between 1 and 65536 samples";

    if (! (options.tailSeconds >= 0.0 && options.tailSeconds <= 600.0))
        return "the tail must be between 0 and 600 seconds";

    if (options.bitsPerSample != 16 && options.bitsPerSample != 24 && options.bitsPerSample != 32)
        return "the bit depth must be 16, 24 or 32";

    return {};
}

/** Checked before anything is rendered, so that a mistyped path costs no time; an error text, or empty. */
juce::String checkPaths (const RenderOptions& options)
{
    if (! options.plugin.exists())
        return "no plug-in at " + options.plugin.getFullPathName();

    if (options.midiFile != juce::File() && ! options.midiFile.existsAsFile())
        return "no MIDI file at " + options.midiFile.getFullPathName();

    // Writing over a folder would replace it, and whatever it holds, with a WAV file.
    if (options.output.isDirectory())
        return options.output.getFullPathName() + " is a folder; --out needs a file name";

    if (! options.output.getParentDirectory().isDirectory())
        return "the folder " + options.output.getParentDirectory().getFullPathName() + " does not exist";

    return {};
}

//==============================================================================
/** What to play: events timed in seconds, and the tempo the host reports while playing them. */
struct MidiSource
{
    juce::MidiMessageSequence events;
    double endSeconds = 0.0;
    double bpm = 120.0;
};

/** A short phrase in A minor at 120 BPM; some notes overlap the next, as a legato player holds them. */
MidiSource builtInPhrase()
{
    struct PhraseNote
    {
        double startBeat, lengthBeats;
        int noteNumber;
        juce::uint8 velocity;
    };

    static constexpr PhraseNote phrase[] {
        { 0.0, 1.0, 57, 100 },  { 1.0, 0.5, 60, 80 },  { 1.5, 0.5, 64, 80 },   { 2.0, 2.25, 69, 112 },
        { 4.0, 1.25, 67, 90 },  { 5.0, 1.25, 64, 90 },  { 6.0, 2.0, 65, 100 },  { 8.0, 0.5, 64, 80 },
        { 8.5, 0.5, 62, 80 },   { 9.0, 1.0, 64, 96 },   { 10.0, 3.5, 57, 110 },
    };

    MidiSource source;
    const auto secondsPerBeat = 60.0 / source.bpm;

    for (const auto& note : phrase)
    {
        const auto start = note.startBeat * secondsPerBeat;
        const auto end = (note.startBeat + note.lengthBeats) * secondsPerBeat;
        source.events.addEvent (juce::MidiMessage::noteOn (1, note.noteNumber, note.velocity), start);
        source.events.addEvent (juce::MidiMessage::noteOff (1, note.noteNumber), end);
        source.endSeconds = juce::jmax (source.endSeconds, end);
    }

    source.events.updateMatchedPairs();
    return source;
}

/** Every track of a Standard MIDI file merged into one sequence; the first tempo becomes the host's. */
std::optional<MidiSource> readMidiFile (const juce::File& file)
{
    juce::FileInputStream stream (file);
    juce::MidiFile midiFile;

    if (! stream.openedOk() || ! midiFile.readFrom (stream))
        return std::nullopt;

    midiFile.convertTimestampTicksToSeconds();

    MidiSource source;
    juce::MidiMessageSequence tempos;
    midiFile.findAllTempoEvents (tempos);

    // A tempo of zero microseconds per quarter note would be an infinite tempo: keep the default.
    if (tempos.getNumEvents() > 0)
    {
        const auto secondsPerQuarterNote = tempos.getEventPointer (0)->message.getTempoSecondsPerQuarterNote();

        if (std::isfinite (secondsPerQuarterNote) && secondsPerQuarterNote > 0.0)
            source.bpm = 60.0 / secondsPerQuarterNote;
    }

    for (int track = 0; track < midiFile.getNumTracks(); ++track)
    {
        for (const auto* event : *midiFile.getTrack (track))
        {
            source.endSeconds = juce::jmax (source.endSeconds, event->message.getTimeStamp());

            if (! event->message.isMetaEvent())
                source.events.addEvent (event->message);
        }
    }

    source.events.sort();
    return source;
}

//==============================================================================
/** The transport as a playing DAW reports it: running from zero at a steady tempo in 4/4. */
class RenderPlayHead final : public juce::AudioPlayHead
{
public:
    RenderPlayHead (double rate, double beatsPerMinute) : sampleRate (rate), bpm (beatsPerMinute) {}

    void setSamplePosition (juce::int64 position) noexcept { samplePosition = position; }

    juce::Optional<PositionInfo> getPosition() const override
    {
        const auto seconds = (double) samplePosition / sampleRate;

        PositionInfo info;
        info.setIsPlaying (true);
        info.setBpm (bpm);
        info.setTimeSignature (TimeSignature { 4, 4 });
        info.setTimeInSamples (samplePosition);
        info.setTimeInSeconds (seconds);
        info.setPpqPosition (seconds * bpm / 60.0);
        info.setPpqPositionOfLastBarStart (std::floor (seconds * bpm / 240.0) * 4.0);
        return info;
    }

private:
    double sampleRate, bpm;
    juce::int64 samplePosition = 0;
};

//==============================================================================
std::unique_ptr<juce::AudioPluginInstance> loadPlugin (const RenderOptions& options, juce::String& error)
{
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> types;
    format.findAllTypesForFile (types, options.plugin.getFullPathName());

    if (types.isEmpty())
    {
        error = "no VST3 plug-in found in " + options.plugin.getFullPathName();
        return nullptr;
    }

    return format.createInstanceFromDescription (*types.getFirst(), options.sampleRate, options.blockSize, error);
}

/** Peak and RMS of everything rendered, gathered block by block. */
class Levels
{
public:
    explicit Levels (int numChannels) : sumsOfSquares ((size_t) juce::jmax (0, numChannels), 0.0) {}

    void add (const juce::AudioBuffer<float>& block, int numSamples)
    {
        for (size_t channel = 0; channel < sumsOfSquares.size(); ++channel)
        {
            const auto* samples = block.getReadPointer ((int) channel);

            for (int i = 0; i < numSamples; ++i)
            {
                peak = juce::jmax (peak, std::abs (samples[i]));
                sumsOfSquares[channel] += (double) samples[i] * (double) samples[i];
            }
        }

        numSamplesSeen += numSamples;
    }

    float getPeak() const noexcept { return peak; }

    /** The channels' mean power, as an RMS level. */
    float getRMS() const noexcept
    {
        if (numSamplesSeen == 0 || sumsOfSquares.empty())
            return 0.0f;

        auto sum = 0.0;

        for (const auto channelSum : sumsOfSquares)
            sum += channelSum / (double) numSamplesSeen;

        return (float) std::sqrt (sum / (double) sumsOfSquares.size());
    }

    int getNumChannels() const noexcept { return (int) sumsOfSquares.size(); }
    juce::int64 getNumSamples() const noexcept { return numSamplesSeen; }

private:
    std::vector<double> sumsOfSquares;
    float peak = 0.0f;
    juce::int64 numSamplesSeen = 0;
};

/** Plays the source through the plug-in block by block, each event at its own sample, and hands
    every block to the writer as it comes, so that a long rendering never sits in memory whole.
    False when the writer refuses a block. */
bool render (juce::AudioPluginInstance& plugin, const MidiSource& source, const RenderOptions& options,
             juce::int64 totalSamples, juce::AudioFormatWriter& writer, Levels& levels)
{
    const auto numOutputChannels = plugin.getTotalNumOutputChannels();
    const auto numChannels = juce::jmax (plugin.getTotalNumInputChannels(), numOutputChannels);

    RenderPlayHead playHead (options.sampleRate, source.bpm);
    plugin.setPlayHead (&playHead);
    plugin.setNonRealtime (true);
    plugin.prepareToPlay (options.sampleRate, options.blockSize);

    juce::AudioBuffer<float> block (numChannels, options.blockSize);
    juce::MidiBuffer midi;
    int nextEvent = 0;
    auto written = true;

    for (juce::int64 start = 0; start < totalSamples && written; start += options.blockSize)
    {
        const auto length = (int) juce::jmin ((juce::int64) options.blockSize, totalSamples - start);
        block.setSize (numChannels, length, false, false, true);
        block.clear();
        midi.clear();

        for (; nextEvent < source.events.getNumEvents(); ++nextEvent)
        {
            const auto& message = source.events.getEventPointer (nextEvent)->message;
            const auto position = (juce::int64) std::llround (message.getTimeStamp() * options.sampleRate) - start;

            if (position >= length)
                break;

            midi.addEvent (message, (int) juce::jmax ((juce::int64) 0, position));
        }

        playHead.setSamplePosition (start);
        plugin.processBlock (block, midi);

        levels.add (block, length);
        written = writer.writeFromFloatArrays (block.getArrayOfReadPointers(), numOutputChannels, length);
    }

    plugin.releaseResources();
    plugin.setPlayHead (nullptr);
    return written;
}

/** Renders into a temporary file beside the output and moves it into place only once it is
    complete: a failed rendering or a full disk leaves whatever the output path held before. */
std::optional<Levels> renderToWav (juce::AudioPluginInstance& plugin, const MidiSource& source,
                                   const RenderOptions& options, juce::int64 totalSamples)
{
    const juce::TemporaryFile temporary (options.output);
    auto stream = std::make_unique<juce::FileOutputStream> (temporary.getFile());

    if (! stream->openedOk())
        return std::nullopt;

    const auto numChannels = plugin.getTotalNumOutputChannels();
    std::unique_ptr<juce::AudioFormatWriter> writer (juce::WavAudioFormat().createWriterFor (stream.get(), options.sampleRate,
                                                                                             (unsigned int) numChannels,
                                                                                             options.bitsPerSample, {}, 0));
    if (writer == nullptr)
        return std::nullopt;

    auto& file = *stream.release(); // the writer owns the stream now
    Levels levels (numChannels);

    // The writer's flush completes the header; the stream's own flush reports a failure to
    // store the last bytes, which the writer's destructor would otherwise lose.
    auto complete = render (plugin, source, options, totalSamples, *writer, levels) && writer->flush();
    file.flush();
    complete = complete && file.getStatus().wasOk();
    writer.reset();

    if (! complete || ! temporary.overwriteTargetFileWithTemporary())
        return std::nullopt;

    return levels;
}

void printSummary (const Levels& levels, const MidiSource& source, const RenderOptions& options)
{
    const auto toDecibels = [] (float gain) { return juce::Decibels::toString (juce::Decibels::gainToDecibels (gain), 1); };

    std::cout << options.output.getFullPathName() << ": "
              << juce::String ((double) levels.getNumSamples() / options.sampleRate, 3) << " s, "
              << levels.getNumChannels() << " ch, " << options.sampleRate << " Hz, " << options.bitsPerSample << "-bit, "
              << juce::String (source.bpm, 2) << " BPM, peak " << toDecibels (levels.getPeak())
              << ", RMS " << toDecibels (levels.getRMS()) << std::endl;
}

int run (const juce::StringArray& arguments)
{
    RenderOptions options;

    if (const auto exitCode = CommandLineOptions::answerHelpOrRead ("tavrelin-render", usage, arguments, options, parseOptions))
        return *exitCode;

    if (const auto problem = checkPaths (options); problem.isNotEmpty())
    {
        std::cerr << "tavrelin-render: " << problem << std::endl;
        return 1;
    }

    const auto source = options.midiFile == juce::File() ? std::optional<MidiSource> (builtInPhrase())
                                                         : readMidiFile (options.midiFile);
    if (! source.has_value())
    {
        std::cerr << "tavrelin-render: " << options.midiFile.getFullPathName() << " is not a Standard MIDI file" << std::endl;
        return 1;
    }

    // Compared before any conversion to samples: the sum may be beyond every integer type.
    const auto seconds = source->endSeconds + options.tailSeconds;

    if (! (seconds <= longestRenderingSeconds))
    {
        std::cerr << "tavrelin-render: the rendering would last " << juce::String (seconds, 1)
                  << " s; the longest allowed is " << juce::String (longestRenderingSeconds, 0) << " s" << std::endl;
        return 1;
    }

    const auto totalSamples = (juce::int64) std::llround (seconds * options.sampleRate);

    juce::String error;
    auto plugin = loadPlugin (options, error);

    if (plugin == nullptr)
    {
        std::cerr << "tavrelin-render: " << error << std::endl;
        return 1;
    }

    const auto levels = renderToWav (*plugin, *source, options, totalSamples);
    plugin.reset();

    if (! levels.has_value())
    {
        std::cerr << "tavrelin-render: cannot write " << options.output.getFullPathName() << std::endl;
        return 1;
    }

    printSummary (*levels, *source, options);
    return 0;
}
} // namespace

int main (int argc, char* argv[])
{
    // VST3 hosting needs JUCE's message manager on this, the rendering, thread.
    const juce::ScopedJuceInitialiser_GUI juce;

    juce::StringArray arguments;
    for (int i = 1; i < argc; ++i)
        arguments.add (juce::String::fromUTF8 (argv[i]));

    return run (arguments);
}
