// Loads the built Tavrelin.vst3 through JUCE's VST3 hosting and checks what a DAW sees:
// the class description, the parameters, the buses, the latency, the audio, the saved state and
// the editor in a host window, also under the call patterns of strict hosts. The last tests drive the command-line tools, with
// good input and with bad.

#include "ChildProcessRun.h"
#include "EditorTestSupport.h"
#include "ProcessorHarness.h"
#include "WrappedStates.h"

#include <gtest/gtest.h>
#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

namespace
{
using EditorTestSupport::deliverPendingMessages;

constexpr double defaultSampleRate = 48000.0;
constexpr int defaultBlockSize = 512;

/** What a host's scan of the built bundle finds. The build hands over the bundle's path with ".."
    in it; juce::File resolves them, which the scan needs: it recognises a bundle by the ".vst3" at
    the end of the text it is given. */
juce::OwnedArray<juce::PluginDescription> scanBundle()
{
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> types;
    format.findAllTypesForFile (types, juce::File (TAVRELIN_VST3_PATH).getFullPathName());
    return types;
}

/** The scanned class, kept for the whole test program so that each instance costs only its creation. */
const juce::PluginDescription& tavrelinDescription()
{
    static const auto description = []
    {
        const auto types = scanBundle();
        return types.isEmpty() ? juce::PluginDescription {} : *types.getFirst();
    }();

    return description;
}

std::unique_ptr<juce::AudioPluginInstance> createTavrelin()
{
    juce::VST3PluginFormat format;
    juce::String error;
    auto instance = format.createInstanceFromDescription (tavrelinDescription(), defaultSampleRate, defaultBlockSize, error);
    EXPECT_NE (instance, nullptr) << error;
    return instance;
}

bool allFinite (const juce::AudioBuffer<float>& buffer)
{
    for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            if (! std::isfinite (buffer.getSample (channel, i)))
                return false;

    return true;
}

bool isSilent (const juce::AudioBuffer<float>& buffer)
{
    for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
        if (buffer.getMagnitude (channel, 0, buffer.getNumSamples()) != 0.0f)
            return false;

    return true;
}

/** A fresh hosted instance with a play head, prepared and processed the way a DAW does. */
class HostedTavrelin : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_NE (plugin, nullptr);
        plugin->setPlayHead (&playHead);
    }

    void TearDown() override
    {
        if (plugin != nullptr)
            plugin->releaseResources();
    }

    void prepare (double sampleRate = defaultSampleRate, int maximumBlockSize = defaultBlockSize)
    {
        plugin->prepareToPlay (sampleRate, maximumBlockSize);
    }

    /** The plug-in announces a latency change from its own message thread; a host answers by
        deactivating and activating it again, and reads the new latency then. The tests read it
        the same way, without waiting for the announcement. */
    int latencyAfterReactivation()
    {
        const auto sampleRate = plugin->getSampleRate();
        const auto blockSize = plugin->getBlockSize();
        plugin->releaseResources();
        prepare (sampleRate, blockSize);
        return plugin->getLatencySamples();
    }

    /** One block; the buffer starts with what a host may leave in it, which the plug-in must not pass on. */
    juce::AudioBuffer<float> process (int numSamples, juce::MidiBuffer midi = {})
    {
        const auto numChannels = juce::jmax (plugin->getTotalNumInputChannels(), plugin->getTotalNumOutputChannels());
        juce::AudioBuffer<float> buffer (numChannels, numSamples);

        for (int channel = 0; channel < numChannels; ++channel)
            juce::FloatVectorOperations::fill (buffer.getWritePointer (channel), 0.25f, numSamples);

        plugin->processBlock (buffer, midi);
        return buffer;
    }

    /** Plays a note across blocks of the given sizes, starting it in the first block that has samples
        and releasing it half-way; true when every sample stayed finite. */
    bool playThrough (const std::vector<int>& blockSizes)
    {
        auto finite = true;
        auto started = false, released = false;

        for (size_t block = 0; block < blockSizes.size(); ++block)
        {
            juce::MidiBuffer midi;

            if (blockSizes[block] > 0 && ! started)
            {
                midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
                started = true;
            }
            else if (blockSizes[block] > 0 && ! released && block >= blockSizes.size() / 2)
            {
                midi.addEvent (juce::MidiMessage::noteOff (1, 60), 0);
                released = true;
            }

            finite = allFinite (process (blockSizes[block], midi)) && finite;
        }

        return finite;
    }

    TestPlayHead playHead;
    std::unique_ptr<juce::AudioPluginInstance> plugin = createTavrelin();
};

