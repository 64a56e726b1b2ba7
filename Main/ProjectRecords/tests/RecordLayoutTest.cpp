// The stored record layouts on bytes: the stream vectors of every record kind, the stream lengths,
// round trips of every kind and version, damaged input, and an independent reader of what the C++
// side writes.
#include "Main/ProjectRecords/BaseCallPacking.h"
#include "Main/ProjectRecords/EnzymeSelection.h"
#include "Main/ProjectRecords/RecordLayouts.h"
#include "Main/ProjectRecords/tests/RecordByteStreams.h"
#include "Main/ProjectRecords/tests/RecordManifest.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

using namespace RecordBytes;

// The Transfer functions are called through generic lambdas because a function template has no
// single type that could be deduced for a Transfer parameter. One such object serves the Writer,
// the Reader and the LengthCounter, so writing, reading and counting follow the same field order.
const auto kAlignment = [](auto& io, auto& r, int v) { TransferAlignment(io, r, v); };
const auto kOriginalData = [](auto& io, auto& r, int v) { TransferOriginalData(io, r, v); };
const auto kFeature = [](auto& io, auto& r, int v) { TransferFeature(io, r, v); };
const auto kParameter = [](auto& io, auto& r, int v) { TransferParameter(io, r, v); };
const auto kAmbiguity = [](auto& io, auto& r, int v) { TransferAmbiguity(io, r, v); };
const auto kProjectHeader = [](auto& io, auto& r, int v) { TransferProjectHeader(io, r, v); };

// The bytes of a record's fields after its 6-byte header.
template <class Record, class Transfer>
std::vector<std::uint8_t> FieldBytes(Record& record, int version, Transfer transfer)
{
    // Blobs and part lists go into this throwaway image, and the result keeps just their marks.
    // Since each call starts with a fresh image, whose first allocation is at mark 8, two records
    // with equal content give equal bytes, which ExpectRewritesIdentically relies on. Header is
    // not called, so index 0 is the first field.
    Image image;
    Writer writer(image, FormatOfVersion(version));
    transfer(writer, record, version);
    return writer.Out();
}

// Runs the same transfer without bytes. The counter is told the stored size of a blob reference
// (8) and of a part list (26), so the length covers the record's own stream and not the data its
// marks point to.
template <class Record, class Transfer>
std::uint32_t CountedLength(Record& record, int version, Transfer transfer)
{
    LengthCounter counter(kBlobReferenceLength, kPartListLength);
    transfer(counter, record, version);
    return counter.Length();
}

// Turns pairs of hex digits into bytes. Spaces may stand between pairs but not inside one, and a
// lone last digit is dropped by the loop condition.
std::vector<std::uint8_t> Hex(std::string_view hex)
{
    std::vector<std::uint8_t> bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        if (hex[i] == ' ') {
            // Stepping back one and then forward two moves past a single space. In "0028 000A" the
            // space at index 4 leads to index 5, the start of the next pair.
            --i;
            continue;
        }
        bytes.push_back(static_cast<std::uint8_t>(std::stoul(std::string(hex.substr(i, 2)), nullptr, 16)));
    }
    return bytes;
}

TEST(AmbiguityLayout, NewSetWritesZeroNameModeZeroAndSpaceEntries)
{
    Ambiguity set;
    const auto bytes = FieldBytes(set, 3, kAmbiguity);
    // 256 name bytes, one mode byte and 41 entries of 8 bytes: 257 + 328 = 585.
    ASSERT_EQ(bytes.size(), 585u);
    for (std::size_t i = 0; i < 257; ++i)
        ASSERT_EQ(bytes[i], 0) << "byte " << i;
    // Entries are eight one-byte fields. 0x20 is the ASCII space, and the two zero bytes are
    // flags, since the Writer stores false as 00.
    const auto entry = Hex("20 00 00 20 20 20 20 20");
    // Entry n covers bytes 257 + 8n up to 265 + 8n, so the last one, code 40, covers 577 to 585
    // and ends exactly at the end of the stream.
    for (std::size_t code = 0; code < 41; ++code)
        EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin() + 257 + code * 8, bytes.begin() + 265 + code * 8), entry)
            << "code " << code;
}

TEST(ProjectHeaderLayout, RectangleIsStoredTopLeftBottomRight)
{
    ProjectHeader header;
    // Four different values, set in the order they are stored, so that exchanging two edges or the
    // two axes changes the expected bytes.
    header.fWindowTop = 40;
    header.fWindowLeft = 10;
    header.fWindowBottom = 400;
    header.fWindowRight = 600;
    header.fRootID = 5;
    const auto bytes = FieldBytes(header, 3, kProjectHeader);
    ASSERT_EQ(bytes.size(), 38u);
    // The rectangle is four big-endian shorts at offset 16: 40 is 0028, 10 is 000A, 400 is 0190
    // and 600 is 0258. The root ID then closes the stream as a 4-byte value.
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin() + 16, bytes.begin() + 24), Hex("0028 000A 0190 0258"));
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.end() - 4, bytes.end()), Hex("00000005"));
}

TEST(FeatureLayout, NewVersion2FeatureIs15BytesAndTwoEmptyTexts)
{
    Feature feature;
    // The single FF is a Boolean that is true in a new feature. The last two groups of eight zeros
    // are blob references: for an empty blob the Writer allocates nothing and stores mark 0 and
    // length 0.
    EXPECT_EQ(FieldBytes(feature, 2, kFeature),
              Hex("00000000 00000000 FF 00 00 00000000 0000000000000000 0000000000000000"));
}

TEST(FeatureLayout, Version1NameIsCutTo127Characters)
{
    Feature feature;
    // Version 1 holds the name inside the record. FixedText keeps at most one character less than
    // its field size, so 127 characters are what a 128-byte field can hold, and 130 is long enough
    // to show the cut.
    feature.fVersion1Name = std::string(130, 'n');
    feature.fVersion1TagType = "FEAT";
    Image image;
    const auto mark = Store(image, feature, 1, kFeature);
    const auto back = Load<Feature>(image, mark, 1, kFeature);
    EXPECT_EQ(back.fVersion1Name, std::string(127, 'n'));
    EXPECT_EQ(back.fVersion1TagType, "FEAT");
}

