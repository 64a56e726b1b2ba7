// The name under which a file is shown to the user: its long catalog name, or its short name.
#pragma once

#include "Platform/Files.h"

#include <string>

// The file's long name from the catalog (UTF-8) when the catalog has a non-empty one; otherwise
// the FSSpec's short name read as Mac OS Roman.
std::string FileDisplayName(const FSSpec& fsSpec);
