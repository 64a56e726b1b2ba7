// Error alerts and alert texts: a result code and a string selector become one message, put
// into the alert's parameters ^0 (the message) and ^1 (the code) and shown as a stop alert.
// Before any framework alert is shown its static texts are measured and an overlong parameter
// is shortened with "..." so that no text passes 254 characters.
//
// A string selector's low 16 bits are a 1-based index (0 or less: none), its high 16 bits pick
// the list: 0 'STR#' 131, k 'STR#' 1024 + k. Without an indexed text, the 'Estr' resource whose
// id is the code gives the message; without that, 'STR ' 301.
//
// The alert is 251 while the application runs (gRunPhase 1) and 252 before or after. When its
// 'ALRT' or 'DITL' is missing, a built-in alert with the same texts is shown instead of ending
// the process, so the report still reaches the user and no unsaved work is thrown away.
#pragma once

#include "Platform/MacTypes.h"

#include <cstdint>

// The application's run phase as the error alert sees it: -1 no application, 0 starting,
// 1 running, 2 after the loop. The application keeps it.
extern short gRunPhase;

struct AlertParamRecord {
    Str255 texts[4];
    std::int32_t lengths[4];
};

[[noreturn]] void ThrowError(short code, long selector);
void GetErrorText(short code, long selector, Str255 text);
void ReportError(short code, long selector);
void SetAlertParamTexts(short alertId, ConstStr255Param text0, ConstStr255Param text1, ConstStr255Param text2, ConstStr255Param text3);
void InitAlertParams(AlertParamRecord* record, ConstStr255Param text0, ConstStr255Param text1, ConstStr255Param text2, ConstStr255Param text3);
long FitAlertText(AlertParamRecord* record, long limit, const unsigned char* text, long length);
