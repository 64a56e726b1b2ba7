// The resource compiler, the container format and the resource manager's chain, and a check
// that every resource the code names exists in the application's compiled container.
#include "Platform/MacMemory.h"
#include "Platform/PascalStrings.h"
#include "Platform/ResourceContainer.h"
#include "Platform/Resources.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using Platform::CompileResourceSource;
using Platform::ResourceEntry;

// Renders bytes as uppercase hexadecimal, two digits each, so that binary payloads can be compared
// and printed as text.
std::string hex(const std::string& bytes)
{
    std::string out;
    char two[4];
    // Reading through unsigned char keeps bytes from 0x80 up positive. Where char is signed, 0xA4
    // would otherwise widen to FFFFFFA4 and be cut off by the small buffer.
    for (unsigned char c : bytes) {
        std::snprintf(two, sizeof two, "%02X", c);
        out += two;
    }
    return out;
}

// --- the compiler -------------------------------------------------------------------------

struct CompileCase {
    const char* name;
    std::string source;
    ResType type;
    SInt16 id;
    std::string resourceName;
    // A bit set: the row with "purgeable locked" expects 0x30, which is 0x20 for purgeable plus
    // 0x10 for locked.
    UInt8 attributes;
    // Must be in uppercase without spaces, because it is compared with the output of hex.
    std::string payloadHex;
};

class CompilesSource : public testing::TestWithParam<CompileCase> {};

// Compiles one row's source, which must give exactly one resource. The size check is fatal because
// the lines after it index the first entry.
TEST_P(CompilesSource, ToTheExpectedBytes)
{
    const CompileCase& row = GetParam();
    std::vector<ResourceEntry> entries = CompileResourceSource(row.source, "test.rwr");
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].type, row.type);
    EXPECT_EQ(entries[0].id, row.id);
    EXPECT_EQ(entries[0].name, row.resourceName);
    EXPECT_EQ(entries[0].attributes, row.attributes);
    EXPECT_EQ(hex(entries[0].data), row.payloadHex);
}

