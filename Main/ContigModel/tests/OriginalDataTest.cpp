// Original experimental data of items: keeping the current bases as original data, finding the
// original call nearest a base, and new bases at the ends taking the original peaks.
#include "Main/ContigModel/COriginalData.h"
#include "Main/ContigModel/CPersistentAlignmentData.h"

#include "ContigTestSupport.h"
#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/ProjectRecords/RecordLayouts.h"

#include <gtest/gtest.h>

using namespace ContigTest;

namespace {

using Data = HXCounted<CPersistentAlignmentData>;

// The vector is sized by the record's own count, so comparing the result also checks how many
// positions are stored, not just their values.
std::vector<std::uint16_t> TracesOf(const CPersistentAlignmentData& data)
{
    std::vector<std::uint16_t> values(std::size_t(data.GetDBRecord()->GetTracePositionCount()));
    data.ReadTracePositions(values.data(), 0, std::int32_t(values.size()), true);
    return values;
}

TEST(OriginalData, SavedInTheOrientationTheItemWasReadWith)
{
    Data fragment = Fragment(nullptr, "AACGTT:G");
    fragment->Complement(Codes()); // now shown reverse-complemented: C:AACGTT
    // Taken before the save, to show that storing the bases in their first orientation does not
    // turn the item itself back.
    const std::string shown = Kept(*fragment);
    fragment->SaveOriginalData(DataKind::kBases, Codes());
    ASSERT_TRUE(fragment->HasOriginalData());
    COriginalData* original = fragment->GetOriginalData();
    ASSERT_NE(original, nullptr);
    EXPECT_EQ(Decode(original->ReadBases()), "AACGTT:G");
    EXPECT_EQ(Kept(*fragment), shown);
    EXPECT_TRUE(fragment->IsComplemented());
    EXPECT_FALSE(original->HasTrace());
    EXPECT_FALSE(fragment->CanRevert());

    // A second save, or a save on a contig, changes nothing.
    fragment->SetBaseAt(0, 1);
    // The base changed just before gives this save something different to write, so an overwrite
    // of the first copy would show in the next check.
    fragment->SaveOriginalData(DataKind::kBases, Codes());
    EXPECT_EQ(Decode(fragment->GetOriginalData()->ReadBases()), "AACGTT:G");
    auto contig = Data::Adopt(CPersistentAlignmentData::NewForKind(nullptr, 2, false));
    contig->SaveOriginalData(DataKind::kBases, Codes());
    EXPECT_FALSE(contig->HasOriginalData());
}

TEST(OriginalData, PackedBasesReportTheirStoredCount)
{
    Data fragment = Fragment(nullptr, "ACGTA");
    // The save is asked for plain bases but the record ends up with the packed kind. Callers must
    // therefore not expect the kind they passed in, while count and bases read back as if
    // unpacked.
    fragment->SaveOriginalData(DataKind::kBases, Codes());
    COriginalData* original = fragment->GetOriginalData();
    EXPECT_EQ(original->GetDataKind(), DataKind::kPackedBases);
    EXPECT_EQ(original->GetCalledBaseCount(), 5);
    EXPECT_EQ(Decode(original->ReadBases()), "ACGTA");
}

TEST(OriginalData, NearestOriginalCallToABase)
{
    Data fragment = Fragment(nullptr, "ACGT");
    COriginalData* original = fragment->GetOrCreateOriginalData();
    // Three calls against four bases: the two sequences need not be equally long, as they are
    // matched by trace position and not by index.
    const std::uint8_t calls[3] = {1, 2, 4};
    original->WriteBases(calls, 3);
    const std::uint16_t peaks[3] = {10, 20, 30};
    original->GetDBRecord()->WritePeakPositions(peaks, 3);
    // Trace 24 lies 4 from the peak at 20 and 6 from the one at 30, so call 1 wins; 26 tips to
    // call 2. Positions outside the peaks, 5 and 35, take the first and last call. No row sits
    // exactly halfway.
    const struct {
        std::uint16_t trace;
        std::int32_t call;
    } rows[] = {{24, 1}, {26, 2}, {5, 0}, {35, 2}, {20, 1}, {10, 0}};
    for (const auto& row : rows) {
        const std::uint16_t traces[4] = {row.trace, 40, 50, 60};
        // Only base 0 moves from row to row; the other three positions stay beyond the last peak.
        fragment->SetTracePositions(traces, 4, true);
        EXPECT_EQ(fragment->FindOriginalBaseIndex(0, false), row.call) << row.trace;
    }
    // Relies on the last row having left base 0 at trace 10, so that row has to stay last.
    EXPECT_EQ(fragment->MatchOriginalBase(0, false), 0); // trace 10 is the peak of call 0
}

// Base <-> call mapping through the peaks, for a forward and a reversed item, over calls peaking
// at 10, 20, 30 and 40: "before" and "after" of a call run in trace order, of a base in the
// item's order, and a side with nothing on it gives -1.
TEST(OriginalData, BasesAndOriginalCallsMapThroughTheirPeaks)
{
    const std::uint16_t calledPeaks[4] = {10, 20, 30, 40};
    // In the forward row, base 1 at 15 lies between calls 0 and 1, and base 3 at 45 has no call
    // after it. Base 0 sits on a peak and gets call 0 on both sides. Call 1 at 20 is nearest to
    // base 1 (5 away, against 10 for base 2), with base 1 before it and base 2 after.
    const struct {
        // When reversed, peaks fall along the item. Call 1 at 20 then has base 1 (at 30) before it
        // and base 2 (at 15) after it, while base 2 still reports call 0 before and call 1 after,
        // because calls keep trace order.
        bool reversed;
        std::vector<std::uint16_t> peaks;
        // Per base: call before, call after; per call: nearest base, base before, base after.
        std::vector<std::array<std::int32_t, 2>> itemToOriginal;
        std::vector<std::array<std::int32_t, 3>> originalToItem;
    } rows[] = {
        {false, {10, 15, 30, 45}, {{0, 0}, {0, 1}, {2, 2}, {3, -1}}, {{0, 0, 0}, {1, 1, 2}, {2, 2, 2}, {3, 2, 3}}},
        {true, {45, 30, 15, 10}, {{3, -1}, {2, 2}, {0, 1}, {0, 0}}, {{3, 3, 3}, {2, 1, 2}, {1, 1, 1}, {0, 0, 1}}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.reversed ? "reversed" : "forward");
        HXCounted<CPersistentAlignment> item = ItemOf("ACGT");
        CPersistentAlignmentData& data = *item->GetData();
        COriginalData* original = data.GetOrCreateOriginalData();
        const std::uint8_t calls[4] = {1, 2, 4, 8};
        original->WriteBases(calls, 4);
        original->GetDBRecord()->WritePeakPositions(calledPeaks, 4);
        // The calls have their peaks already, but without positions on the bases there is nothing
        // to measure against.
        EXPECT_EQ(item->OriginalToItemNearest(0, false), -1) << "no trace positions yet";
        // Comes before the positions are set, because the row lists them in the order of the item
        // as turned, falling from 45 to 10.
        if (row.reversed)
            data.Complement(Codes());
        data.SetTracePositions(row.peaks.data(), 4, true);
        ASSERT_EQ(data.IsComplemented(), row.reversed);
        for (std::int32_t i = 0; i < 4; ++i) {
            EXPECT_EQ(item->ItemToOriginalBefore(i, false), row.itemToOriginal[std::size_t(i)][0]) << "base " << i;
            EXPECT_EQ(item->ItemToOriginalAfter(i, false), row.itemToOriginal[std::size_t(i)][1]) << "base " << i;
            EXPECT_EQ(item->OriginalToItemNearest(i, false), row.originalToItem[std::size_t(i)][0]) << "call " << i;
            EXPECT_EQ(item->OriginalToItemBefore(i, false), row.originalToItem[std::size_t(i)][1]) << "call " << i;
            EXPECT_EQ(item->OriginalToItemAfter(i, false), row.originalToItem[std::size_t(i)][2]) << "call " << i;
        }
        // Indexes just outside the four calls, at either end, give -1 as well.
        EXPECT_EQ(item->OriginalToItemNearest(4, false), -1);
        EXPECT_EQ(item->OriginalToItemBefore(-1, false), -1);
    }
}

// A read may be named after the sample its trace was taken from: only a fragment with original
// data and a sample name answers, cut to the room given; the buffer is left alone otherwise.
TEST(OriginalData, SampleNameAsItemName)
{
    Data fragment = Fragment(nullptr, "ACGT");
    // The first byte holds the length and the characters follow without a terminating zero, so 255
    // characters need 256 bytes. The old name shows whether a refused call wrote anything.
    unsigned char name[256] = {3, 'o', 'l', 'd'};
    EXPECT_FALSE(fragment->GetSampleNameAsName(255, name)) << "no original data";
    COriginalData* original = fragment->GetOrCreateOriginalData();
    // Having original data is not enough: a record without a sample name is refused too.
    EXPECT_FALSE(fragment->GetSampleNameAsName(255, name)) << "no sample name";
    EXPECT_EQ(std::string(reinterpret_cast<char*>(name + 1), name[0]), "old");
    original->GetDBRecord()->SetSampleName("clone 7 forward");
    ASSERT_TRUE(fragment->GetSampleNameAsName(255, name));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(name + 1), name[0]), "clone 7 forward");
    ASSERT_TRUE(fragment->GetSampleNameAsName(5, name));
    // The buffer still holds the longer name from the call before, so this passes only if the
    // length byte was also cut to 5.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(name + 1), name[0]), "clone");
    auto contig = Data::Adopt(CPersistentAlignmentData::NewForKind(nullptr, 2, false));
    EXPECT_FALSE(contig->GetSampleNameAsName(255, name)) << "only fragments";
}

