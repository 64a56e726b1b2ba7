// The notices of imports reach the user notice window, each line of a block on a line of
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
#include "Main/ObjectStore/CException.h"
#include "Main/UIExtensions/TextUtilities.h"
#include "Platform/Events.h"
#include "Platform/UI/Responder.h"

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
    std::string alert;      // the exception alert's text as the responder logs it; empty: no alert
    std::vector<std::pair<std::string, std::string>> companions = {}; // files beside it: name, contents
};

// A running application, the format registry, an empty folder and every alert answered.
class ImportFixture : protected RunningApplication {
protected:
    void startImports()
    {
        ASSERT_TRUE(startApplication());
        folder = std::filesystem::temp_directory_path() / ("notice-imports-" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(folder);
        BuildFileFormatRegistry();
        (void)TakeUserNotices();
        Platform::SetResponderScript("always alert * -> item 1");
    }
    void stopImports()
    {
        if (gUserNoticeDoc)
            gUserNoticeDoc->RequestClose(false);
        std::filesystem::remove_all(folder);
        stopApplication();
    }
    static std::vector<std::string> AlertsAsked()
    {
        std::vector<std::string> alerts;
        for (const std::string& entry : Platform::ResponderLog())
            if (entry.rfind("alert ", 0) == 0)
                alerts.push_back(entry);
        return alerts;
    }
    std::string import(const std::string& fileName, const std::string& contents, CAlignmentDataList& items)
    {
        std::ofstream(folder / fileName, std::ios::binary) << contents;
        ImportFileIntoDataList(GetImportExportState(), (folder / fileName).string(), items, nullptr, nullptr, 0);
        return (folder / fileName).string();
    }

    std::filesystem::path folder;
};

class NoticeWindowsImportTest : public testing::TestWithParam<ImportCase>, protected ImportFixture {
protected:
    void SetUp() override { startImports(); }
    void TearDown() override { stopImports(); }
};

TEST_P(NoticeWindowsImportTest, TheBlockArrivesInTheWindow)
{
    ASSERT_TRUE(UserNoticeWindowIsFormatSink());
    const ImportCase& row = GetParam();
    for (const auto& [name, contents] : row.companions)
        std::ofstream(folder / name, std::ios::binary) << contents;
    CAlignmentDataList items;
    import(row.fileName, row.contents, items);
    EXPECT_EQ(items.GetCount(), row.itemCount);
    ASSERT_NE(gUserNoticeDoc, nullptr) << "the window was made by the first notice";
    EXPECT_EQ(gUserNoticeDoc->GetTextPane()->GetTextAsString(), row.windowText);
    EXPECT_TRUE(IsWindowVisible(gUserNoticeDoc->GetWindow()->GetMacWindow()));
    EXPECT_TRUE(TakeUserNotices().empty()) << "nothing left behind in the format library";
    EXPECT_EQ(AlertsAsked(), row.alert.empty() ? std::vector<std::string>{} : std::vector<std::string>{row.alert});
}

const std::string kImportAlert = "alert 136: OK | An error occurred while importing files. Error ";
const std::string kAlertEnd = ".  -> item 1";

const std::string kLongName = std::string(240, 'n') + ".fq";

INSTANTIATE_TEST_SUITE_P(
    Imports, NoticeWindowsImportTest,
    testing::Values(
        ImportCase{"FastqWithAnUnreadableRecord", "bad.fq", "@a\nAC\n+\nII\n@b\nAC\n+\nIII\n", 0,
                   "\r" + Stars() + "\rFASTQ File:  bad.fq\r\rThe format of the FASTQ file is invalid. No sequence "
                   "data was imported. A record has more quality values than bases. (file bad.fq, line 8)\r\r", ""},
        // Each line is cut on its own; the lines after a long one are still there.
        ImportCase{"FastqWithALongFileName", kLongName, "\n", 0,
                   "\r" + Stars() + "\r" + ("FASTQ File:  " + kLongName).substr(0, 255) + "\r\r" +
                       ("The format of the FASTQ file is invalid. No sequence data was imported. The file holds no "
                        "record. (file " + kLongName + ", line 1)").substr(0, 255) + "\r\r", ""},
        ImportCase{"CafWhoseScfIsMissing", "reads.caf", "Sequence : r1\nIs_read\nSCF_File missing.scf\n\nDNA : r1\nACGT\n",
                   1, "Auxilliary file missing.scf not imported due to error #-43.\r", kImportAlert + "-43" + kAlertEnd},
        // An SCF file cut off in its header: the alert and the notice carry the reader's code (a read error).
        ImportCase{"CafWhoseScfIsUnreadable", "reads.caf",
                   "Sequence : r1\nIs_read\nSCF_File bad.scf\n\nDNA : r1\nACGT\n", 1,
                   "Auxilliary file bad.scf not imported due to error #10005.\r", kImportAlert + "10005" + kAlertEnd,
                   {{"bad.scf", std::string(".scf\0\0\0\x10", 8)}}}),
    [](const testing::TestParamInfo<ImportCase>& info) { return info.param.name; });

class CafNoticesTest : public testing::Test, protected ImportFixture {
protected:
    void SetUp() override
    {
        startImports();
        windowSink = GetUserNoticeSink();
    }
    void TearDown() override
    {
        (void)SetUserNoticeSink(windowSink);
        stopImports();
    }

