// MegaBACE trace files, built in the test from a small description, through the registry.
#include "FormatTestSupport.h"
#include "Main/ContigModel/COriginalData.h"
#include "Main/FileFormats/Exchange/MegaBaceFile.h"
#include "Main/FileFormats/Formats/FormatRegistry.h"
#include "Main/FileFormats/Formats/FormatItems.h"
#include "Main/FileFormats/Formats/ImportDriver.h"
#include "Main/ObjectStore/CException.h"
#include "Main/ProjectRecords/RecordLayouts.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace FormatTest;

namespace {

// Writes the low byte first by shifting, so the result doesn't depend on the byte order of the
// machine running the test. For example 632 (0x278) becomes 78 02 00 00.
void PutLittle32(std::string& bytes, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes += char((value >> (8 * i)) & 0xFF);
}
void PutFloat(std::string& bytes, float value)
{
    // The float's bit pattern is copied with memcpy because reading it through a cast pointer
    // would be undefined behaviour. 2.0f has the bits 0x40000000 and comes out as 00 00 00 40.
    std::uint32_t bits;
    std::memcpy(&bits, &value, 4);
    PutLittle32(bytes, bits);
}

// One tag entry: type, then a four-byte length field and the payload (none for types 0 and 63).
void Entry(std::string& block, int type, std::uint32_t length, const std::string& payload = "")
{
    // The type fills the upper six bits and the low two are set, so type 2 gives 0x0B and type 63,
    // the largest that fits, gives 0xFF. The three bytes after it hold the length, low byte first.
    block += char((type << 2) | 3);
    block += char(length & 0xFF);
    block += char((length >> 8) & 0xFF);
    block += char((length >> 16) & 0xFF);
    block += payload;
}
// A named value is two entries in a row: a type 1 entry with the name, then the value under its
// own type. The name's closing zero counts in its length, so "BASE" is stored with length 5. Text
// payloads must bring their own closing zero.
void Named(std::string& block, const std::string& name, int type, const std::string& payload)
{
    Entry(block, 1, std::uint32_t(name.size() + 1), name + '\0');
    Entry(block, type, std::uint32_t(payload.size()), payload);
}

// Defaults describe a valid file except that samples is empty; WithSamples fills it. Letters,
// qualities and peaks run in parallel, one per base, and channelLetters needs at least four
// characters because it is indexed 0 to 3.
struct Description {
    float version = 2.0f;
    std::vector<std::array<float, 4>> samples;
    std::string letters = "ACGT";
    std::vector<float> qualities = {19.5f, 19.49f, 30, 40};
    std::vector<std::uint32_t> peaks = {12, 14, 16, 18};
    std::uint32_t startSignal = 10;
    std::string channelLetters = "CATG";
    bool withComment = true;
};

// Lays the file out as sample records, then the tagged block, then a 632-byte trailer that says
// how to find the other two. The trailer comes last because it stores the size of the finished
// block.
std::string MegaBaceBytes(const Description& d)
{
    std::string bytes;
    for (const auto& record : d.samples) {
        // Four zero bytes lead each record, so a record takes 20 bytes with its four floats and 24
        // samples take 480.
        PutLittle32(bytes, 0);
        for (float value : record)
            PutFloat(bytes, value);
    }
    std::string block;
    Named(block, "SEQUENCE", 2, d.letters + '\0');
    if (d.withComment)
        Named(block, "COMMENT", 2, std::string("a note") + '\0');
    Named(block, "NAME", 2, std::string("dye") + '\0');
    Named(block, "MACHINE ID", 2, std::string("mb1") + '\0');
    Named(block, "BASE CALLER", 2, std::string("caller 3") + '\0');
    std::string four;
    PutLittle32(four, 2);
    Named(block, "START GOOD SEQUENCE", 28, four);
    std::string qualities, peaks, start;
    for (float q : d.qualities)
        PutFloat(qualities, q);
    for (std::uint32_t p : d.peaks)
        PutLittle32(peaks, p);
    PutLittle32(start, d.startSignal);
    Named(block, "QUALITY SCORES", 44, qualities);
    Named(block, "START SIGNAL", 28, start);
    Named(block, "PEAK POSITIONS", 28, peaks);
    for (int channel = 0; channel < 4; ++channel) {
        // The fixed length 9 is "CHANNEL", one digit and the closing zero; a two-digit channel
        // number would need another length.
        Entry(block, 1, 9, "CHANNEL" + std::to_string(channel + 1) + '\0');
        // Here the length field carries a count and no payload follows. The 2 matches the pair of
        // entries that Named writes next.
        Entry(block, 0, 2); // the group holds two entries
        Named(block, "BASE", 2, std::string(1, d.channelLetters[std::size_t(channel)]) + '\0');
    }
    Entry(block, 63, 0);
    bytes += block;
    std::string trailer = "sample-7";
    // Padding with resize puts the next field at a fixed offset: "ESD1" at 450, the block distance
    // at 454, the block size at 458, the version at 604 and the sample count at 616. A longer
    // field before a resize would be cut off without notice.
    trailer.resize(450, '\0');
    trailer += "ESD1";
    PutLittle32(trailer, std::uint32_t(block.size() + 632)); // the block starts this far from the end
    PutLittle32(trailer, std::uint32_t(block.size()));
    trailer.resize(604, '\0');
    PutFloat(trailer, d.version);
    PutLittle32(trailer, 0);
    PutLittle32(trailer, 3600);
    PutLittle32(trailer, std::uint32_t(d.samples.size()));
    trailer.resize(632, '\0');
    return bytes + trailer;
}

class MegaBaceFormatTest : public testing::Test {
protected:
    void SetUp() override
    {
        ClearFormatLists();
        BuildFileFormatRegistry();
    }
    CAlignmentDataList Import(const std::string& bytes)
    {
        WriteFile(folder / "trace.esd", bytes);
        CAlignmentDataList items;
        // The final 0 names no format, so the file has to be recognised from its content; the
        // old-version check below passes ESD1 instead. Exceptions pass through to the caller,
        // which the damaged-file checks rely on.
        ImportFileIntoDataList(GetImportExportState(), folder / "trace.esd", items, nullptr, nullptr, 0);
        return items;
    }
    Description WithSamples()
    {
        Description d;
        // Each channel gets its own values so that swapped channels show up: a ramp from 0.00 to
        // 0.23, two positive constants and a negative one.
        for (int i = 0; i < 24; ++i)
            d.samples.push_back({float(i) / 100, 2.0f, -3.5f, 0.5f});
        return d;
    }
    ScratchFolder folder;
};

} // namespace

