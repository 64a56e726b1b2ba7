// The pairs a comparison pass compares: items that share a word on either strand, each pair once,
// partners after the item, ascending; and on real reads, every pair that truly overlaps.
#include "Main/Assembly/SharedWordPairs.h"

#include "AssemblyTestSupport.h"

#include <gtest/gtest.h>

using namespace AssemblyTest;

namespace {

std::vector<std::vector<std::uint32_t>> PartnerLists(const std::vector<std::string>& items)
{
    std::vector<std::vector<std::uint8_t>> codes;
    for (const std::string& letters : items)
        codes.push_back(Codes(letters));
    std::vector<const std::vector<std::uint8_t>*> sequences;
    for (const auto& item : codes)
        sequences.push_back(&item);
    const SharedWordPairs pairs(sequences);
    std::vector<std::vector<std::uint32_t>> lists;
    for (std::size_t i = 0; i < items.size(); ++i)
        lists.push_back(pairs.PartnersAfter(i));
    return lists;
}

TEST(SharedWordPairs, NamedCases)
{
    const std::string word = RandomBases(kSharedWordLength, 1);
    const std::string a = RandomBases(60, 2);
    const std::string b = RandomBases(60, 3);
    const std::string shorter = word.substr(1);
    std::string broken = word;
    broken[7] = 'N';
    std::string ambiguous = word;
    ambiguous[3] = 'R';
    struct Case {
        const char* name;
        std::vector<std::string> items;
        std::vector<std::vector<std::uint32_t>> partners;
    } cases[] = {
        {"one word in common", {a + word, word + b}, {{1}, {}}},
        {"the word on the other strand", {a + word, b + ReverseComplement(word)}, {{1}, {}}},
        {"a word one base short", {a + shorter, shorter + b}, {{}, {}}},
        {"an N breaks the word", {a + word, b + broken}, {{}, {}}},
        {"an ambiguity code breaks it too", {ambiguous + a, b + ambiguous}, {{}, {}}},
        {"a contig's gap columns are read past", {a + word, b + word.substr(0, 5) + "--" + word.substr(5)}, {{1}, {}}},
        {"many words in common: one pair", {word + a + word, a + b, word + ReverseComplement(a)}, {{1, 2}, {2}, {}}},
        {"three items, the middle alone", {word + a, b, ReverseComplement(word)}, {{2}, {}, {}}},
        {"no items", {}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PartnerLists(c.items), c.partners) << c.name;
}

// Every pair of Sanger-like reads (3 % errors, three times that within 50 bases of their ends)
// whose true overlap reaches past those ends shares a word. Shorter overlaps need not: between
// the ends' errors a run of equal bases as long as a word is no longer sure.
TEST(SharedWordPairs, KeepsEveryTrulyOverlappingPairOfReads)
{
    const std::string genome = SampleReference();
    const std::vector<SimulatedRead> reads = SimulateReads(genome, 10.0, 3.0, 40);
    std::vector<std::vector<std::uint8_t>> codes;
    for (const SimulatedRead& read : reads)
        codes.push_back(Codes(read.bases));
    std::vector<const std::vector<std::uint8_t>*> sequences;
    for (const auto& item : codes)
        sequences.push_back(&item);
    const SharedWordPairs pairs(sequences);
    std::size_t overlapping = 0;
    for (std::size_t i = 0; i < reads.size(); ++i)
        for (std::size_t j = i + 1; j < reads.size(); ++j) {
            const std::int32_t overlap = std::min(reads[i].start + reads[i].length, reads[j].start + reads[j].length) -
                                         std::max(reads[i].start, reads[j].start);
            if (overlap < 150)
                continue;
            ++overlapping;
            const auto& partners = pairs.PartnersAfter(i);
            EXPECT_TRUE(std::binary_search(partners.begin(), partners.end(), std::uint32_t(j)))
                << reads[i].name << " and " << reads[j].name << " overlap by " << overlap;
        }
    EXPECT_GT(overlapping, 100u);
    EXPECT_LT(pairs.PairCount(), reads.size() * (reads.size() - 1) / 2) << "the filter passed every pair";
}

} // namespace