TEST(ParameterLayout, NewRecordDefaults)
{
    Parameter parameter;
    const auto bytes = FieldBytes(parameter, 3, kParameter);
    // 256 bytes of settings block, 18 bytes of single settings and, in version 3, the 8-byte
    // reference of an empty attribute text.
    ASSERT_EQ(bytes.size(), 274u + 8);
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 256), std::vector<std::uint8_t>(256, 0));
    // The 18 bytes are seven shorts and four one-byte flags. Read as big-endian numbers, the
    // shorts that are not zero are 2, 20, 85 and 5.
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin() + 256, bytes.begin() + 274),
              Hex("0000 0002 0014 0055 00 00 0005 0000 0000 00 00"));
}

TEST(ParameterLayout, Version1ReadsSpareSetting8AndClearFlags)
{
    Parameter parameter;
    // The two flags are set before storing and must still come back false: a version 1 stream ends
    // after the settings block and four shorts (256 + 8 = 264 bytes), so there is no place for
    // them. The overlap is among those shorts and survives.
    parameter.fAssembleToReference = true;
    parameter.fUseRealigner = true;
    parameter.fMinOverlap = 31;
    Image image;
    const auto mark = Store(image, parameter, 1, kParameter);
    const auto back = Load<Parameter>(image, mark, 1, kParameter);
    EXPECT_EQ(back.fSpareSetting, 8);
    EXPECT_FALSE(back.fAssembleToReference);
    EXPECT_FALSE(back.fUseRealigner);
    EXPECT_EQ(back.fMinOverlap, 31);
}

TEST(AlignmentLayout, StoredNumberingByte255ReadsAsReversed)
{
    Alignment alignment;
    alignment.fNumberingFlags = 255;
    for (const int version : {1, 2, 3}) {
        Image image;
        // Version 1 writes the flags as 0, so plant the old writer's byte by hand.
        const auto mark = Store(image, alignment, version, kAlignment);
        // Sums the sizes of the fields in front of the flags byte: 68 bytes in version 1, where a
        // 36-byte name field lies among them, and 32 in versions 2 and 3. The header adds 6. A
        // change to any of those earlier fields must be followed here, or the test plants its byte
        // in another field.
        const std::size_t offset = mark + kHeaderLength + (version == 1 ? 1 + 36 + 4 * 5 + 2 + 4 + 2 + 2 + 1 : 1 + 4 * 5 + 2 + 4 + 2 + 2 + 1);
        image.Bytes()[offset] = 255;
        EXPECT_EQ(Load<Alignment>(image, mark, version, kAlignment).fNumberingFlags, 2) << "version " << version;
    }
}

TEST(AlignmentLayout, Version1KeepsTheFirst35CharactersOfAName)
{
    Alignment alignment;
    // Both texts are longer than their fields. The name field has 36 bytes and the label field 22,
    // and FixedText gives up one byte of each, which leaves 35 and 21 characters. The trailing
    // byte count is checked as well, to show that the cut texts did not shift what is read around
    // them.
    alignment.fVersion1Name = std::string(40, 'x');
    alignment.fVersion1LabelText = std::string(30, 'l');
    alignment.fTrailingByteCount = 3;
    Image image;
    const auto mark = Store(image, alignment, 1, kAlignment);
    const auto back = Load<Alignment>(image, mark, 1, kAlignment);
    EXPECT_EQ(back.fVersion1Name, std::string(35, 'x'));
    EXPECT_EQ(back.fVersion1LabelText, std::string(21, 'l'));
    EXPECT_EQ(back.fTrailingByteCount, 3);
}

// Stream lengths after the header, as the record tables give them.
TEST(RecordLayouts, StreamLengthsFollowTheTables)
{
    const std::uint32_t blob = kBlobReferenceLength;
    const std::uint32_t list = kPartListLength;
    Alignment alignment;
    // The part common to the three versions: the children list, the bases, the 4-byte original
    // data ID, four more blobs (notes, source alias, enzyme selection, source file name), the
    // features list and 39 bytes of scalars. That is 26 + 8 + 4 + 32 + 26 + 39 = 135.
    const std::uint32_t alignmentBase = list + blob + 4 + 4 * blob + list + 39;
    // Version 1 adds the trailing byte count (4), the trace indices (8) and the two inline texts
    // (36 + 22 = 58), 205 in total.
    EXPECT_EQ(CountedLength(alignment, 1, kAlignment), alignmentBase + 4 + blob + 58);
    // The 26 at the end of this sum is the size of the added scalars and merely happens to equal
    // the length of a part list. Version 2 comes to 235 bytes and version 3, with its attribute
    // text, to 243.
    EXPECT_EQ(CountedLength(alignment, 2, kAlignment), alignmentBase + list + 5 * blob + blob + 26);
    EXPECT_EQ(CountedLength(alignment, 3, kAlignment), alignmentBase + list + 5 * blob + blob + 26 + blob);
    OriginalData data;
    // 19 text blobs from the file name to the ligation number, 8 data blobs from the bases to the
    // fourth trace, the features list and 101 bytes of scalars: 152 + 64 + 26 + 101 = 343.
    const std::uint32_t dataBase = 19 * blob + 8 * blob + list + 101;
    EXPECT_EQ(CountedLength(data, 1, kOriginalData), dataBase);
    // The tables' total includes a reserve that the transfer does not pass through the counter, so
    // it is added before comparing. The six blobs are the three texts and the three reserved ones;
    // with them version 2 comes to 343 + 48 + 12 = 403.
    EXPECT_EQ(CountedLength(data, 2, kOriginalData) + kOriginalDataReserve, dataBase + 6 * blob + 12);
    EXPECT_EQ(CountedLength(data, 3, kOriginalData) + kOriginalDataReserve, dataBase + 6 * blob + 12 + blob);
    // For a version it does not know, this transfer passes no field at all, so the length is 0 and
    // not that of the newest layout.
    EXPECT_EQ(CountedLength(data, 4, kOriginalData), 0u);
    Feature feature;
    // Version 1 keeps name and tag type inside the record, hence 146 bytes. From version 2 on they
    // are blob references, and the stream shrinks to 15 + 16 = 31, then 39 with the attribute
    // text.
    EXPECT_EQ(CountedLength(feature, 1, kFeature), 146u);
    EXPECT_EQ(CountedLength(feature, 2, kFeature), 15 + 2 * blob);
    EXPECT_EQ(CountedLength(feature, 3, kFeature), 15 + 3 * blob);
    Parameter parameter;
    EXPECT_EQ(CountedLength(parameter, 1, kParameter), 264u);
    EXPECT_EQ(CountedLength(parameter, 2, kParameter), 274u);
    EXPECT_EQ(CountedLength(parameter, 3, kParameter), 274 + blob);
    Ambiguity ambiguity;
    EXPECT_EQ(CountedLength(ambiguity, 2, kAmbiguity), 585u);
    ProjectHeader header;
    // As with the original data, the reserve is part of the tabulated length but not of the
    // transferred fields.
    EXPECT_EQ(CountedLength(header, 2, kProjectHeader) + kProjectHeaderReserve, 46u);
}

