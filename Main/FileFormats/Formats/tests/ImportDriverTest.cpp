// The import driver: stamping of imported items, failed imports, MacBinary unwrapping (whose stored
// name and length are outside input), atomic exports and the letters prepared for writing.
#include "Main/FileFormats/Formats/ImportDriver.h"

#include "FormatTestSupport.h"
#include "Main/FileFormats/Formats/FileFormatSettings.h"
#include "Main/FileFormats/Formats/FormatRegistry.h"
#include "Main/ObjectStore/CException.h"
#include "Main/UIExtensions/TextUtilities.h"
#include "Platform/Aliases.h"
#include "Platform/DateTimeUtils.h"
#include "Platform/MacMemory.h"
#include "Platform/Events.h"
#include "Platform/PlatformReset.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sys/stat.h>

using namespace FormatTest;

namespace {

// A format of the tests: every line "name letters" is a fragment (name "-" for none), a line
// "contig" a contig holding the fragments read so far, and a line "fail" fails the import after
// what was read. Writing puts "letters\n" per item, and fails at an item named "fail".
constexpr FormatAnswers kLineAnswers{"LineFormat", FourCC("LINE"), 0, ".line", nullptr, nullptr,
                                     true, true, true, false, true, false, 0, 0, false, true, false,
                                     true, false, false, nullptr};

// The tests' own format, registered by the fixture in place of the real ones. Its reader and
// writer can both be made to fail partway by the text they are given, which is how the tests reach
// the driver's clean-up after some items have already been handled.
class LineFormat final : public CTableFileFormat {
public:
    LineFormat() : CTableFileFormat(kLineAnswers) {}
    void ImportToDataList(StdFile& input, CAlignmentDataList& items) override
    {
        // Holds a counted reference to each fragment so that a later contig line can take them as
        // children. It is not emptied after a contig, so a second contig line would hold the
        // earlier fragments again.
        std::vector<HXCounted<CPersistentAlignmentData>> fragments;
        while (const char* line = input.ReadLine()) {
            std::string text = line;
            // The throw comes after earlier lines have been appended to the caller's list, so an
            // empty list after a failed import shows that the driver cleared it. The reader's line
            // number goes into the error.
            if (text == "fail")
                ThrowFormatError(10005, input.GetPath(), input.GetLineNumber(), "Bad line");
            if (text == "contig") {
                auto contig = HXCounted<CPersistentAlignmentData>::Adopt(
                    CPersistentAlignmentData::NewForKind(nullptr, 2, false));
                for (auto& fragment : fragments)
                    contig->AppendChild(fragment.Get(), false, true);
                items.Append(contig.Get());
                continue;
            }
            // For "r1 ACGT" the blank is at 2, giving the name "r1" and the letters from 3,
            // "ACGT". A line without a blank gives npos, and npos + 1 wraps to 0, so the whole
            // line serves as both name and letters.
            const std::size_t blank = text.find(' ');
            std::string name = text.substr(0, blank);
            std::string letters = text.substr(blank + 1);
            // The fragment starts without letters and StoreBases puts them in. A "-" becomes an
            // empty name, which leaves the naming to the driver.
            auto fragment = Fragment("", name == "-" ? "" : name);
            StoreBases(fragment.Get(), letters.data(), std::int32_t(letters.size()));
            fragments.push_back(fragment);
            items.Append(fragment.Get());
        }
    }
    void WriteItem(StdFile& output, CPersistentAlignmentData& item) override
    {
        // Checked before this item's letters are written, but after those of the items ahead of
        // it. An export that fails here has therefore already produced output that must not reach
        // the target file.
        if (item.GetNameString() == "fail")
            ThrowFormatError(10006, output.GetPath(), 0, "Cannot write");
        output.WriteText(std::string(GetItemExportBases(item)) + "\n");
    }
};

// Two scratch folders are kept apart: one holds the test's own files, the other stands in for the
// temporary folder, so anything an import leaves behind shows up there by itself.
class ImportDriverTest : public testing::Test {
protected:
    // TMPDIR is set before any import runs, because unwrapping puts its copy there. With
    // LineFormat as the one format registered, a file such as a.txt finds no reader.
    void SetUp() override
    {
        ::setenv("TMPDIR", temporary.Path().c_str(), 1);
        ClearFormatLists();
        RegisterFormat(std::make_unique<LineFormat>());
        FileFormatSettings::Instance().Reset();
    }
    // The settings object is shared by the whole process, so options set in a test would otherwise
    // change the next one. TMPDIR must not go on naming this test's scratch folder either.
    void TearDown() override
    {
        FileFormatSettings::Instance().Reset();
        ::unsetenv("TMPDIR");
    }