//==============================================================================
TEST (HostScan, FindsOneInstrumentClassWithTheProductsIdentity)
{
    const auto types = scanBundle();
    ASSERT_EQ (types.size(), 1);

    const auto& description = *types.getFirst();
    EXPECT_EQ (description.pluginFormatName, "VST3");
    EXPECT_EQ (description.name, "Tavrelin");
    EXPECT_EQ (description.manufacturerName, "Orvane Works");
    EXPECT_EQ (description.version, "0.9.1");
    EXPECT_TRUE (description.category.contains ("Instrument")) << description.category;
    EXPECT_TRUE (description.category.contains ("Synth")) << description.category;
    EXPECT_TRUE (description.isInstrument);
    EXPECT_EQ (description.numInputChannels, 0);
    EXPECT_EQ (description.numOutputChannels, 2);
}

TEST_F (HostedTavrelin, OffersItsParametersForAutomationInOrderFollowedByTheHostBypass)
{
    const auto& parameters = plugin->getParameters();
    const auto numAutomatable = std::count_if (parameters.begin(), parameters.end(),
                                               [] (const auto* parameter) { return parameter->isAutomatable(); });
    ASSERT_EQ (numAutomatable, 143);

    const std::pair<int, const char*> names[] { { 0, "Voicing | Transpose" },
                                                { 33, "Filter | Cutoff" },
                                                { 141, "Controller 2 > Envelope 2 Level" } };

    for (const auto& [index, name] : names)
        EXPECT_EQ (parameters[index]->getName (1024), name) << "index " << index;

    EXPECT_EQ (plugin->getBypassParameter(), parameters[142]);
}

TEST_F (HostedTavrelin, ReceivesControllersThroughTheWrappersHiddenControllerParameters)
{
    // Pitch wheel, channel pressure and controllers reach a VST3 plug-in as parameters: one
    // per channel and controller (the 128 controllers, channel pressure and the pitch wheel),
    // which hosts do not offer for automation.
    constexpr int numChannels = 16, numControllers = 130;
    const auto& parameters = plugin->getParameters();
    ASSERT_EQ (parameters.size(), 143 + numChannels * numControllers);

    for (int index = 143; index < parameters.size(); ++index)
    {
        EXPECT_FALSE (parameters[index]->isAutomatable()) << "index " << index;
        EXPECT_TRUE (parameters[index]->getName (1024).startsWith ("MIDI CC ")) << "index " << index;
    }
}

//==============================================================================
struct BusCase
{
    const char* name;
    juce::AudioChannelSet output;
    bool accepted;
};

void PrintTo (const BusCase& busCase, std::ostream* stream)
{
    *stream << busCase.name;
}

class HostedTavrelinBuses : public HostedTavrelin,
                            public ::testing::WithParamInterface<BusCase>
{
};

TEST_P (HostedTavrelinBuses, AcceptsMonoAndStereoOnlyAndPlaysSilentlyOnWhatItAccepts)
{
    juce::AudioProcessor::BusesLayout layout;
    layout.outputBuses.add (GetParam().output);

    ASSERT_EQ (plugin->checkBusesLayoutSupported (layout), GetParam().accepted);

    if (! GetParam().accepted)
        return;

    ASSERT_TRUE (plugin->setBusesLayout (layout));
    prepare();
    const auto output = process (defaultBlockSize);

    EXPECT_EQ (plugin->getTotalNumOutputChannels(), GetParam().output.size());
    EXPECT_TRUE (isSilent (output));
}

