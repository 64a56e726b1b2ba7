// The small modal dialogs of the "Select" commands that need a criterion: five text searches and
// one date search. Each press of "Select All Matches" or "Deselect All Matches" builds a criteria
// from the input of that moment and sends it to the project's item list, which applies it and
// sends the counts back; the dialog never touches the project itself.
#pragma once

#include "UI/HelperDialogs/SelectionCriteria.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

class QHBoxLayout;
class QToolButton;
class RelativeDateMenu;

class SelectionCriteriaWidget : public QWidget {
public:
    using QWidget::QWidget;
    virtual SelectionCriteriaPtr createCriteria() = 0;
    // The dialog is about to close.
    virtual void aboutToClose() { }
};

class DateSelectionCriteriaWidget : public SelectionCriteriaWidget {
public:
    explicit DateSelectionCriteriaWidget(QWidget* parent = nullptr);
    SelectionCriteriaPtr createCriteria() override;

    QDateEdit& dateEdit() { return *date; }
    QCheckBox& sinceBox() { return *since; }
    RelativeDateMenu& relativeDates() { return *menu; }

private:
    QLabel* label;
    QDateEdit* date;
    QCheckBox* since;
    QToolButton* menuButton;
    RelativeDateMenu* menu;
};

class TextSelectionCriteriaWidget : public SelectionCriteriaWidget {
public:
    TextSelectionCriteriaWidget(TextSelectionCriteria::TextSearchLocation location, QWidget* parent = nullptr);
    SelectionCriteriaPtr createCriteria() override;

    QLabel& label() { return *caption; }
    QLineEdit& textEdit() { return *text; }
    QCheckBox& caseSensitiveBox() { return *caseSensitive; }

private:
    TextSelectionCriteria::TextSearchLocation location;
    QLabel* caption;
    QLineEdit* text;
    QCheckBox* caseSensitive;
};

class SelectionDialog : public QDialog {
    Q_OBJECT

public:
    explicit SelectionDialog(QWidget* parent = nullptr);

    SelectionCriteriaWidget* criteriaWidget() const { return criteria; }
    QLabel& countLabel() { return *count; }
    QPushButton& selectAllButton() { return *selectAll; }
    QPushButton& deselectAllButton() { return *deselectAll; }
    QPushButton& selectNoneButton() { return *selectNone; }
    QPushButton& doneButton() { return *done; }

signals:
    void selectAllMatches(SelectionCriteriaPtr criteria);
    void deselectAllMatches(SelectionCriteriaPtr criteria);
    void clearSelection();

public slots:
    void setStats(int selected, int items);
    void accept() override;
    void reject() override;
    void selectAllMatchesClicked();
    void deselectAllMatchesClicked();

protected:
    void setCriteriaWidget(SelectionCriteriaWidget* widget);

private:
    QLabel* count;
    QHBoxLayout* criteriaRow;
    QHBoxLayout* buttonRow;
    SelectionCriteriaWidget* criteria = nullptr;
    QPushButton* selectAll;
    QPushButton* deselectAll;
    QPushButton* selectNone;
    QPushButton* done;
};

class SelectWithDateDialog : public SelectionDialog {
public:
    explicit SelectWithDateDialog(QWidget* parent = nullptr);
};

class SelectWithTextDialog : public SelectionDialog {
public:
    SelectWithTextDialog(TextSelectionCriteria::TextSearchLocation location, QWidget* parent = nullptr);
};

Q_DECLARE_METATYPE(SelectionCriteriaPtr)