    // Gives the names in list order, so comparing the result checks the order and the number of
    // items as well as the names.
    std::vector<std::string> Names(const CAlignmentDataList& items)
    {
        std::vector<std::string> names;
        for (CPersistentAlignmentData* item : items.Items())
            names.push_back(item->GetNameString());
        return names;
    }

    // Type 0 leaves the choice of format to the driver. A given type is used whatever the file is
    // called, which is how reads.fasta gets read by LineFormat here.
    void Import(const std::string& path, CAlignmentDataList& items, std::uint32_t type = 0)
    {
        ImportFileIntoDataList(GetImportExportState(), path, items, nullptr, nullptr, type);
    }

    // True after an import that unwrapped a file only if its copy and any folder made for it are
    // gone again.
    bool TemporaryFolderEmpty() { return std::filesystem::is_empty(temporary.Path()); }

    ScratchFolder folder;
    ScratchFolder temporary;
};

TEST_F(ImportDriverTest, UnnamedItemsAreNamedAfterTheFile)
{
    // The first and third lines have no name and the second has one. The number in a made-up name
    // is the item's place in the file, counting named items too, so the third becomes "reads #3"
    // and not "reads #2".
    WriteFile(folder / "reads.fasta", "- ACGT\nkept AC\n- GG\n");
    WriteFile(folder / "one.seq", "- ACGT\n");
    // With a single item no number is added: one.seq gives just "one".
    CAlignmentDataList three, one;
    Import(folder / "reads.fasta", three, FourCC("LINE"));
    Import(folder / "one.seq", one, FourCC("LINE"));
    EXPECT_EQ(Names(three), (std::vector<std::string>{"reads #1", "kept", "reads #3"}));
    EXPECT_EQ(Names(one), (std::vector<std::string>{"one"}));
    // With this setting on, an item that has a name of its own loses it too: "kept" at place 2
    // becomes "reads #2".
    FileFormatSettings::Instance().SetNameItemsAfterFile(true);
    CAlignmentDataList renamed;
    Import(folder / "reads.fasta", renamed, FourCC("LINE"));
    EXPECT_EQ(Names(renamed)[1], "reads #2");
}

TEST_F(ImportDriverTest, ItemsAreStampedWithTheirOrigin)
{
    // The contig line makes a second item after the fragment, so one file covers both kinds. GetAt
    // counts from 1.
    WriteFile(folder / "a.line", "r1 ACGT\ncontig\n");
    CAlignmentDataList items;
    Import(folder / "a.line", items);
    ASSERT_EQ(items.GetCount(), 2);
    CDBAlignment& fragment = *items.GetAt(1)->GetDBRecord();
    CDBAlignment& contig = *items.GetAt(2)->GetDBRecord();
    // The source kind depends on the kind of item: 4 for the fragment and 6 for the contig,
    // although both came from the same file.
    EXPECT_EQ(fragment.GetSourceKind(), 4);
    EXPECT_EQ(contig.GetSourceKind(), 6);
    // The name comes back as a Pascal string: byte 0 holds the length and the text starts at byte
    // 1. That needs up to 256 bytes, and the string is built from the length because no terminator
    // is promised.
    unsigned char source[256] = {};
    ASSERT_TRUE(items.GetAt(1)->GetSourceFileName(source));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(source + 1), source[0]), folder / "a.line");
    EXPECT_NE(fragment.GetModificationDate(), 0u);
    EXPECT_TRUE(items.GetAt(1)->HasOriginalData()) << "letters are kept as the item's original data";
    // The depth must be back at 0 after an import, whether it succeeded or threw; the failing
    // tests check the same.
    EXPECT_EQ(GetImportExportState().depth, 0);

    // Each item holds an alias record that finds the file it came from.
    for (CDBAlignment* record : {&fragment, &contig}) {
        // The length is asked for first because the handle has to be made big enough before the
        // record copies its alias into it.
        const std::int32_t length = record->GetSourceAliasLength();
        ASSERT_GT(length, 0);
        Handle alias = NewHandle(length);
        ASSERT_NE(alias, nullptr);
        // The handle is locked while its dereferenced pointer is in use, since by the Memory
        // Manager's rules an unlocked block may move. The test owns the handle and disposes of it
        // at the end of the loop.
        HLock(alias);
        record->GetSourceAlias(length, *alias);
        HUnlock(alias);
        FSSpec target{};
        Boolean changed = false;
        EXPECT_EQ(ResolveAlias(nullptr, alias, &target, &changed), noErr);
        std::string path;
        EXPECT_EQ(FSSpecToPOSIXPath(&target, &path), noErr);
        EXPECT_EQ(path, folder / "a.line");
        DisposeHandle(alias);
    }
}

