// Finds reads that are likely chimeras (two places of the sequence joined in one read) from where the
// first pass's overlaps cover them, and keeps them out of the joins of an assembly run.
//
// Why it works: the other reads of the first place overlap a chimera only up to the point where its
// second place begins, and those of the second place only from there on; a read that continues
// past that point in the sequence does not match the chimera and stores no overlap with it. So no
// overlap spans that point, while overlaps cover the read on both sides of it. A true read shows
// the same picture only where no other read covers the sequence beside it, which at the coverage of
// an assembly is rare away from the read's ends (its first and last bases carry the most errors, so
// overlaps often stop short of them: the rule looks only at points at least a margin from both ends).
//
// Not supported: contigs are never screened (only single reads are); Assemble to Reference runs are
// not screened; a chimera whose two places lie next to each other in the sequence (or overlap) is
// not found, as nothing marks the point; nor is one whose first or second half no other read
// overlaps. Under Clean Data, whose scores do not count costs, overlaps that run past the point are
// not trimmed, so fewer chimeras are found.
#pragma once

#include "Main/Assembly/AssemblyEngine.h"

#include <cstdint>
#include <vector>

// Bases [start, end) of a read, counted along the read as stored (its kept bases), that an overlap
// covers, and how many of them the overlap's score says may not match. An overlap whose far end runs
// a short way into the other place of a chimera still passes the match test, with a lower score:
// the rule trims that many bases off both ends of the stretch before it counts as spanning a point.
struct CoveredStretch {
    std::int32_t start = 0;
    std::int32_t end = 0;
    std::int32_t unmatchedBases = 0;
    bool operator==(const CoveredStretch&) const = default;
};

// The bases of an overlap of `overlapLength` columns that its Dirty Data or Large Gap score (10000
// less 100 cost units per column) says may not match: a base of an unrelated stretch costs 5.25
// units on average (7 units for a mismatch, and three of four such bases mismatch). A score out of
// 1 to 10000 estimates nothing.
std::int32_t EstimatedUnmatchedBases(std::int32_t score, std::int32_t overlapLength);

// The stretch of each read of a stored overlap that the other read covers; empty (start == end)
// where the offset puts the two reads apart.
struct OverlapStretches {
    CoveredStretch first;
    CoveredStretch partner;
};

// The stretches of an overlap record: `offset` and `flags` as the comparison stores them (the first
// read, reverse-complemented when bit 0 of the flags is set, starts `offset` columns right of the
// partner, reverse-complemented when bit 1 is set), each stretch on its read's own strand.
OverlapStretches StretchesOfOverlap(std::int32_t firstLength, std::int32_t partnerLength, std::int32_t offset,
                                    std::uint8_t flags);

// The margins were chosen on simulated Sanger reads (500-900 bases, errors rising to about 4.5 %
// in the last 60 bases of each end, 1 % chimeras) at about 8-fold coverage: of 5,000 such reads
// they catch 47 of the 48 chimeras and 17 of the 4,952 true reads (which then sit at points only
// they cover). A margin of 150 caught 23 true reads, and without the score's trim a span of even
// 100 bases caught only 33 chimeras.
struct ChimeraRule {
    // Points nearer a read end than this are never taken as the place where two places meet.
    std::int32_t endMargin = 200;
    // An overlap spans a point only when it covers at least this many bases, beyond its unmatched
    // bases, on each side of it.
    std::int32_t spanBases = 20;
};

// True when some point of the read (a boundary between two of its bases), at least the rule's margin
// from both ends, is spanned by none of the stretches while stretches reach beyond it on both sides
// (by the span bases and their unmatched bases, as for spanning). A read shorter than twice the
// margin is never caught.
bool IsLikelyChimera(std::int32_t readLength, const std::vector<CoveredStretch>& stretches, const ChimeraRule& rule = {});

// The engine's side: takes the single reads of `group` that the overlaps of the first pass mark as
// likely chimeras out of `group`, drops every stored overlap that has one of them on either side,
// and returns them (in the group's order) for the caller to hand back unjoined. `others` only
// lends its overlaps as evidence; its items stay where they are. When it catches any, it adds one
// notice to AssemblyNotices() saying how many and why. `algorithm` is the pass's comparison
// algorithm, whose scores tell how many bases of an overlap may not match.
ItemList SetAsideLikelyChimeras(StoredOverlaps& overlaps, ItemList& group, ItemList& others, std::int16_t algorithm,
                                const ChimeraRule& rule = {});