INSTANTIATE_TEST_SUITE_P (Layouts, HostedTavrelinBuses,
                          ::testing::Values (BusCase { "Mono", juce::AudioChannelSet::mono(), true },
                                             BusCase { "Stereo", juce::AudioChannelSet::stereo(), true },
                                             BusCase { "LCR", juce::AudioChannelSet::createLCR(), false },
                                             BusCase { "Quadraphonic", juce::AudioChannelSet::quadraphonic(), false },
                                             BusCase { "Surround51", juce::AudioChannelSet::create5point1(), false }),
                          [] (const auto& testInfo) { return std::string (testInfo.param.name); });

//==============================================================================
TEST_F (HostedTavrelin, ReportsTheOversamplersLatencyAfterTheFirstBlock)
{
    prepare();
    process (defaultBlockSize);

    EXPECT_EQ (latencyAfterReactivation(), 2);
}

TEST_F (HostedTavrelin, ClearsWhatTheHostLeftAndStaysSilentWithoutNotes)
{
    prepare();

    for (int block = 0; block < 8; ++block)
        EXPECT_TRUE (isSilent (process (defaultBlockSize))) << "block " << block;
}

//==============================================================================
/** A few parameters moved away from their defaults, as normalised values that land on exact steps. */
const std::pair<int, float> changedParameters[] {
    { 0, 0.75f },   // Voicing | Transpose: +6
    { 1, 1.0f },    // Voicing | Legato: on
    { 8, 1.0f },    // Oscillator 1 | Octave: +2
    { 11, 0.0f },   // Oscillator 1 | Waveform: Sine
    { 33, 0.3f },   // Filter | Cutoff
    { 141, 0.0f },  // Controller 2 > Envelope 2 Level: off
};

void changeParameters (juce::AudioPluginInstance& plugin)
{
    for (const auto& [index, value] : changedParameters)
        plugin.getParameters()[index]->setValue (value);
}

/** The plug-in's own parameters, without the host bypass. */
std::vector<float> parameterValues (juce::AudioPluginInstance& plugin)
{
    std::vector<float> values;

    for (int index = 0; index < 142; ++index)
        values.push_back (plugin.getParameters()[index]->getValue());

    return values;
}

void expectSameValues (const std::vector<float>& actual, const std::vector<float>& expected)
{
    ASSERT_EQ (actual.size(), expected.size());

    for (size_t index = 0; index < expected.size(); ++index)
        EXPECT_NEAR (actual[index], expected[index], 1.0e-6f) << "parameter index " << index;
}

TEST_F (HostedTavrelin, StateSavedInOneInstanceRestoresInANewOne)
{
    changeParameters (*plugin);
    const auto saved = parameterValues (*plugin);

    for (const auto& [index, value] : changedParameters)
        ASSERT_NEAR (saved[(size_t) index], value, 1.0e-6f) << "parameter index " << index;

    juce::MemoryBlock state;
    plugin->getStateInformation (state);

    const auto restored = createTavrelin();
    ASSERT_NE (restored, nullptr);
    restored->setStateInformation (state.getData(), (int) state.getSize());

    expectSameValues (parameterValues (*restored), saved);
}

TEST_F (HostedTavrelin, RestoresStateBeforeAndAfterActivation)
{
    const auto source = createTavrelin();
    ASSERT_NE (source, nullptr);
    changeParameters (*source);

    juce::MemoryBlock state;
    source->getStateInformation (state);
    const auto expected = parameterValues (*source);

    plugin->setStateInformation (state.getData(), (int) state.getSize());
    expectSameValues (parameterValues (*plugin), expected);

    prepare();
    EXPECT_TRUE (playThrough ({ 256, 256 }));

    plugin->setStateInformation (state.getData(), (int) state.getSize());
    EXPECT_TRUE (playThrough ({ 256, 256 }));
    expectSameValues (parameterValues (*plugin), expected);
}

