// The rename-duplicates dialog and its model.
#include "DeroraraduvGUI/Interface/RenameSequenceDuplicatesDialog.h"

#include "DeroraraduvGUI/Interface/StayOnTop.h"
#include <QBrush>
#include <QColor>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QVBoxLayout>

#include <algorithm>

// Lists a group's sequences with clashing names marked and on top, and keeps OK from closing the
// dialog while a clash remains. The model copies id, name and length into its own renameable rows,
// so edits change those rows and not the sequences passed in. Each rename goes through setData,
// which recomputes the marks that data shows and hasDuplicates reads. Sorting happens only when
// the model is built and after a refused OK, so rows stay put while the user types.
RenameSequenceDuplicatesTableModel::RenameSequenceDuplicatesTableModel(
    const std::vector<IndividualSequenceInGroup>& sequences, QObject* parent)
    : QAbstractTableModel(parent), sources(std::make_shared<DataSourceVector>())
{
    for (const auto& sequence : sequences)
        sources->add(std::make_shared<RenameableDataSource>(sequence.id, sequence.name, sequence.bases.size()));
    sortRows();
}

// Returns null for a position out of range, including the -1 of an invalid QModelIndex, and for an
// entry of another type. Callers test the result instead of checking the index themselves.
RenameableDataSource* RenameSequenceDuplicatesTableModel::row(int position) const
{
    if (position < 0 || std::size_t(position) >= sources->size())
        return nullptr;
    return dynamic_cast<RenameableDataSource*>(sources->at(std::size_t(position)).get());
}

// Clears the old marks first, then compares each pair once, so the work grows with the square of
// the row count: 100 rows take 4950 comparisons. Names must match exactly, and rows of length 0
// never count. With A (10 bases), A (0) and A (20), only the first and third are marked.
void RenameSequenceDuplicatesTableModel::markDuplicates()
{
    std::vector<RenameableDataSource*> rows;
    for (int position = 0; position < int(sources->size()); ++position) {
        if (auto* source = row(position)) {
            source->setDuplicate(false);
            rows.push_back(source);
        }
    }
    for (std::size_t i = 0; i < rows.size(); ++i) {
        for (std::size_t j = i + 1; j < rows.size(); ++j) {
            if (rows[i]->length() != 0 && rows[j]->length() != 0 && rows[i]->name() == rows[j]->name()) {
                rows[i]->setDuplicate(true);
                rows[j]->setDuplicate(true);
            }
        }
    }
    // Every row's mark may have changed, not only the edited one.
    if (!sources->empty())
        emit dataChanged(index(0, 0), index(int(sources->size()) - 1, 0));
}

// Reads the stored marks without recomputing them, so it is right only if markDuplicates has run
// since the last rename.
bool RenameSequenceDuplicatesTableModel::hasDuplicates() const
{
    for (int position = 0; position < int(sources->size()); ++position) {
        if (auto* source = row(position); source && source->isDuplicate())
            return true;
    }
    return false;
}

void RenameSequenceDuplicatesTableModel::sortRows()
{
    // The comparison below depends on the marks, so they must be current before sorting starts.
    markDuplicates();
    std::vector<SharedDataSource> rows(sources->begin(), sources->end());
    auto marked = [](const SharedDataSource& source) {
        auto* renameable = dynamic_cast<RenameableDataSource*>(source.get());
        return renameable && renameable->isDuplicate();
    };
    // Marked rows come first, then names in ascending order: b, a, c, c becomes c, c, a, b. Rows
    // with the same mark and name may end up in either order, as std::sort is not stable.
    std::sort(rows.begin(), rows.end(), [&](const SharedDataSource& a, const SharedDataSource& b) {
        if (marked(a) != marked(b))
            return marked(a);
        return a->name() < b->name();
    });
    // The row container is swapped inside a model reset, which tells views to drop their indexes
    // and read everything again. Model indexes taken before this point must not be used
    // afterwards.
    beginResetModel();
    auto sorted = std::make_shared<DataSourceVector>();
    // Each entry is added under its existing id, so sorting changes a row's position but not its
    // identity.
    for (const auto& source : rows)
        sorted->addWithId(source, source->id());
    sources = sorted;
    endResetModel();
}

int RenameSequenceDuplicatesTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(sources->size());
}

// A valid parent has no columns or rows because the table is flat. The three columns are the mark,
// the name and the length.
int RenameSequenceDuplicatesTableModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 3; }

QVariant RenameSequenceDuplicatesTableModel::data(const QModelIndex& index, int role) const
{
    const auto* source = row(index.row());
    if (!source)
        return {};
    // The red applies to the whole first column, but it shows only where the display text is an
    // exclamation mark.
    if (role == Qt::ForegroundRole && index.column() == 0)
        return QBrush(QColor(255, 0, 0, 255));
    // The edit role gets the same value as the display role, so a cell editor opens with the
    // current name instead of an empty field.
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    switch (index.column()) {
    case 0: return source->isDuplicate() ? QStringLiteral("!") : QString();
    // Names are held as UTF-8 and setData converts back the same way, so non-ASCII names survive
    // an edit.
    case 1: return QString::fromUtf8(source->name().c_str(), int(source->name().size()));
    case 2: return qulonglong(source->length());
    default: return {};
    }
}

QVariant RenameSequenceDuplicatesTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal)
        return {};
    if (section == 1)
        return QStringLiteral("Name");
    if (section == 2)
        return QStringLiteral("Length");
    return {};
}

// Accepts only a non-empty text for the name column of an existing row; a false result leaves the
// old name in place.
bool RenameSequenceDuplicatesTableModel::setData(const QModelIndex& index, const QVariant& value, int)
{
    auto* source = row(index.row());
    const QString text = value.toString();
    if (index.column() != 1 || text.isEmpty() || !source)
        return false;
    source->setName(text.toUtf8().toStdString());
    // One rename can change other rows' marks: with two rows named A, renaming one to B clears
    // both.
    markDuplicates();
    return true;
}

Qt::ItemFlags RenameSequenceDuplicatesTableModel::flags(const QModelIndex& index) const
{
    const auto base = QAbstractTableModel::flags(index);
    return index.column() == 1 ? base | Qt::ItemIsEditable : base;
}

RenameSequenceDuplicatesTable::RenameSequenceDuplicatesTable(QWidget* parent) : QTableView(parent)
{
    // The order comes from the model's sortRows, so header clicks must not sort.
    setSortingEnabled(false);
    setAlternatingRowColors(true);
    setCornerButtonEnabled(true);
}

RenameSequenceDuplicatesDialog::RenameSequenceDuplicatesDialog(std::vector<IndividualSequenceInGroup> groupSequences, QWidget* parent)
    : QDialog(parent), sequences(std::move(groupSequences))
{
    auto* label = new QLabel("Duplicate sequence names have been detected in your selection.  Please click on the names "
                             "marked with a red exclamation point below and type in a new name.  Or click Cancel to "
                             "return to the Project Window.",
        this);
    label->setWordWrap(true);
    // Built from the member, because groupSequences has already been moved from.
    tableModel = new RenameSequenceDuplicatesTableModel(sequences, this);
    sequenceTable = new RenameSequenceDuplicatesTable(this);
    sequenceTable->setModel(tableModel);
    // Resize modes are set per section, and the sections exist only once the model is attached, so
    // setModel has to come first.
    sequenceTable->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    sequenceTable->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    sequenceTable->horizontalHeader()->setSectionResizeMode(2, QHeaderView::ResizeToContents);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(sequenceTable);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

int RenameSequenceDuplicatesDialog::exec() { return execStayingOnTop<QDialog>(*this); }

// Both accept and reject end up here, so the check covers every accepted close, while a cancel
// goes straight through with duplicates still present.
void RenameSequenceDuplicatesDialog::done(int result)
{
    if (result == QDialog::Accepted) {
        // Text in an open cell editor is not in the model yet. Without this step a name just typed
        // would be missed by the duplicate check.
        sequenceTable->commitCurrentEdit();
        if (tableModel->hasDuplicates()) {
            QMessageBox::warning(this, "Duplicate Sequence Names",
                "There are still some duplicate names.  Please enter unique names before continuing.");
            // Brings the remaining clashes to the top, and the return that follows skips
            // QDialog::done, which keeps the dialog open for another try.
            tableModel->sortRows();
            return;
        }
    }
    QDialog::done(result);
}
