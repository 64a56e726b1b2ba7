// The text dump of imported items that the format tool prints, six tab-separated lines per item:
//   item<TAB>name
//   format<TAB>the registry's name of the format found
//   bases<TAB>letters as stored, gaps as '-'
//   qualities<TAB>values separated by one blank (empty if none)
//   peaks<TAB>trace positions separated by one blank (empty if none)
//   samples<TAB>sample counts of channels A C G T separated by blanks (empty if no trace)
// and the import and conversion the tool runs through the registry.
#pragma once

#include "Main/FileFormats/Formats/CFileFormat.h"

#include <string>

class CAlignmentDataList;
class CHXNeoDatabase;

// Imports path through the registry (built on first use) into items of the database (none: items
// outside any project); answers the registry's name of the format found.
std::string ImportForDump(const std::string& path, CAlignmentDataList& items, CHXNeoDatabase* database = nullptr);
std::string DumpItems(const CAlignmentDataList& items, const std::string& formatName);
// Imports from and exports to: `to` is a type code ("PRSQ") or a registry class name.
void ConvertFile(const std::string& from, const std::string& to, const std::string& formatName,
                 CHXNeoDatabase* database = nullptr);
// The type code of a format given by its four characters or its registry class name; 0 if none.
std::uint32_t FormatTypeFromName(const std::string& name);
