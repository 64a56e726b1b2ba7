// The list the amino acid abbreviation dialog edits: one row per amino acid (name, abbreviation
// of up to three characters, one-letter code), filled from the amino acid table or the built-in
// values, edited row by row, and applied to the table and its stored exchange form on OK.
//
// Stored abbreviations are accepted at start-up only when every byte lies in 32 to 127, so any
// other byte (or a zero byte) makes the whole user set revert to the defaults. The edits here
// therefore refuse a character outside 32 to 127 in an abbreviation as in a letter, and an
// abbreviation shorter than three characters is applied padded with blanks, so that what OK
// stores is always read back at the next start.
#pragma once

#include "Main/Translation/AminoAcids.h"

#include <array>
#include <cstdint>
#include <string>

struct AbbreviationRow {
    std::string name;         // up to 32 characters
    std::string abbreviation; // 0 to 3 characters
    char letter = 0;
    bool hasLetter = true;    // false after the letter field was emptied: the old letter stays
};

class AbbreviationList {
public:
    AbbreviationList() { Fill(TheAminoAcidTable()); }

    void Fill(const AminoAcidTable& table);
    // The built-in names, abbreviations and letters; nothing is applied yet.
    void FillDefaults();
    const AbbreviationRow& Row(std::size_t index) const { return rows_.at(index); }
    static constexpr std::size_t size() { return kAminoAcidCount; }

    // The letter field's text: its first character is taken; false (and nothing changes) when it
    // lies outside 32 to 127. An empty text keeps the old letter.
    bool EditLetter(std::size_t index, const std::string& text);
    // The abbreviation field's text, cut to three characters; false (nothing changes) when one of
    // them lies outside 32 to 127.
    bool EditAbbreviation(std::size_t index, const std::string& text);
    // Into the amino acid table, and the stored form of the whole table.
    AminoAcidCodes Apply() const;

private:
    std::array<AbbreviationRow, kAminoAcidCount> rows_;
};
