#include "Main/Assembly/PassWordIndex.h"

#include "Main/Assembly/OverlapScoring.h"

#include <algorithm>
#include <cstring>
#include <array>

namespace {
constexpr std::int32_t kPassWord = 6;
constexpr std::size_t kPassWordCodes = 4096; // 4^6
constexpr std::uint32_t kPositionBits = 27;
constexpr std::uint32_t kPositionMask = (1u << kPositionBits) - 1;
static_assert(PassWordIndex::kBlockItems <= (std::size_t(1) << (32 - kPositionBits)), "a slot fits an entry's top bits");

// The code of each word's reverse complement: the bases in reverse order, each b turned into 3 - b.
const std::array<std::uint16_t, kPassWordCodes>& ReverseWords()
{
    static const std::array<std::uint16_t, kPassWordCodes> table = [] {
        std::array<std::uint16_t, kPassWordCodes> codes{};
        for (std::uint32_t word = 0; word < kPassWordCodes; ++word) {
            std::uint32_t reverse = 0;
            for (std::int32_t k = 0; k < kPassWord; ++k)
                reverse = reverse << 2 | (3 - ((word >> (2 * k)) & 3));
            codes[word] = std::uint16_t(reverse);
        }
        return codes;
    }();
    return table;
}

// True when every plain base of `complement` is the complement of the item's base at the mirrored
// position and every other code faces a code that is not plain either.
bool MirrorsItsItem(const std::vector<std::uint8_t>& bases, const std::vector<std::uint8_t>& complement)
{
    if (bases.size() != complement.size())
        return false;
    const std::size_t length = bases.size();
    for (std::size_t j = 0; j < length; ++j) {
        const std::int32_t base = SingleBaseIndex(bases[length - 1 - j]);
        const std::int32_t turned = SingleBaseIndex(complement[j]);
        if (base < 0 ? turned >= 0 : turned != 3 - base)
            return false;
    }
    return true;
}
} // namespace

PassWordIndex::PassWordIndex(const std::vector<const std::vector<std::uint8_t>*>& sequences,
                             const std::vector<const std::vector<std::uint8_t>*>& complements)
{
    const std::size_t items = sequences.size();
    if (complements.size() != items)
        return;
    fLengths.resize(items);
    std::uint64_t words = 0;
    for (std::size_t k = 0; k < items; ++k) {
        const std::size_t length = sequences[k]->size();
        if (length > kPositionMask || !MirrorsItsItem(*sequences[k], *complements[k]))
            return;
        fLengths[k] = std::int32_t(length);
        words += length;
    }
    if (words >= std::uint64_t(UINT32_MAX))
        return;

    // Counted first, then placed: each block's words in order of their codes, a word's occurrences
    // in order of item and start.
    const std::size_t blocks = (items + kBlockItems - 1) / kBlockItems;
    fStarts.assign(blocks * kPassWordCodes + 1, 0);
    for (std::size_t k = 0; k < items; ++k) {
        std::uint32_t* counts = fStarts.data() + BlockOf(k) * kPassWordCodes + 1;
        ForEachPlainWord(sequences[k]->data(), fLengths[k], [&](std::int32_t, std::uint32_t code) { ++counts[code]; });
    }
    for (std::size_t c = 1; c < fStarts.size(); ++c)
        fStarts[c] += fStarts[c - 1];
    fEntries.resize(fStarts.back());
    std::vector<std::uint32_t> filled(fStarts.begin(), fStarts.end() - 1);
    for (std::size_t k = 0; k < items; ++k) {
        std::uint32_t* at = filled.data() + BlockOf(k) * kPassWordCodes;
        const std::uint32_t slot = std::uint32_t(k % kBlockItems) << kPositionBits;
        ForEachPlainWord(sequences[k]->data(), fLengths[k],
                        [&](std::int32_t start, std::uint32_t code) { fEntries[at[code]++] = slot | std::uint32_t(start); });
    }
    fUsable = true;
}

PassWordIndex::FirstWords PassWordIndex::WordsOfFirst(const std::uint8_t* s1, std::int32_t length1)
{
    FirstWords first;
    first.length = std::max(length1, 0);
    // The first item's index leaves its last word out (WordIndex::Build indexes the starts before
    // L1 - 6), and the counts must be the same.
    const std::array<std::uint16_t, kPassWordCodes>& reverseWords = ReverseWords();
    std::vector<Word> words;
    ForEachPlainWord(s1, first.length - 1, [&](std::int32_t start, std::uint32_t code) { words.push_back({code, start}); });
    // Placed by a count of each code (the codes have 12 bits), which keeps the starts of a code in
    // order; sorting the words by comparison took 20 times as long.
    const auto placeByCode = [&](std::vector<Word>& out, bool turned) {
        std::vector<std::uint32_t> at(kPassWordCodes + 1, 0);
        for (const Word& word : words)
            ++at[(turned ? reverseWords[word.code] : word.code) + 1];
        for (std::size_t c = 1; c <= kPassWordCodes; ++c)
            at[c] += at[c - 1];
        out.resize(words.size());
        for (const Word& word : words) {
            const std::uint32_t code = turned ? reverseWords[word.code] : word.code;
            out[at[code]++] = {code, word.start};
        }
    };
    placeByCode(first.forward, false);
    placeByCode(first.reverse, true);
    return first;
}

