/*
 * Draws the 64 codons as four tables, one for each first base, and lets the user give a chosen
 * codon another translation from a list of amino acids. Cell texts are computed from the current
 * GeneticCodeSet when a view asks, so a change to the set needs a refresh signal and no copying.
 * Choosing a codon moves the list to its translation, and that move comes back as a request to
 * change the codon; the loop ends because the codon already has that translation. Keyboard focus
 * decides which table keeps its selection.
 */
#include "UI/GeneticCodeEditor/GeneticCodeEditor.h"

#include "UI/GeneticCodeEditor/GeneticCodeAbbreviations.h"
#include "UI_Common/QtConnector.h"
#include "Utilities/Assert.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <boost/make_shared.hpp>

namespace {

// Index 0 to 3 of a first, second or third base, in the order the tables show them.
const char codonLetters[] = "UCAG";
// Runs parallel to codonLetters, with T in the model where the screen shows U: tableCodon(0, 1, 2)
// is T, C, A and appears as UCA.
const HXModel::BaseCode codonBases[] = {HXModel::code_t, HXModel::code_c, HXModel::code_a, HXModel::code_g};

HXModel::Codon tableCodon(int first, int second, int third)
{
    return HXModel::Codon(codonBases[first], codonBases[second], codonBases[third]);
}

// The change is in pixels on top of the base 14: -2 gives 12, and buildLayout() passes the base
// size itself to get 28 for the large first-base letters.
QFont resizedGeneticCodeFont(int change)
{
    QFont font = geneticCodeFont();
    font.setPixelSize(font.pixelSize() + change);
    return font;
}

QLabel* geneticCodeLabel(const QString& text, int sizeChange, Qt::Alignment alignment)
{
    auto* label = new QLabel(text);
    label->setFont(resizedGeneticCodeFont(sizeChange));
    label->setAlignment(alignment);
    return label;
}

} // namespace

// The font is built on the first call and shared from then on, so that call must come after the
// application object exists.
const QFont& geneticCodeFont()
{
    static const QFont font = [] {
        QFont made(QStringLiteral("Geneva"), 14);
        // The 14 given to the constructor is a point size, for which pixelSize() would return -1.
        // Setting pixels is what lets resizedGeneticCodeFont() add its change to a real size.
        made.setPixelSize(14);
        return made;
    }();
    return font;
}

// The tables, the amino-acid list and the second-base letters all take their measures from here,
// which keeps each letter as wide as the column below it.
QSize geneticCodeCellSize()
{
    const QFontMetrics metrics(geneticCodeFont());
    return QSize(metrics.horizontalAdvance(QStringLiteral("MET")) + 10, metrics.ascent() + 1);
}

QString codonText(const HXModel::Codon& codon)
{
    QString text;
    for (const auto& position : codon.positions)
        text += QLatin1Char(position.code.letter());
    return text.replace(QLatin1Char('T'), QLatin1Char('U'));
}

// Nothing is stored in the item but its codon: text, font and alignment are worked out from the
// current set at each request, so they follow a reset, an edit or a change of style once the view
// asks again. Roles not handled here, the edit role among them, give an empty value.
QVariant CodonTranslationModelItem::data(int role) const
{
    const HXModel::GeneticCodeSet& code = HXModel::GeneticCodeSet::current();
    switch (role) {
    case Qt::DisplayRole:
        return QString::fromStdString(code.translationString(heldCodon));
    case Qt::FontRole: {
        // A copy is changed, so the weight of a customized codon does not spread to the shared
        // font.
        QFont font = geneticCodeFont();
        if (code.isCustomized(heldCodon))
            font.setWeight(87);
        return font;
    }
    case Qt::TextAlignmentRole:
        return code.abbreviationStyle == HXModel::GeneticCodeSet::ThreeLetterStyle
                   ? int(Qt::AlignLeft | Qt::AlignVCenter)
                   : int(Qt::AlignCenter);
    default:
        return QVariant();
    }
}

RefreshableStandardItemModel::RefreshableStandardItemModel(QObject* parent, int firstBase)
    : QStandardItemModel(0, 4, parent)
{
    // The column is the second base and the row the third: with firstBase 0, row 2 and column 1
    // hold tableCodon(0, 1, 2), shown as UCA. The model owns the items and never replaces them, so
    // pointers to them last as long as the model.
    for (int row = 0; row < 4; ++row) {
        insertRow(row);
        for (int column = 0; column < 4; ++column)
            setItem(row, column, new CodonTranslationModelItem(tableCodon(firstBase, column, row)));
    }
}

