// The stored records over the object store's real file streams: each record kind and version is
// placed in a project file, written by the store, read back into a fresh record, and decoded from
// the file by the independent reader.
#include "Main/ObjectStore/CNeoFileStream.h"
#include "Main/ProjectRecords/Base64.h"
#include "Main/ProjectRecords/CNeoAmbiguity.h"
#include "Main/ProjectRecords/CNeoFeature.h"
#include "Main/ProjectRecords/CNeoParameter.h"
#include "Main/ProjectRecords/CNeoProjectHeader.h"
#include "Main/ProjectRecords/CRwNeoApp.h"
#include "Main/ProjectRecords/tests/ProjectFileFixture.h"
#include "Main/ProjectRecords/tests/RecordManifest.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Writes records into project files of versions 1 to 3 and checks what comes back, through the
// store's own reader and through a separate one. A fixture supplies the file; a record is filled
// through its setters, written, and then found again by its mark. Expected values depend on the
// version, because the older forms lack some fields. Further tests work on records in memory and
// check defaults, value packing, copying and the upgrade of an old feature.
TEST(NeoRecordFile, ParameterRoundTripsInEveryVersion)
{
    for (const int version : {1, 2, 3}) {
        ProjectFileFixture file(version);
        CNeoDBParameter written;
        written.SetMinOverlap(31);
        written.SetAlgorithm(1);
        written.SetUseRealigner(true);
        std::uint8_t block[256];
        // The block runs backwards from 255, so position 10 holds 245 and a shifted or zeroed
        // block would show.
        for (int i = 0; i < 256; ++i)
            block[i] = std::uint8_t(255 - i);
        written.SetSettingsBlock(block, 256);
        written.SetAttributeString("AssemblyUserParseRules", "_(\\d+)");
        // Attributes are gathered apart from the plain fields; saving them before the write puts
        // them into the record's attribute text, which is what the file receives.
        written.SaveAttributes();
        file.Write(*written.GetRecord());
        file.Reopen();

        // The record keeps the mark it got when it was written, and that mark is what locates it
        // in the reopened file.
        auto read = file.Read<CNeoParameter>(written.GetRecord()->GetMark());
        if (version == 3) {
            std::string text(std::size_t(read->fAttributeText.GetSize()), '\0');
            ASSERT_TRUE(read->fAttributeText.ReadBytes(0, read->fAttributeText.GetSize(), text.data()));
            // The stored text is Base64 around the attribute XML, so it is decoded before it is
            // parsed.
            EXPECT_EQ(ExtendedAttributeStore::FromText(MimeBase64DecodeText(text))->GetString("AssemblyUserParseRules"),
                      "_(\\d+)");
        }
        EXPECT_EQ(read->fMinOverlap, 31) << version;
        EXPECT_EQ(read->fAlgorithm, 1) << version;
        EXPECT_EQ(read->fSettingsBlock[10], 245) << version;
        // Version 1 has no place for this flag, so the true set above comes back as false there.
        EXPECT_EQ(read->fUseRealigner, version >= 2) << version;
        // The test never sets this value. A new record holds 5, which versions 2 and 3 return,
        // while a record read from version 1 gets 8.
        EXPECT_EQ(read->fSpareSetting, version == 1 ? 8 : 5) << version;
        EXPECT_EQ(read->fAttributeText.GetSize() > 0, version == 3) << version;
    }
}

