/*
 * Passes the application's import requests to the format driver. Each call that looks up or reads
 * a format builds the registry first, so callers need no set-up order.
 */
#include "Main/Application/detail/ImportDriverCalls.h"

#include "Main/FileFormats/Formats/FormatRegistry.h"
#include "Main/FileFormats/Formats/ImportDriver.h"

namespace ApplicationImports {

void EnsureFormatRegistry()
{
    if (TextImportList().empty() && BinaryImportList().empty())
        BuildFileFormatRegistry();
}

OSType IdentifyPath(const std::string& path)
{
    // Outside the try: a failure to build the registry reaches the caller, while a failure to
    // identify the file becomes 0, which CanImport and IsTextFormat answer with false.
    EnsureFormatRegistry();
    try {
        return IdentifyFileType(path);
    } catch (...) {
        return 0;
    }
}

void ImportPath(const std::string& path, CAlignmentList& items, CHXNeoDatabase* database, CAmbiguityMgr* ambiguity,
                OSType forcedType)
{
    EnsureFormatRegistry();
    ImportFileIntoList(GetImportExportState(), path, items, database, ambiguity, forcedType);
}

bool CanImport(OSType type)
{
    EnsureFormatRegistry();
    return type != 0 && CanImportType(type);
}

bool IsTextFormat(OSType type)
{
    EnsureFormatRegistry();
    const FormatHandle format = type != 0 ? FindImportFormat(type) : nullptr;
    return format && format->IsText();
}

void SetReadTextAsGenentech(bool genentech)
{
    // Stays set in the state ImportPath hands the driver until a call with false.
    GetImportExportState().forceGenentech = genentech;
}

} // namespace ApplicationImports