TEST_F (HostedTavrelin, TextsAndValuesThatAreNotNumbersLeaveEveryParameterAsItWas)
{
    prepare();
    changeParameters (*plugin);
    process (defaultBlockSize);

    juce::MemoryBlock before;
    plugin->getStateInformation (before);

    // The plug-in's own text conversion answers, through the controller's getParamValueByString.
    for (const auto* text : { "nan", "-nan", "inf", "-inf", "nan Hz" })
        for (int index = 0; index < 142; ++index)
            EXPECT_TRUE (std::isfinite (plugin->getParameters()[index]->getValueForText (text)))
                << "\"" << text << "\" for index " << index;

    // Values that the host hands over with the next block, as it does automation.
    for (int index = 0; index < 142; ++index)
        plugin->getParameters()[index]->setValue (std::numeric_limits<float>::quiet_NaN());

    EXPECT_TRUE (allFinite (process (defaultBlockSize)));

    juce::MemoryBlock after;
    plugin->getStateInformation (after);
    EXPECT_TRUE (after == before);
}

/** A preset as JUCE's hosting keeps one for a VST3 plug-in: the component's state, here a block
    of the plug-in's own kind, in the host's wrapping. */
juce::MemoryBlock presetHolding (const juce::MemoryBlock& componentState)
{
    juce::XmlElement preset ("VST3PluginState");
    preset.createNewChildElement ("IComponent")->addTextElement (componentState.toBase64Encoding());
    juce::MemoryBlock block;
    juce::AudioProcessor::copyXmlToBinary (preset, block);
    return block;
}

/** A preset file shared by someone else can hold any text; the host restoring it must neither
    crash nor hang, and the plug-in must stay as it was. */
TEST_F (HostedTavrelin, ACraftedPresetIsRefusedWithoutCrashingOrHangingTheHost)
{
    prepare();
    changeParameters (*plugin);
    process (defaultBlockSize);

    juce::MemoryBlock before;
    plugin->getStateInformation (before);

    const std::pair<const char*, std::string> cases[] {
        { "elements behind a sequence that decodes to 0", "<t>&x\xC0\x80;" + repeated ("\xC2\xE2\xBC" "a>", 100000) },
        { "an instruction followed by text", "<t><?x?>y</t>" },
        { "a character reference that takes the closing quote", "<t a=\"&#x\" b=\"><?x?>y</t>\"/>" },
    };

    for (const auto& [name, text] : cases)
    {
        const auto preset = presetHolding (wrappedText (text));

        const auto outcome = runInChildProcess ([&]
        {
            plugin->setStateInformation (preset.getData(), (int) preset.getSize());
            juce::MemoryBlock after;
            plugin->getStateInformation (after);
            return after == before;
        });

        EXPECT_TRUE (outcome.returnedTrue()) << name << ": restoring " << outcome.describe() << " (true: nothing changed)";
    }

    // The same road with a plain state of the plug-in's own reaches it and is read.
    const auto preset = presetHolding (wrappedText ("<t 35=\"0.75\"/>"));
    plugin->setStateInformation (preset.getData(), (int) preset.getSize());
    EXPECT_FLOAT_EQ (plugin->getParameters()[34]->getValue(), 0.75f);
}

//==============================================================================
/** The host's bypass switch: the bypassed blocks are silent, but a key released in them ends its
    note, which must not sound on once the bypass ends. */
TEST_F (HostedTavrelin, AKeyReleasedWhileBypassedDoesNotSoundOnAfterwards)
{
    prepare();
    auto* bypass = plugin->getBypassParameter();
    ASSERT_NE (bypass, nullptr);

    juce::MidiBuffer noteOn, noteOff;
    noteOn.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
    noteOff.addEvent (juce::MidiMessage::noteOff (1, 60), 100);

    process (defaultBlockSize, noteOn);
    ASSERT_GT (process (defaultBlockSize).getMagnitude (0, 0, defaultBlockSize), 0.05f);

    bypass->setValue (1.0f);
    EXPECT_TRUE (isSilent (process (defaultBlockSize, noteOff)));
    EXPECT_TRUE (isSilent (process (defaultBlockSize)));

    bypass->setValue (0.0f);
    for (int block = 0; block < 20; ++block)
        process (defaultBlockSize);

    for (int block = 0; block < 8; ++block)
        EXPECT_TRUE (isSilent (process (defaultBlockSize))) << "block " << block;
}

