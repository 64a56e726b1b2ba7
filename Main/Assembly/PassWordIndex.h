// Every item's 6-base words for one comparison pass, built once, so that one walk of a first item's
// own words counts the words it shares with each of its partners on both strands, instead of each
// pair looking every word of its second item up in the first item's index (WordIndex::FindDiagonal).
// Nearly all of those look-ups miss: an unrelated read of 700 bases holds a sixth of the 4,096 words.
//
// The counts are exactly FindDiagonal's histograms: diagonal d (S2[0] against S1[d]) at d + L2 - 1,
// one count for each pair of equal words of six plain bases (A, C, G, T, read by the low four bits
// of a code), S1's words taken as the first item's index takes them (every start but the last) and
// S2's at every start. The reverse strand is read from the item's own words: a complement word at
// q' is the item's reverse-complement word at L2 - 6 - q', which holds as long as the pass's
// complements turn plain bases into their complements and nothing else into a plain base; a pass
// whose complements do not (a changed ambiguity table) finds the index unusable and compares pair
// by pair.
//
// Items go in blocks of kBlockItems; a block's entries are grouped by word, so a first item reaches a
// block's occurrences of each of its words in one step. Not supported: items longer than 2^27
// bases, or more than 2^32 words in all (IsUsable() is then false).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class PassWordIndex {
public:
    static constexpr std::size_t kBlockItems = 32;

    // `sequences` are the items' bases, `complements` their reverse complements as the pass compares
    // them (the same count).
    PassWordIndex(const std::vector<const std::vector<std::uint8_t>*>& sequences,
                  const std::vector<const std::vector<std::uint8_t>*>& complements);

    bool IsUsable() const { return fUsable; }
    std::size_t ItemCount() const { return fLengths.size(); }
    std::int32_t Length(std::size_t item) const { return fLengths[item]; }
    static std::size_t BlockOf(std::size_t item) { return item / kBlockItems; }

    // A first item's words, as its own index would hold them: by their codes, and again by the codes
    // of their reverse complements (the words of a partner's complement), each list in order of its
    // codes. A block's entries are read in that order, one stream through memory: read in the
    // order of the item's bases, each word's look-up missed the cache and the walk waited on memory
    // at every word.
    struct Word {
        std::uint32_t code = 0;
        std::int32_t start = 0;
    };
    struct FirstWords {
        std::int32_t length = 0;
        std::vector<Word> forward;
        std::vector<Word> reverse;
    };
    static FirstWords WordsOfFirst(const std::uint8_t* s1, std::int32_t length1);

    // One thread's histograms of a block, reused from block to block: forward[slot] counts the words
    // the first item shares with item block * kBlockItems + slot, reverse[slot] those it shares with
    // the item's reverse complement; each wanted slot's histograms hold L1 + L2 - 1 counters, the
    // others are left empty.
    struct BlockCounts {
        std::vector<std::vector<std::int32_t>> forward;
        std::vector<std::vector<std::int32_t>> reverse;
        std::vector<std::int32_t> sink; // the counts of the slots not wanted, never read
    };

    // Counts the shared words of `first` with the items of `block` whose slot `wanted` marks
    // (wanted[slot] != 0, kBlockItems entries).
    void CountBlock(const FirstWords& first, std::size_t block, const std::uint8_t* wanted, BlockCounts& counts) const;

private:
    std::vector<std::int32_t> fLengths;
    // fEntries[fStarts[block * 4096 + word] ...] are the block's occurrences of the word:
    // slot << kPositionBits | start.
    std::vector<std::uint32_t> fStarts;
    std::vector<std::uint32_t> fEntries;
    bool fUsable = false;
};
