// Shared by the format fuzz targets: arbitrary bytes written to a private file, imported through
// the registry, written out again in another format and read back. Bad input must end in a
// CException, never in a crash, a hang or an out-of-bounds access.
#pragma once

#include "Main/ContigModel/CAlignmentDataList.h"
#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/ContigModel/CPersistentAlignmentData.h"
#include "Main/FileFormats/Formats/FormatItems.h"
#include "Main/FileFormats/Formats/FormatRegistry.h"
#include "Main/FileFormats/Formats/ImportDriver.h"
#include "Main/ObjectStore/CException.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

namespace FormatFuzz {

inline std::string ScratchPath(const char* extension)
{
    return "/tmp/rw-format-fuzz-" + std::to_string(::getpid()) + extension;
}

inline void WriteBytes(const std::string& path, const std::uint8_t* data, std::size_t size)
{
    if (std::FILE* file = std::fopen(path.c_str(), "wb")) {
        if (size > 0)
            (void)std::fwrite(data, 1, size, file);
        std::fclose(file);
    }
}

inline void EnsureRegistry()
{
    static const bool built = (BuildFileFormatRegistry(), true);
    (void)built;
}

// Imports path as type (0: the automatic choice); on success writes the items as exportType and
// imports that file again, which must succeed.
inline void ReadWriteRead(const std::string& path, std::uint32_t type, std::uint32_t exportType,
                          std::uint32_t rereadType)
{
    EnsureRegistry();
    CAlignmentDataList items;
    try {
        ImportFileIntoDataList(GetImportExportState(), path, items, nullptr, nullptr, type);
    } catch (const CException&) {
        (void)TakeUserNotices();
        return;
    }
    (void)TakeUserNotices();
    CAlignmentList list;
    for (CPersistentAlignmentData* item : items.Items())
        if (!item->IsContig())
            list.push_back(HXCounted<CPersistentAlignment>::Share(CPersistentAlignment::OwnerOf(item)));
    if (list.empty())
        return;
    const std::string written = path + ".out";
    ExportItemsAs(GetImportExportState(), written, list, exportType);
    CAlignmentDataList again;
    ImportFileIntoDataList(GetImportExportState(), written, again, nullptr, nullptr, rereadType);
    std::remove(written.c_str());
    std::remove((written.substr(0, written.rfind('.')) + ".qual").c_str());
    (void)TakeUserNotices();
}

} // namespace FormatFuzz
