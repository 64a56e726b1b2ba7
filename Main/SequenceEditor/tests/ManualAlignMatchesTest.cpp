// The manual alignment's search: which orientations each algorithm tries, the first of equal
// scores winning, the values kept per match and their order by identity, a cancel keeping what was
// found; the recount of a previewed pair column by column; the texts of a match row.
#include "Main/SequenceEditor/ManualAlignMatches.h"

#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/ContigModel/CPersistentAlignmentData.h"
#include "Main/ContigModel/tests/ContigTestSupport.h"
#include "Main/ProjectRecords/tests/ScratchProjectDatabase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <stdexcept>
#include <utility>
#include <string>
#include <vector>

namespace {

using namespace ContigTest;
using Held = HXCounted<CPersistentAlignment>;

// A comparer that answers from a table keyed by whether the candidate came reversed and the
// second sequence's letters as compared, and records what it was asked.
struct ScriptedComparer {
    using Key = std::pair<bool, std::string>;
    std::vector<std::uint8_t> firstForward;
    std::map<Key, ManualComparison> answers;
    std::vector<Key> asked;

    ManualComparer Make()
    {
        return [this](std::int16_t, const std::vector<std::uint8_t>& first, const void*, bool, const std::vector<std::uint8_t>& second) {
            const Key key{first != firstForward, Decode(second)};
            asked.push_back(key);
            const auto at = answers.find(key);
            return at == answers.end() ? ManualComparison{} : at->second;
        };
    }
};

ManualComparison Overlap(std::int32_t score, std::int32_t offset2, std::int32_t overlap, std::int32_t mismatches, std::int32_t gaps)
{
    ManualComparison c;
    c.overlaps = true;
    c.score = score;
    c.offset2 = offset2;
    c.overlap = overlap;
    c.joinedLength = 100 + overlap;
    c.mismatches = mismatches;
    c.gaps = gaps;
    return c;
}

} // namespace

TEST(ManualAlignment, IdentityAndRowTexts)
{
    EXPECT_EQ(MatchIdentity(0, 3, 3), 10000) << "an empty overlap";
    EXPECT_EQ(MatchIdentity(1000, 10, 3), 9870);
    EXPECT_EQ(IdentityPercentText(9876), "98.76");
    EXPECT_EQ(IdentityPercentText(9805), "98.05");
    EXPECT_EQ(IdentityPercentText(10000), "100.00");

    CAlignmentList matches(MatchValue::kCount);
    Held item = ItemOf("ACGT");
    matches.Append(item.Get());
    const struct {
        std::int32_t overlap, mismatches, gaps, length, estimate;
        MatchRowTexts texts;
    } cases[] = {
        {2500, 19, 12, 12345, 1, {"\xC5" "98", "\xC5" "2,500", "\xC5" "19", "\xC5" "12", "\xC5" "12,345"}},
        {2500, 19, 12, 12345, 0, {"98", "2,500", "19", "12", "12,345"}},
        {0, 0, 0, 800, 0, {"100", "0", "0", "0", "800"}},
    };
    for (const auto& c : cases) {
        matches.SetItemValue(1, MatchValue::kOverlap, c.overlap);
        matches.SetItemValue(1, MatchValue::kMismatches, c.mismatches);
        matches.SetItemValue(1, MatchValue::kGaps, c.gaps);
        matches.SetItemValue(1, MatchValue::kJoinedLength, c.length);
        matches.SetItemValue(1, MatchValue::kEstimate, c.estimate);
        const MatchRowTexts texts = MatchRowTextsFor(matches, 1);
        EXPECT_EQ(texts.identity, c.texts.identity);
        EXPECT_EQ(texts.overlap, c.texts.overlap);
        EXPECT_EQ(texts.mismatches, c.texts.mismatches);
        EXPECT_EQ(texts.gaps, c.texts.gaps);
        EXPECT_EQ(texts.length, c.texts.length);
    }
}

