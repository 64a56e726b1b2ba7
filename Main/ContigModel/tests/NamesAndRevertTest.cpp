// Names, labels and dates of items; re-calling bases from trace peaks, reverting to experimental
// data, extending trimmed ends and restoring original calls into edited fragments.
#include "Main/ContigModel/CPersistentAlignment.h"

#include "ContigTestSupport.h"
#include "Main/ContigModel/COriginalData.h"
#include "Main/ObjectStore/CException.h"
#include "Main/Preferences/CentralizedPreferenceManager.h"
#include "Main/Preferences/LegacyPreferences.h"
#include "Platform/UI/Quickdraw.h"
#include "Main/ProjectRecords/RecordLayouts.h"

#include <gtest/gtest.h>

#include <limits>

using namespace ContigTest;

std::int32_t ContigNumberFromName(const std::string& name);

namespace {

using Item = HXCounted<CPersistentAlignment>;

TEST(ItemNames, AppendCutsToTheLimits)
{
    Item item = ItemOf("A");
    item->Rename(std::string(18, 'n'), false);
    EXPECT_FALSE(item->AppendToName(20, "abcd", false));
    EXPECT_EQ(item->GetName(), std::string(18, 'n') + "ab");
    item->Rename(std::string(250, 'n'), false);
    EXPECT_TRUE(item->AppendToName(255, "0123456789", false));
    EXPECT_EQ(item->GetName().size(), 255u);
    item->Rename("ab c:d;e/f", false);
    EXPECT_EQ(item->GetExportName(), "ab_c_d_e/f");
}

TEST(ItemNames, NameWidthFollowsTheNameAndTheSize)
{
    Item item = ItemOf("A");
    EXPECT_EQ(item->GetNameWidth(), 0); // a new item's name is empty
    // Unset, the project window's size is the built-in 9.
    EXPECT_EQ(ThePreferenceTable().GetProjectWindowFontSize(), 9);

    GrafPtr previous = nullptr;
    GetPort(&previous);
    GrafPort drawing{};
    OpenPort(&drawing);
    SetPort(&drawing);
    const GrafPtr port = &drawing;
    TextFont(3);
    TextFace(bold);
    TextSize(24);

    item->Rename("Sample 12 forward", false);
    const std::int16_t atNine = item->GetNameWidth();
    EXPECT_GT(atNine, 0);
    EXPECT_EQ(item->MeasureNameWidth(9), atNine);
    EXPECT_GT(item->MeasureNameWidth(17), atNine);
    EXPECT_EQ(item->GetNameWidth(), item->MeasureNameWidth(17));
    // The caller's text settings stay as they were.
    EXPECT_EQ(port->txFont, 3);
    EXPECT_EQ(port->txFace, bold);
    EXPECT_EQ(port->txSize, 24);
    SetPort(previous);
    ClosePort(&drawing);

    const unsigned char shorter[] = "\x02Sa";
    item->UpdateNameWidth(9, shorter);
    EXPECT_GT(item->GetNameWidth(), 0);
    EXPECT_LT(item->GetNameWidth(), atNine);
    item->UpdateNameWidth(9); // the record's name
    EXPECT_EQ(item->GetNameWidth(), atNine);

    // An item made over stored data measures the stored name.
    auto data = Fragment(nullptr, "A");
    const unsigned char stored[] = "\x11Sample 12 forward";
    data->SetName(stored);
    Item again = Item::Adopt(CPersistentAlignment::CreateItemForData(data.Get()));
    EXPECT_EQ(again->GetNameWidth(), atNine);
}

TEST(ItemNames, TextMatchingAndContigNumbers)
{
    Item item = ItemOf("A");
    item->Rename("xABCy", false);
    EXPECT_TRUE(item->NameContains("abc", false));
    EXPECT_FALSE(item->NameContains("abc", true));
    EXPECT_FALSE(item->NameContains("xABCyz", false));
    item->SetLabel("Checked", 3, false);
    std::string label;
    std::int16_t value = 0;
    item->GetLabel(&label, &value);
    EXPECT_EQ(label, "Checked");
    EXPECT_EQ(value, 3);
    item->GetLabel(nullptr, nullptr);
    EXPECT_TRUE(item->LabelContains("HECK", false));
    EXPECT_FALSE(item->NotesContain("a", false));
    item->SetNotes("some notes", 10, false, nullptr);
    EXPECT_TRUE(item->NotesContain("NOTE", false));

    EXPECT_EQ(ContigNumberFromName("Contig[0012]"), 12);
    EXPECT_EQ(ContigNumberFromName("Contig[12a]"), 0);
    EXPECT_EQ(ContigNumberFromName("Contig[]"), 0);
    EXPECT_EQ(ContigNumberFromName("Other"), 0);
}

TEST(ItemNames, ModifiedOnTheSameCalendarDay)
{
    Item item = ItemOf("A");
    const std::uint32_t noon = 3'900'000'000u - (3'900'000'000u % 86400) + 43200;
    item->GetRecord()->SetModificationDate(noon);
    EXPECT_TRUE(item->ModifiedOnDay(noon - 40000, false, false));
    EXPECT_FALSE(item->ModifiedOnDay(noon + 86400, false, false));
    EXPECT_TRUE(item->ModifiedOnDay(noon + 86400, true, false));
    EXPECT_FALSE(item->ModifiedOnDay(noon + 86400, false, true));
    EXPECT_TRUE(item->ModifiedOnDay(0, true, true));
}