// Numbers are stored high byte first. In StringList, 0003 is the count, then come 02 6162, 00 and
// 02 6364: the adjacent texts "c" "d" join into one string. In TextForms the two UTF-8 bytes C3 A4
// become the single Mac OS Roman byte 8A, giving 01 8A, then 61 0D 00 for the C string and 00 7A
// for the plain text. That makes seven bytes, and align 4 pads them to eight. The lambda names the
// test instances after their rows.
INSTANTIATE_TEST_SUITE_P(Sources, CompilesSource,
    testing::Values(
        CompileCase{"StringList", "resource 'STR#' 128 \"Names\"\n  \"ab\"\n  \"\"\n  \"c\" \"d\"\nend\n",
                    FOUR_CHAR_CODE("STR#"), 128, "Names", 0, "000302616200026364"},
        CompileCase{"SingleString", "# a comment\nresource 'STR ' -4000\n \"Hi\" # trailing\nend",
                    FOUR_CHAR_CODE("STR "), -4000, "", 0, "024869"},
        CompileCase{"NumbersAndCodes", "resource 'TEST' 1 purgeable locked\n byte 1 0xFF\n word -2 0x1234\n long 7\n type '\\xA4GEL'\nend",
                    FOUR_CHAR_CODE("TEST"), 1, "", 0x30, "01FFFFFE123400000007A447454C"},
        CompileCase{"TextForms", "resource 'TEXT' 2\n pstring \"\xC3\xA4\"\n cstring \"a\\r\"\n text \"\\x00z\"\n align 4\nend",
                    FOUR_CHAR_CODE("TEXT"), 2, "", 0, "018A610D00007A00"},
        CompileCase{"RectPointHex", "resource 'RECT' 3\n rect 1 2 3 4\n point -1 5\n hex 0a0B \"cc\"\nend",
                    FOUR_CHAR_CODE("RECT"), 3, "", 0, "0001000200030004FFFF00050A0BCC"},
        CompileCase{"SectionSignType", "resource '\\xA4" "DAZ' 128\n long 0xA4365072\nend",
                    FOUR_CHAR_CODE("\xA4" "DAZ"), 128, "", 0, "A4365072"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ResourceCompiler, FaultsNameFileAndLine)
{
    struct {
        const char* name;
        std::string source;
        std::string message;
    } const table[] = {
        {"NoResourceKeyword", "byte 1", "bad.rwr:1: expected 'resource'"},
        {"ShortCode", "resource 'STR' 1\nend", "bad.rwr:1: a four-character code must have exactly four characters, not 3"},
        {"IdOutOfRange", "resource 'TEST' 40000\nend", "bad.rwr:1: resource id 40000 is outside -32768 to 32767"},
        {"Unclosed", "\nresource 'TEST' 1\n byte 1\n", "bad.rwr:2: resource is not closed with 'end'"},
        {"Twice", "resource 'TEST' 1\nend\nresource 'TEST' 1\nend", "bad.rwr:3: resource 'TEST' 1 is defined twice"},
        {"ByteTooBig", "resource 'TEST' 1\n byte 256\nend", "bad.rwr:2: 256 does not fit in 1 byte(s)"},
        {"UnknownDirective", "resource 'TEST' 1\n quad 1\nend", "bad.rwr:2: unknown directive 'quad'"},
        {"Unterminated", "resource 'STR#' 1\n \"abc\nend", "bad.rwr:2: unterminated text"},
        {"OutsideMacRoman", "resource 'STR ' 1\n \"\xD0\x96\"\nend", "bad.rwr:2: text has a character outside Mac OS Roman: \"\xD0\x96\""},
        {"TooLongForPascal", "resource 'STR ' 1\n \"" + std::string(256, 'x') + "\"\nend", "bad.rwr:3: a Pascal string holds at most 255 bytes, this one has 256"},
        {"TwoTextsInSTR", "resource 'STR ' 1\n \"a\"\n \"b\"\nend", "bad.rwr:4: a 'STR ' resource holds exactly one text"},
        {"OddHex", "resource 'TEST' 1\n hex ABC\nend", "bad.rwr:2: hex needs an even number of hexadecimal digits"},
        {"BadEscape", "resource 'STR ' 1\n \"\\q\"\nend", "bad.rwr:2: unknown escape \\q"},
        {"NotANumber", "resource 'TEST' 1\n word 12z\nend", "bad.rwr:2: not a number: 12z"},
        {"LeadingZeroIsDecimal", "resource 'TEST' 1\n byte 0400\nend", "bad.rwr:2: 0400 does not fit in 1 byte(s)"},
        {"UnknownAttribute", "resource 'TEST' 1 sticky\nend", "bad.rwr:1: unknown resource attribute 'sticky'"},
    };
    // ADD_FAILURE does not stop the loop, so a source that compiles by mistake is reported by name
    // and the remaining rows still run.
    for (const auto& row : table) {
        try {
            CompileResourceSource(row.source, "bad.rwr");
            ADD_FAILURE() << row.name << ": no error";
        } catch (const Platform::ResourceSourceError& error) {
            EXPECT_EQ(std::string(error.what()), row.message) << row.name;
        }
    }
}

// --- the container ------------------------------------------------------------------------

std::vector<ResourceEntry> sampleEntries()
{
    // Two entries with known contents. The container tests rely on their order: the string list is
    // entry 0 and "Seven" is entry 1.
    return CompileResourceSource("resource 'STR#' 1 \"List\"\n \"one\"\n \"two\"\nend\n"
                                 "resource 'DATA' 7 \"Seven\"\n long 7\nend\n",
                                 "sample.rwr");
}

TEST(ResourceContainerFormat, RoundTrips)
{
    // The second entry is the one examined, which also shows that entries come back in the order
    // they were written and that the first one's length did not shift the data of the next.
    std::string bytes = Platform::WriteResourceContainer(sampleEntries());
    auto parsed = Platform::ParseResourceContainer(bytes);
    ASSERT_TRUE(parsed);
    ASSERT_EQ(parsed->size(), 2u);
    EXPECT_EQ((*parsed)[1].name, "Seven");
    EXPECT_EQ(hex((*parsed)[1].data), "00000007");
    EXPECT_EQ(bytes.substr(0, 4), "RWRF");
}

TEST(ResourceContainerFormat, RefusesDamagedContainers)
{
    const std::string good = Platform::WriteResourceContainer(sampleEntries());
    // Applies one change to a fresh copy of the intact container, so the rows do not affect each
    // other.
    auto damaged = [&](auto change) {
        std::string bytes = good;
        change(bytes);
        return bytes;
    };
    // The offsets follow the container's layout: a 12-byte header, then entries of 20 bytes, so
    // entry 0 starts at 12 and entry 1 at 32. Setting byte 8 to 7F turns the count 00000002 into
    // 7F000002, which is 2130706434. Byte 12 + 12 is the top of entry 0's data offset, and copying
    // six bytes from 12 to 32 gives entry 1 the type and id of entry 0. Dropping the last byte
    // cuts into the data of entry 1.
    struct {
        const char* name;
        std::string bytes;
        std::string problem;
    } const table[] = {
        {"Empty", "", "not a resource container (bad magic)"},
        {"BadMagic", damaged([](std::string& b) { b[0] = 'X'; }), "not a resource container (bad magic)"},
        {"NewerVersion", damaged([](std::string& b) { b[5] = 2; }), "resource container version 2 is not supported"},
        {"HugeCount", damaged([](std::string& b) { b[8] = '\x7F'; }), "entry table of 2130706434 entries runs past the end of the file"},
        {"Truncated", good.substr(0, good.size() - 1), "entry 1 points past the end of the file"},
        {"DataOffsetPastEnd", damaged([](std::string& b) { b[12 + 12] = '\x7F'; }), "entry 0 points past the end of the file"},
        {"DuplicateEntry", damaged([](std::string& b) { b.replace(32, 6, b.substr(12, 6)); }), "entry 1 repeats a type and id"},
    };
    for (const auto& row : table) {
        // A new string per row, so a message left by the previous row cannot satisfy this one.
        std::string problem;
        EXPECT_FALSE(Platform::ParseResourceContainer(row.bytes, &problem)) << row.name;
        EXPECT_EQ(problem, row.problem) << row.name;
    }
}

// --- the manager --------------------------------------------------------------------------

class ResourceChain : public testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/rwres-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        folder = pattern;
        // The chain of open files is shared by the whole process, so a test has to start by
        // emptying it.
        Platform::CloseAllResourceFiles();
    }
    void TearDown() override
    {
        // Files left open here would remain in the chain for whichever test runs next.
        Platform::CloseAllResourceFiles();
        fs::remove_all(folder);
    }

    // Compiles the source, appends the ready-made entries and writes the result into the folder.
    // The extra entries allow contents that the source language would not produce, such as a
    // damaged string list.
    std::string container(const std::string& name, const std::string& source, std::vector<ResourceEntry> extra = {})
    {
        std::string path = folder + "/" + name;
        std::vector<ResourceEntry> entries = CompileResourceSource(source, name);
        entries.insert(entries.end(), extra.begin(), extra.end());
        // The stream is a temporary that closes at the end of this statement, so the bytes are on
        // disk before the path is returned.
        std::ofstream(path, std::ios::binary) << Platform::WriteResourceContainer(entries);
        return path;
    }

    // A new file in the folder with an empty resource part, opened for writing on top.
    ResFileRefNum createForWriting(const std::string& name, FSSpec& spec)
    {
        // The file does not exist yet. The conversion answers fnfErr in that case but still fills
        // in the spec, which is what the create call needs.
        FSSpecFromPOSIXPath(folder + "/" + name, &spec);
        FSpCreateResFile(&spec, 0, FOUR_CHAR_CODE("PREF"), smSystemScript);
        return FSpOpenResFile(&spec, fsRdWrPerm);
    }

    // Opens a container for reading and makes it current, or returns -1 with the reason in
    // ResError. A missing file is let through the conversion so that FSpOpenResFile is the one to
    // report it.
    ResFileRefNum openOnTop(const std::string& path)
    {
        FSSpec spec;
        OSErr error = FSSpecFromPOSIXPath(path, &spec);
        EXPECT_TRUE(error == noErr || error == fnfErr) << path;
        return FSpOpenResFile(&spec, fsRdPerm);
    }

    std::string folder;
};

