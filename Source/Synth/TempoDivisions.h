#pragma once

#include <array>
#include <cstddef>

/** The 29 note lengths of the tempo-synchronised LFO, longest first, and where each one sits on
    the frequency knob (0 to 100) and on the fade-in knob (0 to 10000 ms). The voice turns a
    knob's value into a division; the editor turns it into the length's name and back. */
namespace TempoDivisions
{
struct NoteLength
{
    const char* name;
    /** The length in quarter notes x 60: b beats per minute give b / division cycles per second. */
    float division;
};

constexpr int numNoteLengths = 29;

constexpr std::array<NoteLength, numNoteLengths> noteLengths { {
    { "16 bars", 3840.0f }, { "12 bars", 2880.0f }, { "10 bars", 2400.0f }, { "8 bars", 1920.0f },
    { "6 bars", 1440.0f },  { "5 bars", 1200.0f },  { "4 bars", 960.0f },   { "3 bars", 720.0f },
    { "2 bars", 480.0f },   { "1.5 bars", 360.0f }, { "1 bar", 240.0f },    { "1/2d", 180.0f },
    { "1/2", 120.0f },      { "1/4d", 90.0f },      { "1/2t", 80.0f },      { "1/4", 60.0f },
    { "1/8d", 45.0f },      { "1/4t", 40.0f },      { "1/8", 30.0f },       { "1/16d", 22.5f },
    { "1/8t", 20.0f },      { "1/16", 15.0f },      { "1/32d", 11.25f },    { "1/16t", 10.0f },
    { "1/32", 7.5f },       { "1/64d", 5.625f },    { "1/32t", 5.0f },      { "1/64", 3.75f },
    { "1/64t", 2.5f },
} };

/** Where the lengths after the first begin on the frequency knob: k x 100/29 to two decimals.
    Faster rates are shorter lengths, so the rows follow the knob upwards. */
constexpr std::array<double, numNoteLengths - 1> frequencyEdges {
    3.45, 6.9, 10.34, 13.79, 17.24, 20.69, 24.14, 27.59, 31.03, 34.48, 37.93, 41.38, 44.83, 48.28,
    51.72, 55.17, 58.62, 62.07, 65.52, 68.97, 72.41, 75.86, 79.31, 82.76, 86.21, 89.66, 93.1, 96.55
};

/** The edges on the fade-in knob, k x 10000/29 to two decimals. Longer fades are longer lengths,
    so the rows run down the knob: the shortest length starts at 0.01 ms, the longest at the top. */
constexpr std::array<double, numNoteLengths - 1> fadeInEdges {
    344.83, 689.66, 1034.48, 1379.31, 1724.14, 2068.97, 2413.79, 2758.62, 3103.45, 3448.28,
    3793.1, 4137.93, 4482.76, 4827.59, 5172.41, 5517.24, 5862.07, 6206.9, 6551.72, 6896.55,
    7241.38, 7586.21, 7931.03, 8275.86, 8620.69, 8965.52, 9310.34, 9655.17
};

/** The shortest fade-in that has a length; 0 is no fade-in. */
constexpr double shortestFadeIn = 0.01;

/** How many of the (ascending) edges lie at or below a value: a binary search that gives what
    walking up the edges would. Values below the first edge, and values that are not a number,
    pass none. */
template <std::size_t numEdges>
constexpr int edgesAtOrBelow (const std::array<double, numEdges>& edges, double value) noexcept
{
    if (! (value >= edges.front()))
        return 0;

    int below = 1, above = (int) numEdges; // edges[below - 1] <= value; edges[above] > value, if there

    while (below < above)
    {
        const auto middle = (below + above) / 2;

        if (value >= edges[(std::size_t) middle])
            below = middle + 1;
        else
            above = middle;
    }

    return below;
}

/** The row whose frequency band holds a value; each band includes its lower edge. Values below
    the first edge, negative ones too, belong to the first row. */
constexpr int frequencyRow (double value) noexcept
{
    return edgesAtOrBelow (frequencyEdges, value);
}

/** The row whose fade-in band holds a time of shortestFadeIn or more; each band includes its
    lower edge. */
constexpr int fadeInRow (double milliseconds) noexcept
{
    return numNoteLengths - 1 - edgesAtOrBelow (fadeInEdges, milliseconds);
}
} // namespace TempoDivisions
