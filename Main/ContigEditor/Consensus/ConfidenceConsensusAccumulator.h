// The confidence consensus accumulator: over a range of contig columns, each covering base votes
// for its nucleotide with its confidence (1 when the fragment has none); a gap votes with the
// lower confidence of the bases on either side of it; ambiguity codes share their vote among their
// bases. The base (or bases, tied) with the highest total wins; a gap wins only when its total is
// higher than every base's. Large gaps (codes with bits 0x30) do not vote. A column that no
// fragment covers is a gap, unless a reference fills it. Disagreeing columns get the flag bits 0xC0.
#pragma once

#include "Main/ToolFrontEnds/ConsensusAccumulators.h"

#include <cstdint>
#include <vector>

struct ConfidenceChildColumns {
    ConsensusChildColumns columns;
    const std::uint8_t* confidences = nullptr; // one per kept base, or null
};

class ConfidenceConsensusAccumulator {
public:
    ConfidenceConsensusAccumulator(std::int32_t start, std::int32_t count);
    void AddFragment(const ConfidenceChildColumns& child);
    // Lets a reference sequence fill the columns no fragment covers.
    void AddReference(const ConsensusChildColumns& reference);
    // The consensus codes of the whole range.
    std::vector<std::uint8_t> Write() const;

private:
    struct Column {
        std::uint32_t totals[5] = {}; // A, C, G, T, gap
        std::uint8_t firstVote = 0;
        bool differs = false;
        bool voted = false;
    };
    std::int32_t fStart;
    std::vector<Column> fColumns;
    std::vector<std::uint8_t> fReferenceCodes; // 0 where the reference does not reach
};
