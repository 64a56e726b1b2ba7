// The styled tab widget.
#include "DeroraraduvGUI/ResultViews/StyledTabWidget.h"

// Applies one constant style sheet at construction; style sheets cascade, so tab widgets nested in
// its pages take the same look.
StyledTabWidget::StyledTabWidget(QWidget* parent) : QTabWidget(parent) { setStyleSheet(styleSheetText()); }

const char* StyledTabWidget::styleSheetText()
{
    // Adjacent literals join without a separator, so a break inside a rule must carry its own
    // space. The 2px top margin makes unselected tabs sit lower than the selected one.
    return "QTabWidget::pane { border: 1px solid #C2C7CB; }QTabWidget::tab-bar { left: 0px; }QTabBar::tab:selected, "
           "QTabBar::tab:hover { background: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 #fafafa, stop: 0.4 "
           "#f4f4f4, stop: 0.5 #e7e7e7, stop: 1.0 #fafafa); }QTabBar::tab:selected { border-color: #9B9B9B; "
           "border-bottom-color: #C2C7CB; }QTabBar::tab:!selected { margin-top: 2px; }QTabBar::tab { background: "
           "qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 #E1E1E1, stop: 0.4 #DDDDDD, stop: 0.5 #D8D8D8, stop: "
           "1.0 #D3D3D3);border: 2px solid #C4C4C3;border-bottom-color: #C2C7CB;border-top-left-radius: "
           "4px;border-top-right-radius: 4px;min-width: 8ex;padding: 2px;}";
}

