// The ambiguity helper window and its factory.
#include "UI/HelperDialogs/AmbiguityHelperWindow.h"

#include <QTextDocument>

#include <boost/make_shared.hpp>

#include <algorithm>
#include <cmath>

AmbiguityHelperWindow::AmbiguityHelperWindow(ActivePathItem* parent)
    : AuxiliaryWindow(parent)
    , codes(this)
{
    setWindowFlags(windowFlags() | Qt::Tool | Qt::WindowStaysOnTopHint);
    setWindowTitle(QStringLiteral("Ambiguity Helper"));
    setCentralWidget(&codes);
    codes.setText(QStringLiteral("<pre>R=A,G\nY=C,T\nK=G,T\nM=A,C\nS=G,C\nW=A,T\nB=G,C,T\nH=A,C,T\nD=A,G,T\nV=A,G,C\n"
                                 "N=any\n:=gap</pre>"));
    codes.setReadOnly(true);
    // 65 by 200 at the least, and as large as the list needs: at this platform's fixed-width
    // font the list is wider and taller than that, and at the least it would be clipped behind
    // scroll bars.
    codes.setLineWrapMode(QTextEdit::NoWrap);
    codes.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    codes.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    const int frame = 2 * codes.frameWidth();
    codes.document()->setTextWidth(-1);
    const QSizeF needed = codes.document()->size();
    // A minimum, not a fixed size: the window manager keeps a frame at least as wide as its
    // buttons, and a list of fixed width left a grey band beside it in the wider window.
    codes.setMinimumSize(std::max(65, int(std::ceil(needed.width())) + frame),
                         std::max(200, int(std::ceil(needed.height())) + frame));
    adjustSize();
    setFixedSize(size());
    setAttribute(Qt::WA_MacAlwaysShowToolWindow);
}

boost::shared_ptr<AuxiliaryWindow> makeAmbiguityHelperWindow(ActivePathItem* parent)
{
    return boost::make_shared<AmbiguityHelperWindow>(parent);
}
