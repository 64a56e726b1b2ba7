// Two numbering helpers shared by the translations and the rulers.
//
// CodonRunList: which codons of a codon list hold gaps only, as runs in codon order. A codon that
// holds bases is numbered by its place among the codons that hold bases (from 1); a gap-only codon
// is numbered like a gap between sequence positions, "n.m": n base-holding codons before it, and m
// its place (from 1) in its run of gap-only codons.
//
// WrapCircularPosition: a base number on a circular sequence folded into 1 to its length. Base
// numbers run ..., -2, -1, 1, 2, ... with no 0, so -1 is the last base and -L the first.
#pragma once

#include <cstdint>
#include <vector>

struct NumberedPosition {
    std::int32_t number = 0;
    // 0 for a base, else the place (from 1) inside a run of gaps.
    std::int32_t gapIndex = 0;
    // The sequence's length when it is circular; 0 or less when it is not.
    std::int32_t circularLength = 0;
};

class CodonRunList {
public:
    struct Run {
        bool gapOnly = false;
        std::uint32_t count = 0;
    };

    // One more codon: the last run grows when it has the same flag, else a run of one begins.
    void Append(bool gapOnly);
    // Keeps the description of the first `total` codons; a larger total changes nothing.
    void Truncate(std::uint32_t total);
    // The displayed number of the codon at the index (from 0); number 0 outside the list.
    NumberedPosition PositionOf(std::int64_t index) const;

    std::uint32_t Total() const { return total_; }
    const std::vector<Run>& Runs() const { return runs_; }

private:
    std::uint32_t total_ = 0;
    std::vector<Run> runs_;
};

// The number folded into 1 to circularLength (a remainder of 0 is the length itself); the gap
// index is kept. Without a circular length the number comes back as it is.
NumberedPosition WrapCircularPosition(NumberedPosition position);
