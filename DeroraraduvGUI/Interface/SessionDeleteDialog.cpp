// The session delete dialog.
#include "DeroraraduvGUI/Interface/SessionDeleteDialog.h"

#include "DeroraraduvGUI/Interface/StayOnTop.h"
#include <QDialogButtonBox>
#include <QItemSelectionModel>
#include <QHeaderView>
#include <QMessageBox>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QVBoxLayout>

#include <algorithm>

// Presents sessions in a sortable table and turns the selected rows into session ids. A proxy sits
// between the table model and the view, so a view index is mapped back to a source row before it
// reads `sessions`. The table model and the dialog hold vectors with the same entries in the same
// order, which is why one source row fits both. The OK button follows the selection, and accepting
// passes through a confirmation in done(), which can keep the dialog open.
SessionDeleteTableModel::SessionDeleteTableModel(std::vector<SharedSessionFile> sessions, QObject* parent)
    : QAbstractTableModel(parent), sessions(std::move(sessions))
{
}

int SessionDeleteTableModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(sessions.size()); }

int SessionDeleteTableModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 4; }

QVariant SessionDeleteTableModel::data(const QModelIndex& index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= int(sessions.size()))
        return {};
    return sessionEntryCell(*sessions[index.row()], index.column());
}

QVariant SessionDeleteTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    return sessionEntryHeader(section, orientation, role);
}

SessionDeleteTable::SessionDeleteTable(QWidget* parent) : QTableView(parent)
{
    setAlternatingRowColors(true);
    setCornerButtonEnabled(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    verticalHeader()->hide();
    setSortingEnabled(true);
}

// `sessions` takes a copy of `entries`, because the body moves `entries` into the table model
// afterwards.
SessionDeleteDialog::SessionDeleteDialog(
    std::vector<SharedSessionFile> entries, std::shared_ptr<DeroraraduvSessionsManager> sessionsManager, QWidget* parent)
    : QDialog(parent), sessions(entries), manager(std::move(sessionsManager))
{
    setWindowTitle("Delete Session(s)");
    tableModel = new SessionDeleteTableModel(std::move(entries), this);
    proxy = new QSortFilterProxyModel(this);
    sessionTable = new SessionDeleteTable(this);
    buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttonBox->button(QDialogButtonBox::Ok)->setText("Delete Selected Session(s)");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(sessionTable);
    layout->addWidget(buttonBox);
    buttonBox->button(QDialogButtonBox::Ok)->setEnabled(false);
    proxy->setSourceModel(tableModel);
    // setModel() gives the view its selection model and its columns, so the column sizing and the
    // connection to selectionModel() must come after it.
    sessionTable->setModel(proxy);
    sizeSessionTableColumns(sessionTable);
    connect(buttonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(sessionTable, &QTableView::clicked, this, &SessionDeleteDialog::sessionSelectionChanged);
    // Rows are also selected without a click on a cell (Ctrl+A, the arrow keys, the corner
    // button): OK follows every change of the selection.
    connect(sessionTable->selectionModel(), &QItemSelectionModel::selectionChanged, this, &SessionDeleteDialog::sessionSelectionChanged);
    activateWindow();
}

void SessionDeleteDialog::sessionSelectionChanged()
{
    buttonBox->button(QDialogButtonBox::Ok)->setEnabled(sessionTable->selectionModel()->hasSelection());
}

std::vector<std::string> SessionDeleteDialog::selectedSessionIds() const
{
    std::vector<std::string> ids;
    // selectedIndexes() lists cells, not rows: two selected rows come as eight cells, and the
    // search in `ids` reduces them to two ids.
    for (const QModelIndex& cell : sessionTable->selectionModel()->selectedIndexes()) {
        const int row = proxy->mapToSource(cell).row();
        if (row < 0 || row >= int(sessions.size()))
            continue;
        const std::string& id = sessions[std::size_t(row)]->id();
        if (std::find(ids.begin(), ids.end(), id) == ids.end())
            ids.push_back(id);
    }
    return ids;
}

int SessionDeleteDialog::exec() { return execStayingOnTop<QDialog>(*this); }

// accept() and reject() both end here. Returning without the base call leaves the dialog open with
// its selection unchanged.
void SessionDeleteDialog::done(int result)
{
    if (result != QDialog::Accepted) {
        QDialog::done(result);
        return;
    }
    const auto ids = selectedSessionIds();
    // One open or busy session among the selected ones is enough for the stronger warning; with a
    // null manager the plain one is shown.
    const bool openOrBusy = std::any_of(ids.begin(), ids.end(),
        [this](const std::string& id) { return manager && (manager->isSessionOpen(id) || manager->isSessionBusy(id)); });
    QMessageBox box(QMessageBox::Question, "Delete Session(s)", QString::fromUtf8(openOrBusy ? busyWarning() : plainWarning()),
        QMessageBox::NoButton, this);
    auto* continueButton = box.addButton("Continue", QMessageBox::AcceptRole);
    box.addButton("Cancel", QMessageBox::RejectRole);
    box.exec();
    // Escape counts as a refusal too, since the test is for the Continue button alone.
    if (box.clickedButton() != continueButton) {
        sessionTable->setFocus();
        return;
    }
    QDialog::done(QDialog::Accepted);
}
