// A button above a section that the button shows and hides; the button's text says what the next
// click does. Callers fill the section by giving it a layout.
#pragma once

#include <QFrame>
#include <QPushButton>
#include <QString>
#include <QWidget>

class HidableContentsWidget;
class QLayout;

class ToggleContentsWidget : public QWidget {
    Q_OBJECT

public:
    ToggleContentsWidget(const QString& showText, const QString& hideText, QWidget* parent = nullptr);

    void setContentsVisible(bool visible);
    bool contentsVisible() const;
    void setContentsLayout(QLayout* layout) { contents->setLayout(layout); }
    QLayout* contentsLayout() const { return contents->layout(); }
    QString currentToggleText() const { return contentsVisible() ? hideText : showText; }
    QPushButton& toggleButton() { return *button; }

public slots:
    void toggleContentsVisible() { setContentsVisible(!contentsVisible()); }

private:
    QString showText;
    QString hideText;
    QPushButton* button;
    QFrame* contents;
    HidableContentsWidget* hidable;
};
