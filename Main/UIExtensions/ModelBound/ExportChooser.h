// The export chooser: a save panel with a popup of twenty sequence text formats, whose choice
// becomes the export format setting of the file-format settings; and the test that decides whether
// a file is a document the program opens.
//
// A format the program cannot write is never quietly replaced by plain text: choosing it leaves the
// setting as it was and tells the user, and the panel starts with the entry of the current setting
// picked, so saving without touching the popup keeps the setting.
// The panel's custom area holds a button ('DITL' 1226) that opens the export options
// (RunExportOptionsDialog); the export then writes with the options set there.
#pragma once

#include "Main/UIExtensions/Path.h"
#include "Platform/UI/Navigation.h"

#include <cstdint>

struct ExportPanelEntry {
    OSType code;
    const char* name;
};
inline constexpr int kExportPanelEntryCount = 20;
const ExportPanelEntry* ExportPanelEntries();

// The four-character code the format registry gives for the current export code.
OSType GetExportFormatType();
// The export code an entry's code stands for: the registry's, 13 for "ASCII Plain" ('TEXT') and 6
// for "Strider" ('STRD', whose registry type is 'xDNA'); 0 for a code nobody knows.
std::int16_t ExportCodeForEntry(OSType code);
// Whether the format registered for the export code can write files.
bool CanWriteExportCode(std::int32_t exportCode);
// Stores the export code for the type and normalises it. A code nobody knows, or a format that
// cannot be written, leaves the setting unchanged and answers false.
[[nodiscard]] bool SetExportFormatType(OSType code);
// A stored code outside the export format code table becomes 13 (plain text).
void NormalizeExportFormatCode();
// The entry (0-based) the panel starts with: the first whose export code is the current one, else
// the first.
int InitialExportPanelEntry();

// Runs the export panel; the chosen path, or an empty path when the user cancelled, something
// failed or the chosen format cannot be written.
Path ChooseExportFile(ConstStr255Param message, ConstStr255Param defaultName);
// The panel's callback; the client data is the picked code (an OSType*).
void ExportPanelEventHandler(SInt32 message, NavCBRec* record, void* pickedCode);

// True when the file is a document the program opens: one of its own types, a name ending in
// ".rwp" (the type becomes the project type), or a format the registry detects from the content
// (the type becomes that format's). A detection failure answers false and, with report set, is
// shown to the user.
bool RecognizeDocumentType(const FSSpec& file, OSType* type, bool report);
