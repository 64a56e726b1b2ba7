// Folder removal (never through links), line reading with any ending, query formatting, credentials,
// and the session folder's paths.
#include "DeroraraduvGUI/Sessions/SessionLocations.h"
#include "DeroraraduvGUI/Sessions/SmallUtilities.h"

#include "TemporaryFolder.h"

#include <boost/filesystem.hpp>
#include <boost/fusion/include/make_vector.hpp>
#include <boost/fusion/include/io.hpp>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <sys/resource.h>

namespace fs = boost::filesystem;

namespace {

// Checks the small helpers against real folders, string streams and the process's own limits. The
// folder tests build a tree with touch inside a TemporaryFolder, run removeFolderTree, and then
// look at what is left both inside and outside the tree. The session folder test relies on folders
// being created by the call that asks for their path.
void touch(const std::string& path) { std::ofstream(path) << "x"; }

TEST(RemoveFolderTree, RemovesHiddenFilesAndNestedFolders)
{
    TemporaryFolder temporary;
    const std::string root = temporary / "session";
    fs::create_directories(root + "/Results/backup");
    touch(root + "/.hidden");
    touch(root + "/Results/backup/0_0.txt");
    EXPECT_TRUE(removeFolderTree(root));
    EXPECT_FALSE(fs::exists(root));
    // A folder that does not exist counts as removed.
    EXPECT_TRUE(removeFolderTree(temporary / "never-was"));
}

TEST(RemoveFolderTree, HiddenSubfolderIsKept)
{
    TemporaryFolder temporary;
    const std::string root = temporary / "session";
    fs::create_directories(root + "/.keep");
    // A hidden file goes with the tree, but a hidden subfolder stays, so its parents stay too and
    // the result is false.
    EXPECT_FALSE(removeFolderTree(root));
    EXPECT_TRUE(fs::exists(root + "/.keep"));
}

// A link inside the folder, or the folder itself being a link, must never lead the removal outside.
TEST(RemoveFolderTree, NeverFollowsSymbolicLinks)
{
    TemporaryFolder temporary;
    const std::string outside = temporary / "outside";
    fs::create_directories(outside);
    touch(outside + "/precious.txt");
    const std::string root = temporary / "session";
    fs::create_directories(root);
    // One link to a folder and one to a file: the links themselves have to go, since the root is
    // removed, while their targets stay.
    fs::create_directory_symlink(outside, root + "/Temp");
    fs::create_symlink(outside + "/precious.txt", root + "/link.txt");
    EXPECT_TRUE(removeFolderTree(root));
    EXPECT_TRUE(fs::exists(outside + "/precious.txt"));

    fs::create_directory_symlink(outside, temporary / "linked-session");
    EXPECT_TRUE(removeFolderTree(temporary / "linked-session"));
    EXPECT_TRUE(fs::exists(outside + "/precious.txt"));
}

TEST(GetLineAnyEnding, ReadsEveryKindOfLineEnd)
{
    // "\r\n" has to count as one line end, or an empty line would appear after "one". The last
    // line has no ending and is still delivered.
    std::istringstream stream("one\r\ntwo\rthree\nlast");
    std::string line;
    std::vector<std::string> lines;
    while (getLineAnyEnding(stream, line))
        lines.push_back(line);
    EXPECT_EQ(lines, (std::vector<std::string> { "one", "two", "three", "last" }));
}

TEST(QueryFieldFormat, JoinsFieldsWithAmpersandOnly)
{
    std::ostringstream stream;
    queryFieldFormat(stream) << boost::fusion::make_vector(std::string("db=nucleotide"), std::string("val=X"));
    EXPECT_EQ(stream.str(), "db=nucleotide&val=X");
}

TEST(CredentialText, ColonAloneMeansNoCredentials)
{
    EXPECT_EQ(credentialTextOrEmpty(":"), "");
    // A user name with an empty password is kept, colon included.
    EXPECT_EQ(credentialTextOrEmpty("user:"), "user:");
}

TEST(OpenFilesLimit, RaisesTheSoftLimitWithinTheHardOne)
{
    rlimit before {};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &before), 0);
    setOpenFilesLimit(7168);
    rlimit after {};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &after), 0);
    EXPECT_EQ(after.rlim_max, before.rlim_max);
    // A hard limit of 4096 gives 4096, and one of 1048576 gives 7168. The hard limit itself must
    // not move, because an unprivileged process cannot raise it again.
    EXPECT_EQ(after.rlim_cur, std::min<rlim_t>(7168, before.rlim_max));
}

TEST(SessionLocations, FoldersAppearWhenAskedForAndRootSlashDoesNotMatter)
{
    TemporaryFolder temporary;
    const auto withSlash = SessionLocations::forSession(temporary.path() + "/", "0123456789abcdef");
    const auto without = SessionLocations::forSession(temporary.path(), "0123456789abcdef");
    EXPECT_EQ(withSlash->path(), without->path());
    EXPECT_EQ(without->resultsFolder(), without->path() + "/Results");
    EXPECT_TRUE(fs::is_directory(without->path() + "/Results"));
    // Asking again when the folder already exists gives the same path.
    EXPECT_EQ(without->resultsFolder(), without->path() + "/Results");
    EXPECT_EQ(without->sessionFilePath(), without->path() + "/session.cnxn");
    // The stream cannot create folders, so this works because tempFolder() has made Temp.
    touch(without->tempFolder() + "/a.txt");
    without->removeTempFolder();
    EXPECT_FALSE(fs::exists(without->path() + "/Temp"));
}

} // namespace
