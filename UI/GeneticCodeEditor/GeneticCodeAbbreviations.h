// The amino-acid abbreviations window: the 22 entries of the process's abbreviation table with
// their names and codes, sortable by any column. The two codes of the chosen entry can be changed
// (three characters and one, no blanks), and every entry can go back to its default; the names
// are fixed. The table lives in memory for the run only.
#pragma once

#include "UI/Application/ActivePath.h"

#include "Model/AminoAcidAbbreviations.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QTreeView>

#include <boost/shared_ptr.hpp>

class GeneticCodeAbbreviationsWidget;
class NonDefaultPushButton;
class QStandardItemModel;

class GeneticCodeAbbreviationsTreeView : public QTreeView {
public:
    explicit GeneticCodeAbbreviationsTreeView(GeneticCodeAbbreviationsWidget* owner) : owner(owner) { }
    // The owner is going: later current-row changes show nothing.
    void detach() { owner = nullptr; }

protected:
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

private:
    GeneticCodeAbbreviationsWidget* owner;
};

class GeneticCodeAbbreviationsWidget : public QWidget {
    Q_OBJECT

public:
    explicit GeneticCodeAbbreviationsWidget(QWidget* parent = nullptr);
    ~GeneticCodeAbbreviationsWidget() override;

    // The entry of that code becomes the current and selected row, whatever the list is sorted
    // by; a code without an entry (-1) leaves no current row and the fields empty.
    void selectAminoAcid(int code);

    QTreeView& list() { return view; }
    QSortFilterProxyModel& sorted() { return proxy; }
    QLabel& nameLabel() { return name; }
    QLineEdit& threeLetterEdit() { return threeLetter; }
    QLineEdit& oneLetterEdit() { return oneLetter; }
    QPushButton& applyButton() { return apply; }
    QPushButton& defaultsButton();

public slots:
    void applyPushed();
    void defaultsPushed();
    // Rebuilds the list from the table and keeps the current entry.
    void onAminoAcidAbbreviationsChanged();

private:
    friend class GeneticCodeAbbreviationsTreeView;
    void showEntry(const QModelIndex& current);
    QStandardItemModel* makeAbbreviationsModel();
    void warn(const QString& text, QLineEdit& field);

    GeneticCodeAbbreviationsTreeView view;
    QSortFilterProxyModel proxy;
    QLabel name;
    QLabel nameCaption;
    QLabel threeLetterCaption;
    QLabel oneLetterCaption;
    QLineEdit threeLetter;
    QLineEdit oneLetter;
    QPushButton apply;
    NonDefaultPushButton* defaults;
};

class GeneticCodeAbbreviations : public AuxiliaryWindow {
public:
    explicit GeneticCodeAbbreviations(ActivePathItem* parent);
    void selectAminoAcid(int code) { central->selectAminoAcid(code); }
    GeneticCodeAbbreviationsWidget& widget() { return *central; }

private:
    GeneticCodeAbbreviationsWidget* central;
};

boost::shared_ptr<AuxiliaryWindow> makeGeneticCodeAbbreviations(ActivePathItem* parent);
