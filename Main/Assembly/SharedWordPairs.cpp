#include "Main/Assembly/SharedWordPairs.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <exception>
#include <new>
#include <thread>
#include <utility>
#include <vector>

namespace {
static_assert(3 * kSharedWordLength <= 64, "a word's code fits 64 bits");

// The most spellings a word with ambiguity codes is listed under; an item with a word of more (six
// Ns within a word) is compared with every other, and its keys are not known to the rule-out.
// Sixteen, three Ns' worth, left a read with three Ns near one another (about one in a thousand)
// and the contigs built on it every item's partner, never ruled out: their pairs were most of the
// comparisons of a staged join's first stage at 28,000 reads, growing with the square of the reads,
// nearly all unrelated. Listed, each such word adds a thousand keys at most.
constexpr std::size_t kMostSpellings = 1024;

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

// Calls visit(key, start) for every word of the sequence and every spelling of it, each spelling
// read on the strand where its code is lower, so that a word and its reverse complement meet. Three
// bits a column: A, C, G, T and a contig's gap column, which the comparison counts as equal to a gap
// column and as a mismatch against anything else. A word holding an ambiguity code is listed under
// each plain spelling it stands for: the comparison counts an ambiguity code against a base it may
// stand for as no mismatch, so the equal runs an accepted overlap is sure to hold may run through
// it. False when a word has more than kMostSpellings spellings (the words after it are not visited).
template <typename Visit> bool ForEachWordKey(const std::vector<std::uint8_t>& bases, std::int32_t wordLength, Visit&& visit)
{
    constexpr std::uint64_t kGapSymbol = 4;
    const std::uint64_t kMask = wordLength * 3 == 64 ? ~std::uint64_t(0) : (std::uint64_t(1) << (3 * wordLength)) - 1;
    const std::int32_t kTopShift = 3 * (wordLength - 1);
    // The spellings of the word ending here, forward and reverse codes; those that differed only
    // in a column that has left the word become equal and are kept once.
    std::vector<std::pair<std::uint64_t, std::uint64_t>> spellings{{0, 0}};
    std::vector<std::pair<std::uint64_t, std::uint64_t>> next;
    std::int32_t run = 0;
    std::int32_t position = 0;
    for (const std::uint8_t code : bases) {
        const std::uint8_t set = code & 0x0F;
        // A plain base or a gap column after words of one spelling, nearly every column: the one
        // spelling goes on, as the general step below would carry it.
        if (spellings.size() == 1 && (set & (set - 1)) == 0) {
            const std::uint64_t symbol = set == 0 ? kGapSymbol : std::uint64_t(__builtin_ctz(set));
            const std::uint64_t complement = set == 0 ? kGapSymbol : 3 - symbol;
            auto& [forward, reverse] = spellings.front();
            forward = ((forward << 3) | symbol) & kMask;
            reverse = (reverse >> 3) | (complement << kTopShift);
            if (++run >= wordLength)
                visit(KeyOf(std::min(forward, reverse)), position - (wordLength - 1));
            ++position;
            continue;
        }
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
                visit(KeyOf(std::min(forward, reverse)), position - (wordLength - 1));
        ++position;
    }
    return true;
}

// Appends (key << 32 | low) for every word of the sequence (ForEachWordKey), `low` standing for the
// item; false when the item is to be compared with every other.
bool AppendWords(const std::vector<std::uint8_t>& bases, std::int32_t wordLength, std::uint32_t low,
                 std::vector<std::uint64_t>& out)
{
    return ForEachWordKey(bases, wordLength,
                          [&](std::uint32_t key, std::int32_t) { out.push_back(std::uint64_t(key) << 32 | low); });
}

// Where the listing refuses pairs, an entry's low half is the item above kPlaceBits bits that say
// how many words of the key the item holds and how far the nearest lies from the item's nearer
// end: for one word, the distance up to kFarOff (standing for that far or more); for more, their
// count up to kManyWords (standing for more, or for words the rule-out does not know) and the
// distance in steps of 16 bases, rounded down.
constexpr std::uint32_t kPlaceBits = 13;
constexpr std::uint32_t kFarOff = (std::uint32_t(1) << (kPlaceBits - 1)) - 1;
constexpr std::uint32_t kNotOnce = std::uint32_t(1) << (kPlaceBits - 1);
constexpr std::uint32_t kManyWords = 15;
constexpr std::uint32_t kPlaceMask = (std::uint32_t(1) << kPlaceBits) - 1;
constexpr std::uint32_t kUnknownWords = kNotOnce | kManyWords << 8;
constexpr std::uint32_t Place(std::uint32_t words, std::int64_t fromEnd)
{
    const std::uint32_t distance = std::uint32_t(std::clamp<std::int64_t>(fromEnd, 0, kFarOff));
    return words == 1 ? distance : kNotOnce | std::min(words, kManyWords) << 8 | distance >> 4;
}
// The words and the distance an entry's place stands for: the distance never more than the true one.
constexpr std::uint32_t WordsOfPlace(std::uint32_t place) { return place & kNotOnce ? (place >> 8) & kManyWords : 1; }
constexpr std::uint32_t DistanceOfPlace(std::uint32_t place)
{
    return place & kNotOnce ? (place & 0xFF) << 4 : place & kFarOff;
}

// Appends an entry for each distinct key of an item's words (WordKeysOf, ascending), with its place
// when `placed`.
void AppendKeys(const ItemWordKeys& words, std::uint32_t item, bool placed, std::vector<std::uint64_t>& out)
{
    const std::vector<std::uint64_t>& keys = words.keys;
    const std::int64_t lastStart = std::int64_t(words.length) - words.wordLength;
    for (std::size_t k = 0; k < keys.size();) {
        const std::uint64_t key = keys[k] >> 32;
        std::size_t end = k + 1;
        while (end < keys.size() && (keys[end] >> 32) == key)
            ++end;
        std::uint32_t low = item;
        if (placed) {
            std::int64_t fromEnd = INT64_MAX;
            for (std::size_t w = k; w < end; ++w) {
                const std::int64_t start = std::int64_t(std::uint32_t(keys[w]));
                fromEnd = std::min({fromEnd, start, lastStart - start});
            }
            low = item << kPlaceBits | Place(std::uint32_t(std::min<std::size_t>(end - k, kManyWords)), fromEnd);
        }
        out.push_back(key << 32 | low);
        k = end;
    }
}

// The low four bits of the code of a base's complement: A (1) and T (8), C (2) and G (4) swapped.
std::uint8_t ComplementSet(std::uint8_t code)
{
    const std::uint8_t set = code & 0x0F;
    return std::uint8_t((set & 1) << 3 | (set & 2) << 1 | (set & 4) >> 1 | (set & 8) >> 3);
}

// The most units of cost an overlap of n columns may have and still score `score` (of 10000):
// 10000 - 100 units / n >= score.
std::int64_t MostUnits(std::int64_t n, std::int32_t score) { return (10000 - std::int64_t(score)) * n / 100; }

// The fewest runs of `wordLength` equal columns, each beginning at a different base of the second
// sequence, that every path of the band ending on a diagonal of n bases holds when it costs at most
// MostUnits(n, score): it covers at least n - G of that diagonal's rows, G its gap steps, so at least
// n - G columns, of which its G gap columns and M mismatches (7 units each, a gap step 13) each end
// at most `wordLength` of the runs. Ambiguous matches (2 units) end none: the words list every spelling.
std::int64_t FewestRuns(std::int64_t n, std::int32_t wordLength, std::int32_t score)
{
    const std::int64_t units = MostUnits(n, score);
    std::int64_t lost = 0;
    // More gaps than one lose fewer runs than mismatches of the same cost (13 units end
    // wordLength + 1 runs as a gap, 2 * wordLength as mismatches); three are tried to be sure.
    for (std::int64_t gaps = 0; gaps <= 3 && 13 * gaps <= units; ++gaps)
        lost = std::max(lost, (wordLength + 1) * gaps + wordLength * ((units - 13 * gaps) / 7));
    return n - (wordLength - 1) - lost;
}

// Sorts entries (key << 32 | low) whose low halves were listed in ascending order for each key (the
// items of a pass's listing, the starts of one item's words) into ascending order: a stable sort by
// the keys alone leaves each key's entries in the order listed, which is the order of the whole values.
// Three passes of eleven bits of the key each, in place of a comparison sort's two dozen rounds
// over the entries (a tenth of a 28,000-read assembly). Short lists, and lists without memory for
// the second buffer, are left to the comparison sort.
void SortListedEntries(std::vector<std::uint64_t>& entries)
{
    if (entries.size() < 4096) {
        std::sort(entries.begin(), entries.end());
        return;
    }
    constexpr std::uint32_t kDigitBits = 11;
    constexpr std::size_t kBuckets = std::size_t(1) << kDigitBits;
    std::vector<std::uint64_t> other;
    try {
        other.resize(entries.size());
    } catch (const std::bad_alloc&) {
        std::sort(entries.begin(), entries.end());
        return;
    }
    std::vector<std::size_t> counts(kBuckets);
    for (std::uint32_t shift = 32; shift < 64; shift += kDigitBits) {
        std::fill(counts.begin(), counts.end(), 0);
        for (const std::uint64_t entry : entries)
            ++counts[(entry >> shift) & (kBuckets - 1)];
        std::size_t start = 0;
        for (std::size_t& count : counts)
            start += std::exchange(count, start);
        for (const std::uint64_t entry : entries)
            other[counts[(entry >> shift) & (kBuckets - 1)]++] = entry;
        entries.swap(other);
    }
}

// The first of an item's words (WordKeysOf, ascending) whose key is at least `key`, as
// std::lower_bound finds it. The keys are spread evenly over their 32 bits, so the search starts
// where the key's share of the list puts it and widens from there: a contig's list is tens of
// thousands long, and the halvings of a plain search, each a look far off in memory, were most of
// the rule-out's time on the pairs that share a word or two by chance.
std::vector<std::uint64_t>::const_iterator FirstWordOfKey(const std::vector<std::uint64_t>& words, std::uint64_t key)
{
    const std::uint64_t target = key << 32;
    const std::int64_t count = std::int64_t(words.size());
    if (count < 64)
        return std::lower_bound(words.begin(), words.end(), target);
    // words[below] < target <= words[atOrAbove], either end standing for the list's ends.
    const std::int64_t guess = std::int64_t((key * std::uint64_t(count)) >> 32);
    std::int64_t below = -1;
    std::int64_t atOrAbove = count;
    if (words[std::size_t(guess)] < target) {
        below = guess;
        for (std::int64_t step = 1; guess + step < count; step *= 2) {
            if (words[std::size_t(guess + step)] >= target) {
                atOrAbove = guess + step;
                break;
            }
            below = guess + step;
        }
    } else {
        atOrAbove = guess;
        for (std::int64_t step = 1; guess - step >= 0; step *= 2) {
            if (words[std::size_t(guess - step)] < target) {
                below = guess - step;
                break;
            }
            atOrAbove = guess - step;
        }
    }
    return std::lower_bound(words.begin() + (below + 1), words.begin() + atOrAbove, target);
}

// Calls work(t) for t from 0 to count - 1, each on a thread of its own (the caller's for the last),
// and returns when all have ended; the first failure of any is thrown again here.
template <typename Work> void OnThreads(std::size_t count, Work&& work)
{
    std::vector<std::exception_ptr> failures(count);
    std::vector<std::thread> threads;
    const auto run = [&](std::size_t t) {
        try {
            work(t);
        } catch (...) {
            failures[t] = std::current_exception();
        }
    };
    for (std::size_t t = 0; t + 1 < count; ++t) {
        try {
            threads.emplace_back(run, t);
        } catch (...) {
            run(t); // no thread to be had: on this one
        }
    }
    if (count > 0)
        run(count - 1);
    for (std::thread& thread : threads)
        thread.join();
    for (const std::exception_ptr& failure : failures)
        if (failure)
            std::rethrow_exception(failure);
}
// The runs of equal words a pair holds, by diagonal on both strands: a pair of equal keys at S1
// start p and S2 start q lies on diagonal p - q as it stands, and on the second item's complement,
// whose start for the same word is L2 - W - q. A key two different words share only adds runs.
// Low-complexity words met many times in both would make the runs outnumber the bases: past a
// limit on their total the pair is compared as it is.
class DiagonalRuns {
public:
    DiagonalRuns(std::int32_t length1, std::int32_t length2, std::int32_t wordLength)
        : fMostRuns(8 * (std::size_t(length1) + std::size_t(length2)) + 1024), fLength2(length2), fWordLength(wordLength)
    {
        Forward().clear();
        Reverse().clear();
    }
    // The runs of one key's occurrences, the first item's [fromA, toA) against the second's
    // [fromB, toB); false past the limit.
    template <typename Words>
    bool Add(Words fromA, Words toA, Words fromB, Words toB)
    {
        std::vector<std::int64_t>& forward = Forward();
        std::vector<std::int64_t>& reverse = Reverse();
        if (forward.size() + std::size_t(toA - fromA) * std::size_t(toB - fromB) > fMostRuns)
            return false;
        for (Words x = fromA; x != toA; ++x) {
            const std::int64_t p = std::int64_t(std::uint32_t(*x));
            for (Words y = fromB; y != toB; ++y) {
                const std::int64_t q = std::int64_t(std::uint32_t(*y));
                forward.push_back(p - q);
                reverse.push_back(p - (std::int64_t(fLength2) - fWordLength - q));
            }
        }
        return true;
    }
    // Kept per thread between pairs, so a pair costs no allocation.
    static std::vector<std::int64_t>& Forward()
    {
        thread_local std::vector<std::int64_t> runs;
        return runs;
    }
    static std::vector<std::int64_t>& Reverse()
    {
        thread_local std::vector<std::int64_t> runs;
        return runs;
    }

private:
    std::size_t fMostRuns;
    std::int32_t fLength2;
    std::int32_t fWordLength;
};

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
                                 std::int32_t wordLength, bool keepSharedKeys, unsigned threads,
                                 const std::vector<ItemWordKeys>* words, const ScoreRuleOut* ruleOut)
    : fPartners(sequences.size())
{
    wordLength = std::clamp(wordLength, 1, kSharedWordLength);
    const std::size_t items = sequences.size();
    if (words && words->size() != items)
        words = nullptr;
    // A pair is refused on its shared words' count and places, which the entries then carry.
    const bool refusing = words && keepSharedKeys && ruleOut && ruleOut->IsUsable() &&
                          ruleOut->WordLength() == wordLength && items < (std::size_t(1) << (32 - kPlaceBits));
    const std::uint32_t itemShift = refusing ? kPlaceBits : 0;
    const auto itemOf = [itemShift](std::uint64_t entry) { return std::uint32_t(entry) >> itemShift; };
    // Each thread lists the words of a run of items; the runs are joined in order, which is the
    // order one thread lists them in.
    const std::size_t runs = std::clamp<std::size_t>(threads, 1, std::max<std::size_t>(items, 1));
    std::vector<std::size_t> runStarts(runs + 1);
    {
        std::size_t bases = 0;
        for (const auto* sequence : sequences)
            bases += sequence->size();
        // Runs of about equal bases: a pass holds contigs of every length.
        std::size_t run = 0;
        std::size_t sum = 0;
        for (std::size_t i = 0; i < items; ++i) {
            while (run + 1 < runs && sum >= bases / runs * (run + 1))
                runStarts[++run] = i;
            sum += sequences[i]->size();
        }
        while (run + 1 < runs)
            runStarts[++run] = items;
        runStarts[runs] = items;
    }
    std::vector<std::uint8_t> everyPair(items, 0);
    std::vector<std::vector<std::uint64_t>> runEntries(runs);
    OnThreads(runs, [&](std::size_t run) {
        std::vector<std::uint64_t>& out = runEntries[run];
        std::size_t bases = 0;
        for (std::size_t i = runStarts[run]; i < runStarts[run + 1]; ++i)
            bases += sequences[i]->size();
        out.reserve(bases);
        for (std::size_t i = runStarts[run]; i < runStarts[run + 1]; ++i) {
            // An item whose words the rule-out does not know is listed from its bases, never refused.
            if (words && (*words)[i].usable && (*words)[i].wordLength == wordLength)
                AppendKeys((*words)[i], std::uint32_t(i), refusing, out);
            else
                everyPair[i] = !AppendWords(*sequences[i], wordLength,
                                            refusing ? std::uint32_t(i) << kPlaceBits | kUnknownWords : std::uint32_t(i), out);
        }
        // Each run sorted on its own thread; the sorted runs are merged below.
        SortListedEntries(out);
        out.erase(std::unique(out.begin(), out.end()), out.end());
    });
    std::vector<std::uint64_t> entries;
    {
        std::size_t total = 0;
        for (const auto& run : runEntries)
            total += run.size();
        entries.reserve(total);
        std::vector<std::size_t> bounds{0};
        for (auto& run : runEntries) {
            entries.insert(entries.end(), run.begin(), run.end());
            std::vector<std::uint64_t>().swap(run);
            bounds.push_back(entries.size());
        }
        // Sorted runs merged two by two, the merges of a round on threads of their own. The runs
        // hold different items, so no entry is in two of them.
        while (bounds.size() > 2) {
            std::vector<std::size_t> next{0};
            const std::size_t merges = (bounds.size() - 1) / 2;
            OnThreads(merges, [&](std::size_t m) {
                std::inplace_merge(entries.begin() + std::ptrdiff_t(bounds[2 * m]),
                                   entries.begin() + std::ptrdiff_t(bounds[2 * m + 1]),
                                   entries.begin() + std::ptrdiff_t(bounds[2 * m + 2]));
            });
            for (std::size_t m = 0; m < merges; ++m)
                next.push_back(bounds[2 * m + 2]);
            if ((bounds.size() - 1) % 2 == 1)
                next.push_back(bounds.back());
            bounds.swap(next);
        }
    }

    // Each listed item's words that a later item holds too, as the places of its entries: a word's
    // entries are together, the items ascending, so the later items follow the place. A word no
    // later item holds (most words of a pass of contigs) is left out, and with it a look at a
    // place far off in the entries for each (a third of the listing at 28,000 reads).
    const std::size_t rows = std::min(items, listed);
    std::vector<std::uint32_t> sharedOfItem(rows + 1, 0);
    const auto sharedLater = [&](std::size_t e) {
        return itemOf(entries[e]) < rows && e + 1 < entries.size() && (entries[e + 1] >> 32) == (entries[e] >> 32);
    };
    for (std::size_t e = 0; e < entries.size(); ++e)
        if (sharedLater(e))
            ++sharedOfItem[itemOf(entries[e]) + 1];
    for (std::size_t i = 0; i < rows; ++i)
        sharedOfItem[i + 1] += sharedOfItem[i];
    std::vector<std::uint32_t> placesOfItem(sharedOfItem.back());
    {
        std::vector<std::uint32_t> filled(sharedOfItem.begin(), sharedOfItem.end() - 1);
        for (std::size_t e = 0; e < entries.size(); ++e)
            if (sharedLater(e))
                placesOfItem[filled[itemOf(entries[e])]++] = std::uint32_t(e);
    }

    // The partners of each item: the later items of every range it is in, each once; with
    // `keepSharedKeys`, the keys of the ranges each partner shares too, as long as they are
    // kKeptKeys at most (more are mostly true overlaps and repeats, compared in any case).
    constexpr std::uint32_t kNotKept = std::uint32_t(kKeptKeys) + 1;
    if (keepSharedKeys) {
        fKeyStarts.resize(rows);
        fKeys.resize(rows);
    }
    std::vector<std::int32_t> lengths;
    if (refusing)
        for (const auto* sequence : sequences)
            lengths.push_back(std::int32_t(std::min<std::size_t>(sequence->size(), INT32_MAX)));
    // Runs past counting, or not known (a partner of too many spellings, an item whose words the
    // rule-out does not know, a word met more than kManyWords times in one item).
    constexpr std::uint32_t kManyRuns = 0xFFFF;
    std::atomic<std::size_t> refusedCount{0};
    // The rows go to the threads a block at a time; each thread has its own scratch lists.
    constexpr std::size_t kRowsATime = 16;
    std::atomic<std::size_t> nextRows{0};
    std::atomic<std::size_t> pairCount{0};
    OnThreads(std::min(runs, (rows + kRowsATime - 1) / kRowsATime), [&](std::size_t) {
        std::vector<std::uint32_t> seenBy(items, std::uint32_t(-1));
        std::vector<std::uint32_t> slotOf(keepSharedKeys ? items : 0); // by partner: its place in the order met
        // By slot: keys met (kNotKept for too many), and where refusing the runs met and the least
        // sum of a run's two distances from the ends (RulesOutFarFromEnds).
        struct Slot {
            std::uint32_t keys;
            std::uint16_t runs;
            std::uint16_t nearest;
        };
        std::vector<Slot> slotCounts;
        std::vector<std::pair<std::uint32_t, std::uint32_t>> met;      // slot, key
        std::vector<std::pair<std::uint32_t, std::uint32_t>> bySlot;   // partner, slot
        std::vector<std::uint32_t> slotStarts;
        std::size_t threadPairs = 0;
        for (std::size_t block; (block = nextRows.fetch_add(kRowsATime)) < rows;)
            for (std::size_t i = block; i < std::min(rows, block + kRowsATime); ++i) {
                std::vector<std::uint32_t>& partners = fPartners[i];
                if (everyPair[i]) {
                    for (std::size_t other = i + 1; other < items; ++other)
                        partners.push_back(std::uint32_t(other));
                    threadPairs += partners.size();
                    if (keepSharedKeys)
                        fKeyStarts[i].assign(partners.size() + 1, 0);
                    continue;
                }
                slotCounts.clear();
                met.clear();
                const auto meet = [&](std::uint32_t other, std::uint32_t keyCount) {
                    seenBy[other] = std::uint32_t(i);
                    if (keepSharedKeys) {
                        slotOf[other] = std::uint32_t(partners.size());
                        slotCounts.push_back({keyCount, std::uint16_t(keyCount == kNotKept ? kManyRuns : 0),
                                              std::uint16_t(2 * kFarOff)});
                    }
                    partners.push_back(other);
                };
                // A partner of too many spellings has not all its words listed: its keys are not known.
                for (std::size_t other = i + 1; other < items; ++other)
                    if (everyPair[other])
                        meet(std::uint32_t(other), kNotKept);
                // Each word's entries lie far off in the entries, a wait on memory for each, and
                // nearly all the loop's time: the entries of the words ahead are fetched meanwhile.
                constexpr std::uint32_t kAhead = 8;
                for (std::uint32_t w = sharedOfItem[i]; w < sharedOfItem[i + 1]; ++w) {
                    if (w + kAhead < sharedOfItem[i + 1])
                        __builtin_prefetch(entries.data() + placesOfItem[w + kAhead]);
                    const std::size_t place = placesOfItem[w];
                    const std::uint64_t key = entries[place] >> 32;
                    const std::uint32_t own = std::uint32_t(entries[place]);
                    for (std::size_t e = place + 1; e < entries.size() && (entries[e] >> 32) == key; ++e) {
                        const std::uint32_t theirs = std::uint32_t(entries[e]);
                        const std::uint32_t other = theirs >> itemShift;
                        if (seenBy[other] != i)
                            meet(other, 0);
                        if (keepSharedKeys) {
                            const std::uint32_t slot = slotOf[other];
                            Slot& counts = slotCounts[slot];
                            if (counts.keys < kNotKept && ++counts.keys < kNotKept)
                                met.emplace_back(slot, std::uint32_t(key));
                            if (refusing) {
                                // A run for each word of the key in one and each in the other.
                                const std::uint32_t a = own & kPlaceMask;
                                const std::uint32_t b = theirs & kPlaceMask;
                                const std::uint32_t words = WordsOfPlace(a) * WordsOfPlace(b);
                                counts.runs = std::uint16_t(
                                    std::max(a, b) >= kUnknownWords ? kManyRuns : std::min<std::uint32_t>(counts.runs + words, kManyRuns));
                                counts.nearest = std::uint16_t(
                                    std::min<std::uint32_t>(counts.nearest, DistanceOfPlace(a) + DistanceOfPlace(b)));
                            }
                        }
                    }
                }
                if (refusing) {
                    // A refused pair keeps no keys and is left out of the partners below.
                    std::size_t refused = 0;
                    for (std::size_t slot = 0; slot < slotCounts.size(); ++slot) {
                        Slot& counts = slotCounts[slot];
                        if (counts.runs < kManyRuns &&
                            ruleOut->RulesOutFarFromEnds(counts.runs, counts.nearest, lengths[i], lengths[partners[slot]])) {
                            counts.keys = kNotKept + 1;
                            ++refused;
                        }
                    }
                    refusedCount += refused;
                }
                if (!keepSharedKeys) {
                    std::sort(partners.begin(), partners.end());
                    threadPairs += partners.size();
                    continue;
                }
                // The keys kept, by slot (a count of each slot's keys places them), then the partners
                // ascending, each with its slot's keys.
                slotStarts.assign(slotCounts.size() + 1, 0);
                for (const auto& [slot, key] : met)
                    if (slotCounts[slot].keys < kNotKept)
                        ++slotStarts[slot + 1];
                for (std::size_t slot = 0; slot < slotCounts.size(); ++slot)
                    slotStarts[slot + 1] += slotStarts[slot];
                std::vector<std::uint32_t> keysBySlot(slotStarts.back());
                {
                    std::vector<std::uint32_t> at(slotStarts.begin(), slotStarts.end() - 1);
                    for (const auto& [slot, key] : met)
                        if (slotCounts[slot].keys < kNotKept)
                            keysBySlot[at[slot]++] = key;
                }
                bySlot.clear();
                for (std::uint32_t slot = 0; slot < partners.size(); ++slot)
                    if (slotCounts[slot].keys <= kNotKept)
                        bySlot.emplace_back(partners[slot], slot);
                std::sort(bySlot.begin(), bySlot.end());
                partners.resize(bySlot.size());
                std::vector<std::uint32_t>& starts = fKeyStarts[i];
                std::vector<std::uint32_t>& keys = fKeys[i];
                starts.assign(1, 0);
                keys.reserve(keysBySlot.size());
                for (std::size_t n = 0; n < bySlot.size(); ++n) {
                    const auto [partner, slot] = bySlot[n];
                    partners[n] = partner;
                    keys.insert(keys.end(), keysBySlot.begin() + std::ptrdiff_t(slotStarts[slot]),
                                keysBySlot.begin() + std::ptrdiff_t(slotStarts[slot + 1]));
                    starts.push_back(std::uint32_t(keys.size()));
                }
                threadPairs += partners.size();
            }
        pairCount += threadPairs;
    });
    fPairCount = pairCount;
    fRefusedCount = refusedCount;
}