TEST(EnzymeSelectionBlob, SlotsAndSizes)
{
    struct Case {
        std::size_t names;
        std::size_t slots;
    };
    // Slots come in blocks of 15, and a full block is followed by another: (names / 15 + 1) * 15
    // in integer arithmetic. So 14 names give 15 slots, 15 give 30 and 30 give 45, and at least
    // one slot stays empty. The cases sit on both sides of these steps.
    for (const Case c : {Case{0, 15}, Case{1, 15}, Case{14, 15}, Case{15, 30}, Case{16, 30}, Case{30, 45}}) {
        EnzymeSelection selection{{}, true};
        for (std::size_t i = 0; i < c.names; ++i)
            selection.names.push_back("EcoR" + std::to_string(i));
        const std::string blob = EncodeEnzymeSelection(selection);
        // Ten bytes of header come before the 12-byte slots: 190 bytes for 15 slots, 370 for 30
        // and 550 for 45.
        ASSERT_EQ(blob.size(), c.slots * 12 + 10) << c.names << " names";
        EXPECT_EQ(blob.substr(0, 4), "_LST");
        // The header's numbers are big-endian shorts: the slot size 12 at byte 4, the slot count
        // at byte 6 and the whole length at byte 8. The count here stays below 256, so its low
        // byte is enough; the length needs both bytes, as 370 is 0x0172.
        EXPECT_EQ(Hex("000C"), std::vector<std::uint8_t>(blob.begin() + 4, blob.begin() + 6));
        EXPECT_EQ(std::uint8_t(blob[7]), c.slots);
        EXPECT_EQ((std::uint8_t(blob[8]) << 8) | std::uint8_t(blob[9]), int(c.slots * 12 + 10));
        const EnzymeSelection back = DecodeEnzymeSelection(blob);
        EXPECT_TRUE(back.present);
        // Decoding returns the empty slots too, as empty strings, so the count is that of the
        // slots and not of the names put in. Names come back in upper case, because the encoder
        // stores them so.
        ASSERT_EQ(back.names.size(), c.slots);
        for (std::size_t i = 0; i < c.slots; ++i)
            EXPECT_EQ(back.names[i], i < c.names ? "ECOR" + std::to_string(i) : "") << i;
    }
}

TEST(EnzymeSelectionBlob, FifteenNamesTake370Bytes)
{
    // Fifteen names would fit one block exactly, yet the blob has 30 slots: 30 * 12 + 10 = 370.
    EnzymeSelection selection{std::vector<std::string>(15, "HindIII"), true};
    EXPECT_EQ(EncodeEnzymeSelection(selection).size(), 370u);
}

TEST(EnzymeSelectionBlob, AbsentAndDamagedSelections)
{
    // The present flag decides, not the list: a selection marked absent is written as an empty
    // blob even when it has names, and an empty blob reads back as absent.
    EXPECT_EQ(EncodeEnzymeSelection(EnzymeSelection{{"BamHI"}, false}), "");
    EXPECT_FALSE(DecodeEnzymeSelection("").present);
    // A slot holds 11 characters and a closing zero, so the 17-letter name is cut to its first 11.
    // Offset 10 is the first slot, right after the header.
    EXPECT_EQ(EncodeEnzymeSelection(EnzymeSelection{{"averyverylongname"}, true}).substr(10, 12),
              std::string("AVERYVERYLO\0", 12));
    // Three kinds of damage that are refused: fewer bytes than a header, a wrong tag and a slot
    // size of 0. The literals are given an explicit length because a string built from a plain
    // literal ends at its first zero byte.
    EXPECT_THROW(DecodeEnzymeSelection("_LS"), DamagedRecord);
    EXPECT_THROW(DecodeEnzymeSelection(std::string("XLST\0\x0c\0\x0f\0\xbe", 10)), DamagedRecord);
    EXPECT_THROW(DecodeEnzymeSelection(std::string("_LST\0\0\0\x0f\0\xbe", 10)), DamagedRecord);
    // A slot count larger than the bytes hold reads what is there.
    const std::string truncated = std::string("_LST\0\x0c\x7f\xff\0\0", 10) + std::string("ABC\0\0\0\0\0\0\0\0\0", 12);
    // The header claims 0x7FFF = 32767 slots, while 12 bytes follow it, enough for one. Its length
    // field is 0 here, and the decoder accepts that as well.
    EXPECT_EQ(DecodeEnzymeSelection(truncated).names, std::vector<std::string>{"ABC"});
}

