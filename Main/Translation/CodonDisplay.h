// Translations shown under their bases: the amino acids of a codon container as text lines of the
// same width and grouping as the base lines above them, each amino acid in the column of its
// codon's first base (a one-letter code followed by blanks, or a three-letter abbreviation filling
// the codon's three columns).
//
// A line in three-letter style may run two characters past its width rather than split an
// abbreviation. The group blanks come just before the next amino acid, not right after the G-th
// position; in one-letter style that gives the same columns as the base lines.
#pragma once

#include "Main/Translation/Codons.h"

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

class CCodonDisplayAdapter {
public:
    // One amino acid per codon; positionsPerLine 0 gives one unbroken line, groupSize 0 no group
    // blanks; nameStyle 1 or 2 one-letter codes, anything else abbreviations; every line shifted
    // right by offset columns.
    CCodonDisplayAdapter(const CCodonContainer& container, unsigned positionsPerLine, unsigned groupSize,
                         int nameStyle, int offset);
    // The codons of every segment in list order as one unbroken line, from the first segment's
    // first position to the last one's last; no lines for an empty list.
    CCodonDisplayAdapter(const std::vector<const CCodonContainer*>& segments, int nameStyle);
    virtual ~CCodonDisplayAdapter() = default;

    const std::deque<std::string>& GetLines() const { return lines_; }

protected:
    CCodonDisplayAdapter() = default;
    std::deque<std::string> lines_;
};

// The container's codons against the reference codons of [referenceBegin, referenceEnd), one by
// one: with compare set, a codon shows the identity or deletion mark against its reference codon
// (the CAminoAcid of a codon and its reference codon); codons beyond the reference show their own amino acids. Positions
// count from 0, not from the container's first position.
class CCodonDisplayAdapterWithProteinAlignment : public CCodonDisplayAdapter {
public:
    CCodonDisplayAdapterWithProteinAlignment(bool compare, const CCodonContainer& container,
                                             CCodonContainer::Codons::const_iterator referenceBegin,
                                             CCodonContainer::Codons::const_iterator referenceEnd,
                                             unsigned positionsPerLine, unsigned groupSize, int nameStyle, int offset);
};
