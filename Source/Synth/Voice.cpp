#include "Voice.h"

#include <juce_dsp/juce_dsp.h>

#include <cmath>
#include <cstring>
#include <optional>

#include "PluginProcessor.h"
#include "Sound.h"
#include "VoiceFunctions.h"

using VoiceFunctions::limitFloat;
using VoiceFunctions::twoPi;
using FastMath = juce::dsp::FastMathApproximations;
namespace Destination = ModulationDestination;

namespace
{

// A released envelope this close to silence ends; so does a residue this close to 0.
constexpr double endThreshold = 0.005;

/** Calls body with the oscillator waveform of an index as a function of its own type, so that a
    loop inside body is compiled for that waveform alone. */
template <typename Body>
decltype (auto) withWaveform (int index, Body&& body) noexcept
{
    switch (index)
    {
        case 1: return body ([] (float phase) { return WaveformGenerator::triangle (phase); });
        case 2: return body ([] (float phase) { return WaveformGenerator::sawtooth (phase); });
        case 3: return body ([] (float phase) { return WaveformGenerator::square (phase); });
        default: return body ([] (float phase) { return WaveformGenerator::sine (phase); });
    }
}

float waveform (int index, float phase) noexcept
{
    return withWaveform (index, [phase] (auto wave) { return wave (phase); });
}

float lfoWaveform (int index, float phase) noexcept
{
    switch (index)
    {
        case 1: return WaveformGenerator::triangle (phase);
        case 2: return WaveformGenerator::rampUp (phase);
        case 3: return WaveformGenerator::rampDown (phase);
        case 4: return WaveformGenerator::square (phase);
        case 5: return WaveformGenerator::sampleAndHold (phase);
        default: return WaveformGenerator::sine (phase);
    }
}

constexpr int randomLfo = 5;

// Waveshaper entries that take another oscillator: phase modulation by the other shaped
// oscillator or by oscillator 3, then ring modulation by the same two.
constexpr int phaseModulationByOther = 4, phaseModulationBy3 = 5, ringModulationByOther = 6, ringModulationBy3 = 7;

/** An envelope time parameter in milliseconds as the envelope's seconds. */
float secondsOf (const juce::AudioParameterFloat& milliseconds) noexcept
{
    return limitFloat ((float) ((double) milliseconds.get() * 0.001), 0.0, 50.0);
}

/** A value that reaches the pitch as it is (the global transpose, a bend range), limited to its
    parameter's range like every other value on the way to the pitch: so one that is not a number
    gives the bottom of the range and never turns the pitch, the filter's state and the note number
    that follows the cutoff into nonsense. */
float limitedToRange (const juce::AudioParameterFloat& parameter) noexcept
{
    const auto& range = parameter.getNormalisableRange();
    return limitFloat (parameter.get(), range.start, range.end);
}
} // namespace

Voice::Voice (VoicingParameters& voicing, GlideParameters& glide, Oscillator1Parameters& oscillator1,
              Oscillator2Parameters& oscillator2, Oscillator3Parameters& oscillator3,
              Oscillator4Parameters& oscillator4, FilterParameters& filter, Envelope1Parameters& envelope1Group,
              Envelope2Parameters& envelope2Group, LFOParameters& lfo, PitchwheelParameters& pitchwheel,
              VelocityParameters& velocitySource, AftertouchParameters& aftertouch,
              Controller1Parameters& controller1, Controller2Parameters& controller2)
    : voicingParameters (&voicing),
      glideParameters (&glide),
      oscillator1Parameters (&oscillator1),
      oscillator2Parameters (&oscillator2),
      oscillator3Parameters (&oscillator3),
      oscillator4Parameters (&oscillator4),
      filterParameters (&filter),
      envelope1Parameters (&envelope1Group),
      envelope2Parameters (&envelope2Group),
      lfoParameters (&lfo),
      pitchwheelParameters (&pitchwheel),
      velocityParameters (&velocitySource),
      aftertouchParameters (&aftertouch),
      controller1Parameters (&controller1),
      controller2Parameters (&controller2),
      glideAlways (*glide.mode, "Always"),
      glideLegato (*glide.mode, "Legato"),
      lfoUnipolar (*lfo.amplitudeType, "0 to 1"),
      smoothers (oscillator1, oscillator2, oscillator3, oscillator4, filter, envelope1Group, envelope2Group, lfo)
{
}

bool Voice::canPlaySound (juce::SynthesiserSound* sound)
{
    return dynamic_cast<Sound*> (sound) != nullptr;
}

//==============================================================================
void Voice::startNote (int midiNoteNumber, float newVelocity, juce::SynthesiserSound* sound,
                       int currentPitchWheelPosition, int currentControllerNumber, int currentControllerValue,
                       int numberOfPressedKeys, [[maybe_unused]] int previousNote)
{
    DBG ("[StartNote] midiNoteNumber: " << midiNoteNumber << ", velocity: " << newVelocity
         << ", currentPitchWheelPosition: " << currentPitchWheelPosition
         << ", currentControllerNumber: " << currentControllerNumber
         << ", currentControllerValue: " << currentControllerValue
         << ", numberOfPressedKeys: " << numberOfPressedKeys << ", previousNote: " << previousNote);

    if (! canPlaySound (sound))
        return;

    baseIncrement = (float) juce::MidiMessage::getMidiNoteInHertz (midiNoteNumber, 440.0) * twoPi / (float) getSampleRate();
    currentNote = (float) midiNoteNumber;

    // The envelopes' velocity factors fade from the factors of the last released note to the new ones.
    const std::array<juce::AudioParameterFloat*, 2> sensitivities { envelope1Parameters->sensitivity,
                                                                    envelope2Parameters->sensitivity };
    for (size_t i = 0; i < sensitivities.size(); ++i)
    {
        const auto sensitivity = sensitivities[i]->get();
        envelopeVelocityFactors[i] = (1.0f - sensitivity) + sensitivity * newVelocity;
        envelopeVelocityResidues[i] = envelopeVelocityFactors[i] - savedVelocityFactors[i];
    }

    velocity = newVelocity;
    pitchBend = pitchBendFor (currentPitchWheelPosition);

    // A controller counts only if it was the last one moved on the note's channel.
    const std::array<int, 2> controllerNumbers { controller1Parameters->ccNumber->get(), controller2Parameters->ccNumber->get() };
    for (size_t i = 0; i < controllerNumbers.size(); ++i)
        controllerValues[i] = currentControllerNumber == controllerNumbers[i] ? (float) currentControllerValue * 0.0078125f : 0.0f;

    if (glideAlways.isSelected())
    {
        // The very first note would otherwise glide up from silence.
        if (hasPlayedNote)
            glideTime = limitedGlideTime();
        else
            hasPlayedNote = true;
    }
    else if (glideLegato.isSelected())
    {
        glideTime = numberOfPressedKeys < 2 ? 0.0f : limitedGlideTime();
    }

    if (voicingParameters->legato->get())
    {
        // A legato note only changes the pitch and note data; the envelopes and the LFO run on.
        if (legatoNoteHeld)
            return;

        legatoNoteHeld = true;
    }

    envelope1.noteOn();
    envelope2.noteOn();

    lfoResetPending = true;
    lfoFadeIn = 0.0f;
}

