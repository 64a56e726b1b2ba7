// Which pairs of a comparison pass's items are worth comparing: those that share a word on
// either strand, the word as long as every overlap the comparison can accept is sure to
// hold (GuaranteedWordLength). Comparing every pair made a pass grow with the square of the item
// count, nearly all of it spent on unrelated reads whose overlap then failed the match test;
// listing each item's words once and pairing the items that hold a word in common grows with the
// bases instead.
//
// The filter must never drop a pair whose overlap would be accepted. An accepted overlap of n
// bases has at most m mismatches and g gap columns with m + g * P / 100 <= n * (100 - P) / 100
// (the match test, P the minimum match), so at most E = n * (100 - P) / P of them; the other
// columns, at least n - E, fall into at most E + 1 runs, and one run is ceil((n - E) / (E + 1))
// columns long at least. Its smallest value over the overlaps of at least the minimum overlap is
// the longest word every accepted overlap holds. An ambiguity code counts as no mismatch against a
// base it stands for, so a word holding one is listed under each plain spelling (an item with a
// word of more than 1,024 spellings, six Ns within a word, is a partner of every other item); a
// contig's gap column, equal to a gap column and a mismatch against a base, is a fifth letter of
// the words. Where the bound is shorter than kShortestUsefulWord (the built-in 85 % allows
// a gap every six bases, which leaves no run of six), most unrelated reads share such a word
// anyway, and every pair is compared.
#pragma once

#include <cstdint>
#include <vector>

constexpr std::int32_t kSharedWordLength = 16;   // the longest word the index takes
constexpr std::int32_t kShortestUsefulWord = 11; // below this the filter is not used

// The longest run of equal bases every overlap of `minimumOverlap` to `longest` bases that passes
// `minMatchPercentage` holds, at most kSharedWordLength; 0 when none is sure.
std::int32_t GuaranteedWordLength(std::int32_t minimumOverlap, std::int32_t minMatchPercentage, std::int32_t longest);

// The same for the overlaps that score at least `score` (of 10000): such an overlap of n columns
// costs at most (10000 - score) n / 100 units, and a mismatch or gap column costs 7 units or more,
// so it holds at most (10000 - score) n / 700 of them; the rest follows as above. The join takes
// overlaps best first, so the pairs that can score this high are all it needs until none is left.
std::int32_t GuaranteedWordLengthForScore(std::int32_t minimumOverlap, std::int32_t score, std::int32_t longest);

// One item's words as the pairs are filtered by them, (key << 32 | start) in ascending order, for
// ScoreRuleOut. Not usable when a word has too many spellings (the item is then every item's
// partner) or when `complement` is not the item's reverse complement code for code (the other
// strand's words are read from this one's).
struct ItemWordKeys {
    std::vector<std::uint64_t> keys;
    std::int32_t length = 0;
    std::int32_t wordLength = 0;
    bool usable = false;
};
ItemWordKeys WordKeysOf(const std::vector<std::uint8_t>& bases, const std::vector<std::uint8_t>& complement,
                        std::int32_t wordLength);