ItemWordKeys WordKeysOf(const std::vector<std::uint8_t>& bases, const std::vector<std::uint8_t>& complement,
                        std::int32_t wordLength)
{
    ItemWordKeys words;
    words.length = std::int32_t(bases.size());
    wordLength = std::clamp(wordLength, 1, kSharedWordLength);
    words.wordLength = wordLength;
    if (complement.size() != bases.size())
        return words;
    // The other strand's words are read from this strand's, which holds only while the complement
    // turns every code into the code of the complementary bases.
    const std::size_t length = bases.size();
    for (std::size_t j = 0; j < length; ++j)
        if ((complement[length - 1 - j] & 0x0F) != ComplementSet(bases[j]))
            return words;
    // A pass holds every item's keys at once (a 28,000-read pass, tens of megabytes of bases, eight
    // bytes a word): room for one word a start, the plain bases' count, so that the list does not
    // keep the spare room of its doublings, about a third of its size.
    if (length >= std::size_t(wordLength))
        words.keys.reserve(length - std::size_t(wordLength) + 1);
    words.usable = ForEachWordKey(bases, wordLength, [&](std::uint32_t key, std::int32_t start) {
        words.keys.push_back(std::uint64_t(key) << 32 | std::uint32_t(start));
    });
    if (!words.usable) {
        std::vector<std::uint64_t>().swap(words.keys);
        return words;
    }
    // Ambiguity codes' spellings went past the room.
    if (words.keys.capacity() > words.keys.size() + words.keys.size() / 8)
        words.keys.shrink_to_fit();
    // Listed from the first start on.
    SortListedEntries(words.keys);
    return words;
}

