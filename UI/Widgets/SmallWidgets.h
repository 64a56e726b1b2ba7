// Small building blocks of the companion's windows: the new-sequence name prompt, a label that
// elides its text to its width, a container that can hide its contents, and a tool run's log.
#pragma once

#include <QInputDialog>
#include <QLabel>
#include <QPlainTextEdit>
#include <QStackedLayout>
#include <QToolButton>
#include <QWidget>

#include <optional>

class CreateNewSequenceDialog : public QInputDialog {
public:
    CreateNewSequenceDialog(const QString& proposedName, QWidget* parent);

    // The entered text as typed (possibly empty) when accepted; nothing when cancelled or closed.
    static std::optional<QString> askForName(const QString& proposedName, QWidget* parent);
};

class ElidedLabel : public QLabel {
public:
    ElidedLabel(const QString& fullText, Qt::TextElideMode mode);

    void setFullText(const QString& text);
    const QString& fullText() const { return full; }
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void showElided();

    QString full;
    Qt::TextElideMode mode;
};

// Page 0 is an empty placeholder, page 1 the contents; the contents start hidden.
class HidableContentsWidget : public QWidget {
public:
    explicit HidableContentsWidget(QWidget* parent);

    // The previous contents leave the layout but are neither deleted nor reparented.
    void setContents(QWidget* contents);
    void setContentsHidden(bool hidden);
    bool contentsShown() const { return layout.currentIndex() != 0; }

private:
    QStackedLayout layout;
    QWidget placeholder;
    QWidget* contents = nullptr;
};

class RunLog : public QPlainTextEdit {
public:
    explicit RunLog(QWidget* parent);
};

// A tool button with a menu that draws no menu arrow of its own: its icon already says so.
class QToolButton_NoLilMenuArrow : public QToolButton {
public:
    explicit QToolButton_NoLilMenuArrow(QWidget* parent = nullptr);

protected:
    // Drawn by the style without the menu feature: a style sheet would also replace the
    // style's look of the button itself.
    void paintEvent(QPaintEvent* event) override;
};
