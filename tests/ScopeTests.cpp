/*
 * Checks a capture that watches samples for a rising edge and then copies the samples after it
 * into fixed-size blocks, and the queue it hands those blocks to. The capture keeps its state
 * between process calls, so an edge or a block may span several calls, and once a block completes,
 * the rest of that call is not searched. The queue holds up to four blocks in order and drops
 * further writes. Reading it when empty leaves the destination unchanged, and countBlocks relies
 * on that to count.
 */
#include <gtest/gtest.h>

#include "Oscilloscope.h"

namespace
{
constexpr auto blockSize = ScopeFifo::blockSize;

/** Feeds a signal to a capture in runs of the given length. */
void feed (ScopeCapture& capture, const std::vector<float>& signal, size_t runLength)
{
    // The last run is whatever remains, so run lengths need not divide the signal's length.
    for (size_t start = 0; start < signal.size(); start += runLength)
        capture.process (signal.data() + start, std::min (runLength, signal.size() - start));
}

// Reads until a read leaves the NaN marker in place, so it drains the queue. It relies on an empty
// read not touching the destination, and a queued block whose first sample were NaN would end the
// count early.
int countBlocks (ScopeFifo& fifo)
{
    int count = 0;
    ScopeFifo::Block block {};
    for (;;)
    {
        block[0] = std::numeric_limits<float>::quiet_NaN();
        fifo.read (block);
        if (std::isnan (block[0]))
            return count;
        ++count;
    }
}

// Each sample is start plus its index, so a value shows where in the ramp it came from.
std::vector<float> ramp (size_t length, float start)
{
    std::vector<float> signal (length);
    for (size_t i = 0; i < length; ++i)
        signal[i] = start + (float) i;
    return signal;
}
} // namespace

TEST (ScopeCapture, NoRisingEdgeGivesNoBlock)
{
    // Constant signals never rise; NaN is included because every comparison with it is false.
    for (const auto level : { 0.0f, 0.5f, -0.5f, std::numeric_limits<float>::quiet_NaN() })
    {
        ScopeFifo fifo;
        ScopeCapture capture (fifo);
        feed (capture, std::vector<float> (4 * blockSize, level), 100);
        EXPECT_EQ (countBlocks (fifo), 0) << level;
    }
}

TEST (ScopeCapture, BlockStartsAfterTheCrossingWhateverTheRunLength)
{
    std::vector<float> sine (3 * blockSize);
    for (size_t i = 0; i < sine.size(); ++i)
        sine[i] = std::sin (0.05f * ((float) i - 10.0f));   // crosses upwards between samples 10 and 11

    // A run of 11 ends exactly at sample 10, so the crossing falls between two calls; a run of 1
    // puts every sample in its own call.
    for (const size_t runLength : { 1u, 7u, 11u, 100u, 512u, 2048u })
    {
        ScopeFifo fifo;
        ScopeCapture capture (fifo);
        feed (capture, sine, runLength);

        ScopeFifo::Block block {};
        fifo.read (block);
        // The block begins at sample 12, one past 11, the first positive sample, for every run
        // length.
        for (size_t i = 0; i < blockSize; ++i)
            ASSERT_EQ (block[i], sine[12 + i]) << "run length " << runLength << ", sample " << i;
    }
}

TEST (ScopeCapture, TriggerOnTheLastSampleOfACallCollectsFromTheNextCall)
{
    ScopeFifo fifo;
    ScopeCapture capture (fifo);

    // The edge is on the third and last sample, so the capture is left capturing with nothing
    // collected, and the block starts at the next call's first sample, 1000.
    const std::vector<float> first { 0.0f, 0.0f, 1.0f };
    capture.process (first.data(), first.size());
    EXPECT_EQ (capture.getCaptureState(), ScopeCapture::CaptureState::capturing);

    const auto rest = ramp (blockSize, 1000.0f);
    capture.process (rest.data(), rest.size());

    ScopeFifo::Block block {};
    fifo.read (block);
    EXPECT_EQ (block[0], 1000.0f);
    EXPECT_EQ (block[blockSize - 1], 1000.0f + (float) (blockSize - 1));
}