TEST_F(ImportDriverTest, FailedImportLeavesNothing)
{
    WriteFile(folder / "bad.line", "r1 ACGT\ncontig\nfail\n");
    CAlignmentDataList items;
    try {
        Import(folder / "bad.line", items);
        FAIL() << "the import went through";
    } catch (const CException& error) {
        // The reader's own code and line number must come through the driver unchanged, as the
        // user is told where the file went wrong.
        EXPECT_EQ(error.code, 10005);
        EXPECT_NE(std::string(error.what()).find("line 3"), std::string::npos) << error.what();
    }
    EXPECT_EQ(items.GetCount(), 0);
    EXPECT_EQ(GetImportExportState().depth, 0);
}

TEST_F(ImportDriverTest, NoFormatGivesItsCode)
{
    // Two different failures: 10021 when type 0 is given and no format recognizes the file, 10020
    // when the type asked for is not registered.
    WriteFile(folder / "a.txt", "hello\n");
    CAlignmentDataList items;
    try {
        Import(folder / "a.txt", items);
        FAIL();
    } catch (const CException& error) {
        EXPECT_EQ(error.code, 10021);
    }
    try {
        Import(folder / "a.txt", items, FourCC("NONE"));
        FAIL();
    } catch (const CException& error) {
        EXPECT_EQ(error.code, 10020);
    }
}

// Builds a 128-byte MacBinary header followed by the data. The stated length is a separate
// argument so that a test can make it disagree with the data. The stored name must fit in 63
// bytes, from offset 2 up to the file type at 65, or the type overwrites its end.
std::string MacBinary(const std::string& storedName, const std::string& data, std::uint32_t statedLength)
{
    std::string bytes(128, '\0');
    bytes[1] = char(storedName.size());
    std::memcpy(&bytes[2], storedName.data(), storedName.size());
    std::memcpy(&bytes[65], "TEXT", 4);
    // Writes the data length at 83 to 86, highest byte first: 1000 is 0x3E8 and becomes 0, 0, 3,
    // 0xE8.
    for (int i = 0; i < 4; ++i)
        bytes[std::size_t(83 + i)] = char(statedLength >> (24 - 8 * i));
    std::memcpy(&bytes[102], "mBIN", 4);
    return bytes + data;
}