TEST_F(MegaBaceFormatTest, ReadsBasesQualitiesPositionsAndChannels)
{
    CAlignmentDataList items = Import(MegaBaceBytes(WithSamples()));
    ASSERT_EQ(items.GetCount(), 1);
    // The list counts from 1, unlike the trace positions below, which count from 0.
    CPersistentAlignmentData& fragment = *items.GetAt(1);
    EXPECT_EQ(Letters(fragment), "ACGT");
    EXPECT_EQ(Confidences(fragment), (std::vector<int>{20, 19, 30, 40}));
    EXPECT_EQ(fragment.GetNotes(), "a note");
    // Positions are stored relative to the start signal: 12 - 10 = 2 for the first base and 18 -
    // 10 = 8 for the last.
    EXPECT_EQ(fragment.GetTracePositionAt(0, true), 2);
    EXPECT_EQ(fragment.GetTracePositionAt(3, true), 8);
    CDBOriginalData& record = *fragment.GetOriginalData()->GetDBRecord();
    EXPECT_EQ(record.GetDataKind(), DataKind::kChromatogram);
    EXPECT_EQ(record.GetSourceFormat(), 2);
    // 24 samples in four channels of two bytes each make 192 bytes.
    EXPECT_EQ(record.GetTraceByteCount(), 24 * 8);
    // Channel letters C, A, T, G: the first float of each record is the C channel.
    std::vector<std::uint16_t> a(24), c(24), g(24), t(24);
    // Channels are read back in the order A, C, G, T, not in the file's order, so index 0 holds
    // the second float of each record.
    record.ReadTrace(0, 0, 24, a.data());
    record.ReadTrace(1, 0, 24, c.data());
    record.ReadTrace(2, 0, 24, g.data());
    record.ReadTrace(3, 0, 24, t.data());
    EXPECT_EQ(a[0], 3294);      // 2.0 * 1647
    EXPECT_EQ(t[5], 0);         // -3.5 gives 0
    EXPECT_EQ(g[0], 823);       // 0.5 * 1647, toward zero
    EXPECT_EQ(c[10], 164);      // 0.1 * 1647
    char text[64] = {};
    record.GetSampleName(text, sizeof text);
    EXPECT_STREQ(text, "sample-7");
    record.GetMachineName(text, sizeof text);
    EXPECT_STREQ(text, "mb1");
}

