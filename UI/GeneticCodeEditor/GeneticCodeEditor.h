// The genetic code window: the process's genetic code as four 4x4 codon tables (one per first
// base; columns the second base, rows the third), the amino-acid list a codon's new translation
// is picked from, the predefined codes to start again from, and the display format. The window
// edits the process-wide code only; nothing reaches a file, and the code starts afresh with
// each run.
#pragma once

#include "UI/Application/ActivePath.h"

#include "Model/AminoAcidAbbreviations.h"
#include "Model/GeneticCodeSet.h"

#include <QFont>
#include <QListView>
#include <QPushButton>
#include <QSize>
#include <QStandardItem>
#include <QStandardItemModel>
#include <QTableView>

#include <boost/shared_ptr.hpp>

#include <array>

class QButtonGroup;
class QComboBox;
class QLabel;
class QRadioButton;

// The font of the codon tables and the amino-acid lists: one for the process.
const QFont& geneticCodeFont();
// Wide enough for "MET", the widest default abbreviation.
QSize geneticCodeCellSize();
// The codon's bases as three letters of "UCAG".
QString codonText(const HXModel::Codon& codon);

// One codon's cell; its texts and font are read from the process's code each time it is drawn.
class CodonTranslationModelItem : public QStandardItem {
public:
    explicit CodonTranslationModelItem(const HXModel::Codon& codon) : heldCodon(codon) { }
    QVariant data(int role = Qt::UserRole + 1) const override;
    const HXModel::Codon& codon() const { return heldCodon; }

private:
    HXModel::Codon heldCodon;
};

// The 16 codons of one first base: row i, column j holds ("UCAG"[f], "UCAG"[j], "UCAG"[i]).
class RefreshableStandardItemModel : public QStandardItemModel {
public:
    RefreshableStandardItemModel(QObject* parent, int firstBase);
    // Every cell is drawn again from the process's code.
    void refresh();
};

class GeneticCodeTableView : public QTableView {
    Q_OBJECT

public:
    GeneticCodeTableView(int firstBase, QObject* modelParent);
    RefreshableStandardItemModel& codonModel() { return *codons; }

signals:
    void selectedItemChanged(const CodonTranslationModelItem* item);

protected:
    void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;

private:
    RefreshableStandardItemModel* codons;
};

class GeneticCodeTablesView {
public:
    explicit GeneticCodeTablesView(QObject* modelParent);
    // An index outside 0 to 3 is reported and gives the last table.
    GeneticCodeTableView& operator[](int index);

private:
    std::array<GeneticCodeTableView, 4> tables;
};

// Row r is amino-acid code r, from alanine (0) to the stop codon (20).
class AminoAcidListView : public QListView {
    Q_OBJECT

public:
    static constexpr int rowCount = 21;

    explicit AminoAcidListView(QWidget* parent = nullptr);
    QStandardItemModel& names() { return listModel; }

signals:
    void selectedItemChanged(HXModel::AminoAcidCode code);

public slots:
    void updateNames();
    void itemClicked(const QModelIndex& index);

protected:
    void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;

private:
    QStandardItemModel listModel;
};

class GeneticCodeWidget : public QWidget {
    Q_OBJECT

public:
    GeneticCodeWidget(QWidget* parent, AuxiliaryWindowRef* abbreviations);
    ~GeneticCodeWidget() override;

    GeneticCodeTableView& table(int firstBase) { return tables[firstBase]; }
    AminoAcidListView& aminoAcidList() { return aminoAcids; }
    QComboBox& codeSelector() { return *selector; }
    QLabel& codonLabel() { return *codon; }
    QLabel& customizedLabel() { return *customized; }
    QRadioButton& threeLetterButton() { return *threeLetters; }
    QRadioButton& oneLetterButton() { return *oneLetter; }
    QPushButton& abbreviationsButton() { return *abbreviationsPush; }

public slots:
    void abbreviationsDialog();
    void resetGeneticCode(int index);
    void setFormatThreeLetter();
    void setFormatOneLetterLeft();
    void updateTranslationTables();
    void tableSelectionChanged(const CodonTranslationModelItem* item);
    void changeTranslationOfCurrentSelection(HXModel::AminoAcidCode code);
    void updateCustomizedLabel();
    void updateGeneticCodeSetsSelector();
    void updateAbbrFormatButtons();

protected:
    // The abbreviations may have changed in their own window while this one was in the back.
    bool event(QEvent* event) override;

private:
    void buildLayout();
    void focusSelectedTable();
    void updateCodonLabel(const HXModel::Codon& codon);
    // The first table, in the order U, C, A, G, with a selected cell; null if none.
    GeneticCodeTableView* firstSelectedTable();
    const CodonTranslationModelItem* firstSelectedItem();
    void selectAminoAcidRow(HXModel::AminoAcidCode code);

    GeneticCodeTablesView tables;
    AminoAcidListView aminoAcids;
    QComboBox* selector = nullptr;
    QLabel* codon = nullptr;
    QLabel* customized = nullptr;
    QRadioButton* threeLetters = nullptr;
    QRadioButton* oneLetter = nullptr;
    QPushButton* abbreviationsPush = nullptr;
    AuxiliaryWindowRef* abbreviations;
};

class GeneticCodeEditor : public AuxiliaryWindow {
public:
    GeneticCodeEditor(AuxiliaryWindowRef& abbreviations, ActivePathItem* parent);
    GeneticCodeWidget& widget() { return *central; }

private:
    GeneticCodeWidget* central;
};

boost::shared_ptr<AuxiliaryWindow> makeGeneticCodeEditor(AuxiliaryWindowRef& abbreviations, ActivePathItem* parent);