// A fragment over a chromatogram of 4 samples per base, peaks every 4 samples.
Item Chromatogram(const std::string& letters, const std::vector<std::array<std::uint16_t, 4>>& peaks)
{
    Item item = ItemOf(letters);
    COriginalData& original = *item->GetData()->GetOrCreateOriginalData();
    CDBOriginalData& record = *original.GetDBRecord();
    record.SetDataKind(DataKind::kChromatogram);
    const std::vector<std::uint8_t> codes = Encode(letters);
    original.WriteBases(codes.data(), std::int32_t(codes.size()));
    std::vector<std::uint16_t> positions;
    const std::int32_t samples = std::int32_t(4 * letters.size());
    std::vector<std::uint16_t> channels[4];
    for (auto& channel : channels)
        channel.assign(std::size_t(samples), 0);
    for (std::size_t i = 0; i < letters.size(); ++i) {
        positions.push_back(std::uint16_t(4 * i + 2));
        for (int channel = 0; channel < 4; ++channel)
            channels[channel][4 * i + 2] = peaks[i][std::size_t(channel)];
    }
    record.WritePeakPositions(positions.data(), std::int32_t(positions.size()));
    record.SetTraceByteCount(samples * 8);
    for (int channel = 0; channel < 4; ++channel)
        record.WriteTrace(channel, samples, channels[channel].data());
    item->GetData()->SetTracePositions(positions.data(), std::int32_t(positions.size()), true);
    return item;
}

TEST(ItemRevert, RecallFollowsThePeaksAndTheCriteria)
{
    LegacyPreferenceRecord() = LegacyPreferenceValues();
    Item item = Chromatogram("ACN", {{{1000, 950, 100, 50}}, {{1000, 100, 100, 100}}, {{1000, 100, 100, 100}}});
    ASSERT_TRUE(item->GetData()->CanRevert());
    const std::uint32_t stamped = item->GetRecord()->GetModificationDate();
    EXPECT_EQ(item->CountRecallChanges(90, 0, 2, Codes()), 2);
    EXPECT_EQ(item->GetRecord()->GetModificationDate(), stamped);
    EXPECT_EQ(item->RecallFromTrace(90, 0, 2, true, Codes()), 2);
    EXPECT_EQ(Kept(*item->GetData()), "ACN"); // counting writes nothing
    EXPECT_EQ(item->RecallFromTrace(90, 0, 2, false, Codes()), 2);
    EXPECT_EQ(item->GetData()->GetBaseAt(0, false), 3 | 0x80);
    EXPECT_EQ(item->GetData()->GetBaseAt(1, false), 1 | 0x80);
    EXPECT_EQ(item->GetData()->GetBaseAt(2, false), 15); // N is left alone

    Item strict = Chromatogram("C", {{{1000, 100, 100, 100}}});
    LegacyPreferenceRecord().revertAmbiguityOnly = 1;
    EXPECT_EQ(strict->RecallFromTrace(90, 0, 0, false, Codes()), 0);
    LegacyPreferenceRecord() = LegacyPreferenceValues();
}