// The items send no signal when the code set changes, so the whole 4 by 4 range is reported as
// changed and the views fetch it again. Selections stay, which a model reset would not allow.
void RefreshableStandardItemModel::refresh()
{
    emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

// A view does not own the model it is given. The codon model belongs to modelParent, which
// therefore has to outlive the use of this view.
GeneticCodeTableView::GeneticCodeTableView(int firstBase, QObject* modelParent)
    : codons(new RefreshableStandardItemModel(modelParent, firstBase))
{
    setModel(codons);
    setFont(geneticCodeFont());
    setEditTriggers(NoEditTriggers);
    setSelectionMode(SingleSelection);
    setSelectionBehavior(SelectItems);
    horizontalHeader()->hide();
    verticalHeader()->hide();
    setShowGrid(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    const QSize cell = geneticCodeCellSize();
    // The hidden headers still hold the sections, and their least section size follows the
    // application's font: rows of the smaller codon font would come out taller than asked, and the
    // table sized for the asked height would cut off its fourth row.
    horizontalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setMinimumSectionSize(1);
    for (int i = 0; i < 4; ++i) {
        setColumnWidth(i, cell.width() + 1);
        setRowHeight(i, cell.height() + 2);
    }
    // With the scroll bars off, anything beyond the fixed size could not be reached, so the size
    // is the sum of the sections plus the frame on both sides: four rows of 15 pixels and a frame
    // of 1 make a height of 62.
    setFixedSize(horizontalHeader()->length() + 2 * frameWidth(), verticalHeader()->length() + 2 * frameWidth());
}

// Emits just when something becomes selected. Clearing a selection arrives with an empty selected
// part and stays silent, which lets tableSelectionChanged() clear the other tables without being
// called again for them.
void GeneticCodeTableView::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected)
{
    QTableView::selectionChanged(selected, deselected);
    const QModelIndexList indexes = selected.indexes();
    if (indexes.isEmpty())
        return;
    if (auto* item = dynamic_cast<CodonTranslationModelItem*>(codons->item(indexes.first().row(), indexes.first().column())))
        emit selectedItemChanged(item);
}

GeneticCodeTablesView::GeneticCodeTablesView(QObject* modelParent)
    : tables {{{0, modelParent}, {1, modelParent}, {2, modelParent}, {3, modelParent}}}
{
}

GeneticCodeTableView& GeneticCodeTablesView::operator[](int index)
{
    // An index outside 0 to 3 trips the assertion; where execution continues past it, the caller
    // still gets a valid reference, to the last table.
    if (index < 0 || index > 3) {
        HXASSERT(false, "GeneticCodeTablesView::operator[] - invalid index");
        return tables[3];
    }
    return tables[std::size_t(index)];
}

AminoAcidListView::AminoAcidListView(QWidget* parent) : QListView(parent)
{
    setFont(geneticCodeFont());
    setEditTriggers(NoEditTriggers);
    setUniformItemSizes(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    const QSize cell = geneticCodeCellSize();
    // Row number and AminoAcidCode are the same here. The signals cast the row to a code,
    // selectAminoAcidRow() goes the other way, and the abbreviations window is handed the row as a
    // code, so this list must not be sorted or filtered.
    for (int row = 0; row < rowCount; ++row) {
        auto* item = new QStandardItem(QString::fromStdString(HXModel::AminoAcidAbbreviations::instance().threeLetter(HXModel::AminoAcidCode(row))));
        item->setSizeHint(cell);
        listModel.appendRow(item);
    }
    setModel(&listModel);
    setFixedHeight(rowCount * cell.height() + 2 * frameWidth());
    // A click on the row already selected causes no selection change; this connection reports it
    // all the same.
    checked_connect(this, SIGNAL(clicked(const QModelIndex&)), this, SLOT(itemClicked(const QModelIndex&)));
}

// Texts are replaced in place, so rows, selection and current index survive a change of
// abbreviations.
void AminoAcidListView::updateNames()
{
    for (int row = 0; row < rowCount; ++row)
        listModel.item(row)->setText(
            QString::fromStdString(HXModel::AminoAcidAbbreviations::instance().threeLetter(HXModel::AminoAcidCode(row))));
}

void AminoAcidListView::itemClicked(const QModelIndex& index)
{
    if (index.isValid())
        emit selectedItemChanged(HXModel::AminoAcidCode(index.row()));
}

// Also runs when the program moves the selection, not just the user. The receiver has to tell the
// two apart, which changeTranslationOfCurrentSelection() does by comparing the code with the
// codon's present translation.
void AminoAcidListView::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected)
{
    QListView::selectionChanged(selected, deselected);
    const QModelIndexList indexes = selected.indexes();
    if (!indexes.isEmpty())
        emit selectedItemChanged(HXModel::AminoAcidCode(indexes.first().row()));
}

GeneticCodeWidget::GeneticCodeWidget(QWidget* parent, AuxiliaryWindowRef* abbreviations)
    : QWidget(parent)
    , tables(this)
    , abbreviations(abbreviations)
{
    // The labels and buttons have to exist before the signals are connected, because the slots
    // write to them at once.
    buildLayout();
    for (int first = 0; first < 4; ++first)
        checked_connect(&tables[first], SIGNAL(selectedItemChanged(const CodonTranslationModelItem*)), this,
                        SLOT(tableSelectionChanged(const CodonTranslationModelItem*)));
    checked_connect(&aminoAcids, SIGNAL(selectedItemChanged(HXModel::AminoAcidCode)), this,
                    SLOT(changeTranslationOfCurrentSelection(HXModel::AminoAcidCode)));

    // Selecting UUU once fills the codon label; the selection itself is taken back, so the
    // window opens with nothing chosen.
    GeneticCodeTableView& first = tables[0];
    first.selectionModel()->select(first.model()->index(0, 0), QItemSelectionModel::Select);
    // The size is fixed while the label holds its two lines, codon above translation, so the
    // layout has room for them later.
    setFixedSize(sizeHint());
    first.selectionModel()->clearSelection();
    first.selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::Clear);
    // Selecting UUU also moved this list to the translation of UUU, so it has to be cleared as
    // well. Clearing emits no selectedItemChanged, so no edit is requested.
    aminoAcids.selectionModel()->clearSelection();
    aminoAcids.selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::Clear);
}

