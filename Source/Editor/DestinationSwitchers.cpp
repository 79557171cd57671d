/*
 * Pages between three destination panels, each in its own viewport at the same place, by showing
 * one viewport and the arrows that belong to its page. A click on an arrow stores the new page in
 * the processor and marks it as not yet shown. The timer, or the next layout, then makes it
 * visible. On the first layout the page is read back from the processor's serialised state and
 * kept within 0 to 2.
 */
#include "DestinationSwitchers.h"

#include "DestinationComponents.h"
#include "EditorStyle.h"
#include "EmbeddedImages.h"
#include "PluginProcessor.h"
#include "SectionPanel.h"

namespace
{
// Both the viewports and the panels inside them take this size.
constexpr int switcherWidth = 408;
constexpr int switcherHeight = 112;

const juce::Rectangle<int> previousArrowBounds { 16, 10, 20, 20 };
const juce::Rectangle<int> nextArrowBounds { 382, 10, 20, 20 };

// The Sides live at namespace scope, so the reference each switcher keeps to one stays valid for
// its whole life.
constexpr DestinationSwitcher::Side leftSide { 0, "currentLeftSideComponent",
                                               { "Envelope 2", "Velocity Destinations", "Controller 1 Destinations" },
                                               true };
constexpr DestinationSwitcher::Side rightSide { 1, "currentRightSideComponent",
                                                { "LFO Destinations", "Aftertouch Destinations",
                                                  "Controller 2 Destinations" },
                                                false };
}

//==============================================================================
DestinationSwitcher::DestinationSwitcher (TavrelinAudioProcessor& p, const Side& s, Pages panels)
    : side (s), processor (p)
{
    for (size_t page = 0; page < viewports.size(); ++page)
    {
        auto& viewport = viewports[page];
        addAndMakeVisible (viewport);
        viewport.setSize (switcherWidth, switcherHeight);
        // The viewport deletes its panel, which fills it exactly, so nothing scrolls.
        auto* panel = panels[page].release();
        viewport.setViewedComponent (panel, true);
        panel->setSize (switcherWidth, switcherHeight);
    }

    for (const auto& arrow : arrows)
    {
        // Next arrows select a higher page than the one they show on: page 0 to 1 and page 1 to 2.
        const auto isNext = arrow.selectsPage > arrow.shownOnPage;
        // No on-state images: the toggle state that every click flips changes nothing on screen.
        setHoverImages (arrow.button,
                        isNext ? EmbeddedImage { EmbeddedImages::rightArrow_png, EmbeddedImages::rightArrow_pngSize }
                               : EmbeddedImage { EmbeddedImages::leftArrow_png, EmbeddedImages::leftArrow_pngSize },
                        juce::Colours::white.withAlpha (0.4f), juce::Colours::white);
        arrow.button.setClickingTogglesState (true);
        arrow.button.addListener (this);
        // For example, the left side's page-0 arrow selects page 1 and reads "Switch the display
        // to Velocity Destinations."
        arrow.button.setTooltip (juce::String ("Switch the display to ")
                                 + side.pageNames[(size_t) arrow.selectsPage] + ".");
        addAndMakeVisible (arrow.button);
    }

    // Checks every panelTimerIntervalMs for a chosen page that is not yet shown.
    startTimer (panelTimerIntervalMs);
}

DestinationSwitcher::~DestinationSwitcher()
{
    // Stops callbacks first, because the Timer base is destroyed only after the viewports and
    // buttons that timerCallback uses.
    stopTimer();
}

void DestinationSwitcher::paint (juce::Graphics& g)
{
    SectionPanel::paintDivider (g, getLocalBounds(), SectionPanel::Divider::right);

    // Only a Side with leftDivider set, here the left one, adds a left divider; both sides paint
    // the right one.
    if (side.leftDivider)
        SectionPanel::paintDivider (g, getLocalBounds(), SectionPanel::Divider::left);
}

void DestinationSwitcher::resized()
{
    // Both next arrows share one spot and both previous arrows another. showPage keeps at most one
    // of each visible.
    for (const auto& arrow : arrows)
        arrow.button.setBounds (arrow.selectsPage > arrow.shownOnPage ? nextArrowBounds : previousArrowBounds);

    // Once per opening of the editor: the page last chosen, as the processor keeps it.
    if (! currentSideComponentApplied)
    {
        currentSideComponent = readSavedPage();
        currentSideComponentApplied = true;
    }

    showPage (currentSideComponent);
}

void DestinationSwitcher::buttonClicked (juce::Button* button)
{
    // A button that matches no arrow leaves the page unchanged, but the page is still stored.
    for (const auto& arrow : arrows)
        if (&arrow.button == button)
            currentSideComponent = arrow.selectsPage;

    // The page is not shown here; clearing the flag lets the next timer tick show it. A layout
    // before that tick would instead read the page back from the processor's state.
    currentSideComponentApplied = false;
    processor.setCurrentSideComponent (side.number, currentSideComponent);
}

void DestinationSwitcher::timerCallback()
{
    if (currentSideComponentApplied)
        return;

    showPage (currentSideComponent);
    currentSideComponentApplied = true;
}

int DestinationSwitcher::readSavedPage() const
{
    juce::MemoryBlock state;
    // Serialises the processor's whole state just to read one attribute back.
    processor.getStateInformation (state);

    const auto xml = juce::AudioProcessor::getXmlFromBinary (state.getData(), (int) state.getSize());

    // State that does not parse as JUCE's binary XML gives no element, and so the first page.
    if (xml == nullptr)
        return 0;

    // The processor keeps whatever page number it is given; one that names no page must not
    // leave the switcher without a panel.
    const auto page = xml->getIntAttribute (side.stateAttribute, 0);
    // For example, a stored 3 or -1 lies outside 0 to 2 and gives page 0.
    return juce::isPositiveAndBelow (page, numPages) ? page : 0;
}

void DestinationSwitcher::showPage (int page)
{
    // Exactly one viewport stays visible for a page from 0 to 2; any other number hides them all.
    for (size_t i = 0; i < viewports.size(); ++i)
        viewports[i].setVisible ((int) i == page);

    // Page 0 shows only its next arrow, page 2 only its previous arrow, and page 1 both.
    for (const auto& arrow : arrows)
        arrow.button.setVisible (arrow.shownOnPage == page);
}

//==============================================================================
LeftSideDestinationsComponent::LeftSideDestinationsComponent (TavrelinAudioProcessor& p,
                                                              Envelope2Parameters& envelope2Parameters,
                                                              VelocityParameters& velocityParameters,
                                                              Controller1Parameters& controller1Parameters)
    : DestinationSwitcher (p, leftSide,
                           { std::make_unique<EnvelopeDestinationsComponent> (p, envelope2Parameters),
                             std::make_unique<VelocityDestinationsComponent> (p, velocityParameters),
                             std::make_unique<Controller1DestinationsComponent> (p, controller1Parameters) })
{
}

// The panels go in page order, which must match rightSide's pageNames so that the tooltips name
// the right page.
RightSideDestinationsComponent::RightSideDestinationsComponent (TavrelinAudioProcessor& p,
                                                                LFOParameters& lfoParameters,
                                                                AftertouchParameters& aftertouchParameters,
                                                                Controller2Parameters& controller2Parameters)
    : DestinationSwitcher (p, rightSide,
                           { std::make_unique<LFODestinationsComponent> (p, lfoParameters),
                             std::make_unique<AftertouchDestinationsComponent> (p, aftertouchParameters),
                             std::make_unique<Controller2DestinationsComponent> (p, controller2Parameters) })
{
}
