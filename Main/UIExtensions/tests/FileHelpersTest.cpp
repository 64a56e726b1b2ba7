// File-name cleaning and shortening, FSSpec lists, type lists, folder items and opening
// files with their Finder type.
#include "Main/UIExtensions/FileHelpers.h"

#include "Main/UIExtensions/TextUtilities.h"
#include "Platform/PlatformReset.h"

#include "Main/UIExtensions/tests/ScratchFolderTest.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

namespace {

// Runs ShortenFileName the way its callers use it: the name goes into a Pascal string, is
// shortened in place, and comes back as a std::string. The Str255 has room for 255 characters, so
// the long names below reach ShortenFileName uncut.
std::string Shortened(const std::string& name)
{
    Str255 text;
    StringToPString(name, text);
    ShortenFileName(text);
    return PStringToString(text);
}

TEST(FileNames, KnownExtensionsAndCleaning)
{
    EXPECT_EQ(StripKnownExtension("trace01.AB1"), "trace01");
    EXPECT_EQ(StripKnownExtension("reads.fastq"), "reads");
    EXPECT_EQ(StripKnownExtension("notes.doc"), "notes.doc");
    EXPECT_EQ(StripKnownExtension("report."), "report.");
    EXPECT_EQ(StripKnownExtension("plain"), "plain");
    EXPECT_EQ(ReplaceColons("a:b:c"), "a_b_c");
    std::string slashes = "x/y/z";
    ReplaceSlashes(slashes);
    EXPECT_EQ(slashes, "x_y_z");
    Str255 name;
    StringToPString("a.b.c", name);
    // Positions in a Pascal string count from 1, because byte 0 holds the length: in "a.b.c" the
    // periods are at 2 and 4. That leaves 0 free to mean that there is no period.
    EXPECT_EQ(FindLastDot(name), 4);
    StringToPString("abc", name);
    EXPECT_EQ(FindLastDot(name), 0);
    EXPECT_EQ(MaxFileNameLength(), 32);
}

TEST(FileNames, ShorteningKeepsTheExtension)
{
    // 36 letters and the 4 characters of ".scf" make 40. The extension is kept whole, so the stem
    // gets 31 - 4 = 27 letters.
    const std::string forty(36, 'n');
    EXPECT_EQ(Shortened(forty + ".scf"), std::string(27, 'n') + ".scf");
    EXPECT_EQ(Shortened(std::string(40, 'x')), std::string(31, 'x'));
    // The 31st character is a period: cutting there would leave a name ending in it.
    EXPECT_EQ(Shortened(".hidden" + std::string(23, 'h') + ".tail"), ".hidden" + std::string(19, 'h') + ".tail");
    // 30 + 2 + 3 = 35 characters, with two periods side by side near the cut. Only the resulting
    // length is checked here.
    EXPECT_EQ(Shortened(std::string(30, 'y') + ".." + std::string(3, 'z')).size(), 31u);
    // The extension takes 4 characters and leaves 27 for the stem: 25 letters and two periods.
    // Periods at the end of the stem are dropped too, so the result has 29 characters, not 31.
    EXPECT_EQ(Shortened(std::string(25, 'a') + "....." + "cd.ab1"), std::string(25, 'a') + ".ab1");
    EXPECT_EQ(Shortened("short.txt"), "short.txt");
}

TEST(FileNames, ShorteningWithoutExtension)
{
    // 30 letters and a period are exactly 31 characters. The name already fits and stays as it is,
    // even though it ends in a period.
    EXPECT_EQ(Shortened(std::string(30, 'q') + "." ), std::string(30, 'q') + ".");
    // A name whose only period leads it has no extension.
    EXPECT_EQ(Shortened("." + std::string(40, 'p')), "." + std::string(30, 'p'));
    // The extension may be longer than three letters: ".rrrrr" takes 6 characters, so 31 - 6 = 25
    // remain for the stem.
    EXPECT_EQ(Shortened(std::string(30, 'p') + "." + std::string(5, 'r')), std::string(25, 'p') + ".rrrrr");
}

TEST(SpecificationLists, GrowAndCountEntries)
{
    Handle list = NewHandleClear(2); // shorter than a count: starts empty
    Str255 name;
    StringToPString(std::string(40, 'f'), name);
    // The handle is passed by value and used again afterwards, so the list has to grow within the
    // same handle.
    ASSERT_TRUE(AppendToSpecificationList(list, -1, 2, name));
    StringToPString("second", name);
    ASSERT_TRUE(AppendToSpecificationList(list, -1, 7, name));
    EXPECT_EQ(SpecificationListCount(list), 2);
    EXPECT_GE(GetHandleSize(list), 146 + 70);
    const FSSpec first = SpecificationListEntry(list, 0);
    // The name went in with 40 characters. An entry keeps at most 31, and its length byte says so.
    EXPECT_EQ(first.name[0], 31);
    const SInt32 folderId = first.parID; // the record is packed: copy before comparing
    EXPECT_EQ(folderId, 2);
    EXPECT_EQ(PStringToString(SpecificationListEntry(list, 1).name), "second");
    EXPECT_FALSE(AppendToSpecificationList(nullptr, 0, 0, name));
    DisposeHandle(list);
}

TEST(TypeLists, OpenResourceFormat)
{
    const OSType types[] = {FOUR_CHAR_CODE("TEXT"), FOUR_CHAR_CODE("ABIF")};
    Handle list = MakeNavTypeList(kApplicationCreator, 2, types, 0);
    ASSERT_NE(list, nullptr);
    // Eight bytes precede the types, and each type takes four: 8 + 2 * 4 = 16. The signature is at
    // offset 0, the count at 6, and the second type at 8 + 4 = 12.
    ASSERT_EQ(GetHandleSize(list), 16);
    OSType signature = 0;
    std::int16_t count = 0;
    OSType second = 0;
    std::memcpy(&signature, *list, 4);
    std::memcpy(&count, *list + 6, 2);
    std::memcpy(&second, *list + 12, 4);
    EXPECT_EQ(signature, kApplicationCreator);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(second, FOUR_CHAR_CODE("ABIF"));
    DisposeHandle(list);
    // With no types the result is null rather than an empty list, whether or not an array is
    // given, so there is no handle to dispose of.
    EXPECT_EQ(MakeNavTypeList(kApplicationCreator, 0, types, 0), nullptr);
    EXPECT_EQ(MakeNavTypeList(kApplicationCreator, 0, nullptr, 0), nullptr);
    // The creator is the bytes A4 47 45 4C.
    EXPECT_EQ(kApplicationCreator, OSType(0xA447454Cu));
}

class FolderFilesTest : public ScratchFolderTest {};

TEST_F(FolderFilesTest, OpeningSetsTypeAndCreator)
{
    std::FILE* file = nullptr;
    // The two failures have different codes: 10003 for reading a file that does not exist, 10004
    // for writing into a folder that does not exist.
    EXPECT_EQ(OpenFileWithType(folder_ / "missing.txt", FOUR_CHAR_CODE("TEXT"), "r", &file), 10003);
    EXPECT_EQ(OpenFileWithType(folder_ / "no" / "such.txt", FOUR_CHAR_CODE("TEXT"), "w", &file), 10004);

    ASSERT_EQ(OpenFileWithType(folder_ / "out.txt", FOUR_CHAR_CODE("TEXT"), "w", &file), 0);
    std::fclose(file);
    EXPECT_EQ((folder_ / "out.txt").fileType(), FOUR_CHAR_CODE("TEXT"));
    EXPECT_EQ((folder_ / "out.txt").fileCreator(), kTextCreator);

    // A creator passed by the caller replaces the one the file already has, also when an existing
    // file is opened for appending.
    ASSERT_EQ(OpenFileWithType(folder_ / "out.txt", FOUR_CHAR_CODE("TEXT"), "a", &file, FOUR_CHAR_CODE("R*ch")), 0);
    std::fclose(file);
    EXPECT_EQ((folder_ / "out.txt").fileCreator(), FOUR_CHAR_CODE("R*ch"));

    // The literal is split because a hex escape takes every hex digit that follows, so "\xA46"
    // would be read as one escape. No creator is passed: this type gets kApplicationCreator, while
    // TEXT above got kTextCreator.
    ASSERT_EQ(OpenFileWithType(folder_ / "p.rwp", FOUR_CHAR_CODE("\xA4" "6Pr"), "w+", &file), 0);
    std::fclose(file);
    EXPECT_EQ((folder_ / "p.rwp").fileCreator(), kApplicationCreator);
    ASSERT_EQ(OpenFileWithType(folder_ / "p.rwp", 0, "r", &file), 0);
    std::fclose(file);
}

TEST_F(FolderFilesTest, FolderItemsInNameOrder)
{
    { std::ofstream((folder_ / "b.txt").utf8()) << "12345"; }
    (folder_ / "a-folder").createDirectories();
    // The spec is made from a file in the folder, so its parID is the folder's id. Emptying the
    // name then leaves only the folder.
    FSSpec folder = FSSpec(folder_ / "b.txt");
    folder.name[0] = 0; // the inside of the folder
    FolderItemInfo info;
    // Items count from 1. The folder holds two, so 0 and 3 are the nearest indexes on either side
    // of the valid range.
    EXPECT_EQ(GetFolderItemInfo(folder, 0, &info), fnfErr);
    EXPECT_EQ(GetFolderItemInfo(folder, 3, &info), fnfErr);
    ASSERT_EQ(GetFolderItemInfo(folder, 1, &info), noErr);
    EXPECT_TRUE(info.isFolder);
    EXPECT_EQ(PStringToString(info.location.name), "a-folder");
    // The folder's id is what its items name as their parent.
    EXPECT_NE(info.folderId, 0);
    // The stream is a temporary that closes at the end of the statement, so the file is on disk
    // before its spec is made.
    std::ofstream((Path(info.location) / "inner.txt").utf8()) << "x";
    FSSpec inner{};
    ASSERT_EQ(FSSpecFromPOSIXPath((Path(info.location) / "inner.txt").utf8(), &inner), noErr);
    const SInt32 innerParent = inner.parID; // packed: read the value before comparing
    EXPECT_EQ(innerParent, info.folderId);
    ASSERT_EQ(GetFolderItemInfo(folder, 2, &info), noErr);
    EXPECT_FALSE(info.isFolder);
    EXPECT_EQ(info.dataLength, 5u);
    // The same record held the id of "a-folder" after the previous call, so a file has to set the
    // field back to 0.
    EXPECT_EQ(info.folderId, 0);
    EXPECT_NE(info.creationDate, 0u);
    // The record is optional: a null pointer just asks whether the item exists.
    EXPECT_EQ(GetFolderItemInfo(folder, 2, nullptr), noErr);
}

} // namespace
