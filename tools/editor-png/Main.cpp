// tavrelin-editor-png: draws the plug-in's editor, with every parameter at its default, into a
// PNG file, so that the window can be looked at without a DAW. Needs no display.

#include <juce_gui_basics/juce_gui_basics.h>

#include <iostream>
#include <memory>

#include "PluginProcessor.h"

namespace
{
const char* const usage = "Usage: tavrelin-editor-png [file.png]\n"
                          "Draws the editor with the default parameters into the file (tavrelin-editor.png).\n";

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

/** Writes beside the output first and moves the file into place once it is complete, so that a
    failed write leaves whatever the output path held before. */
bool writePng (const juce::Image& image, const juce::File& output)
{
    const juce::TemporaryFile temporary (output);

    {
        juce::FileOutputStream stream (temporary.getFile());

        if (! stream.openedOk() || ! juce::PNGImageFormat().writeImageToStream (image, stream))
            return false;

        stream.flush();

        if (stream.getStatus().failed())
            return false;
    }

    return temporary.overwriteTargetFileWithTemporary();
}
} // namespace

int main (int argc, char** argv)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    const auto argument = argc == 2 ? juce::String::fromUTF8 (argv[1]) : juce::String();

    if (argument == "--help" || argument == "-h")
    {
        std::cout << usage;
        return 0;
    }

    // Anything else that looks like an option is a mistake, not a file name ("./-x.png" still works).
    if (argc > 2 || argument.startsWith ("-"))
    {
        std::cerr << usage;
        return 2;
    }

    const auto output = juce::File::getCurrentWorkingDirectory().getChildFile (argument.isEmpty() ? "tavrelin-editor.png" : argument);

    // Writing over a folder would replace it, and whatever it holds, with the picture.
    if (output.isDirectory())
    {
        std::cerr << output.getFullPathName() << " is a folder; give a file name\n";
        return 2;
    }

    if (! output.getParentDirectory().isDirectory())
    {
        std::cerr << "The folder " << output.getParentDirectory().getFullPathName() << " does not exist\n";
        return 2;
    }

    TavrelinAudioProcessor processor;
    std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());
    pollOnce (*editor);

    const auto image = editor->createComponentSnapshot (editor->getLocalBounds(), true, 1.0f);

    if (! writePng (image, output))
    {
        std::cerr << "Could not write " << output.getFullPathName() << "\n";
        return 1;
    }

    std::cout << output.getFullPathName() << "\n";
    return 0;
}
