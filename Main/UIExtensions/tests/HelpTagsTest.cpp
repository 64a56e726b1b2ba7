// Help tags set on a platform control: the Mac OS Roman text becomes the tag's only content and
// is what the mouse resting on the control shows.
#include "Main/UIExtensions/HelpTags.h"

#include "Main/UIExtensions/tests/HeadlessWindowTest.h"
#include "Platform/CFString.h"
#include "Platform/UI/Help.h"

#include <gtest/gtest.h>

namespace {

class HelpTags : public HeadlessWindowTest {};

TEST_F(HelpTags, TheTextIsTheControlsOnlyContent)
{
    const Rect bounds{20, 20, 40, 120};
    ControlHandle button = NewControl(window, &bounds, PString("Zoom"), true, 0, 0, 1, pushButProc, 0);
    ASSERT_NE(button, nullptr);
    ASSERT_EQ(SetControlHelpTag(button, std::string("Zoom in \xA5 one step")), noErr);
    HMHelpContentRec content{};
    ASSERT_EQ(HMGetControlHelpContent(button, &content), noErr);
    EXPECT_EQ(content.content[0].contentType, kHMCFStringContent);
    EXPECT_EQ(content.content[1].contentType, kHMNoContent);
    EXPECT_EQ(content.tagSide, kHMDefaultSide);
    EXPECT_EQ(Platform::StringFromCF(content.content[0].tagCFString), "Zoom in \xE2\x80\xA2 one step");
    EXPECT_EQ(Platform::HelpTagAt(Global(Point{30, 60})), "Zoom in \xE2\x80\xA2 one step");

    // A new tag replaces the old one; a Pascal string works the same.
    ASSERT_EQ(SetControlHelpTag(button, PString("Zoom out")), noErr);
    EXPECT_EQ(Platform::HelpTagAt(Global(Point{30, 60})), "Zoom out");
    EXPECT_EQ(SetControlHelpTag(nullptr, std::string("x")), paramErr);
    DisposeControl(button);
}

} // namespace
