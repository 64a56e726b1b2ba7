// Alignment data: storage access, trimming and numbering, insertion and deletion with their
// per-base arrays, gap columns, reversal and the consensus methods, on items held in memory.
#include "Main/ContigModel/CPersistentAlignmentData.h"

#include "ContigTestSupport.h"
#include "Main/ContigModel/ProjectConsensusMethod.h"
#include "Main/ContigModel/BaseCodes.h"
#include "Main/ObjectStore/CException.h"
#include "Main/Preferences/SharedRunFlags.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <numeric>
#include <random>

using namespace ContigTest;

namespace {

using Data = HXCounted<CPersistentAlignmentData>;

std::vector<std::uint8_t> Confidences(const CPersistentAlignmentData& data)
{
    std::vector<std::uint8_t> values(std::size_t(data.GetDBRecord()->GetConfidenceCount()));
    data.ReadConfidences(0, std::int32_t(values.size()), values.data(), true);
    return values;
}

std::vector<std::uint16_t> Traces(const CPersistentAlignmentData& data)
{
    std::vector<std::uint16_t> values(std::size_t(data.GetDBRecord()->GetTracePositionCount()));
    data.ReadTracePositions(values.data(), 0, std::int32_t(values.size()), true);
    return values;
}

void SetTraces(CPersistentAlignmentData& data, std::vector<std::uint16_t> values)
{
    data.SetTracePositions(values.data(), std::int32_t(values.size()), true);
}

// A contig whose children are the given fragments, with its length and consensus computed.
Data Contig(const std::vector<Data>& fragments)
{
    auto contig = Data::Adopt(CPersistentAlignmentData::NewForKind(nullptr, 2, false));
    for (const Data& fragment : fragments)
        contig->AddChild(fragment.Get(), 100000);
    contig->RecomputeContigLength();
    return contig;
}

TEST(AlignmentData, ReadsAndWritesOutsideTheSequenceChangeNothing)
{
    Data fragment = Fragment(nullptr, "ACGTACGTAC");
    std::uint8_t buffer[4] = {};
    EXPECT_FALSE(fragment->ReadBases(buffer, -1, 2, false));
    EXPECT_FALSE(fragment->ReadBases(buffer, 8, 3, false));
    EXPECT_TRUE(fragment->ReadBases(buffer, 10, 0, false));
    const std::uint8_t codes[2] = {8, 8};
    EXPECT_FALSE(fragment->WriteBases(codes, 9, 2, false));
    EXPECT_FALSE(fragment->WriteBases(codes, 0, -1, false));
    EXPECT_TRUE(fragment->WriteBases(codes, 0, 0, false));
    EXPECT_EQ(Kept(*fragment), "ACGTACGTAC");
    EXPECT_EQ(fragment->GetBaseAt(10, false), 0);
    EXPECT_EQ(fragment->GetChildData(0), nullptr);
    EXPECT_EQ(fragment->GetChildData(1), nullptr);

    std::uint8_t padded[6];
    fragment->ReadBasesPadded(padded, -2, 6);
    EXPECT_EQ(std::vector<std::uint8_t>(padded, padded + 6), (std::vector<std::uint8_t>{0, 0, 1, 2, 4, 8}));
}

TEST(AlignmentData, ShortPerBaseArraysFromOutsideFilesReadAsZeros)
{
    Data fragment = Fragment(nullptr, "ACGTACGT");
    const std::uint8_t three[3] = {30, 31, 32};
    fragment->GetDBRecord()->SetConfidences(three, 3);
    const std::uint16_t two[2] = {100, 110};
    fragment->GetDBRecord()->SetTracePositions(two, 2);
    std::uint8_t values[8];
    fragment->ReadConfidences(0, 8, values, false);
    EXPECT_EQ(std::vector<std::uint8_t>(values, values + 8), (std::vector<std::uint8_t>{30, 31, 32, 0, 0, 0, 0, 0}));
    std::uint16_t positions[4];
    fragment->ReadTracePositions(positions, 1, 4, false);
    EXPECT_EQ(std::vector<std::uint16_t>(positions, positions + 4), (std::vector<std::uint16_t>{110, 0, 0, 0}));
    // Inserting past the end of the short trace array keeps it one value per base up to the edit.
    bool changed = false;
    EXPECT_EQ(fragment->InsertBases(255, nullptr, 6, 1, changed, false, nullptr, false), 0);
    EXPECT_EQ(Traces(*fragment).size(), 7u);
}

TEST(AlignmentData, WriteConfidencesMergesIntoTheStoredArray)
{
    Data fragment = Fragment(nullptr, "ACGTACGTACGTACG");
    const std::uint8_t five[5] = {1, 2, 3, 4, 5};
    fragment->WriteConfidences(five, 10, 5, false);
    EXPECT_EQ(Confidences(*fragment), (std::vector<std::uint8_t>{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 4, 5}));
    std::vector<std::uint8_t> twelve(12, 9);
    fragment->GetDBRecord()->SetConfidences(twelve.data(), 12);
    fragment->WriteConfidences(five, 10, 5, false);
    EXPECT_EQ(Confidences(*fragment), (std::vector<std::uint8_t>{9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 1, 2, 3, 4, 5}));
    fragment->WriteConfidences(nullptr, 0, 0, false);
    EXPECT_FALSE(fragment->HasConfidences());
}

TEST(AlignmentData, NotesDropTrailingZerosAndAppend)
{
    Data fragment = Fragment(nullptr, "AC");
    fragment->SetNotes("abc\0\0", 5);
    EXPECT_EQ(fragment->GetNotes(), "abc");
    fragment->AppendNotes("de\0", 3);
    EXPECT_EQ(fragment->GetNotes(), "abcde");
    fragment->SetNotes("\0\0", 2);
    EXPECT_EQ(fragment->GetNotes(), "");
    const unsigned char name[] = "\x0a" "a b:c;d.ab";
    fragment->SetName(name);
    EXPECT_EQ(fragment->GetFileSafeName(), "a_b_c_d.ab");
}

TEST(AlignmentData, TrimOffsetFollowsTheStrand)
{
    Data fragment = Fragment(nullptr, std::string(100, 'A'));
    CDBAlignment& record = *fragment->GetDBRecord();
    record.SetTrimStart(10);
    record.SetTrimmedLength(70);
    EXPECT_EQ(fragment->GetTrimOffset(), 10);
    fragment->SetComplementedFlag(1);
    EXPECT_EQ(fragment->GetTrimOffset(), 20);
    EXPECT_EQ(record.GetTrimStart(), 10);
    fragment->SetComplementedFlag(0);

    EXPECT_EQ(fragment->TrimRange(3, 8), 3);
    EXPECT_EQ(fragment->TrimRange(60, 80), 60);
    EXPECT_EQ(record.GetTrimmedLength(), 70);
    fragment->TrimRange(0, 5);
    EXPECT_EQ(record.GetTrimStart(), 15);
    EXPECT_EQ(record.GetTrimmedLength(), 65);
    fragment->TrimRange(55, 65);
    EXPECT_EQ(record.GetTrimStart(), 15);
    EXPECT_EQ(record.GetTrimmedLength(), 55);
}

TEST(AlignmentData, NumbersWithoutAReferenceCountFromTheOrigin)
{
    Data fragment = Fragment(nullptr, std::string(40, 'C'));
    fragment->SetNumberingOrigin(10, 0);
    EXPECT_EQ(fragment->GetPosition(10), (CPosition{1, 0, 0}));
    EXPECT_EQ(fragment->GetPosition(9).baseIndex, -1);
    EXPECT_EQ(fragment->GetPosition(0).baseIndex, -10);
    EXPECT_EQ(fragment->ParsePosition("1", false, 0), 10);
    EXPECT_EQ(fragment->ParsePosition("-1", false, 0), 9);
    EXPECT_EQ(fragment->ParsePosition("", false, 0), 10);
    EXPECT_EQ(fragment->ParsePosition("0", false, 0), 10);
    fragment->GetDBRecord()->SetNumberingReversed(true); // numbers descend
    EXPECT_EQ(fragment->GetPosition(11).baseIndex, -1);
    EXPECT_EQ(fragment->GetPosition(9).baseIndex, 2);
}

TEST(AlignmentData, ReferenceGapsAreNumberedAfterTheirBaseAndReadBack)
{
    Data reference = Fragment(nullptr, "ACGTA:::CGTAC");
    reference->SetReferenceSequence(true);
    EXPECT_EQ(reference->GetPosition(4), (CPosition{5, 0, 0}));
    EXPECT_EQ(reference->GetPosition(5), (CPosition{5, 1, 0}));
    EXPECT_EQ(reference->GetPosition(6), (CPosition{5, 2, 0}));
    EXPECT_EQ(reference->GetPosition(7), (CPosition{5, 3, 0}));
    EXPECT_EQ(reference->GetPosition(8), (CPosition{6, 0, 0}));
    for (std::int32_t index = 0; index < reference->GetStoredLength(false); ++index) {
        const std::string text = FormatBasePosition(reference->GetPosition(index), false);
        EXPECT_EQ(reference->ParsePosition(text, false, 0), index) << text;
    }
    EXPECT_EQ(reference->ParsePosition("5.2", false, 0), 6);
    EXPECT_EQ(reference->ParsePosition("5.7", false, 0), -1);
    EXPECT_EQ(reference->ParsePosition("5.7", true, 0), 4);
}

TEST(AlignmentData, NegativeNumbersWithGapIndexesReadBackAsWritten)
{
    // Printed "-5.2" and typed "-5.-2" name the same position.
    Data fragment = Fragment(nullptr, "ACGT");
    const std::int32_t written = fragment->ParsePosition("-5.2", false, 0);
    EXPECT_EQ(fragment->ParsePosition("-5.-2", false, 0), written);
    EXPECT_EQ(FormatBasePosition(CPosition{-5, -2, 0}, false), "-5.2");
}

TEST(AlignmentData, CircularReferenceFindsNumbersNearTheHint)
{
    Data reference = Fragment(nullptr, std::string(250, 'G'));
    reference->SetReferenceSequence(true);
    reference->SetCircularLength(100);
    EXPECT_EQ(reference->ParsePosition("3", false, 0), 2);
    EXPECT_EQ(reference->ParsePosition("3", false, 10), 102);
    EXPECT_EQ(reference->ParsePosition("3", false, 140), 202);
    Data shorter = Fragment(nullptr, std::string(150, 'G'));
    shorter->SetReferenceSequence(true);
    shorter->SetCircularLength(100);
    EXPECT_EQ(shorter->ParsePosition("3", false, 140), 2);
}

TEST(AlignmentData, InsertedBasesTakeInterpolatedOrSteppedTracePositions)
{
    Data fragment = Fragment(nullptr, "ACGT");
    SetTraces(*fragment, {100, 140, 160, 200});
    bool changed = false;
    const std::uint8_t three[3] = {1, 1, 1};
    ASSERT_EQ(fragment->InsertBases(255, three, 1, 3, changed, false, nullptr, false), 0);
    EXPECT_EQ(Traces(*fragment), (std::vector<std::uint16_t>{100, 110, 120, 130, 140, 160, 200}));
    EXPECT_EQ(Kept(*fragment), "AAAACGT");
    ASSERT_EQ(fragment->InsertBases(255, three, 0, 2, changed, false, nullptr, false), 0);
    EXPECT_EQ(Traces(*fragment)[0], 88);
    EXPECT_EQ(Traces(*fragment)[1], 94);
    ASSERT_EQ(fragment->InsertBases(255, three, 9, 1, changed, false, nullptr, false), 0);
    EXPECT_EQ(Traces(*fragment).back(), 206);

    Data low = Fragment(nullptr, "AC");
    SetTraces(*low, {4, 9});
    ASSERT_EQ(low->InsertBases(255, three, 0, 2, changed, false, nullptr, false), 0);
    EXPECT_EQ(Traces(*low), (std::vector<std::uint16_t>{4, 4, 4, 9}));
    EXPECT_EQ(low->InsertBases(255, three, 5, 1, changed, false, nullptr, false), 1);
    EXPECT_EQ(low->InsertBases(255, three, -1, 1, changed, false, nullptr, false), 1);
}

TEST(AlignmentData, InsertedBasesCarryTheEditMarkWhenAsked)
{
    Data fragment = Fragment(nullptr, "ACGT");
    bool changed = false;
    const std::uint8_t code = 8;
    ASSERT_EQ(fragment->InsertBases(0x40, &code, 2, 1, changed, false, nullptr, false), 0);
    EXPECT_EQ(fragment->GetBaseAt(2, false), 8 | 0x40);
    ASSERT_EQ(fragment->InsertBases(255, &code, 2, 1, changed, false, nullptr, false), 0);
    EXPECT_EQ(fragment->GetBaseAt(2, false), 8);
}

TEST(AlignmentData, InsertingAtTheFirstKeptBaseCanReplaceHiddenBases)
{
    Data fragment = Fragment(nullptr, "TTTTTACGTACGT");
    fragment->GetDBRecord()->SetTrimStart(5);
    fragment->GetDBRecord()->SetTrimmedLength(8);
    SetTraces(*fragment, {10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120, 130});
    bool changed = false;
    const std::uint8_t gg[2] = {4, 4};
    ASSERT_EQ(fragment->InsertBases(255, gg, 0, 2, changed, false, nullptr, true), 0);
    EXPECT_EQ(fragment->GetStoredLength(true), 13);
    EXPECT_EQ(fragment->GetDBRecord()->GetTrimStart(), 3);
    EXPECT_EQ(Kept(*fragment), "GGACGTACGT");
    EXPECT_EQ(AllBases(*fragment), "TTTGGACGTACGT");
    EXPECT_EQ(Traces(*fragment), (std::vector<std::uint16_t>{10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120, 130}));
}

TEST(AlignmentData, UntrimmedInsertionsWidenTheKeptPart)
{
    Data fragment = Fragment(nullptr, "TTACGTAA");
    fragment->GetDBRecord()->SetTrimStart(2);
    fragment->GetDBRecord()->SetTrimmedLength(4);
    bool changed = false;
    std::int32_t removed = -1;
    const std::uint8_t c = 2;
    ASSERT_EQ(fragment->InsertBases(255, &c, 8, 1, changed, true, &removed, false), 0);
    // The kept part grows over the new base; one hidden base between them goes, the other is
    // taken in (the widening counts the new base in the kept length before it measures the gap).
    EXPECT_EQ(removed, 1);
    EXPECT_EQ(AllBases(*fragment), "TTACGTAC");
    EXPECT_EQ(Kept(*fragment), "ACGTAC");
    ASSERT_EQ(fragment->InsertBases(255, &c, 0, 1, changed, true, &removed, false), 0);
    EXPECT_EQ(removed, 1);
    EXPECT_EQ(AllBases(*fragment), "CTACGTAC");
    EXPECT_EQ(Kept(*fragment), "CTACGTAC");
}

TEST(AlignmentData, DeletionsAcrossTheTrimEdgesMoveTheTrim)
{
    Data fragment = Fragment(nullptr, "TTTTTACGTACGTAA");
    fragment->GetDBRecord()->SetTrimStart(5);
    fragment->GetDBRecord()->SetTrimmedLength(8);
    bool changed = false;
    fragment->DeleteBases(3, 4, changed, true);
    EXPECT_EQ(fragment->GetDBRecord()->GetTrimStart(), 3);
    EXPECT_EQ(fragment->GetDBRecord()->GetTrimmedLength(), 6);
    EXPECT_EQ(Kept(*fragment), "GTACGT");

    Data reversed = Fragment(nullptr, std::string(20, 'A'));
    reversed->GetDBRecord()->SetTrimStart(3);
    reversed->GetDBRecord()->SetTrimmedLength(10);
    reversed->SetComplementedFlag(1);
    reversed->RemoveTrimmedEnds();
    EXPECT_EQ(reversed->GetStoredLength(true), 10);
    EXPECT_EQ(reversed->GetStoredLength(false), 10);
    EXPECT_EQ(reversed->GetTrimOffset(), 0);
}

TEST(AlignmentData, GapColumnsGoIntoSpanningChildrenAndMoveLaterOnes)
{
    Data first = Fragment(nullptr, "ACGTACGT", 0);
    Data second = Fragment(nullptr, "GTACGT", 2);
    Data third = Fragment(nullptr, "ACGT", 8);
    Data contig = Contig({first, second, third});
    ASSERT_EQ(contig->GetStoredLength(false), 12);
    contig->InsertGapColumns(2, 1);
    EXPECT_EQ(second->GetOffset(), 3);
    EXPECT_EQ(Kept(*second), "GTACGT");
    EXPECT_EQ(Kept(*first), "AC:GTACGT");
    EXPECT_EQ(third->GetOffset(), 9);
    contig->InsertGapColumns(4, 2);
    EXPECT_EQ(Kept(*second), "G::TACGT");
    EXPECT_EQ(contig->GetStoredLength(false), 15);
    EXPECT_THROW(contig->InsertGapColumns(16, 1), CException);
    EXPECT_EQ(contig->GetStoredLength(false), 15);

    contig->RemoveGapColumns(false, false);
    EXPECT_EQ(Kept(*first), "ACGTACGT");
    EXPECT_EQ(Kept(*second), "GTACGT");
    EXPECT_EQ(second->GetOffset(), 2);
    EXPECT_EQ(third->GetOffset(), 8);
    EXPECT_EQ(contig->GetStoredLength(false), 12);
}

TEST(AlignmentData, EmptyColumnsGoOnlyWhenAsked)
{
    Data first = Fragment(nullptr, "ACGT", 0);
    Data second = Fragment(nullptr, "ACGT", 6);
    Data contig = Contig({first, second});
    contig->RemoveGapColumns(true, false);
    EXPECT_EQ(second->GetOffset(), 6);
    contig->RemoveGapColumns(false, false);
    EXPECT_EQ(second->GetOffset(), 4);
}

// The column-by-column removal, through the public deletion: the reference the one-pass removal
// of RemoveGapColumns must match.
void RemoveGapColumnsOneByOne(CPersistentAlignmentData& contig)
{
    std::vector<CPersistentAlignmentData*> children;
    for (std::int32_t i = 1; i <= contig.GetChildCount(); ++i)
        children.push_back(contig.GetChildData(i));
    std::int64_t first = INT32_MAX, last = INT32_MIN;
    for (CPersistentAlignmentData* child : children) {
        first = std::min<std::int64_t>(first, child->GetOffset());
        last = std::max<std::int64_t>(last, std::int64_t(child->GetOffset()) + child->GetStoredLength(false) - 1);
    }
    std::vector<std::uint8_t> mask(std::size_t(last - first + 1), 0);
    for (CPersistentAlignmentData* child : children) {
        const std::vector<std::uint8_t> kept = child->GetKeptBases();
        for (std::size_t i = 0; i < kept.size(); ++i)
            mask[std::size_t(child->GetOffset() - first) + i] |= std::uint8_t(kept[i] & 0x1F);
    }
    std::vector<std::int64_t> starts;
    for (CPersistentAlignmentData* child : children)
        starts.push_back(child->GetOffset());
    bool changed = false;
    for (std::int64_t h = last; h >= first; --h) {
        const std::uint8_t value = mask[std::size_t(h - first)];
        if (value != 16 && value != 0)
            continue;
        if (h >= 0 && h < contig.GetStoredLength(false))
            contig.DeleteBases(std::int32_t(h), 1, changed, false);
        for (std::size_t c = 0; c < children.size(); ++c) {
            const std::int64_t m = h - starts[c];
            if (m >= 0 && m < children[c]->GetStoredLength(false)) {
                children[c]->DeleteBases(std::int32_t(m), 1, changed, false);
            } else if (m < 0 && h >= 0) {
                children[c]->SetOffset(children[c]->GetOffset() - 1);
                starts[c] -= 1;
            }
        }
    }
}

// Gap columns are removed in one pass; the bases, offsets, trims, confidences and trace
// positions of every member and of the contig come out as removing them one by one gave, on
// random contigs with hidden ends, complemented members and members left of column 0.
TEST(AlignmentData, GapColumnsGoInOnePassAsTheyWentOneByOne)
{
    std::mt19937 random(37);
    for (int round = 0; round < 60; ++round) {
        SCOPED_TRACE(round);
        auto build = [&, seed = random()]() {
            std::mt19937 make(seed);
            std::vector<Data> fragments;
            const int count = 2 + int(make() % 6);
            for (int f = 0; f < count; ++f) {
                std::string letters;
                const int length = 1 + int(make() % 40);
                for (int i = 0; i < length; ++i)
                    letters.push_back(make() % 3 == 0 ? ':' : "ACGT"[make() % 4]);
                Data fragment = Fragment(nullptr, letters, int(make() % 50) - 5);
                std::vector<std::uint8_t> values(letters.size());
                std::vector<std::uint16_t> traces(letters.size());
                for (std::size_t i = 0; i < values.size(); ++i) {
                    values[i] = std::uint8_t(make() % 60);
                    traces[i] = std::uint16_t(10 * i + 3);
                }
                fragment->GetDBRecord()->SetConfidences(values.data(), std::int32_t(values.size()));
                if (make() % 2)
                    SetTraces(*fragment, traces);
                if (make() % 3 == 0)
                    fragment->SetComplementedFlag(1);
                if (length > 4 && make() % 2)
                    (void)fragment->TrimRange(0, 1 + int(make() % 2));
                if (fragment->GetStoredLength(false) > 4 && make() % 2)
                    (void)fragment->TrimRange(fragment->GetStoredLength(false) - 1, fragment->GetStoredLength(false));
                fragments.push_back(fragment);
            }
            Data contig = Contig(fragments);
            return std::pair{contig, fragments};
        };
        auto [fast, fastFragments] = build();
        auto [reference, referenceFragments] = build();
        fast->RemoveGapColumns(false, false);
        RemoveGapColumnsOneByOne(*reference);
        EXPECT_EQ(AllBases(*fast), AllBases(*reference));
        EXPECT_EQ(fast->GetStoredLength(false), reference->GetStoredLength(false));
        for (std::size_t f = 0; f < fastFragments.size(); ++f) {
            SCOPED_TRACE(f);
            const CPersistentAlignmentData& a = *fastFragments[f];
            const CPersistentAlignmentData& b = *referenceFragments[f];
            EXPECT_EQ(AllBases(a), AllBases(b));
            EXPECT_EQ(Kept(a), Kept(b));
            EXPECT_EQ(a.GetOffset(), b.GetOffset());
            EXPECT_EQ(a.GetTrimOffset(), b.GetTrimOffset());
            EXPECT_EQ(a.GetStoredLength(false), b.GetStoredLength(false));
            EXPECT_EQ(Confidences(a), Confidences(b));
            EXPECT_EQ(Traces(a), Traces(b));
        }
    }
}

// A pass over the contig and every member for each gap column would make a contig with one long
// gap take time that grows with the square of its length (100,000 columns 1.4 s, 200,000 4.8 s,
// 16 million past 300 s).
TEST(AlignmentData, ALongGapGoesAtOnce)
{
    const std::int32_t gap = 1'000'000;
    Data left = Fragment(nullptr, "ACGTACGT" + std::string(std::size_t(gap), ':') + "TTGG", 0);
    Data right = Fragment(nullptr, "CCAA", gap + 8);
    Data contig = Contig({left, right});
    contig->RemoveGapColumns(false, false);
    EXPECT_EQ(Kept(*left), "ACGTACGTTTGG");
    EXPECT_EQ(right->GetOffset(), 8);
    EXPECT_EQ(contig->GetStoredLength(false), 12);
}

TEST(AlignmentData, StripShortGapsKeepsLongRuns)
{
    Data fragment = Fragment(nullptr, "AC:::GT" + std::string(12, ':') + "TA");
    std::vector<std::uint8_t> confidences(21);
    std::iota(confidences.begin(), confidences.end(), std::uint8_t(1));
    fragment->GetDBRecord()->SetConfidences(confidences.data(), 21);
    std::vector<std::uint16_t> traces(21);
    std::iota(traces.begin(), traces.end(), std::uint16_t(100));
    SetTraces(*fragment, traces);
    fragment->StripShortGaps();
    EXPECT_EQ(Kept(*fragment), "ACGT" + std::string(12, ':') + "TA");
    EXPECT_EQ(Confidences(*fragment).size(), 18u);
    EXPECT_EQ(Confidences(*fragment)[2], 6);
    EXPECT_EQ(Traces(*fragment)[2], 105);
    fragment->StripGaps();
    EXPECT_EQ(Kept(*fragment), "ACGTTA");
    EXPECT_EQ(Traces(*fragment).size(), 6u);
}

TEST(AlignmentData, ReverseComplementMirrorsChildrenAndTheirArrays)
{
    Data child = Fragment(nullptr, std::string(10, 'A') + std::string(20, 'C'), 10);
    std::vector<std::uint8_t> confidences(30);
    std::iota(confidences.begin(), confidences.end(), std::uint8_t(0));
    child->GetDBRecord()->SetConfidences(confidences.data(), 30);
    Data filler = Fragment(nullptr, std::string(100, 'T'), 0);
    Data contig = Contig({filler, child});
    ASSERT_EQ(contig->GetStoredLength(false), 100);
    contig->ReverseComplementAll(Codes());
    EXPECT_EQ(child->GetOffset(), 60);
    EXPECT_TRUE(child->IsComplemented());
    EXPECT_EQ(Kept(*child), std::string(20, 'G') + std::string(10, 'T'));
    EXPECT_EQ(Confidences(*child).front(), 29);
    EXPECT_TRUE(contig->IsComplemented());
}

struct StrictCase {
    const char* name;
    std::vector<std::string> columns; // one letter per covering child
    std::string reference;            // the reference's base, or empty
    std::uint8_t code;
};

class StrictConsensus : public testing::TestWithParam<StrictCase> {};

TEST_P(StrictConsensus, FollowsTheThresholdTable)
{
    const StrictCase& c = GetParam();
    ConsensusMethodScope method(ConsensusMethod::kStrict);
    std::vector<Data> children;
    for (const std::string& letter : c.columns)
        children.push_back(Fragment(nullptr, letter));
    if (!c.reference.empty()) {
        children.push_back(Fragment(nullptr, c.reference));
        children.back()->GetDBRecord()->SetNumberingReference(true);
    }
    Data contig = Contig(children);
    EXPECT_EQ(contig->GetBaseAt(0, false), c.code);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StrictConsensus,
    testing::Values(StrictCase{"OneChild", {"A"}, "", 79}, StrictCase{"FourWithOneDissent", {"A", "A", "A", "C"}, "", 79},
                    StrictCase{"FiveWithOneDissent", {"A", "A", "A", "A", "C"}, "", 1 | 0xC0},
                    StrictCase{"ThreeAgreeAgainstTheReference", {"A", "A", "A"}, "G", 1 | 0xC0},
                    StrictCase{"ThreeAgreeWithTheReference", {"A", "A", "A"}, "A", 1},
                    StrictCase{"TwoGaps", {":", ":"}, "", 16}, StrictCase{"TwoAmbiguous", {"R", "R"}, "", 15},
                    StrictCase{"OnlyTheReference", {}, "T", 8}),
    [](const auto& info) { return info.param.name; });

TEST(AlignmentData, ContigLengthComesFromTheChildrenWhenReadAsZero)
{
    Data first = Fragment(nullptr, std::string(100, 'A'), 0);
    Data second = Fragment(nullptr, std::string(100, 'A'), 50);
    auto contig = Data::Adopt(CPersistentAlignmentData::NewForKind(nullptr, 2, false));
    contig->AddChild(first.Get(), 1);
    contig->AddChild(second.Get(), 2);
    EXPECT_EQ(contig->GetLength(false), 150);
    EXPECT_EQ(Kept(*contig), std::string(150, 'A'));
}

TEST(AlignmentData, ConsensusMethodsAgreeOnCleanColumnsAndDifferOnMixedOnes)
{
    Data a = Fragment(nullptr, "ACGTA");
    Data b = Fragment(nullptr, "ACGTC");
    Data c = Fragment(nullptr, "ACGTC");
    Data contig = Contig({a, b, c});
    const struct {
        std::int16_t method;
        std::uint8_t last;
    } rows[] = {{ConsensusMethod::kInclusion, 3 | 0xC0}, {ConsensusMethod::kPlurality, 2 | 0xC0},
                {ConsensusMethod::kStrict, 79}, {ConsensusMethod::kConfidence, 3 | 0xC0}, {0, 2 | 0xC0}};
    for (const auto& row : rows) {
        ConsensusMethodScope method(row.method);
        contig->RecomputeConsensus(0, 5);
        EXPECT_EQ(contig->GetBaseAt(4, false), row.last) << row.method;
        EXPECT_EQ(Decode(contig->GetKeptBases()).substr(0, 4), "ACGT") << row.method;
    }
}

TEST(AlignmentData, LargeGapsDoNotVoteAndLeaveNoMarkBehind)
{
    // A run of exactly ten gaps followed by a base is a large gap: the column follows the other
    // child, and the stored gaps come back as plain 16.
    Data gapped = Fragment(nullptr, "A" + std::string(10, ':') + "C");
    Data plain = Fragment(nullptr, "ATTTTTTTTTTC");
    Data contig = Contig({gapped, plain});
    for (const std::int16_t method : {ConsensusMethod::kInclusion, ConsensusMethod::kPlurality, ConsensusMethod::kConfidence}) {
        ConsensusMethodScope scope(method);
        contig->RecomputeConsensus(0, 12);
        EXPECT_EQ(contig->GetBaseAt(5, false), 8) << method;
        EXPECT_EQ(gapped->GetBaseAt(5, false), 16) << method;
    }
    Data maybe = Fragment(nullptr, std::string(12, ':'));
    const std::uint8_t maybeA = 33;
    maybe->SetBaseAt(11, maybeA);
    CPersistentAlignmentData::MarkLargeGaps(*maybe);
    EXPECT_EQ(maybe->GetBaseAt(0, false), 48);
    CPersistentAlignmentData::ClearLargeGapMarks(*maybe);
    EXPECT_EQ(maybe->GetBaseAt(0, false), 16);
    EXPECT_EQ(maybe->GetBaseAt(11, false), 33);
}

TEST(AlignmentData, ChildrenListAndRecordStayInStep)
{
    auto folder = Data::Adopt(CPersistentAlignmentData::NewForKind(nullptr, 1, false));
    Data a = Fragment(nullptr, "A");
    Data b = Fragment(nullptr, "C");
    auto freezer = Data::Adopt(CPersistentAlignmentData::NewForKind(nullptr, 4, false));
    folder->AddChild(a.Get(), 1);
    folder->AddChild(b.Get(), 1);
    folder->AddChild(freezer.Get(), 3);
    EXPECT_EQ(folder->GetChildCount(), 3);
    EXPECT_EQ(folder->GetChildData(1), b.Get());
    EXPECT_EQ(b->GetDBRecord()->GetSortOrder(), 1);
    EXPECT_EQ(a->GetDBRecord()->GetSortOrder(), 2);
    EXPECT_EQ(folder->CountFreezers(), 1);
    EXPECT_EQ(folder->CountFragments(), 2);
    EXPECT_TRUE(a->IsInFolder());
    folder->RemoveChild(a.Get(), true);
    folder->RemoveChild(a.Get(), true);
    EXPECT_EQ(folder->GetChildCount(), 2);
    EXPECT_EQ(a->GetParent(), nullptr);
    // Emptying the record's child list drops its list root (it was read after being freed).
    folder->RemoveChild(b.Get(), false);
    folder->RemoveChild(freezer.Get(), false);
    EXPECT_EQ(folder->GetChildCount(), 0);
    folder->AddChild(b.Get(), 1);
    EXPECT_EQ(folder->GetChildCount(), 1);
    EXPECT_THROW(CPersistentAlignmentData::NewForKind(nullptr, 7, false), CException);
}

// Appends number only the children after the last known-numbered one: every way the list changes
// must give up that knowledge from the changed place on, or a later append leaves stale order
// indexes (a removal's gap, a move's old places) that the next opening sorts the items by.
TEST(AlignmentData, ChildOrderIndexesFollowEveryChangeOfTheList)
{
    auto folder = Data::Adopt(CPersistentAlignmentData::NewForKind(nullptr, 1, false));
    std::vector<Data> held; // keeps detached and removed children alive for the checks
    // The list, not the record, is checked: a detached child leaves the list only.
    const auto expectNumbered = [&](const std::string& step) {
        for (std::int32_t index = 1; index <= folder->Children().GetCount(); ++index)
            ASSERT_EQ(folder->Children().GetAt(index)->GetDBRecord()->GetSortOrder(), index) << step << ", child " << index;
    };
    const auto newChild = [&] {
        held.push_back(Fragment(nullptr, "ACGT"));
        return held.back().Get();
    };
    std::mt19937 random(20261218);
    const auto pick = [&](std::int32_t count) { return std::int32_t(random() % std::uint32_t(count)) + 1; };
    for (int step = 0; step < 600; ++step) {
        const std::int32_t count = folder->Children().GetCount();
        const int action = count < 3 ? 0 : int(random() % 9);
        std::string name;
        switch (action) {
        case 0: name = "append"; break;
        case 1:
            name = "insert";
            folder->AddChild(newChild(), pick(count + 1));
            break;
        case 2:
            name = "remove";
            folder->RemoveChild(folder->Children().GetAt(pick(count)), false);
            break;
        case 3: {
            name = "detach";
            Data child = Data::Share(folder->Children().GetAt(pick(count)));
            folder->DetachChild(child.Get());
            held.push_back(child);
            break;
        }
        case 4:
            name = "move";
            folder->MoveChild(pick(count), pick(count));
            break;
        case 5:
            name = "memory-only move";
            folder->MoveChildEntry(pick(count), pick(count));
            break;
        case 6:
            name = "reverse";
            folder->ReverseChildList();
            break;
        case 7: {
            name = "copy over a child";
            const std::int32_t target = pick(count), source = target % count + 1;
            (void)folder->Children().GetAt(target)->CopyFrom(*folder->Children().GetAt(source), false);
            break;
        }
        default:
            name = "append without numbering";
            folder->AppendChild(newChild(), false, false);
            break;
        }
        // The change itself may leave the indexes stale (as it always did); the next numbering
        // append puts every one right.
        folder->AppendChild(newChild(), false, true);
        expectNumbered("after " + name + " at step " + std::to_string(step));
        if (folder->Children().GetCount() > 40)
            for (std::int32_t index = folder->Children().GetCount(); index > 20; --index)
                folder->RemoveChild(folder->Children().GetAt(index), false);
    }
    // Insertions number the children they push down, with nothing appended after them.
    for (const std::int32_t at : {1, 5, folder->Children().GetCount() + 1, 100000}) {
        folder->AddChild(newChild(), at);
        expectNumbered("insert at " + std::to_string(at));
    }
}

// A hold on the numbering changes when the order indexes are written, never what they end as: two
// folders taken through the same changes, one of them under a hold for each batch, carry the same
// order index on every child once a batch ends with a change that numbers (as a join that puts its
// contig first does), and the held folder's records are not rewritten while the hold lasts.
TEST(AlignmentData, HeldNumberingEndsAsNumberingAtEveryChange)
{
    auto plain = Data::Adopt(CPersistentAlignmentData::NewForKind(nullptr, 1, false));
    auto held = Data::Adopt(CPersistentAlignmentData::NewForKind(nullptr, 1, false));
    std::vector<Data> kept;
    const auto newChild = [&] {
        kept.push_back(Fragment(nullptr, "ACGT"));
        return kept.back().Get();
    };
    const auto orders = [](const Data& folder) {
        std::vector<std::int32_t> out;
        for (std::int32_t index = 1; index <= folder->Children().GetCount(); ++index)
            out.push_back(folder->Children().GetAt(index)->GetDBRecord()->GetSortOrder());
        return out;
    };
    std::mt19937 random(20261230);
    const auto pick = [&](std::int32_t count) { return std::int32_t(random() % std::uint32_t(count)) + 1; };
    bool sawStaleIndexUnderHold = false;
    for (int batch = 0; batch < 80; ++batch) {
        {
            ChildNumberingHold hold(held.Get());
            const int changes = 1 + int(random() % 12);
            for (int change = 0; change < changes; ++change) {
                const std::int32_t count = plain->Children().GetCount();
                const int action = count < 3 ? 0 : int(random() % 6);
                switch (action) {
                case 0: {
                    const std::int32_t at = pick(count + 1);
                    plain->AddChild(newChild(), at);
                    held->AddChild(newChild(), at);
                    break;
                }
                case 1: {
                    const std::int32_t at = pick(count);
                    plain->RemoveChild(plain->Children().GetAt(at), false);
                    held->RemoveChild(held->Children().GetAt(at), false);
                    break;
                }
                case 2: {
                    const std::int32_t from = pick(count), to = pick(count);
                    plain->MoveChild(from, to);
                    held->MoveChild(from, to);
                    break;
                }
                case 3:
                    plain->AppendChild(newChild(), false, true);
                    held->AppendChild(newChild(), false, true);
                    break;
                case 4:
                    plain->AppendChild(newChild(), false, false);
                    held->AppendChild(newChild(), false, false);
                    break;
                default:
                    plain->RenumberChildren();
                    held->RenumberChildren();
                    break;
                }
            }
            // The join's own change: its contig goes first.
            plain->AddChild(newChild(), 1);
            held->AddChild(newChild(), 1);
            const std::vector<std::int32_t> before = orders(held);
            for (std::size_t at = 0; at < before.size(); ++at)
                if (before[at] != std::int32_t(at + 1))
                    sawStaleIndexUnderHold = true;
        }
        ASSERT_EQ(orders(held), orders(plain)) << "batch " << batch;
        for (std::int32_t index = 1; index <= held->Children().GetCount(); ++index)
            ASSERT_EQ(held->Children().GetAt(index)->GetDBRecord()->GetSortOrder(), index) << "batch " << batch;
        if (held->Children().GetCount() > 60)
            for (std::int32_t index = held->Children().GetCount(); index > 30; --index) {
                plain->RemoveChild(plain->Children().GetAt(index), false);
                held->RemoveChild(held->Children().GetAt(index), false);
            }
    }
    EXPECT_TRUE(sawStaleIndexUnderHold) << "the hold wrote the order indexes at every change";
}

// What a release writes, by the changes made under the hold.
TEST(AlignmentData, NumberingReleaseWritesOnlyWhatWasAskedFor)
{
    struct Row {
        const char* name;
        std::function<void(CPersistentAlignmentData& folder, CPersistentAlignmentData& extra)> changes;
        std::vector<std::int32_t> whileHeld; // the children's order indexes just before the release
        std::vector<std::int32_t> after;     // and after it
    };
    const std::vector<Row> rows = {
        {"inserts first, each pushing the others down",
         [](CPersistentAlignmentData& folder, CPersistentAlignmentData& extra) { folder.AddChild(&extra, 1); },
         {0, 1, 2, 3}, {1, 2, 3, 4}},
        {"a removal alone asks for no numbers, as without a hold",
         [](CPersistentAlignmentData& folder, CPersistentAlignmentData&) { folder.RemoveChild(folder.Children().GetAt(1), false); },
         {2, 3}, {2, 3}},
        {"an append without numbering stays unnumbered",
         [](CPersistentAlignmentData& folder, CPersistentAlignmentData& extra) { folder.AppendChild(&extra, false, false); },
         {1, 2, 3, 0}, {1, 2, 3, 0}},
        {"a move numbers from the first place it changed",
         [](CPersistentAlignmentData& folder, CPersistentAlignmentData&) { folder.MoveChild(3, 2); },
         {1, 3, 2}, {1, 2, 3}},
        {"a nested hold leaves the writing to the outer one",
         [](CPersistentAlignmentData& folder, CPersistentAlignmentData& extra) {
             ChildNumberingHold inner(&folder);
             folder.AddChild(&extra, 2);
         },
         {1, 0, 2, 3}, {1, 2, 3, 4}},
    };
    for (const Row& row : rows) {
        auto folder = Data::Adopt(CPersistentAlignmentData::NewForKind(nullptr, 1, false));
        std::vector<Data> children = {Fragment(nullptr, "A"), Fragment(nullptr, "C"), Fragment(nullptr, "G")};
        for (Data& child : children)
            folder->AppendChild(child.Get(), false, true);
        Data extra = Fragment(nullptr, "T");
        const auto orders = [&] {
            std::vector<std::int32_t> out;
            for (std::int32_t index = 1; index <= folder->Children().GetCount(); ++index)
                out.push_back(folder->Children().GetAt(index)->GetDBRecord()->GetSortOrder());
            return out;
        };
        {
            ChildNumberingHold hold(folder.Get());
            row.changes(*folder, *extra);
            EXPECT_EQ(orders(), row.whileHeld) << row.name;
        }
        EXPECT_EQ(orders(), row.after) << row.name;
        // The release leaves the folder knowing its numbers: the next append numbers itself.
        Data last = Fragment(nullptr, "A");
        folder->AppendChild(last.Get(), false, true);
        EXPECT_EQ(last->GetDBRecord()->GetSortOrder(), folder->GetChildCount()) << row.name;
    }
    // With the child-order switch off nothing is written, at the release either.
    auto folder = Data::Adopt(CPersistentAlignmentData::NewForKind(nullptr, 1, false));
    Data a = Fragment(nullptr, "A");
    Data b = Fragment(nullptr, "C");
    folder->AppendChild(a.Get(), false, true);
    CPersistentAlignmentData::SetChildOrderSwitch(false);
    {
        ChildNumberingHold hold(folder.Get());
        folder->AddChild(b.Get(), 1);
    }
    CPersistentAlignmentData::SetChildOrderSwitch(true);
    EXPECT_EQ(a->GetDBRecord()->GetSortOrder(), 1);
    EXPECT_EQ(b->GetDBRecord()->GetSortOrder(), 0);
    // No data, no hold.
    ChildNumberingHold none(nullptr);
}

} // namespace

