// Which pairs of a comparison pass's items are worth comparing: those that share a word of
// kSharedWordLength plain bases on either strand. Comparing every pair made a pass grow with the
// square of the item count, nearly all of it spent on unrelated reads whose overlap then failed the
// match test; listing each item's words once and pairing the items that hold a word in common
// grows with the bases instead.
//
// A pair of reads that truly overlap shares runs of equal bases far longer than a word: Sanger-like
// reads with 1-3 % errors (three times that at their ends) differ every 30 bases or so. It is not a
// proof for every overlap the comparison accepts: one of a few dozen bases, or one near the lowest
// match percentage, with its differences spread evenly, holds no whole word. So the filter is
// checked the way it is used, by assembling the same reads with it and without it (AssembleReads
// --word-filter, bench/Assembly/check_word_filter.sh) and comparing the contigs byte for byte:
// identical at 200 reads, not at 1,000, so the engine leaves it off unless asked.
#pragma once

#include <cstdint>
#include <vector>

constexpr std::int32_t kSharedWordLength = 14;

class SharedWordPairs {
public:
    // `sequences` holds each item's base codes, in any orientation; partners are listed for the
    // first `listed` items (all by default), the only ones a pass compares as first items.
    explicit SharedWordPairs(const std::vector<const std::vector<std::uint8_t>*>& sequences,
                             std::size_t listed = std::size_t(-1));

    // The items after `item` (higher indices) that share a word with it, ascending; empty for an
    // item past those listed.
    const std::vector<std::uint32_t>& PartnersAfter(std::size_t item) const { return fPartners[item]; }
    std::size_t PairCount() const { return fPairCount; }

private:
    std::vector<std::vector<std::uint32_t>> fPartners;
    std::size_t fPairCount = 0;
};
