/*
 * Lists the process-wide abbreviation table in a sortable view and writes edits of the chosen
 * entry back to it. A source model is filled in code order and a sort proxy stands between it and
 * the view, so a view row is mapped through the proxy before it serves as an amino-acid code. A
 * change of current row travels from the view to its owner, which fills the fields. Apply and
 * reset change the table first, then rebuild the model and choose the same entry again.
 */
#include "UI/GeneticCodeEditor/GeneticCodeAbbreviations.h"

#include "UI/GeneticCodeEditor/GeneticCodeEditor.h"
#include "UI/UserPreferences/UserPreferencesDialog.h"
#include "UI_Common/QtConnector.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QMessageBox>
#include <QStandardItemModel>
#include <QVBoxLayout>

#include <boost/make_shared.hpp>

namespace {

constexpr int abbreviationEntries = 22;

QStandardItem* abbreviationItem(const QString& text, Qt::Alignment alignment)
{
    auto* item = new QStandardItem(text);
    item->setTextAlignment(alignment);
    return item;
}

} // namespace

// Mouse, keyboard and programmatic moves of the current row all arrive here through the selection
// model. After detach() the base handling still runs, but the fields are left alone.
void GeneticCodeAbbreviationsTreeView::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTreeView::currentChanged(current, previous);
    if (owner)
        owner->showEntry(current);
}

GeneticCodeAbbreviationsWidget::GeneticCodeAbbreviationsWidget(QWidget* parent)
    : QWidget(parent)
    , view(this)
    , apply(tr("Apply"))
    , defaults(new NonDefaultPushButton(tr("Reset to Defaults")))
{
    proxy.setDynamicSortFilter(true);
    view.setRootIsDecorated(false);
    view.setItemsExpandable(false);
    view.setUniformRowHeights(true);
    view.setAlternatingRowColors(false);
    view.setModel(&proxy);
    view.setSelectionMode(QAbstractItemView::SingleSelection);
    view.setSortingEnabled(true);
    view.setEditTriggers(QAbstractItemView::NoEditTriggers);
    view.setFont(geneticCodeFont());

    nameCaption.setText(tr("&Name:"));
    nameCaption.setBuddy(&name);
    threeLetterCaption.setText(tr("3-Letter Code:"));
    threeLetterCaption.setBuddy(&threeLetter);
    oneLetterCaption.setText(tr("1-Letter Code:"));
    oneLetterCaption.setBuddy(&oneLetter);
    threeLetter.setInputMask(QStringLiteral("XXX"));
    oneLetter.setInputMask(QStringLiteral("X"));

    view.sortByColumn(0, Qt::AscendingOrder);
    name.setText(tr("N/A"));
    threeLetter.setEnabled(false);
    oneLetter.setEnabled(false);

    // The list, captions, fields and Apply button are members that the layouts give a parent.
    // Members are destroyed before the QWidget base deletes its children, and a dying child leaves
    // its parent, so none is deleted twice.
    auto* group = new QGroupBox(tr("Amino Acids"));
    auto* grid = new QGridLayout(group);
    grid->addWidget(&view, 0, 0, 1, 3);
    grid->addWidget(&nameCaption, 1, 0);
    grid->addWidget(&name, 1, 1, 1, 2);
    grid->addWidget(&threeLetterCaption, 2, 0);
    grid->addWidget(&threeLetter, 2, 1, 1, 2);
    grid->addWidget(&oneLetterCaption, 3, 0);
    grid->addWidget(&oneLetter, 3, 1, 1, 2);
    auto* buttons = new QDialogButtonBox(Qt::Horizontal);
    buttons->addButton(&apply, QDialogButtonBox::AcceptRole);
    buttons->addButton(defaults, QDialogButtonBox::ActionRole);
    auto* column = new QVBoxLayout(this);
    column->addWidget(group);
    column->addWidget(buttons);

    checked_connect(&apply, SIGNAL(clicked(bool)), this, SLOT(applyPushed()));
    checked_connect(defaults, SIGNAL(clicked(bool)), this, SLOT(defaultsPushed()));

    proxy.setSourceModel(makeAbbreviationsModel());
    view.sortByColumn(1, Qt::AscendingOrder);
    view.resizeColumnToContents(1);
    view.sortByColumn(0, Qt::AscendingOrder);
    view.resizeColumnToContents(2);
    view.setColumnWidth(0, 120);
    // Uniform row heights let the first row stand for the others: at 16 pixels a row, the height
    // asked for is 22 * 16 + 210 = 562. The model must be filled by now, or the rectangle would be
    // empty.
    const int rowHeight = view.visualRect(proxy.index(0, 0)).height();
    resize(350, abbreviationEntries * rowHeight + 210);
    setFixedWidth(350);
}

GeneticCodeAbbreviationsWidget::~GeneticCodeAbbreviationsWidget()
{
    // The fields and the sort model are members that go before the list does.
    view.detach();
}

QPushButton& GeneticCodeAbbreviationsWidget::defaultsButton() { return *defaults; }