//==============================================================================
TEST_F (HostedTavrelin, SurvivesEmptySingleSampleOddAndChangingBlockSizes)
{
    prepare (defaultSampleRate, defaultBlockSize);

    EXPECT_TRUE (playThrough ({ 0, 1, 0, 1, 3, 7, 31, 127, 333, 511, 512, 1, 0, 255, 512, 97, 2, 512 }));
    EXPECT_EQ (latencyAfterReactivation(), 2);
}

class HostedTavrelinSampleRates : public HostedTavrelin,
                                  public ::testing::WithParamInterface<double>
{
};

TEST_P (HostedTavrelinSampleRates, PlaysFiniteAudioAtEveryCommonRate)
{
    prepare (GetParam(), defaultBlockSize);

    EXPECT_TRUE (playThrough ({ 512, 512, 100, 512, 512, 512 }));
    EXPECT_EQ (latencyAfterReactivation(), 2);
}

INSTANTIATE_TEST_SUITE_P (Rates, HostedTavrelinSampleRates,
                          ::testing::Values (22050.0, 44100.0, 48000.0, 88200.0, 96000.0, 176400.0, 192000.0),
                          [] (const auto& testInfo) { return std::to_string ((int) testInfo.param); });

TEST_F (HostedTavrelin, OpensAndClosesItsFixedSizeEditorInAHostWindowWhilePlaying)
{
    if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
        GTEST_SKIP() << "no display to open the editor on";

    ASSERT_TRUE (plugin->hasEditor());
    prepare (48000.0, 256);

    for (int opening = 0; opening < 2; ++opening)
    {
        std::unique_ptr<juce::AudioProcessorEditor> window (plugin->createEditorIfNeeded());
        ASSERT_NE (window, nullptr);
        EXPECT_EQ (window->getWidth(), 1328);
        EXPECT_EQ (window->getHeight(), 536);

        window->addToDesktop (0);
        window->setVisible (true);
        deliverPendingMessages();

        // The editor's timers and the host's blocks take turns on two threads in a DAW; here
        // they take turns on one, which still drives both sides of every shared value.
        juce::MidiBuffer note;
        note.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
        EXPECT_TRUE (allFinite (process (256, note)));
        deliverPendingMessages();
        EXPECT_TRUE (allFinite (process (256)));

        // As a host closes it: the plug-in lets go of its view before the host window goes.
        window.reset();
        deliverPendingMessages();
    }

    plugin->releaseResources();
}

TEST_F (HostedTavrelin, SurvivesRepeatedPrepareAndReleaseCycles)
{
    const std::pair<double, int> setups[] { { 44100.0, 512 }, { 48000.0, 64 },   { 96000.0, 1024 },
                                            { 44100.0, 512 }, { 192000.0, 32 }, { 22050.0, 4096 } };

    for (const auto& [sampleRate, blockSize] : setups)
    {
        prepare (sampleRate, blockSize);
        EXPECT_TRUE (playThrough ({ blockSize, blockSize / 2 + 1, blockSize })) << sampleRate << " Hz, " << blockSize;
        plugin->releaseResources();
    }
}

//==============================================================================
/** A Standard MIDI file with one tempo and one note, from the start to the given tick. */
void writeNote (const juce::File& file, int microsecondsPerQuarterNote, double endTick)
{
    juce::MidiMessageSequence track;
    track.addEvent (juce::MidiMessage::tempoMetaEvent (microsecondsPerQuarterNote), 0.0);
    track.addEvent (juce::MidiMessage::noteOn (1, 57, (juce::uint8) 100), 0.0);
    track.addEvent (juce::MidiMessage::noteOff (1, 57), endTick);

    juce::MidiFile midiFile;
    midiFile.setTicksPerQuarterNote (960);
    midiFile.addTrack (track);

    juce::FileOutputStream stream (file);
    midiFile.writeTo (stream);
}

