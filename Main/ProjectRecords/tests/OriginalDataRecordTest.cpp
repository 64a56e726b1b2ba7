// The original data record: base-call packing by kind, texts, per-base arrays, traces, features,
// copying, and the version-1 base count, in memory and through real project files.
#include "Main/ProjectRecords/CNeoFeature.h"
#include "Main/ProjectRecords/CNeoOriginalData.h"
#include "Main/ProjectRecords/CRwNeoApp.h"
#include "Main/ProjectRecords/RecordErrors.h"
#include "Main/ProjectRecords/TraceArray.h"
#include "Main/ProjectRecords/tests/ProjectFileFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// gtest builds a new fixture object for each test, so fData starts out empty every time and no
// test sees calls or texts set by another.
class OriginalDataRecord : public testing::Test {
protected:
    OriginalDataRecord() { CRwNeoApp::EnsureApplication(); }
    CNeoDBOriginalData fData;
};

// The 0xEE fill makes a short read visible: a position ReadBases does not write keeps a value that
// the expected codes never contain. The count is in bases, not stored bytes, so packed calls come
// back unpacked, one to a byte.
std::vector<std::uint8_t> ReadAll(CNeoDBOriginalData& data, std::int32_t count)
{
    std::vector<std::uint8_t> out(std::size_t(count), 0xEE);
    data.ReadBases(0, count, out.data());
    return out;
}

// Writing calls may switch the record's kind in both directions. Codes that all fit in four bits
// are packed two to a byte, and a later write with a wider code turns the same record back to
// plain bases.
TEST_F(OriginalDataRecord, BaseOnlyKindsPackWhenEveryCodeFits)
{
    fData.SetDataKind(DataKind::kBases);
    const std::uint8_t acgt[] = {1, 2, 4, 8};
    fData.WriteBases(4, acgt);
    EXPECT_EQ(fData.GetDataKind(), DataKind::kPackedBases);
    // GetBasesLength counts stored bytes and GetBaseCount counts calls, so four packed calls give
    // 2 and 4.
    EXPECT_EQ(fData.GetBasesLength(), 2);
    EXPECT_EQ(fData.GetBaseCount(), 4);
    EXPECT_EQ(ReadAll(fData, 4), (std::vector<std::uint8_t>{1, 2, 4, 8}));
    std::uint8_t one = 0;
    // Calls 3 and 2 share the second stored byte. Reading them one at a time checks that either
    // half can be reached without starting from the first call.
    fData.ReadBases(3, 1, &one);
    EXPECT_EQ(one, 8);
    fData.ReadBases(2, 1, &one);
    EXPECT_EQ(one, 4);

    const std::uint8_t three[] = {1, 2, 4};
    // Three calls take two bytes just as four do, so the stored length cannot tell them apart. The
    // base count has to be updated along with the calls.
    fData.WriteBases(3, three);
    EXPECT_EQ(fData.GetBasesLength(), 2);
    EXPECT_EQ(fData.GetBaseCount(), 3);

    // 0x82 needs more than four bits, so one such code keeps the whole set unpacked: the kind goes
    // back to kBases and the three calls take three bytes.
    const std::uint8_t flagged[] = {1, 0x82, 4};
    fData.WriteBases(3, flagged);
    EXPECT_EQ(fData.GetDataKind(), DataKind::kBases);
    EXPECT_EQ(fData.GetBasesLength(), 3);

    CNeoDBOriginalData contig;
    contig.SetDataKind(DataKind::kContigBases);
    contig.WriteBases(4, acgt);
    EXPECT_EQ(contig.GetDataKind(), DataKind::kPackedContigBases);
}

// The codes would fit in four bits, yet these kinds are not packed. Their stored length is the
// number of calls, which is why a write leaves no separate base count behind.
TEST_F(OriginalDataRecord, OtherKindsKeepOneBytePerBase)
{
    const std::uint8_t acgt[] = {1, 2, 4, 8};
    for (const std::uint32_t kind : {DataKind::kChromatogram, DataKind::kMacVector}) {
        CNeoDBOriginalData data;
        data.SetDataKind(kind);
        data.WriteBases(4, acgt);
        EXPECT_EQ(data.GetDataKind(), kind);
        EXPECT_EQ(data.GetBasesLength(), 4);
        EXPECT_FALSE(data.HasBaseCount());
    }
    fData.WriteBases(0, acgt);
    EXPECT_EQ(fData.GetBasesLength(), 0);
}

