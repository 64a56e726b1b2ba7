#include "Main/Assembly/SharedWordPairs.h"

#include <algorithm>

namespace {
// A base's index when it is exactly one of A, C, G, T (codes 1, 2, 4, 8), else -1.
std::int32_t PlainIndex(std::uint8_t code)
{
    switch (code & 0x0F) {
    case 1: return 0;
    case 2: return 1;
    case 4: return 2;
    case 8: return 3;
    default: return -1;
    }
}

static_assert(kSharedWordLength <= 16, "a word's code and the item's index share 64 bits");

// Appends (word << 32 | item) for every word of the sequence's bases, each word read on the strand
// where its code is lower, so that a word and its reverse complement meet. Ambiguity codes end a
// word, as they do in the comparisons' word index.
void AppendWords(const std::vector<std::uint8_t>& bases, std::uint32_t item, std::vector<std::uint64_t>& out)
{
    constexpr std::uint32_t kMask =
        kSharedWordLength == 16 ? 0xFFFFFFFFu : (std::uint32_t(1) << (2 * kSharedWordLength)) - 1;
    constexpr std::int32_t kTopShift = 2 * (kSharedWordLength - 1);
    std::uint32_t forward = 0;
    std::uint32_t reverse = 0;
    std::int32_t run = 0;
    for (const std::uint8_t code : bases) {
        // A contig's gap columns are read past: two contigs (or a contig and a read) hold the
        // same bases with gap columns in different places.
        if ((code & 0x0F) == 0)
            continue;
        const std::int32_t base = PlainIndex(code);
        if (base < 0) {
            run = 0;
            continue;
        }
        forward = ((forward << 2) | std::uint32_t(base)) & kMask;
        // The complement of base index b is 3 - b (A-T, C-G), entering at the word's start.
        reverse = (reverse >> 2) | (std::uint32_t(3 - base) << kTopShift);
        if (++run >= kSharedWordLength)
            out.push_back(std::uint64_t(std::min(forward, reverse)) << 32 | item);
    }
}
} // namespace

SharedWordPairs::SharedWordPairs(const std::vector<const std::vector<std::uint8_t>*>& sequences, std::size_t listed)
    : fPartners(sequences.size())
{
    const std::size_t items = sequences.size();
    std::vector<std::uint64_t> entries;
    {
        std::size_t bases = 0;
        for (const auto* sequence : sequences)
            bases += sequence->size();
        entries.reserve(bases);
    }
    for (std::size_t i = 0; i < items; ++i)
        AppendWords(*sequences[i], std::uint32_t(i), entries);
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
