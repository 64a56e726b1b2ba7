// Path texts, file system queries on a scratch folder, and the file-name checks.
#include "Main/UIExtensions/Path.h"

#include "Main/UIExtensions/AppContext.h"

#include "Platform/MacMemory.h"
#include "Platform/PlatformReset.h"
#include "Platform/UI/AppleEvents.h"

#include "Main/UIExtensions/tests/ScratchFolderTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace {

// Pins down the text rules of Path first, which need no disk, then its file queries and its
// conversions to and from FSRef, FSSpec, descriptors, URLs and aliases on real files. Tests that
// touch the disk derive from ScratchFolderTest and build everything under folder_, which is made
// before each test and removed after it. The launcher tests also change PATH for the whole process
// and put it back, and because started programs report through a log file, they wait on that file.
// The last tests cover the character checks for file names and the folders found relative to the
// executable.
TEST(PathTest, NameParts)
{
    Path path("/a/b/c.txt");
    EXPECT_EQ(path.fileName(), "c.txt");
    EXPECT_EQ(path.parent(), Path("/a/b"));
    EXPECT_EQ(path.stem(), "c");
    Path replaced = path;
    replaced.replaceExtension(".fa");
    EXPECT_EQ(replaced.utf8(), "/a/b/c.fa");
    Path ensured = path;
    // The extension already there is compared without regard to letter case, so ".TXT" leaves
    // "c.txt" as it is. A different one is added after the old one, not put in its place: ".fa"
    // gives "c.txt.fa".
    ensured.ensureExtension(".TXT");
    EXPECT_EQ(ensured.utf8(), "/a/b/c.txt");
    ensured.ensureExtension(".fa");
    EXPECT_EQ(ensured.utf8(), "/a/b/c.txt.fa");
    ensured.ensureExtension("");
    EXPECT_EQ(ensured.utf8(), "/a/b/c.txt.fa");

    // With no extension to replace, replaceExtension appends the new one.
    Path archive("/a/b/archive");
    EXPECT_EQ(archive.stem(), "archive");
    archive.replaceExtension(".gz");
    EXPECT_EQ(archive.utf8(), "/a/b/archive.gz");

    // The parent of a top-level item is the empty path, not "/", while a name without a slash is
    // its own parent. A loop that climbs with parent() must therefore also stop when the path no
    // longer changes.
    EXPECT_EQ(Path("/a").parent(), Path(""));
    EXPECT_EQ(Path("plain").parent(), Path("plain"));
    EXPECT_EQ(Path("plain").fileName(), "plain");
    // A period that begins the name starts no extension, so ".." and ".hidden" are stems as a
    // whole.
    EXPECT_EQ(Path("/x/..").stem(), "..");
    EXPECT_EQ(Path("/x/.hidden").stem(), ".hidden");
    EXPECT_TRUE(Path().empty());
    EXPECT_FALSE(bool(Path("")));
    // Unlike the / operator, += adds its text without a separator.
    Path suffixed("/a/b");
    suffixed += ".bak";
    EXPECT_EQ(suffixed.utf8(), "/a/b.bak");
    std::ostringstream stream;
    stream << Path("/with space/x");
    EXPECT_EQ(stream.str(), "/with space/x");
}

TEST(PathTest, Joining)
{
    // Slashes at the end of the left side are dropped before one is added, so "", "/" and "//" all
    // give "/x". The component is taken as it stands: "a" and "/b" keep both slashes and give
    // "a//b".
    const struct {
        const char* left;
        const char* component;
        const char* expected;
    } cases[] = {{"", "x", "/x"}, {"/", "x", "/x"}, {"//", "x", "/x"}, {"a//", "b", "a/b"}, {"a", "/b", "a//b"}};
    for (const auto& c : cases)
        EXPECT_EQ((Path(c.left) / c.component).utf8(), c.expected) << c.left << " + " << c.component;
}

