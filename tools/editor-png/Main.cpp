// tavrelin-editor-png: draws the plug-in's editor, with every parameter at its default, into a
// PNG file, so that the window can be looked at without a DAW. Needs no display.

#include <juce_gui_basics/juce_gui_basics.h>

#include <iostream>
#include <memory>

#include "PluginProcessor.h"

namespace
{
/** Gives every panel one tick of its timer, so that the window shows what it shows once open. */
void pollOnce (juce::Component& component)
{
    for (auto* child : component.getChildren())
    {
        // The tooltip window's timer follows the mouse, which has nothing to show here.
        if (dynamic_cast<juce::TooltipWindow*> (child) == nullptr)
            if (auto* timer = dynamic_cast<juce::Timer*> (child))
                timer->timerCallback();

        pollOnce (*child);
    }
}
} // namespace

int main (int argc, char** argv)
{
    const juce::ScopedJuceInitialiser_GUI juce;

    if (argc > 2)
    {
        std::cerr << "Usage: tavrelin-editor-png [file.png]\n"
                     "Draws the editor with the default parameters into the file (tavrelin-editor.png).\n";
        return 2;
    }

    const auto output = juce::File::getCurrentWorkingDirectory().getChildFile (argc == 2 ? argv[1] : "tavrelin-editor.png");

    TavrelinAudioProcessor processor;
    std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());
    pollOnce (*editor);

    const auto image = editor->createComponentSnapshot (editor->getLocalBounds(), true, 1.0f);

    output.deleteFile();
    juce::FileOutputStream stream (output);
    juce::PNGImageFormat png;

    if (! stream.openedOk() || ! png.writeImageToStream (image, stream))
    {
        std::cerr << "Could not write " << output.getFullPathName() << "\n";
        return 1;
    }

    std::cout << output.getFullPathName() << "\n";
    return 0;
}
