// Display names of files from the catalog, falling back to the short name.
#include "Main/ObjectStore/FileDisplayName.h"

#include "Platform/MacRoman.h"

#include <string_view>

std::string FileDisplayName(const FSSpec& specification)
{
    FSRef reference{};
    if (FSpMakeFSRef(&specification, &reference) == noErr) {
        HFSUniStr255 name{};
        if (FSGetCatalogInfo(&reference, kFSCatInfoNone, nullptr, &name, nullptr, nullptr) == noErr && name.length > 0 &&
            name.length <= 255)
            return UTF16ToUTF8(std::u16string_view(reinterpret_cast<const char16_t*>(name.unicode), name.length));
    }
    const size_t length = specification.name[0] <= 63 ? specification.name[0] : 63;
    return MacRomanToUTF8(std::string_view(reinterpret_cast<const char*>(specification.name + 1), length));
}
