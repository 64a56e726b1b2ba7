// The read-mapping dialogs' panel "Input Reference from Project Window" in a headless window: its
// box and name line where a dialog puts them, and hiding both.
#include "Main/ToolFrontEnds/ProjectWindowReferenceSequence.h"

#include "Main/UIExtensions/tests/HeadlessWindowTest.h"

#include <gtest/gtest.h>

namespace {

class ReferencePanel : public HeadlessWindowTest { };

TEST_F(ReferencePanel, ShownUntilHiddenWithItsNameInsideTheBox)
{
    ProjectWindowReferenceSequence panel(root.get(), nullptr, 300, 60, 20, 40, "Contig[0001]");
    EXPECT_TRUE(panel.IsShown());
    EXPECT_EQ(panel.GetName(), "Contig[0001]");
    ASSERT_NE(panel.GetBox().Inner(), nullptr) << "the box was given its title";
    std::int32_t h = 0, v = 0;
    panel.GetText().GetPosition(&h, &v);
    EXPECT_EQ(h, 30);
    EXPECT_EQ(v, 65);
    SInt16 width = 0, height = 0;
    panel.GetText().GetSize(&width, &height);
    EXPECT_EQ(width, 280);
    EXPECT_EQ(height, 20);

    panel.Hide();
    EXPECT_FALSE(panel.IsShown());
    EXPECT_FALSE(panel.GetText().IsShown()) << "the name goes with the box";
}

} // namespace
