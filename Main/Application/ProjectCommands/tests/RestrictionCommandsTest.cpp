// The circular genome size from the project window (11183): the dialog opens for the first selected
// item; OK stores the size shown (negative while the box is off), Escape changes nothing.
#include "Main/Application/tests/ApplicationFixture.h"

#include "Main/Application/ProjectCommands/ProjectWindowCommands.h"
#include "Main/Application/ProjectViews/CFinderPane.h"
#include "Main/Application/ProjectViews/CFinderView.h"
#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/ContigModel/CPersistentAlignmentData.h"
#include "Main/ContigModel/CProject.h"
#include "Main/ContigModel/tests/ContigTestSupport.h"
#include "Main/Restriction/CircularGenomeSizeDialog.h"
#include "Platform/Events.h"

#include <gtest/gtest.h>

namespace {

void Key(char c, std::uint8_t keyCode = 0)
{
    EventRecord e{};
    e.what = keyDown;
    e.message = UInt32(static_cast<unsigned char>(c)) | (UInt32(keyCode) << 8);
    ASSERT_EQ(Platform::PostEventRecord(e), noErr);
}

class RestrictionCommandsTest : public ApplicationTest::ApplicationFixture<CGelApp> {
protected:
    void SetUp() override
    {
        StartApplication("rw-restrictioncmds", "always alert * -> item 1");
        CreateUntitledProject(*app);
        RecentGenomeSizes().clear();
    }
    void TearDown() override
    {
        RecentGenomeSizes().clear();
        StopApplication();
    }
};

} // namespace

TEST_F(RestrictionCommandsTest, TheCircularGenomeSizeDialogStoresTheSizeOfTheSelectedItem)
{
    CProject& project = *app->GetProject();
    HXCounted<CPersistentAlignment> fragment = project.NewFragmentHandle();
    const std::vector<std::uint8_t> codes = ContigTest::Encode("ACGTACGTACGTACGTACGT");
    fragment->GetRecord()->SetBases(std::int32_t(codes.size()), codes.data());
    fragment->GetRecord()->SetTrimmedLength(std::int32_t(codes.size()));
    fragment->Rename("plasmid", false);
    project.GetRootFolder()->AppendChild(fragment.Get(), true, true);
    fragment->GetData()->SetCircularLength(5386);
    CProjectGelsDoc& doc = *TheProjectGelsDoc();
    doc.RefreshItemList();
    CFinderView& view = *doc.GetItemPane()->GetCurrentView();
    view.DeselectAll();
    view.SelectItem(fragment.Get(), true);

    Key(27, 53);
    doc.HandleCommand(11183);
    EXPECT_EQ(fragment->GetData()->GetCircularLength(), 5386) << "Escape changes nothing";
    EXPECT_TRUE(RecentGenomeSizes() == std::vector<std::int32_t>{16569});

    Key(13);
    doc.HandleCommand(11183);
    EXPECT_EQ(fragment->GetData()->GetCircularLength(), 5386);
    EXPECT_EQ(RecentGenomeSizes().front(), 5386) << "OK with the box on remembers the size";
}
