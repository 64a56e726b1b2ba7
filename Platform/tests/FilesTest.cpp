// The file manager over POSIX: FSSpec records and paths, data fork I/O, creation with type and
// creator, deletion, renaming, catalogue walks, volumes, references, aliases and errno codes.
#include "Platform/Aliases.h"
#include "Platform/Files.h"
#include "Platform/MacMemory.h"
#include "Platform/MacRoman.h"
#include "Platform/PascalStrings.h"
#include "Platform/detail/FinderInfoStore.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// A fresh folder under /tmp for each test; the volume is therefore "tmp".
class FilesTest : public testing::Test {
protected:
    // Gives the test a new empty folder and keeps its absolute path in root. A failed mkdtemp ends
    // SetUp at the ASSERT, before root is assigned.
    void SetUp() override
    {
        // mkdtemp writes the generated letters over the six X characters, so the pattern has to be
        // a writable array; a pointer to a string literal would not do.
        char pattern[] = "/tmp/rwfiles-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        root = pattern;
    }
    // Closes the forks a test left open, for instance after an ASSERT returned early, and then
    // removes the folder. The order matters because the files are given up before they are
    // deleted. Close results are dropped, as the test has already had its verdict.
    void TearDown() override
    {
        for (SInt16 refNum : opened)
            (void)FSClose(refNum);
        // The error_code overload of remove_all reports a failure through its argument instead of
        // throwing, so leftovers that cannot be deleted do not turn into a test failure.
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }

    // Joins with a slash and checks nothing, so relative is written without a leading slash and
    // may name something that does not exist.
    std::string path(const std::string& relative) const { return root + "/" + relative; }

    // Creates missing parent folders first, because ofstream creates a file but no directories. An
    // existing file is truncated. The stream is a temporary that closes at the end of its
    // statement, so the bytes can be read back on the next line.
    void writeFile(const std::string& relative, const std::string& contents)
    {
        fs::create_directories(fs::path(path(relative)).parent_path());
        std::ofstream(path(relative), std::ios::binary) << contents;
    }

    // Makes the FSSpec of a path below root. fnfErr is accepted because many tests need the record
    // of a file they are about to create; the record is filled in that case too. Other errors,
    // such as dirNFErr for a missing folder, fail the test but still return the record.
    FSSpec specOf(const std::string& relative)
    {
        FSSpec spec{};
        OSErr error = FSSpecFromPOSIXPath(path(relative), &spec);
        EXPECT_TRUE(error == noErr || error == fnfErr) << relative << ": " << error;
        return spec;
    }

    // Opens the data fork and registers the number for TearDown. EXPECT does not stop the test on
    // a failed open, which is why several callers check for 0 before they go on.
    SInt16 open(const FSSpec& spec, SInt8 permission)
    {
        SInt16 refNum = 0;
        EXPECT_EQ(FSpOpenDF(&spec, permission, &refNum), noErr);
        opened.push_back(refNum);
        return refNum;
    }

    // Closes a fork in the middle of a test and takes its number off the list, so that TearDown
    // does not close it a second time. Use this for numbers that came from open().
    void close(SInt16 refNum)
    {
        EXPECT_EQ(FSClose(refNum), noErr);
        opened.erase(std::remove(opened.begin(), opened.end(), refNum), opened.end());
    }

    // The colon path of an FSSpec, built the way the object store builds it: walk the
    // catalogue from the parent directory up to the volume's root (directory 2).
    std::string colonPath(const FSSpec& spec)
    {
        std::string result = PascalToString(spec.name);
        SInt32 directory = spec.parID;
        // Each pass puts one folder name in front and climbs to its parent, until the parent is
        // fsRtParID, which lies above the volume root. For Data/x the result grows from "x" to
        // "Data:x", then the test folder's name and finally "tmp:" are put in front.
        while (directory != fsRtParID) {
            Str63 name;
            CInfoPBRec pb{};
            pb.dirInfo.ioNamePtr = name;
            pb.dirInfo.ioVRefNum = spec.vRefNum;
            // An index of -1 asks about the directory whose identifier is in ioDrDirID. The name
            // buffer is then output, which is why it needs no initial value.
            pb.dirInfo.ioFDirIndex = -1;
            pb.dirInfo.ioDrDirID = directory;
            EXPECT_EQ(PBGetCatInfoSync(&pb), noErr);
            // Without a valid ioDrParID the climb has nowhere to go, so an error gives an empty
            // path, which then fails the caller's check for the "tmp:" prefix.
            if (pb.dirInfo.ioResult != noErr)
                return {};
            result = PascalToString(name) + ":" + result;
            directory = pb.dirInfo.ioDrParID;
        }
        return result;
    }

    // Absolute path of the test's folder, without a trailing slash; path() adds the separator.
    std::string root;
    // Reference numbers TearDown still has to close. open() adds and close() removes; a test that
    // calls FSpOpenDF itself has to add the number by hand.
    std::vector<SInt16> opened;
};

// --- paths and FSSpec records -------------------------------------------------------------

struct PathCase {
    // Becomes the suffix of the generated test name, so it must be unique in the list and made of
    // letters, digits or underscores.
    const char* name;
    std::string relative;
    // Decides whether the file is written beforehand, and with that whether the calls should
    // answer noErr or fnfErr.
    bool create;
    bool mangled;  // the fsSpec carries a stand-in name
};

class PathRoundTrip : public FilesTest, public testing::WithParamInterface<PathCase> {};

// Takes one name from path to FSSpec, back to a path, then out as a colon path and in again. Each
// direction must reach the same file, and the answer for a missing file must be fnfErr in all of
// them.
TEST_P(PathRoundTrip, PosixToSpecAndBack)
{
    const PathCase& row = GetParam();
    // The parent folder is made even when the file is not, since a missing folder would answer
    // dirNFErr instead of the fnfErr expected here.
    if (row.create)
        writeFile(row.relative, "x");
    else
        fs::create_directories(fs::path(path(row.relative)).parent_path());

    FSSpec spec{};
    EXPECT_EQ(FSSpecFromPOSIXPath(path(row.relative), &spec), row.create ? noErr : fnfErr);
    EXPECT_LE(spec.name[0], 63);
    std::string leaf = fs::path(row.relative).filename().string();
    if (!row.mangled)
        EXPECT_EQ(MacRomanToUTF8(PascalToString(spec.name)), leaf == "colon:name" ? "colon/name" : leaf);
    else
        EXPECT_NE(PascalToString(spec.name).find('#'), std::string::npos);

    std::string back;
    EXPECT_EQ(FSSpecToPOSIXPath(&spec, &back), row.create ? noErr : fnfErr);
    EXPECT_EQ(back, path(row.relative));

    // The colon path walks up to the volume "tmp" and resolves to the same fsSpec.
    std::string full = colonPath(spec);
    // rfind with position 0 can match at the very start only, which makes this a test for the
    // prefix "tmp:".
    EXPECT_EQ(full.rfind("tmp:", 0), 0u) << full;
    Str255 fullName;
    ASSERT_TRUE(StringToPascal(full, fullName));
    FSSpec again{};
    EXPECT_EQ(FSMakeFSSpec(0, 0, fullName, &again), row.create ? noErr : fnfErr);
    // Compares the whole records, including the bytes of the name field behind the name's length.
    // Both routes therefore have to leave those bytes alike.
    EXPECT_EQ(std::memcmp(&again, &spec, sizeof spec), 0);
}

