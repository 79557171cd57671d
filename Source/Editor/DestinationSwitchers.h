#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

#include "Parameters/ParameterGroups.h"

class TavrelinAudioProcessor;

/** Pages between three destination panels in the room of one, with arrows in the top corners
    to step to the neighbouring page. The page chosen is stored in the processor, and so in the
    saved state; each opening of the editor reads it back once, at the first layout. */
class DestinationSwitcher : public juce::Component,
                            public juce::Slider::Listener,
                            public juce::ComboBox::Listener,
                            public juce::Button::Listener,
                            public juce::Timer
{
public:
    ~DestinationSwitcher() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    void sliderValueChanged (juce::Slider*) override {}
    void comboBoxChanged (juce::ComboBox*) override {}
    void buttonClicked (juce::Button*) override;

    /** Shows a newly chosen page. */
    void timerCallback() override;

    static constexpr int numPages = 3;

    /** Which side of the editor a switcher fills, and what its arrows call its pages. */
    struct Side
    {
        int number;
        const char* stateAttribute;
        std::array<const char*, numPages> pageNames;
        bool leftDivider;
    };

protected:
    using Pages = std::array<std::unique_ptr<juce::Component>, numPages>;

    /** Takes the three panels, in page order. */
    DestinationSwitcher (TavrelinAudioProcessor&, const Side&, Pages);

private:
    /** The page that the processor's state holds; anything but a page number shows the first page. */
    int readSavedPage() const;
    void showPage (int page);

    const Side& side;
    int currentSideComponent = 0;
    TavrelinAudioProcessor& processor;
    juce::DrawableButton page0NextButton { {}, juce::DrawableButton::ImageFitted };
    juce::DrawableButton page1PreviousButton { {}, juce::DrawableButton::ImageFitted };
    juce::DrawableButton page1NextButton { {}, juce::DrawableButton::ImageFitted };
    juce::DrawableButton page2PreviousButton { {}, juce::DrawableButton::ImageFitted };
    std::array<juce::Viewport, numPages> viewports;
    /** False while the panels shown are not yet those of currentSideComponent (and, before the
        first layout, while the page has not been read back). */
    bool currentSideComponentApplied = false;

    /** Each arrow, the page on which it shows and the page it selects. */
    struct Arrow
    {
        juce::DrawableButton& button;
        int shownOnPage;
        int selectsPage;
    };

    const std::array<Arrow, 4> arrows { { { page0NextButton, 0, 1 },
                                          { page1PreviousButton, 1, 0 },
                                          { page1NextButton, 1, 2 },
                                          { page2PreviousButton, 2, 1 } } };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DestinationSwitcher)
};

/** Envelope 2, velocity and controller 1 destinations, below the pitch wheel's right. */
class LeftSideDestinationsComponent final : public DestinationSwitcher
{
public:
    LeftSideDestinationsComponent (TavrelinAudioProcessor&, Envelope2Parameters&, VelocityParameters&,
                                   Controller1Parameters&);
};

/** LFO, aftertouch and controller 2 destinations, next to the left switcher. */
class RightSideDestinationsComponent final : public DestinationSwitcher
{
public:
    RightSideDestinationsComponent (TavrelinAudioProcessor&, LFOParameters&, AftertouchParameters&,
                                    Controller2Parameters&);
};