TEST(ItemRevert, RevertBringsBackTheCallsWhole)
{
    Item item = Chromatogram("ACGT", {{{1, 0, 0, 0}}, {{0, 1, 0, 0}}, {{0, 0, 1, 0}}, {{0, 0, 0, 1}}});
    item->DeleteBases(1, 2);
    item->GetData()->Complement(Codes());
    ASSERT_EQ(Kept(*item->GetData()), "AT");
    EXPECT_TRUE(item->RevertToExperimentalData());
    EXPECT_EQ(Kept(*item->GetData()), "ACGT");
    EXPECT_FALSE(item->GetData()->IsComplemented());
    EXPECT_EQ(item->GetRecord()->GetTracePositionCount(), 4);

    // Called positions that do not cover every call: nothing is reverted.
    Item broken = Chromatogram("ACGT", {{{1, 0, 0, 0}}, {{0, 1, 0, 0}}, {{0, 0, 1, 0}}, {{0, 0, 0, 1}}});
    const std::uint16_t two[2] = {2, 6};
    broken->GetData()->GetOriginalData()->GetDBRecord()->WritePeakPositions(two, 2);
    broken->DeleteBases(0, 0);
    EXPECT_FALSE(broken->RevertToExperimentalData());
    EXPECT_EQ(Kept(*broken->GetData()), "CGT");
    EXPECT_FALSE(ItemOf("AC")->RevertToExperimentalData());
}

TEST(ItemRevert, ExtendingWithoutExperimentalDataUntrims)
{
    Item item = ItemOf("TTTTACGTAA");
    item->GetRecord()->SetTrimStart(4);
    item->GetRecord()->SetTrimmedLength(4);
    item->ExtendStart(10);
    EXPECT_EQ(item->GetRecord()->GetTrimStart(), 0);
    EXPECT_EQ(Kept(*item->GetData()), "TTTTACGT");
    item->ExtendEnd(1);
    EXPECT_EQ(Kept(*item->GetData()), "TTTTACGTA");
    EXPECT_FALSE(item->CanExtend(1, 1)); // no experimental data

    Item reversed = ItemOf("GGACGTCC");
    reversed->GetRecord()->SetTrimStart(2);
    reversed->GetRecord()->SetTrimmedLength(4);
    reversed->GetData()->Complement(Codes()); // shows GGACGT reversed: storage GGACGTCC
    const std::string before = Kept(*reversed->GetData());
    reversed->ExtendStart(2); // the displayed start is the read's end
    EXPECT_EQ(Kept(*reversed->GetData()).size(), before.size() + 2);
    EXPECT_EQ(Kept(*reversed->GetData()).substr(2), before);
}

} // namespace

TEST(ItemRevert, ExperimentalBasesComeBackWithTheirPeaksAndConfidences)
{
    Item item = Chromatogram("ACGTTG", {{{1, 0, 0, 0}}, {{0, 1, 0, 0}}, {{0, 0, 1, 0}}, {{0, 0, 0, 1}}, {{0, 0, 0, 1}}, {{0, 0, 1, 0}}});
    const std::uint8_t calls[6] = {10, 20, 30, 40, 50, 60};
    item->GetData()->GetOriginalData()->GetDBRecord()->SetConfidences(calls, 6);
    const std::uint8_t mine[6] = {1, 2, 3, 4, 5, 6};
    item->GetRecord()->SetConfidences(mine, 6);
    item->DeleteBases(0, 1); // "GTTG" left
    ASSERT_EQ(Kept(*item->GetData()), "GTTG");
    EXPECT_EQ(item->InsertExperimentalBases(2, 0, 0), 2);
    EXPECT_EQ(Kept(*item->GetData()), "ACGTTG");
    std::vector<std::uint16_t> positions(6);
    item->GetData()->ReadTracePositions(positions.data(), 0, 6, true);
    EXPECT_EQ(positions, (std::vector<std::uint16_t>{2, 6, 10, 14, 18, 22}));
    std::vector<std::uint8_t> confidences(6);
    item->GetData()->ReadConfidences(0, 6, confidences.data(), true);
    EXPECT_EQ(confidences, (std::vector<std::uint8_t>{10, 20, 3, 4, 5, 6}));

    // A reversed item takes the calls reverse-complemented, peaks in reverse order.
    Item reversed = Chromatogram("ACGTTG", {{{1, 0, 0, 0}}, {{0, 1, 0, 0}}, {{0, 0, 1, 0}}, {{0, 0, 0, 1}}, {{0, 0, 0, 1}}, {{0, 0, 1, 0}}});
    reversed->GetData()->Complement(Codes()); // CAACGT
    reversed->DeleteBases(4, 5);              // CAAC
    EXPECT_EQ(reversed->InsertExperimentalBases(2, 0, 4), 2);
    EXPECT_EQ(Kept(*reversed->GetData()), "CAACGT");
    reversed->GetData()->ReadTracePositions(positions.data(), 0, 6, true);
    EXPECT_EQ(positions[4], 6);
    EXPECT_EQ(positions[5], 2);

    // Calls that do not exist change nothing.
    EXPECT_THROW(item->InsertExperimentalBases(3, 5, 0), CException);
    EXPECT_EQ(Kept(*item->GetData()), "ACGTTG");
}