TEST(BaseCallPacking, Vectors)
{
    // Two calls share a byte, the first in the high half: 1 and 2 give 0x12, 4 and 8 give 0x48.
    const std::uint8_t acgt[] = {1, 2, 4, 8};
    const auto packed = PackBaseCalls(acgt, 4);
    ASSERT_TRUE(packed);
    EXPECT_EQ(*packed, "\x12\x48");
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_EQ(PackedBaseCallAt(*packed, i), acgt[i]);

    // With an odd count the last call takes the high half and the low half is zero, so 2 becomes
    // 0x20.
    const std::uint8_t three[] = {15, 1, 2};
    const auto odd = PackBaseCalls(three, 3);
    ASSERT_TRUE(odd);
    EXPECT_EQ(*odd, "\xf1\x20");
    EXPECT_EQ(PackedBaseCallAt(*odd, 2), 2);
    // Index 4 would need a third byte. Reading past the packed data answers 0 and does not fail.
    EXPECT_EQ(PackedBaseCallAt(*odd, 4), 0);

    // Four bits hold values up to 15. A single larger value, such as 0x81 or 16, makes the whole
    // packing fail with an empty result; no bits are cut off to make it fit.
    const std::uint8_t flagged[] = {1, 0x81, 2};
    EXPECT_FALSE(PackBaseCalls(flagged, 3));
    const std::uint8_t gap[] = {16};
    EXPECT_FALSE(PackBaseCalls(gap, 1));
}

// ---------------------------------------------------------------------------------------------
// Every kind and version: C++ round trip, and the independent reader.

TestBlob B(std::string bytes)
{
    // Callers give an explicit length where the data contains zero bytes, because the conversion
    // from a bare literal would stop at the first one: the source alias starts with a zero and
    // would otherwise be empty.
    return TestBlob{std::move(bytes)};
}

// Sets just those fields that the given version stores. The round trip compares complete records,
// so a value the stream cannot carry would come back as its default and make the comparison fail.
Alignment SampleAlignment(int version)
{
    Alignment a;
    a.fProjectRoot = true;
    a.fComplemented = 1;
    a.fContigOffset = -12;
    a.fSortOrder = 7;
    // Both dates are above 2147483647, the largest signed 32-bit number, so treating them as
    // signed anywhere on the way would show.
    a.fCreationDate = 3'900'000'000u;
    a.fModificationDate = 3'900'000'100u;
    a.fSourceKind = 3;
    a.fNumberingOrigin = 100;
    a.fIconLeft = 40;
    a.fIconTop = -100;
    a.fRefrigerator = false;
    // Version 1 writes this byte as 0, so any other value would not survive the round trip.
    a.fNumberingFlags = version == 1 ? 0 : 3;
    a.fLabelColor = 5;
    a.fSourceTag = FOUR_CHAR_CODE("ABCD");
    // The IDs are deliberately not ascending, so the comparison also shows that a part list keeps
    // its order.
    a.fChildren = TestPartList{{4, 9, 6}, RecordClass::kAlignment, true, false};
    a.fBases = B(std::string("\x01\x02\x04\x08\x10\x81", 6));
    a.fOriginalDataID = 12;
    a.fNotes = B("some notes");
    a.fSourceAlias = B(std::string("\0alias", 6));
    a.fEnzymeSelection = B(EncodeEnzymeSelection({{"EcoRI", "BamHI"}, true}));
    // The first byte is a length: 8 for the eight characters of the name after it.
    a.fSourceFileName = B("\x08read.ab1");
    a.fFeatures = TestPartList{{30}, RecordClass::kFeature, false, false};
    if (version == 1) {
        a.fVersion1Name = "fragment one";
        a.fVersion1LabelText = "label";
        a.fTrailingByteCount = 2;
        a.fTraceIndices = B(std::string("\x00\x05\xff\xff", 4));
    } else {
        a.fNumberingOriginSet = true;
        a.fSpareValue = 77;
        a.fTrimmedLength = 4;
        a.fTrimStart = 1;
        a.fSpareByte = 9;
        a.fSecondFeatures = TestPartList{{31, 32}, RecordClass::kFeature, false, false};
        a.fConfidences = B(std::string("\x0a\x14\x1e\x28\xff\x00", 6));
        a.fSecondValues = B(std::string("\x01\x01\x01\x01\x01\x01", 6));
        a.fTracePositions = B(std::string("\x00\x0a\x00\x14\x01\x00", 6));
        a.fName = B(std::string("fragment one\0", 13));
        a.fLabelText = B(std::string("label\0", 6));
        a.fReferenceOrigin = 250;
        if (version == 3)
            a.fAttributeText = B("PEhYRXh0ZW5kZWRBdHRyaWJ1dGVzPjwvSFhFeHRlbmRlZEF0dHJpYnV0ZXM+Cg==\n");
    }
    return a;
}