// Text setters that appended would store a value set twice twice.
TEST_F(OriginalDataRecord, SettingATextTwiceStoresTheSecondValue)
{
    fData.SetSampleName("first");
    fData.SetSampleName("second");
    char text[32];
    fData.GetSampleName(text, sizeof text);
    EXPECT_STREQ(text, "second");
    // Two different texts set one after the other: the second setter must leave the first text as
    // it was.
    fData.SetStolen("stolen");
    fData.SetTemplate("template");
    fData.GetStolen(text, sizeof text);
    EXPECT_STREQ(text, "stolen");
    // The size includes the terminator, so a buffer of 4 receives three characters and a zero.
    fData.GetSampleName(text, 4);
    EXPECT_STREQ(text, "sec");
}

TEST_F(OriginalDataRecord, PerBaseArraysAndTraces)
{
    const std::uint8_t values[] = {10, 20, 30};
    fData.SetConfidences(values, 3);
    fData.SetSecondValues(values, 3);
    // A count of 0 removes the confidences even though the pointer is valid, and the second values
    // set before it stay.
    fData.SetConfidences(values, 0);
    EXPECT_FALSE(fData.HasConfidences());
    EXPECT_EQ(fData.GetSecondValueCount(), 3);

    const std::uint16_t trace[] = {5, 6, 7, 8};
    fData.WriteTraceG(4, trace);
    std::uint16_t out[8] = {};
    // Reading starts at sample 1 of 4, so three samples remain of the eight asked for. The return
    // value is the number copied, and a trace never written answers 0 instead of failing.
    EXPECT_EQ(fData.ReadTraceG(1, 8, out), 3);
    EXPECT_EQ(out[0], 6);
    EXPECT_EQ(fData.ReadTraceA(0, 4, out), 0);
    fData.WritePeakPositions(trace, 4);
    EXPECT_EQ(fData.ReadAllPeakPositions(), (std::vector<std::uint16_t>{5, 6, 7, 8}));
}

TEST_F(OriginalDataRecord, HasBooleansAndFieldQueries)
{
    EXPECT_FALSE(fData.HasLane());
    fData.SetLane(3);
    EXPECT_TRUE(fData.HasLane());
    fData.SetSignalStrength(0, 55);
    // Setting the strength of channel 0 alone makes both field 48 and field 51 present; the
    // presence of these fields is not kept per channel here.
    EXPECT_TRUE(fData.HasField(48) && fData.HasField(51));
    std::int32_t size = -1;
    fData.GetFieldSize(48, size);
    EXPECT_EQ(size, 2);
    // Field 2 gives no size, so the variable keeps the 2 left by the call before. Callers must
    // preset the variable if they need to tell that case apart, as the -1 above does for field 48.
    fData.GetFieldSize(2, size);
    EXPECT_EQ(size, 2); // untouched
    EXPECT_FALSE(fData.HasField(54));
    // The value is kept in 16 unsigned bits, so -1 reads back as 65535.
    fData.SetPeakMax(-1);
    EXPECT_EQ(fData.GetPeakMax(), 0xFFFF);
}

// A copy without experimental data drops the traces and with them the chromatogram kind. The calls
// 1, 2, 4 and 8 all fit in four bits, so the copy goes on to kPackedBases rather than stopping at
// kBases. The comment is carried over but the sample name is not; a full copy keeps both the kind
// and the name.
TEST_F(OriginalDataRecord, CopyingWithoutExperimentalDataTurnsChromatogramsIntoBases)
{
    fData.SetDataKind(DataKind::kChromatogram);
    const std::uint8_t acgt[] = {1, 2, 4, 8};
    fData.WriteBases(4, acgt);
    fData.SetBaseCount(4);
    fData.SetSampleName("sample");
    fData.SetComment("comment");
    fData.SetTraceByteCount(32);
    const std::uint16_t trace[] = {1, 2, 3, 4};
    for (std::int32_t channel = 0; channel < 4; ++channel)
        fData.WriteTrace(channel, 4, trace);

    CNeoDBOriginalData bare;
    ASSERT_TRUE(bare.CopyFrom(fData, false));
    EXPECT_EQ(bare.GetDataKind(), DataKind::kPackedBases);
    EXPECT_EQ(ReadAll(bare, 4), (std::vector<std::uint8_t>{1, 2, 4, 8}));
    char text[32];
    bare.GetComment(text, sizeof text);
    EXPECT_STREQ(text, "comment");
    // The buffer still holds "comment" from the call above, so this also checks that an absent
    // text is written out as an empty string rather than leaving the buffer alone.
    bare.GetSampleName(text, sizeof text);
    EXPECT_STREQ(text, "");

    CNeoDBOriginalData full;
    ASSERT_TRUE(full.CopyFrom(fData, true));
    EXPECT_EQ(full.GetDataKind(), DataKind::kChromatogram);
    std::uint16_t out[4] = {};
    EXPECT_EQ(full.ReadTraceT(0, 4, out), 4);
    full.GetSampleName(text, sizeof text);
    EXPECT_STREQ(text, "sample");
}