TEST(ItemRevert, RefitMovesChildrenToColumnZeroAndFitsTheLength)
{
    auto contig = Item::Adopt(CPersistentAlignment::CreateItemForData(
        HXCounted<CPersistentAlignmentData>::Adopt(CPersistentAlignmentData::NewForKind(nullptr, 2, false)).Get()));
    contig->AppendChild(ItemOf("ACGT", 3).Get(), false, true);
    contig->AppendChild(ItemOf("GGGGGG", 5).Get(), false, true);
    contig->GetData()->SetLength(4, false);
    int refreshed = 0;
    CPersistentAlignment::RefitContig(*contig, [&] { ++refreshed; });
    EXPECT_EQ(contig->GetChild(1)->GetData()->GetOffset(), 0);
    EXPECT_EQ(contig->GetChild(2)->GetData()->GetOffset(), 2);
    EXPECT_EQ(contig->GetData()->GetStoredLength(false), 8);
    EXPECT_EQ(refreshed, 1);
    CPersistentAlignment::RefitContig(*contig, [&] { ++refreshed; });
    EXPECT_EQ(refreshed, 1); // nothing to change, nobody told
}

namespace {

std::vector<std::uint16_t> AllPeaks(CPersistentAlignment& item)
{
    std::vector<std::uint16_t> peaks(std::size_t(item.GetRecord()->GetTracePositionCount()));
    if (!peaks.empty())
        item.GetData()->ReadTracePositions(peaks.data(), 0, std::int32_t(peaks.size()), true);
    return peaks;
}

// Peaks every 4 samples, all channels equal: only the calls and their peaks matter here.
Item Calls(const std::string& letters)
{
    return Chromatogram(letters, std::vector<std::array<std::uint16_t, 4>>(letters.size(), {{1, 1, 1, 1}}));
}

Item NewContigItem()
{
    return Item::Adopt(CPersistentAlignment::CreateItemForData(
        HXCounted<CPersistentAlignmentData>::Adopt(CPersistentAlignmentData::NewForKind(nullptr, 2, false)).Get()));
}

} // namespace