void Voice::stopNote (float /*velocity*/, bool allowTailOff)
{
    DBG ("[stopNote] allowTailOff: " << (allowTailOff ? 1 : 0));

    savedVelocityFactors = envelopeVelocityFactors;

    if (allowTailOff)
    {
        // The note ends when envelope 1 has died away.
        envelope1.noteOff();
        envelope2.noteOff();
        legatoNoteHeld = false;
    }
    else
    {
        // Another note takes over at once: without legato its attack starts from the top.
        if (! voicingParameters->legato->get())
            for (auto* envelope : { &envelope1, &envelope2 })
                if (envelope->isBeforeRelease())
                    envelope->noteOff();

        clearCurrentNote();
    }

    lfoResetPending = false;
}

void Voice::pitchWheelMoved (int newPitchWheelValue)
{
    DBG ("[pitchWheelMoved] pitchWheelValue: " << (float) newPitchWheelValue);
    pitchBend = pitchBendFor (newPitchWheelValue);
}

void Voice::controllerMoved (int controllerNumber, int newControllerValue)
{
    const std::array<int, 2> controllerNumbers { controller1Parameters->ccNumber->get(), controller2Parameters->ccNumber->get() };

    for (size_t i = 0; i < controllerNumbers.size(); ++i)
    {
        if (controllerNumber != controllerNumbers[i])
            continue;

        DBG ("[controllerMoved] newControllerNumber: " << controllerNumber << ", newControllerValue: " << newControllerValue);
        controllerValues[i] = (float) newControllerValue * 0.0078125f;
    }
}

void Voice::channelPressureChanged (int newChannelPressureValue)
{
    DBG ("[channelPressureChanged] newChannelPressureValue: " << (float) newChannelPressureValue);
    channelPressure = (float) newChannelPressureValue * 0.0078125f;
}

float Voice::pitchBendFor (int pitchWheelPosition) const noexcept
{
    // Each half of the wheel has its own range; a positive downward range bends up on both sides.
    const auto position = (float) ((double) (float) pitchWheelPosition * 0.0001220703125 - 1.0);
    const auto range = limitedToRange (position >= 0.0f ? *pitchwheelParameters->bendUp : *pitchwheelParameters->bendDown);
    return std::abs (position) * range;
}

float Voice::limitedGlideTime() const noexcept
{
    // Glides shorter than this are inaudible; they count as none.
    const auto time = glideParameters->time->get();
    return time > 0.0f && time < 0.05f ? 0.0f : time;
}

//==============================================================================
void Voice::renderNextBlock (juce::AudioBuffer<float>& outputBuffer, int startSample, int numSamples)
{
    sampleRate = getSampleRate();
    smoothers.startBlock (sampleRate);

    if (baseIncrement == 0.0f || numSamples <= 0)
        return;

    readBlockSettings();

    if (! mayBeSteady())
        return renderSamples (outputBuffer, startSample, numSamples, nullptr);

    // With nothing modulating, a sample's frame can be taken before its envelope stages: these
    // touch nothing it reads. Samples go one by one until the glide has arrived (at a new pitch
    // without glide, after one sample); from then on every sample takes the same frame.
    for (int i = 0; i < numSamples; ++i)
    {
        const auto frame = takeFrame();

        if (glideHasArrived (frame))
            return renderSteadily (outputBuffer, startSample + i, numSamples - i, frame);

        renderSamples (outputBuffer, startSample + i, 1, &frame);

        if (baseIncrement == 0.0f)
            return; // the note has ended
    }
}

bool Voice::glideHasArrived (const Frame& frame) const noexcept
{
    for (size_t i = 0; i < targetIncrements.size(); ++i)
        if (settings.oscillators[i].on && ! haveSameBits (frame.oscillators[i].increment, targetIncrements[i]))
            return false;

    return true;
}

