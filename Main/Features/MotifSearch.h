// Finding motif occurrences in a run of base codes and marking them in the per-base attributes
// of the base displays.
//
// Rules for a pattern p at run position i (every pattern base must hold, and the run must hold
// all of them from i):
//   exact      the low six bits agree (so an ambiguity code matches only the same code);
//   ambiguous  run and pattern share at least one of the four base bits (N matches everything,
//              and a run's ambiguity code matches every pattern code it overlaps);
//   within     the run's base bits are not empty and all lie inside the pattern's.
// A gap (bit 4, no base bits) never matches under the ambiguous and within rules.
// Overlapping occurrences are all found. A both-strands entry is searched a second time with its
// reverse complement, so a palindrome is found twice at the same place.
//
// Entries are applied from 11 down to 0, so where different entries' occurrences overlap, the
// lower-numbered entry's marks stand. Nothing here allocates: it runs on every redraw.
#pragma once

#include "Main/Features/MotifDefinitions.h"
#include "Main/Translation/Translate.h"

#include <cstdint>

enum class MotifRule { kExact, kAmbiguous, kWithin };

// Calls found(start, reverse) for every occurrence, forward pass first, each pass left to right.
// Empty patterns and runs shorter than the pattern find nothing; the reverse pass is for patterns
// of at most 50 codes (longer ones are searched forward only).
template <class Found>
void FindMotifOccurrences(const std::uint8_t* run, std::int32_t length, const std::uint8_t* pattern,
                          std::int32_t patternLength, MotifRule rule, bool bothStrands, Found&& found);

// The contig editor's layout: colour index, text face (|= 4 for underline), letter case (0 lower).
void MarkMotifs(const MotifDefinitionRecord& record, const std::uint8_t* run, std::uint8_t* colorIndices,
                std::uint8_t* textFaces, std::uint8_t* letterCases, std::int32_t length);
// The one-byte layout: low three bits the colour index, | 0x80 underline, | 0x08 lower case.
void MarkMotifAttributes(const MotifDefinitionRecord& record, const std::uint8_t* run, std::uint8_t* attributes,
                         std::int32_t length);
// The overview's layout: every element 1, then the colour index over occurrences; true when any.
bool MarkMotifColours(const MotifDefinitionRecord& record, const std::uint8_t* run, std::int32_t length,
                      std::uint8_t* colours);
// One pattern under the exact rule (exact set) or the within rule:
// attribute = (attribute & 0xF8) | (value & 7) | (value & 0xC8).
void MarkPatternAttributes(const std::uint8_t* run, std::uint8_t* attributes, std::int32_t length,
                           const std::uint8_t* pattern, std::int32_t patternLength, std::uint8_t value, bool exact);

namespace MotifSearchDetail {
// Whether a run code matches a pattern code under a rule.
inline bool Matches(MotifRule rule, std::uint8_t patternCode, std::uint8_t runCode)
{
    switch (rule) {
    case MotifRule::kExact: return ((patternCode ^ runCode) & 63) == 0;
    case MotifRule::kAmbiguous: return (patternCode & runCode & 15) != 0;
    case MotifRule::kWithin: {
        const std::uint8_t bases = runCode & 15;
        return bases != 0 && (bases & ~patternCode) == 0;
    }
    }
    return false;
}

// One pass: a table of the run codes each pattern position accepts, then a scan.
template <class Found>
void Pass(const std::uint8_t* run, std::int32_t length, const std::uint8_t* pattern, std::int32_t patternLength,
          MotifRule rule, bool reverse, Found& found)
{
    if (patternLength > kMotifMaxBases) {
        // Longer than any motif (the sequence editor's own search text): compared code by code.
        for (std::int32_t i = 0; i + patternLength <= length; ++i) {
            std::int32_t k = 0;
            while (k < patternLength && Matches(rule, pattern[k], run[i + k]))
                ++k;
            if (k == patternLength)
                found(i, reverse);
        }
        return;
    }
    bool accepts[kMotifMaxBases][256];
    for (std::int32_t k = 0; k < patternLength; ++k)
        for (int code = 0; code < 256; ++code)
            accepts[k][code] = Matches(rule, pattern[k], std::uint8_t(code));
    const bool* first = accepts[0];
    for (std::int32_t i = 0; i + patternLength <= length; ++i) {
        if (!first[run[i]])
            continue;
        std::int32_t k = 1;
        while (k < patternLength && accepts[k][run[i + k]])
            ++k;
        if (k == patternLength)
            found(i, reverse);
    }
}
} // namespace MotifSearchDetail

template <class Found>
void FindMotifOccurrences(const std::uint8_t* run, std::int32_t length, const std::uint8_t* pattern,
                          std::int32_t patternLength, MotifRule rule, bool bothStrands, Found&& found)
{
    if (!run || !pattern || patternLength <= 0 || length < patternLength)
        return;
    MotifSearchDetail::Pass(run, length, pattern, patternLength, rule, false, found);
    if (!bothStrands || patternLength > kMotifMaxBases)
        return;
    std::uint8_t reversed[kMotifMaxBases];
    for (std::int32_t k = 0; k < patternLength; ++k)
        reversed[k] = ComplementBaseCode(pattern[patternLength - 1 - k]);
    MotifSearchDetail::Pass(run, length, reversed, patternLength, rule, true, found);
}