TEST(OriginalData, BasesInsertedAtAnEndTakeTheOriginalPeaks)
{
    // The item holds original calls 2..5 of a read whose calls peak every 10 samples.
    Data fragment = Fragment(nullptr, "GTAC");
    COriginalData* original = fragment->GetOrCreateOriginalData();
    original->GetDBRecord()->SetDataKind(DataKind::kBases);
    const std::uint8_t calls[7] = {1, 2, 4, 8, 1, 2, 4};
    original->WriteBases(calls, 7);
    const std::uint16_t peaks[7] = {10, 20, 30, 40, 50, 60, 70};
    original->GetDBRecord()->WritePeakPositions(peaks, 7);
    // The four bases sit on the peaks of calls 2 to 5, which leaves calls 0 and 1 free in front
    // and call 6 free behind.
    const std::uint16_t traces[4] = {30, 40, 50, 60};
    fragment->SetTracePositions(traces, 4, true);

    bool changed = false;
    const std::uint8_t three[3] = {1, 1, 1};
    ASSERT_EQ(fragment->InsertBases(255, three, 0, 3, changed, false, nullptr, false), 0);
    // The new bases take free peaks outward from the old first base: 20, then 10. The third finds
    // no call left and lands 6 samples further out, at 4.
    EXPECT_EQ(TracesOf(*fragment), (std::vector<std::uint16_t>{4, 10, 20, 30, 40, 50, 60}));
    // The item has 7 bases by now, so position 7 appends. The first new base takes the last free
    // peak, 70, and the second goes 6 beyond it, to 76.
    ASSERT_EQ(fragment->InsertBases(255, three, 7, 2, changed, false, nullptr, false), 0);
    EXPECT_EQ(TracesOf(*fragment), (std::vector<std::uint16_t>{4, 10, 20, 30, 40, 50, 60, 70, 76}));
    // Bases typed with mark bits are marked as entered after the item got its original data.
    EXPECT_EQ(fragment->GetBaseAt(7, false), 1);
    const std::uint8_t typed = 2;
    ASSERT_EQ(fragment->InsertBases(0, &typed, 4, 1, changed, false, nullptr, false), 0);
    // GetBaseAt returns the byte with its mark: 2 with 0x80 set is 130. The bases inserted with
    // 255 read back without that bit, as base 7 showed.
    EXPECT_EQ(fragment->GetBaseAt(4, false), 2 | 0x80);
}

} // namespace