// Clean Data (1) tries four orientations per item, Dirty Data (0) and Large Gap (2) the two with
// the candidate forward; the best score wins, the first of equal ones; items without an overlap
// are no matches; the matches go by identity, best first.
TEST(ManualAlignment, TheSearchTriesTheAlgorithmsOrientationsAndKeepsTheBest)
{
    CAlignmentList candidates;
    // "TTAACCGG" and "TGTAATCC" are the reverse complements of the second and third items.
    Held candidate = ItemOf("ACGTACGTAA"), tie = ItemOf("CCGGTTAA"), reversed = ItemOf("GGATTACA"), none = ItemOf("TTTT");
    for (Held* item : {&candidate, &tie, &reversed, &none})
        candidates.Append(item->Get());

    for (std::int16_t algorithm : {std::int16_t(0), std::int16_t(1), std::int16_t(2)}) {
        SCOPED_TRACE(algorithm);
        ScriptedComparer scripted;
        scripted.firstForward = candidate->GetData()->GetKeptBases();
        using K = ScriptedComparer::Key;
        // The tie: forward and item-reversed score the same; forward is kept.
        scripted.answers[K{false, "CCGGTTAA"}] = Overlap(50, 4, 6, 1, 0);
        scripted.answers[K{false, "TTAACCGG"}] = Overlap(50, 1, 6, 0, 0);
        // The other: only with the candidate reversed, best with both reversed.
        scripted.answers[K{true, "GGATTACA"}] = Overlap(40, -2, 8, 0, 0);
        scripted.answers[K{true, "TGTAATCC"}] = Overlap(60, -3, 8, 0, 0);
        ManualSearch search;
        search.candidates = &candidates;
        search.candidate = 1;
        search.algorithm = algorithm;
        search.compare = scripted.Make();
        CAlignmentList matches(MatchValue::kCount);
        std::vector<std::shared_ptr<OverlapList>> results;
        ASSERT_TRUE(FindManualMatches(search, matches, results));
        const std::size_t perItem = algorithm == 1 ? 4 : 2;
        EXPECT_EQ(scripted.asked.size(), 3 * perItem) << "the candidate itself is not compared";
        for (const K& key : scripted.asked)
            if (algorithm != 1) {
                EXPECT_FALSE(key.first) << "only the candidate forward";
            }
        ASSERT_EQ(matches.GetCount(), algorithm == 1 ? 2 : 1);
        EXPECT_EQ(results.size(), std::size_t(matches.GetCount()));
        // The reversed item's 8 of 8 beats the tie's 5 of 6.
        const std::int32_t tieRow = matches.IndexOf(tie.Get());
        ASSERT_GT(tieRow, 0);
        EXPECT_EQ(matches.GetItemValue(tieRow, MatchValue::kMatchComplemented), 0) << "equal scores: forward";
        EXPECT_EQ(matches.GetItemValue(tieRow, MatchValue::kStartsAfter), 4);
        EXPECT_EQ(matches.GetItemValue(tieRow, MatchValue::kStartsBefore), 0);
        EXPECT_EQ(matches.GetItemValue(tieRow, MatchValue::kIdentity), MatchIdentity(6, 1, 0));
        EXPECT_EQ(matches.GetItemValue(tieRow, MatchValue::kEstimate), 1);
        if (algorithm == 1) {
            EXPECT_EQ(matches.GetAt(1), reversed.Get()) << "best identity first";
            EXPECT_EQ(matches.GetItemValue(1, MatchValue::kMatchComplemented), 1);
            EXPECT_EQ(matches.GetItemValue(1, MatchValue::kCandidateComplemented), 1);
            EXPECT_EQ(matches.GetItemValue(1, MatchValue::kStartsBefore), 3);
            EXPECT_EQ(matches.GetItemValue(1, MatchValue::kStartsAfter), 0);
            EXPECT_EQ(matches.GetItemValue(1, MatchValue::kIdentity), 10000);
        }
        EXPECT_EQ(matches.IndexOf(none.Get()), -1) << "no overlap, no match";
    }
}