TEST_F(ResourceChain, SearchesFromTheCurrentFileDown)
{
    // Id 1 will exist in both files and id 2 in this one alone. The first therefore tells which
    // file won a lookup, the second whether the search went on to a lower file.
    ResFileRefNum app = Platform::OpenApplicationResources(container("app.rwres",
        "resource 'STR ' 1 \"Greeting\"\n \"app\"\nend\n"
        "resource 'STR ' 2\n \"only in app\"\nend\n"
        "resource 'STR#' 10\n \"first\"\n \"second\"\nend\n"));
    ASSERT_GT(app, 0);
    EXPECT_EQ(CurResFile(), app);
    ResFileRefNum document = openOnTop(container("doc.rwres", "resource 'STR ' 1\n \"document\"\nend\n"));
    ASSERT_GT(document, 0);
    EXPECT_EQ(CurResFile(), document) << "opening a file makes it current";

    StringHandle greeting = GetString(1);
    ASSERT_NE(greeting, nullptr);
    EXPECT_EQ(PascalToString(*greeting), "document") << "the newest file wins";
    // A StringHandle and a Handle refer to the same kind of block, so the cast changes the type
    // and nothing else.
    EXPECT_EQ(HomeResFile(reinterpret_cast<Handle>(greeting)), document);
    ASSERT_NE(GetString(2), nullptr) << "GetResource searches the files below";
    // The document is current and has no 'STR ' 2, so the one-level lookup fails for an id that
    // GetString has just found.
    EXPECT_EQ(Get1Resource(FOUR_CHAR_CODE("STR "), 2), nullptr) << "Get1Resource stays in the current file";
    EXPECT_EQ(ResError(), resNotFound);

    // Making the lower file current takes the document out of the search while leaving it open.
    UseResFile(app);
    EXPECT_EQ(CurResFile(), app);
    StringHandle fromApp = GetString(1);
    EXPECT_EQ(PascalToString(*fromApp), "app") << "files above the current one are not searched";

    // No open file has this reference number; the failure must be reported without disturbing the
    // current file.
    UseResFile(999);
    EXPECT_EQ(ResError(), resFNotFound);
    EXPECT_EQ(CurResFile(), app) << "a failed UseResFile changes nothing";

    // The document must be current again, or closing it would not show the step down to the file
    // below.
    UseResFile(document);
    CloseResFile(document);
    EXPECT_EQ(CurResFile(), app) << "closing the current file makes the one below current";
    EXPECT_FALSE(IsValidHandle(reinterpret_cast<Handle>(greeting))) << "closing a file disposes its resources";
    // The reference is no longer valid after the first close, so a second one is an error and not
    // a silent success.
    CloseResFile(document);
    EXPECT_EQ(ResError(), resFNotFound);
}

