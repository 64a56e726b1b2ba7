// The few calls this library makes into the sequence-format library, kept behind plain types: the
// format headers and the user-interface headers each declare names of their own (a temporary
// folder, the application's creator) that cannot meet in one file.
#pragma once

#include <cstdint>
#include <string>

class CPersistentAlignment;

namespace ModelBoundDetail {

// The error code of a write for which no format can be found (the format library's own).
inline constexpr std::int16_t kNoExportFormatCode = 10022;

// The type of the format that takes the file, 0 when none; failures raise.
std::uint32_t DetectFileFormatType(const std::string& path);
// Whether a format of this type is registered for export with its writer in this build.
bool FormatCanWrite(std::uint32_t type);
// Writes the range through the import-and-export driver; failures raise.
void WriteItemRange(const std::string& path, CPersistentAlignment& item, std::uint32_t type, std::int32_t first,
                    std::int32_t count);

} // namespace ModelBoundDetail
