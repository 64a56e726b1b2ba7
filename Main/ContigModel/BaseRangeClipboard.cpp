/*
 * Translates a run of base codes into one string of letters and passes it to the clipboard in a
 * single call.
 */
#include "Main/ContigModel/BaseRangeClipboard.h"

#include "Main/ContigModel/CAmbiguityMgr.h"
#include "Main/Features/ClipboardText.h"

#include <string>

void CopyBaseRangeToClipboard(const std::uint8_t* codes, std::int32_t first, std::int32_t end, const CAmbiguityMgr* codeSet)
{
    if (!codes || first < 0 || end <= first)
        return;
    const CAmbiguityMgr& set = codeSet ? *codeSet : *CAmbiguityMgr::Instance();
    std::string letters;
    letters.reserve(std::size_t(end - first));
    // The mask keeps bits 0 to 4, so an edited A, 0x81, is looked up as 1.
    for (std::int32_t index = first; index < end; ++index)
        letters.push_back(char(set.GetLetterForCode(std::uint8_t(codes[index] & 0x1F), true)));
    PutTextOnClipboard(letters.data(), letters.size());
}
