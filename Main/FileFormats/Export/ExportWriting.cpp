/*
 * Hands export calls on to the format layer together with the shared import and export state, and
 * note texts to the user notices.
 */
#include "Main/FileFormats/Export/ExportWriting.h"

#include "Main/ContigModel/CAlignmentList.h"
#include "Main/FileFormats/Formats/FormatItems.h"
#include "Main/FileFormats/Formats/ImportDriver.h"

void ExportItemsWithFormat(const std::string& path, const CAlignmentList& items, std::uint32_t type)
{
    ExportItemsAs(GetImportExportState(), path, items, type);
}

void ShowExportNote(const std::string& text) { ShowUserNotice(text); }