TEST_F(ResourceChain, HandlesAreSharedUntilReleased)
{
    ASSERT_GT(Platform::OpenApplicationResources(container("app.rwres", "resource 'DATA' 5 \"Five\" purgeable\n long 5\nend\n")), 0);
    Handle first = GetResource(FOUR_CHAR_CODE("DATA"), 5);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(ResError(), noErr);
    // A second lookup answers the handle already loaded. Callers therefore share one block, and a
    // release by one of them invalidates it for the others.
    EXPECT_EQ(GetResource(FOUR_CHAR_CODE("DATA"), 5), first);
    EXPECT_TRUE(HGetState(first) & kHandleIsResourceMask);
    // The source holds a single long, hence four bytes.
    EXPECT_EQ(GetResourceSizeOnDisk(first), 4);
    EXPECT_EQ(GetResAttrs(first), resPurgeable);

    ResID id = 0;
    ResType type = 0;
    Str255 name;
    GetResInfo(first, &id, &type, name);
    EXPECT_EQ(id, 5);
    EXPECT_EQ(type, FOUR_CHAR_CODE("DATA"));
    EXPECT_EQ(PascalToString(name), "Five");

    Str255 lookup;
    // The stored name is "Five"; the lookup uses the opposite case for each letter.
    StringToPascal("fIVE", lookup);
    EXPECT_EQ(GetNamedResource(FOUR_CHAR_CODE("DATA"), lookup), first) << "names compare without case";

    ReleaseResource(first);
    EXPECT_EQ(ResError(), noErr);
    EXPECT_FALSE(IsValidHandle(first));
    // Releasing freed the memory but not the entry in the file, so the resource can be loaded
    // again. The new handle is not compared with the old one, because the allocator may reuse an
    // address.
    Handle second = GetResource(FOUR_CHAR_CODE("DATA"), 5);
    ASSERT_NE(second, nullptr);

    // Detaching cuts the link to the file and leaves the block alive. From here the caller owns
    // it, which is why it is freed with DisposeHandle below.
    DetachResource(second);
    EXPECT_FALSE(HGetState(second) & kHandleIsResourceMask);
    ReleaseResource(second);
    EXPECT_EQ(ResError(), resNotFound) << "a detached handle is no longer a resource";
    DisposeHandle(second);

    // With the previous handle detached, the lookup loads the resource afresh.
    Handle third = GetResource(FOUR_CHAR_CODE("DATA"), 5);
    DisposeHandle(third);  // misuse: disposed instead of released
    Handle fourth = GetResource(FOUR_CHAR_CODE("DATA"), 5);
    ASSERT_NE(fourth, nullptr);
    // Validity is tested instead of inequality with the third handle, since a new block may land
    // at the same address.
    EXPECT_TRUE(IsValidHandle(fourth)) << "a disposed resource handle is never handed out again";
}

TEST_F(ResourceChain, IndexedStringsAndCounts)
{
    // A damaged list: it claims three strings, but the second runs past the end.
    ResourceEntry damaged;
    damaged.type = FOUR_CHAR_CODE("STR#");
    damaged.id = 12;
    // The bytes are a count of 3, the string "a" with length 1, then a length of 5 followed by a
    // single byte. The explicit size 6 is needed because the first byte is zero and would end a C
    // string. The literal is split so that the letters a and b are not read as further hexadecimal
    // digits of the escapes.
    damaged.data = std::string("\x00\x03\x01" "a\x05" "b", 6);
    ASSERT_GT(Platform::OpenApplicationResources(container("app.rwres",
        "resource 'STR#' 10\n \"first\"\n \"second\"\nend\n"
        "resource 'STR#' 11\n \"other\"\nend\n", {damaged})), 0);
    // Indexes count from 1, so 0 is refused just like 3 in a list of two. In list 12 the first
    // string is still readable, but neither the broken second one nor the third behind it can be
    // reached.
    struct {
        short list;
        short index;
        const char* text;
        OSErr error;
    } const table[] = {
        {10, 1, "first", noErr}, {10, 2, "second", noErr}, {10, 3, "", resNotFound}, {10, 0, "", resNotFound},
        {11, 1, "other", noErr}, {99, 1, "", resNotFound}, {12, 1, "a", noErr},      {12, 2, "", resNotFound},
        {12, 3, "", resNotFound},
    };
    for (const auto& row : table) {
        Str255 text;
        // Filling the buffer first shows that a failed lookup empties the text instead of leaving
        // the old contents.
        StringToPascal("junk", text);
        GetIndString(text, row.list, row.index);
        EXPECT_EQ(PascalToString(text), row.text) << row.list << "," << row.index;
        EXPECT_EQ(ResError(), row.error) << row.list << "," << row.index;
    }
    // Lists 10, 11 and the damaged 12 all count, as counting does not look at their contents.
    EXPECT_EQ(CountResources(FOUR_CHAR_CODE("STR#")), 3);
    EXPECT_EQ(Count1Resources(FOUR_CHAR_CODE("STR ")), 0);
    // Resource indexes also start at 1, so index 2 is list 11 and index 4 lies past the three
    // lists. GetResInfo takes null for results that are not wanted.
    Handle second = GetIndResource(FOUR_CHAR_CODE("STR#"), 2);
    ResID id = 0;
    GetResInfo(second, &id, nullptr, nullptr);
    EXPECT_EQ(id, 11);
    EXPECT_EQ(GetIndResource(FOUR_CHAR_CODE("STR#"), 4), nullptr);
}

