/*
 * Writes part of one alignment item to a file and turns failures into error codes instead of
 * exceptions. ExportBaseRange asks for the destination and hands over to ExportBaseRangeTo, which
 * takes the format from the settings; ExportBaseRangeAs is given the format by its caller. Both
 * writers check that the format can be written before they touch the path.
 */
#include "Main/UIExtensions/ModelBound/BaseRangeExport.h"

#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/ContigModel/CPersistentAlignmentData.h"
#include "Main/FileFormats/Formats/FileFormatSettings.h"
#include "Main/UIExtensions/ErrorCodes.h"
#include "Main/UIExtensions/ModelBound/ExportChooser.h"
#include "Main/UIExtensions/ModelBound/detail/FormatAccess.h"
#include "Platform/PascalStrings.h"

#include <cstring>

// `first` counts from 0. The sums are done in 64 bits, so a range near the 32-bit limit cannot
// overflow.
std::string BaseRangeExportName(const std::string& itemName, bool complemented, std::int32_t first, std::int32_t count)
{
    std::string name = itemName.substr(0, 255);
    if (complemented)
        name += "'";
    name += " #" + std::to_string(std::int64_t(first) + 1) + "-" + std::to_string(std::int64_t(first) + count);
    return name;
}

bool ExportBaseRange(CPersistentAlignment& item, std::int32_t first, std::int32_t count)
{
    CPersistentAlignmentData* data = item.GetData();
    const std::string name =
        BaseRangeExportName(item.GetName(), data && data->IsComplemented(), first, count);
    Str255 message{};
    StringToPascal("Export the selected bases as:", message);
    Str255 defaultName{};
    // The name is cut again because the suffix comes after the first cut and a Str255 holds at
    // most 255 bytes.
    StringToPascal(name.substr(0, 255), defaultName);
    const Path destination = ChooseExportFile(message, defaultName);
    if (destination.empty())
        return true;
    return ExportBaseRangeTo(destination, item, first, count) == 0;
}

std::int32_t ExportBaseRangeTo(const Path& path, CPersistentAlignment& item, std::int32_t first, std::int32_t count)
{
    try {
        // Read only now, after the chooser has closed, so a format changed there takes effect.
        const std::int16_t exportCode = FileFormatSettings::Instance().GetExportFormatCode();
        if (!CanWriteExportCode(exportCode))
            return ModelBoundDetail::kNoExportFormatCode;
        ModelBoundDetail::WriteItemRange(path.utf8(), item, ExportFormatCodeToType(exportCode), first, count);
        return 0;
    } catch (const std::exception& failure) {
        // ErrorCodeFromException gets null for anything not derived from std::exception, so those
        // failures have a code too.
        return ErrorCodeFromException(&failure);
    } catch (...) {
        return ErrorCodeFromException(nullptr);
    }
}

std::int32_t ExportBaseRangeAs(const Path& path, CPersistentAlignment& item, std::uint32_t formatType, std::int32_t first,
                               std::int32_t count)
{
    try {
        if (!ModelBoundDetail::FormatCanWrite(formatType))
            return ModelBoundDetail::kNoExportFormatCode;
        ModelBoundDetail::WriteItemRange(path.utf8(), item, formatType, first, count);
        return 0;
    } catch (const std::exception& failure) {
        return ErrorCodeFromException(&failure);
    } catch (...) {
        return ErrorCodeFromException(nullptr);
    }
}