ScoreRuleOut::ScoreRuleOut(std::int32_t wordLength, std::int32_t score, std::int32_t minimumOverlap, std::int32_t longest)
    : fWordLength(std::clamp(wordLength, 1, kSharedWordLength)), fScore(score),
      fMinimumOverlap(std::max(minimumOverlap, 1)), fLongest(std::max(longest, 0))
{
    fFewest.assign(std::size_t(fLongest) + 1, 0);
    // A diagonal without a run is ruled out only when every overlap length needs one.
    fUsable = score > 0 && score <= 10000;
    // Below the minimum overlap nothing is accepted, whatever the runs.
    std::int64_t mostNeeded = 0;
    for (std::int32_t n = fMinimumOverlap; n <= fLongest; ++n) {
        const std::int64_t fewest = FewestRuns(n, fWordLength, score);
        fFewest[std::size_t(n)] = std::int32_t(std::clamp<std::int64_t>(fewest, INT32_MIN, INT32_MAX));
        mostNeeded = std::max(mostNeeded, fewest);
        if (fewest < 1)
            fUsable = false;
    }
    // Every count of runs an overlap of the items may need: two long contigs share hundreds of
    // words by chance, and every diagonal near each was looked at (at 28,000 reads most of the
    // 12-base stage's rule-out).
    const std::size_t counts = std::size_t(std::clamp<std::int64_t>(mostNeeded, kFewRuns, kMostRunsCounted)) + 1;
    fLongestFor.assign(counts, fMinimumOverlap - 1);
    for (std::int32_t n = fMinimumOverlap; n <= fLongest; ++n) {
        const std::int64_t fewest = fFewest[std::size_t(n)];
        if (fewest >= 1 && fewest < std::int64_t(counts))
            fLongestFor[std::size_t(fewest)] = std::max(fLongestFor[std::size_t(fewest)], n);
    }
    for (std::size_t runs = 1; runs < counts; ++runs)
        fLongestFor[runs] = std::max(fLongestFor[runs], fLongestFor[runs - 1]);
}