OriginalData SampleOriginalData(int version)
{
    OriginalData d;
    d.fDataKind = DataKind::kChromatogram;
    d.fSourceFormat = 2;
    d.fTraceByteCount = 800;
    d.fCreationDate = 3'800'000'000u;
    d.fModificationDate = 3'800'000'001u;
    d.fSignalMax = 1200;
    d.fSignalMin = 3;
    d.fPeakMax = -1; // stored as 0xFFFF, read back as unsigned by the getters
    d.fPeakTenth = 900;
    d.fPeakMean20 = 800;
    d.fPeakMean50 = 700;
    d.fSpareByte = 32;
    d.fSpare1 = 1;
    d.fSpare2 = 2;
    d.fSpare3 = 3;
    d.fSpare4 = 4;
    d.fFileName = B(std::string("read.ab1\0", 9));
    d.fSampleName = B(std::string("sample\0", 7));
    d.fLane = 17;
    d.fHasLane = true;
    d.fBaseCount = 6;
    d.fHasBaseCount = true;
    d.fMachineName = B(std::string("machine\0", 8));
    d.fAnalysisStart = 40;
    d.fHasAnalysisStart = true;
    d.fSignalStrength = {10, 20, 30, 40};
    d.fHasSignalStrength = {true, true, true, true};
    d.fPeakSpacing = 12.25f;
    d.fHasPeakSpacing = true;
    d.fStadenID = -5;
    d.fHasStadenID = true;
    d.fInsertSize = {1000, 3000};
    // The second value is set while its flag is false, so value and flag differ for one of the
    // pair. The manifest lists both flags but, of the values, just the first.
    d.fHasInsertSize = {true, false};
    d.fStolen = B(std::string("stolen\0", 7));
    d.fBases = B(std::string("\x01\x02\x04\x08\x01\x02", 6));
    d.fConfidences = B(std::string("\x14\x14\x14\x14\x14\x14", 6));
    d.fPeakPositions = B(std::string("NONE\0\0\0\x04\0\0\0\x10\0\x05\0\x0a", 16));
    d.fFeatures = TestPartList{{44}, RecordClass::kFeature, false, false};
    // The version 1 layout has none of the six blobs that follow the traces. The first and the
    // last of them are filled, which shows a shift anywhere within the group.
    if (version >= 2) {
        d.fText1 = B(std::string("t1\0", 3));
        d.fReserved3 = B(std::string("r3\0", 3));
    }
    if (version == 3)
        d.fAttributeText = B("PEhYRXh0ZW5kZWRBdHRyaWJ1dGVzPjwvSFhFeHRlbmRlZEF0dHJpYnV0ZXM+Cg==\n");
    return d;
}

Feature SampleFeature(int version)
{
    Feature f;
    f.fStart = 10;
    f.fEnd = 20;
    f.fShown = false;
    f.fComplement = true;
    f.fStyle = 0x9B;
    if (version == 1) {
        f.fVersion1Name = "primer";
        f.fVersion1TagType = "FEAT";
        f.fVersion1SequencingVector = true;
    } else {
        f.fFeatureFlags = 0x19;
        f.fName = B(std::string("primer\0", 7));
        f.fTagType = B(std::string("FEAT\0", 5));
        if (version == 3)
            f.fAttributeText = B("PEhYRXh0ZW5kZWRBdHRyaWJ1dGVzPjwvSFhFeHRlbmRlZEF0dHJpYnV0ZXM+Cg==\n");
    }
    return f;
}

Parameter SampleParameter(int version)
{
    Parameter p;
    // Each byte holds its own index, so a block that is shifted or partly copied cannot pass for
    // the right one.
    for (std::size_t i = 0; i < kSettingsBlockSize; ++i)
        p.fSettingsBlock[i] = std::uint8_t(i);
    p.fAlgorithm = 2;
    p.fMaxLoopSize = 3;
    p.fMinOverlap = 25;
    p.fMinMatchPercentage = 90;
    if (version >= 2) {
        p.fAssembleToReference = true;
        p.fUseRealigner = true;
        p.fSpareSetting = 8;
        p.fSpareShort1 = -1;
        p.fSpareFlag2 = true;
    } else {
        // A version 1 stream has no room for this setting; the value is filled in on reading, as
        // the version 1 test above checks.
        p.fSpareSetting = kVersion1SpareSetting;
    }
    return p;
}

Ambiguity SampleAmbiguity()
{
    Ambiguity a;
    // The literal is split because a hex escape takes in as many hex digits as follow, and D, e
    // and f are such digits. The first byte is the name's length, 7.
    const std::string name = "\x07" "Default";
    std::copy(name.begin(), name.end(), a.fSetName.begin());
    a.fCodeMode = 1;
    // The index is a set of bases, one bit each: 1 is A, 2 is C, 4 is G and 8 is T. So 3 is M (A
    // or C) and 15 is N (any base).
    const char letters[] = "-ACMGRSVTWYHKDBN";
    for (std::size_t code = 0; code < 16; ++code) {
        a.fCodeLetter[code] = std::uint8_t(letters[code]);
        a.fFirstKey[code] = std::uint8_t(letters[code]);
        a.fFirstLowerKey[code] = std::uint8_t(std::tolower(letters[code]));
        a.fAllowedFull[code] = true;
        // The restricted set allows the four single bases and N, the full set the 16 codes up to
        // 15.
        a.fAllowedRestricted[code] = code == 1 || code == 2 || code == 4 || code == 8 || code == 15;
        a.fCodeClass[code] = std::uint8_t(code % 8);
    }
    a.fCodeLetter[16] = ':';
    a.fSecondKey[16] = '*';
    // Code 40 is the last of the 41 entries, so its last key checks the end of the table.
    a.fSecondLowerKey[40] = 'z';
    return a;
}

ProjectHeader SampleProjectHeader()
{
    ProjectHeader h;
    h.fSavedByVersion = 400;
    h.fContigCounter = 12;
    h.fUntitledCounter = 3;
    h.fSpareValue = -9;
    h.fWindowTop = 40;
    h.fWindowLeft = 10;
    h.fWindowBottom = 400;
    h.fWindowRight = 600;
    h.fFindFieldSetting = 2;
    h.fDisplayModeC = 0x0302;
    h.fDisplayModeA = 1;
    h.fDisplayModeB = -1;
    h.fRootID = 5;
    return h;
}