void PassWordIndex::CountBlock(const FirstWords& first, std::size_t block, const std::uint8_t* wanted,
                               BlockCounts& counts) const
{
    counts.forward.resize(kBlockItems);
    counts.reverse.resize(kBlockItems);
    const std::size_t firstItem = block * kBlockItems;
    const std::size_t slots = std::min(kBlockItems, fLengths.size() - std::min(fLengths.size(), firstItem));
    std::int32_t longest = 0;
    for (std::size_t slot = 0; slot < slots; ++slot)
        if (!wanted[slot])
            longest = std::max(longest, fLengths[firstItem + slot]);
    counts.sink.assign(std::size_t(first.length) + std::size_t(longest) + 1, 0);

    // Each slot's counters, placed so that a forward hit at S1 start p and S2 start q goes to
    // [p - q] (d + L2 - 1 with d = p - q) and a reverse one, at the item's start q, to [p + q]: the
    // complement's start is L2 - 6 - q, and p - (L2 - 6 - q) + L2 - 1 = p + q + 5.
    std::array<std::int32_t*, kBlockItems> forward{};
    std::array<std::int32_t*, kBlockItems> reverse{};
    for (std::size_t slot = 0; slot < slots; ++slot) {
        const std::int32_t length2 = fLengths[firstItem + slot];
        std::int32_t* forwardCounters = counts.sink.data();
        std::int32_t* reverseCounters = counts.sink.data();
        if (wanted[slot]) {
            const std::size_t size = std::size_t(std::max<std::int64_t>(std::int64_t(first.length) + length2 - 1, 0));
            // Cleared by memset: vector::assign stored the zeros one at a time, which took a sixth
            // of the time the pass spent counting words into them.
            for (std::vector<std::int32_t>* counters : {&counts.forward[slot], &counts.reverse[slot]}) {
                counters->resize(size);
                if (size != 0)
                    std::memset(counters->data(), 0, size * sizeof(std::int32_t));
            }
            forwardCounters = counts.forward[slot].data();
            reverseCounters = counts.reverse[slot].data();
        } else {
            counts.forward[slot].clear();
            counts.reverse[slot].clear();
        }
        // A slot with words has L2 >= 6, so both offsets stay inside its counters; one without
        // has no entries to count.
        if (length2 < kPassWord) {
            forward[slot] = reverse[slot] = counts.sink.data();
            continue;
        }
        forward[slot] = forwardCounters + (length2 - 1);
        reverse[slot] = reverseCounters + (kPassWord - 1);
    }
    for (std::size_t slot = slots; slot < kBlockItems; ++slot) {
        counts.forward[slot].clear();
        counts.reverse[slot].clear();
    }
    if (slots == 0)
        return;

    const std::uint32_t* starts = fStarts.data() + block * kPassWordCodes;
    const std::uint32_t* entries = fEntries.data();
    // The walk meets a block's entries of each word in order of the codes, but far apart (an item
    // holds a sixth of the words): each word's entries came from memory one at a time, and the
    // walk waited on them more than it counted. Asked for some words ahead (the start of the
    // word's entries further ahead still, as it is needed to find them), they arrive meanwhile.
    constexpr std::size_t kEntriesAhead = 32;
    constexpr std::size_t kStartsAhead = 2 * kEntriesAhead;
    const auto walk = [&](const std::vector<Word>& words, std::int32_t turn, std::array<std::int32_t*, kBlockItems>& to) {
        const std::size_t count = words.size();
        const Word* word = words.data();
        for (std::size_t k = 0; k < count; ++k) {
            if (k + kStartsAhead < count)
                __builtin_prefetch(starts + word[k + kStartsAhead].code);
            if (k + kEntriesAhead < count)
                __builtin_prefetch(entries + starts[word[k + kEntriesAhead].code]);
            const std::int32_t start = word[k].start;
            for (std::uint32_t e = starts[word[k].code], end = starts[word[k].code + 1]; e < end; ++e) {
                const std::uint32_t entry = entries[e];
                ++to[entry >> kPositionBits][start + turn * std::int32_t(entry & kPositionMask)];
            }
        }
    };
    walk(first.forward, -1, forward);
    walk(first.reverse, 1, reverse);
}
