// Argument sets: the Config.ser bytes, rendering, and the user/default fallback on real files.
#include "BridgeGateWay/Services/ExeArgs.h"

#include "BridgeGateWay/Services/Exceptions.h"

#include <boost/filesystem.hpp>
#include <gtest/gtest.h>

#include "BridgeGateWay/Services/tests/TestFiles.h"

#include <fstream>
#include <sstream>

namespace fs = boost::filesystem;

namespace {

using BridgeTests::readFile;

// The stream is a temporary that closes at the end of the statement, so the whole text is in the
// file before the caller goes on.
void writeFile(const fs::path& path, const std::string& text)
{
    std::ofstream(path.string(), std::ios::binary) << text;
}

TEST(ExeArgs, OneEntryAndEmptySetAreTheFixedBytes)
{
    const ExeArgs one({ CommandlineArg(true, CommandlineArg::Valued, "-k", "31", "") });
    // The 22 is the length of "serialization::archive". The 1 after the four zeros counts the
    // entries; the entry itself ends with enabled 1, type 1, then each string after its length: "2
    // -k", "2 31" and 0 for the empty description. An empty string still leaves its separating
    // space, hence "0 " before the line feed.
    EXPECT_EQ(one.archiveText(), "22 serialization::archive 9 0 0 0 0 1 0 0 0 1 1 2 -k 2 31 0 \n");
    EXPECT_EQ(ExeArgs().archiveText(), "22 serialization::archive 9 0 0 0 0 0 0\n");
    const ExeArgs two({ CommandlineArg(true, CommandlineArg::Flag, "-a", "", ""), CommandlineArg(false, CommandlineArg::Valued, "", "x", "d e") });
    // The pair of zeros before the first entry is not repeated: the second starts straight away
    // with "0 1", disabled and valued. Its description "d e" has length 3, so the space inside it
    // belongs to the string.
    EXPECT_EQ(two.archiveText(), "22 serialization::archive 9 0 0 0 0 2 0 0 0 1 0 2 -a 0  0  0 1 0  1 x 3 d e\n");
}

TEST(ExeArgs, RoundTripKeepsEveryByte)
{
    // A line feed inside a value, a value on a flag and a letter outside ASCII would each be lost
    // by a reader that split at white space or tidied entries, and lengths have to count bytes.
    const ExeArgs set({ CommandlineArg(true, CommandlineArg::Valued, "--odd", "two words\nand a line", ""),
        CommandlineArg(false, CommandlineArg::Flag, "-v", "ignored", "Verbose ü") });
    const fs::path file = fs::temp_directory_path() / fs::unique_path("rw-config-%%%%%%%%.ser");
    set.to(file);
    EXPECT_EQ(ExeArgs::from(file), set);
    EXPECT_EQ(readFile(file), set.archiveText());
    fs::remove(file);
}

TEST(ExeArgs, RenderingLeavesDisabledEntriesOut)
{
    // The four entries cover a flag whose value is not shown, a plain value, a disabled entry and
    // an enabled entry with an empty value, which keeps its equals sign.
    const ExeArgs set({ CommandlineArg(true, CommandlineArg::Flag, "-a", "unused", ""),
        CommandlineArg(true, CommandlineArg::Valued, "-b", "2", ""), CommandlineArg(false, CommandlineArg::Valued, "-c", "3", ""),
        CommandlineArg(true, CommandlineArg::Valued, "-e", "", "") });
    // The separator follows each entry, the last one included, so the text ends with it.
    EXPECT_EQ(set.asString(", "), "-a, -b=2, -e=, ");
    EXPECT_EQ(set.asString(), "-a -b=2 -e= ");
    ASSERT_EQ(set.asArgs().size(), 3u);
    EXPECT_EQ(set.asArgs().items()[1].text(), "-b=2");
    EXPECT_EQ(ExeArgs().asString(), "");
}

TEST(ExeArgs, RemoveArgumentNamedIsExactAndKeepsOrder)
{
    // Two of the three "-x" entries stand side by side: a loop that stepped on after erasing one
    // would skip its neighbour.
    ExeArgs set({ CommandlineArg(true, CommandlineArg::Flag, "-x", "", "1"), CommandlineArg(true, CommandlineArg::Flag, "-y", "", ""),
        CommandlineArg(true, CommandlineArg::Flag, "-x", "", "2"), CommandlineArg(true, CommandlineArg::Flag, "-x", "", "3") });
    // The names differ in case only, so nothing may be removed.
    set.removeArgumentNamed("-X");
    EXPECT_EQ(set.list().size(), 4u);
    set.removeArgumentNamed("-x");
    ASSERT_EQ(set.list().size(), 1u);
    EXPECT_EQ(set.list()[0].argument(), "-y");
}

struct BadFileCase {
    const char* name;
    std::string text;
};

class UnreadableConfig : public testing::TestWithParam<BadFileCase> { };

TEST_P(UnreadableConfig, IsRefused)
{
    // The rows fail at different points of the parse, so just the common base class of the
    // exceptions is asked for.
    EXPECT_THROW(ExeArgs::fromArchiveText(GetParam().text), std::exception);
}

// The truncated row stops after the length of its second string. The two huge rows announce far
// more entries or characters than the text holds, and must end in an exception like the others.
INSTANTIATE_TEST_SUITE_P(ExeArgs, UnreadableConfig,
    testing::Values(BadFileCase { "empty", "" }, BadFileCase { "version_10", "22 serialization::archive 10 0 0 0 0 0 0\n" },
        BadFileCase { "truncated", "22 serialization::archive 9 0 0 0 0 1 0 0 0 1 1 2 -k 2" },
        BadFileCase { "not_a_number", "22 serialization::archive 9 0 0 0 0 x 0\n" },
        BadFileCase { "huge_count", "22 serialization::archive 9 0 0 0 0 4000000000 0 0 0\n" },
        BadFileCase { "huge_string", "22 serialization::archive 9 0 0 0 0 1 0 0 0 1 1 999999999 -k\n" },
        // Found by the Config.ser fuzz target: a type that is neither kind of argument.
        BadFileCase { "argument_type_out_of_range", "22 serialization::archive 9 0 0 0 0 1 0 0 0 1 2 2 -k 0  0 \n" }),
    [](const testing::TestParamInfo<BadFileCase>& info) { return std::string(info.param.name); });

class ArgumentSetFiles : public testing::Test {
protected:
    // Each test starts with a readable default and an empty user folder; a test that needs a user
    // set writes it itself.
    void SetUp() override
    {
        folder = fs::temp_directory_path() / fs::unique_path("rw-sets-%%%%%%%%");
        fs::create_directories(folder / "user");
        user = folder / "user" / "Config.ser";
        shipped = folder / "DefaultConfig.ser";
        ExeArgs({ CommandlineArg(true, CommandlineArg::Valued, "-t", "4", "threads") }).to(shipped);
    }
    void TearDown() override { fs::remove_all(folder); }
    fs::path folder, user, shipped;
};

TEST_F(ArgumentSetFiles, DefaultIsUsedWithoutAUserSet)
{
    EXPECT_EQ(Services::checkedMakeExeArgs(user, shipped), ExeArgs::from(shipped));
    // A user set that is absent is not a damaged one, so nothing is moved aside.
    EXPECT_FALSE(fs::exists(folder / "user" / "Config_unusable.ser"));
}

TEST_F(ArgumentSetFiles, UserSetWinsOverTheDefault)
{
    const ExeArgs mine({ CommandlineArg(true, CommandlineArg::Flag, "-M", "", "") });
    mine.to(user);
    EXPECT_EQ(Services::checkedMakeExeArgs(user, shipped), mine);
}

TEST_F(ArgumentSetFiles, UnusableUserSetIsMovedAsideAndTheNextRunUsesTheDefault)
{
    // An empty file exists but holds no archive, which is a different case from having no user
    // set.
    writeFile(user, "");
    EXPECT_THROW(Services::checkedMakeExeArgs(user, shipped), Services::CurrentParamsUnusable);
    EXPECT_FALSE(fs::exists(user));
    EXPECT_TRUE(fs::exists(folder / "user" / "Config_unusable.ser"));
    // The first call has moved the bad file away, so this one finds no user set and falls back.
    // Without the move each later run would fail in the same way.
    EXPECT_EQ(Services::checkedMakeExeArgs(user, shipped), ExeArgs::from(shipped));
}

TEST_F(ArgumentSetFiles, MissingDefaultIsAnInstallationError)
{
    fs::remove(shipped);
    EXPECT_THROW(Services::checkedMakeExeArgs(user, shipped), Services::ServiceInstallationError);
}

// The set is written beside the target and renamed over it: no temporary file is left, and a
// file that cannot be written leaves the old set whole.
TEST_F(ArgumentSetFiles, WritingReplacesTheWholeFileOrNothing)
{
    ExeArgs({ CommandlineArg(true, CommandlineArg::Flag, "-old", "", "") }).to(user);
    const std::string before = readFile(user);
    // Without write permission on the folder, no new file can be made beside the target, so the
    // write fails before the old set is touched.
    fs::permissions(folder / "user", fs::owner_read | fs::owner_exe);
    // Root is not bound by permission bits, so the refusal can't be provoked when the tests run as
    // root.
    if (::geteuid() != 0) {
        EXPECT_THROW(ExeArgs().to(user), std::exception);
        EXPECT_EQ(readFile(user), before);
    }
    // The permission has to come back before the next write, and before TearDown, which could not
    // delete the folder's contents without it.
    fs::permissions(folder / "user", fs::owner_all);
    ExeArgs().to(user);
    EXPECT_EQ(fs::directory_iterator(folder / "user")->path().filename(), "Config.ser");
    // With one entry counted, the entry looked at above is the only one in the folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder / "user"), fs::directory_iterator()), 1);
}

} // namespace