bool ScoreRuleOut::StrandRuledOut(const std::vector<std::int64_t>& diagonals, std::int32_t length1,
                                  std::int32_t length2) const
{
    const std::int64_t shorter = std::min(length1, length2);
    // The path's runs lie on diagonals at most its gap steps from the one it ends on.
    const std::int64_t reach = MostUnits(shorter, fScore) / 13;
    const std::int64_t lowest = 1 - std::int64_t(length2);
    const std::int64_t highest = std::int64_t(length1) - 1;
    const std::size_t count = diagonals.size();
    // No diagonal holds more runs near it than the strand holds, and the fewest runs an overlap
    // needs grow with its length: with few runs only the overlaps short enough to need no more
    // can pass, and those lie on the diagonals at either end. The diagonals between are passed
    // over; their answer is known. Most pairs of the lower scores' stages share a word or two by
    // chance somewhere inside two long items, and the look at every diagonal within reach of each
    // (for contigs hundreds) was a twentieth of a 28,000-read assembly, growing with the square
    // of the reads.
    std::int64_t lastOfStart = highest; // the diagonals to look at: up to here,
    std::int64_t firstOfEnd = highest;  // and from here on
    if (count < fLongestFor.size()) {
        const std::int64_t longest = fLongestFor[count];
        if (longest < shorter) {
            // Overlap longest or less: L2 + d <= longest below the middle, L1 - d <= longest above.
            lastOfStart = longest - std::int64_t(length2);
            firstOfEnd = std::int64_t(length1) - longest;
        }
    }
    std::size_t low = 0;
    std::size_t high = 0;
    std::int64_t next = lowest;
    for (std::size_t k = 0; k < count; ++k) {
        const std::int64_t from = std::max({next, diagonals[k] - reach, lowest});
        const std::int64_t to = std::min(diagonals[k] + reach, highest);
        for (std::int64_t d = from; d <= to; ++d) {
            if (d > lastOfStart && d < firstOfEnd) {
                d = firstOfEnd - 1;
                continue;
            }
            while (low < count && diagonals[low] < d - reach)
                ++low;
            while (high < count && diagonals[high] <= d + reach)
                ++high;
            const std::int64_t overlap = d <= 0 ? std::min<std::int64_t>(length2 + d, length1)
                                                : std::min<std::int64_t>(length1 - d, length2);
            if (overlap >= fMinimumOverlap && overlap <= fLongest &&
                std::int64_t(high - low) >= fFewest[std::size_t(overlap)])
                return false;
            if (overlap > fLongest)
                return false; // past the table: not ruled out
        }
        next = std::max(next, to + 1);
    }
    return true;
}

