// The pass's index of every item's words: the shared words it counts for a first item and each
// partner on both strands, at their diagonals, in small cases where they are known, and the same
// histograms as the first item's own index gives pair by pair (WordIndex::FindDiagonal), which the
// band and the densest window read.
#include "Main/Assembly/PassWordIndex.h"

#include "AssemblyTestSupport.h"
#include "Main/Assembly/OverlapScoring.h"

#include <gtest/gtest.h>

#include <map>
#include <random>

using namespace AssemblyTest;

namespace {

// The reverse complement as the assembly pass makes it, through the ambiguity table.
std::vector<std::uint8_t> PassComplement(const std::vector<std::uint8_t>& bases)
{
    std::vector<std::uint8_t> out(bases.rbegin(), bases.rend());
    if (!out.empty())
        CAmbiguityMgr::Instance()->ComplementCodes(out.data(), std::int32_t(out.size()));
    return out;
}

// The non-zero counters of a histogram, by diagonal (index - (L2 - 1)).
std::map<std::int32_t, std::int32_t> HitsByDiagonal(const std::vector<std::int32_t>& histogram, std::int32_t length2)
{
    std::map<std::int32_t, std::int32_t> hits;
    for (std::size_t at = 0; at < histogram.size(); ++at)
        if (histogram[at] != 0)
            hits[std::int32_t(at) - (length2 - 1)] = histogram[at];
    return hits;
}

struct PassItems {
    std::vector<std::vector<std::uint8_t>> bases;
    std::vector<std::vector<std::uint8_t>> complements;
    std::vector<const std::vector<std::uint8_t>*> sequences;
    std::vector<const std::vector<std::uint8_t>*> turned;
    explicit PassItems(const std::vector<std::vector<std::uint8_t>>& items) : bases(items)
    {
        for (const auto& item : bases)
            complements.push_back(PassComplement(item));
        for (std::size_t k = 0; k < bases.size(); ++k) {
            sequences.push_back(&bases[k]);
            turned.push_back(&complements[k]);
        }
    }
};

TEST(PassWordIndex, CountsKnownWordsAtTheirDiagonals)
{
    // Ns around the words keep every other word out, so the hits are those named.
    const std::string word = "ACGTTG"; // its reverse complement, CAACGT, is another word
    const std::string turned = ReverseComplement(word);
    using Hits = std::map<std::int32_t, std::int32_t>;
    struct Case {
        const char* name;
        std::string first;
        std::string second;
        Hits forward;
        Hits reverse;
    } cases[] = {
        {"one word in common", "NNNN" + word + "NNNN", "NN" + word + "NNN", {{2, 1}}, {}},
        // The second's complement holds the word at 11 - 6 - 3 = 2.
        {"the word on the other strand", "NNNN" + word + "NNNN", "NNN" + turned + "NN", {}, {{2, 1}}},
        {"before the first's start", "N" + word + "NNNNNNN", "NNNNNNNN" + word + "N", {{-7, 1}}, {}},
        {"two words each: four pairs", word + "NNNN" + word + "NNNN", "NN" + word + "NN" + word,
         {{-10, 1}, {-2, 1}, {0, 1}, {8, 1}}, {}},
        // The first item's own index leaves its last word out; the second's last word counts.
        {"the first's last word is not counted", "NNNNN" + word, word + "NNN", {}, {}},
        {"the second's last word is", word + "NNNNNN", "NNN" + word, {{-3, 1}}, {}},
        {"an N breaks the word", "NNNN" + word + "NNNN", "NN" + word.substr(0, 3) + "N" + word.substr(3) + "NN", {}, {}},
        {"an ambiguity code breaks it too", "NNNN" + word + "NNNN", "NN" + word.substr(0, 2) + "R" + word.substr(3) + "NN", {}, {}},
        {"a second shorter than a word", "NNNN" + word + "NNNN", word.substr(0, 5), {}, {}},
        {"a repeat shares each of its words", "NAAAAAAAN", "AAAAAAA", {{0, 1}, {1, 2}, {2, 1}}, {}},
    };
    for (const Case& c : cases) {
        // The second item sits in the next block, beside items that are not wanted.
        std::vector<std::vector<std::uint8_t>> items(PassWordIndex::kBlockItems + 3, Codes(word + word));
        items[0] = Codes(c.first);
        items[PassWordIndex::kBlockItems + 1] = Codes(c.second);
        const PassItems pass(items);
        const PassWordIndex index(pass.sequences, pass.turned);
        ASSERT_TRUE(index.IsUsable()) << c.name;
        std::uint8_t wanted[PassWordIndex::kBlockItems] = {};
        wanted[1] = 1;
        PassWordIndex::BlockCounts counts;
        const auto first = PassWordIndex::WordsOfFirst(items[0].data(), std::int32_t(items[0].size()));
        index.CountBlock(first, 1, wanted, counts);
        const std::int32_t length2 = std::int32_t(items[PassWordIndex::kBlockItems + 1].size());
        const std::size_t size = items[0].size() + std::size_t(length2) - 1;
        EXPECT_EQ(counts.forward[1].size(), size) << c.name;
        EXPECT_EQ(counts.reverse[1].size(), size) << c.name;
        EXPECT_EQ(HitsByDiagonal(counts.forward[1], length2), c.forward) << c.name;
        EXPECT_EQ(HitsByDiagonal(counts.reverse[1], length2), c.reverse) << c.name;
        for (const std::size_t other : {std::size_t(0), std::size_t(2)}) {
            EXPECT_TRUE(counts.forward[other].empty()) << c.name << ": slot " << other;
            EXPECT_TRUE(counts.reverse[other].empty()) << c.name << ": slot " << other;
        }
    }
}

TEST(PassWordIndex, CountsWhatTheFirstItemsOwnIndexFindsPairByPair)
{
    // Reads of one genome (overlapping, with errors and Ns), unrelated reads and a long one, over
    // three blocks, the last one short; every first item against every later item on both strands.
    std::mt19937 random(59);
    const std::string genome = RandomBases(3000, 59);
    std::vector<std::vector<std::uint8_t>> items;
    for (std::size_t k = 0; k < 2 * PassWordIndex::kBlockItems + 5; ++k) {
        std::string read;
        if (k % 3 == 2) {
            read = RandomBases(400 + k, unsigned(k) + 1000);
        } else {
            const std::size_t start = random() % 2300;
            read = genome.substr(start, 500 + random() % 200);
            for (char& base : read)
                if (random() % 50 == 0)
                    base = "ACGTN"[random() % 5];
        }
        items.push_back(Codes(k == 7 ? genome : read));
    }
    const PassItems pass(items);
    const PassWordIndex index(pass.sequences, pass.turned);
    ASSERT_TRUE(index.IsUsable());
    PassWordIndex::BlockCounts counts;
    for (const std::size_t i : {std::size_t(0), std::size_t(7), std::size_t(40), std::size_t(66)}) {
        WordIndex own;
        ASSERT_EQ(own.Build(items[i].data(), std::int32_t(items[i].size()), &items[i], false), 0);
        const auto first = PassWordIndex::WordsOfFirst(items[i].data(), std::int32_t(items[i].size()));
        for (std::size_t block = PassWordIndex::BlockOf(i + 1); block * PassWordIndex::kBlockItems < items.size(); ++block) {
            std::uint8_t wanted[PassWordIndex::kBlockItems] = {};
            for (std::size_t slot = 0; slot < PassWordIndex::kBlockItems; ++slot)
                wanted[slot] = block * PassWordIndex::kBlockItems + slot > i && slot % 4 != 3;
            index.CountBlock(first, block, wanted, counts);
            for (std::size_t slot = 0; slot < PassWordIndex::kBlockItems; ++slot) {
                const std::size_t k = block * PassWordIndex::kBlockItems + slot;
                if (k >= items.size() || !wanted[slot])
                    continue;
                for (const bool reverse : {false, true}) {
                    const std::vector<std::uint8_t>& second = reverse ? pass.complements[k] : items[k];
                    std::vector<std::int32_t> histogram;
                    std::int32_t diagonal = 0;
                    std::int32_t density = 0;
                    ASSERT_EQ(own.FindDiagonal(second.data(), std::int32_t(second.size()), diagonal, density, histogram), 0);
                    EXPECT_EQ(reverse ? counts.reverse[slot] : counts.forward[slot], histogram)
                        << "first " << i << ", item " << k << (reverse ? ", reversed" : "");
                    std::int32_t fromCounts = 0;
                    std::int32_t countsDensity = 0;
                    DensestDiagonal(histogram, std::int32_t(items[i].size()), std::int32_t(second.size()), fromCounts,
                                    countsDensity);
                    EXPECT_EQ(fromCounts, diagonal);
                    EXPECT_EQ(countsDensity, density);
                }
            }
        }
    }
}

TEST(PassWordIndex, ComplementsThatDoNotMirrorTheirItemsLeaveItUnused)
{
    const std::vector<std::uint8_t> read = Codes(RandomBases(60, 5) + "NRY");
    const std::vector<const std::vector<std::uint8_t>*> sequences{&read};
    // The item itself as its complement: a pass whose ambiguity table no longer turns bases into
    // their complements.
    EXPECT_FALSE(PassWordIndex(sequences, sequences).IsUsable());
    const std::vector<std::uint8_t> complement = PassComplement(read);
    EXPECT_TRUE(PassWordIndex(sequences, {&complement}).IsUsable());
    const std::vector<std::uint8_t> shorter(complement.begin() + 1, complement.end());
    EXPECT_FALSE(PassWordIndex(sequences, {&shorter}).IsUsable());
}

} // namespace