// Every kind without part lists, written by the store into a project file of each version and
// decoded from the file by the independent reader.
TEST(NeoRecordFile, IndependentReaderDecodesTheStoredRecords)
{
    for (const int version : {1, 2, 3}) {
        ProjectFileFixture file(version);
        // The manifest collects the expected values while the records are written, one Begin to
        // End block per record with its mark. The separate reader checks them all at the end.
        Manifest manifest;

        CNeoDBParameter parameter;
        parameter.SetMaxLoopSize(4);
        parameter.SetMinMatchPercentage(91);
        parameter.SetAssembleToReference(true);
        parameter.SetAttributeInteger("AssemblyPrefer3PrimeGap", 1);
        parameter.SaveAttributes();
        file.Write(*parameter.GetRecord());
        CNeoParameter& p = *parameter.GetRecord();
        manifest.Begin("parameter", "parameter", version, p.GetMark());
        manifest.Number("maxLoopSize", 4);
        manifest.Number("minMatchPercentage", 91);
        // Entries that a version does not store are left out, so the reader is asked just for
        // fields the file really has.
        if (version >= 2)
            manifest.Flag("assembleToReference", true);
        if (version == 3)
            manifest.Bytes("attributeText", BlobBytes(p.fAttributeText));
        // The length is worked out for the format the stream writes, so it follows the version of
        // the file.
        manifest.Number("length", p.GetFileLength(file.fDatabase.GetStream()->GetWriteFormat()));
        manifest.End();

        CNeoDBFeature feature;
        feature.SetName("primer site");
        feature.SetTagType("FEAT");
        feature.SetStart(10);
        feature.SetEnd(20);
        feature.SetSequencingVectorFlag(true);
        feature.SetStyle(PackDisplayStyle({5, 2, true, false}));
        feature.SetQualifiers({{"note", "a <note> & more"}});
        feature.SaveAttributes();
        file.Write(*feature.GetRecord());
        CNeoFeature& f = *feature.GetRecord();
        manifest.Begin("feature", "feature", version, f.GetMark());
        manifest.Number("start", 10);
        manifest.Number("end", 20);
        manifest.Number("style", PackDisplayStyle({5, 2, true, false}));
        // Version 1 holds the two texts without a closing zero and the vector mark as a field of
        // its own. The later versions turn the mark into bit 0 of a flags value and count the
        // zero: 11 characters of "primer site" make 12 bytes, 4 of "FEAT" make 5.
        if (version == 1) {
            manifest.Bytes("name", "primer site");
            manifest.Bytes("tagType", "FEAT");
            manifest.Flag("sequencingVector", true);
        } else {
            manifest.Number("flags", 1);
            manifest.Bytes("name", std::string("primer site", 12));
            manifest.Bytes("tagType", std::string("FEAT", 5));
        }
        if (version == 3)
            manifest.Bytes("attributeText", BlobBytes(f.fAttributeText));
        manifest.End();

        CNeoDBAmbiguity set;
        // A Pascal string of length 7. The literal is split because a hex escape takes in all hex
        // digits that follow, and the D, e, f and a of "Default" would be read as part of it.
        const unsigned char name[] = "\x07" "Default";
        set.SetSetName(name);
        set.SetCodeLetter('A', 1);
        set.SetAllowedFull(true, 1);
        file.Write(*set.GetRecord());
        manifest.Begin("ambiguity", "ambiguity", version, set.GetRecord()->GetMark());
        manifest.Number("codeLetter1", 'A');
        manifest.Flag("allowedFull1", true);
        manifest.Flag("allowedRestricted1", false);
        // Row 2 was never set and holds a blank, not a zero.
        manifest.Number("codeLetter2", ' ');
        manifest.End();

        CNeoDBProjectHeader header;
        header.SetSavedByVersion(400);
        header.IncrementContigCounter();
        header.AddToUntitledCounter(3);
        header.SetWindowTop(40);
        header.SetWindowLeft(10);
        header.SetWindowBottom(400);
        header.SetWindowRight(600);
        // The two setters fill the low and the high byte of one field, so 2 and 0x0300 are stored
        // together as 0x0302.
        header.SetDisplayModeC(2);
        header.SetDisplayModeCHigh(0x0300);
        file.Write(*header.GetRecord());
        manifest.Begin("projectHeader", "projectHeader", version, header.GetRecord()->GetMark());
        manifest.Number("savedByVersion", 400);
        manifest.Number("contigCounter", 1);
        manifest.Number("untitledCounter", 3);
        manifest.Number("windowTop", 40);
        manifest.Number("windowLeft", 10);
        manifest.Number("windowBottom", 400);
        manifest.Number("windowRight", 600);
        manifest.Number("displayModeC", 0x0302);
        manifest.End();
        auto read = file.Read<CNeoProjectHeader>(header.GetRecord()->GetMark());
        EXPECT_EQ(read->fWindowRight, 600);
        // The expected length is the same for the three versions.
        EXPECT_EQ(header.GetRecord()->GetFileLength(file.fDatabase.GetStream()->GetWriteFormat()), 6 + 46);

        // The separate reader opens the file by its path, so the file is reopened first and the
        // check comes after the last write.
        file.Reopen();
        EXPECT_EQ(RunIndependentReader(file.fPath, manifest.Text(), false), 0) << "version " << version;
    }
}

} // namespace