TEST(ManualAlignment, ACancelledSearchKeepsWhatItFound)
{
    CAlignmentList candidates;
    std::vector<Held> items{ItemOf("ACGTACGT"), ItemOf("CCGG"), ItemOf("CCTT"), ItemOf("CCAA")};
    for (Held& item : items)
        candidates.Append(item.Get());
    int asked = 0;
    ManualSearch search;
    search.candidates = &candidates;
    search.candidate = 1;
    search.algorithm = 0;
    search.cancelled = [&] { return ++asked > 2; };
    search.compare = [](std::int16_t, const std::vector<std::uint8_t>&, const void*, bool, const std::vector<std::uint8_t>&) {
        return Overlap(10, 0, 4, 0, 0);
    };
    CAlignmentList matches(MatchValue::kCount);
    std::vector<std::shared_ptr<OverlapList>> results;
    EXPECT_FALSE(FindManualMatches(search, matches, results));
    EXPECT_EQ(matches.GetCount(), 2) << "the two items compared before the cancel";
    // A comparison that fails ends the search the same way.
    search.cancelled = nullptr;
    search.compare = [](std::int16_t, const std::vector<std::uint8_t>&, const void*, bool, const std::vector<std::uint8_t>&) -> ManualComparison {
        throw std::runtime_error("index");
    };
    EXPECT_FALSE(FindManualMatches(search, matches, results));
    EXPECT_EQ(matches.GetCount(), 0);
}

// The real Clean Data comparison finds a read that continues the candidate, and one that does so
// reverse-complemented.
TEST(ManualAlignment, TheCleanDataSearchFindsOverlappingReads)
{
    const std::string genome = "ATGGCGTACGTTAGCCTAGGCTTACGATCGATCGGCTAGCTAGGATCCGATCGTAGCTAGCTAGGCTAACGTTAGCATCGATGCA"
                               "TCGATCGGATCGATTCGGCTAGCATCGACTGACTAGCTAGCATCGGCTAGGCTAGCATCGATCGATGCATGCTAGCTAG";
    Held left = ItemOf(genome.substr(0, 110)), right = ItemOf(genome.substr(50, 110));
    std::string flipped = genome.substr(50, 110);
    std::reverse(flipped.begin(), flipped.end());
    for (char& c : flipped)
        c = c == 'A' ? 'T' : c == 'T' ? 'A' : c == 'C' ? 'G' : 'C';
    Held reversed = ItemOf(flipped), unrelated = ItemOf(std::string(110, 'A'));
    for (Held* other : {&right, &reversed}) {
        CAlignmentList candidates{left, *other, unrelated};
        ManualSearch search;
        search.candidates = &candidates;
        search.candidate = 1;
        search.algorithm = 1;
        CAlignmentList matches(MatchValue::kCount);
        std::vector<std::shared_ptr<OverlapList>> results;
        ASSERT_TRUE(FindManualMatches(search, matches, results));
        ASSERT_EQ(matches.GetCount(), 1);
        EXPECT_EQ(matches.GetAt(1), other->Get());
        EXPECT_EQ(matches.GetItemValue(1, MatchValue::kMatchComplemented), other == &reversed ? 1 : 0);
        EXPECT_EQ(matches.GetItemValue(1, MatchValue::kOverlap), 60);
        EXPECT_EQ(matches.GetItemValue(1, MatchValue::kJoinedLength), 160);
        EXPECT_EQ(matches.GetItemValue(1, MatchValue::kIdentity), 10000);
        EXPECT_EQ(matches.GetItemValue(1, MatchValue::kStartsAfter) - matches.GetItemValue(1, MatchValue::kStartsBefore),
                  other == &reversed && matches.GetItemValue(1, MatchValue::kCandidateComplemented) ? -50 : 50);
    }
}

