// Codon tables of one item against a reference's codon list: the displays that translate a member
// in the reference's reading frame need the item's codons only where it can be translated against
// the reference, one table per stretch, each starting at the reference codon it pairs with.
//
// Columns here are contig columns (a contig's own base indices); a stretch of columns is held as a
// range list whose positions carry the column as their base index and no gap index.
#pragma once

#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/Translation/Codons.h"
#include "Main/Variance/RangeLists/RangeList.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

struct CodonTable {
    // The reference's first codon at or after the stretch's start; the list's end when past end.
    CCodonContainer::Codons::const_iterator firstCodon;
    std::size_t firstCodonIndex = 0;
    // The item's codons over the stretch, cut to count.
    std::unique_ptr<CCodonContainer> codons;
    bool pastEnd = false;
    std::size_t count = 0;
};

struct CodonTableList {
    std::vector<std::unique_ptr<CodonTable>> tables;
    CPersistentAlignment* item = nullptr;
};

class CodonTableBuilder {
public:
    // Fills result for item against the reference's codons; offset is the reference's offset in
    // contig columns. A contig gets one table per stretch where its members cover the reference's
    // coding ranges; any other item one table over its whole length. On an exception the result
    // is left empty. The tables' first codons point into referenceCodons, which must outlive them.
    static void Build(CodonTableList& result, const CCodonContainer& referenceCodons, std::int32_t offset,
                      CPersistentAlignment& item);
    // The stretches Build makes tables for, in order (each a list of column ranges, not reversed).
    static std::vector<RangeList> Segments(const CCodonContainer& referenceCodons, std::int32_t offset,
                                           CPersistentAlignment& item);
};

// A single column range as a range list, and the columns of a stretch of one.
RangeList ColumnRangeList(std::int32_t first, std::int32_t last);
// Sorted, with ranges that overlap or touch (one starting just after the other's last column)
// joined; never reversed.
RangeList MergeTouchingRanges(const RangeList& list);

struct BasePositionRange {
    CPosition start;
    CPosition end;
};
// The positions of the codon's three bases in item, in base order. A base occupies one column, so
// each range starts and ends at the base's own position.
void CodonBasePositions(std::array<BasePositionRange, 3>& out, const CCodon& codon, CPersistentAlignment& item);