void ScoreRuleOut::SetFirst(const ItemWordKeys& first, FirstWords& table) const
{
    // Some 32 bits a key, so that most keys of a partner find their bit clear, in a table small
    // enough for a read's keys to stay in the nearest cache. A bit stands for the keys' top bits:
    // a partner's keys, in order, look at the table in order.
    std::int32_t bits = 15;
    while (bits < 26 && (std::size_t(1) << bits) < 32 * first.keys.size())
        ++bits;
    table.shift = std::uint32_t(32 - bits);
    table.bits.assign((std::size_t(1) << bits) / 64, 0);
    table.first = &first;
    for (const std::uint64_t entry : first.keys) {
        const std::uint64_t bit = (entry >> 32) >> table.shift;
        table.bits[bit / 64] |= std::uint64_t(1) << (bit % 64);
    }
}

bool ScoreRuleOut::RulesOut(const FirstWords& table, const ItemWordKeys& second) const
{
    if (!fUsable || !table.first || !table.first->usable || !second.usable)
        return false;
    const ItemWordKeys& first = *table.first;
    const std::int32_t length1 = first.length;
    const std::int32_t length2 = second.length;
    if (std::min(length1, length2) > fLongest)
        return false;
    DiagonalRuns runs(length1, length2, fWordLength);
    const std::vector<std::uint64_t>& a = first.keys;
    const std::vector<std::uint64_t>& b = second.keys;
    const auto addRuns = [&](std::size_t i, std::size_t endA, std::size_t j, std::size_t endB) {
        return runs.Add(a.begin() + std::ptrdiff_t(i), a.begin() + std::ptrdiff_t(endA), b.begin() + std::ptrdiff_t(j),
                        b.begin() + std::ptrdiff_t(endB));
    };
    // A second item many times the first's length (a contig against a read) is not walked: the
    // first's words are found in it by galloping searches, which both run in order. The runs are
    // those of the walk below, met in another order, which neither their limit (on their total)
    // nor the strands' tests (on them sorted) see.
    if (b.size() > 8 * a.size()) {
        std::size_t j = 0;
        for (std::size_t i = 0; i < a.size();) {
            const std::uint64_t key = a[i] >> 32;
            std::size_t endA = i + 1;
            while (endA < a.size() && (a[endA] >> 32) == key)
                ++endA;
            // b[.. j) is below the key, and so is b[.. high) until high reaches the key.
            std::size_t high = j;
            for (std::size_t step = 1; high < b.size() && (b[high] >> 32) < key; step *= 2) {
                j = high + 1;
                high += step;
            }
            const auto from = b.begin() + std::ptrdiff_t(j);
            const auto to = b.begin() + std::ptrdiff_t(std::min(high, b.size()));
            j = std::size_t(std::lower_bound(from, to, key << 32) - b.begin());
            std::size_t endB = j;
            while (endB < b.size() && (b[endB] >> 32) == key)
                ++endB;
            if (!addRuns(i, endA, j, endB))
                return false;
            i = endA;
            j = endB;
        }
        return RuledOutOnDiagonals(DiagonalRuns::Forward(), DiagonalRuns::Reverse(), length1, length2);
    }
    // Most of the second item's words are not the first's: one look at the first's bit table
    // passes them over, and only the others are looked up in its keys, which both run in order.
    std::size_t i = 0;
    for (std::size_t j = 0; j < b.size();) {
        const std::uint64_t key = b[j] >> 32;
        std::size_t endB = j + 1;
        while (endB < b.size() && (b[endB] >> 32) == key)
            ++endB;
        const std::uint64_t bit = key >> table.shift;
        if (!(table.bits[bit / 64] >> (bit % 64) & 1)) {
            j = endB;
            continue;
        }
        i = std::size_t(std::lower_bound(a.begin() + std::ptrdiff_t(i), a.end(), key << 32) - a.begin());
        std::size_t endA = i;
        while (endA < a.size() && (a[endA] >> 32) == key)
            ++endA;
        if (!addRuns(i, endA, j, endB))
            return false;
        i = endA;
        j = endB;
    }
    return RuledOutOnDiagonals(DiagonalRuns::Forward(), DiagonalRuns::Reverse(), length1, length2);
}