// Opening a file identifies it and then imports it; the import takes the identification only
// while the file is still the one identified, and only once.
TEST_F(ImportDriverTest, AnImportAfterItsFileWasIdentifiedReadsTheFileAsItIsThen)
{
    const std::string path = folder / "x.line";
    WriteFile(path, "r1 ACGT\n");
    // Identifying comes first so that the import, called with type 0, has an identification it
    // could take over.
    ASSERT_EQ(IdentifyFileType(path), FourCC("LINE"));
    CAlignmentDataList identified;
    Import(path, identified);
    EXPECT_EQ(Names(identified), (std::vector<std::string>{"r1"}));

    // Wrapped after it was identified: the import unwraps what is there now.
    ASSERT_EQ(IdentifyFileType(path), FourCC("LINE"));
    // The same path now holds a wrapped file with other contents. An import that relied on the
    // earlier identification would hand the header to the line reader and would not find "r2" as
    // its one item.
    const std::string inner = "r2 GG\n";
    WriteFile(path, MacBinary("inner.line", inner, std::uint32_t(inner.size())));
    CAlignmentDataList wrapped;
    Import(path, wrapped);
    EXPECT_EQ(Names(wrapped), (std::vector<std::string>{"r2"}));
    EXPECT_TRUE(TemporaryFolderEmpty());

    // Another file identified in between: its identification is not this file's.
    WriteFile(path, "r3 TT\n");
    // The other file is identified between identifying and importing this one. Its answer is 0,
    // for no format, and must not be applied to x.line.
    WriteFile(folder / "other.txt", "hello\n");
    ASSERT_EQ(IdentifyFileType(path), FourCC("LINE"));
    EXPECT_EQ(IdentifyFileType(folder / "other.txt"), 0u);
    CAlignmentDataList after;
    Import(path, after);
    EXPECT_EQ(Names(after), (std::vector<std::string>{"r3"}));
    // The identification of other.txt gave 0, and importing it must still end in an error and not
    // in an empty list.
    CAlignmentDataList unknown;
    EXPECT_THROW(Import(folder / "other.txt", unknown), CException) << "no format reads it";
}

TEST_F(ImportDriverTest, MacBinaryIsUnwrappedIntoTheTemporaryFolderAndRemoved)
{
    // The wrapped file's own name has no extension. The item is called "inner", so unnamed items
    // take the name stored in the header and not that of the file the user picked.
    const std::string data = "- ACGT\n";
    WriteFile(folder / "wrapped", MacBinary("inner.seq", data, std::uint32_t(data.size())));
    CAlignmentDataList items;
    Import(folder / "wrapped", items, FourCC("LINE"));
    ASSERT_EQ(items.GetCount(), 1);
    EXPECT_EQ(items.GetAt(1)->GetNameString(), "inner");
    EXPECT_TRUE(TemporaryFolderEmpty());
}

// The stamp once named the unwrapped copy in the temporary folder, deleted after the import: the
// source path, dates and alias pointed at nothing. They name the user's file.
TEST_F(ImportDriverTest, MacBinaryItemsRecordTheUsersFile)
{
    const std::string data = "- ACGT\n";
    WriteFile(folder / "wrapped", MacBinary("inner.seq", data, std::uint32_t(data.size())));
    // The file's status is taken before the import, giving the date that the record has to show.
    // It is compared after conversion from Unix time to Mac local seconds.
    struct stat status {};
    ASSERT_EQ(::stat((folder / "wrapped").c_str(), &status), 0);
    CAlignmentDataList items;
    Import(folder / "wrapped", items, FourCC("LINE"));
    ASSERT_EQ(items.GetCount(), 1);
    unsigned char source[256] = {};
    ASSERT_TRUE(items.GetAt(1)->GetSourceFileName(source));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(source + 1), source[0]), folder / "wrapped");
    CDBAlignment& record = *items.GetAt(1)->GetDBRecord();
    EXPECT_EQ(record.GetModificationDate(), Platform::MacLocalSecondsFromUnixTime(status.st_mtime));
    // The alias is resolved after the import, when the unwrapped copy is gone, so it can only
    // succeed if it was made for the user's file.
    const std::int32_t length = record.GetSourceAliasLength();
    ASSERT_GT(length, 0);
    Handle alias = NewHandle(length);
    HLock(alias);
    record.GetSourceAlias(length, *alias);
    HUnlock(alias);
    FSSpec target{};
    Boolean changed = false;
    ASSERT_EQ(ResolveAlias(nullptr, alias, &target, &changed), noErr) << "the alias finds the file after the import";
    std::string path;
    EXPECT_EQ(FSSpecToPOSIXPath(&target, &path), noErr);
    EXPECT_EQ(path, folder / "wrapped");
    DisposeHandle(alias);
}

