#pragma once

#include <juce_core/juce_core.h>

/** A saved state block as the framework's XML state helper unwraps it, looked at before the
    framework parses it. The parser descends once per nested element, so a document nested deep
    enough exhausts the stack of whatever thread restores it. The state element holds no other
    element, so no state this plug-in wrote is ever more than one element deep. */
namespace StateBlock
{
/** True when the block's text might hold one element inside another: when it holds more than one
    element, a declaration (a document type can declare entities that the parser expands into
    elements) or a CDATA section, or is not valid UTF-8 (whose characters the parser and this count
    could read differently). Every '<' that opens neither an end tag, a comment nor a processing
    instruction counts as an element, wherever it stands, so no element that the parser would read
    is missed. */
bool mightNestElements (const void* data, int sizeInBytes);
}