// Compares the scalars first, then the lists and blobs. The fields are named by hand in each pair
// of ties, so a new field has to be added to both sides or its loss goes unnoticed. GoogleTest's
// own templates would not find an operator in this unnamed namespace, which is why the test
// compares inside EXPECT_TRUE.
bool operator==(const Alignment& a, const Alignment& b)
{
    const auto& x = static_cast<const AlignmentScalarFields&>(a);
    const auto& y = static_cast<const AlignmentScalarFields&>(b);
    return std::tie(x.fProjectRoot, x.fComplemented, x.fContigOffset, x.fSortOrder, x.fCreationDate,
                    x.fModificationDate, x.fSourceKind, x.fNumberingOrigin, x.fIconLeft, x.fIconTop,
                    x.fRefrigerator, x.fNumberingFlags, x.fLabelColor, x.fSourceTag, x.fOriginalDataID,
                    x.fNumberingOriginSet, x.fSpareValue, x.fTrimmedLength, x.fTrimStart, x.fSpareByte,
                    x.fSpareWordA, x.fReferenceOrigin, x.fSpareWordB, x.fVersion1Name,
                    x.fVersion1LabelText, x.fTrailingByteCount)
               == std::tie(y.fProjectRoot, y.fComplemented, y.fContigOffset, y.fSortOrder, y.fCreationDate,
                           y.fModificationDate, y.fSourceKind, y.fNumberingOrigin, y.fIconLeft, y.fIconTop,
                           y.fRefrigerator, y.fNumberingFlags, y.fLabelColor, y.fSourceTag,
                           y.fOriginalDataID, y.fNumberingOriginSet, y.fSpareValue, y.fTrimmedLength,
                           y.fTrimStart, y.fSpareByte, y.fSpareWordA, y.fReferenceOrigin, y.fSpareWordB,
                           y.fVersion1Name, y.fVersion1LabelText, y.fTrailingByteCount)
           && std::tie(a.fChildren, a.fFeatures, a.fSecondFeatures, a.fBases, a.fNotes, a.fSourceAlias,
                       a.fEnzymeSelection, a.fSourceFileName, a.fConfidences, a.fSecondValues,
                       a.fTracePositions, a.fName, a.fLabelText, a.fSpareBlob, a.fAttributeText,
                       a.fTraceIndices)
                  == std::tie(b.fChildren, b.fFeatures, b.fSecondFeatures, b.fBases, b.fNotes, b.fSourceAlias,
                              b.fEnzymeSelection, b.fSourceFileName, b.fConfidences, b.fSecondValues,
                              b.fTracePositions, b.fName, b.fLabelText, b.fSpareBlob, b.fAttributeText,
                              b.fTraceIndices);
}

// Byte-identical rewriting is the round-trip test for the kinds without a field-wise comparison.
template <class Record, class Transfer>
void ExpectRewritesIdentically(const Record& record, int version, Transfer transfer)
{
    // The transfer functions take the record by non-const reference, as the same code also fills
    // it when reading, so a const sample has to be copied.
    Record copy = record;
    Image image;
    const auto mark = Store(image, copy, version, transfer);
    Record back = Load<Record>(image, mark, version, transfer);
    // Both sides are written into fresh images, so equal blobs get equal marks and a difference in
    // the bytes means a difference in content or length. Fields that a version does not store play
    // no part in this comparison.
    EXPECT_EQ(FieldBytes(copy, version, transfer), FieldBytes(back, version, transfer)) << "version " << version;
}

TEST(RecordLayouts, EveryKindAndVersionRoundTrips)
{
    for (const int version : {1, 2, 3}) {
        Alignment alignment = SampleAlignment(version);
        Image image;
        const auto mark = Store(image, alignment, version, kAlignment);
        // Reading starts from a default record, so a field that the transfer skips keeps its
        // default and fails against the sample.
        EXPECT_TRUE(Load<Alignment>(image, mark, version, kAlignment) == alignment) << "version " << version;
        ExpectRewritesIdentically(SampleOriginalData(version), version, kOriginalData);
        ExpectRewritesIdentically(SampleFeature(version), version, kFeature);
        ExpectRewritesIdentically(SampleParameter(version), version, kParameter);
        ExpectRewritesIdentically(SampleAmbiguity(), version, kAmbiguity);
        ExpectRewritesIdentically(SampleProjectHeader(), version, kProjectHeader);
    }
}

TEST(RecordLayouts, DamagedRecordsGiveAClearError)
{
    Alignment alignment = SampleAlignment(3);
    Image image;
    // Store transfers the fields first, which allocates blobs and lists, and allocates the record
    // itself last. The record therefore lies behind its data at the end of the image, and
    // shortening the image damages the record first.
    const auto mark = Store(image, alignment, 3, kAlignment);

    struct Case {
        const char* name;
        std::function<void(std::vector<std::uint8_t>&)> damage;
    };
    // In version 3, 39 bytes of scalars stand before the children list, which begins with its
    // 4-byte count. The bases reference follows the 26-byte list, mark first and length four bytes
    // later.
    const std::size_t childrenCount = mark + kHeaderLength + 39;
    const std::size_t basesReference = childrenCount + kPartListLength;
    // Numbers are big-endian, so changing the first byte makes them huge: the length 6 becomes
    // 0x7F000006 and the count 3 becomes 0xFF000003. The truncation leaves 34 of the 39 scalar
    // bytes, so the read fails before it reaches a list.
    const Case cases[] = {
        {"Truncated", [&](auto& bytes) { bytes.resize(mark + 40); }},
        {"BlobLengthPastTheEnd", [&](auto& bytes) { bytes[basesReference + 4] = 0x7F; }},
        {"BlobMarkPastTheEnd", [&](auto& bytes) { bytes[basesReference] = 0x7F; }},
        {"HugePartCount", [&](auto& bytes) { bytes[childrenCount] = 0xFF; }},
    };
    for (const Case& c : cases) {
        // Each case damages its own copy, so it fails for its own reason and not for one left over
        // from the case before.
        Image damaged = image;
        c.damage(damaged.Bytes());
        EXPECT_THROW(Load<Alignment>(damaged, mark, 3, kAlignment), DamagedRecord) << c.name;
    }
}

// ---- The independent reader -----------------------------------------------------------------

