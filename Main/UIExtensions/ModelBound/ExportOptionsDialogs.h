// The options of the text sequence export (dialog 4110) and of the trace export (4112), run on
// the platform's modal dialog loop until OK. Every click is stored into the file-format settings
// at once, so there is no cancel.
//
// Flags are the settings record's one-byte flags 1 to 8: 1 lower-case letters, 2 remove gaps,
// 3 export strand, 4 ambiguities as N, 5 the spare text option, 6 keep the shown orientation,
// 7 CAF folder contents, 8 CAF ambiguities as N.
#pragma once

#include "Platform/UI/Dialogs.h"

#include <cstdint>

constexpr SInt16 kExportOptionsDialogID = 4110, kTraceExportOptionsDialogID = 4112;

// 4110: radios 2/3 set flag 1 to 0/1; radios 4/5 set flag 3 to 0/1 and clear flag 6, radio 15
// sets flag 6 (and then 4 and 5 show off); radios 6/7 set flag 5 to 1/0; check boxes 8 and 9
// toggle flags 2 and 4.
void RunExportOptionsDialog();
// 4112: radios 3/4 choose SCF version 2/3; check boxes 5 and 6 toggle flags 8 and 7.
void RunTraceExportOptionsDialog();

// Sets the controls of an open 4110 (4112) dialog from the settings.
void ShowExportOptions(DialogPtr dialog);
void ShowTraceExportOptions(DialogPtr dialog);

bool GetFileFormatFlag(std::int32_t flag);
// Flags outside 1..8 are ignored.
void SetFileFormatFlag(std::int32_t flag, bool on);
