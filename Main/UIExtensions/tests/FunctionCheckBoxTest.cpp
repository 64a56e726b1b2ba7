// Check boxes calling their function with the new state, clicked through the view tree.
#include "Main/UIExtensions/FunctionCheckBox.h"

#include "Main/UIExtensions/tests/HeadlessWindowTest.h"

#include <functional>

namespace {

class FunctionCheckBoxTest : public HeadlessWindowTest {
protected:
    Point Inside(const CControl& box) const
    {
        Rect bounds;
        GetControlBounds(box.GetMacControl(), &bounds);
        return Point{SInt16(bounds.top + 4), SInt16(bounds.left + 4)};
    }
};

TEST_F(FunctionCheckBoxTest, ClicksToggleAndCallTheFunction)
{
    std::vector<bool> heard;
    FunctionCheckBox box;
    box.InitFunctionCheckBox(root.get(), nullptr, 210, 16, 10, 10, "Trim the ends", true,
                             [&heard](bool checked) { heard.push_back(checked); });
    EXPECT_EQ(box.GetValue(), 1);
    EXPECT_TRUE(box.CanBecomeTarget());
    ClickAt(Inside(box));
    ClickAt(Inside(box));
    EXPECT_EQ(heard, (std::vector<bool>{false, true}));
    // Released outside: no click, no call.
    ClickAt(Inside(box), Point{390, 490});
    EXPECT_EQ(heard.size(), 2u);
}

TEST_F(FunctionCheckBoxTest, AnEmptyFunctionThrowsAfterTheValueChanged)
{
    FunctionCheckBox box;
    box.InitFunctionCheckBox(root.get(), nullptr, 210, 16, 10, 40, std::string(300, 'x'), false, {});
    Str255 title;
    box.GetTitle(title);
    EXPECT_EQ(title[0], 255); // a longer title keeps its first 255 characters
    EXPECT_THROW(box.DoGoodClick(kControlCheckBoxPart), std::bad_function_call);
    EXPECT_EQ(box.GetValue(), 1);
}

} // namespace