// Chromatogram writers that never set the stored base count (ContigExpress import, the FASTA
// auxiliary-chromatogram path) must not lose every call on a copy, with or without the traces.
TEST_F(OriginalDataRecord, CopiesKeepTheCallsOfChromatogramsWithoutAStoredBaseCount)
{
    fData.SetDataKind(DataKind::kChromatogram);
    // 0x81 does not fit in four bits, so the copy without traces cannot pack these calls and has
    // to carry all six at one byte each.
    const std::uint8_t calls[] = {1, 2, 4, 8, 0x81, 2};
    fData.WriteBases(6, calls);
    // The rest of the test depends on this: with a stored count the copies would not have to work
    // out the number of calls from the stored bases.
    ASSERT_FALSE(fData.HasBaseCount());
    const std::uint8_t confidences[] = {10, 20, 30, 40, 50, 60};
    fData.SetConfidences(confidences, 6);
    fData.SetTraceByteCount(8 * 8);
    const std::uint16_t trace[] = {1, 2, 3, 4, 5, 6, 7, 8};
    for (std::int32_t channel = 0; channel < 4; ++channel)
        fData.WriteTrace(channel, 8, trace);
    const std::uint16_t peaks[] = {1, 2, 3, 5, 6, 7};
    fData.WritePeakPositions(peaks, 6);

    for (const bool withTraces : {false, true}) {
        CNeoDBOriginalData copy;
        ASSERT_TRUE(copy.CopyFrom(fData, withTraces));
        EXPECT_EQ(ReadAll(copy, 6), (std::vector<std::uint8_t>{1, 2, 4, 8, 0x81, 2})) << withTraces;
        EXPECT_EQ(copy.GetConfidenceCount(), 6) << withTraces;
        if (withTraces) {
            EXPECT_EQ(copy.ReadAllPeakPositions(), (std::vector<std::uint16_t>{1, 2, 3, 5, 6, 7}));
        }
    }

    // Packed calls carry their count; their stored length (half of it) is never taken for it.
    CNeoDBOriginalData packed;
    packed.SetDataKind(DataKind::kBases);
    const std::uint8_t acgt[] = {1, 2, 4, 8};
    packed.WriteBases(4, acgt);
    ASSERT_EQ(packed.GetDataKind(), DataKind::kPackedBases);
    CNeoDBOriginalData copy;
    ASSERT_TRUE(copy.CopyFrom(packed, true));
    EXPECT_EQ(ReadAll(copy, 4), (std::vector<std::uint8_t>{1, 2, 4, 8}));
    EXPECT_EQ(copy.GetBaseCount(), 4);
}

TEST_F(OriginalDataRecord, FlatFormThroughTheRecord)
{
    fData.SetDataKind(DataKind::kBases);
    const std::uint8_t codes[] = {1, 2, 4, 8, 15};
    fData.WriteBases(5, codes);
    // WriteFlat takes a pointer and no length, so the caller must provide GetFlatSize bytes. Here
    // that is the 20-byte head and three bytes for five packed calls.
    std::vector<std::uint8_t> block(std::size_t(fData.GetFlatSize()));
    EXPECT_EQ(block.size(), 20u + 3);
    fData.WriteFlat(block.data());
    CNeoDBOriginalData back;
    back.ReadFlat(block.data(), std::int32_t(block.size()));
    EXPECT_EQ(back.GetDataKind(), DataKind::kPackedBases);
    EXPECT_EQ(ReadAll(back, 5), (std::vector<std::uint8_t>{1, 2, 4, 8, 15}));
}