void Voice::renderSamples (juce::AudioBuffer<float>& outputBuffer, int startSample, int numSamples, const Frame* firstFrame) noexcept
{
    // The sources, the envelopes and the LFO run first (nothing of theirs depends on the
    // oscillators or the filter), each sample's frame modulation taken as they go; then the
    // frames, which read nothing else those steps change.
    std::array<Frame, stretchLength> frames;
    std::array<FrameModulation, stretchLength> frameModulation;

    const auto controlPass = [&] (int start, int length, Amplitudes& amplitudes) -> Sounding
    {
        auto sounding = Sounding { length, false };

        for (int i = 0; i < length; ++i)
        {
            settings.velocity.add (velocity, modulationAccumulators);
            settings.aftertouch.add (channelPressure, modulationAccumulators);
            settings.controller1.add (controllerValues[0], modulationAccumulators);
            settings.controller2.add (controllerValues[1], modulationAccumulators);

            amplitudes[(size_t) i] = envelopeStage (envelope1, 0);
            settings.envelope2Routes.add (envelopeStage (envelope2, 1), modulationAccumulators);

            renderLfo();
            frameModulation[(size_t) i] = takeFrameModulation();

            if (! envelopesGoOn())
            {
                sounding = { i + 1, true };
                break;
            }

            lfoPhase = VoiceFunctions::wrapPhase (lfoPhase, twoPi);
            stepEnvelopes();
        }

        // A frame taken already stands for the block's first sample.
        const auto given = start == 0 && firstFrame != nullptr ? 1 : 0;

        if (given == 1)
            frames[0] = *firstFrame;

        takeFrames (frameModulation.data() + given, sounding.samples - given, frames.data() + given);
        return sounding;
    };

    renderInStretches (outputBuffer, startSample, numSamples, controlPass, [&frames] (int i) -> const Frame& { return frames[(size_t) i]; });
}

void Voice::renderSteadily (juce::AudioBuffer<float>& outputBuffer, int startSample, int numSamples, const Frame& frame) noexcept
{
    // Nothing modulates, so the envelopes alone run first (the LFO is off and only ever wraps a
    // phase that needs none); every sample takes the same frame.
    const auto envelopePass = [&] (int, int length, Amplitudes& amplitudes) -> Sounding
    {
        for (int i = 0; i < length; ++i)
        {
            // Once envelope 1 sustains, a sample may leave the envelopes exactly as it found
            // them (the velocity fades done): then every later sample does the same.
            const auto before = envelope1.getState() == EnvelopeGenerator::sustain
                                    ? std::optional<EnvelopeStages> (EnvelopeStages { envelope1, envelope2, envelopeVelocityResidues })
                                    : std::nullopt;

            amplitudes[(size_t) i] = envelopeStage (envelope1, 0);
            envelopeStage (envelope2, 1);

            if (! envelopesGoOn())
                return { i + 1, true };

            stepEnvelopes();

            if (before.has_value() && envelope1.isSameAs (before->envelope1) && envelope2.isSameAs (before->envelope2)
                && haveSameBits (envelopeVelocityResidues, before->residues))
            {
                std::fill (amplitudes.begin() + i + 1, amplitudes.begin() + length, amplitudes[(size_t) i]);
                break;
            }
        }

        return { length, false };
    };

    renderInStretches (outputBuffer, startSample, numSamples, envelopePass, SameFrame { frame });
}

template <typename FirstPass, typename FrameOfSample>
void Voice::renderInStretches (juce::AudioBuffer<float>& outputBuffer, int startSample, int numSamples, FirstPass&& firstPass,
                               FrameOfSample&& frameOf) noexcept
{
    // Each stretch runs its first pass over all its samples, then the oscillators, then the
    // filter and the output. Every sample takes the same steps in the same order as if it ran
    // through all of them at once.
    Amplitudes amplitudes;

    for (int start = 0; start < numSamples; start += stretchLength)
    {
        const auto sounding = firstPass (start, std::min (stretchLength, numSamples - start), amplitudes);
        renderStretch (outputBuffer, startSample + start, sounding.samples, sounding.noteEnds, amplitudes, frameOf);

        if (sounding.noteEnds)
            return;
    }
}

template <typename FrameOfSample>
void Voice::renderStretch (juce::AudioBuffer<float>& outputBuffer, int startSample, int sounding, bool noteEnds,
                           Amplitudes& amplitudes, FrameOfSample&& frameOf) noexcept
{
    std::array<Amplitudes, 4> signals; // per oscillator, then per sample
    renderOscillators (sounding, frameOf, signals);

    // Each oscillator's routing switch sends its signal through the filter section or past it.
    Amplitudes filterPart, unfiltered;
    sumRouted (signals, settings.throughFilter, filterPart, sounding);
    sumRouted (signals, settings.pastFilter, unfiltered, sounding);

    if (settings.filterOn)
        renderFilter (sounding, frameOf, filterPart);

    auto& samples = amplitudes; // each amplitude becomes its sample

    for (int i = 0; i < sounding; ++i)
        samples[(size_t) i] = (unfiltered[(size_t) i] + filterPart[(size_t) i]) * amplitudes[(size_t) i];

    for (auto channel = outputBuffer.getNumChannels(); --channel >= 0;)
        juce::FloatVectorOperations::add (outputBuffer.getWritePointer (channel, startSample), samples.data(), sounding);

    if (noteEnds)
        endNote();
}

