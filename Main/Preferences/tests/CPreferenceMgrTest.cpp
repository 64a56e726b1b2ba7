// The preference file: the legacy record's bytes and repairs, the escaping of string values, and
// the manager's load, reset and save, through the file and through a second process (this test
// program re-run as the child), including damaged and newer files.
#include "Main/Preferences/CPreferenceMgr.h"

#include "Main/Preferences/CentralizedPreferenceManager.h"
#include "Main/Preferences/LegacyPreferenceFileRecord.h"
#include "Main/Preferences/PreferenceStringEscaping.h"
#include "Main/Preferences/SharedRunFlags.h"
#include "Main/ProjectRecords/CProjectFactory.h"
#include "Main/ProjectRecords/ExtendedAttributeStore.h"
#include "Main/UIExtensions/MultiPhaseTrimEndsSettings.h"
#include "Main/UIExtensions/SmarterPrinter.h"
#include "Platform/UI/Printing.h"
#include "Platform/Resources.h"
#include "Platform/MacMemory.h"
#include "Platform/UI/Responder.h"

#include "Platform/Files.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <sstream>
#include <vector>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// POSIX asks the program to declare this itself; RunChild walks it to build the child's
// environment.
extern char** environ;

namespace fs = std::filesystem;

namespace {

// Binary mode keeps every byte as stored. A file that cannot be opened gives an empty string,
// since the iterators then meet the end at once.
std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Replaces the whole file. The temporary stream closes at the end of the statement, so the bytes
// are written out before a manager is made over them.
void WriteFile(const fs::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

// Builds the value from the most significant byte down: 01 02 03 04 gives 0x01020304. Each byte
// goes through unsigned char first, because a negative char would sign-extend and set the higher
// bits. The caller must see to it that offset + 4 lies within the string.
std::uint32_t BigEndian32(const std::string& bytes, std::size_t offset)
{
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i)
        value = (value << 8) | static_cast<unsigned char>(bytes[offset + i]);
    return value;
}

// ---- the record ----

TEST(LegacyRecord, SwappingTwiceGivesTheRecordBackSoNoFieldOverlapsAnother)
{
    // The fixed seed gives the same bytes on every run, so a failure can be repeated.
    std::mt19937 random(5);
    LegacyPreferenceFileRecord record;
    for (std::uint8_t& byte : record.bytes)
        byte = std::uint8_t(random());
    // Separate reversals each undo themselves, while fields that share a byte would in general not
    // swap back; random bytes make a leftover difference visible.
    EXPECT_EQ(record.ByteSwapped().ByteSwapped().bytes, record.bytes);
    // Fields next to each other swap apart: a 32-bit field and the 16-bit field after it.
    LegacyPreferenceFileRecord plain;
    // Four different bytes show the order plainly: with the most significant first, the file holds
    // 1 at the field's start and 4 at its fourth byte.
    plain.SetInt32(LegacyOffset::autoSaveIntervalTicks, 0x01020304);
    plain.SetInt16(LegacyOffset::finderModeCommand - 4, 0); // unrelated neighbour stays
    const auto file = plain.ToFileBytes();
    EXPECT_EQ(file[LegacyOffset::autoSaveIntervalTicks], 1);
    EXPECT_EQ(file[LegacyOffset::autoSaveIntervalTicks + 3], 4);
}

TEST(LegacyRecord, FactoryDefaultsInFileOrder)
{
    LegacyPreferenceFileRecord record;
    record.SetFactoryDefaults();
    const auto file = record.ToFileBytes();
    const std::string bytes(file.begin(), file.end());
    EXPECT_EQ(BigEndian32(bytes, LegacyOffset::version), 5u);
    // 0x0014 is 20 as a big-endian 16-bit value. The explicit length is needed because the literal
    // begins with a zero byte, which would otherwise end the string at once.
    EXPECT_EQ(bytes.substr(LegacyOffset::speakTicksPerBase, 2), std::string("\x00\x14", 2));
    // Five 16-bit values of 0x0048, that is 72, one after the other from marginTop.
    EXPECT_EQ(bytes.substr(LegacyOffset::marginTop, 10), std::string("\x00\x48\x00\x48\x00\x48\x00\x48\x00\x48", 10));
    EXPECT_EQ(BigEndian32(bytes, LegacyOffset::autoSaveIntervalTicks), 36000u);
    EXPECT_EQ(BigEndian32(bytes, LegacyOffset::finderModeCommand), 10109u);
    EXPECT_EQ(BigEndian32(bytes, LegacyOffset::labelColors), 4u);
    // Byte 24 begins the seventh 32-bit colour, 6 * 4 bytes after the first.
    EXPECT_EQ(BigEndian32(bytes, LegacyOffset::labelColors + 24), 0u);
    EXPECT_EQ(bytes.substr(LegacyOffset::baseLetters, 4), "ACGT");
    EXPECT_EQ(bytes[LegacyOffset::lowConfidence], 20);
    EXPECT_EQ(bytes[LegacyOffset::highConfidence], 40);
    EXPECT_EQ(record.Text(LegacyOffset::customCreatorName, 31), "Unknown Creator");
    // Reading the file form back must give the same bytes in memory, so ToFileBytes and
    // FromFileBytes have to undo each other.
    EXPECT_EQ(LegacyPreferenceFileRecord::FromFileBytes(file.data(), file.size()).bytes, record.bytes);
}

// The open reading frame settings travel between the record's bytes (1940 mode, 1942 and 1944 the
// minimum of each mode, 1946 the searches' minimum) and the published values, both ways.
TEST(LegacyRecord, OrfSettingsArePublishedAndCollected)
{
    LegacyPreferenceFileRecord record;
    record.SetFactoryDefaults();
    record.SetByte(LegacyOffset::orfOptionA, 2);
    record.SetInt16(LegacyOffset::orfOptionB, 75);
    record.SetInt16(LegacyOffset::orfOptionC, 300);
    record.SetInt16(LegacyOffset::minimumOrfLength, 150);
    LegacyPreferenceValues values;
    record.PublishTo(values);
    EXPECT_EQ(values.orfMode, 2);
    EXPECT_EQ(values.orfMinimumStartToStop, 75);
    EXPECT_EQ(values.orfMinimumStopToStop, 300);
    EXPECT_EQ(values.minimumOrfLength, 150);
    // Only two of the four values change before they are collected, so the record must take the
    // new ones and also keep the 300 that was published earlier.
    values.orfMode = 1;
    values.minimumOrfLength = 90;
    record.CollectFrom(values);
    const auto file = record.ToFileBytes();
    const std::string bytes(file.begin(), file.end());
    EXPECT_EQ(bytes[LegacyOffset::orfOptionA], 1);
    // 300 is 0x012C, so the file holds 01 and then 2C; the 90 below is 0x005A in the same way.
    EXPECT_EQ(bytes.substr(LegacyOffset::orfOptionC, 2), std::string("\x01\x2C", 2)) << "big-endian 300";
    EXPECT_EQ(bytes.substr(LegacyOffset::minimumOrfLength, 2), std::string("\x00\x5A", 2));
}

// The last vector taken from a library is the Str23 at 1330: a longer name keeps its first 23
// bytes, and the reserved word at 1354 right after it is left alone.
TEST(LegacyRecord, LastVectorNameIsAStr23)
{
    LegacyPreferenceFileRecord record;
    record.SetFactoryDefaults();
    // A marker just past the field: 1330 plus the length byte and 23 characters ends at 1354, so a
    // copy one byte too long would spoil it.
    record.SetInt16(1354, 0x1234);
    LegacyPreferenceValues values;
    record.PublishTo(values);
    EXPECT_EQ(values.lastVectorName, "") << "none until one is taken";
    values.lastVectorName = "pBluescript II SK(+) phagemid";
    record.CollectFrom(values);
    const auto file = record.ToFileBytes();
    const std::string bytes(file.begin(), file.end());
    // The name given has 29 characters. Cut to 23 it ends in "ph", and the length byte in front is
    // 0x17, which is 23, making 24 bytes in all.
    EXPECT_EQ(bytes.substr(LegacyOffset::lastVectorName, 24), std::string("\x17pBluescript II SK(+) ph", 24));
    EXPECT_EQ(bytes.substr(1354, 2), std::string("\x12\x34", 2));
    LegacyPreferenceValues again;
    LegacyPreferenceFileRecord::FromFileBytes(file.data(), file.size()).PublishTo(again);
    EXPECT_EQ(again.lastVectorName, "pBluescript II SK(+) ph");
}

// The amino acid abbreviations are the 22 words at 2066 (three characters, the first most
// significant, then the letter: in the file the bytes read as the exchange form), and the find
// bases dialog's reference switch is the byte at 1969; both are published and collected.
TEST(LegacyRecord, AminoAcidCodesAndTheReferenceSwitchArePublishedAndCollected)
{
    LegacyPreferenceFileRecord record;
    record.SetFactoryDefaults();
    LegacyPreferenceValues values;
    record.PublishTo(values);
    EXPECT_EQ(values.aminoAcidCodes, (std::array<std::uint8_t, 88>{})) << "no set until one is stored";
    EXPECT_FALSE(values.findAlsoInReference);
    const std::string alanine = "AlaA", cysteine = "XyzC";
    std::copy(alanine.begin(), alanine.end(), values.aminoAcidCodes.begin());
    // The entry with index 4 begins at byte 4 * 4 = 16, the offset at which the record is read as
    // a 32-bit value below.
    std::copy(cysteine.begin(), cysteine.end(), values.aminoAcidCodes.begin() + 4 * 4);
    // Marks the last of the 88 bytes, to show that the whole array travels. The field ends at 2066
    // + 88 = 2154, where the check further down expects zeros.
    values.aminoAcidCodes[87] = '?';
    values.findAlsoInReference = true;
    record.CollectFrom(values);
    // In ASCII X, y, z and C are 58, 79, 7A and 43, so the first character lands in the highest
    // byte of the value.
    EXPECT_EQ(std::uint32_t(record.Int32(LegacyOffset::aminoAcidCodes + 16)), 0x58797A43u) << "Xyz in the high bytes, C low";
    const auto file = record.ToFileBytes();
    const std::string bytes(file.begin(), file.end());
    EXPECT_EQ(bytes.substr(LegacyOffset::aminoAcidCodes, 4), "AlaA");
    EXPECT_EQ(bytes.substr(LegacyOffset::aminoAcidCodes + 16, 4), "XyzC");
    EXPECT_EQ(bytes[LegacyOffset::aminoAcidCodes + 87], '?');
    EXPECT_EQ(bytes[LegacyOffset::findTextOption], 1);
    EXPECT_EQ(bytes.substr(2154, 2), std::string(2, '\0')) << "nothing past the 88 bytes";
    LegacyPreferenceValues again;
    LegacyPreferenceFileRecord::FromFileBytes(file.data(), file.size()).PublishTo(again);
    EXPECT_EQ(again.aminoAcidCodes, values.aminoAcidCodes);
    EXPECT_TRUE(again.findAlsoInReference);
}

TEST(LegacyRecord, RepairsClampAndFillUnsetValues)
{
    // The style is held to the range 1 to 3: 7 becomes 3, 0 becomes 1 and 2 stays as it is.
    struct Row {
        const char* name;
        std::int16_t style;
        std::int16_t expected;
    } rows[] = {{"AboveRange", 7, 3}, {"BelowRange", 0, 1}, {"InRange", 2, 2}};
    for (const Row& row : rows) {
        // Each row needs a fresh record, since the repair fills in values and the next row would
        // otherwise find them already set.
        LegacyPreferenceFileRecord record;
        record.SetInt16(LegacyOffset::aminoAcidNameStyle, row.style);
        record.SetInt16(LegacyOffset::contigEditorBounds, 40);
        record.RepairValues();
        EXPECT_EQ(record.Int16(LegacyOffset::aminoAcidNameStyle), row.expected) << row.name;
        EXPECT_EQ(record.Int16(LegacyOffset::editorFontSize), 9);
        EXPECT_EQ(record.Text(LegacyOffset::editorFontName, 63), "Monaco");
        EXPECT_EQ(record.Int16(LegacyOffset::contigEditorBounds), 0) << "bounds emptied while not used";
        EXPECT_EQ(record.Int32(LegacyOffset::customCreator), 0x3F3F3F3F);
        EXPECT_EQ(record.Int32(1408), 25);
        EXPECT_EQ(record.Byte(1988), 25);
    }
}

TEST(LegacyRecord, DefaultFeatureStyle)
{
    LegacyPreferenceFileRecord record;
    record.SetInt32(LegacyOffset::defaultFeatureColorCommand, 1033);
    record.SetInt32(LegacyOffset::defaultFeatureShapeCommand, 3762);
    record.SetInt16(LegacyOffset::defaultFeatureFlagA, 1);
    EXPECT_EQ(record.GetDefaultFeatureStyle(), 0x2B);
    record.SetInt16(LegacyOffset::defaultFeatureFlagB, 1);
    // Between the two checks the second flag is set and the colour command becomes 99. The result
    // gains 0x80 and loses 0x03, while the bits 0x28 stay.
    record.SetInt32(LegacyOffset::defaultFeatureColorCommand, 99);
    EXPECT_EQ(record.GetDefaultFeatureStyle(), 0xA8);
}

// ---- escaping ----

struct EscapeCase {
    // Serves as the suffix of the test's name, so it may hold only letters, digits and underscores
    // and must differ from row to row.
    const char* name;
    std::string input;
    std::string expected;
};

class PreferenceEscaping : public testing::TestWithParam<EscapeCase> {};

TEST_P(PreferenceEscaping, EscapesOnlyStringContent)
{
    // The whole output is compared, so tags, elements of other types and text after the last
    // element must come through byte for byte.
    EXPECT_EQ(EscapePreferenceStrings(GetParam().input), GetParam().expected);
}

// A tag counts only when type follows key after a single space. A bare ampersand gets its entity,
// but an entity already present is kept, so nothing is escaped twice. Byte D5 gives the same
// entity as the straight apostrophe, and byte A5 gives the bullet's. Without an end tag the
// escaping runs to the end of the text.
INSTANTIATE_TEST_SUITE_P(
    Cases, PreferenceEscaping,
    testing::Values(
        EscapeCase{"Ampersand", "<a><element key=\"k\" type=\"string\">A&B</element></a>", "<a><element key=\"k\" type=\"string\">A&amp;B</element></a>"},
        EscapeCase{"IntegerUnchanged", "<element key=\"k\" type=\"integer\">5&</element>", "<element key=\"k\" type=\"integer\">5&</element>"},
        EscapeCase{"TwoSpacesUnrecognised", "<element key=\"k\"  type=\"string\">'</element>", "<element key=\"k\"  type=\"string\">'</element>"},
        EscapeCase{"OtherOrderUnrecognised", "<element type=\"string\" key=\"k\">'</element>", "<element type=\"string\" key=\"k\">'</element>"},
        EscapeCase{"Empty", "<element key=\"k\" type=\"string\"></element>", "<element key=\"k\" type=\"string\"></element>"},
        EscapeCase{"NoStringElement", "plain <text> & more", "plain <text> & more"},
        EscapeCase{"SevenCharacters", "<element key=\"k\" type=\"string\">\"'\xD5<>\xA5</element>", "<element key=\"k\" type=\"string\">&quot;&#039;&#039;&lt;&gt;&bull;</element>"},
        EscapeCase{"StoreEntitiesKept", "<element key=\"k\" type=\"string\">A&amp;B&lt;</element>", "<element key=\"k\" type=\"string\">A&amp;B&lt;</element>"},
        EscapeCase{"CDataKept", "<element key=\"k\" type=\"string\"><![CDATA[  ]]></element>", "<element key=\"k\" type=\"string\"><![CDATA[  ]]></element>"},
        EscapeCase{"NoEndTagEscapesToTheEnd", "x<element key=\"k\" type=\"string\">a>b", "x<element key=\"k\" type=\"string\">a&gt;b"},
        EscapeCase{"TextAfterTheLastElement", "<element key=\"k\" type=\"string\">'</element> tail>", "<element key=\"k\" type=\"string\">&#039;</element> tail>"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- the manager ----

class PreferenceFile : public testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp replaces the six X in place, so the pattern has to be a writable string. The
        // folder is set only once that has succeeded.
        std::string pattern = (fs::temp_directory_path() / "rwprefmgr.XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder = pattern;
    }
    // Runs after the test body's locals are gone, so a manager made in the body has done its last
    // save before the folder is removed.
    void TearDown() override { fs::remove_all(folder); }
    fs::path File() const { return folder / CPreferenceMgr::kFileName; }

    fs::path folder;
};

TEST_F(PreferenceFile, FirstStartGivesDefaultsAndQuittingWritesBothFiles)
{
    {
        // The inner scope ends the manager's life on purpose: its destructor writes the files
        // which the rest of the test reads.
        CPreferenceMgr manager(folder.string());
        EXPECT_TRUE(manager.LoadMessage().empty());
        for (const std::string_view key : CPreferenceMgr::RepairedKeys())
            EXPECT_TRUE(manager.UserStore().Has(key)) << key;
        EXPECT_EQ(manager.UserStore().GetInteger("Migrated47to48"), 1);
        EXPECT_EQ(ThePreferenceTable().GetExportContigFormat(), 19047);
        EXPECT_EQ(manager.UserStore().GetString("MRUforOpenRecent"), "uninitialized");
    }
    const std::string bytes = ReadFile(File());
    // An ASSERT is needed here, because BigEndian32 would read past the end of a shorter string.
    ASSERT_GE(bytes.size(), LegacyPreferenceFileRecord::kSize);
    EXPECT_EQ(BigEndian32(bytes, 0), 5u);
    const std::uint32_t xmlLength = BigEndian32(bytes, LegacyOffset::xmlLength);
    // The file is the fixed-size record followed by the store's XML, whose length stands in the
    // record. Nothing else may follow.
    EXPECT_EQ(bytes.size(), LegacyPreferenceFileRecord::kSize + xmlLength);
    // The search begins behind the record, so a chance match among the record's bytes cannot
    // satisfy it.
    EXPECT_NE(bytes.find("<element key=\"ExportContigFormat\" type=\"integer\">19047</element>", LegacyPreferenceFileRecord::kSize),
              std::string::npos);
    EXPECT_NE(ReadFile(folder / CPreferenceMgr::kPlistFileName).find("<key>PrefVersionExtended</key>"), std::string::npos);
    // Both are the program's preference files by their type and creator, each time they are
    // written (a file opened in the program is taken as its preference file by them).
    for (int run = 0; run < 2; ++run) {
        for (const fs::path& file : {File(), folder / CPreferenceMgr::kPlistFileName}) {
            FSSpec spec{};
            ASSERT_EQ(FSSpecFromPOSIXPath(file.string(), &spec), noErr);
            FInfo info{};
            ASSERT_EQ(FSpGetFInfo(&spec, &info), noErr) << file;
            EXPECT_EQ(info.fdType, FOUR_CHAR_CODE("PREF")) << file << " run " << run;
            EXPECT_EQ(info.fdCreator, 0xA447454Cu) << file << " run " << run;
        }
        // Goes at the end of this pass and so writes both files again; the second pass therefore
        // checks rewritten files, not those of the first manager.
        CPreferenceMgr again(folder.string());
    }
}

TEST_F(PreferenceFile, ValuesSurviveASaveAndALoad)
{
    // Ampersand, angle brackets, both quotes and byte A5 are what the escaping rewrites, so an
    // escape that is not undone on loading shows up here.
    const std::string awkward = "A&B <x> \"q\" 'r' \xA5 end";
    {
        CPreferenceMgr manager(folder.string());
        manager.UserStore().SetString("LastFindAminoAcidQuery", awkward);
        ThePreferenceTable().SetExportSequencesFormat(19042);
        manager.Record().SetInt16(LegacyOffset::speakTicksPerBase, 33);
        manager.Record().SetInt32(1166, 1234); // reserved: kept as it is
        // This and the next two lines change process-wide values and not the manager's record, so
        // the save has to collect them before it writes.
        LegacyPreferenceRecord().lowConfidence = 17;
        LegacyPreferenceRecord().labelNames[2] = "Checked";
        SharedRunFlags::Instance().SetRefSeqFillsInHoles(true);
        MultiPhaseTrimEndsSettings settings;
        InitMultiPhaseTrimEndsSettings(&settings);
        std::int32_t value = 0x01020304;
        // Puts the number at byte 8 of the phase with index 3. Its four bytes all differ, so a
        // byte swap done on only one of the two ways, saving or loading, would be noticed.
        std::memcpy(reinterpret_cast<std::uint8_t*>(&settings.phases[3]) + 8, &value, 4);
        manager.UserStore().SetBlob("MultiPhaseTrimEndsSettings", std::string(reinterpret_cast<char*>(&settings), sizeof settings));
        manager.UserStore().SetBlob("VarianceTableExportFormat", std::string("\x01\x00\x02\x00", 4));
    }
    // The published values and the run flag outlive the manager. Wiping the first and setting the
    // second to the opposite of what was saved means that the values found below can only come
    // from the file.
    LegacyPreferenceRecord() = LegacyPreferenceValues{};
    SharedRunFlags::Instance().SetRefSeqFillsInHoles(false);
    CPreferenceMgr manager(folder.string());
    EXPECT_TRUE(manager.LoadMessage().empty()) << manager.LoadMessage();
    EXPECT_EQ(manager.UserStore().GetString("LastFindAminoAcidQuery"), "A&B <x> \"q\" 'r' \xA5 end");
    EXPECT_EQ(ThePreferenceTable().GetExportSequencesFormat(), 19042);
    EXPECT_EQ(manager.Record().Int16(LegacyOffset::speakTicksPerBase), 33);
    EXPECT_EQ(manager.Record().Int32(1166), 1234);
    EXPECT_EQ(LegacyPreferenceRecord().lowConfidence, 17);
    EXPECT_EQ(LegacyPreferenceRecord().labelNames[2], "Checked");
    EXPECT_TRUE(SharedRunFlags::Instance().GetRefSeqFillsInHoles());
    const std::string trim = manager.UserStore().GetBlob("MultiPhaseTrimEndsSettings");
    // 460 is five times the 92 bytes of one phase, so the phase with index 3 begins at 276 and the
    // number lies at 284.
    ASSERT_EQ(trim.size(), 460u);
    std::int32_t value = 0;
    std::memcpy(&value, trim.data() + 3 * 92 + 8, 4);
    EXPECT_EQ(value, 0x01020304);
    // A 4-byte value is stored with 8 afterwards; its first four bytes come back in host order.
    EXPECT_EQ(manager.UserStore().GetBlob("VarianceTableExportFormat"), std::string("\x01\x00\x02\x00\x00\x00\x00\x00", 8));
}

TEST_F(PreferenceFile, DamagedFilesGiveAMessageTheDefaultsAndAreKeptAside)
{
    LegacyPreferenceFileRecord record;
    record.SetFactoryDefaults();
    // Works on a copy, so that the rows do not alter each other's record. Both fields are set
    // before ToFileBytes, which puts them in the file's byte order.
    auto recordBytes = [&](std::int32_t version, std::int32_t xmlLength) {
        LegacyPreferenceFileRecord copy = record;
        copy.SetInt32(LegacyOffset::version, version);
        copy.SetInt32(LegacyOffset::xmlLength, xmlLength);
        const auto file = copy.ToFileBytes();
        return std::string(file.begin(), file.end());
    };
    // The rows fail for different reasons: 100 bytes cannot hold the record, version 4 is below
    // the current 5, and a length of 500 exceeds the 22 bytes that follow. In the last row 12 is
    // the true length of the text, so only the parsing can fail.
    const struct {
        const char* name;
        std::string contents;
    } cases[] = {
        {"TooShort", std::string(100, 'x')},
        {"OlderVersion", recordBytes(4, 0)},
        {"TextShorterThanItsLength", recordBytes(5, 500) + "<HXExtendedAttributes>"},
        {"TextNotXml", recordBytes(5, 12) + "<<<not xml>>"},
    };
    for (const auto& c : cases) {
        WriteFile(File(), c.contents);
        // Removes the copy left by the row before, so that the comparison below cannot pass on an
        // old one.
        fs::remove(folder / CPreferenceMgr::kDamagedFileName);
        {
            CPreferenceMgr manager(folder.string());
            EXPECT_NE(manager.LoadMessage().find("factory settings"), std::string::npos) << c.name;
            EXPECT_EQ(ThePreferenceTable().GetExportContigFormat(), 19047) << c.name;
            EXPECT_EQ(manager.Record().Int32(LegacyOffset::version), 5) << c.name;
        }
        // Looked at after the manager is gone: its save has by then replaced the main file, and
        // the copy must still hold the damaged bytes unchanged.
        EXPECT_EQ(ReadFile(folder / CPreferenceMgr::kDamagedFileName), c.contents) << c.name;
        // The next start reads the file the last run wrote, cleanly.
        CPreferenceMgr again(folder.string());
        EXPECT_TRUE(again.LoadMessage().empty()) << c.name << ": " << again.LoadMessage();
    }
}

TEST_F(PreferenceFile, StartingWithADamagedFileTellsTheUser)
{
    WriteFile(File(), std::string(300, 'x'));
    // Answers each alert with its first item, so that the start does not wait for a user.
    Platform::SetResponderScript("always alert * -> item 1");
    // The log may already hold entries from earlier tests, so only those added from here on are
    // searched.
    const std::size_t logged = Platform::ResponderLog().size();
    // Makes the one manager that ThePreferenceManager() hands out. Unlike a local CPreferenceMgr
    // it does not end with the test body, so it must be released before the folder is removed and
    // before other tests run.
    CreatePreferenceManager(folder.string());
    ASSERT_NE(ThePreferenceManager(), nullptr);
    bool told = false;
    for (std::size_t k = logged; k < Platform::ResponderLog().size(); ++k)
        told = told || Platform::ResponderLog()[k].find("too short") != std::string::npos;
    EXPECT_TRUE(told) << "the damaged file was replaced without a word";
    ReleasePreferenceManager();
    EXPECT_EQ(ThePreferenceManager(), nullptr);
    EXPECT_EQ(ReadFile(folder / CPreferenceMgr::kDamagedFileName), std::string(300, 'x'));
}

TEST_F(PreferenceFile, AShortRecordOfTheRightVersionIsAccepted)
{
    LegacyPreferenceFileRecord record;
    record.SetFactoryDefaults();
    record.SetInt16(LegacyOffset::speakTicksPerBase, 44);
    const auto file = record.ToFileBytes();
    // Only the first 2200 bytes of the record go into the file and no XML follows them, so the
    // store's values have to come from the defaults while the record's own 44 is kept.
    WriteFile(File(), std::string(file.begin(), file.begin() + 2200));
    CPreferenceMgr manager(folder.string());
    EXPECT_TRUE(manager.LoadMessage().empty());
    EXPECT_EQ(manager.Record().Int16(LegacyOffset::speakTicksPerBase), 44);
    EXPECT_TRUE(manager.UserStore().Has("ExportContigFormat"));
}

TEST_F(PreferenceFile, ANewerFileIsNeverOverwritten)
{
    LegacyPreferenceFileRecord record;
    record.SetFactoryDefaults();
    // One above the version 5 of the factory settings. The text appended below stands for data
    // this program knows nothing of, and it must survive too.
    record.SetInt32(LegacyOffset::version, 6);
    const auto file = record.ToFileBytes();
    const std::string newer = std::string(file.begin(), file.end()) + "future";
    WriteFile(File(), newer);
    {
        // The manager runs on the defaults but may not save them: neither the refused resource
        // write nor its own end may change the file.
        CPreferenceMgr manager(folder.string());
        EXPECT_NE(manager.LoadMessage().find("newer version"), std::string::npos);
        EXPECT_EQ(ThePreferenceTable().GetExportContigFormat(), 19047);
        // The handle's four bytes are left unset, since the write has to be refused whatever they
        // hold. It stays the test's own and is disposed below.
        Handle alias = NewHandle(4);
        EXPECT_EQ(manager.WritePreferenceResource(CPreferenceMgr::kVectorLibraryAliasType, CPreferenceMgr::kVectorLibraryAliasId, alias),
                  wrPermErr)
            << "nor its resources";
        DisposeHandle(alias);
    }
    // Compared whole and after the manager has gone, so that a save made by its destructor would
    // be caught as well.
    EXPECT_EQ(ReadFile(File()), newer);
    EXPECT_FALSE(fs::exists(folder / CPreferenceMgr::kPlistFileName));
    EXPECT_FALSE(fs::exists(folder / ".Readweaver Prefs.rwrsrc")) << "no resource part made for it";
}

TEST_F(PreferenceFile, ResetRunsTheListenersInOrder)
{
    CPreferenceMgr manager(folder.string());
    std::string calls;
    // Listeners are called in the order in which they were added, each once: "ba" or a doubled
    // letter would fail the check.
    manager.AddResetListener([&] { calls += "a"; });
    manager.AddResetListener([&] { calls += "b"; });
    // Moves the value away from its default, so that finding 19047 afterwards proves that the
    // reset took place.
    ThePreferenceTable().SetExportContigFormat(1);
    manager.ResetToDefaults();
    EXPECT_EQ(calls, "ab");
    EXPECT_EQ(ThePreferenceTable().GetExportContigFormat(), 19047);
}

TEST_F(PreferenceFile, TableAccessorsOverTheLoadedStore)
{
    CPreferenceMgr manager(folder.string());
    CentralizedPreferenceManager& table = ThePreferenceTable();
    // Both start at 1, so the zeros below show that a missing pair overwrites the arguments and
    // does not leave them as they were.
    std::int16_t first = 1;
    std::int16_t second = 1;
    table.GetPair("NoSuchPair", first, second);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 0);
    table.SetPair("TraceHSize", 640, 480);
    table.GetPair("TraceHSize", first, second);
    EXPECT_EQ(first, 640);
    EXPECT_EQ(second, 480);
    table.SetUserDefinedCommandKey("Save", 7);
    // The number 3 is not taken: no key for it appears in the store and reading it gives an empty
    // string, while 7 keeps its command.
    table.SetUserDefinedCommandKey("Quit", 3);
    EXPECT_EQ(table.GetUserDefinedCommandKey(7), "Save");
    EXPECT_EQ(table.GetUserDefinedCommandKey(3), "");
    EXPECT_FALSE(manager.UserStore().Has("UserDefinedCommandKey3"));
    EXPECT_FALSE(table.GetDontShowAgainTrimEnds());
    // The setter takes no value, so through it the choice can only be turned on; the store keeps
    // it as the string "1".
    table.SetDontShowAgainTrimEnds();
    EXPECT_TRUE(table.GetDontShowAgainTrimEnds());
    EXPECT_EQ(manager.UserStore().GetString("DontShowAgainTrimEnds"), "1");
    // The live value of this preference is the shared run flag, which is why the store's integer
    // is looked at only after Save.
    table.SetRefSeqFillsInHolesInConsensus(false);
    manager.Save();
    EXPECT_EQ(manager.UserStore().GetInteger("RefSeqFillsInHolesInConsensus"), 0);
}

// The project factory's default database kind goes into the record at every save and comes back
// from it at the next start.
TEST_F(PreferenceFile, TheDefaultDatabaseKindOutlivesTheRun)
{
    // The project factory is shared by the whole process, so its kind is remembered here and put
    // back at the end for the tests that follow.
    const std::int32_t before = TheProjectFactory().GetDefaultKind();
    {
        CPreferenceMgr manager(folder.string());
        EXPECT_EQ(ThePreferenceTable().GetDefaultDatabaseKind(), 0) << "the factory settings' kind";
        ThePreferenceTable().SetDefaultDatabaseKind(5);
        manager.Save();
        EXPECT_EQ(manager.Record().Int32(LegacyOffset::defaultDatabaseKind), 5);
    }
    // Clears the factory between the two managers. Otherwise the 5 would still be there from the
    // first one, and the second start would prove nothing.
    TheProjectFactory().SetDefaultKind(0);
    {
        CPreferenceMgr manager(folder.string());
        EXPECT_EQ(TheProjectFactory().GetDefaultKind(), 5);
    }
    TheProjectFactory().SetDefaultKind(before);
}

// The project window's columns through the file: a list comes back from the next start as it was
// stored, and a damaged column text (its count beyond anything the text holds) gives the built-in
// columns on the next start while every other value of the file is kept.
TEST_F(PreferenceFile, ColumnSettingsSurviveARunAndADamagedOneCostsNothingElse)
{
    // Five columns of mixed widths and visibility, which cannot be confused with the ten built-in
    // ones.
    const std::vector<ColumnSizeInfo> stored = {{240, true}, {90, false}, {120, true}, {69, true}, {10, false}};
    // In these texts 22 is the length of the signature that follows it. CountOneTooLarge announces
    // 3 columns but holds only the pairs 166 1 and 90 0, and Truncated announces 2 and stops
    // within the first. All the damaged rows must end in the same built-in list.
    const struct {
        const char* name;
        std::string damagedText; // empty: the list above is stored
    } cases[] = {
        {"Stored", ""},
        {"CountBeyondAnyMemory", "22 serialization::archive 18 0 0 4000000000 0 0 0 166 1 90 0"},
        {"CountOneTooLarge", "22 serialization::archive 18 0 0 3 0 0 0 166 1 90 0"},
        {"Truncated", "22 serialization::archive 18 0 0 2 0 0 0 16"},
        // Boost would size the signature's string from the first number (the fuzz target's case).
        {"SignatureBeyondAnyMemory", "2211111111 serialization::archive 18 0 0 1 0 0 0 166 1"},
    };
    for (const auto& c : cases) {
        // Each row starts without a preference file, so that a value saved by the row before
        // cannot stand in for one that was lost.
        fs::remove(File());
        {
            CPreferenceMgr manager(folder.string());
            ThePreferenceTable().SetExportContigFormat(19049);
            ThePreferenceTable().SetBinningMode(2);
            manager.UserStore().SetString("LastFindAminoAcidQuery", "M*K");
            LegacyPreferenceRecord().highConfidence = 55;
            if (c.damagedText.empty())
                ThePreferenceTable().SetProjectWindowColumnSettings(stored);
            else
                manager.UserStore().SetString("ProjectWindowColumnSettings", c.damagedText);
        }
        // These values are process-wide; wiping them makes sure that the 55 checked below was read
        // from the file.
        LegacyPreferenceRecord() = LegacyPreferenceValues{};
        CPreferenceMgr manager(folder.string());
        EXPECT_TRUE(manager.LoadMessage().empty()) << c.name << ": " << manager.LoadMessage();
        const std::vector<ColumnSizeInfo> columns = ThePreferenceTable().GetProjectWindowColumnSettings();
        if (c.damagedText.empty()) {
            EXPECT_EQ(columns, stored) << c.name;
        } else {
            EXPECT_EQ(columns, ThePreferenceTable().DefaultProjectWindowColumnSettings()) << c.name;
            ASSERT_EQ(columns.size(), 10u) << c.name;
            EXPECT_EQ(columns[0].width, 166) << c.name;
            // The built-in list depends on the binning mode. This column shows only if the 2 saved
            // beside the damaged text was loaded as well.
            EXPECT_TRUE(columns[1].visible) << c.name << ": the MID column, binning by MID";
        }
        EXPECT_EQ(ThePreferenceTable().GetExportContigFormat(), 19049) << c.name;
        EXPECT_EQ(ThePreferenceTable().GetBinningMode(), 2) << c.name;
        EXPECT_EQ(manager.UserStore().GetString("LastFindAminoAcidQuery"), "M*K") << c.name;
        EXPECT_EQ(LegacyPreferenceRecord().highConfidence, 55) << c.name;
    }
}

// The preference file's resources (the vector library's alias): missing before anything is
// written, written into a file that did not exist yet without leaving it empty, replaced at any
// size, read back by the next run, and never leaving another resource file current.
TEST_F(PreferenceFile, ResourcesOfThePreferenceFileAreKeptBesideIt)
{
    const ResType alias = CPreferenceMgr::kVectorLibraryAliasType;
    const ResID id = CPreferenceMgr::kVectorLibraryAliasId;
    // The caller owns the handle and must dispose it. The block behind a handle may move, so its
    // address is used at once, with no allocation in between.
    auto handleOf = [](const std::string& bytes) {
        Handle data = NewHandle(Size(bytes.size()));
        std::memcpy(*data, bytes.data(), bytes.size());
        return data;
    };
    // A handle that is read belongs to the caller, who disposes it here. It starts as null and may
    // stay so on failure, which leaves the bytes empty instead of showing those of an earlier
    // read.
    auto read = [&](const CPreferenceMgr& manager, std::string& bytes) {
        Handle data = nullptr;
        const OSErr error = manager.ReadPreferenceResource(alias, id, &data);
        bytes = data ? std::string(*data, std::size_t(GetHandleSize(data))) : std::string();
        if (data)
            DisposeHandle(data);
        return error;
    };
    // Remembered before anything is opened, so that each later read and write can be checked to
    // have put the current resource file back.
    const ResFileRefNum current = CurResFile();
    {
        CPreferenceMgr manager(folder.string());
        std::string bytes;
        EXPECT_EQ(read(manager, bytes), resNotFound) << "no file yet";
        // Making a manager does not yet create the preference file, so the first write below meets
        // the case where there is none.
        ASSERT_FALSE(fs::exists(File()));
        // Sizes of 40, 300 and 1 byte make the resource grow and then shrink. Each read must give
        // exactly the latest bytes, with no rest of a longer value behind them.
        const struct {
            const char* name;
            std::string bytes;
        } writes[] = {{"New", std::string(40, 'a')}, {"Larger", std::string(300, 'b')}, {"Smaller", "c"}};
        for (const auto& w : writes) {
            Handle data = handleOf(w.bytes);
            EXPECT_EQ(manager.WritePreferenceResource(alias, id, data), noErr) << w.name;
            DisposeHandle(data);
            EXPECT_EQ(CurResFile(), current) << w.name;
            EXPECT_EQ(read(manager, bytes), noErr) << w.name;
            EXPECT_EQ(bytes, w.bytes) << w.name;
            EXPECT_EQ(CurResFile(), current) << w.name;
        }
        // A null place for the result is an error of its own, paramErr, even though this id does
        // not exist. With a real place the same id gives resNotFound and leaves the handle null.
        EXPECT_EQ(manager.ReadPreferenceResource(alias, 501, nullptr), paramErr);
        Handle other = nullptr;
        EXPECT_EQ(manager.ReadPreferenceResource(alias, 501, &other), resNotFound);
        EXPECT_EQ(other, nullptr);
        EXPECT_GE(ReadFile(File()).size(), LegacyPreferenceFileRecord::kSize) << "the preference file was written first";
        EXPECT_TRUE(fs::exists(folder / ".Readweaver Prefs.rwrsrc")) << "the resource part beside it";
    }
    CPreferenceMgr next(folder.string());
    EXPECT_TRUE(next.LoadMessage().empty()) << next.LoadMessage();
    std::string bytes;
    EXPECT_EQ(read(next, bytes), noErr);
    EXPECT_EQ(bytes, "c");

    // Seen as a resource file: one resource, named and purgeable.
    FSSpec spec{};
    ASSERT_EQ(FSSpecFromPOSIXPath(File().string(), &spec), noErr);
    const ResFileRefNum file = FSpOpenResFile(&spec, fsRdPerm);
    ASSERT_NE(file, -1);
    // Three writes under one type and id must have replaced the resource, not added two more.
    EXPECT_EQ(Count1Resources(alias), 1);
    Handle resource = Get1Resource(alias, id);
    ASSERT_NE(resource, nullptr);
    ResID foundId = 0;
    ResType foundType = 0;
    Str255 name{};
    GetResInfo(resource, &foundId, &foundType, name);
    // GetResInfo fills a Pascal string: the first byte is the length and the text starts at the
    // second.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(name + 1), name[0]), "VozEvuv Alias");
    EXPECT_NE(GetResAttrs(resource) & resPurgeable, 0);
    // Closing the file also frees the resource's handle, so it must not be disposed separately.
    CloseResFile(file);
    // Opening the file above made it current, so the test puts the earlier one back itself.
    UseResFile(current);
}

// The older feature key list of the factory settings: the 71 built-in keys as text records, each
// shown by its own name, with the blank of "Immunogobulin related" written as 0x07; it comes back
// from the file as it went in.
TEST_F(PreferenceFile, TheFactoryFeatureKeyTextListsTheBuiltInKeysAndSurvivesTheFile)
{
    std::string written;
    {
        CPreferenceMgr manager(folder.string());
        written = ThePreferenceTable().GetCurrentFeatureKeys();
        EXPECT_EQ(ThePreferenceTable().GetCurrentFeatureKeyCount(), 71);
    }
    // With a position of 0, rfind can match only at the very start of the text, so this tests a
    // prefix.
    EXPECT_EQ(written.rfind("misc_feature 0 0 0 0 0 0 misc_feature misc_difference 1 2 0 0 0 1 misc_difference ", 0), 0u) << written;
    EXPECT_NE(written.find(" intron 4 5 0 0 1 1 intron "), std::string::npos);
    EXPECT_NE(written.find(" Immunogobulin\x07related 1 0 0 0 0 0 Immunogobulin\x07related "), std::string::npos);
    // The distance from the last record's start to the end of the text equals the record's own
    // length, so nothing follows it, while its trailing blank is required.
    EXPECT_EQ(written.size() - written.rfind(" - 1 0 0 0 0 0 - "), std::string(" - 1 0 0 0 0 0 - ").size()) << "\"-\" last";
    std::istringstream words(written);
    // Eight words to a record make 71 * 8 = 568. The count comes out right only because the blank
    // inside a name is written as 0x07, which the stream does not take for white space.
    EXPECT_EQ(std::distance(std::istream_iterator<std::string>(words), std::istream_iterator<std::string>()), 71 * 8);
    CPreferenceMgr next(folder.string());
    EXPECT_EQ(ThePreferenceTable().GetCurrentFeatureKeys(), written);
}

// The colour of a base by its confidence, against the record's two thresholds (20 and 40 here).
TEST_F(PreferenceFile, ConfidenceColourByTheThresholds)
{
    CPreferenceMgr manager(folder.string());
    // The thresholds go straight into the record, so the colours must follow the record's bytes
    // without a save or a new start in between.
    manager.Record().SetByte(LegacyOffset::lowConfidence, 20);
    manager.Record().SetByte(LegacyOffset::highConfidence, 40);
    const CentralizedPreferenceManager& table = ThePreferenceTable();
    struct ColourCase {
        std::int32_t confidence;
        RGBColor expected;
    };
    // The rows sit on the borders: 40 already counts as high and 20 still as low, so the medium
    // colour covers 21 to 39. 0 and 255 check the far ends.
    for (const ColourCase& c : {ColourCase{40, table.GetHighConfidenceColor()}, ColourCase{255, table.GetHighConfidenceColor()},
                                ColourCase{39, table.GetMediumConfidenceColor()}, ColourCase{21, table.GetMediumConfidenceColor()},
                                ColourCase{20, table.GetLowConfidenceColor()}, ColourCase{0, table.GetLowConfidenceColor()}}) {
        const RGBColor colour = manager.ConfidenceColor(c.confidence);
        EXPECT_EQ(colour.red, c.expected.red) << c.confidence;
        EXPECT_EQ(colour.green, c.expected.green) << c.confidence;
        EXPECT_EQ(colour.blue, c.expected.blue) << c.confidence;
    }
    // If the colours were alike, the rows above would pass whatever the thresholds did.
    EXPECT_NE(table.GetHighConfidenceColor().red, table.GetLowConfidenceColor().red) << "the three colours differ";
}

// The readers other subsystems use see the one manager's record, and answer 0 without one.
TEST_F(PreferenceFile, RecordReadersSeeTheOneManagersRecord)
{
    // Has to come before the manager is created, and relies on every test that creates the shared
    // one releasing it again.
    EXPECT_EQ(GetContigFragmentOrder(), 0) << "no manager";
    CreatePreferenceManager(folder.string());
    // Refers into the shared manager, so it must not be used after the release at the end.
    LegacyPreferenceFileRecord& record = ThePreferenceManager()->Record();
    EXPECT_EQ(GetContigFragmentOrder(), 3) << "the factory order";
    EXPECT_EQ(GetConfidenceRedrawFlag(), 1);
    EXPECT_EQ(GetAminoAcidNameStyleSetting(), 1);
    struct ByteCase {
        // Each row pairs a field's offset with the free function that is meant to read that very
        // byte.
        std::size_t offset;
        std::uint8_t (*reader)();
    };
    for (const ByteCase& c : {ByteCase{LegacyOffset::featureTagComplement, GetFeatureTagComplement}, ByteCase{LegacyOffset::featureTagRna, GetFeatureTagRna},
                              ByteCase{LegacyOffset::featureTagTranslation, GetFeatureTagTranslation},
                              ByteCase{LegacyOffset::heterozygoteOptionA, GetHeterozygoteOptionA},
                              ByteCase{LegacyOffset::heterozygoteOptionB, GetHeterozygoteOptionB},
                              ByteCase{LegacyOffset::heterozygoteOptionD, GetHeterozygoteOptionD}}) {
        // Taking the value from the offset helps to expose a reader of the wrong field: offset
        // 1969 would give 49. The mask keeps the value within 0 to 127.
        record.SetByte(c.offset, std::uint8_t(c.offset & 0x7F));
        EXPECT_EQ(c.reader(), std::uint8_t(c.offset & 0x7F)) << c.offset;
    }
    record.SetInt16(LegacyOffset::aminoAcidNameStyle, 3);
    EXPECT_EQ(GetAminoAcidNameStyleSetting(), 3);
    ReleasePreferenceManager();
}

// Goes through the handle to the print record and asks its page format. 0 stands for a missing
// page format or a failed query and equals neither portrait nor landscape, so such a printer fails
// the comparisons instead of passing by chance.
PMOrientation OrientationOf(CPrinter& printer)
{
    PMOrientation orientation = 0;
    const auto* record = reinterpret_cast<PrintRecord*>(*printer.GetPrintRecord());
    if (!record->pageFormat || PMGetOrientation(record->pageFormat, &orientation) != kPMNoError)
        return 0;
    return orientation;
}

// The application's page format goes into the property list with every save and comes back to the
// printer of the next run; printers made while the one manager lives start from it; a property
// list whose page format does not read back gives the default format, not a failure.
TEST_F(PreferenceFile, ThePageFormatSurvivesARunAndNewPrintersStartFromIt)
{
    CreatePreferenceManager(folder.string());
    ASSERT_NE(ThePreferenceManager(), nullptr);
    CPrinter* printer = ThePreferenceManager()->ApplicationPrinter();
    ASSERT_NE(printer, nullptr);
    EXPECT_EQ(OrientationOf(*printer), kPMPortrait);
    auto* record = reinterpret_cast<PrintRecord*>(*printer->GetPrintRecord());
    // Changes the application's page format in place, through the record its printer holds. The
    // last argument leaves the setting unlocked.
    ASSERT_EQ(PMSetOrientation(record->pageFormat, kPMLandscape, false), kPMNoError);
    {
        CSmarterPrinter later(nullptr);
        EXPECT_EQ(OrientationOf(later), kPMLandscape) << "a printer made now starts from the application's";
    }
    // Ends the one manager, which saves the property list and also stops new printers from taking
    // over its page format.
    ReleasePreferenceManager();
    {
        CSmarterPrinter afterwards(nullptr);
        EXPECT_EQ(OrientationOf(afterwards), kPMPortrait) << "no application printer, no sharing";
    }
    const std::string plist = ReadFile(folder / CPreferenceMgr::kPlistFileName);
    EXPECT_NE(plist.find("<key>printPrefs</key>"), std::string::npos) << plist;

    // A plain local manager, not the shared one, is enough to read the page format back from the
    // property list.
    CPreferenceMgr reread(folder.string());
    ASSERT_NE(reread.ApplicationPrinter(), nullptr);
    EXPECT_EQ(OrientationOf(*reread.ApplicationPrinter()), kPMLandscape);

    const std::size_t data = plist.find("<data>");
    ASSERT_NE(data, std::string::npos);
    // Keeps the list up to its first data element and puts four characters of valid base64 there.
    // The list itself can still be read, but its three bytes are no page format.
    WriteFile(folder / CPreferenceMgr::kPlistFileName, plist.substr(0, data) + "<data>AAAA</data></dict></plist>");
    // The manager before it is still alive. Both write only when they are destroyed at the end of
    // the test, so the damaged list is still in place when this one loads.
    CPreferenceMgr damaged(folder.string());
    ASSERT_NE(damaged.ApplicationPrinter(), nullptr);
    EXPECT_EQ(OrientationOf(*damaged.ApplicationPrinter()), kPMPortrait);
    EXPECT_TRUE(damaged.LoadMessage().empty()) << "the page format is not the preferences";
}

// ---- through a second process ----

// What one run sets and the next run reads back, a row for each kind of stored value: the
// record's 16-bit, 32-bit, byte and text fields, the values other subsystems read from it, and
// the user store's integers, escaped strings, rectangles, records stored big-endian and column
// lists. Each row writes in the first run and checks in the second.
struct RoundTripRow {
    // Shown in the trace of a failed check, in the child's log, so that the row can be found.
    const char* name;
    std::function<void(CPreferenceMgr&)> write;
    std::function<void(CPreferenceMgr&)> check;
};

// Parent and child are the same program, so both runs of the child build the same table and only
// the files carry values between them. The rows share one record and one store: two rows must not
// set the same field, or the later would undo the earlier. A row's value should differ from the
// default, or its check would pass without any file.
const std::vector<RoundTripRow>& RoundTripRows()
{
    static const std::vector<RoundTripRow> rows = {
        {"ExportFormat", [](CPreferenceMgr&) { ThePreferenceTable().SetExportContigFormat(19049); },
         [](CPreferenceMgr&) { EXPECT_EQ(ThePreferenceTable().GetExportContigFormat(), 19049); }},
        {"EscapedString", [](CPreferenceMgr& m) { m.UserStore().SetString("LastFindAminoAcidQuery", "M*K & <stop> \"q\" 'r' \xA5"); },
         [](CPreferenceMgr& m) { EXPECT_EQ(m.UserStore().GetString("LastFindAminoAcidQuery"), "M*K & <stop> \"q\" 'r' \xA5"); }},
        {"HighConfidence", [](CPreferenceMgr&) { LegacyPreferenceRecord().highConfidence = 55; },
         [](CPreferenceMgr&) { EXPECT_EQ(LegacyPreferenceRecord().highConfidence, 55); }},
        {"Record16Bit", [](CPreferenceMgr& m) { m.Record().SetInt16(LegacyOffset::cellGroupSize, 7); },
         [](CPreferenceMgr& m) { EXPECT_EQ(m.Record().Int16(LegacyOffset::cellGroupSize), 7); }},
        {"Record32Bit", [](CPreferenceMgr& m) { m.Record().SetInt32(LegacyOffset::autoSaveIntervalTicks, 54000); },
         [](CPreferenceMgr& m) { EXPECT_EQ(m.Record().Int32(LegacyOffset::autoSaveIntervalTicks), 54000); }},
        {"RecordText", [](CPreferenceMgr& m) { m.Record().SetText(LegacyOffset::contigName, 31, "Assembly[*]"); },
         [](CPreferenceMgr& m) { EXPECT_EQ(m.Record().Text(LegacyOffset::contigName, 31), "Assembly[*]"); }},
        {"LabelNameAndColour",
         [](CPreferenceMgr&) {
             LegacyPreferenceRecord().labelNames[4] = "Sequenced";
             LegacyPreferenceRecord().labelColors[4] = 7;
         },
         [](CPreferenceMgr&) {
             EXPECT_EQ(LegacyPreferenceRecord().labelNames[4], "Sequenced");
             EXPECT_EQ(LegacyPreferenceRecord().labelColors[4], 7);
         }},
        {"LastVectorName", [](CPreferenceMgr&) { LegacyPreferenceRecord().lastVectorName = "pUC19 MCS"; },
         [](CPreferenceMgr&) { EXPECT_EQ(LegacyPreferenceRecord().lastVectorName, "pUC19 MCS"); }},
        {"WindowRectangle", [](CPreferenceMgr&) { ThePreferenceTable().SetVarianceBasesSolo(Rect{40, 10, 400, 610}); },
         [](CPreferenceMgr&) {
             // The rectangle was written in the order top, left, bottom, right. Four different
             // numbers make any exchanged pair visible.
             const Rect r = ThePreferenceTable().GetVarianceBasesSolo();
             EXPECT_EQ(r.top, 40);
             EXPECT_EQ(r.left, 10);
             EXPECT_EQ(r.bottom, 400);
             EXPECT_EQ(r.right, 610);
         }},
        {"TrimPhaseValue",
         [](CPreferenceMgr& m) {
             std::string trim = m.UserStore().GetBlob("MultiPhaseTrimEndsSettings");
             // Checked before the copy, which would otherwise write past the end of a shorter
             // blob. A failure here leaves only this lambda, and the remaining rows still run.
             ASSERT_EQ(trim.size(), 460u);
             const std::int32_t value = 0x01020304;
             // The phase with index 2 begins at 2 * 92 = 184, so the value lies at 222. That is no
             // multiple of four, which is why memcpy is used and not a pointer to a 32-bit
             // integer.
             std::memcpy(trim.data() + 2 * 92 + 38, &value, 4);
             m.UserStore().SetBlob("MultiPhaseTrimEndsSettings", trim);
         },
         [](CPreferenceMgr& m) {
             const std::string trim = m.UserStore().GetBlob("MultiPhaseTrimEndsSettings");
             ASSERT_EQ(trim.size(), 460u);
             std::int32_t value = 0;
             std::memcpy(&value, trim.data() + 2 * 92 + 38, 4);
             EXPECT_EQ(value, 0x01020304);
         }},
        {"ColumnsAndBinning",
         [](CPreferenceMgr&) {
             ThePreferenceTable().SetBinningMode(2);
             // The hidden column of width 0 must come back as stored, neither dropped nor given a
             // default width.
             ThePreferenceTable().SetProjectWindowColumnSettings({{120, true}, {0, false}, {77, true}});
         },
         [](CPreferenceMgr&) {
             EXPECT_EQ(ThePreferenceTable().GetBinningMode(), 2);
             const std::vector<ColumnSizeInfo> expected = {{120, true}, {0, false}, {77, true}};
             EXPECT_EQ(ThePreferenceTable().GetProjectWindowColumnSettings(), expected);
         }},
    };
    return rows;
}

// The child's half: RW_PREFERENCE_CHILD names what to do in the folder RW_PREFERENCE_FOLDER.
TEST(PreferenceChild, Run)
{
    const char* mode = std::getenv("RW_PREFERENCE_CHILD");
    const char* where = std::getenv("RW_PREFERENCE_FOLDER");
    // In an ordinary run of all the tests the variables are not set, and the test is skipped
    // before a manager could be made over some other folder.
    if (!mode || !where)
        GTEST_SKIP() << "run by PreferenceProcesses only";
    // Loads the folder's files in both modes. In the writing run it is the destructor, at the
    // return below, that saves what the rows have set.
    CPreferenceMgr manager(where);
    if (std::string(mode) == "write") {
        for (const RoundTripRow& row : RoundTripRows()) {
            SCOPED_TRACE(row.name);
            row.write(manager);
        }
        return;
    }
    // Already fails when the file is damaged, since the manager then carries a message; the checks
    // below fail as well, because the defaults are in force.
    EXPECT_TRUE(manager.LoadMessage().empty()) << manager.LoadMessage();
    for (const RoundTripRow& row : RoundTripRows()) {
        SCOPED_TRACE(row.name);
        row.check(manager);
    }
}

// The child's exit status; its output goes to `log` rather than to the parent's, where a child
// that is meant to fail (the damaged file below) would read as a failure of the parent's run.
int RunChild(const std::string& mode, const fs::path& folder, const fs::path& log)
{
    // The link leads to the program now running, so the child is this same test program. It
    // depends on Linux's /proc.
    const std::string self = fs::read_symlink("/proc/self/exe").string();
    const std::string filter = "--gtest_filter=PreferenceChild.Run";
    // The list must end in a null pointer. The strings behind it are locals of this function and
    // live until the child has been waited for.
    char* argv[] = {const_cast<char*>(self.c_str()), const_cast<char*>(filter.c_str()), nullptr};
    // The child's own two variables come first. Inherited ones with the same beginning are left
    // out below, so each name occurs only once.
    std::vector<std::string> variables = {"RW_PREFERENCE_CHILD=" + mode, "RW_PREFERENCE_FOLDER=" + folder.string()};
    // The child runs its one case whole: under ctest's shards the parent's shard variables would
    // leave it running none.
    for (char** entry = environ; *entry; ++entry)
        if (std::strncmp(*entry, "RW_PREFERENCE_", 14) != 0 && std::strncmp(*entry, "GTEST_", 6) != 0)
            variables.emplace_back(*entry);
    // Pointers are taken only when the list of strings is complete: adding another could move the
    // strings and leave earlier pointers dangling.
    std::vector<char*> envp;
    for (std::string& variable : variables)
        envp.push_back(variable.data());
    envp.push_back(nullptr);
    // The log is opened as standard output first and then copied onto standard error, so both
    // streams share one file. In the other order errors would still go to the parent's output.
    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ::posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    pid_t child = 0;
    const int spawned = ::posix_spawn(&child, self.c_str(), &actions, nullptr, argv, envp.data());
    ::posix_spawn_file_actions_destroy(&actions);
    // posix_spawn returns an error number directly, and 0 means that the child was started. Only
    // then is there a process to wait for.
    if (spawned != 0)
        return -1;
    int status = 0;
    // The wait also makes sure that the child has finished its files before the parent looks at
    // them.
    if (::waitpid(child, &status, 0) != child)
        return -1;
    // A child ended by a signal has no exit status and gives -1, so a crash is never taken for the
    // 0 of a passed run.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(PreferenceFile, OneRunWritesAndTheNextReads)
{
    // Lies beside the test's folder and not in it. The process id keeps test programs that run at
    // the same time from writing to one log.
    const fs::path log = fs::temp_directory_path() / ("rwprefchild-" + std::to_string(::getpid()) + ".log");
    // The child ends with 0 only if none of its checks failed. Without a good first run the
    // reading run would mean nothing, hence the ASSERT.
    ASSERT_EQ(RunChild("write", folder, log), 0) << ReadFile(log);
    ASSERT_TRUE(fs::exists(File()));
    EXPECT_EQ(RunChild("read", folder, log), 0) << ReadFile(log);
    // And a damaged file in between: the reader gets defaults, so the check fails there.
    WriteFile(File(), "short");
    // Five bytes cannot hold the record, so the child starts with the defaults. Its checks then
    // fail, for example with 19047 where 19049 was written. This shows that the reading run above
    // really depended on the file.
    EXPECT_NE(RunChild("read", folder, log), 0) << ReadFile(log);
    fs::remove(log);
}

} // namespace
