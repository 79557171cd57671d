// tavrelin-render: a small command-line host. It loads the built Tavrelin.vst3 through JUCE's
// VST3 hosting, as a DAW would, plays a Standard MIDI file or a short built-in phrase through it
// and writes the result to a WAV file.

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_events/juce_events.h>

#include <iostream>
#include <optional>

namespace
{
const char* const usage =
    "Usage: tavrelin-render [--out file.wav] [--midi file.mid] [--plugin Tavrelin.vst3]\n"
    "                       [--rate Hz] [--block samples] [--seconds tail] [--bits 16|24|32]\n"
    "Renders the MIDI file, or a short built-in phrase, through the plug-in into a WAV file\n"
    "(32 bits means floating point). The tail is rendered after the last MIDI event.\n";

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

/** Reads "--name value" (or "--name=value") pairs; returns an error text, empty when all is well. */
juce::String parseOptions (const juce::StringArray& arguments, RenderOptions& options)
{
    const auto cwd = juce::File::getCurrentWorkingDirectory();

    for (int i = 0; i < arguments.size(); ++i)
    {
        auto name = arguments[i];
        juce::String value;

        if (name.contains ("="))
        {
            value = name.fromFirstOccurrenceOf ("=", false, false);
            name = name.upToFirstOccurrenceOf ("=", false, false);
        }
        else if (i + 1 < arguments.size())
        {
            value = arguments[++i];
        }

        if (value.isEmpty())
            return "missing value for " + name;

        if (name == "--plugin")         options.plugin = cwd.getChildFile (value);
        else if (name == "--midi")      options.midiFile = cwd.getChildFile (value);
        else if (name == "--out")       options.output = cwd.getChildFile (value);
        else if (name == "--rate")      options.sampleRate = value.getDoubleValue();
        else if (name == "--block")     options.blockSize = value.getIntValue();
        else if (name == "--seconds")   options.tailSeconds = value.getDoubleValue();
        else if (name == "--bits")      options.bitsPerSample = value.getIntValue();
        else                            return "unknown option " + name;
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

    if (tempos.getNumEvents() > 0)
        source.bpm = 60.0 / tempos.getEventPointer (0)->message.getTempoSecondsPerQuarterNote();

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

/** Plays the source through the plug-in block by block; each event lands at its own sample. */
juce::AudioBuffer<float> render (juce::AudioPluginInstance& plugin, const MidiSource& source, const RenderOptions& options)
{
    const auto totalSamples = (int) std::llround ((source.endSeconds + options.tailSeconds) * options.sampleRate);
    const auto numChannels = juce::jmax (plugin.getTotalNumInputChannels(), plugin.getTotalNumOutputChannels());

    RenderPlayHead playHead (options.sampleRate, source.bpm);
    plugin.setPlayHead (&playHead);
    plugin.setNonRealtime (true);
    plugin.prepareToPlay (options.sampleRate, options.blockSize);

    juce::AudioBuffer<float> output (plugin.getTotalNumOutputChannels(), totalSamples);
    juce::AudioBuffer<float> block (numChannels, options.blockSize);
    juce::MidiBuffer midi;
    int nextEvent = 0;

    for (int start = 0; start < totalSamples; start += options.blockSize)
    {
        const auto length = juce::jmin (options.blockSize, totalSamples - start);
        block.setSize (numChannels, length, false, false, true);
        block.clear();
        midi.clear();

        for (; nextEvent < source.events.getNumEvents(); ++nextEvent)
        {
            const auto& message = source.events.getEventPointer (nextEvent)->message;
            const auto position = (int) std::llround (message.getTimeStamp() * options.sampleRate) - start;

            if (position >= length)
                break;

            midi.addEvent (message, juce::jmax (0, position));
        }

        playHead.setSamplePosition (start);
        plugin.processBlock (block, midi);

        for (int channel = 0; channel < output.getNumChannels(); ++channel)
            output.copyFrom (channel, start, block, channel, 0, length);
    }

    plugin.releaseResources();
    plugin.setPlayHead (nullptr);
    return output;
}

bool writeWav (const juce::AudioBuffer<float>& audio, const RenderOptions& options)
{
    options.output.deleteFile();
    auto stream = std::make_unique<juce::FileOutputStream> (options.output);

    if (! stream->openedOk())
        return false;

    std::unique_ptr<juce::AudioFormatWriter> writer (juce::WavAudioFormat().createWriterFor (stream.get(), options.sampleRate,
                                                                                             (unsigned int) audio.getNumChannels(),
                                                                                             options.bitsPerSample, {}, 0));
    if (writer == nullptr)
        return false;

    stream.release(); // the writer owns the stream now
    return writer->writeFromAudioSampleBuffer (audio, 0, audio.getNumSamples());
}

void printSummary (const juce::AudioBuffer<float>& audio, const RenderOptions& options)
{
    float peak = 0.0f;
    double sumOfSquares = 0.0;

    for (int channel = 0; channel < audio.getNumChannels(); ++channel)
    {
        peak = juce::jmax (peak, audio.getMagnitude (channel, 0, audio.getNumSamples()));
        const auto rms = (double) audio.getRMSLevel (channel, 0, audio.getNumSamples());
        sumOfSquares += rms * rms;
    }

    const auto rms = (float) std::sqrt (sumOfSquares / juce::jmax (1, audio.getNumChannels()));
    const auto toDecibels = [] (float gain) { return juce::Decibels::toString (juce::Decibels::gainToDecibels (gain), 1); };

    std::cout << options.output.getFullPathName() << ": "
              << juce::String ((double) audio.getNumSamples() / options.sampleRate, 3) << " s, "
              << audio.getNumChannels() << " ch, " << options.sampleRate << " Hz, " << options.bitsPerSample << "-bit, peak "
              << toDecibels (peak) << ", RMS " << toDecibels (rms) << std::endl;
}

int run (const juce::StringArray& arguments)
{
    if (arguments.contains ("--help") || arguments.contains ("-h"))
    {
        std::cout << usage;
        return 0;
    }

    RenderOptions options;

    if (const auto problem = parseOptions (arguments, options); problem.isNotEmpty())
    {
        std::cerr << "tavrelin-render: " << problem << "\n" << usage;
        return 2;
    }

    const auto source = options.midiFile == juce::File() ? std::optional<MidiSource> (builtInPhrase())
                                                         : readMidiFile (options.midiFile);
    if (! source.has_value())
    {
        std::cerr << "tavrelin-render: cannot read " << options.midiFile.getFullPathName() << std::endl;
        return 1;
    }

    juce::String error;
    auto plugin = loadPlugin (options, error);

    if (plugin == nullptr)
    {
        std::cerr << "tavrelin-render: " << error << std::endl;
        return 1;
    }

    const auto audio = render (*plugin, *source, options);
    plugin.reset();

    if (! writeWav (audio, options))
    {
        std::cerr << "tavrelin-render: cannot write " << options.output.getFullPathName() << std::endl;
        return 1;
    }

    printSummary (audio, options);
    return 0;
}
} // namespace

int main (int argc, char* argv[])
{
    // VST3 hosting needs JUCE's message manager on this, the rendering, thread.
    const juce::ScopedJuceInitialiser_GUI juce;

    juce::StringArray arguments;
    for (int i = 1; i < argc; ++i)
        arguments.add (argv[i]);

    return run (arguments);
}
