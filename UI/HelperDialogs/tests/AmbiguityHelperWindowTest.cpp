#include "UI/HelperDialogs/AmbiguityHelperWindow.h"

#include "UI_Common/tests/QtTestEnvironment.h"

#include <QTextDocument>

namespace {

TEST(AmbiguityHelperWindowTest, ListsTheCodesInAFixedToolWindow)
{
    AmbiguityHelperWindow window(nullptr);
    EXPECT_EQ(window.text().toPlainText(),
              "R=A,G\nY=C,T\nK=G,T\nM=A,C\nS=G,C\nW=A,T\nB=G,C,T\nH=A,C,T\nD=A,G,T\nV=A,G,C\nN=any\n:=gap");
    EXPECT_TRUE(window.text().isReadOnly());
    EXPECT_GE(window.text().width(), 65);
    EXPECT_GE(window.text().height(), 200);
    EXPECT_EQ(window.minimumSize(), window.maximumSize()) << "cannot be resized";
    EXPECT_TRUE(window.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(window.windowType(), Qt::Tool);
    EXPECT_EQ(window.windowTitle(), "Ambiguity Helper");
}

// The whole list is in view, every line whole: at the fixed-width font of this platform it does
// not fit 65 by 200 and must not be cut off behind scroll bars.
TEST(AmbiguityHelperWindowTest, ShowsTheWholeListReadably)
{
    ActivePathRoot root;
    AmbiguityHelperWindow window(&root);
    window.show();
    QApplication::processEvents();
    const QTextEdit& text = window.text();
    EXPECT_LE(text.document()->idealWidth(), text.viewport()->width()) << "the longest line fits unwrapped";
    EXPECT_EQ(text.document()->lineCount(), 12) << "no line is wrapped";
    EXPECT_LE(text.document()->size().height(), text.viewport()->height()) << "the last line fits";
}

} // namespace