GeneticCodeWidget::~GeneticCodeWidget()
{
    // The views are members; their signals must not reach this half-destroyed widget.
    for (int first = 0; first < 4; ++first)
        tables[first].disconnect(this);
    aminoAcids.disconnect(this);
}

void GeneticCodeWidget::buildLayout()
{
    auto* codonBox = new QGroupBox;
    auto* codonGrid = new QGridLayout(codonBox);
    codonGrid->setSpacing(0);
    codonGrid->setContentsMargins(4, 4, 4, 4);
    codonGrid->addWidget(geneticCodeLabel(tr(" 1st base  "), -2, Qt::AlignBottom | Qt::AlignRight), 0, 0);
    auto* secondBase = new QGridLayout;
    secondBase->setSpacing(0);
    secondBase->setContentsMargins(0, 0, 0, 0);
    secondBase->addWidget(geneticCodeLabel(tr("2nd base"), -2, Qt::AlignHCenter | Qt::AlignBottom), 0, 0, 1, 4);
    const QSize cell = geneticCodeCellSize();
    for (int column = 0; column < 4; ++column) {
        QLabel* letter = geneticCodeLabel(QString(QLatin1Char(codonLetters[column])), 4, Qt::AlignHCenter | Qt::AlignBottom);
        letter->setFixedWidth(cell.width() + 1);
        secondBase->addWidget(letter, 1, column);
    }
    codonGrid->addLayout(secondBase, 0, 1, Qt::AlignBottom);
    codonGrid->addWidget(geneticCodeLabel(tr("  3rd base"), -2, Qt::AlignBottom | Qt::AlignLeft), 0, 2);
    auto* firstBases = new QVBoxLayout;
    firstBases->setSpacing(0);
    firstBases->setContentsMargins(0, 0, 0, 0);
    for (int row = 0; row < 4; ++row) {
        firstBases->addWidget(geneticCodeLabel(QString(QLatin1Char(codonLetters[row])), geneticCodeFont().pixelSize(),
                                               Qt::AlignCenter));
        codonGrid->addWidget(&tables[row], row + 1, 1);
        auto* thirdBases = new QVBoxLayout;
        thirdBases->setSpacing(0);
        thirdBases->setContentsMargins(0, 0, 0, 0);
        for (int third = 0; third < 4; ++third)
            thirdBases->addWidget(geneticCodeLabel(QStringLiteral("  %1").arg(QLatin1Char(codonLetters[third])), 0,
                                                   Qt::AlignLeft | Qt::AlignVCenter));
        codonGrid->addLayout(thirdBases, row + 1, 2);
    }
    // The first-base letters span the four table rows in column 0, so each large letter stands
    // beside its own table; row 0 is left to the headings.
    codonGrid->addLayout(firstBases, 1, 0, 4, 1);

    auto* aminoAcidBox = new QGroupBox;
    auto* aminoAcidColumn = new QVBoxLayout(aminoAcidBox);
    aminoAcidColumn->setContentsMargins(4, 4, 4, 4);
    abbreviationsPush = new QPushButton(tr("Abbrvs..."));
    aminoAcidColumn->addWidget(&aminoAcids);
    aminoAcidColumn->addWidget(abbreviationsPush);
    aminoAcids.setFixedWidth(abbreviationsPush->sizeHint().width());

    auto* settingsBox = new QGroupBox;
    auto* settingsGrid = new QGridLayout(settingsBox);
    settingsGrid->setSpacing(2);
    auto* reset = new QVBoxLayout;
    reset->setContentsMargins(0, 0, 0, 0);
    reset->addWidget(new QLabel(tr("Reset Code:")));
    selector = new QComboBox;
    selector->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Entries are added in index order, so the position in the box is the set index that
    // resetGeneticCode() receives.
    for (int index = 0; index < HXModel::GeneticCodeSet::count(); ++index)
        selector->addItem(QString::fromStdString(HXModel::GeneticCodeSet::name(index)));
    selector->setCurrentIndex(int(HXModel::GeneticCodeSet::current().index()));
    reset->addWidget(selector);
    settingsGrid->addLayout(reset, 0, 0, 1, 3, Qt::AlignLeft);
    threeLetters = new QRadioButton(tr("3-Letters"));
    oneLetter = new QRadioButton(tr("1-Letter Left"));
    auto* formats = new QButtonGroup(this);
    formats->setExclusive(true);
    formats->addButton(threeLetters);
    formats->addButton(oneLetter);
    settingsGrid->addWidget(threeLetters, 1, 0);
    settingsGrid->addWidget(oneLetter, 2, 0);
    codon = new QLabel(QStringLiteral("\n\n"));
    codon->setAlignment(Qt::AlignCenter);
    settingsGrid->addWidget(codon, 1, 1, 2, 1);
    customized = new QLabel;
    QFont bold = customized->font();
    bold.setWeight(75);
    customized->setFont(bold);
    customized->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    settingsGrid->addWidget(customized, 1, 2);
    // Both calls write through the label and radio-button pointers, so they can run no earlier
    // than this.
    updateCustomizedLabel();
    updateAbbrFormatButtons();

    auto* boxes = new QHBoxLayout;
    boxes->addWidget(codonBox);
    boxes->addWidget(aminoAcidBox);
    auto* instruction = new QLabel(tr("To edit the Genetic Code, select a codon translation on the left and then "
                                      "its new translation from the list on the right."));
    instruction->setWordWrap(true);
    // Installing this layout on the widget gives the group boxes, created without a parent, their
    // owner.
    auto* column = new QVBoxLayout(this);
    column->addLayout(boxes);
    column->addWidget(instruction);
    column->addWidget(settingsBox);

    // activated() and clicked() report user actions and not setCurrentIndex() or setChecked(). The
    // update functions can therefore bring the controls into line with the set without resetting
    // the code or changing the style.
    checked_connect(selector, SIGNAL(activated(int)), this, SLOT(resetGeneticCode(int)));
    checked_connect(threeLetters, SIGNAL(clicked(bool)), this, SLOT(setFormatThreeLetter()));
    checked_connect(oneLetter, SIGNAL(clicked(bool)), this, SLOT(setFormatOneLetterLeft()));
    checked_connect(abbreviationsPush, SIGNAL(clicked(bool)), this, SLOT(abbreviationsDialog()));
}

