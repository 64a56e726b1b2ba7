// Finding an item by name, as the find dialog asks a project or refrigerator window to: the
// request codes the find dialogs send, and the four passes over the names, from the strictest to a
// prefix, that decide which name a typed text finds.
//
// Names and texts are Mac OS Roman, at most 255 characters (longer ones are cut). "Diacritical
// marks ignored" means an accented letter equals its plain letter.
#pragma once

#include "Platform/MacTypes.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace ItemSearch {

// Find kinds.
constexpr long kFindFromStart = FOUR_CHAR_CODE("Find");
constexpr long kFindNext = FOUR_CHAR_CODE("Next");
// The name criterion, case ignored: the only one the item panes answer a find with.
constexpr long kNameIgnoringCase = FOUR_CHAR_CODE("NAME");
constexpr long kNameWithCase = FOUR_CHAR_CODE("Name");

// 1: same length and equal, case and diacritical marks significant; 2: same length, equal ignoring
// diacritical marks only; 3: same length, equal ignoring case and marks; 4: the text is shorter
// than the name and equals its beginning ignoring case and marks; 0: none of them.
int NameMatchPass(const std::string& name, const std::string& text);

// The index of the name the text finds among names[first...]: the first name meeting pass 1, else
// the first meeting pass 2, and so on; -1 when no name meets any pass.
std::int32_t FindNameByPasses(const std::vector<std::string>& names, std::size_t first, const std::string& text);

} // namespace ItemSearch
