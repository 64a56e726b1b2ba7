// The application's calls into the import driver, in a file of their own: the driver's header and
// the file panels' path header both declare TemporaryFolderPath, with different results, so no
// file may include both.
#pragma once

#include "Platform/MacTypes.h"

#include <string>

class CAlignmentList;
class CAmbiguityMgr;
class CHXNeoDatabase;

namespace ApplicationImports {
// Builds the format registry once per process (the driver's lists stay empty until then).
void EnsureFormatRegistry();
// The type of the format that takes the file, 0 when none (or when it cannot be read).
OSType IdentifyPath(const std::string& path);
// Reads the file into new items of the database appended to the list; throws on failure.
void ImportPath(const std::string& path, CAlignmentList& items, CHXNeoDatabase* database, CAmbiguityMgr* ambiguity,
                OSType forcedType);
// True when a format of the registry reads files of the type.
bool CanImport(OSType type);
// True when the format of the type reads text files (files the desktop would call 'TEXT').
bool IsTextFormat(OSType type);
// While set, plain text files are read as Genentech files (the import's key chord).
void SetReadTextAsGenentech(bool genentech);
} // namespace ApplicationImports