namespace {

// The gap columns of a reference's kept bases within [start, end), counted one by one: what the
// runs' running count must answer for every range.
std::int32_t GapsCountedOneByOne(const CPersistentAlignmentData& data, std::int32_t start, std::int32_t end)
{
    const std::vector<std::uint8_t> kept = data.GetKeptBases();
    std::int32_t gaps = 0;
    for (std::int32_t index = std::max(start, 0); index < std::min<std::int32_t>(end, std::int32_t(kept.size())); ++index)
        gaps += BaseCode::IsGapCode(kept[std::size_t(index)]) ? 1 : 0;
    return gaps;
}

struct GapCountCase {
    const char* name;
    std::string letters;
};

class ReferenceGapCount : public ::testing::TestWithParam<GapCountCase> {};

} // namespace

// The translation comparison asks a reference for its gaps from its start for each codon; the
// count comes from the runs' running count and must be the one column-by-column count gives,
// over every range (empty, reversed, outside the bases, a run's inside and its edges).
TEST_P(ReferenceGapCount, EveryRangeCountsTheGapColumnsInIt)
{
    Data reference = Fragment(nullptr, GetParam().letters);
    reference->SetReferenceSequence(true);
    Data copy = Fragment(nullptr, "A");
    copy->SetReferenceSequence(true);
    ASSERT_TRUE(copy->CopyFrom(*reference, false));
    const auto length = std::int32_t(GetParam().letters.size());
    ASSERT_EQ(GapsCountedOneByOne(*reference, 0, length), std::count(GetParam().letters.begin(), GetParam().letters.end(), ':'))
        << "the letters' gaps are gap columns";
    for (const CPersistentAlignmentData* data : {reference.Get(), copy.Get()})
        for (std::int32_t start = -3; start <= length + 3; ++start)
            for (std::int32_t end = -3; end <= length + 3; ++end)
                ASSERT_EQ(data->CountGapsInRange(start, end), GapsCountedOneByOne(*data, start, end))
                    << "[" << start << ", " << end << ")" << (data == copy.Get() ? " of the copy" : "");
    for (std::int32_t index = -1; index <= length + 1; ++index)
        EXPECT_EQ(reference->CountGapsBefore(index), GapsCountedOneByOne(*reference, 0, std::min(index + 1, length)))
            << index;
    // A sequence that is no reference keeps no runs and counts none.
    reference->SetReferenceSequence(false);
    EXPECT_EQ(reference->CountGapsInRange(0, length), 0);
}