INSTANTIATE_TEST_SUITE_P(Names, PathRoundTrip,
    testing::Values(PathCase{"Plain", "project.rwp", true, false},
                    PathCase{"Nested", "Data/Run 1/Report", true, false},
                    PathCase{"NotYetCreated", "Data/new.rwp", false, false},
                    PathCase{"MacRomanAccents", "\xC3\x84pfel \xC2\xA7.txt", true, false},
                    PathCase{"ColonInName", "colon:name", true, false},
                    PathCase{"OutsideMacRoman", "\xE5\x90\x8D\xE5\x89\x8D.fasta", true, true},
                    PathCase{"LongerThan63", std::string(100, 'L') + ".scf", true, true},
                    PathCase{"LongNotYetCreated", std::string(80, 'N'), false, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FilesTest, MangledNameKeepsExtensionAndStaysStable)
{
    std::string longName = std::string(90, 'q') + ".ab1";
    writeFile(longName, "x");
    FSSpec first = specOf(longName), second = specOf(longName);
    std::string name = PascalToString(first.name);
    EXPECT_EQ(name.substr(name.size() - 4), ".ab1");
    EXPECT_EQ(std::memcmp(&first, &second, sizeof first), 0);
}

// The names of a folder's entries as the catalogue gives them, in order.
std::vector<std::string> catalogueNames(const FSSpec& insideFolder)
{
    std::vector<std::string> names;
    // Catalogue indexes start at 1. The walk ends at the first answer other than noErr, which
    // normally means the index has passed the last entry; any other error ends the list early in
    // the same way.
    for (SInt16 index = 1;; ++index) {
        Str63 name;
        // A new block for each index, so that nothing the previous call wrote into it takes part
        // in the next lookup.
        CInfoPBRec pb{};
        pb.hFileInfo.ioNamePtr = name;
        pb.hFileInfo.ioVRefNum = insideFolder.vRefNum;
        // The folder walked is the parent of the given FSSpec, so the list holds that item and its
        // neighbours, not the contents of the item itself.
        pb.hFileInfo.ioDirID = insideFolder.parID;
        pb.hFileInfo.ioFDirIndex = index;
        if (PBGetCatInfoSync(&pb) != noErr)
            return names;
        names.push_back(PascalToString(name));
    }
}

// The catalogue information of the folder an FSSpec names (ioResult says whether there is one).
DirInfo folderInfo(FSSpec folder)
{
    // The zeroed block leaves ioFDirIndex at 0, which selects lookup by name. The spec is passed
    // by value because ioNamePtr needs a writable name. That copy ends with the function, so
    // callers may use the returned numbers but must not follow the returned ioNamePtr.
    CInfoPBRec pb{};
    pb.dirInfo.ioNamePtr = folder.name;
    pb.dirInfo.ioVRefNum = folder.vRefNum;
    // Goes in as the identifier of the parent and comes back as the identifier of the folder
    // itself, which is what callers take from the result.
    pb.dirInfo.ioDrDirID = folder.parID;
    (void)PBGetCatInfoSync(&pb);
    return pb.dirInfo;
}

// The whole data part of the file an FSSpec names, or the error of opening it.
std::string contentsOf(const FSSpec& spec)
{
    SInt16 refNum = 0;
    // The error is returned as text so that a test can check contents and failure with the same
    // comparison, for example against "error " followed by fnfErr.
    if (OSErr error = FSpOpenDF(&spec, fsRdPerm, &refNum); error != noErr)
        return "error " + std::to_string(error);
    char buffer[64];
    // Goes in as the buffer's capacity and comes back as the number of bytes read. The files here
    // are shorter than 64 bytes, so the read normally ends in eofErr; that is why its result is
    // dropped and the count used instead. Longer files would be cut at 64 bytes.
    SInt32 count = sizeof buffer;
    (void)FSRead(refNum, &count, buffer);
    (void)FSClose(refNum);
    return std::string(buffer, std::size_t(count));
}

// A file whose name is stored decomposed (as some file systems and copying tools leave it) must
// open through the composed FSSpec name it is given, not answer -43, and a composed
// and a decomposed file side by side each keep a name of their own.
TEST_F(FilesTest, DecomposedNamesOpenAndStayApartFromComposedOnes)
{
    // Both strings show the same accented letter: the first as one code point, the second as a
    // plain e followed by a combining accent. They are equal to a reader but are different file
    // names to a file system that compares bytes.
    const std::string composed = "caf\xC3\xA9.txt", decomposed = "cafe\xCC\x81.txt";
    writeFile("alone/" + decomposed, "decomposed");
    FSSpec alone = specOf("alone/" + decomposed);
    EXPECT_EQ(MacRomanToUTF8(PascalToString(alone.name)), composed) << "no stand-in is needed";
    EXPECT_EQ(contentsOf(alone), "decomposed");
    std::string back;
    EXPECT_EQ(FSSpecToPOSIXPath(&alone, &back), noErr);
    EXPECT_EQ(back, path("alone/" + decomposed)) << "the name on disk is kept";

    // A user typing the name, before anything listed the folder, finds the same file.
    writeFile("typed/" + decomposed, "typed");
    // Only the folder is looked up here. Asking for the file through its path would introduce it
    // to the file manager beforehand, and the lookup by typed name would no longer be tested.
    FSSpec folder = specOf("typed");
    DirInfo info = folderInfo(folder);
    ASSERT_EQ(info.ioResult, noErr);
    Str255 typed;
    StringToPascal(UTF8ToMacRoman(composed), typed);
    FSSpec found{};
    ASSERT_EQ(FSMakeFSSpec(folder.vRefNum, info.ioDrDirID, typed, &found), noErr);
    EXPECT_EQ(contentsOf(found), "typed");
    // The composed name already reaches the decomposed file, so creating under it must be refused
    // instead of adding a second file that looks the same.
    EXPECT_EQ(FSpCreate(&found, 0, FOUR_CHAR_CODE("TEXT"), smSystemScript), dupFNErr);

    writeFile("both/" + composed, "composed");
    writeFile("both/" + decomposed, "decomposed");
    FSSpec inside = specOf("both/" + composed);
    std::vector<std::string> names = catalogueNames(inside);
    ASSERT_EQ(names.size(), 2u);
    // Two files that would have the same MacRoman name must be listed under different ones, or one
    // of them could not be reached.
    EXPECT_NE(names[0], names[1]);
    // A set, because the test does not prescribe which file gets which name or the order of the
    // listing. It only requires that the two names lead to the two different files.
    std::set<std::string> contents;
    for (const std::string& name : names) {
        Str255 pascal;
        StringToPascal(name, pascal);
        FSSpec each{};
        ASSERT_EQ(FSMakeFSSpec(inside.vRefNum, inside.parID, pascal, &each), noErr) << name;
        contents.insert(contentsOf(each));
    }
    EXPECT_EQ(contents, (std::set<std::string>{"composed", "decomposed"}));
    EXPECT_EQ(contentsOf(specOf("both/" + composed)), "composed");
    EXPECT_EQ(contentsOf(specOf("both/" + decomposed)), "decomposed");
}

// An FSSpec holding a stand-in name keeps naming its file when the folder above is renamed or
// moved, and when the file itself moves, none of them answering -43.
TEST_F(FilesTest, StandInNamesFollowRenamesAndMoves)
{
    const std::string longName = std::string(100, 'L') + ".scf";
    writeFile("Run/" + longName, "trace");
    fs::create_directories(path("Archive"));
    fs::create_directories(path("Other"));
    // Made once and kept through the folder's rename and move without being refreshed; the checks
    // below rely on this old record.
    FSSpec held = specOf("Run/" + longName);
    ASSERT_NE(PascalToString(held.name).find('#'), std::string::npos);

    Str255 newName;
    StringToPascal("Run 2", newName);
    FSSpec run = specOf("Run");
    ASSERT_EQ(FSpRename(&run, newName), noErr);
    EXPECT_EQ(contentsOf(held), "trace") << "after renaming its folder";

    FSSpec renamed = specOf("Run 2"), archive = specOf("Archive");
    ASSERT_EQ(FSpCatMove(&renamed, &archive), noErr);
    EXPECT_EQ(contentsOf(held), "trace") << "after moving its folder";
    std::string back;
    EXPECT_EQ(FSSpecToPOSIXPath(&held, &back), noErr);
    EXPECT_EQ(back, path("Archive/Run 2/" + longName));

    // The file itself moves: the same stand-in names it in its new folder.
    FSSpec other = specOf("Other");
    // Moving the file changes its parent, so held, which still carries the old folder's
    // identifier, must stop resolving. Moving the folder above it did not have that effect, as the
    // folder keeps its identifier.
    ASSERT_EQ(FSpCatMove(&held, &other), noErr);
    FSSpec moved = specOf("Other/" + longName);
    EXPECT_EQ(PascalToString(moved.name), PascalToString(held.name));
    EXPECT_EQ(contentsOf(moved), "trace");
    EXPECT_EQ(FSSpecToPOSIXPath(&held, &back), fnfErr) << "the old folder no longer holds it";

    // Renamed to a short name, the stand-in is gone with the long name.
    StringToPascal("short.scf", newName);
    ASSERT_EQ(FSpRename(&moved, newName), noErr);
    EXPECT_EQ(contentsOf(specOf("Other/short.scf")), "trace");
    EXPECT_EQ(contentsOf(moved), "error " + std::to_string(fnfErr));
}

// Runs FSMakeFSSpec over leaf names, partial paths and bad names, starting from two known
// directories: the Docs folder and the test folder that contains it.
TEST_F(FilesTest, MakeSpecResolvesNamesAndPaths)
{
    writeFile("Docs/a", "1");
    writeFile("b", "2");
    FSSpec docs = specOf("Docs");
    CInfoPBRec pb{};
    pb.dirInfo.ioVRefNum = docs.vRefNum;
    pb.dirInfo.ioDrDirID = docs.parID;
    Str63 docsName;
    // A copy, because the parameter block takes a writable name pointer and docs should stay as it
    // is.
    PLstrcpy(docsName, docs.name);
    pb.dirInfo.ioNamePtr = docsName;
    ASSERT_EQ(PBGetCatInfoSync(&pb), noErr);
    ASSERT_TRUE(pb.dirInfo.ioFlAttrib & kioFlAttribDirMask);
    // The call has replaced the parent's identifier in this field with the one of Docs itself. The
    // parent's is still available in docs.parID.
    SInt32 docsId = pb.dirInfo.ioDrDirID;
    SInt32 rootId = docs.parID;

    // A leading colon starts a partial path at dirID, and a further colon steps up to the parent:
    // "::b" from Docs gives b in the test folder. A path that ends in a folder names that folder.
    // The name of 64 bytes is one over the limit, and ".." is refused as a name instead of acting
    // as the POSIX parent. A missing leaf gives fnfErr, a missing or unusable folder on the way
    // dirNFErr.
    struct {
        const char* name;
        SInt32 dirID;
        std::string fileName;
        OSErr expected;
        std::string resolves;  // relative path when found or creatable
    } const table[] = {
        {"Leaf", docsId, "a", noErr, "Docs/a"},
        {"MissingLeaf", docsId, "zz", fnfErr, "Docs/zz"},
        {"PartialPath", rootId, ":Docs:a", noErr, "Docs/a"},
        {"ParentStep", docsId, "::b", noErr, "b"},
        {"EmptyNameIsTheFolder", docsId, "", noErr, "Docs"},
        {"TrailingColonIsTheFolder", rootId, ":Docs:", noErr, "Docs"},
        {"MissingFolderOnTheWay", rootId, ":Nope:a", dirNFErr, ""},
        {"FileUsedAsFolder", rootId, ":b:c", dirNFErr, ""},
        {"NameTooLong", docsId, std::string(64, 'n'), bdNamErr, ""},
        {"DotDotIsNotAName", docsId, "..", bdNamErr, ""},
        {"UnknownDirectory", 0x7FFFFFF0, "a", dirNFErr, ""},
    };
    for (const auto& row : table) {
        Str255 name;
        StringToPascal(row.fileName, name);
        FSSpec spec{};
        EXPECT_EQ(FSMakeFSSpec(docs.vRefNum, row.dirID, name, &spec), row.expected) << row.name;
        // Rows without a path gave no usable record, so there is nothing to convert. The result of
        // the conversion is not checked because MissingLeaf fills the path although its file does
        // not exist.
        if (!row.resolves.empty()) {
            std::string back;
            FSSpecToPOSIXPath(&spec, &back);
            EXPECT_EQ(back, path(row.resolves)) << row.name;
        }
    }

    // A name with a colon that does not come first is a full path, and its first part is a volume
    // name. An unknown one gives nsvErr, not a file or folder error.
    Str255 unknownVolume;
    StringToPascal("no-such-volume-here:a", unknownVolume);
    FSSpec spec;
    EXPECT_EQ(FSMakeFSSpec(0, 0, unknownVolume, &spec), nsvErr);
}

// The root of a volume is a folder whose parent is fsRtParID and whose name is the volume's. The
// POSIX root "/" has no name of its own and is refused with bdNamErr.
TEST_F(FilesTest, VolumeRootSpecification)
{
    FSSpec spec{};
    ASSERT_EQ(FSSpecFromPOSIXPath("/tmp", &spec), noErr);
    EXPECT_EQ(SInt32(spec.parID), fsRtParID);
    EXPECT_EQ(PascalToString(spec.name), "tmp");
    std::string back;
    EXPECT_EQ(FSSpecToPOSIXPath(&spec, &back), noErr);
    EXPECT_EQ(back, "/tmp");
    EXPECT_EQ(FSSpecFromPOSIXPath("/", &spec), bdNamErr);
}

// Zero for both volume and directory means the default folder, which here is the process's working
// directory. A bare name, a relative POSIX path and HGetVol must agree on it.
TEST_F(FilesTest, RelativePathsUseTheWorkingDirectory)
{
    writeFile("here/file", "x");
    // The working directory belongs to the whole process. Only EXPECT checks stand between the
    // change and its reversal, so a failed check cannot skip the restore; an ASSERT in between
    // could.
    std::string saved = fs::current_path();
    fs::current_path(path("here"));
    FSSpec fromRelative{}, fromAbsolute{};
    Str255 name;
    StringToPascal("file", name);
    EXPECT_EQ(FSMakeFSSpec(0, 0, name, &fromRelative), noErr);
    EXPECT_EQ(FSSpecFromPOSIXPath("file", &fromAbsolute), noErr);
    SInt16 vRefNum;
    SInt32 dirID;
    EXPECT_EQ(HGetVol(nullptr, &vRefNum, &dirID), noErr);
    fs::current_path(saved);
    EXPECT_EQ(std::memcmp(&fromRelative, &fromAbsolute, sizeof fromRelative), 0);
    EXPECT_EQ(SInt32(fromRelative.parID), dirID);
    EXPECT_EQ(SInt16(fromRelative.vRefNum), vRefNum);
}

// --- data fork input and output -----------------------------------------------------------

TEST_F(FilesTest, ReadWritePositionAndEndOfFile)
{
    writeFile("data", "");
    FSSpec spec = specOf("data");
    SInt16 refNum = open(spec, fsRdWrPerm);
    ASSERT_NE(refNum, 0);

    // The count is both input and output: bytes wanted going in, bytes moved coming out. It has to
    // be set again before each call.
    SInt32 count = 10;
    ASSERT_EQ(FSWrite(refNum, &count, "0123456789"), noErr);
    EXPECT_EQ(count, 10);
    SInt32 eof = 0;
    EXPECT_EQ(GetEOF(refNum, &eof), noErr);
    EXPECT_EQ(eof, 10);

    // The rows build on each other, starting with the mark at 10 after the write. From 4, moving
    // by 2 gives 6; fsAtMark ignores its offset of 99; three before the end is 7. Going past the
    // end answers eofErr and leaves the mark at the end, 10. Going 11 back from there would give
    // -1, which answers posErr and moves nothing.
    struct {
        const char* name;
        SInt16 mode;
        SInt32 offset;
        OSErr expected;
        SInt32 markAfter;
    } const moves[] = {
        {"FromStart", fsFromStart, 4, noErr, 4},   {"FromMark", fsFromMark, 2, noErr, 6},
        {"AtMark", fsAtMark, 99, noErr, 6},        {"FromEnd", fsFromLEOF, -3, noErr, 7},
        {"PastEnd", fsFromStart, 11, eofErr, 10},  {"BeforeStart", fsFromMark, -11, posErr, 10},
        {"ExactlyAtEnd", fsFromLEOF, 0, noErr, 10},
    };
    for (const auto& row : moves) {
        EXPECT_EQ(SetFPos(refNum, row.mode, row.offset), row.expected) << row.name;
        // Starts at a value no mark can have, so a GetFPos that writes nothing is noticed.
        SInt32 mark = -1;
        EXPECT_EQ(GetFPos(refNum, &mark), noErr);
        EXPECT_EQ(mark, row.markAfter) << row.name;
    }

    // A read that crosses the end answers eofErr with the bytes it got.
    ASSERT_EQ(SetFPos(refNum, fsFromStart, 4), noErr);
    char buffer[16] = {};
    // From position 4 ten bytes would reach 14, but the file ends at 10, so six arrive.
    count = 10;
    EXPECT_EQ(FSRead(refNum, &count, buffer), eofErr);
    EXPECT_EQ(count, 6);
    EXPECT_EQ(std::string(buffer, 6), "456789");

    // The read left the mark at 10, beyond the new end of 3, so the mark has to be pulled back.
    EXPECT_EQ(SetEOF(refNum, 3), noErr);
    EXPECT_EQ(GetEOF(refNum, &eof), noErr);
    EXPECT_EQ(eof, 3);
    SInt32 mark;
    EXPECT_EQ(GetFPos(refNum, &mark), noErr);
    EXPECT_EQ(mark, 3) << "the mark follows a shortened end of file";
    // SetEOF also lengthens a file; the size on disk after closing confirms it.
    EXPECT_EQ(SetEOF(refNum, 4096), noErr);
    EXPECT_EQ(GetEOF(refNum, &eof), noErr);
    EXPECT_EQ(eof, 4096);
    EXPECT_EQ(FlushFile(refNum), noErr);
    EXPECT_EQ(FlushVol(nullptr, spec.vRefNum), noErr);
    close(refNum);
    EXPECT_EQ(fs::file_size(path("data")), 4096u);
}

// A positioned read answers what SetFPos and FSRead together answer, and sees another fork's
// change to the size at once (it keeps no size of its own).
TEST_F(FilesTest, PositionedReadsAnswerAsPositionAndRead)
{
    writeFile("data", "0123456789");
    FSSpec spec = specOf("data");
    SInt16 refNum = open(spec, fsRdPerm);
    ASSERT_NE(refNum, 0);
    // Starting mark for the table. The first row gives an absolute position, but the following
    // ones depend on the mark their predecessor left.
    ASSERT_EQ(SetFPos(refNum, fsFromStart, 2), noErr);

    // Each row continues from the mark of the one before. After FromStart the mark is 7, so
    // FromMark with -2 reads positions 5 and 6 and ends at 7 again. Positions beyond the end
    // answer eofErr and put the mark at 10, even when no bytes are asked for. A count of 0 inside
    // the file still moves the mark, here to 3; from there -4 gives -1, which answers posErr and
    // leaves the mark at 3.
    struct {
        const char* name;
        UInt16 mode;
        SInt64 offset;
        ByteCount count;
        OSErr expected;
        const char* got;
        SInt32 markAfter;
    } const reads[] = {
        {"FromStart", fsFromStart, 4, 3, noErr, "456", 7},
        {"FromMark", fsFromMark, -2, 2, noErr, "56", 7},
        {"AtMark", fsAtMark, 99, 1, noErr, "7", 8},
        {"FromEnd", fsFromLEOF, -1, 1, noErr, "9", 10},
        {"CrossingTheEnd", fsFromStart, 8, 5, eofErr, "89", 10},
        {"ExactlyAtTheEnd", fsFromStart, 10, 1, eofErr, "", 10},
        {"BeyondTheEnd", fsFromStart, 14, 1, eofErr, "", 10},
        {"NothingBeyondTheEnd", fsFromStart, 14, 0, eofErr, "", 10},
        {"NothingInside", fsFromStart, 3, 0, noErr, "", 3},
        {"BeforeTheStart", fsFromMark, -4, 1, posErr, "", 3},
    };
    for (const auto& row : reads) {
        char buffer[16] = {};
        // Preset to a wrong value, because the call has to set the count on failures too: the rows
        // that read nothing expect an empty string.
        ByteCount got = 99;
        EXPECT_EQ(FSReadFork(refNum, row.mode, row.offset, row.count, buffer, &got), row.expected) << row.name;
        EXPECT_EQ(std::string(buffer, got), row.got) << row.name;
        SInt32 mark = -1;
        EXPECT_EQ(GetFPos(refNum, &mark), noErr);
        EXPECT_EQ(mark, row.markAfter) << row.name;
    }

    // Another fork grows the file, then cuts it short.
    SInt16 writer = open(spec, fsRdWrShPerm);
    ASSERT_NE(writer, 0);
    // Each fork has a mark of its own, so the writer has to go to the end itself before it can
    // append.
    ASSERT_EQ(SetFPos(writer, fsFromLEOF, 0), noErr);
    SInt32 count = 4;
    ASSERT_EQ(FSWrite(writer, &count, "abcd"), noErr);
    char buffer[16] = {};
    ByteCount got = 0;
    // The file now has 14 bytes, and five from position 9 are the old last digit and the four new
    // letters. This answers noErr only if the reader notices the growth.
    EXPECT_EQ(FSReadFork(refNum, fsFromStart, 9, 5, buffer, &got), noErr);
    EXPECT_EQ(std::string(buffer, got), "9abcd");
    // After the cut to 5 bytes, a read of four from position 3 gets just two and answers eofErr.
    ASSERT_EQ(SetEOF(writer, 5), noErr);
    EXPECT_EQ(FSReadFork(refNum, fsFromStart, 3, 4, buffer, &got), eofErr);
    EXPECT_EQ(std::string(buffer, got), "34");

    EXPECT_EQ(FSReadFork(refNum, fsFromStart, 0, 1, nullptr, &got), paramErr);
    EXPECT_EQ(FSReadFork(0, fsFromStart, 0, 1, buffer, &got), rfNumErr);
    close(writer);
    close(refNum);
}

// A positioned write lands where SetFPos would put the mark, leaves the mark after it, and one
// past the end grows the file with zeros between; it needs write permission.
TEST_F(FilesTest, PositionedWritesLandAtTheirPosition)
{
    writeFile("data", "0123456789");
    FSSpec spec = specOf("data");
    SInt16 refNum = open(spec, fsRdWrPerm);
    ASSERT_NE(refNum, 0);
    ASSERT_EQ(SetFPos(refNum, fsFromStart, 2), noErr);
    // Each row changes the contents the previous one left. FromMark writes at 6 - 1 = 5,
    // CrossingTheEnd writes two bytes from 9 and makes the file 11 long. BeyondTheEnd writes at
    // 13, so bytes 11 and 12 become zeros and the length 14. From there -20 lies before the start:
    // posErr, with contents and mark unchanged.
    struct {
        const char* name;
        UInt16 mode;
        SInt64 offset;
        const char* bytes;
        OSErr expected;
        // Held as std::string with an explicit length where zeros occur, since a plain C string
        // would end at the first of them.
        std::string contents;
        SInt32 markAfter;
    } const writes[] = {
        {"FromStart", fsFromStart, 4, "ab", noErr, "0123ab6789", 6},
        {"FromMark", fsFromMark, -1, "c", noErr, "0123ac6789", 6},
        {"AtMark", fsAtMark, 99, "d", noErr, "0123acd789", 7},
        {"FromEnd", fsFromLEOF, -1, "e", noErr, "0123acd78e", 10},
        {"CrossingTheEnd", fsFromStart, 9, "fg", noErr, "0123acd78fg", 11},
        {"BeyondTheEnd", fsFromStart, 13, "h", noErr, std::string("0123acd78fg\0\0h", 14), 14},
        {"BeforeTheStart", fsFromMark, -20, "i", posErr, std::string("0123acd78fg\0\0h", 14), 14},
    };
    for (const auto& row : writes) {
        ByteCount written = 99;
        const ByteCount count = std::strlen(row.bytes);
        EXPECT_EQ(FSWriteFork(refNum, row.mode, row.offset, count, row.bytes, &written), row.expected) << row.name;
        // On failure the count must be reset to 0 and not keep the 99 it was given.
        EXPECT_EQ(written, row.expected == noErr ? count : 0u) << row.name;
        SInt32 mark = -1;
        EXPECT_EQ(GetFPos(refNum, &mark), noErr);
        EXPECT_EQ(mark, row.markAfter) << row.name;
        // Reads through a second path while the first is still open for writing, so the bytes must
        // be visible before the file is closed.
        EXPECT_EQ(contentsOf(spec), row.contents) << row.name;
    }
    SInt32 eof = 0;
    EXPECT_EQ(GetEOF(refNum, &eof), noErr);
    EXPECT_EQ(eof, 14);
    EXPECT_EQ(FSWriteFork(refNum, fsFromStart, 0, 1, nullptr, nullptr), paramErr);
    EXPECT_EQ(FSWriteFork(0, fsFromStart, 0, 1, "x", nullptr), rfNumErr);
    close(refNum);
    EXPECT_EQ(contentsOf(spec), std::string("0123acd78fg\0\0h", 14));

    SInt16 reader = open(spec, fsRdPerm);
    ASSERT_NE(reader, 0);
    EXPECT_EQ(FSWriteFork(reader, fsFromStart, 0, 1, "x", nullptr), wrPermErr);
    close(reader);
    EXPECT_EQ(contentsOf(spec), std::string("0123acd78fg\0\0h", 14));
}

// Several readers and one fsRdWrPerm writer can have a file open together. A second writer of that
// kind is refused, while fsRdWrShPerm is let in alongside the first.
TEST_F(FilesTest, PermissionsAndSharing)
{
    writeFile("shared", "abc");
    FSSpec spec = specOf("shared");

    SInt16 reader = open(spec, fsRdPerm);
    SInt32 count = 1;
    EXPECT_EQ(FSWrite(reader, &count, "z"), wrPermErr);
    // A refused write must report that nothing was written, not leave the requested count
    // standing.
    EXPECT_EQ(count, 0);
    EXPECT_EQ(SetEOF(reader, 0), wrPermErr);

    SInt16 writer = open(spec, fsRdWrPerm);
    SInt16 second = 0;
    EXPECT_EQ(FSpOpenDF(&spec, fsRdWrPerm, &second), opWrErr);
    EXPECT_EQ(second, writer) << "opWrErr names the path already open for writing";
    SInt16 anotherReader = open(spec, fsRdPerm);
    EXPECT_NE(anotherReader, reader);
    SInt16 sharedWriter = open(spec, fsRdWrShPerm);
    EXPECT_NE(sharedWriter, writer);

    SInt16 writeOnly = 0;
    // Both writing paths close before the next open for writing, which would otherwise run into
    // opWrErr. The readers stay open and do not stand in the way.
    close(writer);
    close(sharedWriter);
    ASSERT_EQ(FSpOpenDF(&spec, fsWrPerm, &writeOnly), noErr);
    // Added by hand because this open went straight to FSpOpenDF instead of through the fixture's
    // open().
    opened.push_back(writeOnly);
    char byte;
    count = 1;
    EXPECT_EQ(FSRead(writeOnly, &count, &byte), afpAccessDenied);

    EXPECT_EQ(FSClose(12345), rfNumErr);
    count = 1;
    EXPECT_EQ(FSRead(12345, &count, &byte), rfNumErr);
}

// The lock stops opening for writing, deleting and renaming, but not reading. Opening reports
// permErr, whereas changes to the catalogue report fLckdErr.
TEST_F(FilesTest, LockedFilesRefuseChanges)
{
    writeFile("locked", "abc");
    FSSpec spec = specOf("locked");
    ASSERT_EQ(FSpSetFLock(&spec), noErr);
    SInt16 refNum = 0;
    EXPECT_EQ(FSpOpenDF(&spec, fsRdWrPerm, &refNum), permErr);
    EXPECT_EQ(refNum, 0);
    EXPECT_EQ(FSpDelete(&spec), fLckdErr);
    Str255 name;
    StringToPascal("other", name);
    EXPECT_EQ(FSpRename(&spec, name), fLckdErr);
    CInfoPBRec pb{};
    Str63 leaf;
    StringToPascal("locked", leaf);
    pb.hFileInfo.ioNamePtr = leaf;
    pb.hFileInfo.ioVRefNum = spec.vRefNum;
    pb.hFileInfo.ioDirID = spec.parID;
    ASSERT_EQ(PBGetCatInfoSync(&pb), noErr);
    EXPECT_TRUE(pb.hFileInfo.ioFlAttrib & kioFlAttribLockedMask);

    // Reading still works; fsCurPerm falls back to reading.
    SInt16 reader = open(spec, fsRdPerm);
    close(reader);
    // fsCurPerm takes whatever access is available. The open succeeds on a locked file, and the
    // lack of write access shows up at the first write.
    SInt16 current = open(spec, fsCurPerm);
    SInt32 count = 1;
    EXPECT_EQ(FSWrite(current, &count, "z"), wrPermErr);
    close(current);

    ASSERT_EQ(FSpRstFLock(&spec), noErr);
    refNum = open(spec, fsRdWrPerm);
    // Closed before the deletion, because a file that is open answers fBsyErr.
    close(refNum);
    EXPECT_EQ(FSpDelete(&spec), noErr);
}

// Checks that a missing file, a folder and a missing parent are told apart, and that the reference
// number is reset in each case.
TEST_F(FilesTest, OpeningErrors)
{
    fs::create_directories(path("folder"));
    struct {
        const char* name;
        std::string relative;
        OSErr expected;
    } const table[] = {
        {"Missing", "nothing-here", fnfErr},
        {"Folder", "folder", notAFileErr},
        {"MissingFolder", "gone/file", dirNFErr},
    };
    for (const auto& row : table) {
        FSSpec spec{};
        // specOf treats dirNFErr as a failure, so the record for a missing folder is put together
        // here from a real volume number and an unused directory identifier.
        if (row.expected != dirNFErr) {
            spec = specOf(row.relative);
        } else {
            EXPECT_EQ(FSSpecFromPOSIXPath(path(row.relative), &spec), dirNFErr);
            FSSpec folder = specOf("folder");
            spec.vRefNum = folder.vRefNum;
            spec.parID = 0x7FFFFF00;  // an identifier nobody was given
        }
        // Any value but 0 will do; it shows that a failed open really clears the number.
        SInt16 refNum = 77;
        EXPECT_EQ(FSpOpenDF(&spec, fsRdPerm, &refNum), row.expected) << row.name;
        EXPECT_EQ(refNum, 0) << row.name << ": a failed open leaves the file closed";
    }
}

TEST_F(FilesTest, MisuseIsAnsweredWithParamErr)
{
    writeFile("f", "abc");
    FSSpec spec = specOf("f");
    SInt16 refNum = open(spec, fsRdWrPerm);
    char buffer[4];
    SInt32 negative = -1;
    SInt32 one = 1;
    SInt16 unused = 0;
    // The calls run while the table is being initialised, in the order written, and the loop below
    // only compares their stored results.
    struct {
        const char* name;
        OSErr result;
    } const table[] = {
        {"ReadNegativeCount", FSRead(refNum, &negative, buffer)},
        {"ReadNullCount", FSRead(refNum, nullptr, buffer)},
        {"ReadNullBuffer", FSRead(refNum, &one, nullptr)},
        {"WriteNegativeCount", FSWrite(refNum, &negative, buffer)},
        {"NegativeEndOfFile", SetEOF(refNum, -5)},
        {"NullEndOfFile", GetEOF(refNum, nullptr)},
        {"NullMark", GetFPos(refNum, nullptr)},
        {"OpenNullSpec", FSpOpenDF(nullptr, fsRdPerm, nullptr)},
        {"OpenUnknownPermission", FSpOpenDF(&spec, 9, &unused)},
        {"MakeSpecNullOutput", FSMakeFSSpec(0, 0, nullptr, nullptr)},
        {"CatalogueNullBlock", PBGetCatInfoSync(nullptr)},
        {"FinderInfoNullOutput", FSpGetFInfo(&spec, nullptr)},
        {"EmptyPosixPath", FSSpecFromPOSIXPath("", &spec)},
    };
    for (const auto& row : table)
        EXPECT_EQ(row.result, paramErr) << row.name;
    // A Pascal string begins with its length, so a first byte of 0 is the empty name. That is a
    // bad name and not a misuse of parameters, hence bdNamErr.
    Str255 empty = {0};
    EXPECT_EQ(FSpRename(&spec, empty), bdNamErr);
}

// --- creation, type and creator, deletion, renaming ---------------------------------------

TEST_F(FilesTest, CreateKeepsTypeAndCreator)
{
    constexpr OSType creator = FOUR_CHAR_CODE("\xA4GEL");
    // The literal is split because a hex escape takes in as many hex digits as follow. Written in
    // one piece, the 6 would become part of the escape; in the creator above, G is no hex digit
    // and ends it by itself.
    constexpr OSType type = FOUR_CHAR_CODE("\xA4" "6Pr");
    FSSpec spec = specOf("new.rwp");
    ASSERT_EQ(FSpCreate(&spec, creator, type, smSystemScript), noErr);
    EXPECT_EQ(FSpCreate(&spec, creator, type, smSystemScript), dupFNErr);

    FInfo info{};
    ASSERT_EQ(FSpGetFInfo(&spec, &info), noErr);
    EXPECT_EQ(info.fdType, type);
    EXPECT_EQ(info.fdCreator, creator);
    EXPECT_EQ(info.fdFlags & kIsAlias, 0);

    // Only type and flags are changed, while the creator keeps the value just read, so the second
    // read shows whether it survives a rewrite.
    info.fdType = FOUR_CHAR_CODE("TEXT");
    info.fdFlags = 0x0100;
    ASSERT_EQ(FSpSetFInfo(&spec, &info), noErr);
    FInfo again{};
    ASSERT_EQ(FSpGetFInfo(&spec, &again), noErr);
    EXPECT_EQ(again.fdType, FOUR_CHAR_CODE("TEXT"));
    EXPECT_EQ(again.fdCreator, creator);
    EXPECT_EQ(again.fdFlags, 0x0100);

    // The four codes are stored big-endian, whichever store holds them.
    unsigned char raw[32];
    ssize_t n = ::getxattr(path("new.rwp").c_str(), "user.rw.finfo", raw, sizeof raw);
    // A negative result means the attribute could not be read, for instance because the file
    // system has no user attributes. The same 32 bytes are then expected in the hidden sidecar
    // file.
    if (n < 0) {
        std::ifstream sidecar(path(".new.rwp.rwfinfo"), std::ios::binary);
        sidecar.read(reinterpret_cast<char*>(raw), sizeof raw);
        n = sidecar.gcount();
    }
    ASSERT_EQ(n, 32);
    // The type comes first and the creator second, each with its leading character in the lowest
    // byte. A store that wrote the integers in little-endian order would fail here.
    EXPECT_EQ(std::memcmp(raw, "TEXT\xA4GEL", 8), 0);
}

// Where the file system refuses extended attributes, the sidecar keeps type and creator and
// follows its file through renames, moves and deletion.
TEST_F(FilesTest, SidecarWhereAttributesAreRefused)
{
    // Forces the sidecar route even where the file system has attributes. The setting stays in
    // force until it is switched back, so the test ends by turning it off.
    Platform::detail::setExtendedAttributesRefused(true);
    FSSpec spec = specOf("typed");
    ASSERT_EQ(FSpCreate(&spec, FOUR_CHAR_CODE("\xA4GEL"), FOUR_CHAR_CODE("TEXT"), smSystemScript), noErr);
    EXPECT_TRUE(fs::exists(path(".typed.rwfinfo")));
    // With a size of 0 getxattr only reports the attribute's length, and a negative result shows
    // that none was written.
    EXPECT_LT(::getxattr(path("typed").c_str(), "user.rw.finfo", nullptr, 0), 0);

    Str255 newName;
    StringToPascal("renamed", newName);
    ASSERT_EQ(FSpRename(&spec, newName), noErr);
    EXPECT_FALSE(fs::exists(path(".typed.rwfinfo")));
    EXPECT_TRUE(fs::exists(path(".renamed.rwfinfo")));
    fs::create_directories(path("into"));
    FSSpec renamed = specOf("renamed"), into = specOf("into");
    ASSERT_EQ(FSpCatMove(&renamed, &into), noErr);
    FSSpec moved = specOf("into/renamed");
    FInfo info{};
    ASSERT_EQ(FSpGetFInfo(&moved, &info), noErr);
    EXPECT_EQ(info.fdType, FOUR_CHAR_CODE("TEXT"));
    EXPECT_EQ(info.fdCreator, FOUR_CHAR_CODE("\xA4GEL"));

    // Back on a file system with attributes, the attribute takes over and the sidecar goes
    // (where this folder's file system takes user attributes at all).
    Platform::detail::setExtendedAttributesRefused(false);
    info.fdType = FOUR_CHAR_CODE("BINA");
    ASSERT_EQ(FSpSetFInfo(&moved, &info), noErr);
    // Asks the file system directly whether it takes user attributes. If it does, the sidecar must
    // be gone after the last FSpSetFInfo; if not, the sidecar must have stayed.
    bool attributesWork = ::setxattr(path("into").c_str(), "user.rw.probe", "1", 1, 0) == 0;
    EXPECT_EQ(fs::exists(path("into/.renamed.rwfinfo")), !attributesWork);
    FInfo again{};
    ASSERT_EQ(FSpGetFInfo(&moved, &again), noErr);
    EXPECT_EQ(again.fdType, FOUR_CHAR_CODE("BINA"));

    // Refused again, so that the information returns to a sidecar and its removal together with
    // the file can be checked.
    Platform::detail::setExtendedAttributesRefused(true);
    ASSERT_EQ(FSpSetFInfo(&moved, &again), noErr);
    EXPECT_TRUE(fs::exists(path("into/.renamed.rwfinfo")));
    ASSERT_EQ(FSpDelete(&moved), noErr);
    EXPECT_FALSE(fs::exists(path("into/.renamed.rwfinfo")));
    Platform::detail::setExtendedAttributesRefused(false);
}

// Where attributes are refused, names up to the 255 bytes a file system allows still get their
// sidecars (".<name>.rwfinfo" would pass 255 bytes, so a file of 250 bytes could not be
// created), and those sidecars travel with the file and go with it.
TEST_F(FilesTest, LongestNamesKeepTheirSidecars)
{
    Platform::detail::setExtendedAttributesRefused(true);
    fs::create_directories(path("into"));
    // The sidecar's name adds 9 bytes: the leading dot and ".rwfinfo". At 246 it has exactly 255
    // and just fits, at 247 it would need 256. 255 is the longest name the file itself can have.
    for (std::size_t length : {246u, 247u, 250u, 255u}) {
        std::string name = std::string(length - 4, 'n') + ".ab1";
        FSSpec spec = specOf(name);
        ASSERT_EQ(FSpCreate(&spec, FOUR_CHAR_CODE("\xA4GEL"), FOUR_CHAR_CODE("ABI "), smSystemScript), noErr) << length;
        ASSERT_TRUE(fs::exists(path(name))) << length;
        FSSpec into = specOf("into");
        ASSERT_EQ(FSpCatMove(&spec, &into), noErr) << length;
        FSSpec moved = specOf("into/" + name);
        FInfo info{};
        ASSERT_EQ(FSpGetFInfo(&moved, &info), noErr) << length;
        EXPECT_EQ(info.fdType, FOUR_CHAR_CODE("ABI ")) << length;
        // moved lies in the folder "into", so this lists that folder and must find the file alone.
        EXPECT_EQ(catalogueNames(moved).size(), 1u) << length << ": the sidecar stays hidden";
        ASSERT_EQ(FSpDelete(&moved), noErr) << length;
        // Unlike the catalogue walk, is_empty also sees hidden files, so a sidecar left behind
        // would show. It also confirms that the next length starts with an empty folder.
        EXPECT_TRUE(fs::is_empty(path("into"))) << length << ": the sidecar goes with its file";
    }
    Platform::detail::setExtendedAttributesRefused(false);
}

// A folder whose only entries are sidecars of files deleted behind our back looks empty, and
// deletes like an empty folder, not answering fBsyErr; a hidden file still counts.
TEST_F(FilesTest, FolderHoldingOnlyStraySidecarsDeletes)
{
    writeFile("Leftovers/.gone.rwfinfo", std::string(32, '\0'));
    writeFile("Leftovers/.gone.rwrsrc", "RWRF");
    FSSpec leftovers = specOf("Leftovers");
    DirInfo info = folderInfo(leftovers);
    ASSERT_EQ(info.ioResult, noErr);
    // The count must agree with the deletion: if the sidecars were counted, the folder would look
    // occupied to a caller that asks before deleting.
    EXPECT_EQ(info.ioDrNmFls, 0) << "the folder looks empty";
    EXPECT_EQ(FSpDelete(&leftovers), noErr);
    EXPECT_FALSE(fs::exists(path("Leftovers")));

    writeFile("Kept/.gone.rwfinfo", std::string(32, '\0'));
    // Hidden but not a sidecar, so it keeps the folder busy. The check after it makes sure the
    // stray sidecar is not removed before that is known.
    writeFile("Kept/.hidden", "x");
    FSSpec kept = specOf("Kept");
    EXPECT_EQ(FSpDelete(&kept), fBsyErr);
    EXPECT_TRUE(fs::exists(path("Kept/.gone.rwfinfo"))) << "nothing is removed from a folder that stays";
}

TEST_F(FilesTest, UntypedFileAnswersZeros)
{
    writeFile("plain.txt", "x");
    FSSpec spec = specOf("plain.txt");
    FInfo info{};
    // A value that is not zero beforehand, to show that the call writes zeros instead of leaving
    // the record alone.
    info.fdType = 1;
    ASSERT_EQ(FSpGetFInfo(&spec, &info), noErr);
    EXPECT_EQ(info.fdType, 0u);
    EXPECT_EQ(info.fdCreator, 0u);
}

// The file manager treats a symbolic link as an alias file. Its Finder information belongs to the
// link, not the target, and goes into a sidecar beside the link.
TEST_F(FilesTest, AliasFileKeepsItsInfoInASidecarThatEnumerationHides)
{
    writeFile("target", "t");
    fs::create_symlink(path("target"), path("link"));
    FSSpec link = specOf("link");
    FInfo info{};
    ASSERT_EQ(FSpGetFInfo(&link, &info), noErr);
    EXPECT_TRUE(info.fdFlags & kIsAlias);
    info.fdType = FOUR_CHAR_CODE("alis");
    ASSERT_EQ(FSpSetFInfo(&link, &info), noErr);
    EXPECT_TRUE(fs::exists(path(".link.rwfinfo")));
    FInfo again{};
    ASSERT_EQ(FSpGetFInfo(&link, &again), noErr);
    EXPECT_EQ(again.fdType, FOUR_CHAR_CODE("alis"));

    // Enumerating the folder shows the two files and never the sidecar.
    EXPECT_EQ(catalogueNames(specOf("target")), (std::vector<std::string>{"link", "target"}));

    ASSERT_EQ(FSpDelete(&link), noErr);
    EXPECT_FALSE(fs::exists(path(".link.rwfinfo"))) << "deleting a file takes its sidecar along";
}

// An open file and a folder with contents both answer fBsyErr. Each can be deleted once the cause
// is gone, and a second deletion of the file answers fnfErr.
TEST_F(FilesTest, DeleteRefusesBusyObjects)
{
    writeFile("busy", "x");
    writeFile("full/inside", "x");
    FSSpec busy = specOf("busy");
    SInt16 refNum = open(busy, fsRdPerm);
    EXPECT_EQ(FSpDelete(&busy), fBsyErr);
    close(refNum);
    EXPECT_EQ(FSpDelete(&busy), noErr);
    EXPECT_EQ(FSpDelete(&busy), fnfErr);

    FSSpec full = specOf("full");
    EXPECT_EQ(FSpDelete(&full), fBsyErr);
    FSSpec inside = specOf("full/inside");
    EXPECT_EQ(FSpDelete(&inside), noErr);
    EXPECT_EQ(FSpDelete(&full), noErr);
    EXPECT_FALSE(fs::exists(path("full")));
}

TEST_F(FilesTest, RenameAndMove)
{
    writeFile("Folder/file", "x");
    writeFile("taken", "y");
    FSSpec folder = specOf("Folder");
    FSSpec file = specOf("Folder/file");
    Str255 newName;

    StringToPascal("taken", newName);
    FSSpec taken = specOf("taken");
    // Asks for a name the folder already uses. The rename must be refused with both objects left
    // in place, whereas a bare POSIX rename can replace an existing file.
    StringToPascal("Folder", newName);
    EXPECT_EQ(FSpRename(&taken, newName), dupFNErr);
    EXPECT_TRUE(fs::exists(path("taken")));

    // A colon is the path separator, so it can never be part of a classic name.
    StringToPascal("a:b", newName);
    EXPECT_EQ(FSpRename(&taken, newName), bdNamErr);

    // Renaming a folder keeps its identifier: FSSpec records made inside it still resolve.
    StringToPascal("Renamed", newName);
    ASSERT_EQ(FSpRename(&folder, newName), noErr);
    std::string back;
    // file was made before the rename and holds the folder's identifier, not its name, so it must
    // now lead to the new path.
    EXPECT_EQ(FSSpecToPOSIXPath(&file, &back), noErr);
    EXPECT_EQ(back, path("Renamed/file"));

    // A name with a slash is stored with a colon on POSIX.
    StringToPascal("1/2", newName);
    ASSERT_EQ(FSpRename(&taken, newName), noErr);
    EXPECT_TRUE(fs::exists(path("1:2")));

    // specOf takes POSIX names, so the file is asked for with the colon it has on disk, although
    // its classic name is "1/2".
    FSSpec moved = specOf("1:2");
    FSSpec into = specOf("Renamed");
    ASSERT_EQ(FSpCatMove(&moved, &into), noErr);
    EXPECT_TRUE(fs::exists(path("Renamed/1:2")));
    // A folder cannot be moved into itself, which would cut it off from the tree.
    EXPECT_EQ(FSpCatMove(&into, &into), badMovErr);
}

TEST_F(FilesTest, CreateFolderAndWalkItsCatalogue)
{
    FSSpec spec = specOf("made");
    SInt32 made = 0;
    ASSERT_EQ(FSpDirCreate(&spec, smSystemScript, &made), noErr);
    // On HFS the catalogue identifiers below 16 are reserved, so a new folder must get a higher
    // one.
    EXPECT_GE(made, 16);
    EXPECT_EQ(FSpDirCreate(&spec, smSystemScript, &made), dupFNErr);
    writeFile("made/one", "12345");

    CInfoPBRec pb{};
    Str63 name;
    StringToPascal("one", name);
    pb.hFileInfo.ioNamePtr = name;
    pb.hFileInfo.ioVRefNum = spec.vRefNum;
    pb.hFileInfo.ioDirID = made;
    ASSERT_EQ(PBGetCatInfoSync(&pb), noErr);
    EXPECT_FALSE(pb.hFileInfo.ioFlAttrib & kioFlAttribDirMask);
    EXPECT_EQ(pb.hFileInfo.ioFlLgLen, 5);
    // The file's parent must be the identifier FSpDirCreate gave out, which ties the two calls to
    // the same numbering.
    EXPECT_EQ(pb.hFileInfo.ioFlParID, made);
    EXPECT_GT(pb.hFileInfo.ioFlMdDat, 3'000'000'000u) << "dates are seconds since 1904";

    CInfoPBRec dir{};
    dir.dirInfo.ioVRefNum = spec.vRefNum;
    dir.dirInfo.ioDrDirID = made;
    // Selects the directory by its identifier, with no name given. ioNamePtr stays null because
    // the name is not wanted.
    dir.dirInfo.ioFDirIndex = -1;
    ASSERT_EQ(PBGetCatInfoSync(&dir), noErr);
    EXPECT_EQ(dir.dirInfo.ioDrNmFls, 1);
    EXPECT_EQ(dir.dirInfo.ioDrParID, SInt32(spec.parID));

    HParamBlockRec hpb{};
    hpb.fileParam.ioNamePtr = name;
    hpb.fileParam.ioVRefNum = spec.vRefNum;
    hpb.fileParam.ioDirID = made;
    ASSERT_EQ(PBHGetFInfoSync(&hpb), noErr);
    EXPECT_EQ(hpb.fileParam.ioFlMdDat, pb.hFileInfo.ioFlMdDat);
    // The extra second leaves room for a creation date that comes out slightly later than the
    // modification date.
    EXPECT_LE(hpb.fileParam.ioFlCrDat, hpb.fileParam.ioFlMdDat + 1);
}

TEST_F(FilesTest, VolumeInformation)
{
    // The file need not exist; its record is used for the volume number alone.
    FSSpec spec = specOf("x");
    Str31 name;
    HParamBlockRec pb{};
    pb.volumeParam.ioNamePtr = name;
    pb.volumeParam.ioVRefNum = spec.vRefNum;
    // A negative index makes ioVRefNum decide which volume is meant, instead of a position in the
    // list of volumes.
    pb.volumeParam.ioVolIndex = -1;
    ASSERT_EQ(PBHGetVInfoSync(&pb), noErr);
    EXPECT_EQ(PascalToString(name), "tmp");
    EXPECT_EQ(pb.volumeParam.ioVFSID, 0) << "a local disk";

    HParamBlockRec missing{};
    missing.volumeParam.ioVRefNum = -32000;
    missing.volumeParam.ioVolIndex = -1;
    EXPECT_EQ(PBHGetVInfoSync(&missing), nsvErr);
}

// Tests of callers that check for vanished network volumes make the disk look like one.
TEST_F(FilesTest, SimulatedVolumes)
{
    writeFile("project.rwp", "x");
    FSSpec spec = specOf("project.rwp");
    HParamBlockRec pb{};
    pb.volumeParam.ioVRefNum = spec.vRefNum;
    pb.volumeParam.ioVolIndex = -1;

    // As the checks show, the first value appears as ioVFSID, the second is the answer of
    // PBHGetVInfoSync and the third the answer of opening a file on the volume.
    Platform::SimulateVolume(spec.vRefNum, VolumeSimulation{1, noErr, ioErr});
    ASSERT_EQ(PBHGetVInfoSync(&pb), noErr);
    EXPECT_EQ(pb.volumeParam.ioVFSID, 1) << "looks like a network volume";
    SInt16 refNum = 0;
    EXPECT_EQ(FSpOpenDF(&spec, fsRdPerm, &refNum), ioErr) << "whose server does not answer";

    Platform::SimulateVolume(spec.vRefNum, VolumeSimulation{0, nsvErr, noErr});
    EXPECT_EQ(PBHGetVInfoSync(&pb), nsvErr) << "the volume has gone";

    // Has to come before the last checks, which expect the real disk again, and keeps the
    // simulation from reaching later tests on the same volume.
    Platform::ClearVolumeSimulations();
    ASSERT_EQ(PBHGetVInfoSync(&pb), noErr);
    EXPECT_EQ(pb.volumeParam.ioVFSID, 0);
    SInt16 reader = open(spec, fsRdPerm);
    close(reader);
}

// --- references and aliases ---------------------------------------------------------------

TEST_F(FilesTest, ReferencesGiveTheLongUnicodeName)
{
    std::string longName = "Sample \xE2\x80\x94 " + std::string(70, 'x') + ".ab1";
    writeFile(longName, "abc");
    FSSpec spec = specOf(longName);
    FSRef ref;
    ASSERT_EQ(FSpMakeFSRef(&spec, &ref), noErr);
    FSCatalogInfo info;
    HFSUniStr255 name;
    FSSpec back;
    FSRef parent;
    ASSERT_EQ(FSGetCatalogInfo(&ref, kFSCatInfoGettableInfo, &info, &name, &back, &parent), noErr);
    EXPECT_EQ(UTF16ToUTF8(std::u16string(reinterpret_cast<const char16_t*>(name.unicode), name.length)), longName);
    EXPECT_EQ(info.dataLogicalSize, 3u);
    EXPECT_EQ(info.parentDirID, UInt32(spec.parID));
    EXPECT_EQ(std::memcmp(&back, &spec, sizeof spec), 0);

    UInt8 buffer[1024];
    ASSERT_EQ(FSRefMakePath(&parent, buffer, sizeof buffer), noErr);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer)), root);
    // Four bytes cannot hold the path, so the call must refuse instead of writing a shortened one.
    EXPECT_EQ(FSRefMakePath(&ref, buffer, 4), paramErr);

    FSRef viaPath;
    Boolean folder = true;
    ASSERT_EQ(FSPathMakeRef(reinterpret_cast<const UInt8*>(path(longName).c_str()), &viaPath, &folder), noErr);
    EXPECT_FALSE(folder);
    // One reference came from an FSSpec and the other from a path; they must still compare as the
    // same file.
    EXPECT_EQ(FSCompareFSRefs(&ref, &viaPath), noErr);
    EXPECT_EQ(FSCompareFSRefs(&ref, &parent), errFSRefsDifferent);

    FSRef garbage{};
    EXPECT_EQ(FSGetCatalogInfo(&garbage, kFSCatInfoNodeFlags, &info, nullptr, nullptr, nullptr), errFSBadFSRef);
    FSSpec missing = specOf("not-there");
    EXPECT_EQ(FSpMakeFSRef(&missing, &ref), fnfErr);
}