TEST_F(ResourceChain, OpeningFailures)
{
    std::string plain = folder + "/plain.txt";
    std::ofstream(plain) << "no resource part";
    EXPECT_EQ(openOnTop(plain), -1);
    EXPECT_EQ(ResError(), eofErr) << "a file without a resource part";
    // The resource part of a file lives beside it under a hidden name: a dot, the file's name and
    // .rwrsrc. Creating one with bad contents changes the error from "none there" to "unreadable".
    std::ofstream(folder + "/.plain.txt.rwrsrc") << "not a container";
    EXPECT_EQ(openOnTop(plain), -1);
    EXPECT_EQ(ResError(), mapReadErr) << "a damaged resource part";
    EXPECT_EQ(openOnTop(folder + "/missing.rwres"), -1);
    EXPECT_EQ(ResError(), fnfErr);
    // The failed opens added nothing to the chain, so this lookup reports that no file is open and
    // not that the resource is missing.
    EXPECT_EQ(GetResource(FOUR_CHAR_CODE("STR "), 1), nullptr);
    EXPECT_EQ(ResError(), resFNotFound) << "no resource file is open";
    FSSpec spec;
    FSSpecFromPOSIXPath(container("ro.rwres", "resource 'X   ' 1\nend\n"), &spec);
    // The file is a container itself and not a file with a resource part beside it, and such a
    // container opens for reading alone.
    EXPECT_EQ(FSpOpenResFile(&spec, fsRdWrPerm), -1);
    EXPECT_EQ(ResError(), permErr) << "containers are read-only";
}

// --- writable resource files ---------------------------------------------------------------

// The ambiguity-set file workflow: give a file a resource part, replace one resource, read it
// back in a later session.
TEST_F(ResourceChain, CreateAddReplaceAndReadBack)
{
    constexpr ResType kAmbi = FOUR_CHAR_CODE("AMBI");
    FSSpec spec;
    // fnfErr is the wanted answer here: the file is absent, yet the spec is filled in and can be
    // used to create it.
    ASSERT_EQ(FSSpecFromPOSIXPath(folder + "/Set", &spec), fnfErr);
    // The creator code comes before the type code, so the second one is read back as fdType.
    FSpCreateResFile(&spec, FOUR_CHAR_CODE("\xA4" "DAZ"), FOUR_CHAR_CODE("\xA4" "Amb"), smSystemScript);
    ASSERT_EQ(ResError(), noErr);
    FInfo info;
    ASSERT_EQ(FSpGetFInfo(&spec, &info), noErr);
    EXPECT_EQ(info.fdType, FOUR_CHAR_CODE("\xA4" "Amb"));
    // Creating a resource part where one already exists is refused, which protects the contents
    // from being replaced by an empty one.
    FSpCreateResFile(&spec, 0, 0, smSystemScript);
    EXPECT_EQ(ResError(), dupFNErr);

    ResFileRefNum file = FSpOpenResFile(&spec, fsRdWrPerm);
    ASSERT_GT(file, 0);
    // In an empty file the search for a free id starts at 128.
    EXPECT_EQ(Unique1ID(kAmbi), 128);
    Handle set = NewHandleClear(452);
    (*set)[0] = 'A';
    // A successful add gives the handle to the file. The test does not dispose of it afterwards;
    // the close takes care of it.
    AddResource(set, kAmbi, 1001, nullptr);
    ASSERT_EQ(ResError(), noErr);
    EXPECT_EQ(Get1Resource(kAmbi, 1001), set) << "an added handle is the resource";
    Handle duplicate = NewHandle(4);
    AddResource(duplicate, kAmbi, 1001, nullptr);
    EXPECT_EQ(ResError(), addResFailed);
    // The refused add left this handle with the caller, who must free it.
    DisposeHandle(duplicate);
    // No UpdateResFile comes first: closing writes the added resource out by itself, as the next
    // session shows.
    CloseResFile(file);
    ASSERT_EQ(ResError(), noErr);

    // Replace it: remove, then add a new one, as the ambiguity store does.
    file = FSpOpenResFile(&spec, fsRdWrPerm);
    Handle old = Get1Resource(kAmbi, 1001);
    ASSERT_NE(old, nullptr);
    EXPECT_EQ(GetHandleSize(old), 452);
    EXPECT_EQ((*old)[0], 'A');
    // Removal must come before the new add, because a type and id already in use is refused with
    // addResFailed. It also turns the handle into ordinary memory, so the caller has to dispose of
    // it.
    RemoveResource(old);
    ASSERT_EQ(ResError(), noErr);
    EXPECT_FALSE(HGetState(old) & kHandleIsResourceMask);
    DisposeHandle(old);
    EXPECT_EQ(Get1Resource(kAmbi, 1001), nullptr);
    Handle replacement = NewHandleClear(452);
    (*replacement)[0] = 'B';
    AddResource(replacement, kAmbi, 1001, nullptr);
    // Writes the changes while the file stays open, so errors can be checked before the close.
    UpdateResFile(file);
    ASSERT_EQ(ResError(), noErr);
    CloseResFile(file);

    file = FSpOpenResFile(&spec, fsRdPerm);
    Handle back = Get1Resource(kAmbi, 1001);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ((*back)[0], 'B');
    // Exactly one resource is left, so the replaced one was really dropped from the file and not
    // just hidden.
    EXPECT_EQ(Count1Resources(kAmbi), 1);

    // A read-only file refuses every change.
    Handle extra = NewHandle(1);
    // The handle remains the caller's after this refusal too, and is disposed of below.
    AddResource(extra, kAmbi, 5, nullptr);
    EXPECT_EQ(ResError(), resAttrErr);
    ChangedResource(back);
    EXPECT_EQ(ResError(), resAttrErr);
    RemoveResource(back);
    EXPECT_EQ(ResError(), resAttrErr);
    DisposeHandle(extra);
    CloseResFile(file);

    HParamBlockRec pb{};
    Str63 name;
    StringToPascal("Set", name);
    // The parameter block identifies the file by volume, folder and name, taken here from the spec
    // and a separate Pascal string.
    pb.fileParam.ioNamePtr = name;
    pb.fileParam.ioVRefNum = spec.vRefNum;
    pb.fileParam.ioDirID = spec.parID;
    ASSERT_EQ(PBHGetFInfoSync(&pb), noErr);
    // The payload alone is 452 bytes; the container's header and entry table come on top.
    EXPECT_GT(pb.fileParam.ioFlRLgLen, 452) << "the resource part's length";
    EXPECT_EQ(pb.fileParam.ioFlLgLen, 0) << "the data part is untouched";
}