    // Passes the line to the window, then presses Escape as the user would on seeing it.
    static bool ShowThenCancel(const std::string& line)
    {
        const bool shown = windowSink(line);
        EventRecord escape{};
        escape.what = keyDown;
        escape.message = 0x1B;
        (void)Platform::PostEventRecord(escape);
        ResetCancelPolling();
        return shown;
    }
    static inline UserNoticeSink windowSink = nullptr;
};

// A CAF import that ends in a failure after it has told the user something: before, its notices
// were held back until the import succeeded, so the failure lost them.
TEST_F(CafNoticesTest, NoticesBeforeAFailureStayInTheWindow)
{
    windowSink = SetUserNoticeSink(&ShowThenCancel);
    // Records come newest first: r2's missing SCF file is told, then the user cancels before r1.
    CAlignmentDataList items;
    try {
        import("reads.caf",
               "Sequence : r1\nIs_read\nSCF_File one.scf\n\nDNA : r1\nACGT\n\n"
               "Sequence : r2\nIs_read\nSCF_File two.scf\n\nDNA : r2\nACGA\n",
               items);
        ADD_FAILURE() << "the cancel ends the import";
    } catch (const CException& failure) {
        EXPECT_EQ(failure.code, -128);
    }
    EXPECT_EQ(items.GetCount(), 0);
    ASSERT_NE(gUserNoticeDoc, nullptr);
    EXPECT_EQ(gUserNoticeDoc->GetTextPane()->GetTextAsString(),
              "Auxilliary file two.scf not imported due to error #-43.\r");
    EXPECT_TRUE(TakeUserNotices().empty());
}

// A second sequence under one name is told only to a user whose notice window is already open;
// the warning alone never opens it.
TEST_F(CafNoticesTest, ASecondSequenceIsToldOnlyInAnOpenWindow)
{
    const std::string twice = "Sequence : r1\nIs_read\n\nDNA : r1\nACGT\n\nDNA : r1\nACGA\n";
    CAlignmentDataList items;
    import("twice.caf", twice, items);
    EXPECT_EQ(items.GetCount(), 1);
    EXPECT_EQ(gUserNoticeDoc, nullptr);
    EXPECT_TRUE(TakeUserNotices().empty());

    ShowUserNoticeString("Earlier notice.");
    ASSERT_NE(gUserNoticeDoc, nullptr);
    CAlignmentDataList again;
    import("twice.caf", twice, again);
    EXPECT_EQ(again.GetCount(), 1);
    EXPECT_EQ(gUserNoticeDoc->GetTextPane()->GetTextAsString(),
              "Earlier notice.\rWarning: overwriting data for sequence 'r1' with unexpected second sequence with "
              "that same name.\r");
    EXPECT_TRUE(AlertsAsked().empty());
}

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
