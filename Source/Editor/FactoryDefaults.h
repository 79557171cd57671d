#pragma once

class TavrelinAudioProcessor;

/** Assigns every parameter its default, group by group, through the parameters' own
    assignment (which tells the host about each value that changes), then asks the host to
    refresh its display of the program. The destination pages are left as they are. */
void restoreFactoryDefaults (TavrelinAudioProcessor&);
