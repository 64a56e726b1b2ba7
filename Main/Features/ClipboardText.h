// Plain text put on the application's clipboard by the windows' own copy commands. A clipboard
// that refuses the text never ends the command: the user is told once, in the one message all
// these commands share, and the clipboard keeps what it held.
//
// Copying a run of base codes as letters needs the ambiguity sets, which live above this folder:
// CopyBaseRangeToClipboard is in Main/ContigModel/BaseRangeClipboard.h.
#pragma once

#include <cstddef>
#include <string>

// Without an application clipboard the text goes nowhere and the user is told as for a failure.
void PutTextOnClipboard(const char* bytes, std::size_t length);
void CopyStringToClipboard(const std::string& text);