// Searches by first base and returns the first table with a selection, or null. The answer is the
// user's codon only as long as the other tables have been cleared, which tableSelectionChanged()
// sees to.
GeneticCodeTableView* GeneticCodeWidget::firstSelectedTable()
{
    for (int first = 0; first < 4; ++first)
        if (tables[first].selectionModel()->hasSelection())
            return &tables[first];
    return nullptr;
}

const CodonTranslationModelItem* GeneticCodeWidget::firstSelectedItem()
{
    GeneticCodeTableView* table = firstSelectedTable();
    if (!table)
        return nullptr;
    // value(0) gives an invalid index for an empty list, where plain indexing would read past the
    // end. The item returned belongs to the model.
    const QModelIndex index = table->selectionModel()->selectedIndexes().value(0);
    return dynamic_cast<const CodonTranslationModelItem*>(table->codonModel().item(index.row(), index.column()));
}

// A click in the list or on a button takes the focus away. Handing it back lets the arrow keys
// move among the codons again, and tableSelectionChanged() needs a focused table to know which
// selection to keep.
void GeneticCodeWidget::focusSelectedTable()
{
    if (GeneticCodeTableView* table = firstSelectedTable())
        table->setFocus(Qt::OtherFocusReason);
}

// If the row changes, the list emits its signal and changeTranslationOfCurrentSelection() runs
// before this returns. Callers must pass the translation the selected codon has at that moment;
// any other code would open the confirmation box.
void GeneticCodeWidget::selectAminoAcidRow(HXModel::AminoAcidCode code)
{
    aminoAcids.selectionModel()->setCurrentIndex(aminoAcids.names().index(int(code), 0),
                                                 QItemSelectionModel::ClearAndSelect);
}

