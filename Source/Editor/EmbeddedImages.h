#pragma once

// The icons are compiled into the plug-in, so the editor never reads image files at run time.
// The build generates the arrays, their sizes and the framework's own lookups in this
// namespace (EmbeddedImages::power_png, EmbeddedImages::power_pngSize, ...); the names below
// are the ones the rest of the editor uses.
#include <EmbeddedImageData.h>

namespace EmbeddedImages
{
    constexpr int numImages = namedResourceListSize;

    // Resource names ("power_png") and the files they came from ("power.png"), numImages
    // entries each, in ascending byte order of the resource names.
    inline const char* const* const imageNames = namedResourceList;
    inline const char* const* const imageFilenames = originalFilenames;

    // Returns the image whose resource name is given and sets its size in bytes, or returns
    // nullptr and sets 0 when the name is null, empty or unknown.
    const char* findResource (const char* resourceNameUTF8, int& dataSizeInBytes);

    // Returns the file name an image was made from ("power_png" gives "power.png"), or
    // nullptr when the name is null, empty or unknown.
    const char* findOriginalFilename (const char* resourceNameUTF8);
}
