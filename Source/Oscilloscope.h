#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <algorithm>
#include <array>

/** Carries 512-sample snapshots of the output from the audio thread (the only writer) to the
    editor's display (the only reader) without a lock. At most four blocks wait; a block that
    finds the queue full is dropped. */
class ScopeFifo
{
public:
    static constexpr int numBlocks = 5;
    static constexpr size_t blockSize = 512;

    using Block = std::array<float, blockSize>;

    void write (const Block& source) noexcept
    {
        int start1 = 0, size1 = 0, start2 = 0, size2 = 0;
        fifoIndex.prepareToWrite (1, start1, size1, start2, size2);
        jassert (size1 <= 1 && size2 == 0);

        if (size1 > 0)
            juce::FloatVectorOperations::copy (blocks[(size_t) start1].data(), source.data(), (int) blockSize);

        fifoIndex.finishedWrite (size1);
    }

    /** Copies the oldest waiting block into destination; leaves it untouched when none waits. */
    void read (Block& destination) noexcept
    {
        int start1 = 0, size1 = 0, start2 = 0, size2 = 0;
        fifoIndex.prepareToRead (1, start1, size1, start2, size2);
        jassert (size1 <= 1 && size2 == 0);

        if (size1 > 0)
            juce::FloatVectorOperations::copy (destination.data(), blocks[(size_t) start1].data(), (int) blockSize);

        fifoIndex.finishedRead (size1);
    }

private:
    std::array<Block, numBlocks> blocks;
    juce::AbstractFifo fifoIndex { numBlocks };
};

/** Single-sweep trigger: waits for the signal to rise through a small threshold, then
    collects the next 512 samples, across as many calls as it takes, into one queue block. */
class ScopeCapture
{
public:
    enum class CaptureState { armed, capturing };

    static constexpr float triggerThreshold = 0.001f;

    /** Assigned to the previous sample after each block, so that the next trigger needs a
        sample below the threshold first. */
    static constexpr float rearmValue = 100.0f;

    explicit ScopeCapture (ScopeFifo& queue) noexcept : fifo (queue) {}

    void process (const float* samples, size_t count) noexcept
    {
        size_t i = 0;

        if (captureState == CaptureState::armed)
        {
            // Most blocks that find it armed never reach the threshold (silence, say): one look
            // over the block, which the compiler can vectorise, finds that.
            size_t samplesAtThreshold = 0;

            for (size_t k = 0; k < count; ++k)
                samplesAtThreshold += samples[k] >= triggerThreshold ? 1 : 0;

            if (samplesAtThreshold == 0)
            {
                if (count > 0)
                    lastSample = samples[count - 1];

                return;
            }

            for (; i < count; ++i)
            {
                const auto sample = samples[i];

                if (sample >= triggerThreshold && lastSample < triggerThreshold)
                {
                    filled = 0;
                    captureState = CaptureState::capturing;
                    ++i;
                    break;
                }

                lastSample = sample;
            }

            if (captureState == CaptureState::armed)
                return;
        }

        // Copied in one piece, as far as the block goes or until the snapshot is full.
        const auto toCopy = std::min (count - i, ScopeFifo::blockSize - filled);
        std::copy (samples + i, samples + i + toCopy, block.begin() + (std::ptrdiff_t) filled);
        filled += toCopy;

        if (filled == ScopeFifo::blockSize)
        {
            fifo.write (block);
            captureState = CaptureState::armed;
            lastSample = rearmValue;
        }
    }

    CaptureState getCaptureState() const noexcept { return captureState; }

private:
    ScopeFifo::Block block {};
    CaptureState captureState = CaptureState::armed;
    ScopeFifo& fifo;
    size_t filled = 0;
    float lastSample = rearmValue;

    JUCE_DECLARE_NON_COPYABLE (ScopeCapture)
};
