// The project window's four exports (sequences, consensus, subproject, contigs), each one export
// object of the file formats on the selected top-level items, and the message an export failure
// shows. The export objects choose format and place and write the files; a file they fail to
// write never stands under its target name half-written (the export writes beside it and renames).
#include "Main/Application/ProjectCommands/ProjectWindowCommands.h"

#include "Main/Application/CProjectGelsDoc.h"
#include "Main/FileFormats/Export/CExport.h"
#include "Main/UIExtensions/Alerts.h"
#include "Main/UIExtensions/ErrorCodes.h"
#include "Platform/PascalStrings.h"

#include <exception>

namespace ProjectWindowCommands {

std::string ExportFailureMessage(std::int32_t code)
{
    if (code == -61 || code == -54 || code == -49 || code == -47)
        return "Readweaver is unable to write to this location. Please check to see if it is write-protected or select "
               "a new location.";
    Str255 message;
    (void)GetErrorMessageText(code, message);
    return PascalToString(message);
}

namespace {

template <class Export>
void RunExport(CProjectGelsDoc& document)
{
    CAlignmentList items = SelectedItems(document);
    try {
        Export exporter(items);
        if (exporter.AskForOptions())
            exporter.Run();
    } catch (const std::exception& error) {
        ShowMessageAlertString(ExportFailureMessage(ErrorCodeFromException(&error)));
    }
}

} // namespace

void ExportSequences(CProjectGelsDoc& document) { RunExport<CExportSequences>(document); }
void ExportConsensus(CProjectGelsDoc& document) { RunExport<CExportConsensus>(document); }
void ExportSubproject(CProjectGelsDoc& document) { RunExport<CExportSubproject>(document); }
void ExportContigs(CProjectGelsDoc& document) { RunExport<CExportContig>(document); }

} // namespace ProjectWindowCommands