// Extending an edited fragment takes the original calls beyond its kept part, in place of what the
// edits left there, at either end and in either orientation.
TEST(ItemRevert, ExtendingWithExperimentalDataRestoresTheCalls)
{
    struct Row {
        const char* name;
        bool reversed;
        bool atStart;
        std::int32_t count;
        const char* kept;
        const char* all;
    };
    // The read ACGTTGCA keeps GTTG (bases 2-5); its four hidden bases were overwritten with T, so
    // that a restored call is told apart from what was there.
    const Row rows[] = {
        {"forward, start", false, true, 2, "ACGTTG", "ACGTTGTT"},
        {"forward, start, more than there is", false, true, 9, "ACGTTG", "ACGTTGTT"},
        {"forward, start, one", false, true, 1, "CGTTG", "TCGTTGTT"},
        {"forward, end", false, false, 5, "GTTGCA", "TTGTTGCA"},
        {"forward, end, as many as there are", false, false, std::numeric_limits<std::int32_t>::max(), "GTTGCA", "TTGTTGCA"},
        // Reversed, the displayed start is the read's end: CAAC shows, AA hidden on either side.
        {"reversed, start", true, true, 1, "GCAAC", "AGCAACAA"},
        {"reversed, end", true, false, 2, "CAACGT", "AACAACGT"},
    };
    for (const Row& r : rows) {
        Item item = Calls("ACGTTGCA");
        const std::uint8_t t = Encode("T")[0];
        for (const std::int32_t hidden : {0, 1, 6, 7})
            (void)item->GetData()->WriteBases(&t, hidden, 1, true);
        item->GetRecord()->SetTrimStart(2);
        item->GetRecord()->SetTrimmedLength(4);
        if (r.reversed)
            item->GetData()->Complement(Codes());
        ASSERT_TRUE(item->GetData()->CanRevert()) << r.name;
        if (r.atStart)
            item->ExtendStart(r.count);
        else
            item->ExtendEnd(r.count);
        EXPECT_EQ(Kept(*item->GetData()), r.kept) << r.name;
        EXPECT_EQ(AllBases(*item->GetData()), r.all) << r.name;
        // Every base still sits at its own peak, in read order.
        std::vector<std::uint16_t> peaks = AllPeaks(*item);
        if (r.reversed)
            std::reverse(peaks.begin(), peaks.end());
        EXPECT_EQ(peaks, (std::vector<std::uint16_t>{2, 6, 10, 14, 18, 22, 26, 30})) << r.name;
    }
}

// A fragment whose trimmed ends were cut off: extending at its start brings the first calls back,
// and in a contig the bases it had keep their columns.
TEST(ItemRevert, ExtendingACutFragmentInAContigKeepsItsColumns)
{
    Item contig = NewContigItem();
    contig->AppendChild(ItemOf("AAAAAAAAAAAAAAAA", 0).Get(), false, true);
    Item item = Calls("ACGTTGCA");
    item->GetRecord()->SetTrimStart(2);
    item->GetRecord()->SetTrimmedLength(4);
    item->GetData()->RemoveTrimmedEnds();
    ASSERT_EQ(AllBases(*item->GetData()), "GTTG");
    item->GetData()->SetOffset(5);
    contig->AppendChild(item.Get(), false, true);

    item->ExtendStart(10);
    EXPECT_EQ(Kept(*item->GetData()), "ACGTTG");
    EXPECT_EQ(item->GetData()->GetOffset(), 3) << "the G that stood in column 5 still does";
    EXPECT_EQ(AllPeaks(*item), (std::vector<std::uint16_t>{2, 6, 10, 14, 18, 22}));
    item->ExtendEnd(1);
    EXPECT_EQ(Kept(*item->GetData()), "ACGTTGC");
    EXPECT_EQ(item->GetData()->GetOffset(), 3);
}

TEST(ItemRevert, RestoringCallsOverInsertedBasesLeavesGapColumns)
{
    Item contig = NewContigItem();
    contig->AppendChild(ItemOf("AAAAAAAAAAAAAAAA", 0).Get(), false, true);
    Item item = Calls("ACGTTGCA");
    // Two bases the user put in between the calls G and T, with peaks between theirs.
    const std::vector<std::uint8_t> extra = Encode("CC");
    ASSERT_EQ(item->InsertBases(-1, extra.data(), 3, 2, false, nullptr, false), 0);
    const std::uint16_t peaks[10] = {2, 6, 10, 11, 12, 14, 18, 22, 26, 30};
    item->GetData()->SetTracePositions(peaks, 10, true);
    item->GetData()->SetOffset(2);
    contig->AppendChild(item.Get(), false, true);
    ASSERT_EQ(Decode(item->GetData()->GetKeptBases()).substr(0, 10), "ACGCCTTGCA");

    // The calls G and T (peaks 10 and 14) replace the four bases from G to T.
    const auto [first, columns] = item->RestoreExperimentalRange(2, 3);
    EXPECT_EQ(first, 2);
    EXPECT_EQ(columns, 4);
    EXPECT_EQ(Kept(*item->GetData()), "ACGT::TGCA");
    EXPECT_EQ(item->GetData()->GetOffset(), 2);

    // Calls the original data does not have change nothing.
    for (const auto& [a, b] : {std::pair{-1, 2}, std::pair{3, 2}, std::pair{6, 8}})
        EXPECT_THROW((void)item->RestoreExperimentalRange(a, b), CException);
    EXPECT_EQ(Kept(*item->GetData()), "ACGT::TGCA");
}

