// The preferences and scripts folders, a location's catalogue status, and aliases made and
// resolved through the platform's alias records (with the timed notice naming the target while
// it is searched for).
//
// Locations designate a folder's inside: volume, the folder's own id, an empty name.
#pragma once

#include "Platform/Aliases.h"
#include "Platform/Files.h"

constexpr const char* kScriptsFolderName = "(Readweaver Scripts)";
constexpr std::int16_t kAliasSearchNotice = 1029;

// Created when missing; a platform error raises CException with its code.
void FindPreferencesFolder(FSSpec* location);
// The folder beside the application folder; made when missing and create is set. True when it
// exists or was made; platform errors other than a missing folder raise CException.
bool FindScriptsFolder(FSSpec* location, bool create);
// The inside of the folder an FSSpec names.
OSErr FolderInside(const FSSpec& folder, FSSpec* location);
// 0 when the location exists, else the catalogue's error.
OSErr GetCatalogStatus(const FSSpec& location);

OSErr NewAliasIfAvailable(const FSSpec* from, const FSSpec* target, AliasHandle* alias);
// With showNotice the target's name is shown in the timed notice while searching. updated
// reports whether the record had to be brought up to date (never, with these records).
OSErr ResolveAliasRecord(bool noUserInterface, bool showNotice, AliasHandle alias, FSSpec* target, bool* updated);