// Files that give no item, an item without trace, or a clear error.
TEST_F(MegaBaceFormatTest, ShortOldAndBrokenFiles)
{
    std::string bytes = MegaBaceBytes(WithSamples());
    // Keeps the last 631 bytes, one fewer than the trailer. The fields still sit at their usual
    // distance from the end, so the size alone must rule the file out.
    WriteFile(folder / "short.esd", bytes.substr(bytes.size() - 631));
    EXPECT_EQ(IdentifyFileType(folder / "short.esd"), 0u);

    Description old = WithSamples();
    old.version = 1.9f;
    WriteFile(folder / "old.esd", MegaBaceBytes(old));
    EXPECT_EQ(IdentifyFileType(folder / "old.esd"), 0u);
    CAlignmentDataList none;
    // Naming the format outright gives no item either, and no exception.
    ImportFileIntoDataList(GetImportExportState(), folder / "old.esd", none, nullptr, nullptr, FourCC("ESD1"));
    EXPECT_EQ(none.GetCount(), 0);

    Description unreadable = WithSamples();
    // The third peak now equals the start signal, which leaves position 0 after 2 and 4. The bases
    // must still import, without trace positions and with one notice to the user.
    unreadable.peaks[2] = unreadable.startSignal;
    (void)TakeUserNotices();
    CAlignmentDataList items = Import(MegaBaceBytes(unreadable));
    ASSERT_EQ(items.GetCount(), 1);
    EXPECT_EQ(Letters(*items.GetAt(1)), "ACGT");
    EXPECT_FALSE(items.GetAt(1)->HasTracePositions());
    const std::vector<std::string> notices = TakeUserNotices();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_NE(notices[0].find("is not readable. The chromatogram data will not be available."), std::string::npos);

    // Counts from the trailer are checked against the file before they are used.
    struct Broken {
        const char* name;
        std::size_t offset; // from the trailer's start
        std::uint32_t value;
    };
    // The offsets match the trailer's block distance, block size and sample count. At 20 bytes a
    // record, 0x10000000 samples would need 5,368,709,120 bytes, more than 32 bits can count.
    for (const Broken& broken : {Broken{"BlockBeforeTheFile", 454, 0x7FFFFFFF}, Broken{"BlockLongerThanItsPlace", 458, 0x7FFFFFF0},
                                 Broken{"MoreSamplesThanTheFileHolds", 616, 0x10000000}}) {
        SCOPED_TRACE(broken.name);
        std::string damaged = bytes;
        const std::size_t at = damaged.size() - 632 + broken.offset;
        for (int i = 0; i < 4; ++i)
            damaged[at + std::size_t(i)] = char((broken.value >> (8 * i)) & 0xFF);
        // A try block is used rather than EXPECT_THROW so that the error code can be checked as
        // well.
        try {
            Import(damaged);
            FAIL() << "a damaged file must not import";
        } catch (const CException& failure) {
            EXPECT_EQ(failure.code, 10000);
        }
    }

    Description noComment = WithSamples();
    noComment.withComment = false;
    EXPECT_THROW(Import(MegaBaceBytes(noComment)), CException);
}

TEST(MegaBaceValues, SamplesAndQualitiesAreRoundedAsTheFormatSays)
{
    EXPECT_EQ(MegaBace::SampleValue(-3.5f), 0);
    EXPECT_EQ(MegaBace::SampleValue(2.0f), 3294);
    // Large samples wrap to 16 bits rather than stopping at the maximum: 40 * 1647 = 65880, which
    // leaves 344.
    EXPECT_EQ(MegaBace::SampleValue(40.0f), std::uint16_t(65880 & 0xFFFF));
    EXPECT_EQ(MegaBace::QualityValue(19.5f), 20);
    EXPECT_EQ(MegaBace::QualityValue(19.49f), 19);
    // Qualities wrap at 256 in the same way: 300 - 256 = 44.
    EXPECT_EQ(MegaBace::QualityValue(300.0f), 44);
}
