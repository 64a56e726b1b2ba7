#include "Main/Assembly/SharedWordPairs.h"

#include <algorithm>

namespace {
static_assert(3 * kSharedWordLength <= 64, "a word's code fits 64 bits");

// The most spellings a word with ambiguity codes is listed under; an item with a word of more
// (three Ns within a word) is compared with every other.
constexpr std::size_t kMostSpellings = 16;

// A word's 32-bit key. Two different words may share a key: that only adds a pair to compare.
std::uint32_t KeyOf(std::uint64_t code)
{
    code ^= code >> 30;
    code *= 0xBF58476D1CE4E5B9ull;
    code ^= code >> 27;
    code *= 0x94D049BB133111EBull;
    code ^= code >> 31;
    return std::uint32_t(code >> 32);
}

// Appends (key << 32 | item) for every word of the sequence, each word read on the strand where
// its code is lower, so that a word and its reverse complement meet. Three bits a column: A, C, G,
// T and a contig's gap column, which the comparison counts as equal to a gap column and as a
// mismatch against anything else. A word holding an ambiguity code is listed under each plain
// spelling it stands for: the comparison counts an ambiguity code against a base it may stand for
// as no mismatch, so the equal runs an accepted overlap is sure to hold may run through it. False
// when a word has more than kMostSpellings spellings: the item is then compared with every other.
bool AppendWords(const std::vector<std::uint8_t>& bases, std::int32_t wordLength, std::uint32_t item,
                 std::vector<std::uint64_t>& out)
{
    constexpr std::uint64_t kGapSymbol = 4;
    const std::uint64_t kMask = wordLength * 3 == 64 ? ~std::uint64_t(0) : (std::uint64_t(1) << (3 * wordLength)) - 1;
    const std::int32_t kTopShift = 3 * (wordLength - 1);
    // The spellings of the word ending here, forward and reverse codes; those that differed only
    // in a column that has left the word become equal and are kept once.
    std::vector<std::pair<std::uint64_t, std::uint64_t>> spellings{{0, 0}};
    std::vector<std::pair<std::uint64_t, std::uint64_t>> next;
    std::int32_t run = 0;
    for (const std::uint8_t code : bases) {
        const std::uint8_t set = code & 0x0F;
        next.clear();
        for (const auto& [forward, reverse] : spellings) {
            // The complement of base index b is 3 - b (A-T, C-G), entering at the word's start;
            // a gap column's is a gap column.
            const auto add = [&](std::uint64_t symbol, std::uint64_t complement) {
                next.emplace_back(((forward << 3) | symbol) & kMask, (reverse >> 3) | (complement << kTopShift));
            };
            if (set == 0)
                add(kGapSymbol, kGapSymbol);
            for (std::uint64_t base = 0; base < 4; ++base)
                if (set & (1u << base))
                    add(base, 3 - base);
        }
        if (next.size() > 1) {
            std::sort(next.begin(), next.end());
            next.erase(std::unique(next.begin(), next.end()), next.end());
        }
        if (next.size() > kMostSpellings)
            return false;
        spellings.swap(next);
        if (++run >= wordLength)
            for (const auto& [forward, reverse] : spellings)
                out.push_back(std::uint64_t(KeyOf(std::min(forward, reverse))) << 32 | item);
    }
    return true;
}
} // namespace

std::int32_t GuaranteedWordLength(std::int32_t minimumOverlap, std::int32_t minMatchPercentage, std::int32_t longest)
{
    const std::int64_t p = minMatchPercentage;
    if (p <= 0)
        return 0;
    std::int64_t shortest = kSharedWordLength;
    // The bound falls with n but not steadily (E is rounded down), so every length is tried.
    for (std::int64_t n = std::max<std::int64_t>(minimumOverlap, 1); n <= longest && shortest > 0; ++n) {
        const std::int64_t errors = std::min<std::int64_t>(n, (100 - std::min<std::int64_t>(p, 100)) * n / p);
        const std::int64_t runs = errors + 1;
        shortest = std::min(shortest, (n - errors + runs - 1) / runs);
    }
    return std::int32_t(shortest);
}

