#include "UI/HelperDialogs/AmbiguityHelperWindow.h"

#include <boost/make_shared.hpp>

AmbiguityHelperWindow::AmbiguityHelperWindow(ActivePathItem* parent)
    : AuxiliaryWindow(parent)
    , codes(this)
{
    setWindowFlags(windowFlags() | Qt::Tool | Qt::WindowStaysOnTopHint);
    setWindowTitle(QStringLiteral(" "));
    setCentralWidget(&codes);
    codes.setText(QStringLiteral("<pre>R=A,G\nY=C,T\nK=G,T\nM=A,C\nS=G,C\nW=A,T\nB=G,C,T\nH=A,C,T\nD=A,G,T\nV=A,G,C\n"
                                 "N=any\n:=gap</pre>"));
    codes.setReadOnly(true);
    codes.setFixedSize(65, 200);
    setFixedSize(size());
    setAttribute(Qt::WA_MacAlwaysShowToolWindow);
}

boost::shared_ptr<AuxiliaryWindow> makeAmbiguityHelperWindow(ActivePathItem* parent)
{
    return boost::make_shared<AmbiguityHelperWindow>(parent);
}
