#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <type_traits>

#include "EditorStyle.h"
#include "Oscilloscope.h"

/** The oscilloscope: 30 times a second it takes the oldest block waiting in the scope queue,
    if any, and draws the block on display as a line across its whole width. */
template <typename SampleType>
class ScopeComponent final : public juce::Component, public juce::Timer
{
public:
    static_assert (std::is_same_v<SampleType, ScopeFifo::Block::value_type>, "the queue carries the output's samples");

    static constexpr int scopeFrameRateHz = 30;
    static inline const juce::Colour backgroundColour { 0xff242424 };
    static inline const juce::Colour traceColour = oscillator4Colour;
    /** Sample value 1 lies this fraction of the height above the centre line. */
    static constexpr float verticalScale = 0.4f;

    explicit ScopeComponent (ScopeFifo& queue) : fifo (queue)
    {
        startTimerHz (scopeFrameRateHz);
    }

    void paint (juce::Graphics& g) override
    {
        const auto bounds = getLocalBounds().toFloat();

        g.setColour (backgroundColour);
        g.fillRect (bounds);

        g.setColour (traceColour);

        const auto centreY = bounds.getY() + 0.5f * bounds.getHeight();
        const auto scale = verticalScale * bounds.getHeight();
        const auto step = bounds.getWidth() * (1.0f / (float) (ScopeFifo::blockSize - 1));

        for (size_t i = 0; i + 1 < samples.size(); ++i)
            g.drawLine (bounds.getX() + (float) i * step, centreY - samples[i] * scale,
                        bounds.getX() + (float) (i + 1) * step, centreY - samples[i + 1] * scale, 1.0f);
    }

    void timerCallback() override
    {
        // The display keeps its last block until another one arrives, and repaints regardless.
        fifo.read (samples);
        repaint();
    }

private:
    ScopeFifo& fifo;
    ScopeFifo::Block samples {};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ScopeComponent)
};