// The location test compares whole components: "/private" is dropped only as a component of its
// own, so "/privatefoo" and "foo" are different places.
TEST(PathTest, SameLocationComparesWholeComponents)
{
    EXPECT_TRUE(Path("/private/tmp/x").sameLocation(Path("/tmp/x")));
    EXPECT_TRUE(Path("/tmp/x").sameLocation(Path("/private/tmp/x")));
    // Cutting the prefix as plain text would turn "/privatefoo" into "foo", so it is compared with
    // that text both with and without a leading slash.
    EXPECT_FALSE(Path("/privatefoo").sameLocation(Path("foo")));
    EXPECT_FALSE(Path("/privatefoo").sameLocation(Path("/foo")));
    EXPECT_FALSE(Path("/tmp/x").sameLocation(Path("/tmp/y")));
    // With "/private" dropped nothing remains, and that counts as the root.
    EXPECT_TRUE(Path("/private").sameLocation(Path("/")));
}

TEST(PathTest, UniqueNamesAreSixteenHexDigits)
{
    const Path a = Path::uniqueName(), b = Path::uniqueName();
    EXPECT_EQ(a.utf8().size(), 16u);
    EXPECT_EQ(a.utf8().find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_NE(a, b);
}

class PathFilesTest : public ScratchFolderTest {};

TEST_F(PathFilesTest, QueriesAnswerForMissingItems)
{
    const Path file = folder_ / "reads.fq";
    EXPECT_FALSE(file.exists());
    EXPECT_FALSE((file / "inside").exists()); // through something that is not a folder: not found
    { std::ofstream(file.utf8()) << "@r1\nACGT\n+\nIIII\n"; }
    EXPECT_TRUE(file.exists());
    EXPECT_FALSE(file.isDirectory());
    EXPECT_TRUE(folder_.isDirectory());
    // The four lines hold 4 + 5 + 2 + 5 = 16 bytes. The braces around the stream close it first,
    // so the bytes are in the file before its size is asked for.
    EXPECT_EQ(file.fileSize(), 16u);
    EXPECT_FALSE((file / "inside").exists());
    EXPECT_GT(file.lastWriteTime(), 1600000000);
    // A missing item has no size to report, so this query throws where exists() just answers
    // false.
    EXPECT_THROW((void)(folder_ / "missing").fileSize(), std::filesystem::filesystem_error);
    // Neither level exists yet: ensureDirectory makes both and returns the path, which lets SetUp
    // further down chain it.
    const Path nested = folder_ / "a" / "b";
    EXPECT_EQ(nested.ensureDirectory(), nested);
    EXPECT_TRUE(nested.isDirectory());
}

// Sizes of files past 4 GiB come back whole, not as their low 32 bits.
TEST_F(PathFilesTest, FileSizesPastFourGibibytes)
{
    const Path file = folder_ / "sparse.bin";
    { std::ofstream(file.utf8()) << 'x'; }
    // Resizing sets the length without writing 4 GiB of data. The extra 5 bytes matter: a size cut
    // to 32 bits would come back as 5.
    std::filesystem::resize_file(file.toFilesystemPath(), (std::uint64_t(1) << 32) + 5);
    EXPECT_EQ(file.fileSize(), (std::uint64_t(1) << 32) + 5);
}

TEST_F(PathFilesTest, TypeAndCreatorThroughTheFinderInformation)
{
    const Path missing = folder_ / "none.txt";
    // The message is checked as well as the type, because it shows that fileType reports the
    // failed FSRef conversion. FAIL is reached only if nothing was thrown.
    try {
        (void)missing.fileType();
        FAIL() << "no error for a missing item";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "Path::operator FSRef() failed");
    }
    EXPECT_THROW((void)FSRef(missing), std::runtime_error);

    const Path file = folder_ / "notes.txt";
    { std::ofstream(file.utf8()) << "text"; }
    file.setFileType(FOUR_CHAR_CODE("TEXT"));
    file.setFileCreator(FOUR_CHAR_CODE("ttxt"));
    EXPECT_EQ(file.fileType(), OSType(FOUR_CHAR_CODE("TEXT")));
    EXPECT_EQ(file.fileCreator(), OSType(FOUR_CHAR_CODE("ttxt")));

    // An FSSpec can name an item that is not there, unlike an FSRef: the one for "later.txt" below
    // is built without an error and merely does not exist.
    const FSSpec spec = FSSpec(file);
    EXPECT_TRUE(FSSpecExists(spec));
    EXPECT_EQ(Path(spec), file);
    FSSpec other = spec;
    EXPECT_TRUE(FSSpecEqual(spec, other));
    // The name is a Pascal string with its length in byte 0, so byte 1 is the first letter.
    // Flipping bit 0x20 turns 'n' (0x6E) into 'N' (0x4E).
    other.name[1] ^= 0x20; // letter case counts
    EXPECT_FALSE(FSSpecEqual(spec, other));
    EXPECT_FALSE(FSSpecExists(FSSpec(folder_ / "later.txt")));
    EXPECT_EQ(Path(Path::utf8From(FSRef(file))), file);
}