TEST(OriginalDataRecordFile, RoundTripsAndScratchValueIsNotStored)
{
    for (const int version : {1, 2, 3}) {
        ProjectFileFixture file(version);
        CNeoDBOriginalData data;
        data.SetDataKind(DataKind::kChromatogram);
        const std::uint8_t calls[] = {1, 2, 4, 8, 0x81};
        data.WriteBases(5, calls);
        // The version 1 file is written without a base count, so the count read back below can
        // come from nowhere but the five stored calls.
        if (version != 1)
            data.SetBaseCount(5);
        data.SetMachineName("machine");
        data.SetInsertSize(1, 4000);
        data.SetPeakSpacing(12.5f);
        data.SetText1("text one");
        data.SetScratchValue(9);
        const std::uint16_t peaks[] = {10, 20, 30, 40, 50};
        data.WritePeakPositions(peaks, 5);
        file.Write(*data.GetRecord());
        file.Reopen();

        auto read = file.Read<CNeoOriginalData>(data.GetRecord()->GetMark());
        CNeoDBOriginalData back(read.Get());
        EXPECT_EQ(ReadAll(back, 5), (std::vector<std::uint8_t>{1, 2, 4, 8, 0x81})) << version;
        EXPECT_EQ(back.GetBaseCount(), 5) << version; // version 1: taken from the stored bases
        // Working out the missing count changes the record as it is read, so a version 1 record
        // comes back marked as changed. Versions 2 and 3 must come back unmarked, since merely
        // reading them should give the store nothing to write.
        EXPECT_EQ(read->GetDirty() == kNeoChanged, version == 1) << version;
        char text[32];
        back.GetMachineName(text, sizeof text);
        EXPECT_STREQ(text, "machine");
        back.GetText1(text, sizeof text);
        // Version 1 does not store this text, so it reads back empty there; versions 2 and 3 keep
        // it.
        EXPECT_STREQ(text, version >= 2 ? "text one" : "");
        EXPECT_EQ(back.GetInsertSize(1), 4000);
        // Insert sizes have a presence of their own: setting index 1 does not make index 0
        // present.
        EXPECT_FALSE(back.HasInsertSize(0));
        EXPECT_EQ(back.GetPeakSpacing(), 12.5f);
        EXPECT_EQ(back.ReadAllPeakPositions().size(), 5u);
        EXPECT_FALSE(back.HasScratchValue());
        EXPECT_EQ(back.GetScratchValue(), 0);
    }
}

// Four chromatogram-like channels of `count` samples: a peak every 11 samples over a little ripple.
std::vector<std::vector<std::uint16_t>> Channels(std::size_t count)
{
    std::vector<std::vector<std::uint16_t>> channels(4, std::vector<std::uint16_t>(count));
    for (std::size_t channel = 0; channel < 4; ++channel)
        for (std::size_t i = 0; i < count; ++i) {
            // The offset runs from -5 to 5 and the peak lies where it is 0: at samples 5, 16 and
            // 27 for channel 0, and at 2 and 13 for channel 1. The remainder becomes a double
            // before 5 is taken away, since an unsigned subtraction would wrap. The highest sample
            // is about 1202, well within 16 bits.
            const double offset = double((i + 3 * channel) % 11) - 5.0;
            channels[channel][i] =
                std::uint16_t(300.0 * double(channel + 1) * std::exp(-offset * offset / 3.0) + double(i % 3));
        }
    return channels;
}

// Traces are stored packed whenever that is smaller, and come back unchanged from any start
// through a real project file (packed traces must not read back as no samples).
TEST(OriginalDataRecordFile, PackedTracesComeBackFromAnyStart)
{
    ProjectFileFixture file(3);
    CNeoDBOriginalData data;
    data.SetDataKind(DataKind::kChromatogram);
    const std::size_t count = 3000;
    const auto channels = Channels(count);
    for (std::int32_t channel = 0; channel < 4; ++channel)
        data.WriteTrace(channel, std::int32_t(count), channels[std::size_t(channel)].data());
    data.SetTraceByteCount(std::int32_t(8 * count));
    std::vector<std::uint16_t> peaks(270);
    for (std::size_t i = 0; i < peaks.size(); ++i)
        peaks[i] = std::uint16_t(5 + 11 * i);
    data.WritePeakPositions(peaks.data(), std::int32_t(peaks.size()));
    // Array 0 holds the peak positions, 540 bytes if unpacked, and arrays 1 to 4 the channels,
    // 6000 bytes each if unpacked. Each stored size must be below that, or the reads that follow
    // would not be reading packed data.
    for (std::int32_t which = 0; which < 5; ++which)
        EXPECT_LT(data.GetRecord()->Array(which).GetSize(),
                  which == 0 ? std::int32_t(2 * peaks.size()) : std::int32_t(2 * count));
    file.Write(*data.GetRecord());
    file.Reopen();

    auto read = file.Read<CNeoOriginalData>(data.GetRecord()->GetMark());
    CNeoDBOriginalData back(read.Get());
    for (std::int32_t channel = 0; channel < 4; ++channel) {
        const auto& expected = channels[std::size_t(channel)];
        std::vector<std::uint16_t> out(count);
        EXPECT_EQ(back.ReadTrace(channel, 0, std::int32_t(count), out.data()), std::int32_t(count));
        EXPECT_EQ(out, expected) << channel;
        std::vector<std::uint16_t> tail(100);
        // Only 50 samples are left from 2950 on, so a request for 100 returns 50, and just those
        // are compared.
        EXPECT_EQ(back.ReadTrace(channel, 2950, 100, tail.data()), 50);
        EXPECT_TRUE(std::equal(tail.begin(), tail.begin() + 50, expected.begin() + 2950)) << channel;
    }
    EXPECT_EQ(back.ReadAllPeakPositions(), peaks);
}