// Over the overlap of the two children: a gap (":") on either side counts as a gap, N against N or
// two codes sharing a base as ambiguous, other differences as mismatches; two ambiguous columns
// and one mismatch show one mismatch, seven ambiguous columns two.
TEST(ManualAlignment, TheRecountWalksTheOverlapColumnByColumn)
{
    const struct {
        const char* a;
        std::int32_t bOffset;
        const char* b;
        JoinCounts expected;
        std::int32_t shown;
    } cases[] = {
        {"ACGTACGT", 4, "ACGTTTTT", {4, 12, 0, 0, 0}, 0},
        {"ACGTACGT", 2, "GTNAGNCC", {6, 10, 0, 1, 2}, 1},
        {"ACGTNNNNNNN", 4, "NNNNNNN", {7, 11, 0, 0, 7}, 2},
        {"ACGTACGT", 2, "G:ACTC", {6, 8, 1, 2, 0}, 2},
        {"ACGTACGT", 2, "GTRCGT", {6, 8, 0, 0, 1}, 0},
        {"ACGT", 6, "ACGT", {0, 10, 0, 0, 0}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.b);
        Held contig = Held::Adopt(new CPersistentAlignment(ScratchProjectDatabase(), 2, false));
        Held a = ItemOf(c.a), b = ItemOf(c.b, c.bOffset);
        contig->AddChild(a.Get(), 100000, false);
        contig->AddChild(b.Get(), 100000, false);
        (void)contig->GetChildExtent();
        const JoinCounts n = CountJoinedPair(*contig);
        EXPECT_EQ(n.overlap, c.expected.overlap);
        EXPECT_EQ(n.length, c.expected.length);
        EXPECT_EQ(n.gaps, c.expected.gaps);
        EXPECT_EQ(n.mismatches, c.expected.mismatches);
        EXPECT_EQ(n.ambiguous, c.expected.ambiguous);
        EXPECT_EQ(n.ShownMismatches(), c.shown);
    }
}

// The preview recounts the match's values on a contig of copies (the estimate mark goes), and the
// join makes the pair one contig in their folder under the chosen name.
TEST(ManualAlignment, APreviewRecountsAndTheJoinMakesTheContig)
{
    const std::string genome = "GATTACAGGCTTACCGATCGGCTAAGCTTGCATGCCTGCAGGTCGACTCTAGAGGATCCCCGGGTACCATCGGATCGATTCGGCTAGCATCGACTG";
    Held folder = Held::Adopt(CPersistentAlignment::CreateItemForData(
        HXCounted<CPersistentAlignmentData>::Adopt(CPersistentAlignmentData::NewForKind(nullptr, 1, false)).Get()));
    Held left = ItemOf(genome.substr(0, 60)), right = ItemOf(genome.substr(30));
    left->Rename("left", false);
    right->Rename("right", false);
    folder->AddChild(left.Get(), 100000, false);
    folder->AddChild(right.Get(), 100000, false);
    CAlignmentList candidates{left, right};
    ManualSearch search;
    search.candidates = &candidates;
    search.candidate = 1;
    search.algorithm = 1;
    CAlignmentList matches(MatchValue::kCount);
    std::vector<std::shared_ptr<OverlapList>> results;
    ASSERT_TRUE(FindManualMatches(search, matches, results));
    ASSERT_EQ(matches.GetCount(), 1);
    EXPECT_EQ(MatchRowTextsFor(matches, 1).identity.front(), '\xC5') << "an estimate first";

    const ManualPreview preview = BuildManualPreview(*left, matches, 1, results[0].get());
    ASSERT_TRUE(preview.contig);
    EXPECT_EQ(preview.contig->CountChildren(), 2);
    EXPECT_EQ(preview.contig->GetChild(1), preview.matchCopy.Get()) << "the match's copy first";
    EXPECT_EQ(preview.candidateStart, 0);
    EXPECT_EQ(preview.matchStart, 30);
    EXPECT_EQ(matches.GetItemValue(1, MatchValue::kOverlap), 30);
    EXPECT_EQ(matches.GetItemValue(1, MatchValue::kJoinedLength), std::int32_t(genome.size()));
    EXPECT_EQ(matches.GetItemValue(1, MatchValue::kMismatches), 0);
    EXPECT_EQ(matches.GetItemValue(1, MatchValue::kEstimate), 0);
    EXPECT_EQ(MatchRowTextsFor(matches, 1).identity, "100") << "no estimate mark once previewed";
    EXPECT_EQ(left->GetParent(), folder.Get()) << "the items themselves are untouched";

    Held joined = JoinManualPair(*left, matches, 1, results[0].get(), "Joined 1");
    ASSERT_TRUE(joined);
    EXPECT_EQ(joined->GetName(), "Joined 1");
    EXPECT_EQ(joined->GetParent(), folder.Get());
    EXPECT_EQ(joined->CountChildren(), 2);
    EXPECT_EQ(left->GetParent(), joined.Get());
    EXPECT_EQ(Decode(joined->GetData()->GetKeptBases()), genome);
}
