// What the motif manager does to its record outside the window: adding a pattern sent from an
// editor to the first empty entry, giving empty entries the default motif style, taking the
// entries from the dialog's fields, the reverse complement of an entry's letters, and whether any
// motif is defined (the displays ask before marking).
#pragma once

#include "Main/Features/MotifDefinitions.h"

#include <array>
#include <cstdint>
#include <string>

// The entry filled (0-11), or -1 when all twelve are in use (the manager then shows alert 2240
// with "12" and the pattern is dropped). At most 50 codes are taken.
std::int32_t AddMotifPattern(MotifDefinitionRecord& record, const std::uint8_t* codes, std::int32_t count);
void ApplyDefaultStyleToEmptyEntries(MotifDefinitionRecord& record, const MotifDefaultStyle& defaults);
bool AnyMotifDefined(const MotifDefinitionRecord& record);

// One entry's controls in the manager's window.
struct MotifEntryFields {
    std::string letters; // the pattern field
    bool exact = true;
    bool bothStrands = false;
};
// The fields into the record: each pattern turned into codes and padded with N to 50 (the length
// is the number of letters, at most 50); colours and styles stay the record's.
void CollectMotifEntries(MotifDefinitionRecord& record, const std::array<MotifEntryFields, kMotifEntryCount>& fields);
// The letters reversed and complemented, in upper case (ACGTTR gives YAACGT).
std::string ReverseComplementLetters(const std::string& letters);