// Arrays written by older versions in the older packed and fixed-step forms are decoded; an array
// that cannot be decoded is an error naming the record and the array, never an empty trace.
TEST_F(OriginalDataRecord, OlderTraceFormsAreReadAndDamagedOnesNamed)
{
    const auto channels = Channels(700);
    const std::string packed = TraceArrayEncode(channels[0].data(), 700);
    ASSERT_EQ(packed.substr(0, 4), "DnFx");
    // The sample stream begins at byte 56 of the packed form, after 28 bytes and 14 two-byte
    // entries. Both older forms reuse this stream and differ in what stands before it: 40 bytes in
    // the first, 17 in the second.
    const std::size_t stream = 28 + 14 * 2;
    std::string older = "dnfx" + packed.substr(4, 24) + std::string(12, '\0') + packed.substr(stream);
    const std::uint32_t olderTotal = std::uint32_t(older.size());
    // The total length goes into bytes 8 to 11, highest byte first. It can be filled in only after
    // the array is put together, because it counts the finished array.
    for (std::size_t k = 0; k < 4; ++k)
        older[8 + k] = char(olderTotal >> (24 - 8 * k));
    std::string fixedStep = packed.substr(4, 4) + std::string(4, '\0') + "\x69\x6E\x74\xB6" + std::string(4, '\0')
        + packed.substr(17, 1) + packed.substr(stream);

    CNeoOriginalData& record = *fData.GetRecord();
    // Array 0 holds the peaks, so channel n is stored in array n + 1: arrays 2 and 3 are read as
    // channels 1 and 2, and array 4 as trace T.
    record.Array(2).SetData(older.data(), std::int32_t(older.size()), false);
    record.Array(3).SetData(fixedStep.data(), std::int32_t(fixedStep.size()), false);
    for (const std::int32_t channel : {1, 2}) {
        std::vector<std::uint16_t> out(700);
        EXPECT_EQ(fData.ReadTrace(channel, 0, 700, out.data()), 700);
        EXPECT_EQ(out, channels[0]) << channel;
        EXPECT_EQ(fData.ReadTrace(channel, 650, 10, out.data()), 10);
        // Only the first ten samples were overwritten by this read; the rest of the buffer still
        // holds the full trace from before.
        EXPECT_TRUE(std::equal(out.begin(), out.begin() + 10, channels[0].begin() + 650)) << channel;
    }

    // The cut takes ten bytes from the end, so the bytes ahead of the stream are intact and the
    // damage lies in the samples.
    const std::string truncated = packed.substr(0, packed.size() - 10);
    record.Array(4).SetData(truncated.data(), std::int32_t(truncated.size()), false);
    std::vector<std::uint16_t> out(700);
    try {
        fData.ReadTraceT(0, 700, out.data());
        ADD_FAILURE() << "a truncated trace was read";
    } catch (const DamagedRecord& damaged) {
        // The message is checked for the record number as well as the trace letter. The number is
        // 0 because this record was never placed in a file.
        EXPECT_NE(std::string(damaged.what()).find("original data record 0, trace T: damaged trace samples"),
                  std::string::npos)
            << damaged.what();
    }
    // A changed last letter in the leading tag is enough to make the peaks unreadable. Both the
    // read of all positions and the read of a range must refuse it.
    record.Array(0).SetData("DnFy", 4, false);
    EXPECT_THROW(fData.ReadAllPeakPositions(), DamagedRecord);
    EXPECT_THROW(fData.ReadPeakPositions(out.data(), 0, 5), DamagedRecord);
}

} // namespace