bool ScoreRuleOut::RuledOutOnDiagonals(std::vector<std::int64_t>& forward, std::vector<std::int64_t>& reverse,
                                       std::int32_t length1, std::int32_t length2) const
{
    for (std::vector<std::int64_t>* diagonals : {&forward, &reverse}) {
        std::sort(diagonals->begin(), diagonals->end());
        if (!StrandRuledOut(*diagonals, length1, length2))
            return false;
    }
    return true;
}

bool ScoreRuleOut::RulesOutOnKeys(const ItemWordKeys& first, const ItemWordKeys& second, const std::uint32_t* keys,
                                  std::size_t count) const
{
    if (!fUsable || !first.usable || !second.usable)
        return false;
    const std::int32_t length1 = first.length;
    const std::int32_t length2 = second.length;
    if (std::min(length1, length2) > fLongest)
        return false;
    // The same runs as RulesOut finds, so the same limit on their total, whichever order the
    // keys come in.
    DiagonalRuns runs(length1, length2, fWordLength);
    const std::vector<std::uint64_t>& a = first.keys;
    const std::vector<std::uint64_t>& b = second.keys;
    const auto wordsOf = [](const std::vector<std::uint64_t>& words, std::uint64_t key) {
        const auto from = FirstWordOfKey(words, key);
        auto to = from;
        while (to != words.end() && (*to >> 32) == key)
            ++to;
        return std::make_pair(from, to);
    };
    for (std::size_t k = 0; k < count; ++k) {
        const std::uint64_t key = keys[k];
        const auto [fromA, toA] = wordsOf(a, key);
        const auto [fromB, toB] = wordsOf(b, key);
        if (!runs.Add(fromA, toA, fromB, toB))
            return false;
    }
    return RuledOutOnDiagonals(DiagonalRuns::Forward(), DiagonalRuns::Reverse(), length1, length2);
}

bool ScoreRuleOut::RulesOutFarFromEnds(std::uint32_t runs, std::int64_t nearest, std::int32_t length1,
                                       std::int32_t length2) const
{
    if (!fUsable || runs >= fLongestFor.size())
        return false;
    const std::int64_t shorter = std::min(length1, length2);
    if (shorter > fLongest)
        return false;

    // As StrandRuledOut: a diagonal passes only with at least the runs its overlap needs within
    // reach, so only the overlaps of `longest` bases or fewer can; an item that short could hold
    // one anywhere in the other. (Runs past DiagonalRuns' limit, for which the pair is compared,
    // are more than any overlap of the shorter item needs: such a pair ends here.)
    const std::int64_t longest = fLongestFor[runs];
    if (shorter <= longest)
        return false;
    // Such an overlap joins an end of each, and a run within reach of its diagonal has its two words
    // at most longest + reach - W bases from those ends together: below the middle diagonal p + (L2 -
    // W - q) is at most that (the first's start, the second's end), above it (L1 - W - p) + q, and on
    // the other strand, where the second's start for the word is L2 - W - q, p + q or the two
    // distances from the ends.
    const std::int64_t reach = MostUnits(shorter, fScore) / 13;
    return nearest > longest + reach - fWordLength;
}
