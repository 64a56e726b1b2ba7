// The export commands' two calls into the format layer, kept in a file of their own: the format
// headers and the user-interface helpers declare a few names each their own way.
#pragma once

#include <cstdint>
#include <string>

class CAlignmentList;

// Writes the items to the path with the export-capable format registered under the type;
// CException 10022 when there is none, the format's own exceptions when writing fails.
void ExportItemsWithFormat(const std::string& path, const CAlignmentList& items, std::uint32_t type);
// Appends a line to the user notices (problems that do not stop an export).
void ShowExportNote(const std::string& text);