// A path goes out as a file URL descriptor, an event's parameter, a URL and an alias record,
// and comes back from each unchanged (blanks and non-ASCII letters included).
TEST_F(PathFilesTest, DescriptorsUrlsAndAliasesComeBackAsThePath)
{
    const Path file = folder_ / "run 1 caf\xC3\xA9.fa";
    { std::ofstream(file.utf8()) << ">r\nACGT\n"; }

    AEDesc descriptor = AEDesc(file);
    EXPECT_EQ(Path(descriptor), file);
    AppleEvent event{};
    ASSERT_EQ(AECreateAppleEvent(FOUR_CHAR_CODE("aevt"), FOUR_CHAR_CODE("odoc"), nullptr, 0, 0, &event), noErr);
    // The event takes a copy of the descriptor, so both are disposed of separately below.
    ASSERT_EQ(AEPutParamDesc(&event, keyDirectObject, &descriptor), noErr);
    EXPECT_EQ(Path(event, keyDirectObject), file);
    AEDisposeDesc(&descriptor);
    AEDisposeDesc(&event);

    // No file "run 1.fa" exists here: turning a URL into a path only decodes its text, "%20"
    // becoming a blank.
    const MacWrappers::UrlRef url("file://" + (folder_ / "run%201.fa").utf8());
    ASSERT_NE(url.get(), nullptr);
    EXPECT_EQ(Path::utf8From(url), (folder_ / "run 1.fa").utf8());

    const FSSpec location = FSSpec(file);
    AliasHandle alias = nullptr;
    ASSERT_EQ(NewAlias(nullptr, &location, &alias), noErr);
    EXPECT_EQ(Path(alias), file);
    DisposeHandle(alias);

    // What names no file raises the conversion's own error.
    AEDesc notAFile{};
    const Boolean truth = true;
    ASSERT_EQ(AECreateDesc(typeBoolean, &truth, sizeof truth, &notAFile), noErr);
    try {
        (void)Path(notAFile);
        FAIL() << "a boolean became a path";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "Path::utf8From(AEDesc) failed");
    }
    AEDisposeDesc(&notAFile);
    EXPECT_THROW((void)Path(AliasHandle(nullptr)), std::runtime_error);
    // Wrapping a null URL is allowed; the error comes only when a path is asked of it.
    const MacWrappers::UrlRef none(CFURLRef(nullptr));
    EXPECT_THROW((void)Path::utf8From(none), std::runtime_error);
}