/** One note from 0 to 1 s, at 120 BPM. */
void writeOneSecondNote (const juce::File& file)
{
    writeNote (file, 500000, 2.0 * 960);
}

struct ToolResult
{
    int exitCode = -1;
    juce::String output;
};

ToolResult runTool (const juce::StringArray& command)
{
    juce::ChildProcess process;
    if (! process.start (command))
        return {};

    ToolResult result;
    result.output = process.readAllProcessOutput();

    // The output ends when the tool closes it, which can be a moment before its exit code exists.
    process.waitForProcessToFinish (-1);
    result.exitCode = (int) process.getExitCode();
    return result;
}

ToolResult runRenderHost (const juce::StringArray& options)
{
    juce::StringArray command { TAVRELIN_RENDER_TOOL };
    command.addArray (options);
    return runTool (command);
}

std::unique_ptr<juce::AudioFormatReader> readWav (const juce::File& file)
{
    return std::unique_ptr<juce::AudioFormatReader> (juce::WavAudioFormat().createReaderFor (new juce::FileInputStream (file), true));
}

/** A folder of its own for one test, removed with everything in it. */
struct ScratchFolder
{
    ScratchFolder() { folder.createDirectory(); }
    ~ScratchFolder() { folder.deleteRecursively(); }

    juce::File getChildFile (const char* name) const { return folder.getChildFile (name); }

    // Named at random, so that tests running side by side never share one.
    const juce::File folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("tavrelin-tools-" + juce::Uuid().toString());
};

TEST (RenderHost, RendersAMidiFileToAFloatWavOfTheExpectedLength)
{
    const juce::TemporaryFile midi (".mid"), wav (".wav");
    writeOneSecondNote (midi.getFile());

    const auto result = runRenderHost ({ "--midi", midi.getFile().getFullPathName(), "--out", wav.getFile().getFullPathName(),
                                         "--rate", "44100", "--block", "333", "--seconds", "0.5", "--bits", "32" });
    ASSERT_EQ (result.exitCode, 0) << result.output;
    EXPECT_TRUE (result.output.contains ("peak")) << result.output;

    const auto reader = readWav (wav.getFile());
    ASSERT_NE (reader, nullptr);

    EXPECT_EQ (reader->sampleRate, 44100.0);
    EXPECT_EQ (reader->numChannels, 2u);
    EXPECT_TRUE (reader->usesFloatingPointData);
    ASSERT_EQ (reader->lengthInSamples, 66150); // the note's second plus the half-second tail

    juce::AudioBuffer<float> audio ((int) reader->numChannels, (int) reader->lengthInSamples);
    ASSERT_TRUE (reader->read (&audio, 0, audio.getNumSamples(), 0, true, true));
    EXPECT_TRUE (allFinite (audio));
}

TEST (RenderHost, KeepsTheDefaultTempoWhenTheMidiFileGivesATempoOfZero)
{
    const ScratchFolder scratch;
    const auto midi = scratch.getChildFile ("zero-tempo.mid"), wav = scratch.getChildFile ("out.wav");
    writeNote (midi, 0, 960.0);

    const auto result = runRenderHost ({ "--midi", midi.getFullPathName(), "--out", wav.getFullPathName(), "--seconds", "0.25", "--bits", "32" });
    ASSERT_EQ (result.exitCode, 0) << result.output;
    EXPECT_TRUE (result.output.contains ("120.00 BPM")) << result.output;

    const auto reader = readWav (wav);
    ASSERT_NE (reader, nullptr);
    ASSERT_GT (reader->lengthInSamples, 0);

    juce::AudioBuffer<float> audio ((int) reader->numChannels, (int) reader->lengthInSamples);
    ASSERT_TRUE (reader->read (&audio, 0, audio.getNumSamples(), 0, true, true));
    EXPECT_TRUE (allFinite (audio));
}

