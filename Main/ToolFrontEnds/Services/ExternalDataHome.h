// The external data home: the user-chosen folder under which the maker folder "Brindle Works"
// holds the product folder "Readweaver", the root of every outside tool's run folders. The folders
// are worked out again at every call, so a home chosen in the preferences takes effect at once.
// The preference page "External Data" (ExternalDataPane.h) shows the home and lets the user
// choose another. The rules are the preference table's (CentralizedPreferenceManager.h); these are
// its short forms for the tool front ends. Without a stored home that exists, the home is the
// user's Documents folder; nothing is stored then, and no folder is made here.
#pragma once

#include "Main/UIExtensions/Path.h"

#include <cstddef>

// A home whose text is longer than this many bytes is refused.
constexpr std::size_t MaxExternalDataHomeLength = 184;

Path GetDefaultExternalDataHome();
Path GetExternalDataHome();
void SetExternalDataHome(const Path& home);
// home / "Brindle Works".
Path GetMakerFolder();
// home / "Brindle Works" / "Readweaver".
Path GetProductSupportFolder();
// What the page stores for a chosen folder: the folder, or the default home (with the message) for
// one whose text is too long.
Path TakeChosenExternalDataHome(const Path& chosen);
