// What the program knows about kinds of its documents when it talks to the user about files:
// the standard filters for projects and for all documents, the sets' acceptance rules, and
// whether a path is a project or a type code one of the program's own documents.
//
// Not here: the export chooser and recognising a file's format from its content, which need
// the file-format registry (a library that itself stands on this one).
#pragma once

#include "Main/UIExtensions/FileDialogs.h"
#include "Main/UIExtensions/Path.h"

#include <set>
#include <string>

inline constexpr OSType kProjectType = FOUR_CHAR_CODE("\xA4" "6Pr");

FileTypeFilter MakeAllDocumentsFilter();
FileTypeFilter MakeProjectsFilter();
FileTypeFilter MakeProjectFilesFilter();
// Exact comparison: callers pass the lower-cased extension.
bool ExtensionSetAccepts(const std::set<std::string>& extensions, const std::string& extension);
bool TypeSetAccepts(const std::set<OSType>& types, OSType type);
// Lower-cased with the global locale's character rules.
std::string LowerCaseCopy(const std::string& text);
// The program's own document type codes (projects, enzyme, motif, primer and vector lists ...).
bool IsOwnDocumentType(OSType type);
// ".rwp" in any letter case, or a project's file type; a type that cannot be read is not one.
bool IsProjectFilePath(const Path& path);
// The same for a file whose Finder type was read already (0 when it could not be).
bool IsProjectFilePath(const Path& path, OSType finderType);
