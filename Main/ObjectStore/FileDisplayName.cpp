// Display names of files from the catalog, falling back to the short name.
#include "Main/ObjectStore/FileDisplayName.h"

#include "Platform/MacRoman.h"

#include <string_view>

// The long name is reached through an FSRef; a failed reference or lookup, or an empty name, falls
// through to the short name, so no error reaches the caller.
std::string FileDisplayName(const FSSpec& fsSpec)
{
    FSRef reference{};
    if (FSpMakeFSRef(&fsSpec, &reference) == noErr) {
        HFSUniStr255 name{};
        if (FSGetCatalogInfo(&reference, kFSCatInfoNone, nullptr, &name, nullptr, nullptr) == noErr && name.length > 0 &&
            name.length <= 255)
            return UTF16ToUTF8(std::u16string_view(reinterpret_cast<const char16_t*>(name.unicode), name.length));
    }
    // Byte 0 holds the length, capped at the field's 63 characters.
    const size_t length = fsSpec.name[0] <= 63 ? fsSpec.name[0] : 63;
    return MacRomanToUTF8(std::string_view(reinterpret_cast<const char*>(fsSpec.name + 1), length));
}