void GeneticCodeWidget::updateCodonLabel(const HXModel::Codon& shown)
{
    codon->setText(QStringLiteral("<kbd>%1<br>%2</kbd>")
                       .arg(codonText(shown),
                            QString::fromStdString(HXModel::GeneticCodeSet::current().translationString(shown))));
}

void GeneticCodeWidget::tableSelectionChanged(const CodonTranslationModelItem* item)
{
    const HXModel::AminoAcidCode translation = HXModel::GeneticCodeSet::current().translate(item->codon());
    // The table with the focus is the one the user acted in, so the others lose their selection.
    // This has to come before the list is moved: with an old choice left in table 0 and a new one
    // in table 2, the list's signal would be checked against the old codon. Without a focused
    // table, as in the constructor, nothing is cleared.
    for (int first = 0; first < 4; ++first) {
        if (!tables[first].hasFocus())
            continue;
        for (int other = 0; other < 4; ++other)
            if (other != first)
                tables[other].selectionModel()->clearSelection();
    }
    selectAminoAcidRow(translation);
    updateCodonLabel(item->codon());
}

// Reached from user choices in the list and from the program's own moves of it. Without a selected
// codon, or when the code is the translation already in force, it ends without a question. If UUU
// stands for PHE, selecting UUU moves the list to PHE and stops here, while picking LEU asks for
// confirmation.
void GeneticCodeWidget::changeTranslationOfCurrentSelection(HXModel::AminoAcidCode code)
{
    focusSelectedTable();
    const CodonTranslationModelItem* item = firstSelectedItem();
    if (!item)
        return;
    HXModel::GeneticCodeSet& set = HXModel::GeneticCodeSet::current();
    const HXModel::AminoAcidCode current = set.translate(item->codon());
    if (code == current)
        return;
    const QMessageBox::StandardButton answer = QMessageBox::warning(
        this, tr("Edit Codon Translation"),
        tr("Change codon %1 to %2?")
            .arg(codonText(item->codon()),
                 QString::fromStdString(HXModel::AminoAcidAbbreviations::instance().threeLetter(code))),
        QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::NoButton);
    if (answer != QMessageBox::Ok) {
        // The list already shows the refused choice, so it is moved back. That calls this method
        // again with the present translation, which returns at the comparison above.
        selectAminoAcidRow(current);
        return;
    }
    // The set is changed first, since the label, the tables and the customized mark are all read
    // back from it.
    set.setTranslation(item->codon(), code);
    updateCodonLabel(item->codon());
    updateTranslationTables();
    updateCustomizedLabel();
}

