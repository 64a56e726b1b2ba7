// The primer hand-off files in a temporary directory of the test's own: contents, states, and the
// private folder that refuses links and folders of others.
#include "DeroraraduvGUI/Sessions/DataExchangeFile.h"
#include "TemporaryFolder.h"

#include <boost/filesystem.hpp>
#include <gtest/gtest.h>

#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = boost::filesystem;

// Points the temporary folder at a directory of the fixture's own, so a test can prepare, inspect
// and delete userFolder() without touching a real hand-off folder. SetUp() runs before the body of
// each test, so a DataExchangeFile built there sees only the redirected folder.
class DataExchange : public ::testing::Test {
protected:
    void SetUp() override
    {
        // On POSIX, boost::filesystem::temp_directory_path() consults these four variables. Each
        // one that is set is saved before it is cleared, which leaves the TMPDIR set below as the
        // only one.
        for (const char* name : { "TMPDIR", "TMP", "TEMP", "TEMPDIR" }) {
            if (const char* value = std::getenv(name))
                saved.emplace_back(name, value);
            ::unsetenv(name);
        }
        ::setenv("TMPDIR", temporary.path().c_str(), 1);
    }
    // TMPDIR goes first because SetUp() set it even if the caller had none. A variable missing
    // from saved was unset before the test and stays unset.
    void TearDown() override
    {
        ::unsetenv("TMPDIR");
        for (const auto& [name, value] : saved)
            ::setenv(name.c_str(), value.c_str(), 1);
    }
    // The name ends in the effective user id, so user 1000 gets data_exchange-1000. Tests use this
    // path to put obstacles in place before the hand-off object is built.
    fs::path userFolder() const { return fs::path(temporary.path()) / ("data_exchange-" + std::to_string(::geteuid())); }

    TemporaryFolder temporary;
    std::vector<std::pair<std::string, std::string>> saved;
};

TEST_F(DataExchange, WritesTheFastaFileThenAnEmptyDoneMarker)
{
    struct Case {
        const char* name;
        DataExchangeFile::Primers primers;
        std::string fasta;
    };
    // Names keep letters and digits, and each other character here becomes one underscore. Bases
    // are upper-cased: in "a:c-U" the colon turns into a gap sign, the gap stays and U becomes N,
    // giving "A-C-N".
    const Case cases[] = {
        { "two primers", { { "P1_F", "acgtn" }, { "P1_R", "GGCC" } }, ">P1_F\nACGTN\n>P1_R\nGGCC\n" },
        { "unsafe name characters", { { "my primer (v2):a|b", "AC" } }, ">my_primer__v2__a_b\nAC\n" },
        { "gaps and letters that are no DNA code", { { "x", "a:c-U" } }, ">x\nA-C-N\n" },
        { "no primers", {}, "" },
    };
    for (const auto& c : cases) {
        // The second argument names the folder below userFolder(). All cases share folder 56840,
        // so each removes its files before the next one starts.
        DataExchangeFile file(c.primers, 56840);
        ASSERT_TRUE(file.wasWritten()) << c.name;
        EXPECT_EQ(file.dataFile().parent_path(), userFolder() / "56840") << c.name;
        EXPECT_EQ(file.dataFile().filename().string().size(), 16u) << c.name;
        EXPECT_EQ(fileText(file.dataFile().string()), c.fasta) << c.name;
        EXPECT_TRUE(fs::exists(file.doneMarker())) << c.name;
        EXPECT_EQ(fs::file_size(file.doneMarker()), 0u) << c.name;
        file.removePrimerExchangeFiles();
        EXPECT_FALSE(fs::exists(file.dataFile())) << c.name;
    }
    // The user folder outlives the removed files, so its mode can still be read here. No
    // permission bit for group or others may be set.
    struct stat status {};
    ASSERT_EQ(::stat(userFolder().c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0700u);
}

TEST_F(DataExchange, StatesFollowTheMarkers)
{
    // A negative number is taken with its sign as the folder name.
    DataExchangeFile file({ { "P", "ACGT" } }, -3);
    EXPECT_EQ(file.dataFile().parent_path().filename(), "-3");
    EXPECT_EQ(file.primerExchangeStatus(), 2) << "the done marker is still there";
    fs::remove(file.doneMarker());
    EXPECT_EQ(file.primerExchangeStatus(), 0) << "taken";
    // The test plays the receiving side here: the done marker is gone and a failed marker stands
    // in its place. Asking for the status consumes that marker, so the next call gives 0 again.
    std::ofstream(file.failedMarker().string()).close();
    EXPECT_EQ(file.primerExchangeStatus(), 1) << "the main application could not take them";
    EXPECT_FALSE(fs::exists(file.failedMarker())) << "a failure is reported once";
    EXPECT_EQ(file.primerExchangeStatus(), 0);
}

TEST_F(DataExchange, UnsafeOrUnwritableFoldersFailTheHandOff)
{
    struct Case {
        const char* name;
        std::function<void(const fs::path& userFolder, const fs::path& elsewhere)> prepare;
    };
    const Case cases[] = {
        { "user folder is a link to another folder",
            [](const fs::path& folder, const fs::path& elsewhere) { fs::create_directory_symlink(elsewhere, folder); } },
        { "port folder is a link",
            [](const fs::path& folder, const fs::path& elsewhere) {
                fs::create_directory(folder);
                // The user folder gets exactly mode 0700, so the linked port folder is the only
                // reason left to refuse.
                fs::permissions(folder, fs::owner_all);
                fs::create_directory_symlink(elsewhere, folder / "7");
            } },
        { "user folder open to others",
            [](const fs::path& folder, const fs::path&) {
                fs::create_directory(folder);
                // Without add_perms this replaces the mode whatever the umask is, giving 0707.
                fs::permissions(folder, fs::owner_all | fs::others_all);
            } },
        { "user folder is a file", [](const fs::path& folder, const fs::path&) { std::ofstream(folder.string()) << "x"; } },
    };
    for (const auto& c : cases) {
        TemporaryFolder elsewhere;
        c.prepare(userFolder(), elsewhere.path());
        // The 7 must match the folder name linked in the second case.
        DataExchangeFile file({ { "P", "ACGT" } }, 7);
        EXPECT_FALSE(file.wasWritten()) << c.name;
        EXPECT_EQ(file.primerExchangeStatus(), 1) << c.name;
        EXPECT_FALSE(fs::exists(file.doneMarker())) << c.name;
        EXPECT_TRUE(fs::is_empty(elsewhere.path())) << c.name << ": nothing written through the link";
        // Every case starts from the same path, so it must be free again. For a symbolic link,
        // remove_all() deletes the link and not the folder it leads to.
        fs::remove_all(userFolder());
    }
}

} // namespace