namespace {

TEST(OriginalData, TraceChannelsReadOnlyWhatIsStored)
{
    Data fragment = Fragment(nullptr, "ACGT");
    COriginalData* original = fragment->GetOrCreateOriginalData();
    original->GetDBRecord()->SetDataKind(DataKind::kChromatogram);
    std::vector<std::uint16_t> channels[4];
    for (std::int32_t channel = 0; channel < 4; ++channel) {
        // Each value tells where it came from: 2003 is sample 3 of channel 2. A mixed-up channel
        // or a shifted start cannot pass unnoticed.
        for (std::uint16_t sample = 0; sample < 12; ++sample)
            channels[channel].push_back(std::uint16_t(1000 * channel + sample));
        original->WriteTraceChannel(channel, 12, channels[channel].data());
    }
    original->WriteTraceChannel(4, 12, channels[0].data()); // ignored
    // The byte count spans all four channels: 12 samples of 2 bytes in 4 channels make 96 bytes,
    // which goes with the 12 samples per channel expected next.
    original->GetDBRecord()->SetTraceByteCount(12 * 8);
    ASSERT_EQ(original->GetSamplesPerChannel(), 12);

    std::vector<std::uint16_t> buffer(20, 0xFFFF);
    // Starts at a value no read can report, so the first call has to set it.
    std::int32_t read = -1;
    EXPECT_EQ(original->ReadTraceChannel(2, 3, 4, read, buffer.data()), 0);
    EXPECT_EQ(read, 4);
    EXPECT_EQ(std::vector<std::uint16_t>(buffer.begin(), buffer.begin() + 4), (std::vector<std::uint16_t>{2003, 2004, 2005, 2006}));
    // Past the stored samples only what is there is delivered and counted.
    EXPECT_EQ(original->ReadTraceChannel(1, 10, 8, read, buffer.data()), 0);
    // Samples 10 and 11 are the only ones left of the 8 asked for. A short read still returns 0,
    // so callers must go by this count.
    EXPECT_EQ(read, 2);
    EXPECT_EQ(original->ReadTraceChannel(7, 0, 4, read, buffer.data()), 5);
    // A refused channel also resets the count, which was 2 from the read before, so a caller
    // cannot take old samples for new ones.
    EXPECT_EQ(read, 0);

    std::vector<std::uint16_t> a(12), c(12), g(12), t(12);
    // Asks for 40 samples with room for only 12 in each vector: the read has to stop at the stored
    // length to stay inside them.
    EXPECT_EQ(original->ReadTraceChannels(0, 40, read, a.data(), c.data(), g.data(), t.data()), 0);
    EXPECT_EQ(read, 12);
    EXPECT_EQ(t, channels[3]);
    // Asking for no samples is a success with a count of 0, not an error.
    EXPECT_EQ(original->ReadTraceChannels(0, 0, read, a.data(), c.data(), g.data(), t.data()), 0);
    EXPECT_EQ(read, 0);

    // The samples are still stored; changing the kind alone makes both reads refuse, with 1 where
    // a bad channel number gave 5.
    original->GetDBRecord()->SetDataKind(DataKind::kPackedBases);
    EXPECT_EQ(original->ReadTraceChannel(0, 0, 4, read, buffer.data()), 1);
    EXPECT_EQ(original->ReadTraceChannels(0, 4, read, a.data(), c.data(), g.data(), t.data()), 1);
    EXPECT_EQ(read, 0);
}

} // namespace

