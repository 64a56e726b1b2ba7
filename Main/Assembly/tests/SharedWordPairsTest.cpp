// The pairs a comparison pass compares: items that share a word on either strand, each pair once,
// partners after the item, ascending; on real reads, every pair that truly overlaps; and the word
// length every accepted overlap holds, checked against the comparison itself.
#include "Main/Assembly/SharedWordPairs.h"

#include "AssemblyTestSupport.h"
#include "Main/ContigModel/CParameterMgr.h"
#include "Main/Assembly/OverlapScoring.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

using namespace AssemblyTest;

namespace {

std::vector<std::vector<std::uint32_t>> PartnerLists(const std::vector<std::string>& items,
                                                    std::int32_t wordLength = kSharedWordLength)
{
    std::vector<std::vector<std::uint8_t>> codes;
    for (const std::string& letters : items)
        codes.push_back(Codes(letters));
    std::vector<const std::vector<std::uint8_t>*> sequences;
    for (const auto& item : codes)
        sequences.push_back(&item);
    const SharedWordPairs pairs(sequences, std::size_t(-1), wordLength);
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
    std::string withA = word;
    withA[3] = 'A';
    std::string withR = word;
    withR[3] = 'R';
    std::string withC = word;
    withC[3] = 'C';
    const std::string padded = word.substr(0, 5) + "--" + word.substr(5);
    std::string tripleN = word;
    tripleN[2] = tripleN[6] = tripleN[10] = 'N';
    std::string sixNs = tripleN;
    sixNs[0] = sixNs[4] = sixNs[8] = 'N';
    struct Case {
        const char* name;
        std::vector<std::string> items;
        std::vector<std::vector<std::uint32_t>> partners;
    } cases[] = {
        {"one word in common", {a + word, word + b}, {{1}, {}}},
        {"the word on the other strand", {a + word, b + ReverseComplement(word)}, {{1}, {}}},
        {"a word one base short", {a + shorter, shorter + b}, {{}, {}}},
        // An ambiguity code stands for the bases it may be: the comparison counts it as no
        // mismatch against them.
        {"an N stands for any base", {a + word, b + broken}, {{1}, {}}},
        {"R for A or G", {withR + a, b + withA}, {{1}, {}}},
        {"but not for C", {withR + a, b + withC}, {{}, {}}},
        // 64 spellings: listed under each (a read with three Ns close together was every item's
        // partner, and so were the contigs built on it).
        {"three Ns in a word: the items that hold a spelling", {a + tripleN, b, word}, {{2}, {}, {}}},
        {"three Ns in the later item", {word + a, b, tripleN}, {{2}, {}, {}}},
        {"six Ns in a word: every item's partner", {a + sixNs, b, word}, {{1, 2}, {}, {}}},
        // A contig's gap column counts as equal to another's and as a mismatch against a base.
        {"a read's word across a contig's gap columns is not shared", {a + word, b + padded}, {{}, {}}},
        {"two contigs with gap columns in the same places share it", {a + padded, padded + b}, {{1}, {}}},
        {"in other places they do not", {a + padded, b + word.substr(0, 6) + "--" + word.substr(6)}, {{}, {}}},
        {"many words in common: one pair", {word + a + word, a + b, word + ReverseComplement(a)}, {{1, 2}, {2}, {}}},
        {"three items, the middle alone", {word + a, b, ReverseComplement(word)}, {{2}, {}, {}}},
        {"no items", {}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PartnerLists(c.items), c.partners) << c.name;
    // A shorter word length finds a shorter word.
    EXPECT_EQ(PartnerLists({a + shorter, shorter + b}, kSharedWordLength - 1), (std::vector<std::vector<std::uint32_t>>{{1}, {}}));
}

TEST(GuaranteedWordLength, NamedThresholds)
{
    struct Case {
        const char* name;
        std::int32_t minimumOverlap;
        std::int32_t minMatch;
        std::int32_t longest;
        std::int32_t length;
    } cases[] = {
        // A gap every six bases passes 85 %: runs of four or five equal bases are all that is sure.
        {"the built-in 20 bases at 85 %", 20, 85, 900, 4},
        {"85 % with a long minimum overlap", 500, 85, 900, 5},
        {"90 %", 20, 90, 900, 6},
        {"95 %, 20 bases: one error in 20", 20, 95, 900, 10},
        {"95 %, 40 bases", 40, 95, 900, 13},
        {"95 %, 100 bases: capped at the index's longest word", 100, 95, 900, 16},
        {"identity", 20, 100, 900, 16},
        {"identity under a word", 5, 100, 900, 5},
        {"items shorter than the minimum overlap: nothing to find", 50, 85, 40, 16},
        {"no minimum match", 20, 0, 900, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GuaranteedWordLength(c.minimumOverlap, c.minMatch, c.longest), c.length) << c.name;
}

// The bound is not loose: an overlap whose errors are spread as evenly as the match test allows
// passes the comparison's own band alignment and holds no run much longer than the bound's, so a
// longer word would have lost it. At the built-in 85 % its longest run is six bases.
TEST(GuaranteedWordLength, AnOverlapAtTheBoundPassesTheBandAndHoldsNoLongerWord)
{
    struct Case {
        const char* name;
        std::int32_t minMatch;
        std::int32_t overlap;
    } cases[] = {{"85 %, 100 bases", 85, 100}, {"95 %, 40 bases", 95, 40}, {"90 %, 200 bases", 90, 200}};
    for (const Case& c : cases) {
        const std::int32_t errors = (100 - c.minMatch) * c.overlap / 100;
        const std::string s1 = RandomBases(600, 11);
        // S2 begins with S1's last `overlap` bases, a mismatch at evenly spread places.
        std::string s2 = s1.substr(s1.size() - std::size_t(c.overlap)) + RandomBases(400, 12);
        std::int32_t longestRun = 0;
        for (std::int32_t e = 0, previous = -1; e <= errors; ++e) {
            const std::int32_t at = e < errors ? (e + 1) * c.overlap / (errors + 1) : c.overlap;
            longestRun = std::max(longestRun, at - previous - 1);
            if (e < errors)
                s2[std::size_t(at)] = s2[std::size_t(at)] == 'A' ? 'C' : 'A';
            previous = at;
        }
        const auto a = Codes(s1);
        const auto b = Codes(s2);
        const BandAlignment band = AlignOverlapInBandForMatch(std::int32_t(s1.size()) - c.overlap, 100, a.data(),
                                                              std::int32_t(a.size()), b.data(), std::int32_t(b.size()),
                                                              20, c.minMatch);
        EXPECT_EQ(band.overlap, c.overlap) << c.name;
        EXPECT_EQ(band.mismatches, errors) << c.name;
        EXPECT_GE(100 * (band.overlap - band.mismatches - band.gaps) / (band.overlap + band.gaps), c.minMatch) << c.name;
        EXPECT_GE(longestRun, GuaranteedWordLength(20, c.minMatch, 1000)) << c.name;
        // The overlapping stretches alone share no longer word (ten bases at least, so that a word
        // met by chance is out of the question), and the whole reads share one of the run's length.
        const std::int32_t longer = std::max(longestRun + 1, 10);
        EXPECT_EQ(PartnerLists({s1.substr(s1.size() - std::size_t(c.overlap)), s2.substr(0, std::size_t(c.overlap))}, longer),
                  (std::vector<std::vector<std::uint32_t>>{{}, {}}))
            << c.name;
        EXPECT_EQ(PartnerLists({s1, s2}, longestRun), (std::vector<std::vector<std::uint32_t>>{{1}, {}})) << c.name;
    }
    EXPECT_LT(GuaranteedWordLength(20, 85, 1000), 6);
}

TEST(GuaranteedWordLengthForScore, NamedScores)
{
    struct Case {
        const char* name;
        std::int32_t minimumOverlap;
        std::int32_t score;
        std::int32_t length;
    } cases[] = {
        // One mismatch in 32 columns scores 9978: the shortest overlap that may hold one holds a run of 16.
        {"9978: one error in 32 columns", 20, 9978, 16},
        {"9975", 20, 9975, 14},
        {"9970: one error in 24 columns", 20, 9970, 12},
        {"9965: one error in 20 columns leaves 10", 20, 9965, 10},
        {"a perfect overlap", 20, 10000, 16},
        {"a longer minimum overlap allows more at the same score", 100, 9965, 16},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GuaranteedWordLengthForScore(c.minimumOverlap, c.score, 900), c.length) << c.name;
}

// The score bound holds against the comparison itself: overlaps of every length from the minimum
// up, their mismatches spread as evenly as the score allows, score at least the bound's score in
// the band, and the two items share the bound's word; one mismatch more makes the score fall under it.
TEST(GuaranteedWordLengthForScore, EveryOverlapScoringSoHighHoldsTheWord)
{
    for (const std::int32_t score : {9978, 9975, 9970}) {
        const std::int32_t length = GuaranteedWordLengthForScore(20, score, 900);
        for (std::int32_t overlap = 20; overlap <= 300; overlap += 7) {
            const std::int32_t errors = (10000 - score) * overlap / 700;
            const std::string s1 = RandomBases(600, std::uint32_t(overlap));
            std::string s2 = s1.substr(s1.size() - std::size_t(overlap)) + RandomBases(400, std::uint32_t(overlap + 1));
            for (std::int32_t e = 0; e < errors; ++e) {
                const std::size_t at = std::size_t((e + 1) * overlap / (errors + 1));
                s2[at] = s2[at] == 'A' ? 'C' : 'A';
            }
            const auto a = Codes(s1);
            const auto b = Codes(s2);
            const BandAlignment band = AlignOverlapInBand(std::int32_t(s1.size()) - overlap, 100, a.data(),
                                                          std::int32_t(a.size()), b.data(), std::int32_t(b.size()), 20);
            const std::string name = std::to_string(score) + ", " + std::to_string(overlap) + " bases";
            EXPECT_GE(band.score, score) << name;
            EXPECT_EQ(PartnerLists({s1, s2}, length), (std::vector<std::vector<std::uint32_t>>{{1}, {}})) << name;
            // One error more than the bound counts.
            std::string worse = s2;
            const std::size_t at = std::size_t(overlap - 1);
            worse[at] = worse[at] == 'G' ? 'T' : 'G';
            if (s2[at] == s1[s1.size() - 1]) {
                const auto c = Codes(worse);
                const BandAlignment worseBand = AlignOverlapInBand(std::int32_t(s1.size()) - overlap, 100, a.data(),
                                                                   std::int32_t(a.size()), c.data(),
                                                                   std::int32_t(c.size()), 20);
                EXPECT_LT(worseBand.score, score) << name << ", one error more";
            }
        }
    }
}

// The pair-set comparison: at a minimum match where the filter is used, every pair of Sanger-like
// reads whose overlap the comparison accepts (either orientation) is among the filter's pairs,
// and the filter passes over most of the others.
TEST(SharedWordPairs, EveryAcceptedOverlapIsAmongThePairs)
{
    struct Case {
        const char* name;
        std::int16_t minimumOverlap;
        std::int16_t minMatch;
        double errorPercent;
    } cases[] = {{"95 %, 40 bases", 40, 95, 1.5}, {"97 %, 20 bases", 20, 97, 1.0}};
    const std::string genome = SampleReference().substr(0, 6000);
    for (const Case& c : cases) {
        SetProjectMinOverlap(c.minimumOverlap);
        SetProjectMinMatchPercentage(c.minMatch);
        const std::vector<SimulatedRead> reads = SimulateReads(genome, 6.0, c.errorPercent, 7);
        std::vector<std::vector<std::uint8_t>> codes;
        std::vector<std::vector<std::uint8_t>> complements;
        for (const SimulatedRead& read : reads) {
            codes.push_back(Codes(read.bases));
            complements.push_back(Codes(ReverseComplement(read.bases)));
        }
        std::vector<const std::vector<std::uint8_t>*> sequences;
        for (const auto& item : codes)
            sequences.push_back(&item);
        const std::int32_t wordLength = GuaranteedWordLength(c.minimumOverlap, c.minMatch, 900);
        ASSERT_GE(wordLength, kShortestUsefulWord) << c.name;
        const SharedWordPairs pairs(sequences, std::size_t(-1), wordLength);
        std::size_t accepted = 0;
        for (std::size_t i = 0; i < reads.size(); ++i)
            for (std::size_t j = i + 1; j < reads.size(); ++j) {
                bool found = false;
                for (const auto* second : {&codes[j], &complements[j]}) {
                    std::int32_t best = 0;
                    PairOverlap result;
                    found = CompareDirtyData(codes[i].data(), std::int32_t(codes[i].size()), &codes[i], false,
                                             second->data(), std::int32_t(second->size()), best, result) ||
                            found;
                }
                if (!found)
                    continue;
                ++accepted;
                const auto& partners = pairs.PartnersAfter(i);
                EXPECT_TRUE(std::binary_search(partners.begin(), partners.end(), std::uint32_t(j)))
                    << c.name << ": " << reads[i].name << " and " << reads[j].name << " overlap but share no word";
            }
        ReleaseWordIndex();
        EXPECT_GT(accepted, 60u) << c.name;
        EXPECT_LT(pairs.PairCount(), reads.size() * (reads.size() - 1) / 4) << c.name;
    }
    SetProjectMinOverlap(20);
    SetProjectMinMatchPercentage(85);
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

namespace {
// The best score the comparison itself gives the pair, the second item on either strand (0: none).
std::int32_t BestScoreOfPair(const std::string& first, const std::string& second)
{
    const auto s1 = Codes(first);
    std::int32_t best = 0;
    for (const std::string& s : {second, ReverseComplement(second)}) {
        const auto s2 = Codes(s);
        std::int32_t score = 0;
        PairOverlap result;
        if (CompareDirtyData(s1.data(), std::int32_t(s1.size()), &s1, false, s2.data(), std::int32_t(s2.size()), score,
                             result))
            best = std::max(best, score);
    }
    ReleaseWordIndex();
    return best;
}

bool RuledOut(const ScoreRuleOut& ruleOut, std::int32_t wordLength, const std::string& first, const std::string& second)
{
    const auto a = Codes(first);
    const auto b = Codes(second);
    const ItemWordKeys firstWords = WordKeysOf(a, Codes(ReverseComplement(first)), wordLength);
    const ItemWordKeys secondWords = WordKeysOf(b, Codes(ReverseComplement(second)), wordLength);
    ScoreRuleOut::FirstWords table;
    ruleOut.SetFirst(firstWords, table);
    return ruleOut.RulesOut(table, secondWords);
}

std::string WithMismatches(std::string bases, std::size_t from, std::size_t length, std::int32_t count)
{
    for (std::int32_t e = 0; e < count; ++e) {
        const std::size_t at = from + std::size_t(e + 1) * length / std::size_t(count + 1);
        bases[at] = bases[at] == 'A' ? 'C' : 'A';
    }
    return bases;
}
// The distinct keys two items' words share, from their own word lists: the count the kept keys
// are checked against.
std::vector<std::uint32_t> KeysBothHold(const ItemWordKeys& a, const ItemWordKeys& b)
{
    std::set<std::uint32_t> first;
    for (const std::uint64_t entry : a.keys)
        first.insert(std::uint32_t(entry >> 32));
    std::set<std::uint32_t> both;
    for (const std::uint64_t entry : b.keys)
        if (first.count(std::uint32_t(entry >> 32)))
            both.insert(std::uint32_t(entry >> 32));
    return {both.begin(), both.end()};
}

// The reverse complement code for code, ambiguity codes too (A 1 and T 8, C 2 and G 4 swapped), as
// the pass's complements are.
std::vector<std::uint8_t> ComplementCodes(const std::vector<std::uint8_t>& codes)
{
    std::vector<std::uint8_t> complement;
    for (auto code = codes.rbegin(); code != codes.rend(); ++code) {
        const std::uint8_t set = *code & 0x0F;
        complement.push_back(std::uint8_t((*code & 0xF0) | (set & 1) << 3 | (set & 2) << 1 | (set & 4) >> 1 | (set & 8) >> 3));
    }
    return complement;
}

struct ListedItems {
    std::vector<std::vector<std::uint8_t>> codes;
    std::vector<ItemWordKeys> words;
    std::vector<const std::vector<std::uint8_t>*> sequences;
    ListedItems(const std::vector<std::string>& items, std::int32_t wordLength)
    {
        for (const std::string& letters : items) {
            codes.push_back(Codes(letters));
            words.push_back(WordKeysOf(codes.back(), ComplementCodes(codes.back()), wordLength));
            EXPECT_TRUE(words.back().usable || letters.find('N') != std::string::npos);
        }
        for (const auto& item : codes)
            sequences.push_back(&item);
    }
};

// Each pair's kept keys are the keys of the words both items hold, each once; a pair that shares
// more, or whose item has a word of too many spellings, has none kept.
TEST(SharedWordPairs, KeptKeysAreTheWordsBothItemsHold)
{
    const std::string word = RandomBases(kSharedWordLength, 41);
    const std::string repeat = RandomBases(40, 42);
    const std::string x = RandomBases(300, 43);
    const std::string a = RandomBases(200, 44);
    const std::string b = RandomBases(200, 45);
    std::string withCode = word;
    withCode[8] = word[8] == 'A' || word[8] == 'G' ? 'R' : 'Y';
    std::string threeNs = x + word;
    threeNs[20] = threeNs[24] = threeNs[28] = 'N';
    std::string manyNs = threeNs;
    manyNs[22] = manyNs[26] = manyNs[30] = 'N';
    struct Case {
        const char* name;
        std::vector<std::string> items;
        std::int32_t expectedKeys; // of the pair (0, 1); -1: not kept
    } cases[] = {
        {"one word in common", {a + word, word + b}, 1},
        {"the word on the other strand", {a + word, b + ReverseComplement(word)}, 1},
        {"the word twice in one item", {a + word + x + word, word + b}, 1},
        {"an ambiguity code: each spelling's words", {a + withCode, word + b}, 1},
        {"a 40-base repeat inside both", {a + repeat + b, x.substr(0, 50) + repeat + x.substr(50, 50)}, 25},
        {"a true overlap of 300 bases: too many to keep", {a + x, x + b}, -1},
        {"a partner with three Ns in a word elsewhere", {word + b, threeNs}, 1},
        {"a partner of too many spellings", {word + b, manyNs}, -1},
    };
    for (const Case& c : cases) {
        const ListedItems items(c.items, kSharedWordLength);
        const SharedWordPairs pairs(items.sequences, std::size_t(-1), kSharedWordLength, true);
        ASSERT_EQ(pairs.PartnersAfter(0), std::vector<std::uint32_t>{1}) << c.name;
        const std::uint32_t* keys = nullptr;
        std::size_t count = 0;
        const bool kept = pairs.SharedKeysOf(0, 0, keys, count);
        EXPECT_EQ(kept ? std::int32_t(count) : -1, c.expectedKeys) << c.name;
        if (kept) {
            std::vector<std::uint32_t> listed(keys, keys + count);
            std::sort(listed.begin(), listed.end());
            EXPECT_EQ(listed, KeysBothHold(items.words[0], items.words[1])) << c.name;
        }
    }

    // Many reads of a genome, every pair against the independent count, and the same partners as
    // without the keys.
    const std::vector<SimulatedRead> reads = SimulateReads(SampleReference().substr(0, 8000), 8.0, 3.0, 47);
    std::vector<std::string> letters;
    for (const SimulatedRead& read : reads)
        letters.push_back(read.bases);
    const ListedItems items(letters, 12);
    const SharedWordPairs withKeys(items.sequences, std::size_t(-1), 12, true);
    const SharedWordPairs without(items.sequences, std::size_t(-1), 12);
    std::size_t kept = 0;
    std::size_t notKept = 0;
    for (std::size_t i = 0; i < letters.size(); ++i) {
        const auto& partners = withKeys.PartnersAfter(i);
        ASSERT_EQ(partners, without.PartnersAfter(i)) << i;
        for (std::size_t n = 0; n < partners.size(); ++n) {
            const std::vector<std::uint32_t> both = KeysBothHold(items.words[i], items.words[partners[n]]);
            const std::uint32_t* keys = nullptr;
            std::size_t count = 0;
            if (!withKeys.SharedKeysOf(i, n, keys, count)) {
                ++notKept;
                EXPECT_GT(both.size(), SharedWordPairs::kKeptKeys) << i << " and " << partners[n];
                continue;
            }
            ++kept;
            std::vector<std::uint32_t> listed(keys, keys + count);
            std::sort(listed.begin(), listed.end());
            EXPECT_EQ(listed, both) << i << " and " << partners[n];
        }
    }
    EXPECT_GT(kept, 100u);
    EXPECT_GT(notKept, 20u);
}

// Each listed item's partners are exactly the later items that hold a word of its own, found apart
// from the listing by a look at both items' word lists; an item of too many spellings is every
// item's partner: on reads whose words many items hold, contig-long items whose words are mostly
// their own, a word twice in an item, part of the items listed, on one thread and several.
TEST(SharedWordPairs, PartnersAreTheLaterItemsHoldingAWordOfTheirs)
{
    const std::string genome = RandomBases(9000, 81);
    std::vector<std::string> reads;
    for (const SimulatedRead& read : SimulateReads(genome, 6.0, 3.0, 82))
        reads.push_back(read.bases);
    std::vector<std::string> contigs;
    for (std::size_t start = 0; start + 2500 <= genome.size(); start += 2000)
        contigs.push_back(genome.substr(start, 2500));
    std::vector<std::string> mixed = contigs;
    mixed.insert(mixed.end(), reads.begin(), reads.begin() + 40);
    std::string twice = reads[3] + reads[3].substr(100, 50);
    mixed.push_back(twice);
    std::vector<std::string> withManyNs = mixed;
    withManyNs[4].replace(200, 11, "NANCNGNTNAN");
    struct Case {
        const char* name;
        const std::vector<std::string>* items;
        std::int32_t wordLength;
        std::size_t listed;
        unsigned threads;
    } cases[] = {
        {"reads, 12-base words", &reads, 12, std::size_t(-1), 1},
        {"reads, 16-base words, three threads", &reads, 16, std::size_t(-1), 3},
        {"contig-long items and reads", &mixed, 12, std::size_t(-1), 2},
        {"the first half listed", &mixed, 14, mixed.size() / 2, 4},
        {"an item of too many spellings", &withManyNs, 12, std::size_t(-1), 2},
    };
    for (const Case& c : cases) {
        const ListedItems items(*c.items, c.wordLength);
        const SharedWordPairs pairs(items.sequences, c.listed, c.wordLength, true, c.threads);
        std::vector<std::set<std::uint32_t>> keys;
        for (const ItemWordKeys& words : items.words) {
            keys.emplace_back();
            for (const std::uint64_t entry : words.keys)
                keys.back().insert(std::uint32_t(entry >> 32));
        }
        std::size_t pairCount = 0;
        for (std::size_t i = 0; i < c.items->size(); ++i) {
            std::vector<std::uint32_t> expected;
            for (std::size_t j = i + 1; j < c.items->size() && i < c.listed; ++j)
                if (!items.words[i].usable || !items.words[j].usable ||
                    std::any_of(keys[i].begin(), keys[i].end(), [&](std::uint32_t key) { return keys[j].count(key) > 0; }))
                    expected.push_back(std::uint32_t(j));
            EXPECT_EQ(pairs.PartnersAfter(i), expected) << c.name << ": " << i;
            pairCount += expected.size();
            for (std::size_t n = 0; n < expected.size(); ++n) {
                const std::uint32_t* kept = nullptr;
                std::size_t count = 0;
                if (!pairs.SharedKeysOf(i, n, kept, count))
                    continue;
                std::vector<std::uint32_t> listedKeys(kept, kept + count);
                std::sort(listedKeys.begin(), listedKeys.end());
                EXPECT_EQ(listedKeys, KeysBothHold(items.words[i], items.words[expected[n]])) << c.name << ": " << i;
            }
        }
        EXPECT_EQ(pairs.PairCount(), pairCount) << c.name;
        EXPECT_GT(pairCount, c.items->size()) << c.name;
    }
}

// An item's word list is its words' (key, start) in ascending order, each spelling once: a
// contig-long item's list (sorted by its keys alone) holds, for every stretch, what the stretch's
// own list holds (the comparison sort's), its starts moved by the stretch's; with ambiguity codes
// and gap columns among the bases.
TEST(WordKeysOf, AContigsListIsItsStretchesLists)
{
    std::string contig = RandomBases(30000, 91);
    contig.replace(5000, 300, contig.substr(12000, 300)); // words met twice
    contig[7001] = 'N';
    contig[7005] = 'R';
    contig.replace(9000, 2, "--");
    for (const std::int32_t wordLength : {12, 16}) {
        const std::vector<std::uint8_t> codes = Codes(contig);
        const ItemWordKeys whole = WordKeysOf(codes, ComplementCodes(codes), wordLength);
        ASSERT_TRUE(whole.usable);
        ASSERT_GT(whole.keys.size(), 20000u);
        EXPECT_TRUE(std::is_sorted(whole.keys.begin(), whole.keys.end())) << wordLength;
        for (const std::size_t from : {std::size_t(0), std::size_t(4990), std::size_t(6900), std::size_t(8950), std::size_t(29000)}) {
            const std::size_t length = std::min<std::size_t>(1000, contig.size() - from);
            const std::vector<std::uint8_t> stretch = Codes(contig.substr(from, length));
            const ItemWordKeys part = WordKeysOf(stretch, ComplementCodes(stretch), wordLength);
            std::vector<std::uint64_t> expected;
            for (const std::uint64_t entry : part.keys)
                expected.push_back((entry >> 32) << 32 | (std::uint32_t(entry) + from));
            std::vector<std::uint64_t> held;
            for (const std::uint64_t entry : whole.keys)
                if (std::uint32_t(entry) >= from && std::uint32_t(entry) + std::size_t(wordLength) <= from + length)
                    held.push_back(entry);
            EXPECT_EQ(held, expected) << wordLength << "-base words from " << from;
        }
    }
}

// The lists made on several threads (the words listed and sorted in runs of items, the partners
// found a block of items at a time) are those made on one, with and without the kept keys, for all
// items listed or only the first ones; an item of too many spellings among them.
TEST(SharedWordPairs, SameListsOnAnyNumberOfThreads)
{
    std::vector<std::string> letters;
    for (const SimulatedRead& read : SimulateReads(RandomBases(12000, 71), 6.0, 3.0, 72))
        letters.push_back(read.bases);
    letters[5].replace(100, 11, "NTNANGNANCN");
    const ListedItems items(letters, 12);
    struct Case {
        const char* name;
        unsigned threads;
        std::size_t listed;
        bool keys;
    } cases[] = {
        {"two threads", 2, std::size_t(-1), false},      {"three threads, keys kept", 3, std::size_t(-1), true},
        {"four threads, half listed", 4, letters.size() / 2, true},
        {"seven threads, keys kept", 7, std::size_t(-1), true}, {"more threads than items", 400, 10, true},
    };
    for (const Case& c : cases) {
        const SharedWordPairs one(items.sequences, c.listed, 12, c.keys, 1);
        const SharedWordPairs many(items.sequences, c.listed, 12, c.keys, c.threads);
        EXPECT_EQ(many.PairCount(), one.PairCount()) << c.name;
        std::size_t keptPairs = 0;
        for (std::size_t i = 0; i < letters.size(); ++i) {
            ASSERT_EQ(many.PartnersAfter(i), one.PartnersAfter(i)) << c.name << ": " << i;
            for (std::size_t n = 0; n < one.PartnersAfter(i).size(); ++n) {
                const std::uint32_t* keysOne = nullptr;
                const std::uint32_t* keysMany = nullptr;
                std::size_t countOne = 0;
                std::size_t countMany = 0;
                const bool keptOne = one.SharedKeysOf(i, n, keysOne, countOne);
                ASSERT_EQ(many.SharedKeysOf(i, n, keysMany, countMany), keptOne) << c.name << ": " << i;
                if (!keptOne)
                    continue;
                ++keptPairs;
                EXPECT_EQ(std::vector<std::uint32_t>(keysMany, keysMany + countMany),
                          std::vector<std::uint32_t>(keysOne, keysOne + countOne))
                    << c.name << ": " << i;
            }
        }
        EXPECT_EQ(keptPairs > 0, c.keys) << c.name;
    }
}

// The rule-out answers alike on a pair's kept keys, on every key both items hold (found apart from
// the rule-out, the reference), and by its own walk of the words, at each staged score: on reads
// and on contig-long items of a genome, several times a read's length (the walk then searches the
// contig for the read's words), for pairs that share a word by chance, a repeat or a true overlap.
TEST(ScoreRuleOut, OnKeptKeysAndByTheWalkAnswersAlike)
{
    // Random bases with a 300-base repeat in four places, and a few words met by chance.
    std::string genome = RandomBases(20000, 61);
    const std::string repeat = RandomBases(300, 62);
    for (const std::size_t at : {1000, 6000, 11500, 17000})
        genome.replace(at, repeat.size(), repeat);
    std::vector<std::string> letters;
    for (const SimulatedRead& read : SimulateReads(genome, 5.0, 4.0, 51))
        letters.push_back(read.bases);
    const std::size_t reads = letters.size();
    for (std::size_t start = 0; start + 8000 <= genome.size(); start += 4000)
        letters.push_back(genome.substr(start, 8000));
    struct Stage {
        std::int32_t wordLength;
        std::int32_t score;
    } stages[] = {{16, 9978}, {14, 9975}, {12, 9970}, {11, 9970}};
    for (const Stage& stage : stages) {
        const ListedItems items(letters, stage.wordLength);
        std::vector<std::vector<std::uint32_t>> distinct;
        for (const ItemWordKeys& words : items.words) {
            std::vector<std::uint32_t> keys;
            for (const std::uint64_t entry : words.keys)
                keys.push_back(std::uint32_t(entry >> 32));
            keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
            distinct.push_back(std::move(keys));
        }
        const SharedWordPairs pairs(items.sequences, std::size_t(-1), stage.wordLength, true);
        const ScoreRuleOut ruleOut(stage.wordLength, stage.score, 20, 8000);
        ASSERT_TRUE(ruleOut.IsUsable()) << stage.score;
        std::size_t ruledOut = 0;
        std::size_t kept = 0;
        std::size_t searched = 0; // pairs of a read and a contig-long item
        std::size_t tried = 0;
        for (std::size_t i = 0; i < letters.size(); ++i) {
            ScoreRuleOut::FirstWords table;
            ruleOut.SetFirst(items.words[i], table);
            const auto& partners = pairs.PartnersAfter(i);
            for (std::size_t n = 0; n < partners.size(); ++n) {
                const std::size_t j = partners[n];
                std::vector<std::uint32_t> both;
                std::set_intersection(distinct[i].begin(), distinct[i].end(), distinct[j].begin(), distinct[j].end(),
                                      std::back_inserter(both));
                const bool reference = ruleOut.RulesOutOnKeys(items.words[i], items.words[j], both.data(), both.size());
                ++tried;
                ruledOut += reference;
                searched += i < reads && j >= reads;
                EXPECT_EQ(ruleOut.RulesOut(table, items.words[j]), reference)
                    << stage.wordLength << "-base words at " << stage.score << ": " << i << " and " << j;
                const std::uint32_t* keys = nullptr;
                std::size_t count = 0;
                if (!pairs.SharedKeysOf(i, n, keys, count))
                    continue;
                ++kept;
                EXPECT_EQ(ruleOut.RulesOutOnKeys(items.words[i], items.words[j], keys, count), reference)
                    << stage.wordLength << "-base words at " << stage.score << ": " << i << " and " << j;
            }
        }
        EXPECT_GT(ruledOut, 10u) << stage.score;
        EXPECT_LT(ruledOut, tried) << stage.score;
        EXPECT_GT(kept, 10u) << stage.score;
        EXPECT_GT(searched, 20u) << stage.score;
    }
}

// The rule-out's answer written from its rule, every diagonal near a run looked at: the runs are the pairs of
// equal keys, on diagonal p - q as the second item stands and p - (L2 - W - q) on its other strand;
// a strand passes where some diagonal of at least the minimum overlap has at least the runs its
// overlap needs within reach (the most gap steps of the shorter item's length). Past the limit on
// the runs the pair is compared.
bool RuledOutOnEveryDiagonal(const ScoreRuleOut& ruleOut, std::int32_t wordLength, std::int32_t score,
                             std::int32_t minimumOverlap, const ItemWordKeys& first, const ItemWordKeys& second)
{
    const std::int64_t length1 = first.length;
    const std::int64_t length2 = second.length;
    std::vector<std::int64_t> strands[2];
    std::multimap<std::uint32_t, std::int64_t> starts2;
    for (const std::uint64_t b : second.keys)
        starts2.emplace(std::uint32_t(b >> 32), std::int64_t(std::uint32_t(b)));
    for (const std::uint64_t a : first.keys) {
        const std::int64_t p = std::int64_t(std::uint32_t(a));
        const auto [from, to] = starts2.equal_range(std::uint32_t(a >> 32));
        for (auto b = from; b != to; ++b) {
            strands[0].push_back(p - b->second);
            strands[1].push_back(p - (length2 - wordLength - b->second));
        }
    }
    if (strands[0].size() > std::size_t(8 * (length1 + length2) + 1024))
        return false;
    const std::int64_t reach = (10000 - score) * std::min(length1, length2) / 100 / 13;
    for (std::vector<std::int64_t>& runs : strands) {
        std::sort(runs.begin(), runs.end());
        // A diagonal with no run within reach needs one at least: each run's diagonals are looked at.
        for (const std::int64_t run : runs)
            for (std::int64_t d = std::max(1 - length2, run - reach); d <= std::min(length1 - 1, run + reach); ++d) {
                const std::int64_t overlap = d <= 0 ? std::min(length2 + d, length1) : std::min(length1 - d, length2);
                if (overlap < minimumOverlap)
                    continue;
                const auto near = std::upper_bound(runs.begin(), runs.end(), d + reach) -
                                  std::lower_bound(runs.begin(), runs.end(), d - reach);
                if (near >= ruleOut.RunsNeeded(std::int32_t(overlap)))
                    return false;
            }
    }
    return true;
}

} // namespace

// The rule-out looks only near the ends of a pair that holds few runs (an overlap needing no more
// lies there): it answers as the look at every diagonal does, on short overlaps at either end with
// errors, words met by chance inside or near an end, both strands, items shorter than the longest
// overlap so few runs allow, and at each staged score.
TEST(ScoreRuleOut, FewRunsAnswerAsEveryDiagonalTells)
{
    struct Stage {
        std::int32_t wordLength;
        std::int32_t score;
    } stages[] = {{16, 9978}, {14, 9975}, {12, 9970}};
    struct Shape {
        const char* name;
        std::size_t length1;
        std::size_t length2;
        bool secondFirst; // the shared bases at the second's end and the first's start
        bool otherStrand;
    } shapes[] = {
        {"reads, the first's end on the second's start", 700, 650, false, false},
        {"reads, the second's end on the first's start", 700, 650, true, false},
        {"a read on the other strand", 700, 650, false, true},
        {"a contig-long first item", 2000, 700, false, false},
        {"a contig-long second item, its end", 600, 2500, true, true},
        {"items shorter than the overlaps few runs allow", 60, 45, false, false},
    };
    std::size_t ruledOut = 0;
    std::size_t kept = 0;
    std::size_t tried = 0;
    unsigned seed = 900;
    for (const Stage& stage : stages) {
        const ScoreRuleOut ruleOut(stage.wordLength, stage.score, 20, 4000);
        ASSERT_TRUE(ruleOut.IsUsable()) << stage.score;
        for (const Shape& shape : shapes)
            for (std::size_t shared = 0; shared <= 90; shared += shared < 20 ? 20 : 3)
                for (std::int32_t errors = 0; errors <= 2; ++errors)
                    for (const std::size_t chanceAt : {std::size_t(0), std::size_t(25), std::size_t(300)}) {
                        ++seed;
                        std::string first = RandomBases(shape.length1, seed);
                        std::string second = RandomBases(shape.length2, seed + 50000);
                        const std::size_t overlap = std::min({shared, first.size(), second.size()});
                        if (shape.secondFirst)
                            second.replace(second.size() - overlap, overlap,
                                           WithMismatches(first.substr(0, overlap), 0, overlap, overlap > 0 ? errors : 0));
                        else
                            second.replace(0, overlap, WithMismatches(first.substr(first.size() - overlap), 0, overlap,
                                                                      overlap > 0 ? errors : 0));
                        // A word of the first met by chance in the second, this far from their ends.
                        if (chanceAt > 0 && chanceAt + 2 * std::size_t(stage.wordLength) < std::min(first.size(), second.size())) {
                            const std::size_t from = first.size() - chanceAt - std::size_t(stage.wordLength);
                            second.replace(chanceAt, std::size_t(stage.wordLength), first.substr(from, std::size_t(stage.wordLength)));
                        }
                        if (shape.otherStrand)
                            second = ReverseComplement(second);
                        const ListedItems items({first, second}, stage.wordLength);
                        const bool expected = RuledOutOnEveryDiagonal(ruleOut, stage.wordLength, stage.score, 20,
                                                                      items.words[0], items.words[1]);
                        const std::vector<std::uint32_t> both = KeysBothHold(items.words[0], items.words[1]);
                        ScoreRuleOut::FirstWords table;
                        ruleOut.SetFirst(items.words[0], table);
                        const std::string where = std::string(shape.name) + ", " + std::to_string(shared) + " bases, " +
                                                  std::to_string(errors) + " errors, a word at " + std::to_string(chanceAt) +
                                                  ", " + std::to_string(stage.wordLength) + "-base words";
                        EXPECT_EQ(ruleOut.RulesOutOnKeys(items.words[0], items.words[1], both.data(), both.size()), expected)
                            << where;
                        EXPECT_EQ(ruleOut.RulesOut(table, items.words[1]), expected) << where;
                        ++tried;
                        (expected ? ruledOut : kept) += 1;
                    }
    }
    EXPECT_GT(ruledOut, tried / 4);
    EXPECT_GT(kept, tried / 4);
}

// A pair is ruled out of a stage only when the comparison itself gives it no overlap at the stage's
// score; pairs that share a short repeat inside both are ruled out, true overlaps (either strand,
// errors up to the score's limit, a repeat at both ends) are not.
TEST(ScoreRuleOut, NamedPairs)
{
    const std::string repeat = RandomBases(40, 31);
    const std::string x = RandomBases(300, 32);
    const std::string a = RandomBases(300, 33);
    const std::string b = RandomBases(300, 34);
    const std::string c = RandomBases(300, 35);
    const std::string d = RandomBases(300, 36);
    // 320 columns with ten mismatches score 10000 - 100 * 70 / 320 = 9978.
    const std::string limit = RandomBases(320, 37);
    std::string threeNs = a + x;
    threeNs[100] = threeNs[104] = threeNs[108] = 'N';
    std::string manyNs = threeNs;
    manyNs[102] = manyNs[106] = manyNs[110] = 'N';
    std::string overlapWithNs = x;
    overlapWithNs[150] = overlapWithNs[153] = overlapWithNs[156] = 'N';
    struct Case {
        const char* name;
        std::string first;
        std::string second;
        bool ruledOut;
    } cases[] = {
        {"a true overlap of 300 bases", a + x, x + b, false},
        {"the same overlap on the other strand", a + x, ReverseComplement(x + b), false},
        {"a read inside another", a + x + b, x, false},
        {"a 40-base repeat inside both", a + repeat + b, c + repeat + d, true},
        {"the repeat inside both, on the other strand", a + repeat + b, ReverseComplement(c + repeat + d), true},
        {"the repeat at both ends: a true overlap of 40 bases", a + b + repeat, repeat + c + d, false},
        {"errors up to the score's limit", a + limit, WithMismatches(limit, 0, 320, 10) + b, false},
        {"one error past the limit", a + limit, WithMismatches(limit, 0, 320, 11) + b, true},
        {"nothing in common", a + b, c + d, true},
        // Three Ns within a word: 64 spellings, each listed, so the pair is weighed as any other.
        {"three Ns in a word, nothing in common", threeNs, c + d, true},
        {"nothing in common with the Ns second", c + d, threeNs, true},
        {"a true overlap through three Ns", a + overlapWithNs, x + b, false},
        {"a word of too many spellings is never ruled out", manyNs, c + d, false},
    };
    const ScoreRuleOut ruleOut(16, 9978, 20, 2000);
    ASSERT_TRUE(ruleOut.IsUsable());
    for (const Case& k : cases) {
        EXPECT_EQ(RuledOut(ruleOut, 16, k.first, k.second), k.ruledOut) << k.name;
        // The comparison itself agrees: what is ruled out scores under 9978, the rest (but the
        // pair kept for its spellings alone) at least that.
        const std::int32_t best = BestScoreOfPair(k.first, k.second);
        if (k.ruledOut) {
            EXPECT_LT(best, 9978) << k.name;
        } else if (std::string(k.name).find("spellings") == std::string::npos) {
            EXPECT_GE(best, 9978) << k.name;
        }
    }
}

// Against the comparison itself, at each staged score and its word: overlaps of many lengths and
// error counts around the score's limit, with and without a gap, at the ends or with a repeat
// inside; whatever is ruled out scores under the stage's score, and something is.
TEST(ScoreRuleOut, NothingRuledOutScoresSoHigh)
{
    struct Stage {
        std::int32_t wordLength;
        std::int32_t score;
    } stages[] = {{16, 9978}, {14, 9975}, {12, 9970}};
    for (const Stage& stage : stages) {
        const ScoreRuleOut ruleOut(stage.wordLength, stage.score, 20, 2000);
        ASSERT_TRUE(ruleOut.IsUsable()) << stage.score;
        std::size_t ruledOut = 0;
        std::size_t tried = 0;
        for (std::int32_t overlap = 20; overlap <= 420; overlap += 25) {
            const std::int32_t limit = std::int32_t((10000 - stage.score) * overlap / 700);
            for (std::int32_t errors = 0; errors <= limit + 2; ++errors)
                for (const bool gap : {false, true}) {
                    const unsigned seed = unsigned(stage.score + overlap * 10 + errors);
                    const std::string shared = RandomBases(std::size_t(overlap), seed);
                    std::string copy = WithMismatches(shared, 0, std::size_t(overlap), errors);
                    if (gap && overlap > 40)
                        copy.erase(std::size_t(overlap / 2), 1);
                    const std::string left = RandomBases(350, seed + 1);
                    const std::string right = RandomBases(350, seed + 2);
                    const std::pair<std::string, std::string> pairs[] = {
                        {left + shared, copy + right},                      // a dovetail
                        {left + shared + right, RandomBases(200, seed + 3) + copy + RandomBases(200, seed + 4)},
                        {left + shared, ReverseComplement(copy + right)},   // on the other strand
                    };
                    for (const auto& [first, second] : pairs) {
                        ++tried;
                        if (!RuledOut(ruleOut, stage.wordLength, first, second))
                            continue;
                        ++ruledOut;
                        EXPECT_LT(BestScoreOfPair(first, second), stage.score)
                            << stage.score << ": " << overlap << " bases, " << errors << " errors" << (gap ? ", a gap" : "");
                    }
                }
        }
        EXPECT_GT(ruledOut, tried / 4) << stage.score;
    }
}

namespace RefusedPairsTest {
// The items of a table case, the pairs' listing with and without the refusal, and each refused
// pair checked against the rule-out's own answer and the look at every diagonal.
struct Refusals {
    std::size_t refused = 0;
    std::size_t listed = 0;
};
Refusals CheckRefusals(const std::vector<std::string>& letters, std::int32_t wordLength, std::int32_t score,
                       const std::string& name)
{
    Refusals counts;
    const ListedItems items(letters, wordLength);
    std::size_t longest = 0;
    for (const std::string& item : letters)
        longest = std::max(longest, item.size());
    const ScoreRuleOut ruleOut(wordLength, score, 20, std::int32_t(longest));
    EXPECT_TRUE(ruleOut.IsUsable()) << name;
    const SharedWordPairs plain(items.sequences, std::size_t(-1), wordLength, true);
    const SharedWordPairs refusing(items.sequences, std::size_t(-1), wordLength, true, 3, &items.words, &ruleOut);
    EXPECT_EQ(refusing.PairCount() + refusing.RefusedCount(), plain.PairCount()) << name;
    for (std::size_t i = 0; i < letters.size(); ++i) {
        const auto& all = plain.PartnersAfter(i);
        const auto& left = refusing.PartnersAfter(i);
        EXPECT_TRUE(std::includes(all.begin(), all.end(), left.begin(), left.end())) << name << ": " << i;
        counts.listed += left.size();
        std::size_t m = 0;
        for (std::size_t n = 0; n < all.size(); ++n) {
            const std::size_t j = all[n];
            const std::string where = name + ", " + std::to_string(wordLength) + "-base words: " + std::to_string(i) +
                                      " and " + std::to_string(j);
            if (m < left.size() && left[m] == j) {
                // A pair left keeps its keys as they were.
                const std::uint32_t* keys = nullptr;
                std::size_t count = 0;
                const std::uint32_t* keysLeft = nullptr;
                std::size_t countLeft = 0;
                const bool kept = plain.SharedKeysOf(i, n, keys, count);
                EXPECT_EQ(refusing.SharedKeysOf(i, m, keysLeft, countLeft), kept) << where;
                if (kept) {
                    EXPECT_EQ(std::vector<std::uint32_t>(keysLeft, keysLeft + countLeft),
                              std::vector<std::uint32_t>(keys, keys + count))
                        << where;
                }
                ++m;
                continue;
            }
            ++counts.refused;
            EXPECT_TRUE(RuledOutOnEveryDiagonal(ruleOut, wordLength, score, 20, items.words[i], items.words[j])) << where;
            const std::vector<std::uint32_t> both = KeysBothHold(items.words[i], items.words[j]);
            EXPECT_TRUE(ruleOut.RulesOutOnKeys(items.words[i], items.words[j], both.data(), both.size())) << where;
        }
    }
    return counts;
}
} // namespace RefusedPairsTest

// The listing refuses only pairs the rule-out rules out (checked by the look at every diagonal), and
// most pairs that share a word by chance: on reads of a genome with repeats, contig-long items,
// dovetails of few runs at either end and on either strand, words met by chance near an end or
// inside, a word several times in an item, dovetails through a stretch of a short period (many runs
// of few keys), items shorter than the overlaps few runs allow held inside another, items with
// ambiguity codes, and items whose Ns make more runs than the rule-out weighs, at each staged score.
TEST(SharedWordPairs, RefusesOnlyPairsTheRuleOutRulesOut)
{
    using RefusedPairsTest::CheckRefusals;
    struct Stage {
        std::int32_t wordLength;
        std::int32_t score;
    } stages[] = {{16, 9978}, {14, 9975}, {12, 9970}};
    std::string genome = RandomBases(24000, 71);
    const std::string repeat = RandomBases(400, 72);
    for (const std::size_t at : {2000, 9000, 15500, 21000})
        genome.replace(at, repeat.size(), repeat);
    std::vector<std::string> reads;
    for (const SimulatedRead& read : SimulateReads(genome, 4.0, 4.0, 73))
        reads.push_back(read.bases);
    std::vector<std::string> withContigs(reads.begin(), reads.begin() + std::ptrdiff_t(reads.size() / 2));
    for (std::size_t start = 0; start + 9000 <= genome.size(); start += 5000)
        withContigs.push_back(genome.substr(start, 9000));
    for (const std::string& other : {RandomBases(12000, 74), RandomBases(15000, 75)})
        withContigs.push_back(other);

    // Pairs of few runs: dovetails of 20 to 60 bases with an error or none, a word of the first met
    // in the second this far from an end, a word twice, short items inside long ones.
    std::vector<std::string> few;
    unsigned seed = 7000;
    for (std::size_t shared = 20; shared <= 60; shared += 4)
        for (const std::size_t chanceAt : {std::size_t(0), std::size_t(3), std::size_t(30), std::size_t(200)})
            for (const bool otherStrand : {false, true}) {
                std::string first = RandomBases(500, ++seed);
                std::string second = RandomBases(450, seed + 40000);
                second.replace(0, shared, WithMismatches(first.substr(first.size() - shared), 0, shared, shared > 30));
                if (chanceAt > 0) {
                    const std::string word = first.substr(chanceAt, 16);
                    second.replace(second.size() - chanceAt - 16, 16, word);
                    if (chanceAt == 200)
                        first.replace(300, 16, word); // twice in the first
                }
                few.push_back(first);
                few.push_back(otherStrand ? ReverseComplement(second) : second);
            }
    for (const std::size_t length : {24, 30, 36, 44, 60}) {
        const std::string host = RandomBases(700, ++seed);
        few.push_back(host);
        few.push_back(host.substr(300, length));
        few.push_back(ReverseComplement(host.substr(100, length)));
    }
    // A dovetail through a stretch of a short period: its words are a few keys, each met many times
    // in both, and the runs on its diagonal are many more than the keys.
    for (const std::size_t period : {5, 8, 13})
        for (const std::size_t shared : {48, 60, 90}) {
            const std::string unit = RandomBases(period, ++seed);
            std::string stretch;
            while (stretch.size() < shared)
                stretch += unit;
            stretch.resize(shared);
            few.push_back(RandomBases(500, ++seed) + stretch);
            few.push_back(stretch + RandomBases(450, ++seed));
            // And a short item of the stretch, held inside a read's longer stretch.
            std::string longer;
            while (longer.size() < 2 * shared)
                longer += unit;
            const std::string before = RandomBases(300, ++seed);
            few.push_back(before + longer + RandomBases(300, ++seed));
            few.push_back(stretch);
        }
    // Items sharing five Ns in a row amid the same bases, 1,024 spellings for each word over them:
    // more runs than the rule-out weighs, so the pair is compared; a long item makes the count of
    // runs an overlap may need that high.
    {
        const std::string left = RandomBases(20, seed + 1);
        const std::string block = left + "NNNNN" + RandomBases(20, seed + 2);
        few.push_back(RandomBases(40, seed + 3) + block + RandomBases(35, seed + 4));
        few.push_back(RandomBases(35, seed + 5) + block + RandomBases(40, seed + 6));
        few.push_back(RandomBases(30000, seed + 7));
    }
    std::string withCodes = few[0];
    withCodes[withCodes.size() - 10] = 'R';
    withCodes[withCodes.size() - 30] = 'N';
    few.push_back(withCodes);

    std::size_t refused = 0;
    std::size_t listed = 0;
    for (const Stage& stage : stages)
        for (const auto& [name, letters] : {std::make_pair("reads", reads), std::make_pair("reads and contigs", withContigs),
                                            std::make_pair("few runs", few)}) {
            const auto counts = CheckRefusals(letters, stage.wordLength, stage.score, name);
            refused += counts.refused;
            listed += counts.listed;
        }
    EXPECT_GT(refused, listed / 2);
    EXPECT_GT(listed, 1000u);
}