// Which pairs that share a word cannot have an overlap scoring `score` or more, on either strand of
// the second item. The band's path ending on a diagonal of n bases covers at least n - G of its rows
// (G its gap steps), and each of its mismatch and gap columns ends at most W of its runs of W equal
// columns (W the word length), so a path that costs at most (10000 - score) n / 100 units holds
// FewestRuns(n) runs, each a pair of equal words on a diagonal at most G from the path's end. A
// pair whose equal words are too few near every diagonal is ruled out. A staged join needs only
// the overlaps at its score or more; a pair ruled out there is compared later, when both items are
// still unjoined.
class ScoreRuleOut {
public:
    // `longest` bounds the items' lengths: longer items are never ruled out.
    ScoreRuleOut(std::int32_t wordLength, std::int32_t score, std::int32_t minimumOverlap, std::int32_t longest);
    // False where the bound cannot rule a pair out: every pair is then compared.
    bool IsUsable() const { return fUsable; }
    // The first item's keys in a table of bits, set once for all its partners (one a thread).
    struct FirstWords {
        const ItemWordKeys* first = nullptr;
        std::vector<std::uint64_t> bits;
        std::uint32_t shift = 32; // a key's bit is key >> shift
    };
    void SetFirst(const ItemWordKeys& first, FirstWords& table) const;
    bool RulesOut(const FirstWords& first, const ItemWordKeys& second) const;
    // The same answer for a pair whose shared keys are known to be exactly `keys` (`count` of them,
    // each once, in any order; SharedWordPairs::SharedKeysOf): each key's words are looked up in
    // both items, instead of a walk of every word of the second. Most pairs of the lower scores'
    // stages share a word or two by chance, and the walk of every word of their second items (of a
    // contig, thousands) cost a sixth of a 28,000-read assembly, growing with the square of the reads.
    bool RulesOutOnKeys(const ItemWordKeys& first, const ItemWordKeys& second, const std::uint32_t* keys,
                        std::size_t count) const;
    // The same answer where it is sure from a count and a distance alone: true when items of
    // `length1` and `length2` bases make exactly `runs` runs (each key both hold is met once in each)
    // and `nearest`, over the runs, is the least sum of its two words' distances to the nearer end of
    // their items (for a word starting at s of an item of L bases, the lesser of s and L - W - s).
    // With so few runs only overlaps short enough to need no more of them can pass, and every run
    // within reach of their diagonals has its words that near the ends they join. Most pairs of the lower scores' stages share a word or two by chance somewhere inside
    // both: the pairs' listing refuses them so, without looking their words up (a sixth of a
    // 28,000-read assembly went to ruling them out, growing with the square of the reads).
    bool RulesOutFarFromEnds(std::uint32_t runs, std::int64_t nearest, std::int32_t length1, std::int32_t length2) const;
    std::int32_t WordLength() const { return fWordLength; }
    // The fewest runs a path ending on a diagonal of `overlap` bases holds at the score; 0 outside
    // the minimum overlap and `longest`.
    std::int32_t RunsNeeded(std::int32_t overlap) const
    {
        return overlap >= fMinimumOverlap && overlap <= fLongest ? fFewest[std::size_t(overlap)] : 0;
    }

private:
    bool StrandRuledOut(const std::vector<std::int64_t>& diagonals, std::int32_t length1, std::int32_t length2) const;
    // Both strands' runs (sorted here) rule the pair out.
    bool RuledOutOnDiagonals(std::vector<std::int64_t>& forward, std::vector<std::int64_t>& reverse,
                             std::int32_t length1, std::int32_t length2) const;
    std::int32_t fWordLength;
    std::int32_t fScore;
    std::int32_t fMinimumOverlap;
    std::int32_t fLongest;
    std::vector<std::int32_t> fFewest; // by overlap length
    // By a count of runs, up to the most any overlap needs (kFewRuns at least, kMostRunsCounted at
    // most): the longest overlap that needs no more of them (below the minimum overlap when none).
    static constexpr std::int64_t kFewRuns = 256;
    static constexpr std::int64_t kMostRunsCounted = std::int64_t(1) << 22;
    std::vector<std::int32_t> fLongestFor;
    bool fUsable = false;
};

class SharedWordPairs {
public:
    // `sequences` holds each item's base codes, in any orientation; partners are listed for the
    // first `listed` items (all by default), the only ones a pass compares as first items.
    // With `keepSharedKeys`, the keys of the words each pair shares are kept as well, for pairs that
    // share at most kKeptKeys of them. The words are listed and the partners found on `threads`
    // threads; the lists are the same for any number. `words`, when given, holds each item's
    // WordKeysOf at this word length, read in place of its bases where usable (the same words);
    // with `ruleOut` too (and the kept keys), a pair it is sure to rule out from its shared words'
    // count and places alone (RulesOutFarFromEnds) is not listed.
    explicit SharedWordPairs(const std::vector<const std::vector<std::uint8_t>*>& sequences,
                             std::size_t listed = std::size_t(-1), std::int32_t wordLength = kSharedWordLength,
                             bool keepSharedKeys = false, unsigned threads = 1,
                             const std::vector<ItemWordKeys>* words = nullptr, const ScoreRuleOut* ruleOut = nullptr);

    // The items after `item` (higher indices) that share a word with it, or whatever they share
    // when one has a word of too many spellings, less those the rule-out refused; ascending, and
    // empty for an item past those listed.
    const std::vector<std::uint32_t>& PartnersAfter(std::size_t item) const { return fPartners[item]; }
    std::size_t PairCount() const { return fPairCount; }
    // The pairs that shared a word but were refused by the rule-out.
    std::size_t RefusedCount() const { return fRefusedCount; }

    // The keys of the distinct words (as WordKeysOf lists them) that `item` shares with its n-th
    // partner after it, each once, in no order: false when they were not kept (no
    // `keepSharedKeys`, more than kKeptKeys of them, or a partner listed for a word of too many
    // spellings, whose words are not all listed).
    static constexpr std::size_t kKeptKeys = 32;
    bool SharedKeysOf(std::size_t item, std::size_t n, const std::uint32_t*& keys, std::size_t& count) const
    {
        if (item >= fKeyStarts.size() || n + 1 >= fKeyStarts[item].size())
            return false;
        keys = fKeys[item].data() + fKeyStarts[item][n];
        count = fKeyStarts[item][n + 1] - fKeyStarts[item][n];
        return count > 0;
    }

private:
    std::vector<std::vector<std::uint32_t>> fPartners;
    // By item: where each partner's shared keys begin in fKeys and, one more, where the last one's
    // end. Every partner met by a word shares one at least: none kept means not kept.
    std::vector<std::vector<std::uint32_t>> fKeyStarts;
    std::vector<std::vector<std::uint32_t>> fKeys;
    std::size_t fPairCount = 0;
    std::size_t fRefusedCount = 0;
};
