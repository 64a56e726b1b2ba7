// Files named by volume, directory and name on a real temporary folder: specifying names that
// exist or not, aliases (symbolic links) to files and to folders, the data fork read and written
// whole or in parts, renaming and deleting, and resource forks added to data-only files.
#include "Main/Framework/CApplication.h"
#include "Main/Framework/CFile.h"
#include "Main/ObjectStore/CException.h"

#include "Platform/MacMemory.h"
#include "Platform/PlatformReset.h"
#include "Platform/Resources.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// Fixture giving each test a reset platform and its own empty folder, both undone in TearDown.
class Files : public testing::Test {
protected:
    void SetUp() override
    {
        Platform::ResetPlatformForTests();
        // mkdtemp overwrites the six X characters in place, so the template has to sit in a
        // writable array and not in a string literal.
        std::strcpy(folder, "/tmp/rw-files-XXXXXX");
        ASSERT_NE(mkdtemp(folder), nullptr);
        // The alias flag lives in a global that outlasts the test, which is why TearDown clears
        // the same bit again.
        gSystemFeatures.flags |= kFeatureAliases;
    }
    void TearDown() override
    {
        gSystemFeatures.flags &= std::uint16_t(~kFeatureAliases);
        fs::remove_all(folder);
        Platform::ResetPlatformForTests();
    }
    // Accepts fnfErr as well as noErr, because several tests need a spec for a file that is still
    // to be created or must stay absent.
    FSSpec specOf(const std::string& name)
    {
        FSSpec spec;
        OSErr error = FSSpecFromPOSIXPath(std::string(folder) + "/" + name, &spec);
        EXPECT_TRUE(error == noErr || error == fnfErr) << error;
        return spec;
    }
    // GetName yields a Pascal string: byte 0 holds the length and the text starts at byte 1, with
    // no terminator to rely on.
    static std::string nameOf(CFile& file)
    {
        Str63 name;
        file.GetName(name);
        return std::string(reinterpret_cast<char*>(name + 1), name[0]);
    }
    // Reads through a standard stream and not through CFile, so it checks the disk independently.
    // A file that can't be opened gives an empty string.
    std::string contents(const std::string& name)
    {
        std::ifstream in(std::string(folder) + "/" + name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    char folder[64] = {};
};

TEST_F(Files, NamesAndAliases)
{
    CDataFile missing;
    FSSpec spec = specOf("not-yet");
    missing.SpecifyFileSpec(&spec);
    EXPECT_FALSE(missing.Exists());
    EXPECT_EQ(nameOf(missing), "not-yet") << "a name that does not exist is kept as given";

    std::ofstream(std::string(folder) + "/target.txt") << "x";
    fs::create_symlink(std::string(folder) + "/target.txt", std::string(folder) + "/link.txt");
    fs::create_directory(std::string(folder) + "/sub");
    fs::create_directory_symlink(std::string(folder) + "/sub", std::string(folder) + "/sublink");

    CDataFile viaAlias;
    spec = specOf("link.txt");
    viaAlias.SpecifyFileSpec(&spec);
    EXPECT_EQ(nameOf(viaAlias), "target.txt") << "an alias leads to its file";

    CDataFile toFolder;
    spec = specOf("sublink");
    toFolder.SpecifyFileSpec(&spec);
    // Specifying the folder alias raised nothing; the exception comes from the explicit
    // ResolveAlias.
    try {
        toFolder.ResolveAlias();
        FAIL() << "an alias to a folder";
    } catch (const CException& e) {
        EXPECT_EQ(e.code, -50);
    }
    EXPECT_EQ(nameOf(toFolder), "sublink") << "the alias's own name is kept";

    // 80 characters fit a Str255 but not a Str63, whose 64 bytes are one length byte and 63
    // characters.
    std::string longName(80, 'n');
    Str255 pascal;
    pascal[0] = 80;
    std::memcpy(pascal + 1, longName.data(), 80);
    CFile named;
    named.SpecifyName(pascal, spec.vRefNum);
    EXPECT_EQ(nameOf(named).size(), 63u) << "names are cut to 63 characters";
}

TEST_F(Files, DataForks)
{
    CDataFile file;
    FSSpec spec = specOf("data.bin");
    file.SpecifyFileSpec(&spec);
    file.CreateNew(FOUR_CHAR_CODE("RWvr"), FOUR_CHAR_CODE("TEXT"));
    FInfo info;
    file.GetFinderInfo(&info);
    EXPECT_EQ(info.fdType, FOUR_CHAR_CODE("TEXT"));
    EXPECT_THROW(file.CreateNew(FOUR_CHAR_CODE("RWvr"), FOUR_CHAR_CODE("TEXT")), CException) << "it exists";

    file.Open(fsRdWrPerm);
    ASSERT_TRUE(file.IsOpen());
    Handle block = NewHandle(11);
    std::memcpy(*block, "hello world", 11);
    file.WriteAll(block);
    DisposeHandle(block);
    EXPECT_EQ(file.GetLength(), 11);
    // Offset 6 skips "hello ", so five bytes read "world" and leave the mark at 6 + 5 = 11.
    file.SetMark(6, fsFromStart);
    char part[5];
    file.ReadSome(part, 5);
    EXPECT_EQ(std::string(part, 5), "world");
    EXPECT_EQ(file.GetMark(), 11);
    // Two bytes are replaced in place and the mark is left at 2, yet ReadAll returns all 11 bytes:
    // it doesn't start from the mark. The caller disposes of the handle it returns.
    file.SetMark(0, fsFromStart);
    file.WriteSome("HE", 2);
    Handle all = file.ReadAll();
    EXPECT_EQ(std::string(*all, std::size_t(GetHandleSize(all))), "HEllo world");
    DisposeHandle(all);
    Handle empty = NewHandle(0);
    file.WriteAll(empty);
    DisposeHandle(empty);
    EXPECT_EQ(file.GetLength(), 0) << "an empty block truncates the file";
    file.Close();
    EXPECT_FALSE(file.IsOpen());
    file.Close();  // closing a closed file does nothing

    file.Rename(reinterpret_cast<const unsigned char*>("\x07" "new.bin"));
    EXPECT_EQ(nameOf(file), "new.bin");
    EXPECT_TRUE(fs::exists(std::string(folder) + "/new.bin"));
    // The single zero byte is a Pascal string of length 0, an empty name, which Rename must refuse
    // without touching the stored one.
    EXPECT_THROW(file.Rename(reinterpret_cast<const unsigned char*>("\x00")), CException);
    EXPECT_EQ(nameOf(file), "new.bin") << "a failed rename keeps the name";
    // The file is deliberately open here, so that Delete has to close it first.
    file.Open(fsRdPerm);
    file.Delete();
    EXPECT_FALSE(file.IsOpen()) << "closed before it is deleted";
    EXPECT_FALSE(fs::exists(std::string(folder) + "/new.bin"));
    EXPECT_THROW(file.Open(fsRdPerm), CException);
    EXPECT_FALSE(file.IsOpen());
}

TEST_F(Files, ResourceForks)
{
    std::ofstream(std::string(folder) + "/plain.dat") << "data only";
    CResFile file;
    FSSpec spec = specOf("plain.dat");
    file.SpecifyFileSpec(&spec);
    EXPECT_FALSE(file.HasResourceFork());
    // Unlike CDataFile, CResFile accepts CreateNew on an existing file that lacks a resource fork,
    // and adds only that fork.
    file.CreateNew(FOUR_CHAR_CODE("RWvr"), FOUR_CHAR_CODE("rsrc"));
    EXPECT_EQ(contents("plain.dat"), "data only") << "the data fork is not recreated";
    file.Open(fsRdWrPerm);
    ASSERT_TRUE(file.IsOpen());
    // AddResource writes to the current resource file, so this has to come before it.
    file.MakeCurrent();
    Handle h = NewHandle(4);
    std::memcpy(*h, "abcd", 4);
    // From here the handle belongs to the resource file, so the test does not dispose of it.
    AddResource(h, FOUR_CHAR_CODE("TEST"), 128, nullptr);
    file.Update();
    file.Close();
    EXPECT_TRUE(file.HasResourceFork());

    CResFile absent;
    spec = specOf("absent.rsrc");
    absent.SpecifyFileSpec(&spec);
    EXPECT_THROW(absent.Open(fsRdPerm), CException);
    EXPECT_FALSE(absent.IsOpen());
}

}  // namespace
