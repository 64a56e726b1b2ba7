// Marking the motif library's occurrences in the base displays' attributes.
#include "Main/Features/MotifSearch.h"

namespace {

// Runs a record's motifs over a run of base codes and writes the hits into one of several per-base
// layouts. The template does the searching and calls back with an entry and a base index, and each
// public function supplies only the write for its layout. A base can be called back several times,
// by overlapping hits or by both strands, so each write must bear repeating. The output arrays
// belong to the caller and need at least as many elements as the run.
template <class Mark>
void ForEachMarkedEntry(const MotifDefinitionRecord& record, const std::uint8_t* run, std::int32_t length, Mark mark)
{
    if (!run || length <= 0)
        return;
    for (std::int32_t entry = kMotifEntryCount - 1; entry >= 0; --entry) {
        const std::int32_t patternLength = record.GetLength(entry);
        if (patternLength == 0)
            continue;
        const MotifRule rule = record.GetExact(entry) ? MotifRule::kExact : MotifRule::kAmbiguous;
        FindMotifOccurrences(run, length, record.GetPattern(entry), patternLength, rule, record.GetBothStrands(entry),
                             [&](std::int32_t start, bool) {
                                 for (std::int32_t i = start; i < start + patternLength; ++i)
                                     mark(entry, i);
                             });
    }
}

std::uint8_t ColorIndexOf(const MotifDefinitionRecord& record, std::int32_t entry)
{
    // Command 1033 gives index 3, while 1040 falls outside the range and gives 0.
    const std::int32_t command = record.GetColorCommand(entry);
    // A colour outside the menu's commands draws black rather than indexing past the colour table.
    return std::uint8_t(command >= 1030 && command <= 1037 ? command - 1030 : 0);
}

} // namespace

void MarkMotifs(const MotifDefinitionRecord& record, const std::uint8_t* run, std::uint8_t* colorIndices,
                std::uint8_t* textFaces, std::uint8_t* letterCases, std::int32_t length)
{
    ForEachMarkedEntry(record, run, length, [&](std::int32_t entry, std::int32_t i) {
        // The colour is replaced by each later entry, but underline and lower case are only ever
        // added. A base hit by an underlined entry 5 and a plain entry 2 ends with entry 2's
        // colour and stays underlined.
        colorIndices[i] = ColorIndexOf(record, entry);
        if (record.GetUnderline(entry))
            textFaces[i] |= 4;
        if (record.GetLowerCase(entry))
            letterCases[i] = 0;
    });
}

void MarkMotifAttributes(const MotifDefinitionRecord& record, const std::uint8_t* run, std::uint8_t* attributes,
                         std::int32_t length)
{
    ForEachMarkedEntry(record, run, length, [&](std::int32_t entry, std::int32_t i) {
        // The mask clears just the old colour: 0x47 marked with colour 2 becomes 0x42.
        std::uint8_t value = std::uint8_t((attributes[i] & 0xF8) | ColorIndexOf(record, entry));
        if (record.GetUnderline(entry))
            value |= 0x80;
        if (record.GetLowerCase(entry))
            value |= 0x08;
        attributes[i] = value;
    });
}

bool MarkMotifColours(const MotifDefinitionRecord& record, const std::uint8_t* run, std::int32_t length,
                      std::uint8_t* colours)
{
    if (length <= 0)
        return false;
    // Filled before the search, so a null run still leaves every element at 1 and returns false.
    for (std::int32_t i = 0; i < length; ++i)
        colours[i] = 1;
    bool any = false;
    ForEachMarkedEntry(record, run, length, [&](std::int32_t entry, std::int32_t i) {
        colours[i] = ColorIndexOf(record, entry);
        // Set separately because a black hit writes 0 and a hit in colour 1 looks like the
        // background.
        any = true;
    });
    return any;
}

void MarkPatternAttributes(const std::uint8_t* run, std::uint8_t* attributes, std::int32_t length,
                           const std::uint8_t* pattern, std::int32_t patternLength, std::uint8_t value, bool exact)
{
    FindMotifOccurrences(run, length, pattern, patternLength, exact ? MotifRule::kExact : MotifRule::kWithin, false,
                         [&](std::int32_t start, bool) {
                             // Old high bits survive and new ones are added: 0x42 marked with 0x85
                             // gives 0xC5.
                             for (std::int32_t i = start; i < start + patternLength; ++i)
                                 attributes[i] = std::uint8_t((attributes[i] & 0xF8) | (value & 7) | (value & 0xC8));
                         });
}