std::int32_t GuaranteedWordLengthForScore(std::int32_t minimumOverlap, std::int32_t score, std::int32_t longest)
{
    const std::int64_t allowance = 10000 - std::int64_t(score); // units per 100 columns
    if (allowance < 0)
        return kSharedWordLength;
    std::int64_t shortest = kSharedWordLength;
    for (std::int64_t n = std::max<std::int64_t>(minimumOverlap, 1); n <= longest && shortest > 0; ++n) {
        const std::int64_t errors = std::min<std::int64_t>(n, allowance * n / 700);
        const std::int64_t runs = errors + 1;
        shortest = std::min(shortest, (n - errors + runs - 1) / runs);
    }
    return std::int32_t(shortest);
}

SharedWordPairs::SharedWordPairs(const std::vector<const std::vector<std::uint8_t>*>& sequences, std::size_t listed,
                                 std::int32_t wordLength)
    : fPartners(sequences.size())
{
    wordLength = std::clamp(wordLength, 1, kSharedWordLength);
    const std::size_t items = sequences.size();
    std::vector<std::uint64_t> entries;
    {
        std::size_t bases = 0;
        for (const auto* sequence : sequences)
            bases += sequence->size();
        entries.reserve(bases);
    }
    std::vector<std::uint8_t> everyPair(items, 0);
    for (std::size_t i = 0; i < items; ++i)
        everyPair[i] = !AppendWords(*sequences[i], wordLength, std::uint32_t(i), entries);
    std::sort(entries.begin(), entries.end());
    entries.erase(std::unique(entries.begin(), entries.end()), entries.end());

    // Each item's words, as the ranges of `entries` that hold them (one range a distinct word):
    // the items of a range are ascending.
    std::vector<std::uint32_t> rangeStart;
    std::vector<std::uint32_t> wordsOfItem(items + 1, 0);
    for (std::size_t e = 0; e < entries.size(); ++e) {
        if (e == 0 || (entries[e] >> 32) != (entries[e - 1] >> 32))
            rangeStart.push_back(std::uint32_t(e));
        ++wordsOfItem[std::uint32_t(entries[e]) + 1];
    }
    rangeStart.push_back(std::uint32_t(entries.size()));
    for (std::size_t i = 0; i < items; ++i)
        wordsOfItem[i + 1] += wordsOfItem[i];
    std::vector<std::uint32_t> rangesOfItem(entries.size());
    {
        std::vector<std::uint32_t> filled(wordsOfItem.begin(), wordsOfItem.end() - 1);
        for (std::size_t r = 0; r + 1 < rangeStart.size(); ++r)
            for (std::uint32_t e = rangeStart[r]; e < rangeStart[r + 1]; ++e)
                rangesOfItem[filled[std::uint32_t(entries[e])]++] = std::uint32_t(r);
    }

    // The partners of each item: the later items of every range it is in, each once.
    std::vector<std::uint32_t> seenBy(items, std::uint32_t(-1));
    for (std::size_t i = 0; i < std::min(items, listed); ++i) {
        std::vector<std::uint32_t>& partners = fPartners[i];
        if (everyPair[i]) {
            for (std::size_t other = i + 1; other < items; ++other)
                partners.push_back(std::uint32_t(other));
            fPairCount += partners.size();
            continue;
        }
        for (std::size_t other = i + 1; other < items; ++other)
            if (everyPair[other]) {
                seenBy[other] = std::uint32_t(i);
                partners.push_back(std::uint32_t(other));
            }
        for (std::uint32_t w = wordsOfItem[i]; w < wordsOfItem[i + 1]; ++w) {
            const std::uint32_t r = rangesOfItem[w];
            for (std::uint32_t e = rangeStart[r + 1]; e-- > rangeStart[r];) {
                const std::uint32_t other = std::uint32_t(entries[e]);
                if (other <= i)
                    break;
                if (seenBy[other] != i) {
                    seenBy[other] = std::uint32_t(i);
                    partners.push_back(other);
                }
            }
        }
        std::sort(partners.begin(), partners.end());
        fPairCount += partners.size();
    }
}
