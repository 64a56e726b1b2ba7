// The enzyme manager: its sorted table and selection chain, enzyme files read and written, and the
// start-up road from the application's folder.
#include "Main/Restriction/CRestEnzMgr.h"

#include "Main/ObjectStore/CException.h"
#include "Main/Restriction/tests/RunProgram.h"
#include "Main/UIExtensions/Path.h"
#include "Platform/PlatformReset.h"
#include "Platform/Resources.h"
#include "Platform/UI/Canvas.h"
#include "Platform/UI/Responder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives an empty
// string, the same as an empty file, so compare the result with known content.
std::string ReadBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Replaces whatever the file held. The stream is a temporary, so the file is flushed and closed
// when the statement ends and the manager can open it straight away.
void WriteBytes(const fs::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// High byte first, whatever the host's order. Negative values come out as two's complement: 17
// becomes 00 11 and -1 becomes FF FF. The string must already reach offset + 1.
void PutBigEndian16(std::string& bytes, std::size_t offset, int value)
{
    bytes[offset] = static_cast<char>((value >> 8) & 0xFF);
    bytes[offset + 1] = static_cast<char>(value & 0xFF);
}

// One file entry as its 52 bytes, written field by field as the file keeps them.
std::string FileEntry(const char* name, const char* site, int topCut, int bottomCut, bool selected, int position = 1)
{
    // Starting from zeros means that bytes not set below, such as the upper-case name at 12 and
    // the reserved bytes 44 to 51, are zero in the record.
    std::string bytes(52, '\0');
    // The terminator is not copied; it comes from the zero fill. A name of 12 letters therefore
    // fills bytes 0 to 11 and has no terminator, which one of the bad-file cases relies on.
    std::memcpy(bytes.data(), name, std::strlen(name));
    std::uint8_t packed[8];
    PackRecognitionSite(site, static_cast<int>(std::strlen(site)), packed);
    std::memcpy(bytes.data() + 24, packed, 8);
    PutBigEndian16(bytes, 34, topCut);
    PutBigEndian16(bytes, 36, bottomCut);
    // The chain link is written as -1 even for a selected entry, so a correct chain after loading
    // must have been rebuilt by the manager.
    PutBigEndian16(bytes, 38, -1);
    PutBigEndian16(bytes, 40, position);
    bytes[42] = selected ? 1 : 0;
    return bytes;
}

std::vector<std::string> Names(const CRestEnzMgr& manager)
{
    std::vector<std::string> names;
    // FirstEntry is null for an empty table, so the pointer is tested before it is compared with
    // the end.
    for (const RestEnzEntry* entry = manager.FirstEntry(); entry && entry != manager.EndOfEntries(); ++entry)
        names.emplace_back(entry->name);
    return names;
}

// The invariants every re-index promises.
void ExpectIndexed(const CRestEnzMgr& manager)
{
    const RestEnzEntry* first = manager.FirstEntry();
    // The table is walked from the back, so the entry that each selected one should link to is
    // already known. With entries 0 and 1 of three selected, entry 1 must hold -1, entry 0 must
    // hold 1, and FirstSelected must be 0. In an empty table the loop never runs, the null pointer
    // is not touched, and FirstSelected must be -1.
    std::int16_t expectedNext = -1;
    for (std::int16_t k = manager.GetEntryCount(); k-- > 0;) {
        EXPECT_EQ(first[k].position, k + 1);
        if (first[k].selected) {
            EXPECT_EQ(first[k].nextSelected, expectedNext) << "entry " << k;
            expectedNext = k;
        } else {
            EXPECT_EQ(first[k].nextSelected, -1) << "entry " << k;
        }
    }
    EXPECT_EQ(manager.FirstSelected(), expectedNext);
}

class CRestEnzMgrTest : public testing::Test {
protected:
    void SetUp() override
    {
        Platform::ResetPlatformForTests();
        Platform::SetScreenCanvas(&screen);
        Platform::SetScreenBounds(Rect{0, 0, 768, 1024});
        ASSERT_NE(Platform::OpenApplicationResources(std::string(RW_BINARY_DIR) + "/Resources/Readweaver.rwres"), 0);
        // The process id and test name keep test processes running side by side out of each
        // other's files. The name of a parameterised test contains a slash, so the path is then
        // two levels deep and needs create_directories.
        folder = fs::temp_directory_path() / ("enzymes-" + std::to_string(::getpid()) + "-" +
                                              testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears anything left by an earlier run that had the same process id.
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override
    {
        fs::remove_all(folder);
        // The canvas is a member of the fixture, so the platform must let go of its pointer before
        // the fixture is destroyed.
        Platform::SetScreenCanvas(nullptr);
        Platform::ResetPlatformForTests();
    }

    Platform::RecordingCanvas screen;
    fs::path folder;
};

TEST_F(CRestEnzMgrTest, BuiltInTableIsSortedIndexedAndSelectsTheTwentyDefaults)
{
    CRestEnzMgr manager;
    EXPECT_EQ(manager.GetEntryCount(), 586);
    EXPECT_EQ(manager.FileName(), "");
    ExpectIndexed(manager);
    const EnzymeSet selected = manager.GetSelectedNames();
    EXPECT_TRUE(selected.present);
    // Names come back in table order with the table's own spelling, so this list also depends on
    // the sort.
    EXPECT_EQ(selected.names,
              (std::vector<std::string>{"ApaI", "BamHI", "Bsp106I", "BstXI", "ClaI", "DraII", "EcoRI", "EcoRV",
                                        "HindIII", "KpnI", "NotI", "PstI", "SacI", "SacII", "SalI", "SmaI", "SpeI",
                                        "XbaI", "XhoI", "XmnI"}));
    RestEnzEntry entry;
    const std::int16_t index = manager.FindEnzyme("ecori", &entry);
    ASSERT_GE(index, 0);
    EXPECT_STREQ(entry.name, "EcoRI");
    EXPECT_STREQ(entry.upperName, "ECORI");
    // FindEnzyme returns an index from 0, while position counts from 1.
    EXPECT_EQ(entry.position, index + 1);
}

TEST_F(CRestEnzMgrTest, FindEnzymeIgnoresCaseAndRefusesAPrefix)
{
    CRestEnzMgr manager;
    RestEnzEntry entry;
    const std::int16_t listed = manager.FindEnzyme("BamHI", &entry);
    ASSERT_GE(listed, 0);
    EXPECT_EQ(manager.FindEnzyme("BAMHI", &entry), listed);
    EXPECT_EQ(manager.FindEnzyme("bamhi", &entry), listed);
    // Every name of the table is found where it stands.
    for (std::int16_t k = 0; k < manager.GetEntryCount(); ++k)
        EXPECT_EQ(manager.FindEnzyme(manager.FirstEntry()[k].name, &entry), k) << manager.FirstEntry()[k].name;

    // The fill pattern makes it visible that a miss overwrites the out entry: the name becomes
    // empty, the cuts 0, and both position and link -1.
    std::memset(&entry, 0x5A, sizeof entry);
    EXPECT_EQ(manager.FindEnzyme("BamH", &entry), -1);
    EXPECT_EQ(entry.position, -1);
    EXPECT_EQ(entry.nextSelected, -1);
    EXPECT_EQ(entry.name[0], 0);
    EXPECT_EQ(entry.topCut, 0);
}

// An empty table behaves differently from an ordinary miss: the out entry is not written at all.
// Its position still holds the fill, two bytes of 0x5A. Callers must go by the returned -1, not by
// the entry.
TEST_F(CRestEnzMgrTest, FindEnzymeOnAnEmptyTableLeavesTheOutEntry)
{
    CRestEnzMgr manager;
    manager.ResetEntries(0);
    RestEnzEntry entry;
    std::memset(&entry, 0x5A, sizeof entry);
    EXPECT_EQ(manager.FindEnzyme("EcoRI", &entry), -1);
    EXPECT_EQ(entry.position, 0x5A5A);
    EXPECT_EQ(manager.FirstEntry(), nullptr);
    EXPECT_EQ(manager.EndOfEntries(), nullptr);
}

TEST_F(CRestEnzMgrTest, RemovingTheFirstSelectedEntryMovesTheChainOn)
{
    CRestEnzMgr manager;
    const std::int16_t first = manager.FirstSelected();
    const std::int16_t second = manager.FirstEntry()[first].nextSelected;
    // The name is copied because removal moves the later entries down one place, so the old index
    // and pointer no longer lead to this entry.
    const std::string secondName = manager.FirstEntry()[second].name;
    manager.RemoveEntry(first);
    EXPECT_EQ(manager.GetEntryCount(), 585);
    EXPECT_STREQ(manager.FirstEntry()[manager.FirstSelected()].name, secondName.c_str());
    ExpectIndexed(manager);
    // With 585 entries left the last valid index is 584, so 585 is the first one out of range.
    // Both refused calls must leave the count alone.
    EXPECT_THROW(manager.RemoveEntry(585), CException);
    EXPECT_THROW(manager.ReplaceEntry(-1, manager.FirstEntry()[0]), CException);
    EXPECT_EQ(manager.GetEntryCount(), 585);
}

TEST_F(CRestEnzMgrTest, SelectingASetDropsNamesTheTableLacks)
{
    CRestEnzMgr manager;
    // The new set replaces the twenty defaults instead of adding to them. Matching ignores case,
    // and the result follows table order, not the order of the request.
    manager.SelectEnzymes(EnzymeSet{{"hindiii", "NoSuchEnz", "AluI"}, true});
    ExpectIndexed(manager);
    EXPECT_EQ(manager.GetSelectedNames().names, (std::vector<std::string>{"AluI", "HindIII"}));
}

TEST_F(CRestEnzMgrTest, SavedTableReadsBackTheSame)
{
    CRestEnzMgr manager;
    manager.SelectEnzymes(EnzymeSet{{"AarI", "ZraI", "BsaI"}, true});
    const fs::path file = folder / "Mine.rst";
    ASSERT_TRUE(manager.SaveEnzymeFile(file.string()));
    EXPECT_EQ(manager.FileName(), "Mine.rst");
    // The file is only its records, with no header or trailer: 586 times 52 is 30472 bytes.
    EXPECT_EQ(fs::file_size(file), 586u * 52u);

    CRestEnzMgr reread;
    // Emptied first, so that the match below cannot come from the built-in table the constructor
    // loaded.
    reread.ResetEntries(0);
    ASSERT_EQ(reread.LoadEnzymeFile(file.string()), 0);
    EXPECT_EQ(reread.FileName(), "Mine.rst");
    ASSERT_EQ(reread.GetEntryCount(), manager.GetEntryCount());
    // Compares whole entries, so the chain links and positions must also agree, not just the names
    // and sites.
    EXPECT_EQ(std::memcmp(reread.FirstEntry(), manager.FirstEntry(), 586 * sizeof(RestEnzEntry)), 0);
    EXPECT_EQ(reread.GetSelectedNames().names, (std::vector<std::string>{"AarI", "BsaI", "ZraI"}));
}

// A reader written from the format alone, in another language, sees the table we saved.
TEST_F(CRestEnzMgrTest, IndependentReaderSeesTheSavedTable)
{
    CRestEnzMgr manager;
    manager.SelectEnzymes(EnzymeSet{{"AarI", "XmnI", "CviKI-1"}, true});
    const fs::path file = folder / "Independent.rst";
    ASSERT_TRUE(manager.SaveEnzymeFile(file.string()));
    std::istringstream lines(RunAndRead(
        {"/usr/bin/python3", std::string(RW_SOURCE_DIR) + "/Main/Restriction/tests/read_enzyme_file.py", file.string()}));
    std::string line;
    std::int16_t k = 0;
    for (; std::getline(lines, line); ++k) {
        // Stops before reading past the table if the script prints too many lines; the count after
        // the loop catches too few.
        ASSERT_LT(k, manager.GetEntryCount());
        const RestEnzEntry& entry = manager.FirstEntry()[k];
        std::ostringstream expected;
        // Field order and spacing must match what the script prints. The cast makes levels print
        // as a number, not a character.
        expected << entry.name << ' ' << RecognitionSiteText(entry.site) << ' ' << int(entry.levels) << ' '
                 << entry.topCut << ' ' << entry.bottomCut << ' ' << entry.nextSelected << ' ' << entry.position << ' '
                 << (entry.selected ? 1 : 0);
        EXPECT_EQ(line, expected.str());
    }
    EXPECT_EQ(k, manager.GetEntryCount());
}

TEST_F(CRestEnzMgrTest, FileKeepsTheSixteenBitFieldsBigEndian)
{
    CRestEnzMgr manager;
    const fs::path file = folder / "Order.rst";
    ASSERT_TRUE(manager.SaveEnzymeFile(file.string()));
    const std::string bytes = ReadBytes(file);
    RestEnzEntry entry;
    const std::int16_t index = manager.FindEnzyme("AarI", &entry);
    // Records sit in table order, so entry k starts at byte 52 * k.
    const std::string record = bytes.substr(static_cast<std::size_t>(index) * 52, 52);
    EXPECT_EQ(record.substr(0, 5), std::string("AarI", 5));
    EXPECT_EQ(record.substr(12, 5), std::string("AARI", 5));
    // The length is given because the literal starts with a zero byte, at which a plain C string
    // would end. The bytes are top cut 11 and bottom cut 15.
    EXPECT_EQ(record.substr(34, 4), std::string("\0\x0B\0\x0F", 4));
    EXPECT_EQ(record.substr(40, 2), std::string("\0\x01", 2));
    // The table in memory stays in host order.
    EXPECT_EQ(manager.FirstEntry()[index].topCut, 11);
}

TEST_F(CRestEnzMgrTest, ReadsAHandWrittenFileSortedWithItsSelection)
{
    const fs::path file = folder / "Few.rst";
    // The records are out of order, all claim position 1 and have no chain links, so loading has
    // to sort and re-index them. The lower-case alwI shows that sorting ignores case; by plain
    // byte order it would come last.
    WriteBytes(file, FileEntry("PstI", "ctgcag", 5, 1, false) + FileEntry("alwI", "ggatcnnnnn", 9, 10, true) +
                         FileEntry("EcoRI", "gaattc", 1, 5, true));
    CRestEnzMgr manager;
    ASSERT_EQ(manager.LoadEnzymeFile(file.string()), 0);
    EXPECT_EQ(Names(manager), (std::vector<std::string>{"alwI", "EcoRI", "PstI"}));
    ExpectIndexed(manager);
    EXPECT_EQ(manager.GetSelectedNames().names, (std::vector<std::string>{"alwI", "EcoRI"}));
    RestEnzEntry entry;
    EXPECT_EQ(manager.FindEnzyme("ALWI", &entry), 0);
    EXPECT_EQ(entry.bottomCut, 10);
}

// Zero bytes is a whole number of records, so this load succeeds and replaces the built-in table
// with nothing.
TEST_F(CRestEnzMgrTest, EmptyFileGivesAnEmptyTable)
{
    const fs::path file = folder / "Empty.rst";
    WriteBytes(file, "");
    CRestEnzMgr manager;
    ASSERT_EQ(manager.LoadEnzymeFile(file.string()), 0);
    EXPECT_EQ(manager.GetEntryCount(), 0);
    EXPECT_EQ(manager.FirstSelected(), -1);
    EXPECT_TRUE(manager.GetSelectedNames().names.empty());
}

struct BadFileCase {
    // Becomes part of the test's name, so it must be unique and made of letters, digits or
    // underscores.
    const char* label;
    std::string bytes;
    std::int16_t error;
};

class CRestEnzMgrBadFileTest : public CRestEnzMgrTest, public testing::WithParamInterface<BadFileCase> {};

TEST_P(CRestEnzMgrBadFileTest, IsRefusedAndTheTableStays)
{
    const fs::path file = folder / "Bad.rst";
    WriteBytes(file, GetParam().bytes);
    CRestEnzMgr manager;
    manager.SelectEnzymes(EnzymeSet{{"AluI"}, true});
    // A copy, not a pointer, since it must survive whatever the load does to the table.
    const std::vector<RestEnzEntry> before(manager.FirstEntry(), manager.EndOfEntries());
    EXPECT_EQ(manager.LoadEnzymeFile(file.string()), GetParam().error);
    ASSERT_EQ(manager.GetEntryCount(), 586);
    EXPECT_EQ(std::memcmp(manager.FirstEntry(), before.data(), before.size() * sizeof(RestEnzEntry)), 0);
    EXPECT_EQ(manager.GetSelectedNames().names, std::vector<std::string>{"AluI"});
    EXPECT_EQ(manager.FileName(), "");
}

// Takes the record by value, so the shared good record is not changed.
std::string WithByte(std::string bytes, std::size_t offset, char value)
{
    bytes[offset] = value;
    return bytes;
}

// A valid file of one entry. Most bad cases differ from it in one respect, so the refusal can be
// traced to that.
const std::string kGood = FileEntry("EcoRI", "gaattc", 1, 5, true);

// Each case sits just outside a limit. Sizes 51 and 53 are not multiples of 52; cut 17 is one
// above the highest accepted; position 2 is past a table of one entry, and -2 is below the
// accepted -1. The reserved bytes are tried at both ends, 44 and 51. In NegativeCut the first
// record is good, so one bad record must refuse the whole file.
INSTANTIATE_TEST_SUITE_P(
    Files, CRestEnzMgrBadFileTest,
    testing::Values(BadFileCase{"FiftyOneBytes", kGood.substr(0, 51), kEnzymeFileSizeError},
                    BadFileCase{"FiftyThreeBytes", kGood + "x", kEnzymeFileSizeError},
                    BadFileCase{"CutOf17", FileEntry("EcoRI", "gaattc", 17, 5, false), kBadEnzymeEntryError},
                    BadFileCase{"NegativeCut", kGood + FileEntry("PstI", "ctgcag", 5, -1, false), kBadEnzymeEntryError},
                    BadFileCase{"ReservedByteFirstWord", WithByte(kGood, 44, 1), kBadEnzymeEntryError},
                    BadFileCase{"ReservedByteLastWord", WithByte(kGood, 51, 1), kBadEnzymeEntryError},
                    BadFileCase{"PositionMinusTwo", FileEntry("EcoRI", "gaattc", 1, 5, false, -2), kBadEnzymeEntryError},
                    BadFileCase{"PositionPastTheTable", FileEntry("EcoRI", "gaattc", 1, 5, false, 2), kBadEnzymeEntryError},
                    BadFileCase{"NameWithoutTerminator", FileEntry("ABCDEFGHIJKL", "gaattc", 1, 5, false),
                                kBadEnzymeEntryError}),
    [](const testing::TestParamInfo<BadFileCase>& info) { return std::string(info.param.label); });

TEST_F(CRestEnzMgrTest, CutOfSixteenAndPositionMinusOneAreAccepted)
{
    const fs::path file = folder / "Edge.rst";
    // These are the accepted edges: 16 is allowed for both cuts, even though the site has 15
    // letters, and position -1 is allowed but replaced by 1 on re-indexing.
    WriteBytes(file, FileEntry("Odd", "acgtacgtacgtacg", 16, 16, false, -1));
    CRestEnzMgr manager;
    ASSERT_EQ(manager.LoadEnzymeFile(file.string()), 0);
    EXPECT_EQ(manager.FirstEntry()[0].position, 1);
}

TEST_F(CRestEnzMgrTest, MissingFileIsAnErrorAndKeepsTheTable)
{
    CRestEnzMgr manager;
    EXPECT_EQ(manager.LoadEnzymeFile((folder / "Absent.rst").string()), -43);
    EXPECT_EQ(manager.GetEntryCount(), 586);
    // A folder exists but is no enzyme file. Only a non-zero result is required here, not a
    // particular code.
    EXPECT_NE(manager.LoadEnzymeFile(folder.string()), 0);
    EXPECT_EQ(manager.GetEntryCount(), 586);
}

TEST_F(CRestEnzMgrTest, FailedSaveReportsTwiceAndKeepsTheOldFile)
{
    CRestEnzMgr manager;
    const fs::path file = folder / "Kept.rst";
    WriteBytes(file, kGood);
    // A directory where the file should be: the save cannot replace it.
    const fs::path blocked = folder / "Blocked.rst";
    fs::create_directories(blocked);
    // A failed save puts up two alerts, 1111 and then 2700, and the script answers both. The log
    // must hold exactly these two, with the enzyme file message last.
    Platform::SetResponderScript("alert 1111 -> item 1\nalert 2700 -> item 1");
    EXPECT_FALSE(manager.SaveEnzymeFile(blocked.string()));
    ASSERT_EQ(Platform::ResponderLog().size(), 2u);
    EXPECT_NE(Platform::ResponderLog().back().find("The restriction enzyme file could not be saved."),
              std::string::npos)
        << Platform::ResponderLog().back();
    EXPECT_EQ(manager.FileName(), "");
    EXPECT_TRUE(fs::is_directory(blocked));
    // The entry still has its built-in cut in host order, so a failed save leaves the table in
    // memory usable.
    EXPECT_EQ(manager.FirstEntry()[0].topCut, BuiltInEnzymeRows()[0].topCut);

    Platform::SetResponderScript("alert 1111 -> item 1\nalert 2700 -> item 1");
    // A second way to fail: the parent folder does not exist, and saving does not create it.
    EXPECT_FALSE(manager.SaveEnzymeFile((folder / "NoFolder" / "X.rst").string()));
    EXPECT_EQ(ReadBytes(file), kGood);
}

struct StartupCase {
    const char* label;
    bool withExtension;
    bool withoutExtension;
    // Applies only to the file with the extension, which is then cut to 30 bytes, less than one
    // record.
    bool firstIsBad;
    const char* expectedFile; // empty: built-in
};

class CRestEnzMgrStartupTest : public CRestEnzMgrTest, public testing::WithParamInterface<StartupCase> {};

TEST_P(CRestEnzMgrStartupTest, ReadsTheFirstGoodDefaultFile)
{
    const StartupCase& c = GetParam();
    if (c.withExtension)
        WriteBytes(folder / "Default Enzymes.rst", c.firstIsBad ? kGood.substr(0, 30) : kGood);
    if (c.withoutExtension)
        WriteBytes(folder / "Default Enzymes", FileEntry("PstI", "ctgcag", 5, 1, true) + kGood);
    CRestEnzMgr manager(folder.string());
    EXPECT_EQ(manager.FileName(), c.expectedFile);
    // A damaged default file is passed over without an alert; start-up goes on to the next name
    // and finally to the built-in table.
    EXPECT_TRUE(Platform::ResponderLog().empty());
    const std::string expected = c.expectedFile;
    if (expected.empty())
        EXPECT_EQ(manager.GetEntryCount(), 586);
    else if (expected == "Default Enzymes.rst")
        EXPECT_EQ(Names(manager), std::vector<std::string>{"EcoRI"});
    else
        EXPECT_EQ(Names(manager), (std::vector<std::string>{"EcoRI", "PstI"}));
}

INSTANTIATE_TEST_SUITE_P(
    Folder, CRestEnzMgrStartupTest,
    testing::Values(StartupCase{"NoFileBuiltIn", false, false, false, ""},
                    StartupCase{"RstFirst", true, true, false, "Default Enzymes.rst"},
                    StartupCase{"WithoutExtension", false, true, false, "Default Enzymes"},
                    StartupCase{"BadRstFallsThrough", true, true, true, "Default Enzymes"},
                    StartupCase{"BadRstAloneBuiltIn", true, false, true, ""}),
    [](const testing::TestParamInfo<StartupCase>& info) { return std::string(info.param.label); });

TEST_F(CRestEnzMgrTest, SavedFileCarriesTheEnzymeTypeTheDialogsOffer)
{
    CRestEnzMgr manager;
    const fs::path file = folder / "Typed.rst";
    ASSERT_TRUE(manager.SaveEnzymeFile(file.string()));
    const FileTypeFilter filter = MakeEnzymeFileFilter();
    EXPECT_EQ(filter.description, "Restriction Enzymes");
    EXPECT_EQ(Path(file.string()).fileType(), kRestrictionEnzymeFileType);
    EXPECT_TRUE(FileTypeFilterAccepts(filter, Path(file.string())));
    // The file is empty but exists, so the filter has a real file of another type to refuse.
    WriteBytes(folder / "Other.txt", "");
    EXPECT_FALSE(FileTypeFilterAccepts(filter, Path((folder / "Other.txt").string())));
}

TEST_F(CRestEnzMgrTest, FindSiteByNameUnpacksTheSite)
{
    CRestEnzMgr manager;
    std::uint8_t codes[16];
    std::int16_t length = 0;
    // The first byte is the length, as in a Pascal string. The literal is split because a hex
    // escape also takes in any hex digits that follow, which would spoil a name starting with A to
    // F.
    const unsigned char name[] = "\x04" "noti";
    ASSERT_TRUE(manager.FindSiteByName(name, codes, &length));
    EXPECT_EQ(length, 8);
    // NotI cuts at GCGGCCGC, so G is 4 and C is 2. The ninth value checks that a zero follows the
    // eight codes.
    EXPECT_EQ(std::vector<std::uint8_t>(codes, codes + 9), (std::vector<std::uint8_t>{4, 2, 4, 4, 2, 2, 4, 2, 0}));
    // Fourteen letters cannot fit the 12-byte name field, so the name must be refused, not
    // shortened to something that might match.
    const unsigned char longName[] = "\x0E" "HindIIIxxxxxxx";
    EXPECT_FALSE(manager.FindSiteByName(longName, codes, &length));
}

} // namespace
