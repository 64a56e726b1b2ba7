// The trim history file: one block per operation with its exact lines, nothing for a log without
// trims, and the move to ".bak" once the file has grown past the limit.
#include "Main/Trimming/TrimEndsLog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

class TrimLogFolder : public testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "rwtrimlog.XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root = pattern;
    }
    void TearDown() override { fs::remove_all(root); }

    // A file that cannot be opened reads as an empty string, so a missing file shows up as a
    // failed comparison in the caller.
    static std::string Read(const fs::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    fs::path root;
};

} // namespace

TEST(TrimEndsLogStamp, NumbersWithoutLeadingZeros)
{
    std::tm time{};
    // tm_year counts from 1900 and tm_mon from 0, so 2 is March and 11 is December.
    time.tm_year = 2014 - 1900;
    time.tm_mon = 2;
    time.tm_mday = 5;
    time.tm_hour = 9;
    time.tm_min = 7;
    time.tm_sec = 9;
    EXPECT_EQ(TrimEndsLog::FormatTimeStamp(time), "March 5, 2014 9:7:9");
    time.tm_mon = 11;
    time.tm_hour = 23;
    EXPECT_EQ(TrimEndsLog::FormatTimeStamp(time), "December 5, 2014 23:7:9");
}

TEST_F(TrimLogFolder, BlockLinesAndEntriesThatCount)
{
    // Neither of the two levels exists yet, so the log has to create both.
    const fs::path folder = root / "missing" / "support";
    {
        // The inner scope destroys the log before the file is read, so the check does not depend
        // on when the log writes. The limit of 0 passed here comes back as 1024.
        TrimEndsLog log(folder.string(), true, 0);
        EXPECT_TRUE(fs::is_directory(folder)) << "the folder is made when the log is";
        EXPECT_EQ(log.GetSizeLimit(), 1024);
        log.Add("a, \"quoted\" name", 0, 7);
        // Neither this entry nor the negative one leaves a line; the entries that do have at least
        // one trim above zero.
        log.Add("nothing", 0, 0);
        log.Add("negative", -1, 0);
        // Adder() hands out a callable that feeds the same log, so its line follows in the same
        // block.
        log.Adder()("read2", 12, 3);
    }
    const std::string text = Read(folder / kTrimEndsHistoryFileName);
    std::istringstream lines(text);
    std::string line;
    std::vector<std::string> all;
    while (std::getline(lines, line))
        all.push_back(line);
    // Stops the test here if lines are missing, since the checks below index up to all[4].
    ASSERT_EQ(all.size(), 5u) << text;
    EXPECT_EQ(all[0], "");
    EXPECT_NE(all[1].find(", 20"), std::string::npos);
    EXPECT_EQ(all[2], "Trim Fragment Name, 5 Prime Trim, 3 Prime Trim");
    // Commas and quotes inside a name are written as they are.
    EXPECT_EQ(all[3], "\"a, \"quoted\" name\", 0, 7");
    EXPECT_EQ(all[4], "\"read2\", 12, 3");
}

TEST_F(TrimLogFolder, LogWithoutTrimsLeavesTheFileAlone)
{
    {
        TrimEndsLog log(root.string(), true, 1 << 20);
        log.Add("x", 0, 0);
        log.Add("y", -1, 0);
    }
    EXPECT_FALSE(fs::exists(root / kTrimEndsHistoryFileName));
}

TEST_F(TrimLogFolder, FilePastTheLimitBecomesTheBackup)
{
    const fs::path file = root / kTrimEndsHistoryFileName;
    const fs::path backup = root / (std::string(kTrimEndsHistoryFileName) + ".bak");
    std::ofstream(backup) << "older backup";
    // 2 << 20 is 2,097,152 bytes, twice the limit of 1 << 20 set below.
    std::ofstream(file) << std::string(2 << 20, 'x');
    {
        TrimEndsLog log(root.string(), true, 1 << 20);
        log.Add("r", 1, 1);
    }
    // Exactly the old file's size, so the earlier backup was replaced and not added to.
    EXPECT_EQ(fs::file_size(backup), std::uintmax_t(2 << 20));
    EXPECT_LT(fs::file_size(file), 200u);
    // The entry's line is 10 characters long with its newline, so finding it at size - 10 means
    // that it ends the file.
    EXPECT_EQ(Read(file).rfind("\"r\", 1, 1\n"), Read(file).size() - 10);

    // With the limit off the file only grows.
    {
        TrimEndsLog log(root.string(), false, 1024);
        // i + 1 keeps the first entry from being a zero trim. A hundred lines of more than 20
        // characters take the file well past 1024 bytes.
        for (int i = 0; i < 100; ++i)
            log.Add("long enough name " + std::to_string(i), i + 1, 0);
    }
    const std::uintmax_t grown = fs::file_size(file);
    {
        TrimEndsLog log(root.string(), false, 1024);
        log.Add("again", 1, 0);
    }
    EXPECT_GT(fs::file_size(file), grown);
    EXPECT_EQ(fs::file_size(backup), std::uintmax_t(2 << 20));
}