//==============================================================================
/** Input the render host refuses before it loads the plug-in: it says why, fails, and writes nothing. */
struct RefusedRender
{
    const char* name;
    std::function<juce::StringArray (const juce::File& folder)> arguments;
    const char* message;
};

void PrintTo (const RefusedRender& refused, std::ostream* stream)
{
    *stream << refused.name;
}

class RenderHostRefusals : public ::testing::TestWithParam<RefusedRender>
{
};

TEST_P (RenderHostRefusals, ExplainFailAndWriteNothing)
{
    const ScratchFolder scratch;
    const auto wav = scratch.getChildFile ("out.wav");

    auto arguments = juce::StringArray { "--out", wav.getFullPathName() };
    arguments.addArray (GetParam().arguments (scratch.folder));
    const auto result = runRenderHost (arguments);

    EXPECT_GT (result.exitCode, 0) << result.output;
    EXPECT_TRUE (result.output.contains (GetParam().message)) << result.output;
    EXPECT_FALSE (wav.exists());
}

/** A MIDI file whose one note ends at the given tick, at the given tempo. */
std::function<juce::StringArray (const juce::File&)> midiEndingAt (int microsecondsPerQuarterNote, double endTick)
{
    return [=] (const juce::File& folder)
    {
        const auto midi = folder.getChildFile ("long.mid");
        writeNote (midi, microsecondsPerQuarterNote, endTick);
        return juce::StringArray { "--midi", midi.getFullPathName() };
    };
}

std::function<juce::StringArray (const juce::File&)> options (const juce::StringArray& arguments)
{
    return [=] (const juce::File&) { return arguments; };
}

INSTANTIATE_TEST_SUITE_P (
    BadInput, RenderHostRefusals,
    ::testing::Values (
        // At 120 BPM a quarter note is half a second: 3700 s, just beyond the hour.
        RefusedRender { "MidiEndingAfterAnHour", midiEndingAt (500000, 7400.0 * 960), "longest allowed is 3600 s" },
        // The longest delta time a file can hold, at the slowest tempo: beyond every sample counter.
        RefusedRender { "MidiEndingAfterAMonth", midiEndingAt (0xffffff, (double) 0x0fffffff), "longest allowed is 3600 s" },
        RefusedRender { "TextInsteadOfMidi",
                        [] (const juce::File& folder)
                        {
                            const auto midi = folder.getChildFile ("text.mid");
                            midi.replaceWithText ("not a MIDI file");
                            return juce::StringArray { "--midi", midi.getFullPathName() };
                        },
                        "is not a Standard MIDI file" },
        RefusedRender { "MissingMidiFile",
                        [] (const juce::File& folder) { return juce::StringArray { "--midi", folder.getChildFile ("none.mid").getFullPathName() }; },
                        "no MIDI file at" },
        RefusedRender { "MissingPlugin",
                        [] (const juce::File& folder) { return juce::StringArray { "--plugin", folder.getChildFile ("none.vst3").getFullPathName() }; },
                        "no plug-in at" },
        RefusedRender { "MissingOutputFolder",
                        [] (const juce::File& folder) { return juce::StringArray { "--out", folder.getChildFile ("none/out.wav").getFullPathName() }; },
                        "does not exist" },
        RefusedRender { "TailWithUnits", options ({ "--seconds", "2s" }), "--seconds needs a number" },
        RefusedRender { "InfiniteTail", options ({ "--seconds", "inf" }), "--seconds needs a number" },
        RefusedRender { "TailOfTwentyMinutes", options ({ "--seconds", "1200" }), "between 0 and 600 seconds" },
        RefusedRender { "NegativeTail", options ({ "--seconds=-1" }), "between 0 and 600 seconds" },
        RefusedRender { "RateNotANumber", options ({ "--rate", "nan" }), "--rate needs a number" },
        RefusedRender { "ZeroRate", options ({ "--rate", "0" }), "between 8000 and 768000 Hz" },
        RefusedRender { "NegativeBlockSize", options ({ "--block", "-512" }), "between 1 and 65536 samples" },
        RefusedRender { "FractionalBlockSize", options ({ "--block", "1.5" }), "--block needs a whole number" },
        RefusedRender { "HugeBlockSize", options ({ "--block", "1e12" }), "--block needs a whole number" },
        RefusedRender { "EightBits", options ({ "--bits", "8" }), "16, 24 or 32" },
        RefusedRender { "MissingValue", options ({ "--seconds" }), "missing value for --seconds" },
        RefusedRender { "UnknownOption", options ({ "--tail", "1" }), "unknown option --tail" }),
    [] (const auto& testInfo) { return std::string (testInfo.param.name); });