template <typename FrameOfSample>
void Voice::renderOscillators (int numSamples, FrameOfSample&& frameOf, std::array<Amplitudes, 4>& signals) noexcept
{
    // Each oscillator runs over the whole stretch on its own, its phase in a local copy; an
    // oscillator that takes another's output reads it as it would be at that point of the
    // sample: oscillator 1 renders before 2, and both before 3. (The phases also wrap after the
    // sample in which the note ends; ending the note sets them to 0.)
    std::array<OutputHistory, 3> outputs;

    for (size_t k = 0; k < outputs.size(); ++k)
        outputs[k][0] = oscillatorOutputs[k];

    constexpr size_t third = 2, noise = 3;

    // Oscillator 3 and the noise take nothing from the others.
    if (settings.oscillators[third].on)
    {
        auto phase = oscillatorPhases[third];

        withWaveform (settings.oscillators[third].waveform, [&] (auto wave)
        {
            for (int i = 0; i < numSamples; ++i)
            {
                const auto& frame = frameOf (i).oscillators[third];
                const auto waveformPhase = VoiceFunctions::wrapPhase ((phase += frame.increment) + frame.phaseShift * twoPi, twoPi);
                const auto output = wave (waveformPhase);
                outputs[third][(size_t) i + 1] = output;
                signals[third][(size_t) i] = frame.level * output;
                phase = VoiceFunctions::wrapPhase (phase, twoPi);
            }
        });

        oscillatorPhases[third] = phase;
        oscillatorOutputs[third] = outputs[third][(size_t) numSamples];
    }
    else
    {
        std::fill_n (signals[third].begin(), numSamples, 0.0f);
    }

    if (settings.noiseOn)
        for (int i = 0; i < numSamples; ++i)
            signals[noise][(size_t) i] = frameOf (i).oscillators[noise].level * waveformGenerator.whiteNoise();
    else
        std::fill_n (signals[noise].begin(), numSamples, 0.0f);

    // Where a shaped oscillator's modulator's output is at each of its samples: one that renders
    // earlier in the sample has already made that sample's output.
    const std::array<std::optional<size_t>, 2> modulators { modulatorOf (0), modulatorOf (1) };
    const auto modulatorHistory = [&] (size_t index) -> const float*
    {
        const auto& modulator = modulators[index];
        return modulator.has_value() ? outputs[*modulator].data() + (*modulator < index ? 1 : 0) : nullptr;
    };

    const auto shapedSample = [&] (auto shaping, size_t index, int i, float& phase, const float* history, auto&& wave)
    {
        const auto& frame = frameOf (i).oscillators[index];
        const auto output = shapedOscillatorSample<decltype (shaping)::value> (index, frame, phase, history != nullptr ? history + i : nullptr,
                                                                                wave);
        outputs[index][(size_t) i + 1] = output;
        signals[index][(size_t) i] = frame.level * output;
    };

    const auto& shaped = settings.oscillators;
    std::array<float, 2> phases { oscillatorPhases[0], oscillatorPhases[1] };
    const std::array<const float*, 2> histories { modulatorHistory (0), modulatorHistory (1) };

    if (modulators[0] == size_t { 1 } && modulators[1] == size_t { 0 })
    {
        // Each modulates the other: they take turns, sample by sample.
        const auto wave = [] (int index) { return [index] (float phase) { return waveform (index, phase); }; };

        for (int i = 0; i < numSamples; ++i)
            for (size_t index = 0; index < 2; ++index)
                withShaping (shaped[index].waveshaper, [&] (auto shaping)
                             { shapedSample (shaping, index, i, phases[index], histories[index], wave (shaped[index].waveform)); });
    }
    else
    {
        // One that takes the other's output runs after it.
        const auto first = modulators[0] == size_t { 1 } ? size_t { 1 } : size_t { 0 };

        for (const auto index : { first, 1 - first })
        {
            if (! shaped[index].on)
            {
                std::fill_n (signals[index].begin(), numSamples, 0.0f);
                continue;
            }

            // Each waveshaper and waveform has a loop of its own.
            withShaping (shaped[index].waveshaper, [&] (auto shaping)
            {
                withWaveform (shaped[index].waveform, [&, index] (auto wave)
                {
                    auto phase = phases[index];
                    const auto history = histories[index];

                    for (int i = 0; i < numSamples; ++i)
                        shapedSample (shaping, index, i, phase, history, wave);

                    phases[index] = phase;
                });
            });
        }
    }

    for (size_t index = 0; index < 2; ++index)
    {
        if (shaped[index].on)
        {
            oscillatorPhases[index] = phases[index];
            oscillatorOutputs[index] = outputs[index][(size_t) numSamples];
        }
    }
}

template <typename FrameOfSample>
void Voice::renderFilter (int numSamples, FrameOfSample&& frameOf, Amplitudes& filterPart) noexcept
{
    auto states = filterStates;

    // The drive's side and the number of stages hold for the block: each pair has its own loop.
    const auto run = [&] (auto driveAfterFilter, auto lowPass24)
    {
        const auto section = [&] (float input, const FilterFrame& filterFrame)
        {
            return filterSection<decltype (driveAfterFilter)::value, decltype (lowPass24)::value> (input, filterFrame, states);
        };

        if constexpr (std::is_same_v<std::decay_t<FrameOfSample>, SameFrame> && decltype (lowPass24)::value)
        {
            // One setting for every sample: both stages of the 24 dB low-pass run side by side,
            // between the drive before and the drive after and mix.
            const auto filterFrame = frameOf (0).filter;
            Amplitudes driven, filtered;

            for (size_t i = 0; i < (size_t) numSamples; ++i)
                driven[i] = driveBeforeFilter<decltype (driveAfterFilter)::value> (filterPart[i], filterFrame);

            states.processLowPass24 (driven.data(), filtered.data(), (size_t) numSamples, filterFrame.setting);

            for (size_t i = 0; i < (size_t) numSamples; ++i)
                filterPart[i] = driveAfterAndMix<decltype (driveAfterFilter)::value> (filterPart[i], filtered[i], filterFrame);
        }
        else if constexpr (std::is_same_v<std::decay_t<FrameOfSample>, SameFrame>)
        {
            // One frame for every sample: it is copied where the loop can keep it at hand.
            const auto filterFrame = frameOf (0).filter;

            for (size_t i = 0; i < (size_t) numSamples; ++i)
                filterPart[i] = section (filterPart[i], filterFrame);
        }
        else
        {
            for (int i = 0; i < numSamples; ++i)
                filterPart[(size_t) i] = section (filterPart[(size_t) i], frameOf (i).filter);
        }
    };

    using Yes = std::true_type;
    using No = std::false_type;
    const auto lowPass24 = settings.filterType == StateVariableFilter::lowPass24;

    if (settings.driveAfterFilter)
        lowPass24 ? run (Yes{}, Yes{}) : run (Yes{}, No{});
    else
        lowPass24 ? run (No{}, Yes{}) : run (No{}, No{});

    filterStates = states;
}

void Voice::sumRouted (const std::array<Amplitudes, 4>& signals, const std::array<juce::uint32, 4>& side, Amplitudes& sums,
                       int numSamples) noexcept
{
    // A signal's bits are kept on the side it takes and cleared (to +0) on the other; the four
    // are summed in the same order on both sides.
    for (int i = 0; i < numSamples; ++i)
    {
        const auto routed = [&] (size_t k)
        {
            juce::uint32 bits;
            std::memcpy (&bits, &signals[k][(size_t) i], sizeof bits);
            bits &= side[k];
            float value;
            std::memcpy (&value, &bits, sizeof value);
            return value;
        };

        sums[(size_t) i] = ((routed (1) + routed (0)) + routed (2)) + routed (3);
    }
}