TEST_F(ResourceChain, ChangesSurviveReleaseAndTravelWithTheFile)
{
    FSSpec spec;
    ResFileRefNum file = createForWriting("Prefs", spec);
    ASSERT_GT(file, 0);
    Handle alias = NewHandle(3);
    // Three bytes without a terminator: the size of the handle is the length of the contents.
    std::memcpy(*alias, "old", 3);
    Str255 name;
    StringToPascal("Vector database", name);
    AddResource(alias, FOUR_CHAR_CODE("alis"), 128, name);
    CloseResFile(file);

    file = FSpOpenResFile(&spec, fsRdWrPerm);
    Handle h = GetNamedResource(FOUR_CHAR_CODE("alis"), name);
    ASSERT_NE(h, nullptr);
    // Resizing may move the block, so the pointer is taken from the handle again for the copy
    // instead of being kept from before.
    SetHandleSize(h, 5);
    std::memcpy(*h, "newer", 5);
    // Marks the edited bytes for writing. This has to come before the release, which frees the
    // block.
    ChangedResource(h);
    EXPECT_TRUE(GetResAttrs(h) & resChanged);
    ReleaseResource(h);  // the change is kept for the update
    // The null name means "leave it as it is"; the stored name is checked after the rename. The
    // next call must already look for id 129.
    SetResInfo(Get1Resource(FOUR_CHAR_CODE("alis"), 128), 129, nullptr);
    ASSERT_EQ(ResError(), noErr);
    SetResAttrs(Get1Resource(FOUR_CHAR_CODE("alis"), 129), resPurgeable);
    // The renumbering freed 128, so it is the first free id again.
    EXPECT_EQ(Unique1ID(FOUR_CHAR_CODE("alis")), 128);
    CloseResFile(file);

    // Renaming the file carries its resource part along.
    Str255 newName;
    StringToPascal("Prefs renamed", newName);
    ASSERT_EQ(FSpRename(&spec, newName), noErr);
    // The hidden part is named after its file, so a rename that left it behind would separate the
    // resources from their owner.
    EXPECT_FALSE(fs::exists(folder + "/.Prefs.rwrsrc"));
    FSSpec renamed;
    ASSERT_EQ(FSSpecFromPOSIXPath(folder + "/Prefs renamed", &renamed), noErr);
    file = FSpOpenResFile(&renamed, fsRdPerm);
    ASSERT_GT(file, 0);
    Handle back = Get1Resource(FOUR_CHAR_CODE("alis"), 129);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(std::string(*back, std::size_t(GetHandleSize(back))), "newer");
    // Just the purgeable bit comes back: resChanged describes a loaded resource and is not kept in
    // the file.
    EXPECT_EQ(GetResAttrs(back), resPurgeable);
    Str255 storedName;
    GetResInfo(back, nullptr, nullptr, storedName);
    EXPECT_EQ(PascalToString(storedName), "Vector database");
    EXPECT_EQ(FSpOpenResFile(&renamed, fsRdPerm), file) << "opening again answers the same file";
    CloseResFile(file);

    ASSERT_EQ(FSpDelete(&renamed), noErr);
    EXPECT_FALSE(fs::exists(folder + "/.Prefs renamed.rwrsrc")) << "deleting takes the resource part too";
}

// Disposing of a resource handle instead of releasing it must not leave the resource manager
// holding the dead handle (ChangedResource, DisposeHandle, then UpdateResFile would read the
// freed block). The change marked before the dispose is kept, like a release keeps it.
TEST_F(ResourceChain, DisposedResourceHandlesAreForgotten)
{
    FSSpec spec;
    ResFileRefNum file = createForWriting("Disposed", spec);
    ASSERT_GT(file, 0);
    Handle added = NewHandle(5);
    std::memcpy(*added, "added", 5);
    AddResource(added, FOUR_CHAR_CODE("DATA"), 1, nullptr);
    // At this moment the handle holds the sole copy of the bytes, so they have to be saved before
    // the block is freed.
    DisposeHandle(added);  // before any update wrote its bytes
    Handle kept = NewHandle(4);
    std::memcpy(*kept, "kept", 4);
    AddResource(kept, FOUR_CHAR_CODE("DATA"), 2, nullptr);
    UpdateResFile(file);
    ASSERT_EQ(ResError(), noErr);

    Handle changed = Get1Resource(FOUR_CHAR_CODE("DATA"), 2);
    // UpdateResFile writes resources out without unloading them, so the lookup answers the handle
    // that was added.
    ASSERT_EQ(changed, kept);
    SetHandleSize(changed, 7);
    std::memcpy(*changed, "changed", 7);
    ChangedResource(changed);
    // The resized and marked contents have not been written yet; the final loop expects "changed"
    // and not "kept".
    DisposeHandle(changed);
    EXPECT_EQ(MemError(), noErr);
    EXPECT_EQ(HomeResFile(changed), -1) << "the dead handle is no resource any more";
    UpdateResFile(file);
    ASSERT_EQ(ResError(), noErr);
    CloseResFile(file);

    file = FSpOpenResFile(&spec, fsRdPerm);
    ASSERT_GT(file, 0);
    // Reads both resources in a new session, so the bytes come from the disk and not from handles
    // still in memory.
    for (auto [id, bytes] : {std::pair{1, "added"}, std::pair{2, "changed"}}) {
        Handle back = Get1Resource(FOUR_CHAR_CODE("DATA"), ResID(id));
        ASSERT_NE(back, nullptr) << id;
        EXPECT_EQ(std::string(*back, std::size_t(GetHandleSize(back))), bytes);
    }
    CloseResFile(file);
}

