// Genetic codes: the 17 built-in tables (64 amino-acid codes each, in the codon order T, C, A, G)
// and one editable code with an abbreviation style, of which the process keeps a current instance.
// Codons may hold ambiguity codes; a translation then considers every codon the ambiguity allows.
#pragma once

#include "Model/AminoAcidAbbreviations.h"
#include "Model/Base.h"

#include <array>
#include <cstdint>
#include <set>
#include <string>

namespace HXModel {

// The three positions of a codon in reading order; only their codes are read.
struct Codon {
    std::array<IndexedBaseCode, 3> positions;

    Codon() = default;
    Codon(BaseCode first, BaseCode second, BaseCode third)
        : positions {IndexedBaseCode {first, 0}, IndexedBaseCode {second, 1}, IndexedBaseCode {third, 2}}
    {
    }
};

class GeneticCodeSet {
public:
    static constexpr int OneLetterStyle = 1;
    static constexpr int ThreeLetterStyle = 3;

    // The Standard Code with one-letter abbreviations.
    GeneticCodeSet();

    // The process-wide code, built on first use; the companion's editor and displays use only it.
    static GeneticCodeSet& current();
    static int count() { return 17; }
    // Exception code 8 for an index of 17 or more (or negative).
    static std::string name(int index);

    unsigned index() const { return codeIndex; }
    std::string name() const { return name(static_cast<int>(codeIndex)); }

    // Copies the built-in table; the style is kept. Exception code 8 for an index above 16.
    void reset(int index);
    void setAbbreviationStyle(int style) { abbreviationStyle = style; }

    // Each position must be exactly one nucleotide (Exception code 4 otherwise).
    void setTranslation(Codon const& codon, AminoAcidCode aminoAcid);

    // 22 for three gaps; the one amino acid all allowed codons agree on; 21 otherwise.
    AminoAcidCode translate(Codon const& codon) const;
    // The abbreviation of translate() in the set's style (Exception code 8 for three gaps).
    std::string translationString(Codon const& codon) const;
    // The distinct abbreviations of every codon the ambiguity allows; empty when a position (but
    // not all three) is a gap.
    std::set<std::string> translationStrings(Codon const& codon) const;

    bool isCustomized(Codon const& codon) const;
    bool isCustomized() const;

    int abbreviationStyle = OneLetterStyle;

private:
    std::string abbreviation(AminoAcidCode aminoAcid) const;
    template <class Visit>
    void forEachCodonIndex(Codon const& codon, Visit visit) const;

    std::uint32_t codeIndex = 0;
    std::array<std::uint32_t, 64> translations {};
};

} // namespace HXModel