bool Voice::envelopesGoOn() noexcept
{
    // The note ends once a released envelope 1 has fallen close to silence.
    if (envelope1.isReleasing() && (double) envelope1.getValue() <= endThreshold)
    {
        envelope1.reset();
        envelopeVelocityResidues[0] = 0.0f;
    }

    if (envelope1.isIdle())
        return false;

    if (envelope2.isReleasing() && (double) envelope2.getValue() <= endThreshold)
    {
        envelope2.reset();
        envelopeVelocityResidues[1] = 0.0f;
    }

    for (auto& residue : envelopeVelocityResidues)
        if (std::abs ((double) residue) <= endThreshold)
            residue = 0.0f;

    return true;
}

void Voice::endNote() noexcept
{
    // The LFO, the glide and the smoothers carry on into the next note from where they are.
    clearCurrentNote();
    baseIncrement = 0.0f;
    oscillatorPhases.fill (0.0f);

    // Nothing is held any more: the next legato note must start the envelopes again, also
    // after a note that ended without a release (envelope 1 switched off).
    legatoNoteHeld = false;
}

void Voice::stepEnvelopes() noexcept
{
    // The envelopes step at the end of the sample: the next sample uses the new value.
    updateEnvelope (envelope1, 0);
    updateEnvelope (envelope2, 1);
}

bool Voice::mayBeSteady() const noexcept
{
    const auto& s = settings;

    for (const auto* routes : { &s.velocity, &s.aftertouch, &s.controller1, &s.controller2, &s.envelope2Routes, &s.lfoRoutes })
        if (! routes->isEmpty())
            return false;

    // What a switched-on consumer would read must be nothing at all, not just sum to nothing.
    if (s.lfoOn || ! modulationAccumulators.isClear())
        return false;

    const auto ramping = [] (const VoiceSmoothers::Smoother& smoother) { return smoother.isSmoothing(); };

    for (size_t i = 0; i < s.oscillators.size(); ++i)
        if (s.oscillators[i].on && (ramping (smoothers.transpose[i]) || ramping (smoothers.phase[i]) || ramping (smoothers.level[i])
                                    || (i < smoothers.shape.size() && ramping (smoothers.shape[i]))))
            return false;

    if (s.noiseOn && ramping (smoothers.level[3]))
        return false;

    if (s.filterOn && (ramping (smoothers.cutoff) || ramping (smoothers.resonance) || ramping (smoothers.drive) || ramping (smoothers.mix)))
        return false;

    for (size_t i = 0; i < s.envelopeOn.size(); ++i)
        if (s.envelopeOn[i] && ramping (smoothers.envelopeLevel[i]))
            return false;

    return true;
}

void Voice::readBlockSettings() noexcept
{
    auto& s = settings;

    // A source that is off routes nothing.
    const auto route = [] (ModulationRoutes& routes, const auto& source)
    {
        routes.clear();

        if (source.power->get())
            routes.routeTo (source);
    };

    route (s.velocity, *velocityParameters);
    route (s.aftertouch, *aftertouchParameters);
    route (s.controller1, *controller1Parameters);
    route (s.controller2, *controller2Parameters);
    route (s.envelope2Routes, *envelope2Parameters);
    route (s.lfoRoutes, *lfoParameters);

    // An envelope's times only change between blocks: it takes them once, before it steps.
    const std::array<std::pair<EnvelopeGenerator*, EnvelopeControls*>, 2> envelopes { { { &envelope1, envelope1Parameters },
                                                                                         { &envelope2, envelope2Parameters } } };

    for (size_t i = 0; i < envelopes.size(); ++i)
    {
        const auto& [envelope, controls] = envelopes[i];
        s.envelopeOn[i] = controls->power->get();

        if (s.envelopeOn[i])
            envelope->setParameters (secondsOf (*controls->attack), secondsOf (*controls->decay),
                                     limitFloat (controls->sustain->get(), 0.0, 1.0), secondsOf (*controls->release));
    }

    const auto oscillator = [] (const auto& parameters, int waveshaper, const BoolParameter& glides)
    {
        return BlockSettings::Oscillator { parameters.power->get(), parameters.octave->get(), parameters.waveform->getIndex(),
                                           waveshaper, glides.get() };
    };

    s.oscillators = { oscillator (*oscillator1Parameters, oscillator1Parameters->waveshaper->getIndex(), *glideParameters->oscillator1),
                      oscillator (*oscillator2Parameters, oscillator2Parameters->waveshaper->getIndex(), *glideParameters->oscillator2),
                      oscillator (*oscillator3Parameters, 0, *glideParameters->oscillator3) };
    s.noiseOn = oscillator4Parameters->power->get();
    s.transpose = limitedToRange (*voicingParameters->transpose);

    const auto& f = *filterParameters;
    s.filterOn = f.power->get();
    s.filterType = f.type->getIndex();
    s.keyfollow = f.keyfollow->get();
    s.driveAfterFilter = f.backward->get();
    const std::array<bool, 4> filtered { f.oscillator1->get(), f.oscillator2->get(), f.oscillator3->get(), f.oscillator4->get() };

    for (size_t i = 0; i < filtered.size(); ++i)
    {
        s.throughFilter[i] = filtered[i] ? ~0u : 0u;
        s.pastFilter[i] = ~s.throughFilter[i];
    }

    const auto& lfo = *lfoParameters;
    s.lfoOn = lfo.power->get();
    s.lfoWaveform = lfo.waveform->getIndex();
    s.lfoSynchronised = lfo.synchronize->get();
    s.lfoResets = lfo.reset->get();
    s.lfoResetPoint = lfo.resetPoint->get();
    s.lfoFadeInTime = lfo.fadeIn->get();
    s.lfoUnipolar = lfoUnipolar.isSelected();
    s.tempo = TavrelinAudioProcessor::getTempo();
    s.lfoFadeInStep = s.lfoSynchronised ? VoiceFunctions::synchronisedFadeInStep (s.tempo, s.lfoFadeInTime, sampleRate)
                                        : 1000.0 / ((double) s.lfoFadeInTime * sampleRate);
}

