// The tab widget of the result views and of the channel options dialogs: one fixed style sheet.
#pragma once

#include <QTabWidget>

class StyledTabWidget : public QTabWidget {
    Q_OBJECT
public:
    explicit StyledTabWidget(QWidget* parent = nullptr);
    static const char* styleSheetText();
};