//==============================================================================
/** A tool that writes a file, with the arguments that name it. */
struct WritingTool
{
    const char* name;
    const char* path;
    std::function<juce::StringArray (const juce::File& folder, const juce::File& output)> arguments;
};

void PrintTo (const WritingTool& tool, std::ostream* stream)
{
    *stream << tool.name;
}

class WritingTools : public ::testing::TestWithParam<WritingTool>
{
protected:
    juce::StringArray commandFor (const juce::File& folder, const juce::File& output) const
    {
        juce::StringArray command { GetParam().path };
        command.addArray (GetParam().arguments (folder, output));
        return command;
    }
};

TEST_P (WritingTools, RefuseAnOutputPathThatIsAFolderAndLeaveItAlone)
{
    const ScratchFolder scratch;
    const auto empty = scratch.getChildFile ("empty"), full = scratch.getChildFile ("full");
    ASSERT_TRUE (empty.createDirectory() && full.createDirectory());
    ASSERT_TRUE (full.getChildFile ("kept.txt").replaceWithText ("kept"));

    for (const auto& output : { empty, full })
    {
        const auto result = runTool (commandFor (scratch.folder, output));
        EXPECT_GT (result.exitCode, 0) << result.output;
        EXPECT_TRUE (result.output.contains ("is a folder")) << result.output;
        EXPECT_TRUE (output.isDirectory()) << output.getFullPathName();
    }

    EXPECT_EQ (full.getChildFile ("kept.txt").loadFileAsString(), "kept");
}

TEST_P (WritingTools, LeaveTheEarlierFileWhenTheWriteFails)
{
    const ScratchFolder scratch;
    const auto output = scratch.getChildFile ("earlier");
    ASSERT_TRUE (output.replaceWithText ("the earlier file"));

    // A file-size limit of 4 KiB makes the write fail part-way, the way a full disk does; with
    // the limit's signal ignored, the tool sees the failure as an error from the write.
    juce::StringArray command { "/bin/sh", "-c", "trap '' XFSZ; ulimit -f 4; exec \"$0\" \"$@\"" };
    command.addArray (commandFor (scratch.folder, output));

    const auto numFilesBefore = scratch.folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories);
    const auto result = runTool (command);

    EXPECT_GT (result.exitCode, 0) << result.output;
    EXPECT_TRUE (result.output.contains ("write " + output.getFullPathName())) << result.output;
    EXPECT_EQ (output.loadFileAsString(), "the earlier file");

    // Nor is the unfinished file left beside it.
    EXPECT_EQ (scratch.folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), numFilesBefore);
}

INSTANTIATE_TEST_SUITE_P (
    Tools, WritingTools,
    ::testing::Values (WritingTool { "Render", TAVRELIN_RENDER_TOOL,
                                     [] (const juce::File& folder, const juce::File& output)
                                     {
                                         const auto midi = folder.getChildFile ("note.mid");
                                         writeOneSecondNote (midi);
                                         return juce::StringArray { "--midi", midi.getFullPathName(), "--seconds", "0",
                                                                    "--out", output.getFullPathName() };
                                     } },
                       WritingTool { "EditorPng", TAVRELIN_EDITOR_PNG_TOOL,
                                     [] (const juce::File&, const juce::File& output)
                                     {
                                         return juce::StringArray { output.getFullPathName() };
                                     } }),
    [] (const auto& testInfo) { return std::string (testInfo.param.name); });
} // namespace
