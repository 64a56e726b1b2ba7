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

// Criteria of the select requests that test bases.
constexpr long kBasesTyped = FOUR_CHAR_CODE("Text");
constexpr long kBasesByPattern = FOUR_CHAR_CODE("Base");
constexpr long kBasesSharingAny = FOUR_CHAR_CODE("Ambi");

// 1: same length and equal, case and diacritical marks significant; 2: same length, equal ignoring
// diacritical marks only; 3: same length, equal ignoring case and marks; 4: the text is shorter
// than the name and equals its beginning ignoring case and marks; 0: none of them.
int NameMatchPass(const std::string& name, const std::string& text);

// The index of the name the text finds among names[first...]: the first name meeting pass 1, else
// the first meeting pass 2, and so on; -1 when no name meets any pass.
std::int32_t FindNameByPasses(const std::vector<std::string>& names, std::size_t first, const std::string& text);

// Equal names, diacritical marks significant; case significant only when asked.
bool NamesEqual(const std::string& a, const std::string& b, bool caseSensitive);

// Whether a text field (name, comment, label) holds the text as a run of consecutive characters.
// ignoreCase folds only the ASCII letters; every other byte must be equal. An empty field never
// matches; an empty text matches any other field.
bool FieldContains(const std::string& field, const std::string& text, bool ignoreCase);

// Whether one base code matches one pattern code under a base criterion. Codes carry the four
// nucleotide bits (A 1, C 2, G 4, T 8), the gap bit 16 and a flag bit 32:
//   'Text': the low six bits are equal (an N typed matches only N);
//   'Base': the base's nucleotides are not none and all among the pattern's (R matches A, G, R;
//           an N in the sequence matches only N; a gap matches nothing);
//   'Ambi': the base and the pattern share a nucleotide (an N in the sequence matches anything).
// Any other criterion matches nothing.
bool BaseCodeMatches(std::uint8_t base, std::uint8_t pattern, long criterion);
// Whether the pattern occurs anywhere in the bases under the criterion; an empty pattern always
// does, one longer than the bases never.
bool BasesContainPattern(const std::vector<std::uint8_t>& bases, const std::vector<std::uint8_t>& pattern,
                         long criterion);

// Type-to-select in an item pane: the characters typed in quick succession, at most 63.
class TypedPrefix {
public:
    static constexpr std::size_t kLimit = 63;
    // One typed character at tick `now`: Enter (3) and Return (13) empty the prefix and answer
    // false; a pause of more than two double-click intervals (`doubleClickTicks` each) since the
    // last key starts a new prefix; backspace (8) and delete (127) take the last character off;
    // any other character is added while there is room. Answers whether a prefix is left to
    // select with.
    bool Feed(char character, std::uint32_t now, std::uint32_t doubleClickTicks);
    // The choice was made: the pause counts from now.
    void Touch(std::uint32_t now) { last_ = now; }
    const std::string& Text() const { return text_; }

private:
    std::string text_;
    std::uint32_t last_ = 0;
};

// The name the typed prefix selects: the first, in list order, at least as long as the prefix
// whose first characters are the prefix exactly (case and diacritical marks significant; names
// cut at 255). In the icon view (iconOrder) the scan goes on, and a later match replaces the
// choice when it is exactly as long as the prefix or sorts before the chosen name. -1 for none.
std::int32_t TypeToSelectChoice(const std::vector<std::string>& names, const std::string& prefix, bool iconOrder);

} // namespace ItemSearch
