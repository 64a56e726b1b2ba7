// Copying a run of base codes to the clipboard as letters. It lives with the ambiguity sets rather
// than beside the other clipboard text helpers, which sit below the model and cannot see them.
#pragma once

#include <cstdint>

class CAmbiguityMgr;

// Puts the upper-case letters of codes[first, end) on the clipboard (a gap becomes ':'), each
// code's low five bits looked up in the current ambiguity set (the shared one when none is given).
// An empty or inverted run puts nothing there and leaves the clipboard as it was; a refused write
// is reported to the user as PutTextOnClipboard reports it.
void CopyBaseRangeToClipboard(const std::uint8_t* codes, std::int32_t first, std::int32_t end,
                              const CAmbiguityMgr* codeSet = nullptr);