TEST_F(FilesTest, AliasFilesResolveThroughChains)
{
    writeFile("real", "r");
    fs::create_symlink(path("real"), path("first"));
    fs::create_symlink("first", path("second"));  // relative link
    // These two links point at each other, so following them never reaches a file. Resolving has
    // to give up with fnfErr, the same answer as for a dangling link.
    fs::create_symlink(path("loop-b"), path("loop-a"));
    fs::create_symlink(path("loop-a"), path("loop-b"));
    fs::create_symlink(path("gone"), path("dangling"));

    struct {
        const char* name;
        const char* start;
        // When false, one link is followed and the result may itself be a link: "second" then
        // resolves to "first" instead of "real".
        Boolean chains;
        OSErr expected;
        const char* resolves;
        bool aliased;
    } const table[] = {
        {"PlainFile", "real", true, noErr, "real", false},
        {"OneLink", "first", true, noErr, "real", true},
        {"Chain", "second", true, noErr, "real", true},
        {"ChainOneStep", "second", false, noErr, "first", true},
        {"Loop", "loop-a", true, fnfErr, nullptr, false},
        {"Dangling", "dangling", true, fnfErr, nullptr, false},
    };
    for (const auto& row : table) {
        FSSpec spec = specOf(row.start);
        // folder starts as true so that a call that never sets it is noticed, since no target here
        // is a folder.
        Boolean folder = true, aliased = false;
        EXPECT_EQ(ResolveAliasFile(&spec, row.chains, &folder, &aliased), row.expected) << row.name;
        if (row.resolves) {
            std::string back;
            FSSpecToPOSIXPath(&spec, &back);
            EXPECT_EQ(back, path(row.resolves)) << row.name;
            EXPECT_EQ(bool(aliased), row.aliased) << row.name;
            EXPECT_FALSE(folder) << row.name;
        }
    }
}