TEST_F(ResourceChain, LockedFilesOpenOnlyForReading)
{
    FSSpec spec;
    FSSpecFromPOSIXPath(folder + "/Locked", &spec);
    FSpCreateResFile(&spec, 0, 0, smSystemScript);
    // The lock can be set only once the file exists, so the create call comes first.
    ASSERT_EQ(FSpSetFLock(&spec), noErr);
    EXPECT_EQ(FSpOpenResFile(&spec, fsRdWrPerm), -1);
    EXPECT_EQ(ResError(), permErr);
    // fsCurPerm asks for whatever access the file allows. Where fsRdWrPerm fails outright, this
    // succeeds, and the refused add shows which access was granted.
    ResFileRefNum file = FSpOpenResFile(&spec, fsCurPerm);
    ASSERT_GT(file, 0);
    Handle h = NewHandle(1);
    AddResource(h, FOUR_CHAR_CODE("TEST"), 1, nullptr);
    EXPECT_EQ(ResError(), resAttrErr) << "fsCurPerm fell back to reading";
    DisposeHandle(h);
    CloseResFile(file);
    // Takes the lock off again before the folder is removed.
    FSpRstFLock(&spec);
}

// --- the application's own container ------------------------------------------------------

std::string applicationContainer() { return std::string(RW_BINARY_DIR) + "/Resources/Readweaver.rwres"; }

TEST(ApplicationResources, BusyCursorFramesExist)
{
    Platform::CloseAllResourceFiles();
    ASSERT_GT(Platform::OpenApplicationResources(applicationContainer()), 0) << applicationContainer();
    Handle animation = GetResource(FOUR_CHAR_CODE("acur"), 600);
    ASSERT_NE(animation, nullptr);
    // The frame count is read from the first bytes, so the size is checked before they are
    // touched.
    ASSERT_GE(GetHandleSize(animation), 4);
    const auto* bytes = reinterpret_cast<const unsigned char*>(*animation);
    int frames = (bytes[0] << 8) | bytes[1];
    // A 4-byte header is followed by 4 bytes per frame, so eight frames would need 36 bytes. The
    // exact match also keeps the reads in the loop within the block.
    ASSERT_EQ(GetHandleSize(animation), 4 + 4 * frames);
    for (int i = 0; i < frames; ++i) {
        // The cursor id fills the first two bytes of a frame's slot, high byte first: frame 0 is
        // read from offsets 4 and 5, frame 1 from 8 and 9.
        ResID cursor = ResID((bytes[4 + 4 * i] << 8) | bytes[5 + 4 * i]);
        Handle frame = GetResource(FOUR_CHAR_CODE("CURS"), cursor);
        ASSERT_NE(frame, nullptr) << "frame " << cursor;
        // A 16 by 16 cursor takes 32 bytes for the image, 32 for the mask and 4 for the hot spot.
        EXPECT_EQ(GetHandleSize(frame), 68) << "image, mask and hot spot";
    }
    Platform::CloseAllResourceFiles();
}

