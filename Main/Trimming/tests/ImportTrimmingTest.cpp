// The end trimming of imported fragments: which fragments the four trim-on-import preferences
// select, the trims written to the history file, the preview hand-over, and a fragment that the
// phases would empty, which stays as it was and is reported.
#include "Main/Trimming/ImportTrimming.h"
#include "Main/Trimming/tests/TrimmingTestSupport.h"

#include "Main/ContigModel/CAmbiguityMgr.h"
#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/ContigModel/CPersistentAlignmentData.h"
#include "Main/Trimming/TrimEndsLog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// Holds the four fragments that the cases share. Tests address them by position (0 withN, 1 clean,
// 2 allN, 3 long), so the order in SetUp has to match the columns of expected results.
class ImportTrim : public testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "rwimporttrim.XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        // N's at the 5' end: the default phases trim 6 bases.
        std::string withN = Repeat("ACGT", 100);
        // With fewer than three N's wanted in 25 bases, a window starting at 0 holds four and
        // those at 1 to 5 hold three (5, 10, 15). The window at 6 is the first with two, hence 6
        // bases.
        for (std::size_t i : {0, 5, 10, 15})
            withN[i] = 'N';
        items = {Fragment("withN", withN), Fragment("clean", Repeat("ACGT", 100)), Fragment("allN", Repeat("N", 40)),
                 Fragment("long", Repeat("ACGT", 400) + "N")};
    }
    void TearDown() override { fs::remove_all(folder); }

    // The pointers are borrowed from the counted handles in items and stay valid while the fixture
    // keeps those.
    std::vector<CPersistentAlignment*> Items() const
    {
        std::vector<CPersistentAlignment*> out;
        for (const auto& item : items)
            out.push_back(item.Get());
        return out;
    }
    // A file that cannot be opened gives an empty string, so a missing history fails the searches
    // for a line instead of stopping the test.
    std::string History() const
    {
        std::ifstream in(folder / kTrimEndsHistoryFileName);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    fs::path folder;
    std::vector<HXCounted<CPersistentAlignment>> items;
};

} // namespace

TEST_F(ImportTrim, ConditionsSelectTheFragments)
{
    struct Case {
        const char* name;
        ImportTrimConditions conditions;
        std::vector<bool> qualifies; // withN, clean, allN, long
    };
    // The flags stand in the order trimAll, trimShort, trimWithOriginal, trimWithN. The fragment
    // "long" has 1600 + 1 = 1601 bases, which puts it past the 1500 limit while its last letter
    // still counts as an N.
    const Case cases[] = {
        {"nothing set", {}, {false, false, false, false}},
        {"every fragment", {true, false, false, false}, {true, true, true, true}},
        {"shorter than 1500", {false, true, false, false}, {true, true, true, false}},
        {"holding an N", {false, false, false, true}, {true, false, true, true}},
        {"revertible data (none here)", {false, false, true, false}, {false, false, false, false}},
    };
    for (const Case& c : cases)
        for (std::size_t i = 0; i < items.size(); ++i)
            EXPECT_EQ(QualifiesForImportTrim(*items[i], c.conditions), c.qualifies[i]) << c.name << " " << i;

    // The record is zeroed, so just the two bytes set below can read as true; the offsets 1 and 3
    // from 1389 must come back as the short and the N condition, not as their neighbours.
    std::uint8_t record[2266] = {};
    record[1389 + 1] = 1;
    record[1389 + 3] = 1;
    const ImportTrimConditions read = ReadImportTrimConditions(record, sizeof record);
    EXPECT_FALSE(read.trimAll);
    EXPECT_TRUE(read.trimShort);
    EXPECT_FALSE(read.trimWithOriginal);
    EXPECT_TRUE(read.trimWithN);
}

TEST_F(ImportTrim, AtOnceTrimsLogsAndReportsWhatWouldBeEmptied)
{
    // The log lives in an inner scope and is destroyed before the history is read, so the checks
    // don't depend on when it writes.
    ImportTrimReport report;
    {
        TrimEndsLog log(folder.string(), true, 1 << 20);
        report = TrimImportedItems(Items(), {false, false, false, true}, false, log);
    }
    EXPECT_EQ(report.trimmed, 2); // withN and long (its trailing N)
    EXPECT_EQ(report.emptied, std::vector<std::string>{"allN"});
    EXPECT_EQ(items[0]->GetData()->GetLength(false), 394);
    EXPECT_EQ(items[1]->GetData()->GetLength(false), 400) << "not selected";
    EXPECT_EQ(items[2]->GetData()->GetLength(false), 40) << "never emptied";
    const std::string history = History();
    // A history line gives the name, then the bases taken from the 5' and the 3' end.
    EXPECT_NE(history.find("\"withN\", 6, 0\n"), std::string::npos) << history;
    EXPECT_NE(history.find("\"long\", 0, 1\n"), std::string::npos) << history;
    EXPECT_EQ(history.find("allN"), std::string::npos);
}

TEST_F(ImportTrim, PreviewHandsTheFragmentsOverUntrimmed)
{
    std::vector<CPersistentAlignment*> received;
    // The sink is shared by the whole process and this lambda refers to a local list, so it is
    // reset below before that list goes away.
    ImportTrimPreviewSink() = [&](const std::vector<CPersistentAlignment*>& list) { received = list; };
    ImportTrimReport report;
    {
        TrimEndsLog log(folder.string(), true, 1 << 20);
        report = TrimImportedItems(Items(), {true, false, false, false}, true, log);
    }
    ImportTrimPreviewSink() = nullptr;
    EXPECT_EQ(received.size(), 4u);
    EXPECT_EQ(report.forPreview.size(), 4u);
    EXPECT_EQ(report.trimmed, 0);
    EXPECT_EQ(items[0]->GetData()->GetLength(false), 400);
    EXPECT_FALSE(fs::exists(folder / kTrimEndsHistoryFileName));
}
