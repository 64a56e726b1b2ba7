// Format descriptions, their comparison and the stored format record.
#include "Main/ObjectStore/CNeoApp.h"
#include "Main/ObjectStore/CNeoFormat.h"
#include "NeoMemoryStream.h"

#include <gtest/gtest.h>

using Bytes = std::vector<unsigned char>;

// The last argument of GetFormat is the kind and the third is the version, which selects the
// layout: 0x301 stores part order but no part key tags and has 4 key slots, while 0x400 stores
// both and has 6.
TEST(CNeoFormatTest, ApplicationHandsOutTheSevenVersions)
{
    CNeoAppAlone app(0xA447454C, 0xA4365072);
    CNeoFormat* v301 = app.GetFormat(nullptr, false, 0x301, 3);
    ASSERT_NE(v301, nullptr);
    EXPECT_EQ(v301->fPartOrderStored, 1);
    EXPECT_EQ(v301->fPartKeyTagsStored, 0);
    EXPECT_EQ(v301->fKeySlots, 4);

    CNeoFormat* v400 = app.GetFormat(nullptr, false, 0x400, 3);
    ASSERT_NE(v400, nullptr);
    EXPECT_EQ(v400->fPartOrderStored, 1);
    EXPECT_EQ(v400->fPartKeyTagsStored, 1);
    EXPECT_EQ(v400->fKeySlots, 6);
    EXPECT_EQ(v400->fNodeCapacity, 32);
    EXPECT_EQ(v400->fHeaderLength, 256);

    // A version outside the known set yields null, not the nearest format, so callers must check
    // the result.
    EXPECT_EQ(app.GetFormat(nullptr, false, 0x250, 3), nullptr);
}

TEST(CNeoFormatTest, AFormatIsMadeOnceWithTheKindOfItsFirstRequest)
{
    CNeoAppAlone app(0xA447454C, 0xA4365072);
    CNeoFormat* first = app.GetFormat(nullptr, false, 0x502, 3);
    // The lookup goes by version alone: asking for kind 1 returns the object already made for
    // 0x502, and its kind stays 3.
    CNeoFormat* second = app.GetFormat(nullptr, false, 0x502, 1);
    EXPECT_EQ(first, second);
    EXPECT_EQ(second->fKind, 3u);
}

TEST(CNeoFormatTest, CompareTellsNewerOlderAndSame)
{
    const CNeoFormat v502(3, 0x502, true, true, true, true, 16, 6, 4, 4, 4);
    const CNeoFormat v501(3, 0x501, true, true, true, true, 16, 6, 4, 4, 4);
    const CNeoFormat kind4(4, 0x502, true, true, true, true, 16, 6, 4, 4, 4);
    EXPECT_EQ(v502.Compare(v501), CNeoFormat::kNewer);
    EXPECT_EQ(v501.Compare(v502), CNeoFormat::kOlder);
    EXPECT_EQ(v502.Compare(v502), CNeoFormat::kSame);
    // With equal versions the higher kind decides, so 4 against 3 is newer.
    EXPECT_EQ(kind4.Compare(v502), CNeoFormat::kNewer);
    // These two differ in version only, which CompareContents leaves out.
    EXPECT_EQ(v502.CompareContents(v501), CNeoFormat::kSame);
}

TEST(CNeoFormatTest, RecordIsTwentyBytesAndRoundTripsItsNineFields)
{
    const CNeoFormat written(3, 0x502, true, true, false, true, 16, 6, 4, 4, 4);
    NeoMemoryStream stream;
    written.Write(stream);
    // Numbers are stored high byte first: the leading 01 00 is the header length 256, and 00 10 is
    // the 16 entries per node.
    EXPECT_EQ(stream.fBytes, (Bytes{0x01, 0x00, 0xFF, 0x00, 0x06, 0x00, 0x04, 0x00, 0x04, 0x00, 0x10,
                                    0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x01}));

    // The flags, entries per node and key slots start out different from the written ones, so a
    // field that Read skipped would show.
    CNeoFormat reader(7, 0x200, false, false, true, false, 8, 4, 8, 4, 4);
    // Set directly, because the constructor takes no node capacity.
    reader.fNodeCapacity = 99;
    stream.SetMark(0);
    reader.Read(stream);
    EXPECT_EQ(reader.fHeaderLength, 256);
    EXPECT_EQ(reader.fObjectVersions, 1);
    EXPECT_EQ(reader.fKeySlots, 6);
    EXPECT_EQ(reader.fIDWidth, 4);
    EXPECT_EQ(reader.fTagWidth, 4);
    EXPECT_EQ(reader.fEntriesPerNode, 16);
    EXPECT_EQ(reader.fPartClassesStored, 1);
    EXPECT_EQ(reader.fPartKeyTagsStored, 0);
    EXPECT_EQ(reader.fPartOrderStored, 1);
    // Kind, version, mark width and node capacity are not in the record.
    EXPECT_EQ(reader.fKind, 7u);
    EXPECT_EQ(reader.fVersion, 0x200u);
    EXPECT_EQ(reader.fMarkWidth, 8);
    EXPECT_EQ(reader.fNodeCapacity, 99);
}

TEST(CNeoFormatTest, ARecordWithImpossibleValuesIsRefused)
{
    // Header length 0x1000 (longer than any header), then plausible fields.
    NeoMemoryStream stream(Bytes{0x10, 0x00, 0xFF, 0x00, 0x06, 0x00, 0x04, 0x00, 0x04, 0x00, 0x10,
                                 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x01});
    CNeoFormat reader(3, 0x502, true, true, true, true, 16, 6, 4, 4, 4);
    try {
        reader.Read(stream);
        // FAIL returns from the test, so the check after the catch runs only when Read has thrown.
        FAIL() << "no exception";
    } catch (const CException& error) {
        EXPECT_EQ(error.code, 28787);
    }
    // Read has to check the values before it assigns them: stored early, 0x1000 would show here as
    // 4096.
    EXPECT_EQ(reader.fHeaderLength, 256) << "a refused record changes nothing";
}