namespace {

// Sixty bases with one call each, peaks at 10 i + 5: channel A sits at the saturation level up to
// sample 35 (bases 0-3), strong after it and weak from base 55 on.
TEST(OriginalData, TraceSignalScanFindsSaturationAndTheWeakTail)
{
    struct Case {
        const char* name;
        std::int32_t run;
        std::uint8_t sourceFormat;
        bool scanned;
        // The expected 3 is the index of the last saturated base, whose peak is at 35. It is 0
        // when no long enough run is found.
        std::int32_t saturated;
        // Base 54 peaks at 545, still strong, and base 55 at 555, already weak, so the good part
        // ends at 55. Without a scan the end is the full 60 bases.
        std::int32_t goodEnd;
    };
    // The first three cases differ only in the run length: the same trace passes at five and fails
    // at six, while the weak tail is found either way. The last changes only the source format,
    // and that alone stops the scan.
    for (const Case& c : {Case{"runs of three", 3, 2, true, 3, 55}, Case{"runs of five", 5, 2, true, 3, 55},
                          Case{"runs of six", 6, 2, true, 0, 55}, Case{"another source format", 3, 1, false, 0, 60}}) {
        Data fragment = Fragment(nullptr, std::string(60, 'A'));
        COriginalData* original = fragment->GetOrCreateOriginalData();
        original->GetDBRecord()->SetDataKind(DataKind::kChromatogram);
        original->GetDBRecord()->SetSourceFormat(c.sourceFormat);
        const std::vector<std::uint8_t> calls(60, 1);
        original->WriteBases(calls.data(), 60);
        std::vector<std::uint16_t> peaks;
        // The last peak is 10 * 59 + 5 = 595, inside the 600 samples written below.
        for (std::uint16_t i = 0; i < 60; ++i)
            peaks.push_back(std::uint16_t(10 * i + 5));
        original->GetDBRecord()->WritePeakPositions(peaks.data(), 60);
        // The bases get the same positions as the calls, so base i and call i coincide and the
        // expected indexes hold for both.
        fragment->SetTracePositions(peaks.data(), 60, true);
        std::vector<std::uint16_t> a(600), other(600, 3);
        // The levels change at samples 36 and 550, between two peaks each time, so no base peaks
        // on a border.
        for (std::size_t sample = 0; sample < a.size(); ++sample)
            a[sample] = sample <= 35 ? 1200 : sample < 550 ? 800 : 10;
        original->WriteTraceChannel(0, 600, a.data());
        for (std::int32_t channel = 1; channel < 4; ++channel)
            original->WriteTraceChannel(channel, 600, other.data());
        original->GetDBRecord()->SetTraceByteCount(600 * 8);

        auto item = HXCounted<CPersistentAlignment>::Adopt(CPersistentAlignment::CreateItemForData(fragment.Get()));
        // Both results start at -1, which no case expects, so the scan has to fill them in even
        // when it returns false.
        std::int32_t saturated = -1;
        std::int32_t goodEnd = -1;
        EXPECT_EQ(item->ScanTraceSignal(c.run, saturated, 3, 20, &goodEnd), c.scanned) << c.name;
        EXPECT_EQ(saturated, c.saturated) << c.name;
        EXPECT_EQ(goodEnd, c.goodEnd) << c.name;
    }
}

} // namespace
