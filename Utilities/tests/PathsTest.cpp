// Program, product and tool locations: the layout around the running executable, the XDG folders
// (driven through the environment), the tool roots and the name helpers.
#include "Utilities/Paths.h"

#include "ScopedEnvironment.h"

#include <boost/filesystem.hpp>
#include <gtest/gtest.h>

#include <fstream>
#include <stdexcept>

namespace {

namespace fs = boost::filesystem;
using HXUtilities::Paths;

// Checks path lookups against the real position of the test program and against a controlled
// environment. SetUp makes a new temporary folder for each test; tests then point variables such
// as HOME or TMPDIR into it and compare the answers with paths built by hand. Several tests change
// a variable between two calls and expect the new answer, so the lookups must not cache the
// environment. TearDown removes the folder, and the variables return to their old values when the
// fixture object is destroyed.
class PathsTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The path is built before a test body can redirect TMPDIR, which temp_directory_path()
        // reads, and is then kept, so cleanup does not depend on the environment.
        folder = fs::temp_directory_path() / fs::unique_path("paths-%%%%%%%%");
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    fs::path folder;
    // As a member it is destroyed after TearDown, so the test's variables are still in force while
    // the folder is removed.
    ScopedEnvironment environment;
};

TEST_F(PathsTest, MainBundleIsTheRunningExecutable)
{
    const fs::path executable = Paths::applicationPath();
    // Ties the test to the program's file name: building it under another name fails here.
    EXPECT_EQ(executable.filename(), "UtilitiesTests");
    EXPECT_TRUE(fs::is_regular_file(executable));
    // The bundle path is two levels above the executable: for /a/b/c/App/UtilitiesTests it is
    // /a/b/c. Plug-ins and resources sit beside the executable instead.
    EXPECT_EQ(Paths::applicationBundlePath(), executable.parent_path().parent_path());
    EXPECT_EQ(Paths::pluginsPath(), executable.parent_path() / "PlugIns");
    EXPECT_EQ(Paths::resourcePath(), executable.parent_path() / "Resources");
    // The main bundle's identifier is the name of the folder holding the executable, App in the
    // example above.
    EXPECT_EQ(HXUtilities::Bundle::mainBundle().identifier(), executable.parent_path().filename().string());
    // A companion program sits in a folder of its own name beside the application's folder.
    // Plug-in bundles repeat the same folder and file pattern inside PlugIns.
    EXPECT_EQ(Paths::deroraraduvExePath(), Paths::applicationBundlePath() / "RW Zerodivovav" / "RW Zerodivovav");
    EXPECT_EQ(Paths::colocatedReadweaverExePath(), Paths::applicationBundlePath() / "Readweaver" / "Readweaver");
    EXPECT_EQ(HXUtilities::Bundle::pluginsBundleNamed("CorvantServer").executablePath(),
        Paths::pluginsPath() / "CorvantServer" / "CorvantServer");
}

TEST_F(PathsTest, NativeToolFolderIsTwoLevelsAboveTheApplicationFolder)
{
    // With /a/b/c as the bundle path, the tools are expected below /a/Readweaver External Tools.
    EXPECT_EQ(Paths::nativeToolPathDir("Maq"),
        Paths::applicationBundlePath().parent_path().parent_path() / "Readweaver External Tools" / "Maq");
    EXPECT_EQ(Paths::nativeToolPath("Maq", "maq"), Paths::nativeToolPathDir("Maq") / "maq");
    EXPECT_EQ(Paths::exe(true, "Maq", "maq"), Paths::nativeToolPath("Maq", "maq"));
    // With true as first argument the script's own path comes back. With false, as ToolLocations
    // shows, the answer is the perl interpreter.
    EXPECT_EQ(Paths::exeOrPerl(true, "Maq", "script.pl"), Paths::nativeToolPath("Maq", "script.pl"));
}

