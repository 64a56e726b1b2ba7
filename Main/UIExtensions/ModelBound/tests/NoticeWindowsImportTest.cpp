// Issue 14: the notices of imports reach the user notice window, each line of a block on a line of
// its own and cut there at 255 characters; without a window to take them they stay with the format
// library. Kept apart from NoticeWindowsTest.cpp: the format headers and the path helpers each
// declare a temporary-folder function of their own.
#include "Main/UIExtensions/ModelBound/NoticeWindows.h"

#include "Main/ContigModel/CAlignmentDataList.h"
#include "Main/FileFormats/Formats/FormatItems.h"
#include "Main/FileFormats/Formats/FormatRegistry.h"
#include "Main/FileFormats/Formats/ImportDriver.h"
#include "Main/Framework/CText.h"
#include "Main/Framework/CWindow.h"
#include "Main/Framework/tests/WindowRoot.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

namespace {

std::string Stars() { return std::string(30, '*'); }

struct ImportCase {
    const char* name;
    std::string fileName;
    std::string contents;
    std::int32_t itemCount;
    std::string windowText; // lines ended by the window's carriage returns
};

class NoticeWindowsImportTest : public testing::TestWithParam<ImportCase>, protected RunningApplication {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(startApplication());
        folder = std::filesystem::temp_directory_path() / ("notice-imports-" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(folder);
        BuildFileFormatRegistry();
        (void)TakeUserNotices();
    }
    void TearDown() override
    {
        if (gUserNoticeDoc)
            gUserNoticeDoc->RequestClose(false);
        std::filesystem::remove_all(folder);
        stopApplication();
    }

    std::filesystem::path folder;
};

TEST_P(NoticeWindowsImportTest, TheBlockArrivesInTheWindow)
{
    ASSERT_TRUE(UserNoticeWindowIsFormatSink());
    const ImportCase& row = GetParam();
    std::ofstream(folder / row.fileName, std::ios::binary) << row.contents;
    CAlignmentDataList items;
    ImportFileIntoDataList(GetImportExportState(), (folder / row.fileName).string(), items, nullptr, nullptr, 0);
    EXPECT_EQ(items.GetCount(), row.itemCount);
    ASSERT_NE(gUserNoticeDoc, nullptr) << "the window was made by the first notice";
    EXPECT_EQ(gUserNoticeDoc->GetTextPane()->GetTextAsString(), row.windowText);
    EXPECT_TRUE(IsWindowVisible(gUserNoticeDoc->GetWindow()->GetMacWindow()));
    EXPECT_TRUE(TakeUserNotices().empty()) << "nothing left behind in the format library";
}

const std::string kLongName = std::string(240, 'n') + ".fq";

INSTANTIATE_TEST_SUITE_P(
    Imports, NoticeWindowsImportTest,
    testing::Values(
        ImportCase{"FastqWithAnUnreadableRecord", "bad.fq", "@a\nAC\n+\nII\n@b\nAC\n+\nIII\n", 0,
                   "\r" + Stars() + "\rFASTQ File:  bad.fq\r\rThe format of the FASTQ file is invalid. No sequence "
                   "data was imported. A record has more quality values than bases. (file bad.fq, line 8)\r\r"},
        // Each line is cut on its own; the lines after a long one are still there.
        ImportCase{"FastqWithALongFileName", kLongName, "", 0,
                   "\r" + Stars() + "\r" + ("FASTQ File:  " + kLongName).substr(0, 255) + "\r\r" +
                       ("The format of the FASTQ file is invalid. No sequence data was imported. The file holds no "
                        "record. (file " + kLongName + ", line 1)").substr(0, 255) + "\r\r"},
        ImportCase{"CafWhoseScfIsMissing", "reads.caf", "Sequence : r1\nIs_read\nSCF_File missing.scf\n\nDNA : r1\nACGT\n",
                   1, "Auxilliary file missing.scf not imported due to error #-43.\r"}),
    [](const testing::TestParamInfo<ImportCase>& info) { return info.param.name; });

// Without an application there is no window to make: the notice calls do nothing and the format
// library keeps the lines.
TEST(NoticeWindowsWithoutApplication, FormatNoticesAreKept)
{
    Platform::ResetPlatformForTests();
    (void)TakeUserNotices();
    ASSERT_TRUE(UserNoticeWindowIsFormatSink());
    ShowUserNotice(std::string("Auxilliary file a.scf not imported due to error #-43."));
    EXPECT_EQ(gUserNoticeDoc, nullptr);
    EXPECT_EQ(TakeUserNotices(), std::vector<std::string>{"Auxilliary file a.scf not imported due to error #-43."});
    ShowUserNotice("direct", false);
    ShowUserNoticeString("direct");
    EXPECT_EQ(gUserNoticeDoc, nullptr);
}

} // namespace
