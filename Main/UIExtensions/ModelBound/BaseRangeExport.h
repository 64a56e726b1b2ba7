// Exporting a range of one item's bases to a file, in the export format the file-format settings
// name. The user picks the file (and may change the format) in the export chooser.
#pragma once

#include "Main/UIExtensions/Path.h"

#include <cstdint>
#include <string>

class CPersistentAlignment;

// The name offered for a range: the item's name (with "'" when it is stored reverse-complemented),
// a blank, "#", the first base (from 1), "-" and the last base: "read1 #11-30".
std::string BaseRangeExportName(const std::string& itemName, bool complemented, std::int32_t first, std::int32_t count);
// Asks for a destination and writes the range there. True when written or cancelled; false when
// writing failed (the caller reports the failure).
bool ExportBaseRange(CPersistentAlignment& item, std::int32_t first, std::int32_t count);
// Writes the range in the format of the current export setting: 0, or the error code of the
// failure. A setting that names no format that can be written is an error (10022), never a reason
// to write plain text instead. Nothing is thrown.
std::int32_t ExportBaseRangeTo(const Path& path, CPersistentAlignment& item, std::int32_t first, std::int32_t count);
// The same in the format of that four-character type, whatever the setting: for the formats the
// settings' codes cannot name (NEXUS sequential). 10022 when no writer takes the type.
std::int32_t ExportBaseRangeAs(const Path& path, CPersistentAlignment& item, std::uint32_t formatType, std::int32_t first,
                               std::int32_t count);
