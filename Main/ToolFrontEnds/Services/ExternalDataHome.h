// The external data home: the user-chosen folder under which the maker folder "Brindle Works"
// holds the product folder "Readweaver", the root of every outside tool's run folders. The folders
// are worked out again at every call, so a home chosen in the preferences takes effect at once.
// The preference page "External Data" (ExternalDataPane.h) shows the home and lets the user
// choose another.
//
// Without a stored home that exists, the home is the per-user data folder ($XDG_DATA_HOME), where
// the run folders have always been on this system; nothing is stored then.
#pragma once

#include "Main/UIExtensions/Path.h"

#include <cstddef>

// A home whose text is longer than this many bytes is refused.
constexpr std::size_t MaxExternalDataHomeLength = 184;

Path GetDefaultExternalDataHome();
// "MRUforExternalDataHome" when it names something that exists; else an older stored home that
// exists (then stored under that key); else the default.
Path GetExternalDataHome();
void SetExternalDataHome(const Path& home);
// home / "Brindle Works".
Path GetMakerFolder();
// home / "Brindle Works" / "Readweaver", made when missing.
Path GetProductSupportFolder();
// What the page stores for a chosen folder: the folder, or the default home (with the message) for
// one whose text is too long.
Path TakeChosenExternalDataHome(const Path& chosen);
