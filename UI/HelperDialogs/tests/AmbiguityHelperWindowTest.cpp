#include "UI/HelperDialogs/AmbiguityHelperWindow.h"

#include "UI_Common/tests/QtTestEnvironment.h"

namespace {

TEST(AmbiguityHelperWindowTest, ListsTheCodesInAFixedToolWindow)
{
    AmbiguityHelperWindow window(nullptr);
    EXPECT_EQ(window.text().toPlainText(),
              "R=A,G\nY=C,T\nK=G,T\nM=A,C\nS=G,C\nW=A,T\nB=G,C,T\nH=A,C,T\nD=A,G,T\nV=A,G,C\nN=any\n:=gap");
    EXPECT_TRUE(window.text().isReadOnly());
    EXPECT_EQ(window.text().size(), QSize(65, 200));
    EXPECT_EQ(window.minimumSize(), window.maximumSize()) << "cannot be resized";
    EXPECT_TRUE(window.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(window.windowType(), Qt::Tool);
    EXPECT_EQ(window.windowTitle(), " ");
}

} // namespace