//==============================================================================
float Voice::envelopeStage (EnvelopeGenerator& envelope, size_t index) noexcept
{
    static constexpr std::array<ModulationAccumulators::Mask, 2> levelTaken { ModulationAccumulators::clearing ({ Destination::envelopeLevel1 }),
                                                                               ModulationAccumulators::clearing ({ Destination::envelopeLevel2 }) };
    const auto levelModulation = modulationAccumulators[Destination::envelopeLevel1 + index];
    modulationAccumulators.clear (levelTaken[index]);

    // A switched-off envelope holds its stage silent (and, for envelope 1, ends the note), and
    // drops what is routed to it, so that it starts from its own level when switched on again.
    if (! settings.envelopeOn[index])
    {
        envelope.reset();
        return 0.0f;
    }

    const auto level = limitFloat ((float) ((double) levelModulation * 0.01) + smoothers.envelopeLevel[index].getNextValue(), 0.0f, 1.0f);

    const auto value = envelope.getValue();

    auto& residue = envelopeVelocityResidues[index];
    residue = (float) ((double) residue * 0.99);

    return limitFloat ((envelopeVelocityFactors[index] - residue) * value * level, 0.0f, 1.0f);
}

void Voice::renderLfo() noexcept
{
    auto& modulation = modulationAccumulators;
    static constexpr auto lfoTaken = ModulationAccumulators::clearing ({ Destination::lfoFrequency, Destination::lfoLevel });
    const auto frequencyModulation = modulation[Destination::lfoFrequency];
    const auto levelModulation = (float) ((double) modulation[Destination::lfoLevel] * 0.01);
    modulation.clear (lfoTaken);

    // Switched off, the LFO stands still and drops what is routed to it.
    if (! settings.lfoOn)
        return;

    const auto frequency = limitFloat (smoothers.lfoFrequency.getNextValue() + frequencyModulation, 0.01, 100.0);

    // The reset waits for envelope 1 to leave its attack, so a note's attack runs on the old phase.
    if (settings.lfoResets && lfoResetPending && envelope1.getState() != EnvelopeGenerator::attack)
    {
        lfoPhase = settings.lfoResetPoint * twoPi;
        lfoResetPending = false;
    }

    const auto rate = sampleRate;
    const auto fadeInTime = settings.lfoFadeInTime;
    const auto tempo = settings.tempo;
    const auto synchronised = settings.lfoSynchronised;
    const auto division = synchronised ? lfoDivisionFor.get (frequency, VoiceFunctions::lfoSyncDivision) : 0.0f;

    if (synchronised)
    {
        const auto cyclesPerSecond = (double) (tempo / division);
        lfoPhase = (float) ((double) lfoPhase + lfoPhaseStepFor.get ({ cyclesPerSecond, rate }, [] (auto in)
                                                                     { return in[0] * (double) twoPi / in[1]; }));
    }
    else
    {
        lfoPhase = (float) ((double) lfoPhase + lfoPhaseStepFor.get ({ (double) frequency, rate }, [] (auto in)
                                                                     { return in[0] * (double) twoPi / in[1]; }));
    }

    lfoFadeIn = (float) ((double) lfoFadeIn + settings.lfoFadeInStep);

    const auto pulsewidth = limitFloat (smoothers.lfoPulsewidth.getNextValue(), 0.0f, 1.0f);
    const auto waveformIndex = settings.lfoWaveform;
    auto phase = lfoPhase;

    if (waveformIndex != randomLfo)
    {
        const auto p = lfoPhase * 0.15915494f;
        phase = (p < pulsewidth ? lfoPhase * 0.07957747f / pulsewidth : VoiceFunctions::warpSecondPart (p, pulsewidth)) * twoPi;
    }

    auto x = lfoWaveform (waveformIndex, phase);

    if (waveformIndex == randomLfo)
    {
        // The held value is smoothed over the pulse width's share of a cycle (in milliseconds).
        const auto smoothingTime = synchronised ? division * 6283.1855f * pulsewidth / tempo
                                                : pulsewidth * 6283.1855f / frequency;
        randomLfoValue = VoiceFunctions::applyGlide (randomLfoTarget, randomLfoValue, smoothingTime, (float) rate);
        randomLfoTarget = x;
        x = randomLfoValue;
    }

    if (settings.lfoUnipolar)
        x = x * 0.5f + 0.5f;

    auto level = limitFloat (smoothers.lfoLevel.getNextValue() + levelModulation, 0.0f, 1.0f);

    if (fadeInTime > 0.0f)
    {
        if (lfoFadeIn >= 1.0f)
            lfoFadeIn = 1.0f;

        level *= lfoFadeIn;
    }

    settings.lfoRoutes.add (limitFloat (level * x, -1.0f, 1.0f), modulation);
}

Voice::FrameModulation Voice::takeFrameModulation() noexcept
{
    // Read and cleared: a switched-off oscillator or filter drops it rather than saving it up.
    namespace D = ModulationDestination;
    static constexpr auto frameTaken = ModulationAccumulators::clearing ({ D::transpose1, D::transpose2, D::transpose3, D::phase1, D::phase2,
                                                                          D::phase3, D::shape1, D::shape2, D::cutoff });
    const auto& m = modulationAccumulators;
    const FrameModulation taken { { m[D::transpose1], m[D::transpose2], m[D::transpose3] },
                                  { m[D::phase1], m[D::phase2], m[D::phase3] },
                                  { m[D::shape1], m[D::shape2] },
                                  m[D::cutoff] };
    modulationAccumulators.clear (frameTaken);
    return taken;
}

