// The amino-acid codes with their full names and their one- and three-letter abbreviations. The
// abbreviations can be changed by the user and restored; the process keeps one table.
#pragma once

#include <string>
#include <vector>

namespace HXModel {

// 0 to 19 the amino acids (Alanine ... Valine), 20 stop, 21 unknown, 22 the translation of a
// codon of three gaps (no name).
using AminoAcidCode = unsigned;

inline constexpr AminoAcidCode StopCodon = 20;
inline constexpr AminoAcidCode UnknownAminoAcid = 21;
inline constexpr AminoAcidCode GapCodon = 22;

class AminoAcidAbbreviations {
public:
    // The one table, built on first use and changed only from the companion's interface thread.
    static AminoAcidAbbreviations& instance();

    // Refills the three lists with the defaults; returns the number of entries (22).
    std::size_t restoreDefaults();

    // Each throws Exception code 8 for a code of 22 or more.
    std::string name(AminoAcidCode code) const;
    std::string oneLetter(AminoAcidCode code) const;
    std::string threeLetter(AminoAcidCode code) const;
    void setOneLetter(AminoAcidCode code, std::string const& text);
    void setThreeLetter(AminoAcidCode code, std::string const& text);

private:
    AminoAcidAbbreviations();

    std::vector<std::string> names;
    std::vector<std::string> oneLetters;
    std::vector<std::string> threeLetters;
};

} // namespace HXModel