TEST_F(ImportDriverTest, MacBinaryNameNeverLeavesTheTemporaryFolder)
{
    const std::string data = "- ACGT\n";
    // The stored name tries to climb two folders up. UnwrapMacBinary is called directly so that
    // the path it chose can be looked at.
    WriteFile(folder / "wrapped", MacBinary("../../escape.line", data, std::uint32_t(data.size())));
    std::string unwrapped;
    ASSERT_TRUE(UnwrapMacBinary(folder / "wrapped", unwrapped));
    // rfind with position 0 matches only at the start, so this tests for a prefix. The prefix
    // alone is not enough: a path that begins in the temporary folder can still climb out through
    // "/../", hence the next check.
    EXPECT_EQ(unwrapped.rfind(temporary.Path() + "/", 0), 0u) << unwrapped;
    EXPECT_EQ(unwrapped.find("/../"), std::string::npos) << unwrapped;
    EXPECT_EQ(ReadFile(unwrapped), data);
    // No import follows to remove the copy, so the test does it, together with the folder that
    // holds it.
    std::filesystem::remove_all(std::filesystem::path(unwrapped).parent_path());
}

TEST_F(ImportDriverTest, MacBinaryLongerThanItsFileIsRefusedAndLeavesNothing)
{
    // The header promises 1000 data bytes while 7 follow. The import must throw and must not leave
    // a partly written copy.
    WriteFile(folder / "short", MacBinary("x.line", "- ACGT\n", 1000));
    CAlignmentDataList items;
    EXPECT_THROW(Import(folder / "short", items), CException);
    EXPECT_TRUE(TemporaryFolderEmpty());
    // 128 bytes exactly are never MacBinary.
    std::string header = MacBinary("x.line", "", 0);
    std::string unwrapped;
    WriteFile(folder / "header", header);
    EXPECT_FALSE(UnwrapMacBinary(folder / "header", unwrapped));
    EXPECT_EQ(unwrapped, folder / "header");
}

TEST_F(ImportDriverTest, FailedImportOfAnUnwrappedFileRemovesIt)
{
    // Here unwrapping succeeds and the reader fails after its first item, so the copy has to be
    // removed on the way out of an error. The format is found through the stored name inner.line,
    // as "wrapped" has no extension.
    const std::string data = "- AC\nfail\n";
    WriteFile(folder / "wrapped", MacBinary("inner.line", data, std::uint32_t(data.size())));
    CAlignmentDataList items;
    EXPECT_THROW(Import(folder / "wrapped", items), CException);
    EXPECT_TRUE(TemporaryFolderEmpty());
}

TEST_F(ImportDriverTest, FailedExportKeepsTheFileItReplaces)
{
    WriteFile(folder / "out.txt", "precious\n");
    // The handles returned by Fragment end with this statement while the list is used below, so
    // the list has to hold references of its own. The item named "fail" comes second, so letters
    // are written before the error.
    CAlignmentList items{HXCounted<CPersistentAlignment>::Share(CPersistentAlignment::OwnerOf(Fragment("ACGT", "a").Get())),
                         HXCounted<CPersistentAlignment>::Share(CPersistentAlignment::OwnerOf(Fragment("GG", "fail").Get()))};
    EXPECT_THROW(ExportItemsAs(GetImportExportState(), folder / "out.txt", items, FourCC("LINE")), CException);
    EXPECT_EQ(ReadFile(folder / "out.txt"), "precious\n");
    // One directory entry means that out.txt is alone: a partial file beside it would make two.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1) << "no partial file";
    // Without the failing item the same export goes through and replaces the old contents
    // completely.
    items.pop_back();
    ExportItemsAs(GetImportExportState(), folder / "out.txt", items, FourCC("LINE"));
    EXPECT_EQ(ReadFile(folder / "out.txt"), "ACGT\n");
    // The finished file gets the Finder type TEXT, not the code of the format that wrote it.
    EXPECT_EQ(GetFinderFileType(folder / "out.txt"), FourCC("TEXT"));
    try {
        ExportItemsAs(GetImportExportState(), folder / "out.txt", items, FourCC("NONE"));
        FAIL();
    } catch (const CException& error) {
        EXPECT_EQ(error.code, 10022);
    }
}