TEST_F(PathsTest, UserFoldersFollowXdg)
{
    environment.set("HOME", folder.string());
    // Both variables are cleared so that settings of the account running the tests cannot hide the
    // defaults below HOME.
    environment.set("XDG_DATA_HOME", std::nullopt);
    environment.set("XDG_CONFIG_HOME", std::nullopt);
    EXPECT_EQ(Paths::homePath(), folder);
    EXPECT_EQ(Paths::userAppSupportPath(), folder / ".local" / "share");
    EXPECT_EQ(Paths::userDocumentsPath(), folder / "Documents");
    EXPECT_EQ(Paths::desktopPath(), folder / "Desktop");
    EXPECT_EQ(Paths::commonDesktopPath(), Paths::desktopPath());

    fs::create_directories(folder / "config");
    // One entry uses $HOME and one is absolute, which covers both forms of the file; the comment
    // line must be passed over. The unnamed stream closes at the end of the statement, before the
    // first lookup.
    std::ofstream((folder / "config" / "user-dirs.dirs").string())
        << "# written by xdg-user-dirs-update\n"
        << "XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n"
        << "XDG_DOCUMENTS_DIR=\"/srv/documents\"\n";
    // The file takes effect only once this variable names its folder. Before that the answers were
    // the plain Desktop and Documents defaults.
    environment.set("XDG_CONFIG_HOME", (folder / "config").string());
    environment.set("XDG_DATA_HOME", (folder / "data").string());
    EXPECT_EQ(Paths::desktopPath(), folder / "Schreibtisch");
    // The absolute entry is returned as written; the test never creates that folder.
    EXPECT_EQ(Paths::userDocumentsPath(), fs::path("/srv/documents"));
    EXPECT_EQ(Paths::userAppSupportPath(), folder / "data");

    // Created on request, with every missing parent.
    const fs::path support = Paths::readweaverUserAppSupportPath();
    // Nothing has created "data" so far, so this call has to make three levels.
    EXPECT_EQ(support, folder / "data" / "Brindle Works" / "Readweaver");
    EXPECT_TRUE(fs::is_directory(support));
    EXPECT_TRUE(fs::is_directory(Paths::deroraraduvUserAppSupportPath()));
    EXPECT_EQ(Paths::deroraraduvUserAppSupportPath(), support / "Zerodivovav");
}

TEST_F(PathsTest, SystemFolders)
{
    environment.set("XDG_DATA_DIRS", std::nullopt);
    environment.set("READWEAVER_APPLICATIONS_DIR", std::nullopt);
    EXPECT_EQ(Paths::appSupportPath(), fs::path("/usr/local/share"));
    EXPECT_EQ(Paths::readweaverAppSupportPath(), fs::path("/usr/local/share/Brindle Works/Readweaver"));
    EXPECT_EQ(Paths::systemApplicationsPath("x"), fs::path("/opt/x"));
    // The relative entry is skipped and the first absolute one wins, so the answer is /usr/share
    // although /usr/local/share is listed too.
    environment.set("XDG_DATA_DIRS", "relative:/usr/share:/usr/local/share");
    EXPECT_EQ(Paths::appSupportPath(), fs::path("/usr/share"));
    environment.set("READWEAVER_APPLICATIONS_DIR", folder.string());
    EXPECT_EQ(Paths::brindleworksApplicationsPath("Readweaver External Tools"), folder / "Readweaver External Tools");
}

TEST_F(PathsTest, TemporaryFolders)
{
    environment.set("TMPDIR", folder.string());
    EXPECT_EQ(Paths::temporaryPath(), folder);
    // Unlike temporaryPath(), which only reports a folder, this call also creates its subfolder,
    // as the next check shows. The same holds for the following pair.
    EXPECT_EQ(Paths::testFilesPath(), folder / "RwTests");
    EXPECT_TRUE(fs::is_directory(folder / "RwTests"));
    EXPECT_EQ(Paths::deroraraduvTemporaryFilesPath(), folder / "HX Zerodivovav");
    EXPECT_TRUE(fs::is_directory(folder / "HX Zerodivovav"));

    // A TMPDIR naming a missing folder raises an error; there is no silent fallback to another
    // temporary folder.
    environment.set("TMPDIR", (folder / "missing").string());
    EXPECT_THROW(Paths::temporaryPath(), fs::filesystem_error);
}

TEST_F(PathsTest, CreatingBelowAFileThrows)
{
    // A regular file stands where a parent folder would be needed, so creating "sub" cannot
    // succeed.
    std::ofstream((folder / "file").string()) << "x";
    EXPECT_THROW(Paths::createDirectories(folder / "file" / "sub"), fs::filesystem_error);
    // The function returns the path it was given, so a caller can create a folder and use it in
    // one expression.
    EXPECT_EQ(HXUtilities::ensureFolderExists(folder / "a" / "b"), folder / "a" / "b");
    EXPECT_EQ(HXUtilities::ensureFolderExists(folder / "a" / "b"), folder / "a" / "b") << "an existing folder is no error";
}