void Expect(Manifest& m, Alignment& a, int version)
{
    // The Expect overloads record, from the record in memory, what the reader should find in the
    // image. Add picks the overload by record type.
    m.Flag("projectRoot", a.fProjectRoot);
    m.Number("complemented", a.fComplemented);
    m.Number("contigOffset", a.fContigOffset);
    m.Number("sortOrder", a.fSortOrder);
    m.Number("creationDate", a.fCreationDate);
    m.Number("modificationDate", a.fModificationDate);
    m.Number("sourceKind", a.fSourceKind);
    m.Number("numberingOrigin", a.fNumberingOrigin);
    m.Number("iconLeft", a.fIconLeft);
    m.Number("iconTop", a.fIconTop);
    m.Flag("refrigerator", a.fRefrigerator);
    m.Number("numberingFlags", a.fNumberingFlags);
    m.Number("labelColor", a.fLabelColor);
    m.Number("sourceTag", a.fSourceTag);
    m.List("children", a.fChildren);
    m.Blob("bases", a.fBases);
    m.Number("originalData", a.fOriginalDataID);
    m.Blob("notes", a.fNotes);
    m.Blob("sourceAlias", a.fSourceAlias);
    m.Blob("enzymeSelection", a.fEnzymeSelection);
    m.Blob("sourceFileName", a.fSourceFileName);
    m.List("features", a.fFeatures);
    // Version 1 has the name and label as inline text and the others as blobs, and none of the
    // fields below, so its list ends here.
    if (version == 1) {
        m.Bytes("name", a.fVersion1Name);
        m.Bytes("labelText", a.fVersion1LabelText);
        m.Number("trailingByteCount", a.fTrailingByteCount);
        m.Blob("traceIndices", a.fTraceIndices);
        return;
    }
    m.Flag("numberingOriginSet", a.fNumberingOriginSet);
    m.Number("spareValue", a.fSpareValue);
    m.Number("trimmedLength", a.fTrimmedLength);
    m.Number("trimStart", a.fTrimStart);
    m.Number("spareByte", a.fSpareByte);
    m.List("secondFeatures", a.fSecondFeatures);
    m.Blob("confidences", a.fConfidences);
    m.Blob("secondValues", a.fSecondValues);
    m.Blob("tracePositions", a.fTracePositions);
    m.Blob("name", a.fName);
    m.Blob("labelText", a.fLabelText);
    m.Number("spareWordA", a.fSpareWordA);
    m.Blob("spareBlob", a.fSpareBlob);
    m.Number("referenceOrigin", a.fReferenceOrigin);
    m.Number("spareWordB", a.fSpareWordB);
    if (version == 3)
        m.Blob("attributeText", a.fAttributeText);
}

void Expect(Manifest& m, OriginalData& d, int version)
{
    m.Number("dataKind", d.fDataKind);
    m.Number("sourceFormat", d.fSourceFormat);
    m.Number("traceByteCount", d.fTraceByteCount);
    m.Number("creationDate", d.fCreationDate);
    m.Number("modificationDate", d.fModificationDate);
    m.Number("signalMax", d.fSignalMax);
    m.Number("signalMin", d.fSignalMin);
    m.Number("peakMax", d.fPeakMax);
    m.Number("peakTenth", d.fPeakTenth);
    m.Number("peakMean20", d.fPeakMean20);
    m.Number("peakMean50", d.fPeakMean50);
    m.Number("spareByte", d.fSpareByte);
    m.Number("spare1", d.fSpare1);
    m.Number("spare2", d.fSpare2);
    m.Number("spare3", d.fSpare3);
    m.Number("spare4", d.fSpare4);
    m.Blob("fileName", d.fFileName);
    m.Blob("sampleName", d.fSampleName);
    m.Number("lane", d.fLane);
    m.Flag("hasLane", d.fHasLane);
    m.Number("baseCount", d.fBaseCount);
    m.Flag("hasBaseCount", d.fHasBaseCount);
    m.Flag("hasLastDataPoint", d.fHasLastDataPoint);
    m.Blob("machineName", d.fMachineName);
    m.Number("analysisStart", d.fAnalysisStart);
    m.Flag("hasAnalysisStart", d.fHasAnalysisStart);
    for (int channel = 0; channel < 4; ++channel) {
        m.Number("signalStrength" + std::to_string(channel), d.fSignalStrength[channel]);
        m.Flag("hasSignalStrength" + std::to_string(channel), d.fHasSignalStrength[channel]);
    }
    // Passed as text with six decimals. The sample's 12.25 is exact in binary and gives
    // "12.250000", so no rounding enters the comparison.
    m.Field("peakSpacing", std::to_string(d.fPeakSpacing));
    m.Flag("hasPeakSpacing", d.fHasPeakSpacing);
    m.Blob("stolen", d.fStolen);
    m.Number("stadenID", d.fStadenID);
    m.Number("insertSizeMin", d.fInsertSize[0]);
    m.Flag("hasInsertSizeMin", d.fHasInsertSize[0]);
    m.Flag("hasInsertSizeMax", d.fHasInsertSize[1]);
    m.Blob("bases", d.fBases);
    m.Blob("confidences", d.fConfidences);
    m.Blob("peakPositions", d.fPeakPositions);
    m.Blob("traceA", d.fTraceA);
    m.List("features", d.fFeatures);
    if (version >= 2) {
        m.Blob("text1", d.fText1);
        m.Blob("reserved3", d.fReserved3);
    }
    if (version == 3)
        m.Blob("attributeText", d.fAttributeText);
}

void Expect(Manifest& m, Feature& f, int version)
{
    m.Number("start", f.fStart);
    m.Number("end", f.fEnd);
    m.Flag("shown", f.fShown);
    m.Flag("complement", f.fComplement);
    m.Number("style", f.fStyle);
    if (version == 1) {
        m.Bytes("name", f.fVersion1Name);
        m.Bytes("tagType", f.fVersion1TagType);
        m.Flag("sequencingVector", f.fVersion1SequencingVector);
        m.Flag("cloningVector", f.fVersion1CloningVector);
        return;
    }
    m.Number("flags", f.fFeatureFlags);
    m.Blob("name", f.fName);
    m.Blob("tagType", f.fTagType);
    if (version == 3)
        m.Blob("attributeText", f.fAttributeText);
}