TEST_F(FilesTest, AliasRecordsFromSpecsAndFullPaths)
{
    writeFile("Data/Report", "x");
    FSSpec report = specOf("Data/Report");
    AliasHandle alias = nullptr;
    ASSERT_EQ(NewAlias(nullptr, &report, &alias), noErr);
    FSSpec target{};
    // Preset to true, so that the false expected for an unmoved target must come from the call.
    Boolean changed = true;
    EXPECT_EQ(ResolveAlias(nullptr, alias, &target, &changed), noErr);
    EXPECT_FALSE(changed);
    EXPECT_EQ(std::memcmp(&target, &report, sizeof report), 0);
    // The test owns the alias handle and releases it before the same variable receives the next
    // one.
    DisposeHandle(alias);

    // A minimal alias of a file that does not exist yet resolves with fnfErr and a usable spec.
    std::string full = "tmp:" + fs::path(root).filename().string() + ":Data:Later";
    // The path is passed as a length and plain characters, not as a Pascal string. Its folder Data
    // exists and only the leaf is missing, which is why resolving answers fnfErr and still gives a
    // usable record.
    ASSERT_EQ(NewAliasMinimalFromFullPath(SInt16(full.size()), full.data(), nullptr, nullptr, &alias), noErr);
    EXPECT_EQ(ResolveAlias(nullptr, alias, &target, nullptr), fnfErr);
    std::string back;
    FSSpecToPOSIXPath(&target, &back);
    EXPECT_EQ(back, path("Data/Later"));
    DisposeHandle(alias);

    // Ten zero bytes are not an alias record, and resolving must recognise that before it relies
    // on their contents.
    Handle junk = NewHandleClear(10);
    EXPECT_EQ(ResolveAlias(nullptr, junk, &target, nullptr), paramErr);
    DisposeHandle(junk);
}