// One row of the table: complemented is a state of the item, while the four flags after it are
// export settings. The name becomes part of the test's name, so it must be unique and made of
// letters and digits.
struct BasesCase {
    const char* name;
    std::string letters;
    bool complemented;
    bool reverse, lower, asN, noGaps;
    std::string expected;
};

// Takes over the fixture's set-up and tear-down, so each row starts from default settings and its
// options do not reach the next row.
class ExportBasesTest : public ImportDriverTest, public testing::WithParamInterface<BasesCase> {};

TEST_P(ExportBasesTest, PreparesLettersUnderTheOptions)
{
    const BasesCase& c = GetParam();
    FileFormatSettings& settings = FileFormatSettings::Instance();
    settings.SetExportStrand(c.reverse);
    settings.SetLowerCaseLetters(c.lower);
    settings.SetAmbiguitiesAsN(c.asN);
    settings.SetRemoveGaps(c.noGaps);
    ClearFormatLists();
    // A copy of the tests' answers under a type of its own, with ignoresExportOptions false so
    // that the settings made above affect the letters. Being static, the table is there for as
    // long as the registered format is used.
    static constexpr FormatAnswers kOptions = [] {
        FormatAnswers answers = kLineAnswers;
        answers.type = FourCC("OPTS");
        answers.ignoresExportOptions = false;
        return answers;
    }();
    RegisterFormat(std::make_unique<CPendingFileFormat>(kOptions));
    FormatHandle format = FindExportFormat(FourCC("OPTS"));
    auto item = Fragment(c.letters);
    item->SetComplementedFlag(c.complemented ? 1 : 0);
    EXPECT_EQ(format->GetItemExportBases(*item), c.expected);
}

// Reversing AACG gives the complement TTGC read backwards, CGTT, whether the item is marked as
// complemented or the setting asks for the other strand. R and Y are ambiguity letters and become
// N, while the gap sign ':' stays unless gaps are to be removed.
INSTANTIATE_TEST_SUITE_P(
    ImportDriver, ExportBasesTest,
    testing::Values(BasesCase{"Plain", "ACGTR", false, false, false, false, false, "ACGTR"},
                    BasesCase{"LowerCase", "ACGT", false, false, true, false, false, "acgt"},
                    BasesCase{"AmbiguitiesAsNKeepGaps", "AR:YT", false, false, false, true, false, "AN:NT"},
                    BasesCase{"GapsRemoved", "A:C::G", false, false, false, false, true, "ACG"},
                    BasesCase{"ReversedItemWrittenAsRead", "AACG", true, false, false, false, false, "CGTT"},
                    BasesCase{"ReverseStrandAsked", "AACG", false, true, false, false, false, "CGTT"}),
    [](const testing::TestParamInfo<BasesCase>& info) { return info.param.name; });

TEST_F(ImportDriverTest, RangeIsClampedToTheItem)
{
    CAlignmentList items;
    HXCounted<CPersistentAlignment> item =
        HXCounted<CPersistentAlignment>::Share(CPersistentAlignment::OwnerOf(Fragment("ACGTACGT", "r").Get()));
    // The start counts from 0 and the end is exclusive. From -3 to 2 becomes 0 to 2, "AC"; from 6
    // to 100 becomes 6 to 8, "GT", as the item has 8 letters.
    ExportItemRangeAs(GetImportExportState(), folder / "range.txt", *item, FourCC("LINE"), -3, 2);
    EXPECT_EQ(ReadFile(folder / "range.txt"), "AC\n");
    ExportItemRangeAs(GetImportExportState(), folder / "range.txt", *item, FourCC("LINE"), 6, 100);
    EXPECT_EQ(ReadFile(folder / "range.txt"), "GT\n");
}

} // namespace

