/*
 * Forwards plainly typed calls to the format library, so that callers need none of its headers.
 * Only the export check does work of its own, searching the registered rows and making the format
 * to see what it is.
 */
#include "Main/UIExtensions/ModelBound/detail/FormatAccess.h"

#include "Main/FileFormats/Formats/FormatRegistry.h"
#include "Main/FileFormats/Formats/ImportDriver.h"

#include <memory>

namespace ModelBoundDetail {

// Stops the build if the header's copy of the code drifts from the library's.
static_assert(kNoExportFormatCode == FormatCodes::kNoExportFormat, "the format library's code");

std::uint32_t DetectFileFormatType(const std::string& path) { return IdentifyFileType(path); }

bool FormatCanWrite(std::uint32_t type)
{
    if (type == 0)
        return false;
    for (const FormatAnswers& row : RegisteredFormats()) {
        if (row.type != type || !row.canExport)
            continue;
        // A format registered without its writer refuses every write.
        const std::unique_ptr<CFileFormat> format = row.make(row);
        // The first exportable row of the type decides; later ones are not tried.
        return format && !dynamic_cast<CPendingFileFormat*>(format.get());
    }
    return false;
}

void WriteItemRange(const std::string& path, CPersistentAlignment& item, std::uint32_t type, std::int32_t first,
                    std::int32_t count)
{
    ExportItemRangeAs(GetImportExportState(), path, item, type, first, count);
}

} // namespace ModelBoundDetail