// --- result codes -------------------------------------------------------------------------

TEST(FileErrors, ErrnoMapsToClassicCodes)
{
    // Several errno values share one classic code: a full disk and an exhausted quota both give
    // dskFulErr, EACCES and EPERM both permErr, EBUSY and ENOTEMPTY both fBsyErr. The mapping
    // therefore cannot be reversed.
    struct {
        int errnoValue;
        OSErr expected;
    } const table[] = {
        {0, noErr},          {ENOENT, fnfErr},      {EEXIST, dupFNErr},     {ENOSPC, dskFulErr},
        {EDQUOT, dskFulErr}, {EIO, ioErr},          {ENAMETOOLONG, bdNamErr}, {EACCES, permErr},
        {EPERM, permErr},    {EROFS, wPrErr},       {EBUSY, fBsyErr},       {ENOMEM, memFullErr},
        {EMFILE, tmfoErr},   {ENOTDIR, dirNFErr},   {ENOTEMPTY, fBsyErr},   {EXDEV, diffVolErr},
        {EBADF, rfNumErr},   {EINVAL, paramErr},    {EISDIR, notAFileErr},  {EPROTO, ioErr},
    };
    for (const auto& row : table)
        EXPECT_EQ(OSErrFromErrno(row.errnoValue), row.expected) << "errno " << row.errnoValue;
}

}  // namespace