// Readers and writers stop at the user's Command-period or Escape with -128 and leave nothing
// behind; only the ContigExpress reader used to look.
class CancelTest : public testing::Test {
protected:
    // The platform is reset first and then put on a virtual clock, so cancelling does not depend
    // on real time. The format lists are emptied before the real formats are built, which drops
    // whatever earlier tests registered.
    void SetUp() override
    {
        Platform::ResetPlatformForTests();
        Platform::UseVirtualClock(1000, 0);
        ResetCancelPolling();
        ClearFormatLists();
        BuildFileFormatRegistry();
        FileFormatSettings::Instance().Reset();
    }
    void TearDown() override { Platform::ResetPlatformForTests(); }

    // Queues the key press before the work starts, so it is already waiting when the reader or
    // writer looks for it. The virtual clock is then moved on by hand, so that a look that depends
    // on elapsed time can come due.
    static void PressEscape()
    {
        EventRecord event{};
        event.what = keyDown;
        event.message = 0x1B;
        ASSERT_EQ(Platform::PostEventRecord(event), noErr);
        Platform::AdvanceVirtualClock(10);
    }

    ScratchFolder folder;
};

TEST_F(CancelTest, ReadersStopAndLeaveNothing)
{
    struct Case {
        const char* name;
        const char* file;
        const char* text;
    } const cases[] = {
        {"FASTA", "reads.fasta", ">a\nACGT\n>b\nACGT\n"},
        {"FASTQ", "reads.fq", "@a\nACGT\n+\nIIII\n@b\nACGT\n+\nIIII\n"},
        {"GenBank", "entry.gb", "LOCUS       a        8 bp\nORIGIN\n        1 acgtacgt\n//\n"},
        {"CAF", "assembly.caf", "Sequence : r1\nIs_read\n\nDNA : r1\nACGTACGT\n\n"},
    };
    // Each text is first imported without a key press. That shows it is readable, so the failure
    // that follows comes from the cancel and not from the text.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile(folder / c.file, c.text);
        CAlignmentDataList items;
        ImportFileIntoDataList(GetImportExportState(), folder / c.file, items, nullptr, nullptr, 0);
        EXPECT_GT(items.GetCount(), 0) << "read when nobody cancels";

        CAlignmentDataList cancelled;
        // A new press for each case: the next case starts with an import that must succeed, so no
        // press may be left over from this one.
        PressEscape();
        try {
            ImportFileIntoDataList(GetImportExportState(), folder / c.file, cancelled, nullptr, nullptr, 0);
            ADD_FAILURE() << "the import went through";
        } catch (const CException& error) {
            // -128 is the Mac OS code for a cancel by the user, which lets callers tell it from a
            // real failure.
            EXPECT_EQ(error.code, -128);
        }
        EXPECT_EQ(cancelled.GetCount(), 0);
        EXPECT_EQ(GetImportExportState().depth, 0);
    }
}

TEST_F(CancelTest, WritersStopWithoutAFile)
{
    // The FASTA import merely supplies an item to write; no key has been pressed yet.
    WriteFile(folder / "reads.fasta", ">a\nACGT\n");
    CAlignmentDataList items;
    ImportFileIntoDataList(GetImportExportState(), folder / "reads.fasta", items, nullptr, nullptr, 0);
    ASSERT_EQ(items.GetCount(), 1);
    for (const std::uint32_t type : {FourCC("PRSN"), FourCC("CAF2")}) {
        SCOPED_TRACE(type);
        // The type's number makes the file name, so each format has a path where nothing existed
        // before and any file found there came from the cancelled export.
        const std::string path = folder / (std::to_string(type) + ".out");
        PressEscape();
        try {
            FindExportFormat(type)->ExportDataList(path, items);
            ADD_FAILURE() << "the export went through";
        } catch (const CException& error) {
            EXPECT_EQ(error.code, -128);
        }
        EXPECT_FALSE(std::filesystem::exists(path));
    }
}