TEST(ItemRevert, ConfidenceOfOneBase)
{
    Item item = ItemOf("ACGT", 0, {5, 6, 7, 8});
    item->GetRecord()->SetTrimStart(1);
    item->GetRecord()->SetTrimmedLength(2);
    const struct {
        std::int32_t index;
        bool untrimmed;
        std::uint8_t value;
    } cases[] = {{0, false, 6}, {1, false, 7}, {2, false, 0}, {-1, false, 0}, {0, true, 5}, {3, true, 8}, {4, true, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(item->GetConfidenceAt(c.index, c.untrimmed), c.value) << c.index << (c.untrimmed ? " untrimmed" : "");
    EXPECT_EQ(ItemOf("ACGT")->GetConfidenceAt(0, true), 0) << "no confidences";
}

// The edits become the original data: marks cleared, read orientation, confidences, a fresh view.
TEST(ItemRevert, EditsAdoptedAsOriginalData)
{
    Item item = ItemOf("GGACGTCC", 0, {1, 2, 3, 4, 5, 6, 7, 8});
    item->KeepBasesAsExperimentalData(DataKind::kBases);
    const std::uint8_t calls[8] = {9, 9, 9, 9, 9, 9, 9, 9};
    item->GetData()->GetOriginalData()->GetDBRecord()->SetConfidences(calls, 8);
    CPersistentAlignment* before = item->GetOriginalDataView();
    ASSERT_NE(before, nullptr);
    ASSERT_EQ(Kept(*before->GetData()), "GGACGTCC");
    item->GetRecord()->SetTrimStart(2);
    item->GetRecord()->SetTrimmedLength(4); // ACGT kept
    item->WriteBaseCode(1, std::uint8_t(Encode("T")[0] | 0x80)); // ATGT, the T marked edited
    item->GetData()->Complement(Codes());                      // shows ACAT

    item->AdoptEditsAsOriginal();
    EXPECT_EQ(Decode(item->GetData()->GetOriginalData()->ReadBases()), "ATGT") << "read orientation";
    EXPECT_EQ(item->GetData()->GetBaseAt(2, false), Encode("A")[0]) << "the edit mark is cleared";
    std::vector<std::uint8_t> confidences(4);
    item->GetData()->GetOriginalData()->GetDBRecord()->ReadConfidences(0, 4, confidences.data());
    EXPECT_EQ(confidences, (std::vector<std::uint8_t>{3, 4, 5, 6}));
    CPersistentAlignment* after = item->GetOriginalDataView();
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(Kept(*after->GetData()), "ATGT");

    // Without original data it is made, as bases, with the item's dates.
    Item plain = ItemOf("ACG");
    plain->GetRecord()->SetCreationDate(1234);
    plain->AdoptEditsAsOriginal();
    ASSERT_TRUE(plain->GetData()->HasOriginalData());
    // Bases below 16 are packed two to a byte by the record, which then reports the packed kind.
    const std::uint32_t kind = plain->GetData()->GetOriginalData()->GetDataKind();
    EXPECT_TRUE(kind == DataKind::kBases || kind == DataKind::kPackedBases) << kind;
    EXPECT_EQ(plain->GetData()->GetOriginalData()->GetDBRecord()->GetCreationDate(), 1234u);
    EXPECT_EQ(Decode(plain->GetData()->GetOriginalData()->ReadBases()), "ACG");
    ASSERT_NE(plain->GetOriginalDataView(), nullptr);
    EXPECT_EQ(Kept(*plain->GetOriginalDataView()->GetData()), "ACG");
}

TEST(ItemRevert, GapColumnsGoIntoTheItemAndItsChildren)
{
    Item contig = NewContigItem();
    contig->AppendChild(ItemOf("ACGTAC", 0).Get(), false, true);
    contig->AppendChild(ItemOf("TTTT", 4).Get(), false, true);
    (void)contig->GetChildExtent();
    contig->InsertGapColumns(2, 2);
    EXPECT_EQ(Kept(*contig->GetChild(1)->GetData()), "AC::GTAC");
    EXPECT_EQ(contig->GetChild(2)->GetData()->GetOffset(), 6);
    EXPECT_THROW(contig->InsertGapColumns(-1, 1), CException);
}

// The trace plot's restore puts the called bases back over a stretch of the trace, whatever the
// user did to the bases there, and keeps the edits outside it.
TEST(ItemRevert, RestoringTraceBasesOverAnEditedStretch)
{
    struct Row {
        const char* name;
        void (*edit)(CPersistentAlignment&);
        std::int32_t first;
        std::int32_t last;
        const char* kept;
        std::int32_t start;
        std::int32_t count;
    };
    // Every row also overwrites the read's last C with A, outside the restored stretch except in
    // the last row, which restores the whole read.
    const Row rows[] = {
        {"overwritten", [](CPersistentAlignment& item) { item.WriteBaseCode(2, std::uint8_t(Encode("A")[0] | 0x80)); },
         1, 3, "ACGTTGAA", 1, 3},
        {"deleted", [](CPersistentAlignment& item) { item.DeleteBases(2, 2); }, 1, 3, "ACGTTGAA", 1, 3},
        {"inserted",
         [](CPersistentAlignment& item) {
             const std::vector<std::uint8_t> extra = Encode("CC");
             ASSERT_EQ(item.InsertBases(-1, extra.data(), 3, 2, false, nullptr, false), 0);
             const std::uint16_t peaks[10] = {2, 6, 10, 11, 12, 14, 18, 22, 26, 30};
             item.GetData()->SetTracePositions(peaks, 10, true);
         },
         2, 3, "ACGTTGAA", 2, 2},
        {"the whole read", [](CPersistentAlignment&) {}, 0, 7, "ACGTTGCA", 0, 8},
    };
    for (const Row& r : rows) {
        Item item = Calls("ACGTTGCA");
        r.edit(*item);
        const std::int32_t outside = Kept(*item->GetData()).rfind('C');
        item->WriteBaseCode(outside, std::uint8_t(Encode("A")[0] | 0x80));
        const auto [start, count] = item->RestoreTraceBases(r.first, r.last);
        EXPECT_EQ(Kept(*item->GetData()), r.kept) << r.name;
        EXPECT_EQ(start, r.start) << r.name;
        EXPECT_EQ(count, r.count) << r.name;
        EXPECT_EQ(item->GetData()->ToUsedRangeIndex(start, false), r.start) << r.name << ": nothing trimmed";
    }
}

// Restored calls that replace more bases than they bring leave gap columns, so that the other
// reads and the consensus stay where they were; the stretch counts the gap columns.
TEST(ItemRevert, RestoringTraceBasesInAContigKeepsTheColumns)
{
    Item contig = NewContigItem();
    contig->AppendChild(ItemOf("TTTTTTTTTTTTTTTT", 0).Get(), false, true);
    Item item = Calls("ACGTTGCA");
    const std::vector<std::uint8_t> extra = Encode("CC");
    ASSERT_EQ(item->InsertBases(-1, extra.data(), 3, 2, false, nullptr, false), 0);
    const std::uint16_t peaks[10] = {2, 6, 10, 11, 12, 14, 18, 22, 26, 30};
    item->GetData()->SetTracePositions(peaks, 10, true);
    // Trimmed by one base at the start, so that the stretch's start is an untrimmed index.
    item->GetRecord()->SetTrimStart(1);
    item->GetRecord()->SetTrimmedLength(9);
    item->GetData()->SetOffset(3);
    contig->AppendChild(item.Get(), false, true);
    ASSERT_EQ(Kept(*item->GetData()), "CGCCTTGCA");
    CPersistentAlignment::RefitContig(*contig);
    const std::int32_t lengthBefore = contig->GetData()->GetStoredLength(false);
    ASSERT_EQ(lengthBefore, 16);

    const auto [start, count] = item->RestoreTraceBases(2, 3);
    EXPECT_EQ(Kept(*item->GetData()), "CGT::TGCA");
    EXPECT_EQ(start, 2) << "untrimmed";
    EXPECT_EQ(count, 4) << "two calls and two gap columns";
    EXPECT_EQ(item->GetData()->ToUsedRangeIndex(start, false), 1);
    EXPECT_EQ(item->GetData()->GetOffset(), 3) << "the first kept base keeps its column";
    EXPECT_EQ(contig->GetChild(1)->GetData()->GetOffset(), 0);
    EXPECT_EQ(Kept(*contig->GetChild(1)->GetData()), "TTTTTTTTTTTTTTTT");
    EXPECT_EQ(contig->GetData()->GetStoredLength(false), lengthBefore);
}

// A restore that cannot be made answers (0, 0) and leaves the fragment as it was.
TEST(ItemRevert, RestoringTraceBasesThatCannotBeMadeChangesNothing)
{
    Item item = Calls("ACGTTGCA");
    item->WriteBaseCode(2, std::uint8_t(Encode("A")[0] | 0x80));
    const std::string before = AllBases(*item->GetData());
    for (const auto& [first, last] : {std::pair{-1, 2}, std::pair{3, 2}, std::pair{6, 8}, std::pair{8, 8}}) {
        EXPECT_EQ(item->RestoreTraceBases(first, last), (std::pair<std::int32_t, std::int32_t>{0, 0})) << first << ".." << last;
        EXPECT_EQ(AllBases(*item->GetData()), before) << first << ".." << last;
    }
    Item plain = ItemOf("ACGT");
    EXPECT_EQ(plain->RestoreTraceBases(0, 1), (std::pair<std::int32_t, std::int32_t>{0, 0})) << "no original data";
    EXPECT_EQ(AllBases(*plain->GetData()), "ACGT");
    Item contig = NewContigItem();
    EXPECT_EQ(contig->RestoreTraceBases(0, 0), (std::pair<std::int32_t, std::int32_t>{0, 0})) << "a contig has no trace";
}

// The batch revert of trimmed ends: which items qualify within the two amounts, and what each end
// brings back. The read ACGTTGCA keeps GTTG (bases 2-5) in every case.
TEST(ItemRevert, BatchRevertOfTrimmedEnds)
{
    enum class Source { TrimOnly, Chromatogram, BasesOnly };
    struct Row {
        const char* name;
        Source source;
        bool reversed;
        std::int32_t editedHidden; // a hidden base marked as edited, -1 for none
        std::int32_t five;
        std::int32_t three;
        bool qualifies;
        const char* kept; // after both restores, when it qualifies
    };
    const Row rows[] = {
        {"no experimental data", Source::TrimOnly, false, -1, 10, 10, false, ""},
        {"chromatogram, both ends", Source::Chromatogram, false, -1, 1, 10, true, "CGTTGCA"},
        {"chromatogram, 5' only", Source::Chromatogram, false, -1, 2, 0, true, "ACGTTG"},
        // Reversed, the read's 5' end is shown last: CAAC shows, its restored C comes at the end.
        {"chromatogram reversed, 5' end", Source::Chromatogram, true, -1, 1, 0, true, "CAACG"},
        {"chromatogram reversed, 3' end", Source::Chromatogram, true, -1, 0, 2, true, "TGCAAC"},
        {"bases only, untouched ends", Source::BasesOnly, false, -1, 2, 2, true, "ACGTTGCA"},
        {"bases only, an edit within the 5' amount", Source::BasesOnly, false, 1, 2, 2, false, ""},
        {"bases only, an edit beyond the 5' amount", Source::BasesOnly, false, 0, 1, 1, true, "CGTTGC"},
        {"bases only, an edit within the 3' amount", Source::BasesOnly, false, 6, 0, 1, false, ""},
    };
    for (const Row& r : rows) {
        Item item = r.source == Source::Chromatogram ? Calls("ACGTTGCA") : ItemOf("ACGTTGCA");
        if (r.source == Source::BasesOnly)
            item->KeepBasesAsExperimentalData(DataKind::kBases);
        if (r.editedHidden >= 0) {
            const std::uint8_t edited = std::uint8_t(Encode("T")[0] | 0x80);
            (void)item->GetData()->WriteBases(&edited, r.editedHidden, 1, true);
        }
        item->GetRecord()->SetTrimStart(2);
        item->GetRecord()->SetTrimmedLength(4);
        if (r.reversed)
            item->GetData()->Complement(Codes());
        EXPECT_EQ(item->CanRevertEndsWithin(r.five, r.three), r.qualifies) << r.name;
        if (!r.qualifies)
            continue;
        item->RevertFivePrimeEnd(r.five);
        item->RevertThreePrimeEnd(r.three);
        EXPECT_EQ(Kept(*item->GetData()), r.kept) << r.name;
    }
}