// Every resource that code outside the platform's tests names by a literal type and id must be
// in the application's container: string lists through GetIndString, strings through
// GetString, and GetResource/Get1Resource with a FOUR_CHAR_CODE literal.
TEST(ApplicationResources, EveryReferencedResourceExists)
{
    // Parses the container directly and bypasses the resource manager, so this test neither needs
    // nor changes the chain of open files.
    auto entries = [] {
        std::ifstream in(applicationContainer(), std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        return Platform::ParseResourceContainer(bytes.str());
    }();
    ASSERT_TRUE(entries) << applicationContainer();
    std::set<std::pair<ResType, int>> available;
    for (const ResourceEntry& e : *entries)
        available.insert({e.type, e.id});

    // The three patterns match when the id is a literal number; a call that passes a variable is
    // skipped, since its value cannot be known from the text. The first argument of GetIndString
    // must hold no comma or parenthesis.
    const std::regex indString(R"re(GetIndString\s*\(\s*[^,()]+,\s*(-?\d+)\s*,)re");
    const std::regex string(R"re(\bGetString\s*\(\s*(-?\d+)\s*\))re");
    // The first group captures the code as spelled in the source, including \x escapes and the gap
    // between adjacent literals; the second captures the id.
    const std::regex resource(R"re(Get1?Resource\s*\(\s*FOUR_CHAR_CODE\(\s*"((?:[^"\\]|\\x[0-9A-Fa-f]{2}|"\s*")+)"\s*\)\s*,\s*(-?\d+)\s*\))re");
    auto decodeCode = [](std::string literal) {
        std::string bytes;
        for (std::size_t i = 0; i < literal.size(); ++i) {
            // For \xA4" "DAZ the closing quote is met first. The inner loop stops just before the
            // next quote, the increment steps onto it, and the outer loop moves on to D.
            if (literal[i] == '"') {  // adjacent literals "\xA4" "DAZ"
                while (i + 1 < literal.size() && literal[i + 1] != '"')
                    ++i;
                ++i;
                continue;
            }
            if (literal[i] == '\\' && i + 3 < literal.size() + 1 && literal[i + 1] == 'x') {
                bytes.push_back(static_cast<char>(std::stoi(literal.substr(i + 2, 2), nullptr, 16)));
                // An escape such as \xA4 takes four characters: three are skipped here and the
                // fourth by the loop.
                i += 3;
            } else {
                bytes.push_back(literal[i]);
            }
        }
        return bytes;
    };

    // Collects references in three passes, one per pattern, so the result is grouped by kind of
    // call and not by position in the text. The expected list below has the same order.
    auto referencesIn = [&](const std::string& code) {
        std::vector<std::pair<ResType, int>> found;
        for (std::sregex_iterator it(code.begin(), code.end(), indString), end; it != end; ++it)
            found.emplace_back(FOUR_CHAR_CODE("STR#"), std::stoi((*it)[1]));
        for (std::sregex_iterator it(code.begin(), code.end(), string), end; it != end; ++it)
            found.emplace_back(FOUR_CHAR_CODE("STR "), std::stoi((*it)[1]));
        for (std::sregex_iterator it(code.begin(), code.end(), resource), end; it != end; ++it) {
            std::string bytes = decodeCode((*it)[1]);
            // A resource type is exactly four bytes; other lengths cannot be turned into one.
            if (bytes.size() != 4)
                continue;
            // The first character goes into the highest byte, so "acur" becomes 0x61637572. Going
            // through unsigned char stops a byte like 0xA4 from sign-extending over the others.
            ResType type = (ResType(static_cast<unsigned char>(bytes[0])) << 24) | (ResType(static_cast<unsigned char>(bytes[1])) << 16)
                         | (ResType(static_cast<unsigned char>(bytes[2])) << 8) | ResType(static_cast<unsigned char>(bytes[3]));
            found.emplace_back(type, std::stoi((*it)[2]));
        }
        return found;
    };
    // The scanner itself, on the forms code uses.
    const std::vector<std::pair<ResType, int>> expected = {
        {FOUR_CHAR_CODE("STR#"), 4002}, {FOUR_CHAR_CODE("STR "), -3}, {FOUR_CHAR_CODE("acur"), 600},
        {FOUR_CHAR_CODE("\xA4" "DAZ"), 128}};
    // The call with listId must leave no trace in the result, and the last one checks an escape
    // followed by an adjacent literal.
    EXPECT_EQ(referencesIn("GetIndString(text, 4002, 9); GetString(-3); GetIndString(t, listId, 1);\n"
                           "Get1Resource(FOUR_CHAR_CODE(\"acur\"), 600); GetResource(FOUR_CHAR_CODE(\"\\xA4\" \"DAZ\"), 128);"),
              expected);

    std::vector<std::string> missing;
    int references = 0;
    fs::path root = RW_SOURCE_DIR;
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
        const fs::path& p = it->path();
        std::string leaf = p.filename().string();
        if (it->is_directory() && (leaf.rfind("build", 0) == 0 || leaf[0] == '.')) {
            // Skipping the entry would not be enough, as the iterator would still descend into the
            // folder on its next step.
            it.disable_recursion_pending();
            continue;
        }
        // The path relative to the root lets the tests' own folder be recognised, whose sources
        // name made-up ids, and keeps the messages short.
        std::string relative = fs::relative(p, root).string();
        if (!it->is_regular_file() || (p.extension() != ".cpp" && p.extension() != ".h")
            || relative.rfind("Platform/tests/", 0) == 0)
            continue;
        std::ifstream in(p);
        std::stringstream text;
        text << in.rdbuf();
        std::string code = text.str();
        // A plain substring search sorts out files without a relevant name before the much slower
        // regular expressions run.
        if (code.find("GetIndString") == std::string::npos && code.find("GetString") == std::string::npos
            && code.find("Resource") == std::string::npos)
            continue;
        for (const auto& [type, id] : referencesIn(code)) {
            ++references;
            if (!available.count({type, id})) {
                // Unpacks the type into its four characters, high byte first, with a zero at the
                // end so that it can be appended as a C string.
                char name[5] = {char(type >> 24), char(type >> 16), char(type >> 8), char(type), 0};
                missing.push_back(relative + ": '" + name + "' " + std::to_string(id));
            }
        }
    }
    // Missing resources are gathered over the whole tree, so one run lists them all instead of
    // stopping at the first.
    std::string list;
    for (const std::string& m : missing)
        list += "\n  " + m;
    EXPECT_TRUE(missing.empty()) << "resources named in code but missing from Main/Resources/:" << list;
    // The count goes into the test report without being checked; a sudden drop there would hint
    // that the patterns no longer match the code.
    RecordProperty("references", references);
}

}  // namespace