INSTANTIATE_TEST_SUITE_P(Runs, ReferenceGapCount,
                         ::testing::Values(GapCountCase{"NoGaps", "ACGTACGTAC"}, GapCountCase{"OneGapInside", "ACG:TACG"},
                                           GapCountCase{"GapsAtBothEnds", "::ACGT:"},
                                           GapCountCase{"LongAndShortRuns", "AC:::GT:A::::CG:T::A"},
                                           GapCountCase{"AllGaps", ":::::"},
                                           GapCountCase{"ManyRuns", "A:C::G:T:::A:CG:T:AC::GTA:C:G:::T:A"}),
                         [](const ::testing::TestParamInfo<GapCountCase>& info) { return std::string(info.param.name); });

namespace {

class BaseOrderReversal : public ::testing::TestWithParam<std::int32_t> {};

} // namespace

// Turning an item reverses its bases and confidences eight bytes at a time from both ends: every
// length around the words' edges must come out as a plain reversal does.
TEST_P(BaseOrderReversal, BasesAndConfidencesComeOutReversed)
{
    const std::int32_t length = GetParam();
    std::string letters;
    std::vector<std::uint8_t> confidences;
    for (std::int32_t i = 0; i < length; ++i) {
        letters.push_back("ACGTTGCAAC"[i * 7 % 10]);
        confidences.push_back(std::uint8_t(i % 97));
    }
    Data data = Fragment(nullptr, letters);
    data->GetDBRecord()->SetConfidences(confidences.data(), length);
    const std::vector<std::uint8_t> bases = data->GetKeptBases();
    data->ReverseBaseOrder();
    EXPECT_EQ(data->GetKeptBases(), std::vector<std::uint8_t>(bases.rbegin(), bases.rend()));
    EXPECT_EQ(Confidences(*data), std::vector<std::uint8_t>(confidences.rbegin(), confidences.rend()));
}

INSTANTIATE_TEST_SUITE_P(Lengths, BaseOrderReversal, ::testing::Values(2, 7, 8, 9, 15, 16, 17, 23, 24, 31, 32, 33, 1001),
                         [](const ::testing::TestParamInfo<std::int32_t>& info) { return "Length" + std::to_string(info.param); });
