#include "EmbeddedImages.h"

namespace EmbeddedImages
{
    const char* findResource (const char* resourceNameUTF8, int& dataSizeInBytes)
    {
        return getNamedResource (resourceNameUTF8, dataSizeInBytes);
    }

    const char* findOriginalFilename (const char* resourceNameUTF8)
    {
        // The generated lookup compares names with strcmp and would dereference a null name.
        if (resourceNameUTF8 == nullptr || *resourceNameUTF8 == 0)
            return nullptr;

        return getNamedResourceOriginalFilename (resourceNameUTF8);
    }
}