TEST_F(PathsTest, ToolLocations)
{
    environment.set("READWEAVER_TOOL_ROOT", std::nullopt);
    environment.set("READWEAVER_PACKAGED_TOOL_ROOT", std::nullopt);
    // With neither root set, the package folder is dropped: "Gsnap/bin" with "gsnap" becomes
    // /usr/bin/gsnap, just as an empty package gives /usr/bin/bwa.
    EXPECT_EQ(Paths::exe(false, "samtools", "samtools"), fs::path("/usr/bin/samtools"));
    EXPECT_EQ(Paths::exe(false, "Gsnap/bin", "gsnap"), fs::path("/usr/bin/gsnap"));
    EXPECT_EQ(Paths::exe(false, "", "bwa"), fs::path("/usr/bin/bwa"));
    EXPECT_EQ(Paths::exeOrPerl(false, "Cufflinks", "anything"), fs::path("/usr/bin/perl"));
    EXPECT_EQ(Paths::posixExePath("velveth"), fs::path("/usr/bin/velveth"));

    // The two roots treat packages differently. samtools is looked up directly in the tool root,
    // while gsnap keeps its "Gsnap/bin" folders below the packaged root.
    environment.set("READWEAVER_TOOL_ROOT", "/usr/local/bin");
    environment.set("READWEAVER_PACKAGED_TOOL_ROOT", "/usr/local/BrindleWorks");
    EXPECT_EQ(Paths::exe(false, "samtools", "samtools"), fs::path("/usr/local/bin/samtools"));
    EXPECT_EQ(Paths::exe(false, "Gsnap/bin", "gsnap"), fs::path("/usr/local/BrindleWorks/Gsnap/bin/gsnap"));

    // Capturing must be paired with GetCapturedStderr() below, because GoogleTest allows one
    // capture of a stream at a time.
    testing::internal::CaptureStderr();
    try {
        Paths::exe(false, "A/B/C", "tool");
        // ADD_FAILURE records the problem and carries on, where FAIL would return and leave the
        // capture open.
        ADD_FAILURE() << "no assertion for a three-level package path";
    } catch (const std::runtime_error& error) {
        // The match stops at the opening bracket of the source position, so moving code inside
        // Utilities/Paths does not break the test.
        EXPECT_NE(std::string(error.what()).find("Service only works with up to two directory levels - Utilities/Paths("), std::string::npos);
    }
    testing::internal::GetCapturedStderr();
}

TEST_F(PathsTest, FixedLocationsAndNameHelpers)
{
    EXPECT_EQ(Paths::posixUsrLocalBinPath(), fs::path("/usr/local/bin"));
    EXPECT_EQ(Paths::posixUsrLocalPath(), fs::path("/usr/local"));
    EXPECT_TRUE(Paths::posixSystemPath().empty());
    EXPECT_EQ(Paths::posixUsrBinPath("perl"), fs::path("/usr/bin/perl"));
    EXPECT_EQ(Paths::executableNameFor("muscle"), "muscle");
    EXPECT_EQ(Paths::asShortPath("/a b/c"), fs::path("/a b/c"));
    EXPECT_FALSE(Paths::isExeInReadweaverExternalToolsDir("Maq", "maq"));
    EXPECT_EQ(Paths::pathFromUtf8("/Données/é").string(), "/Données/é");
    // The text is kept as given: neither the double slash nor the ".." is resolved.
    EXPECT_EQ(Paths::pathFromUtf8(std::string("a//b/../c")).string(), "a//b/../c");
    EXPECT_TRUE(Paths::pathFromUtf8(static_cast<const char*>(nullptr)).empty());

    // Slash and colon each become one underscore, so the length stays the same. Backslash, space
    // and accented letters are left alone.
    EXPECT_EQ(HXUtilities::replaceIllegalFilesystemChars("a/b:c"), "a_b_c");
    EXPECT_EQ(HXUtilities::replaceIllegalFilesystemChars("a\\b é"), "a\\b é");
    EXPECT_EQ(HXUtilities::replaceIllegalFilesystemWideChars(L"x/y:z\\"), L"x_y_z\\");
}

} // namespace