TEST (ScopeCapture, ABlockSpansCallsAndTheRestOfTheCompletingCallIsNotSearched)
{
    ScopeFifo fifo;
    ScopeCapture capture (fifo);

    // The first call triggers at 49 and collects 50 to 99. Four more calls add 400 samples, and
    // the last call's samples 0 to 61 add 62, so the block completes there only because 50 + 400 +
    // 62 = 512 matches blockSize. In the later calls the 1.0 at 49 is collected, not taken as an
    // edge.
    std::vector<float> call (100, 0.0f);
    call[49] = 1.0f;
    for (size_t i = 50; i < 100; ++i)
        call[i] = (float) i;
    capture.process (call.data(), call.size());

    for (int n = 0; n < 4; ++n)
    {
        capture.process (call.data(), call.size());
        EXPECT_EQ (countBlocks (fifo), 0);
    }

    // The block completes at sample 61; the rising edge at 70 lies in what is not examined.
    std::vector<float> last (100, 0.0f);
    last[61] = 61.0f;
    last[71] = 1.0f;
    capture.process (last.data(), last.size());
    // Armed rather than capturing shows that the rise from last[70] to last[71] started nothing.
    EXPECT_EQ (capture.getCaptureState(), ScopeCapture::CaptureState::armed);

    ScopeFifo::Block block {};
    fifo.read (block);
    EXPECT_EQ (block[0], 50.0f);
    EXPECT_EQ (block[blockSize - 1], 61.0f);

    // After a block, a sample at the threshold right away is no rising edge.
    const std::vector<float> high (10, 1.0f);
    // last[99] was 0, so this would be an edge had the unexamined samples been remembered; the
    // state stays armed through all ten samples.
    capture.process (high.data(), high.size());
    EXPECT_EQ (capture.getCaptureState(), ScopeCapture::CaptureState::armed);
}

TEST (ScopeFifo, FourBlocksWaitTheRestAreDroppedOldestReadFirst)
{
    ScopeFifo fifo;
    ScopeFifo::Block block {};

    // Six blocks filled with 0 to 5 are written; only the first four fit.
    for (int n = 0; n < 6; ++n)
    {
        block.fill ((float) n);
        fifo.write (block);
    }

    for (int n = 0; n < 4; ++n)
    {
        fifo.read (block);
        EXPECT_EQ (block[0], (float) n);
        EXPECT_EQ (block[blockSize - 1], (float) n);
    }

    block.fill (-7.0f);
    fifo.read (block);
    EXPECT_EQ (block[0], -7.0f) << "an empty queue leaves the destination untouched";
}

TEST (ScopeCapture, GoesOnCapturingWhileTheQueueIsFull)
{
    ScopeFifo fifo;
    ScopeCapture capture (fifo);

    // One sweep per call: a call that completes a block examines nothing after it.
    const auto sweep = [&capture] (int n)
    {
        // Each pulse is 0, then a rising sample at (n + 1) × 10000 + 1, then blockSize samples
        // from (n + 1) × 10000 + 2, so every call completes exactly one block and ends with it.
        auto pulse = ramp (blockSize + 2, (float) (n + 1) * 10000.0f);
        pulse[0] = 0.0f;
        capture.process (pulse.data(), pulse.size());
    };

    // Eight sweeps make eight blocks; the queue keeps the first four and drops those of sweeps 4
    // to 7 while the capture goes on.
    for (int n = 0; n < 8; ++n)
        sweep (n);

    ScopeFifo::Block block {};
    for (int n = 0; n < 4; ++n)
    {
        fifo.read (block);
        // The blocks read are those of sweeps 0 to 3, starting at 10002, 20002, 30002 and 40002.
        EXPECT_EQ (block[0], (float) (n + 1) * 10000.0f + 2.0f);
    }
    EXPECT_EQ (countBlocks (fifo), 0);

    // Space again: the next sweep is queued.
    sweep (8);
    // countBlocks drains the queue, so this also leaves it empty.
    EXPECT_GT (countBlocks (fifo), 0);
}
