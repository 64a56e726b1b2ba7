// Standard folders on the XDG directories.
#include "Platform/Folders.h"
#include "Platform/PascalStrings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

// A fresh home with its own XDG settings; the variables are restored afterwards.
class StandardFolders : public testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp writes the generated letters over the six X's, so the pattern has to be a
        // writable array and not a pointer to a literal.
        char pattern[] = "/tmp/rwhome-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        home = pattern;
        for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "TMPDIR"}) {
            const char* value = std::getenv(name);
            // The value is copied into a string before unsetenv, because the pointer from getenv
            // may no longer be good once the environment changes.
            saved.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
            ::unsetenv(name);
        }
        ::setenv("HOME", home.c_str(), 1);
    }
    void TearDown() override
    {
        for (const auto& [name, value] : saved) {
            if (value)
                ::setenv(name.c_str(), value->c_str(), 1);
            else
                ::unsetenv(name.c_str());
        }
        fs::remove_all(home);
    }

    std::string home;
    // nullopt records that a variable was not set at all, so TearDown removes it again instead of
    // leaving it defined but empty.
    std::vector<std::pair<std::string, std::optional<std::string>>> saved;
};

TEST_F(StandardFolders, MapOntoXdgDirectories)
{
    ::setenv("XDG_DATA_HOME", (home + "/data").c_str(), 1);
    ::setenv("XDG_CACHE_HOME", "relative/ignored", 1);
    // SetUp cleared XDG_CONFIG_HOME, so the configuration directory is the default one below HOME.
    fs::create_directories(home + "/.config");
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before any lookup reads it.
    std::ofstream(home + "/.config/user-dirs.dirs") << "# written by the desktop\nXDG_DOCUMENTS_DIR=\"$HOME/Papers\"\n";

    // Rows without a usable setting show the fallbacks: the relative cache path yields .cache
    // below home, the missing desktop entry yields Desktop, and the cleared TMPDIR yields /tmp.
    // The trash follows the data directory.
    struct {
        const char* name;
        OSType type;
        std::string path;
    } const table[] = {
        {"Preferences", kPreferencesFolderType, home + "/.config"},
        {"ApplicationSupport", kApplicationSupportFolderType, home + "/data"},
        {"CacheIgnoresRelative", kCachedDataFolderType, home + "/.cache"},
        {"Temporary", kTemporaryFolderType, "/tmp"},
        {"Documents", kDocumentsFolderType, home + "/Papers"},
        {"DesktopFallback", kDesktopFolderType, home + "/Desktop"},
        {"Home", kCurrentUserFolderType, home},
        {"Trash", kTrashFolderType, home + "/data/Trash/files"},
    };
    // value_or turns a missing answer into an ordinary mismatch that names its row, so the
    // remaining rows still run.
    for (const auto& row : table)
        EXPECT_EQ(Platform::StandardFolderPath(row.type).value_or("?"), row.path) << row.name;
    EXPECT_FALSE(Platform::StandardFolderPath(FOUR_CHAR_CODE("zzzz")));
}

TEST_F(StandardFolders, FindOrCreate)
{
    SInt16 vRefNum = 0;
    SInt32 dirID = 0;
    // The home is new and holds no data directory yet, so a lookup that may not create one has
    // nothing to find.
    EXPECT_EQ(FindFolder(kOnSystemDisk, kApplicationSupportFolderType, kDontCreateFolder, &vRefNum, &dirID), fnfErr);
    ASSERT_EQ(FindFolder(kUserDomain, kApplicationSupportFolderType, kCreateFolder, &vRefNum, &dirID), noErr);
    EXPECT_TRUE(fs::is_directory(home + "/.local/share"));

    // The answer names the folder itself: a file made inside it lands there.
    FSSpec spec;
    Str255 name;
    StringToPascal("settings", name);
    // fnfErr is the expected answer for a name that does not exist yet; the spec is filled in all
    // the same, and FSpCreate uses it next.
    EXPECT_EQ(FSMakeFSSpec(vRefNum, dirID, name, &spec), fnfErr);
    ASSERT_EQ(FSpCreate(&spec, 0, 0, smSystemScript), noErr);
    EXPECT_TRUE(fs::exists(home + "/.local/share/settings"));

    FSRef ref;
    ASSERT_EQ(FSFindFolder(kUserDomain, kPreferencesFolderType, kCreateFolder, &ref), noErr);
    UInt8 path[1024];
    ASSERT_EQ(FSRefMakePath(&ref, path, sizeof path), noErr);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(path)), home + "/.config");
    // Permission to create does not help a type that has no folder.
    EXPECT_EQ(FindFolder(kUserDomain, FOUR_CHAR_CODE("zzzz"), kCreateFolder, &vRefNum, &dirID), fnfErr);
}

}  // namespace