QStandardItemModel* GeneticCodeAbbreviationsWidget::makeAbbreviationsModel()
{
    const HXModel::AminoAcidAbbreviations& table = HXModel::AminoAcidAbbreviations::instance();
    // Rows are appended in code order and sorting happens in the proxy, so a source row number is
    // the amino-acid code; applyPushed() and selectAminoAcid() depend on that. The widget is the
    // parent, so the last model goes with it.
    auto* model = new QStandardItemModel(0, 3, this);
    for (int code = 0; code < abbreviationEntries; ++code) {
        const auto entry = HXModel::AminoAcidCode(code);
        // The no-break space sorts the stop codon and the unknown entry after every name.
        QString entryName = QString::fromStdString(table.name(entry));
        if (entry >= HXModel::StopCodon)
            entryName.prepend(QChar(0x00A0));
        model->appendRow({abbreviationItem(entryName, Qt::AlignLeft | Qt::AlignVCenter),
                          abbreviationItem(QString::fromStdString(table.threeLetter(entry)), Qt::AlignCenter),
                          abbreviationItem(QString::fromStdString(table.oneLetter(entry)), Qt::AlignCenter)});
    }
    model->setHorizontalHeaderLabels({tr("Name"), tr("3-Letter"), tr("1-Letter")});
    model->horizontalHeaderItem(0)->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    model->horizontalHeaderItem(1)->setTextAlignment(Qt::AlignCenter);
    model->horizontalHeaderItem(2)->setTextAlignment(Qt::AlignCenter);
    return model;
}

void GeneticCodeAbbreviationsWidget::showEntry(const QModelIndex& current)
{
    if (!current.isValid()) {
        name.clear();
        threeLetter.clear();
        oneLetter.clear();
        threeLetter.setEnabled(false);
        oneLetter.setEnabled(false);
        return;
    }
    // The index belongs to the proxy, so its row is read through the proxy too; fixed columns give
    // the same three texts whichever cell of the row is current.
    name.setText(proxy.index(current.row(), 0).data().toString());
    threeLetter.setEnabled(true);
    oneLetter.setEnabled(true);
    threeLetter.setText(proxy.index(current.row(), 1).data().toString());
    oneLetter.setText(proxy.index(current.row(), 2).data().toString());
}

void GeneticCodeAbbreviationsWidget::warn(const QString& text, QLineEdit& field)
{
    QMessageBox::warning(this, tr("Amino Acid Abbreviation Warning"), text, QMessageBox::Ok);
    field.setFocus();
}

void GeneticCodeAbbreviationsWidget::applyPushed()
{
    // text() leaves out unfilled mask positions, so two typed characters give a size of 2 and the
    // warning. Both lengths are checked before the table is touched, so a rejected code never
    // leaves an entry half changed.
    if (threeLetter.text().size() != 3) {
        warn(tr("You must enter a 3 character abbreviation."), threeLetter);
        return;
    }
    if (oneLetter.text().size() != 1) {
        warn(tr("You must enter a 1 character abbreviation."), oneLetter);
        return;
    }
    const QModelIndex current = view.currentIndex();
    if (!current.isValid())
        return;
    // The view's row number follows the sort order: if the third line shown comes from source row
    // 7, it is code 7 that changes.
    const auto entry = HXModel::AminoAcidCode(proxy.mapToSource(current).row());
    HXModel::AminoAcidAbbreviations& table = HXModel::AminoAcidAbbreviations::instance();
    table.setThreeLetter(entry, threeLetter.text().toUtf8().toStdString());
    table.setOneLetter(entry, oneLetter.text().toUtf8().toStdString());
    onAminoAcidAbbreviationsChanged();
}

void GeneticCodeAbbreviationsWidget::defaultsPushed()
{
    HXModel::AminoAcidAbbreviations::instance().restoreDefaults();
    onAminoAcidAbbreviationsChanged();
}

void GeneticCodeAbbreviationsWidget::onAminoAcidAbbreviationsChanged()
{
    const QModelIndex current = view.currentIndex();
    // Taken before the swap, because a new source model resets the proxy and drops the current
    // index; -1 stands for no current row.
    const int entry = current.isValid() ? proxy.mapToSource(current).row() : -1;
    QAbstractItemModel* old = proxy.sourceModel();
    // The proxy moves to the new model before the old one is deleted, so it never refers to a dead
    // source.
    proxy.setSourceModel(makeAbbreviationsModel());
    delete old;
    selectAminoAcid(entry);
}

void GeneticCodeAbbreviationsWidget::selectAminoAcid(int code)
{
    QAbstractItemModel* source = proxy.sourceModel();
    const QModelIndex index = source ? proxy.mapFromSource(source->index(code, 0)) : QModelIndex();
    view.selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    // A code without a row gives an invalid index. If the current index was already invalid, as
    // after a rebuild, setting it again brings no change notice, so the fields are emptied by
    // hand.
    if (!index.isValid())
        showEntry(index);
}

GeneticCodeAbbreviations::GeneticCodeAbbreviations(ActivePathItem* parent)
    : AuxiliaryWindow(parent)
    , central(nullptr)
{
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setWindowTitle(QCoreApplication::translate("GeneticCodeAbbreviations", "Amino Acid Abbreviations"));
    central = new GeneticCodeAbbreviationsWidget(this);
    setCentralWidget(central);
    show();
    activate();
}

boost::shared_ptr<AuxiliaryWindow> makeGeneticCodeAbbreviations(ActivePathItem* parent)
{
    return boost::make_shared<GeneticCodeAbbreviations>(parent);
}