void Expect(Manifest& m, Parameter& p, int version)
{
    // The length is given because the sample block starts with a zero byte, at which a plain C
    // string would already end.
    m.Bytes("settingsBlock", std::string_view(reinterpret_cast<const char*>(p.fSettingsBlock.data()), 256));
    m.Number("algorithm", p.fAlgorithm);
    m.Number("maxLoopSize", p.fMaxLoopSize);
    m.Number("minOverlap", p.fMinOverlap);
    m.Number("minMatchPercentage", p.fMinMatchPercentage);
    // The stream of version 1 stops after the four shorts above.
    if (version == 1)
        return;
    m.Flag("assembleToReference", p.fAssembleToReference);
    m.Flag("useRealigner", p.fUseRealigner);
    m.Number("spareSetting", p.fSpareSetting);
    m.Number("spareShort1", p.fSpareShort1);
    m.Flag("spareFlag2", p.fSpareFlag2);
    if (version == 3)
        m.Blob("attributeText", p.fAttributeText);
}

void Expect(Manifest& m, Ambiguity& a, int)
{
    m.Bytes("setName", std::string_view(reinterpret_cast<const char*>(a.fSetName.data()), 256));
    m.Number("codeMode", a.fCodeMode);
    // The code number is added to each name, from codeClass0 to codeClass40, to keep the names
    // apart within one record.
    for (std::size_t code = 0; code < kAmbiguityCodeCount; ++code) {
        const std::string n = std::to_string(code);
        m.Number("codeClass" + n, a.fCodeClass[code]);
        m.Flag("allowedRestricted" + n, a.fAllowedRestricted[code]);
        m.Flag("allowedFull" + n, a.fAllowedFull[code]);
        m.Number("codeLetter" + n, a.fCodeLetter[code]);
        m.Number("firstKey" + n, a.fFirstKey[code]);
        m.Number("secondKey" + n, a.fSecondKey[code]);
        m.Number("firstLowerKey" + n, a.fFirstLowerKey[code]);
        m.Number("secondLowerKey" + n, a.fSecondLowerKey[code]);
    }
}

void Expect(Manifest& m, ProjectHeader& h, int)
{
    m.Number("savedByVersion", h.fSavedByVersion);
    m.Number("contigCounter", h.fContigCounter);
    m.Number("untitledCounter", h.fUntitledCounter);
    m.Number("spareValue", h.fSpareValue);
    m.Number("windowTop", h.fWindowTop);
    m.Number("windowLeft", h.fWindowLeft);
    m.Number("windowBottom", h.fWindowBottom);
    m.Number("windowRight", h.fWindowRight);
    m.Number("findFieldSetting", h.fFindFieldSetting);
    m.Number("displayModeC", h.fDisplayModeC);
    m.Number("displayModeA", h.fDisplayModeA);
    m.Number("displayModeB", h.fDisplayModeB);
    m.Number("rootID", h.fRootID);
}

template <class Record, class Transfer>
void Add(Image& image, Manifest& manifest, const char* kind, Record record, int version, Transfer transfer)
{
    // The record has to be stored first, because its mark is known only afterwards and Begin needs
    // it. Expect fills in the fields between Begin and End.
    const std::uint32_t mark = Store(image, record, version, transfer);
    manifest.Begin(std::string(kind) + " v" + std::to_string(version), kind, version, mark);
    Expect(manifest, record, version);
    // The length comes from the counter, not from the Writer, and covers the fields without the
    // 6-byte header.
    manifest.End(CountedLength(record, version, transfer));
}

TEST(RecordLayouts, IndependentReaderDecodesWhatWasWritten)
{
    // The records share one image, so the reader has to find each by its mark, with other records
    // and their data lying between them.
    Image image;
    Manifest manifest;
    for (const int version : {1, 2, 3}) {
        Add(image, manifest, "alignment", SampleAlignment(version), version, kAlignment);
        // A default record beside the filled one covers empty blobs and lists, which are stored
        // with mark 0.
        Add(image, manifest, "alignment", Alignment{}, version, kAlignment);
        Add(image, manifest, "originalData", SampleOriginalData(version), version, kOriginalData);
        Add(image, manifest, "originalData", OriginalData{}, version, kOriginalData);
        Add(image, manifest, "feature", SampleFeature(version), version, kFeature);
        Add(image, manifest, "parameter", SampleParameter(version), version, kParameter);
        Add(image, manifest, "ambiguity", SampleAmbiguity(), version, kAmbiguity);
        Add(image, manifest, "projectHeader", SampleProjectHeader(), version, kProjectHeader);
    }
    // mkdtemp replaces the X characters in place, so this must be a writable array and not a
    // pointer to a literal. Each run gets its own new folder.
    char folder[] = "/tmp/rw-records-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string imagePath = std::string(folder) + "/records.bin";
    const std::string manifestPath = std::string(folder) + "/records.json";
    // Both streams are temporaries that are closed at the end of their statement, so the files are
    // complete before the reader starts.
    std::ofstream(imagePath, std::ios::binary)
        .write(reinterpret_cast<const char*>(image.Bytes().data()), std::streamsize(image.Bytes().size()));
    std::ofstream(manifestPath) << manifest.Text();

    const std::string script = std::string(RW_SOURCE_DIR) + "/Main/ProjectRecords/tests/read_records.py";
    const int status = RunProgram({"/usr/bin/python3", script, imagePath, manifestPath, "--id-lists"});
    // A mismatch does not end the test here, because the status also decides about the cleanup
    // below.
    EXPECT_EQ(status, 0) << "the reader's mismatches are printed above; image and manifest kept in " << folder;
    if (status == 0) {
        std::remove(imagePath.c_str());
        std::remove(manifestPath.c_str());
        // rmdir removes empty folders only, so the two files have to go first.
        rmdir(folder);
    }
}

} // namespace