void GeneticCodeWidget::resetGeneticCode(int index)
{
    HXModel::GeneticCodeSet::current().reset(index);
    updateCustomizedLabel();
    updateTranslationTables();
    const CodonTranslationModelItem* item = firstSelectedItem();
    if (!item)
        return;
    // The translation is looked up after the reset, so the list's signal finds code and codon in
    // agreement and asks nothing. With no codon selected the list stays where it was.
    selectAminoAcidRow(HXModel::GeneticCodeSet::current().translate(item->codon()));
    focusSelectedTable();
}

void GeneticCodeWidget::setFormatThreeLetter()
{
    // The style lives in the current code set, not in this widget, so the cells pick up both the
    // new text and the new alignment on refresh.
    HXModel::GeneticCodeSet::current().abbreviationStyle = HXModel::GeneticCodeSet::ThreeLetterStyle;
    updateTranslationTables();
    focusSelectedTable();
}

void GeneticCodeWidget::setFormatOneLetterLeft()
{
    HXModel::GeneticCodeSet::current().abbreviationStyle = HXModel::GeneticCodeSet::OneLetterStyle;
    updateTranslationTables();
    focusSelectedTable();
}

void GeneticCodeWidget::updateTranslationTables()
{
    for (int first = 0; first < 4; ++first) {
        tables[first].codonModel().refresh();
        // The label repeats the selected codon's translation and would go stale with the cells.
        // With no selection it keeps its last text.
        if (tables[first].selectionModel()->hasSelection()) {
            const QModelIndex index = tables[first].selectionModel()->selectedIndexes().value(0);
            if (auto* item = dynamic_cast<const CodonTranslationModelItem*>(
                    tables[first].codonModel().item(index.row(), index.column())))
                updateCodonLabel(item->codon());
        }
    }
}

void GeneticCodeWidget::updateCustomizedLabel()
{
    customized->setText(HXModel::GeneticCodeSet::current().isCustomized() ? tr("(customized)") : QString());
}

void GeneticCodeWidget::updateGeneticCodeSetsSelector()
{
    selector->setCurrentIndex(int(HXModel::GeneticCodeSet::current().index()));
}

void GeneticCodeWidget::updateAbbrFormatButtons()
{
    // The set's style decides which button is on; the exclusive group switches the other one off.
    QRadioButton* button =
        HXModel::GeneticCodeSet::current().abbreviationStyle == HXModel::GeneticCodeSet::ThreeLetterStyle
            ? threeLetters
            : oneLetter;
    if (!button->isChecked())
        button->setChecked(true);
}

void GeneticCodeWidget::abbreviationsDialog()
{
    if (!abbreviations)
        return;
    abbreviations->show();
    // With no current amino acid the row is -1, which selectAminoAcid() takes as no entry and
    // answers with empty fields.
    const int row = aminoAcids.currentIndex().row();
    if (auto* window = dynamic_cast<GeneticCodeAbbreviations*>(abbreviations->window()))
        window->selectAminoAcid(row);
}

bool GeneticCodeWidget::event(QEvent* event)
{
    // Abbreviations may have been edited in the other window meanwhile, so names and cells are
    // read afresh when this window becomes active. The event still goes on to QWidget.
    if (event->type() == QEvent::WindowActivate) {
        aminoAcids.updateNames();
        updateTranslationTables();
    }
    return QWidget::event(event);
}

// The widget keeps the address of the reference and uses it at each press of the abbreviations
// button, so the object passed in must outlive the editor.
GeneticCodeEditor::GeneticCodeEditor(AuxiliaryWindowRef& abbreviations, ActivePathItem* parent)
    : AuxiliaryWindow(parent)
    , central(new GeneticCodeWidget(this, &abbreviations))
{
    setWindowTitle(QCoreApplication::translate("GeneticCodeEditor", "Genetic Code"));
    setCentralWidget(central);
}

boost::shared_ptr<AuxiliaryWindow> makeGeneticCodeEditor(AuxiliaryWindowRef& abbreviations, ActivePathItem* parent)
{
    return boost::make_shared<GeneticCodeEditor>(abbreviations, parent);
}
