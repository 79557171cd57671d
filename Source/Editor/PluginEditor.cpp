#include "PluginEditor.h"

#include "PluginProcessor.h"

TavrelinAudioProcessorEditor::TavrelinAudioProcessorEditor (TavrelinAudioProcessor& p)
    : juce::AudioProcessorEditor (p),
      voicingComponent (p, p.voicingParameters),
      glideComponent (p.glideParameters),
      oscillator1Component (p, p.oscillator1Parameters),
      oscillator2Component (p, p.oscillator2Parameters),
      oscillator3Component (p, p.oscillator3Parameters),
      oscillator4Component (p, p.oscillator4Parameters),
      filterComponent (p, p.filterParameters),
      outputComponent (p.outputParameters),
      envelope1Component (p, p.envelope1Parameters),
      envelope2Component (p, p.envelope2Parameters),
      lfoComponent (p, p.lfoParameters),
      pitchwheelComponent (p, p.pitchwheelParameters),
      velocityComponent (p, p.velocityParameters),
      aftertouchComponent (p, p.aftertouchParameters),
      controller1Component (p, p.controller1Parameters),
      controller2Component (p, p.controller2Parameters),
      leftSideDestinationsComponent (p, p.envelope2Parameters, p.velocityParameters, p.controller1Parameters),
      rightSideDestinationsComponent (p, p.lfoParameters, p.aftertouchParameters, p.controller2Parameters),
      informationComponent (p),
      scopeComponent (p.scopeFifo),
      keyboardComponent (p.midiKeyboardState, juce::KeyboardComponentBase::horizontalKeyboard)
{
    // Sized first, so that every child has its bounds before it shows.
    setSize (editorWidth, editorHeight);

    // Later children lie above earlier ones: the glide panel over the voicing panel's lower
    // half, the modulation source panels over the right of the pitch-wheel panel, and the
    // oscilloscope inside the information panel.
    for (auto* child : children())
        addAndMakeVisible (child, -1);

    keyboardComponent.setKeyWidth (24.0f);
}

TavrelinAudioProcessorEditor::~TavrelinAudioProcessorEditor()
{
    // The framework's keyboard lets go of nothing when it is destroyed: a key it holds by mouse
    // or computer key as the host closes the window would sound on, and no release could reach
    // it any more. Clearing its key mappings releases every key the keyboard itself holds (the
    // host's keys stay as they are); the keyboard goes next, so it needs no mappings.
    keyboardComponent.clearKeyMappings();
}

void TavrelinAudioProcessorEditor::paint (juce::Graphics& g)
{
    g.fillAll (backgroundColour);
    g.setColour (bandColour);
    g.fillRoundedRectangle (juce::Rectangle<int> (0, 0, getWidth(), bandHeight).toFloat(), 0.0f);
}

void TavrelinAudioProcessorEditor::resized()
{
    voicingComponent.setBounds (0, 0, 128, 336);
    glideComponent.setBounds (0, 168, 128, 168);
    oscillator1Component.setBounds (128, 0, 520, 112);
    oscillator2Component.setBounds (128, 112, 520, 112);
    oscillator3Component.setBounds (128, 224, 352, 112);
    oscillator4Component.setBounds (480, 224, 168, 112);
    filterComponent.setBounds (648, 0, 128, 336);
    outputComponent.setBounds (776, 0, 72, 336);
    envelope1Component.setBounds (848, 0, 352, 168);
    envelope2Component.setBounds (848, 168, 352, 168);
    lfoComponent.setBounds (1200, 0, 128, 336);
    pitchwheelComponent.setBounds (0, 336, 352, 112);
    velocityComponent.setBounds (120, 336, 56, 112);
    aftertouchComponent.setBounds (176, 336, 56, 112);
    controller1Component.setBounds (232, 336, 56, 112);
    controller2Component.setBounds (288, 336, 64, 112);
    leftSideDestinationsComponent.setBounds (352, 336, 408, 112);
    rightSideDestinationsComponent.setBounds (760, 336, 408, 112);
    informationComponent.setBounds (1168, 336, 160, 192);
    scopeComponent.setBounds (1176, 360, 144, 80);
    keyboardComponent.setBounds (8, 448, 1152, 80);
}

std::array<juce::Component*, 21> TavrelinAudioProcessorEditor::children() noexcept
{
    return { &voicingComponent, &glideComponent,
             &oscillator1Component, &oscillator2Component, &oscillator3Component, &oscillator4Component,
             &filterComponent, &outputComponent, &envelope1Component, &envelope2Component, &lfoComponent,
             &pitchwheelComponent, &velocityComponent, &aftertouchComponent,
             &controller1Component, &controller2Component,
             &leftSideDestinationsComponent, &rightSideDestinationsComponent,
             &informationComponent, &scopeComponent, &keyboardComponent };
}
