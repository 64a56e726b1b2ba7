// A program that links the notice window's library but never calls the window: the format
// library's notices still go to the window, because the library's link options bring in the file
// whose static initialiser installs the sink. Nothing here may name the window's own functions,
// or the linker would bring that file in for that reason instead.
#include "Main/ContigModel/CAlignmentDataList.h"
#include "Main/FileFormats/Formats/FormatItems.h"
#include "Main/FileFormats/Formats/FormatRegistry.h"
#include "Main/FileFormats/Formats/ImportDriver.h"
#include "Main/Framework/tests/WindowRoot.h"
#include "Platform/PascalStrings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

namespace {

class NoticeSinkLinkTest : public testing::Test, protected RunningApplication {
protected:
    void SetUp() override { ASSERT_TRUE(startApplication()); }
    void TearDown() override { stopApplication(); }
};

TEST_F(NoticeSinkLinkTest, ImportNoticesOpenTheWindowWithoutAnyCallToIt)
{
    ASSERT_NE(GetUserNoticeSink(), nullptr) << "the window's file was not linked in";
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("sink-" + std::to_string(std::random_device{}()) + ".fq");
    std::ofstream(file, std::ios::binary) << "@a\nAC\n+\nIII\n";
    BuildFileFormatRegistry();
    (void)TakeUserNotices();
    CAlignmentDataList items;
    ImportFileIntoDataList(GetImportExportState(), file.string(), items, nullptr, nullptr, 0);
    std::filesystem::remove(file);
    EXPECT_EQ(items.GetCount(), 0);
    EXPECT_TRUE(TakeUserNotices().empty());
    WindowPtr front = FrontWindow();
    ASSERT_NE(front, nullptr);
    Str255 title{};
    GetWTitle(front, title);
    EXPECT_EQ(PascalToString(title), "Notices");
    EXPECT_TRUE(IsWindowVisible(front));
}

} // namespace
