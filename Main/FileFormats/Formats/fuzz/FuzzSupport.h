// Shared by the format fuzz targets: arbitrary bytes written to a private file, imported through
// the registry, written out again in another format and read back. Whatever the program would
// show the user as an error (any std::exception, which the import and export commands turn into
// an alert) is an ordinary result at every step; a crash, a hang or an out-of-bounds access is a
// finding.
#pragma once

#include "Main/ContigModel/CAlignmentDataList.h"
#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/ContigModel/CPersistentAlignmentData.h"
#include "Main/FileFormats/Formats/FormatItems.h"
#include "Main/FileFormats/Formats/FormatRegistry.h"
#include "Main/FileFormats/Formats/ImportDriver.h"
#include "Main/ObjectStore/CException.h"
#include "TestSupport/FuzzScratch.h"

#include <cstdint>
#include <cstdio>
#include <exception>
#include <string>

namespace FormatFuzz {

// A file in the target's own scratch folder, which no other target shares and none leaves behind.
inline std::string ScratchPath(const char* extension) { return FuzzScratch::Path(std::string("input") + extension); }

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
// imports that file again.
inline void ReadWriteRead(const std::string& path, std::uint32_t type, std::uint32_t exportType,
                          std::uint32_t rereadType)
{
    EnsureRegistry();
    const std::string written = path + ".out";
    try {
        CAlignmentDataList items;
        ImportFileIntoDataList(GetImportExportState(), path, items, nullptr, nullptr, type);
        (void)TakeUserNotices();
        CAlignmentList list;
        for (CPersistentAlignmentData* item : items.Items())
            if (!item->IsContig())
                list.push_back(HXCounted<CPersistentAlignment>::Share(CPersistentAlignment::OwnerOf(item)));
        if (!list.empty()) {
            ExportItemsAs(GetImportExportState(), written, list, exportType);
            CAlignmentDataList again;
            ImportFileIntoDataList(GetImportExportState(), written, again, nullptr, nullptr, rereadType);
        }
    } catch (const std::exception&) {
    }
    (void)TakeUserNotices();
    std::remove(written.c_str());
    std::remove((written.substr(0, written.rfind('.')) + ".qual").c_str());
}

} // namespace FormatFuzz