Voice::Frame Voice::takeFrame() noexcept
{
    const auto modulation = takeFrameModulation();
    Frame frame;
    takeFrames (&modulation, 1, &frame);
    return frame;
}

void Voice::takeFrames (const FrameModulation* modulation, int numSamples, Frame* frames) noexcept
{
    // Each stage's smoothers, caches and glide go through the samples in order; the stages
    // share none of them, so each takes its part of all the frames in turn.
    for (size_t index = 0; index < settings.oscillators.size(); ++index)
        takeOscillatorFrames (index, modulation, numSamples, frames);

    constexpr size_t noise = 3;

    VoiceSmoothers::Reader noiseLevel (smoothers.level[noise]);

    for (int i = 0; i < numSamples; ++i)
        frames[i].oscillators[noise] = { 0.0f, 0.0f, 0.0f, settings.noiseOn ? limitFloat (noiseLevel.next(), 0.0f, 1.0f) : 0.0f };

    if (settings.filterOn)
        takeFilterFrames (modulation, numSamples, frames);
    else
        for (int i = 0; i < numSamples; ++i)
            frames[i].filter = {};
}

void Voice::takeOscillatorFrames (size_t index, const FrameModulation* modulation, int numSamples, Frame* frames) noexcept
{
    const auto& oscillator = settings.oscillators[index];

    if (! oscillator.on)
    {
        for (int i = 0; i < numSamples; ++i)
            frames[i].oscillators[index] = {};

        return;
    }

    // Oscillator 1 is the reference: it transposes over two octaves, oscillators 2 and 3 further.
    const auto transposeLimit = index == 0 ? 24.0f : 64.0f;
    const auto isShaped = index < smoothers.shape.size();
    std::array<double, stretchLength> exponents;    // of the target pitches, within the rising range
    VoiceSmoothers::Reader transposeSmoother (smoothers.transpose[index]), phaseSmoother (smoothers.phase[index]),
        levelSmoother (smoothers.level[index]), shapeSmoother (smoothers.shape[isShaped ? index : 0]);

    for (int i = 0; i < numSamples; ++i)
    {
        const auto& m = modulation[i];
        auto& frame = frames[i].oscillators[index];
        frame = {};

        const auto phaseOffset = (float) ((double) m.phase[index] * 0.01);
        const auto transpose = limitFloat (transposeSmoother.next() + m.transpose[index], -transposeLimit, transposeLimit);
        frame.phaseShift = limitFloat (phaseSmoother.next() + phaseOffset, 0.0f, 1.0f);
        frame.level = limitFloat (levelSmoother.next(), 0.0f, 1.0f);

        if (isShaped)
            frame.shape = limitFloat (shapeSmoother.next() + (float) ((double) m.shape[index] * 0.01), 0.0f, 1.0f);

        const auto semitones = 12.0f * (float) oscillator.octave + ((transpose + pitchBend) + settings.transpose);
        exponents[(size_t) i] = VoiceFunctions::limitToRisingRange ((double) semitones * 0.057762265046666664);
    }

    // Every sample's target pitch at once: the compiler works several out side by side.
    std::array<float, stretchLength> targets;
    const auto noteIncrement = (double) baseIncrement;

    for (size_t i = 0; i < (size_t) numSamples; ++i)
        targets[i] = (float) (FastMath::exp (exponents[i]) * noteIncrement);

    // The increment follows the target set in the previous sample, so a change of pitch reaches
    // the phase one sample later.
    auto target = targetIncrements[index];
    auto glided = glidedIncrements[index];

    for (int i = 0; i < numSamples; ++i)
    {
        glided = oscillator.glides ? VoiceFunctions::applyGlide (target, glided, glideTime, (float) sampleRate) : target;
        frames[i].oscillators[index].increment = glided;
        target = targets[(size_t) i];
    }

    targetIncrements[index] = target;
    glidedIncrements[index] = glided;
}

std::optional<size_t> Voice::modulatorOf (size_t index) const noexcept
{
    // The digit of a modulating entry names the other shaped oscillator or oscillator 3; a
    // switched-off modulator leaves the oscillator alone.
    const auto waveshaper = settings.oscillators[index].waveshaper;
    const auto byOther = waveshaper == phaseModulationByOther || waveshaper == ringModulationByOther;
    const auto by3 = waveshaper == phaseModulationBy3 || waveshaper == ringModulationBy3;
    const auto modulator = by3 ? size_t { 2 } : 1 - index;

    if ((byOther || by3) && settings.oscillators[modulator].on)
        return modulator;

    return std::nullopt;
}

template <typename Body>
void Voice::withShaping (int waveshaper, Body&& body) noexcept
{
    using S = Shaping;

    switch (waveshaper)
    {
        case 1: return body (std::integral_constant<S, S::basic>{});
        case 2: return body (std::integral_constant<S, S::sync>{});
        case 3: return body (std::integral_constant<S, S::pulsewidth>{});
        case phaseModulationByOther:
        case phaseModulationBy3: return body (std::integral_constant<S, S::phaseModulation>{});
        case ringModulationByOther:
        case ringModulationBy3: return body (std::integral_constant<S, S::ringModulation>{});
        default: return body (std::integral_constant<S, S::none>{});
    }
}

template <Voice::Shaping shaping, typename Wave>
forcedinline float Voice::shapedOscillatorSample (size_t index, const OscillatorFrame& frame, float& phase, const float* modulatorOutput,
                                                  Wave&& wave) noexcept
{
    const auto shapedPhase = VoiceFunctions::wrapPhase ((phase += frame.increment) * 0.15915494f + frame.phaseShift, 1.0f);
    float output;

    if constexpr (shaping == Shaping::none)
    {
        // The phase is left as it is, within the cycle, and nothing modulates the output.
        output = wave (shapedPhase * twoPi);
    }
    else
    {
        auto waveformPhase = shapePhase<shaping> (index, shapedPhase, frame.shape, modulatorOutput) * twoPi;

        if (index == 1 && waveformPhase > twoPi)
            waveformPhase = std::fmod (waveformPhase, twoPi);

        output = wave (waveformPhase);

        // The shape crossfades from the plain waveform to its product with the modulator.
        if constexpr (shaping == Shaping::ringModulation)
            if (modulatorOutput != nullptr)
                output = output + (*modulatorOutput * output - output) * frame.shape;
    }

    // The phase wraps at the end of the sample.
    phase = VoiceFunctions::wrapPhase (phase, twoPi);
    return output;
}