// The browser and Finder launchers reach the desktop's opener, here a stand-in on PATH that writes
// down what it was given, one line per start.
class LaunchersTest : public ScratchFolderTest {
protected:
    void SetUp() override
    {
        ScratchFolderTest::SetUp();
        const std::filesystem::path bin = (folder_ / "bin").ensureDirectory().toFilesystemPath();
        std::ofstream(bin / "xdg-open") << "#!/bin/sh\nprintf '[%s]\\n' \"$1\" >> \"" << (folder_ / "log").utf8() << "\"\n";
        // The stream above is a temporary, closed at the end of its statement, so the script is
        // complete before it is made executable.
        std::filesystem::permissions(bin / "xdg-open", std::filesystem::perms::owner_all);
        const char* path = std::getenv("PATH");
        savedPath_ = path ? path : "";
        ::setenv("PATH", (bin.string() + ":" + savedPath_).c_str(), 1);
    }
    void TearDown() override
    {
        ::setenv("PATH", savedPath_.c_str(), 1);
        ScratchFolderTest::TearDown();
    }
    // The opener's lines once the given number of starts has been written down (or 5 s passed).
    std::string Log(int lines)
    {
        std::string text;
        // 500 rounds of 10 ms make the 5 s. When they run out, the text read so far is returned,
        // so the caller's comparison fails and shows it.
        for (int i = 0; i < 500; ++i) {
            std::ifstream in((folder_ / "log").toFilesystemPath());
            std::stringstream read;
            read << in.rdbuf();
            text = read.str();
            // Line ends are counted, so a line still being written does not end the wait. A log
            // that does not exist yet reads as empty text.
            if (std::count(text.begin(), text.end(), '\n') >= lines)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return text;
    }
    std::string savedPath_;
};

struct FixedQuery : AppContext {
    // Inside the initializer, address means the parameter, which hides the field of the same name.
    explicit FixedQuery(std::string address) : address(std::move(address)) {}
    std::string RequestText() override { return address; }
    std::string address;
};

TEST_F(LaunchersTest, TheQueryAddressAndTheItemReachTheOpenerButAProgramDoesNot)
{
    const Path program = folder_ / "assemble";
    // Were it started, it would write down that it ran.
    std::ofstream(program.toFilesystemPath()) << "#!/bin/sh\necho ran >> \"" << (folder_ / "log").utf8() << "\"\n";
    // The program is made executable so that a missing permission cannot be the reason it does not
    // run.
    std::filesystem::permissions(program.toFilesystemPath(), std::filesystem::perms::owner_all);
    OpenWithFinder(program);
    // Started after the program would have been, so written down after it too.
    FixedQuery query("https://blast.example.org/Blast.cgi?QUERY=ACGT&CMD=Put");
    OpenUrlInBrowser(query);
    EXPECT_EQ(Log(1), "[https://blast.example.org/Blast.cgi?QUERY=ACGT&CMD=Put]\n");
    OpenWithFinder(folder_);
    // The whole log is compared, so a late "ran" line from the program would fail here too.
    EXPECT_EQ(Log(2), "[https://blast.example.org/Blast.cgi?QUERY=ACGT&CMD=Put]\n[" + folder_.utf8() + "]\n")
        << "a folder opens";
}

TEST_F(PathFilesTest, HfsPaths)
{
    // Text without a colon is no HFS path and comes back unchanged, slash included. With a colon
    // the first part names a volume, and an unknown one gives the empty path.
    EXPECT_EQ(Path::fromHfsPath("no colon/here"), Path("no colon/here"));
    EXPECT_EQ(Path::fromHfsPath("NoSuchVolume:x:y"), Path());
}

// For an accepted text, bad is 0 and description is not looked at. The name becomes part of the
// test's name, so it must be unique and made of letters, digits or underscores.
struct NameCheckCase {
    const char* name;
    std::string text;
    bool ok;
    char bad;
    bool leadingPeriod;
    const char* description;
};

class FileNameChecks : public testing::TestWithParam<NameCheckCase> {};

TEST_P(FileNameChecks, FindTheFirstOffendingCharacter)
{
    const FileNameCheck check = CheckFileNameCharacters(GetParam().text);
    EXPECT_EQ(check.ok, GetParam().ok);
    EXPECT_EQ(check.badCharacter, GetParam().bad);
    EXPECT_EQ(check.leadingPeriod, GetParam().leadingPeriod);
    // Only a failed check has a problem to describe.
    if (!check.ok) {
        EXPECT_EQ(DescribeFileNameProblem(check), GetParam().description);
    }
}

// The first offending character decides: in "a|b:c" the bar is reported and the colon is not.
// White space is described by a name in angle brackets, other characters by themselves.
INSTANTIATE_TEST_SUITE_P(
    Cases, FileNameChecks,
    testing::Values(NameCheckCase{"Empty", "", true, 0, false, ""},
                    NameCheckCase{"Plain", "hg19_chr1", true, 0, false, ""},
                    NameCheckCase{"LeadingPeriod", ".hidden", false, '.', true, "<leading-period>"},
                    NameCheckCase{"Space", "my db", false, ' ', false, "<space>"},
                    NameCheckCase{"Tab", "a\tb", false, '\t', false, "<tab>"},
                    NameCheckCase{"NewLine", "a\nb", false, '\n', false, "<new-line>"},
                    NameCheckCase{"Return", "a\rb", false, '\r', false, "<carriage-return>"},
                    NameCheckCase{"FirstOfTwo", "a|b:c", false, '|', false, "|"},
                    NameCheckCase{"Quote", "it's", false, '\'', false, "'"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FileNameCharacters, ForbiddenAndNonAscii)
{
    for (char c : std::string(" \t\n\r()[],?&%/\\<>*|:;\"'"))
        EXPECT_TRUE(IsForbiddenNameChar(c)) << int(c);
    EXPECT_FALSE(IsForbiddenNameChar('_'));
    // The zero character needs its own check: a search with strchr would find the list's
    // terminator and call it forbidden.
    EXPECT_FALSE(IsForbiddenNameChar('\0'));
    // Characters are replaced one for one, so the length stays the same.
    EXPECT_EQ(ReplaceForbiddenNameChars("a b(c)", '_'), "a_b_c_");
    EXPECT_TRUE(ContainsForbiddenNameChar("x*y"));
    EXPECT_FALSE(ContainsForbiddenNameChar("x-y.fa"));

    const std::string e = "caf\xC3\xA9"; // the first byte of a UTF-8 letter
    EXPECT_TRUE(IsControlOrNonAsciiByte(e[3]));
    EXPECT_TRUE(IsControlOrNonAsciiByte('\x7F'));
    EXPECT_TRUE(IsControlOrNonAsciiByte('\x1F'));
    EXPECT_FALSE(IsControlOrNonAsciiByte('~'));
    // 99 can be no position in these texts, so the checks below prove that index was written.
    std::size_t index = 99;
    EXPECT_TRUE(FindControlOrNonAsciiByte(e, &index));
    EXPECT_EQ(index, 3u);
    EXPECT_FALSE(FindControlOrNonAsciiByte("plain", &index));
    // When nothing is found, index is set to the text's length, 5 for "plain".
    EXPECT_EQ(index, 5u);
    // Bytes are replaced, not letters, so the one accented letter becomes two question marks.
    EXPECT_EQ(ReplaceControlOrNonAsciiBytes(e, '?'), "caf??");
}

TEST(WellKnownFolders, BundleLayout)
{
    // The layout the bridge library's own lookups use: plug-ins beside the executable, so the
    // companion this hands to the bridge is the one the build placed.
    EXPECT_EQ(CorvantServerFolderPath().utf8(), (PlugInsFolderPath() / "CorvantServer").utf8());
    EXPECT_EQ(PlugInsFolderPath(), ExecutableFolderPath() / "PlugIns");
    // The application folder is the program's own (the suite's one layout has no bundle around
    // it): three folders up led the ambiguity and enzyme file dialogs out of the installation.
    EXPECT_EQ(ApplicationFolderPath(), ExecutableFolderPath());
    EXPECT_EQ(SampleDataFolderPath(), ExecutableFolderPath() / "Sample Data");
    // These two lie beside the executable's folder, one level up, not inside it.
    EXPECT_EQ(ZuzoDorOdaverPath(), ExecutableFolderPath().parent() / "ZuzoDorOdaver.app");
    EXPECT_EQ(ClustalStartPath(), ExecutableFolderPath().parent() / "clustalStart");
    // ScratchFolderTest makes its folders in here, so the other fixtures depend on this too.
    EXPECT_TRUE(TemporaryFolderPath().isDirectory());
}

} // namespace