namespace {

TEST(CNeoDBProjectHeader, SettersAndTheHighByteOfModeC)
{
    CRwNeoApp::EnsureApplication();
    CNeoDBProjectHeader header;
    EXPECT_EQ(header.GetDisplayModeC(), 0);
    header.SetDisplayModeC(0x0002);
    header.SetDisplayModeCHigh(0x0300);
    EXPECT_EQ(header.GetDisplayModeC(), 0x0302);
    EXPECT_EQ(header.GetDisplayModeCHigh(), 0x0300);
    header.SetWindowTop(0x12345); // the low 16 bits are kept
    EXPECT_EQ(header.GetWindowTop(), 0x2345);
    // The counter takes negative steps and may fall below zero.
    header.AddToUntitledCounter(-2);
    EXPECT_EQ(header.GetUntitledCounter(), -2);
    EXPECT_TRUE(header.ConstantYes());
    // Checks both ends of the range: 6 and 19 are fields of the header, 5 and 20 are not.
    EXPECT_TRUE(header.HasField(6) && header.HasField(19) && !header.HasField(5) && !header.HasField(20));
    std::int32_t size = -1;
    header.GetFieldSize(14, size);
    EXPECT_EQ(size, 4);
    header.GetFieldSize(17, size);
    EXPECT_EQ(size, 2);
    header.GetFieldSize(19, size);
    EXPECT_EQ(size, 1);
    // Field 20 does not exist; the expected 1 is also what the call before left in size.
    header.GetFieldSize(20, size);
    EXPECT_EQ(size, 1);

    CNeoDBProjectHeader copy;
    EXPECT_TRUE(copy.CopyFrom(header, false));
    EXPECT_EQ(copy.GetDisplayModeC(), 0x0302);
    EXPECT_EQ(copy.GetUntitledCounter(), -2);
}

TEST(CNeoDBParameter, SettersMarkChangesOnlyWhenTheValueDiffers)
{
    CRwNeoApp::EnsureApplication();
    CNeoDBParameter parameter;
    EXPECT_EQ(parameter.GetAlgorithm(), 0);
    EXPECT_EQ(parameter.GetMaxLoopSize(), 2);
    EXPECT_EQ(parameter.GetMinOverlap(), 20);
    EXPECT_EQ(parameter.GetMinMatchPercentage(), 85);
    EXPECT_FALSE(parameter.GetAssembleToReference());
    EXPECT_EQ(parameter.GetSpareSetting(), 5);
    CNeoDBParameter copy;
    parameter.SetMinOverlap(40);
    std::uint8_t block[256] = {1, 2, 3};
    parameter.SetSettingsBlock(block, 256);
    ASSERT_TRUE(copy.CopyFrom(parameter, false));
    // The buffer starts as zeros, so the 3 at position 2 must have come through the settings block
    // of the copied record.
    std::uint8_t back[256] = {};
    copy.GetSettingsBlock(back, 256);
    EXPECT_EQ(back[2], 3);
    EXPECT_EQ(copy.GetMinOverlap(), 40);
}

TEST(CNeoDBAmbiguity, LetterIndexFollowsTheMode)
{
    CRwNeoApp::EnsureApplication();
    CNeoDBAmbiguity set;
    // Row 1 is allowed in the full set alone and row 15 in the restricted set alone, so each
    // letter should appear in the index under one mode and vanish under the other.
    set.SetCodeLetter('A', 1);
    set.SetAllowedFull(true, 1);
    set.SetAllowedRestricted(false, 1);
    set.SetCodeLetter('N', 15);
    set.SetAllowedFull(false, 15);
    set.SetAllowedRestricted(true, 15);
    std::uint8_t table[256];
    set.BuildLetterIndex(table, 256);
    // The index maps a character, in either case, to its row number; 0 means that the letter is
    // not allowed in the current mode.
    EXPECT_EQ(table['A'], 1);
    EXPECT_EQ(table['a'], 1);
    EXPECT_EQ(table['N'], 0);
    set.SetCodeMode(1);
    // The table is the caller's own copy and does not follow a change of mode, so it has to be
    // built again.
    set.BuildLetterIndex(table, 256);
    EXPECT_EQ(table['A'], 0);
    EXPECT_EQ(table['n'], 15);
    std::uint8_t letters[41];
    std::uint8_t keys[41];
    set.GetLetterRows(letters, keys);
    // The rows come out by row number whatever the mode, and a row that was not set gives a blank.
    EXPECT_EQ(letters[1], 'A');
    EXPECT_EQ(letters[2], ' ');
}

TEST(CNeoDBFeature, TextsFlagsAndStyle)
{
    CRwNeoApp::EnsureApplication();
    CNeoDBFeature feature;
    EXPECT_TRUE(feature.IsShown());
    EXPECT_EQ(feature.GetNameLength(), 0);
    char text[8];
    feature.GetName(text, sizeof text);
    EXPECT_STREQ(text, "");
    feature.SetName("a long feature name");
    // The length counts the closing zero, 19 characters plus 1, while a name that was never set
    // answers 0.
    EXPECT_EQ(feature.GetNameLength(), 20);
    feature.GetName(text, sizeof text);
    // Eight bytes hold seven characters and the closing zero, so the copy ends after the blank
    // that follows "long".
    EXPECT_STREQ(text, "a long ");
    feature.SetCloningVectorFlag(true);
    feature.SetFlag4(true);
    // The two flags are the bits 0x02 and 0x10. The sequencing vector mark is bit 0x01, so it
    // stays clear.
    EXPECT_EQ(feature.GetRecord()->fFeatureFlags, 0x12u);
    EXPECT_FALSE(feature.IsSequencingVector());
    const FeatureDisplayStyle style{6, 3, true, true};
    EXPECT_EQ(PackDisplayStyle(style), 0xBE);
    EXPECT_EQ(UnpackDisplayStyle(0xBE), style);
    std::int32_t position = 0;
    feature.SetStart(10);
    feature.SetEnd(20);
    // The property "FPos" answers the start of the feature, 10, and not its end.
    ASSERT_TRUE(feature.GetRecord()->GetProperty(NeoFourCC("FPos"), NeoFourCC("long"), &position));
    EXPECT_EQ(position, 10);
}

TEST(CNeoFeature, Version1FeatureUpgradesIntoTheVersion2Form)
{
    for (const int version : {1, 2}) {
        ProjectFileFixture file(version);
        auto old = TNeoRef<CNeoFeature>::Adopt(new CNeoFeature);
        old->fVersion1Name = "primer";
        // The text is placed in the fields of the version 1 form, and this flag tells the record
        // that it holds its text there.
        old->fHoldsVersion1Text = true;
        old->fVersion1TagType = "FEAT";
        old->fVersion1SequencingVector = true;
        file.Write(*old);
        // For version 2 the test covers just the writing of such a record; reading and upgrading
        // are checked on the version 1 file.
        if (version != 1)
            continue;
        auto read = file.Read<CNeoFeature>(old->GetMark());
        // The upgrade moves the old texts into fName and fTagType and turns the separate vector
        // mark into bit 0 of the flags, which gives 1.
        read->UpgradeFromVersion(1);
        EXPECT_STREQ(read->fName.CString(), "primer");
        EXPECT_STREQ(read->fTagType.CString(), "FEAT");
        EXPECT_EQ(read->fFeatureFlags, 1u);
    }
}

} // namespace