template <Voice::Shaping shaping>
forcedinline float Voice::shapePhase (size_t index, float phase, float shape, const float* modulatorOutput) noexcept
{
    if constexpr (shaping == Shaping::basic)
        return VoiceFunctions::basicWaveshapeWithBend (phase, basicBends[index].get (shape, VoiceFunctions::basicBend));

    if constexpr (shaping == Shaping::sync)
        return VoiceFunctions::syncWaveshapeBy (phase, syncFactors[index].get (shape, VoiceFunctions::syncFactor));

    if constexpr (shaping == Shaping::pulsewidth)
        return VoiceFunctions::warpPulsewidth (phase, shape);

    // A silent modulator leaves the phase alone.
    if constexpr (shaping == Shaping::phaseModulation)
        if (modulatorOutput != nullptr)
            return VoiceFunctions::phaseModulateBy (phase, phaseModulationDepths[index].get (shape, VoiceFunctions::phaseModulationDepth),
                                                    *modulatorOutput);

    return phase;
}

void Voice::takeFilterFrames (const FrameModulation* modulation, int numSamples, Frame* frames) noexcept
{
    const auto n = (size_t) numSamples;
    std::array<double, stretchLength> exponents;    // of the cutoffs, within the rising range
    std::array<float, stretchLength> qualities;     // the resonances as quality factors
    VoiceSmoothers::Reader mixSmoother (smoothers.mix), driveSmoother (smoothers.drive), resonanceSmoother (smoothers.resonance),
        cutoffSmoother (smoothers.cutoff);

    for (size_t i = 0; i < n; ++i)
    {
        // The cutoff modulation counts in steps of 1/100 of the 20 Hz to 20 kHz range.
        const auto cutoffModulation = (float) ((double) modulation[i].cutoff * 1.195894);
        auto& frame = frames[i].filter;
        frame.mix = limitFloat (mixSmoother.next(), 0.0f, 1.0f);
        frame.drive = driveGainFor.get (driveSmoother.next(), [] (float decibels)
        {
            return limitFloat ((float) FastMath::exp ((double) decibels * 0.1151292546495), 1.0, 15.848931924611133);
        });
        qualities[i] = qualityFor.get (resonanceSmoother.next(), [] (float resonance)
        {
            return limitFloat ((float) FastMath::exp ((double) resonance * 4.60517018598), 1.0f, 100.0f);
        });

        const auto note = (cutoffModulation + -69.0f) + cutoffSmoother.next();
        exponents[i] = VoiceFunctions::limitToRisingRange ((double) note * 0.057762265046666664);
    }

    // The cutoffs of all the samples at once: the compiler works several out side by side.
    std::array<float, stretchLength> cutoffs;

    for (size_t i = 0; i < n; ++i)
        cutoffs[i] = (float) VoiceFunctions::scaledFastExp (440.0, exponents[i]);

    // The cutoff moves with the played note, relative to note 48.
    auto keyFollowFactor = 1.0;

    if (settings.keyfollow)
    {
        const auto playedNote = (int) ((pitchBend + currentNote) + settings.transpose);
        keyFollowFactor = keyFollowFor.get (playedNote, [] (int keyNote)
        {
            const auto ratio = (double) (float) juce::MidiMessage::getMidiNoteInHertz (keyNote) / juce::MidiMessage::getMidiNoteInHertz (48);
            return VoiceFunctions::risingFastExp (std::log (ratio));
        });
    }

    const auto maximumCutoff = StateVariableFilter::maximumCutoff (sampleRate);
    std::array<double, stretchLength> limitedCutoffs;

    for (size_t i = 0; i < n; ++i)
    {
        auto cutoff = cutoffs[i];

        if (settings.keyfollow)
            cutoff = (float) ((double) cutoff * keyFollowFactor);

        cutoff = limitFloat (cutoff, 20.0f, 20000.0f);
        limitedCutoffs[i] = (double) std::min (cutoff, maximumCutoff);
    }

    // The prewarped cutoffs, side by side again.
    std::array<double, stretchLength> prewarped;

    for (size_t i = 0; i < n; ++i)
        prewarped[i] = FastMath::tan (3.1415927410125732 * limitedCutoffs[i] / sampleRate);

    StateVariableFilter::settingsFor (settings.filterType, prewarped.data(), qualities.data(), n,
                                      [frames] (size_t i) -> auto& { return frames[i].filter.setting; });
}

template <bool driveAfterFilter>
forcedinline float Voice::driveBeforeFilter (float input, const FilterFrame& frame) noexcept
{
    return driveAfterFilter ? input : softClip (input * frame.drive);
}

template <bool driveAfterFilter>
forcedinline float Voice::driveAfterAndMix (float input, float output, const FilterFrame& frame) noexcept
{
    if (driveAfterFilter)
        output = softClip (output * frame.drive);

    return input + (output - input) * frame.mix;
}

template <bool driveAfterFilter, bool lowPass24>
forcedinline float Voice::filterSection (float input, const FilterFrame& frame, StateVariableFilter::States& states) const noexcept
{
    const auto output = states.process<lowPass24> (driveBeforeFilter<driveAfterFilter> (input, frame), frame.setting);
    return driveAfterAndMix<driveAfterFilter> (input, output, frame);
}

void Voice::updateEnvelope (EnvelopeGenerator& envelope, size_t index) noexcept
{
    if (settings.envelopeOn[index])
        envelope.advance ((float) sampleRate);
}
