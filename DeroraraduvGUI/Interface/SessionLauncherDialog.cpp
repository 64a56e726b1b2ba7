// The session launcher dialog and its model.
#include "DeroraraduvGUI/Interface/SessionLauncherDialog.h"

#include "DeroraraduvGUI/Interface/StayOnTop.h"
#include <QDialogButtonBox>
#include <QItemSelectionModel>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSortFilterProxyModel>
#include <QVBoxLayout>

// Lets the user pick a target session and keeps that pick in a model shared by the dialog and its
// table. Radio buttons and table rows both end in one of the model's choose methods, after which
// updateOk() asks the model whether OK may be enabled. Typing a name writes straight into the new
// session objects. OK runs validateSelection(), which refuses a group of one item, and then
// done(), which checks the row limit; either can leave the dialog open. Table rows reach the model
// through the sorting proxy, so view rows must be mapped first.
SessionLauncherDialogModel::SessionLauncherDialogModel(std::vector<SharedSessionFile> existing,
    SharedSessionFile newIndividual, SharedSessionFile newGrouped, std::uint64_t selectedItemCount)
    : existing(std::move(existing)), newIndividual(std::move(newIndividual)), newGrouped(std::move(newGrouped)),
      itemCount(selectedItemCount)
{
}

// Compares pointers, not names. The test of `chosen` must come first, because a null choice would
// equal a new session pointer that is null as well.
bool SessionLauncherDialogModel::isNewSessionChosen() const
{
    return chosen && (chosen == newIndividual || chosen == newGrouped);
}

// An existing session must pass isValid(), a new one is exempt from it. Neither may have an empty
// name, so clearing the name field turns OK off.
bool SessionLauncherDialogModel::canAccept() const
{
    return chosen && (isNewSessionChosen() || chosen->isValid()) && !chosen->name().empty();
}

bool SessionLauncherDialogModel::checkRowLimit()
{
    // Nothing to add means nothing can overflow, so opening a full session passes.
    if (itemCount == 0)
        return true;
    message.clear();
    const std::uint64_t rows = chosen ? chosen->dataSourceCount() : 0;
    const std::string limit = std::to_string(maximumSessionRows);
    // With 383 rows the group becomes row 384 and passes; with 384 it is refused.
    if (chosen && chosen->isGrouped()) {
        // A group takes one row, whatever its size.
        if (rows < maximumSessionRows)
            return true;
        message = "The selected grouped session already has the maximum number of rows allowed by Zerodivovav ("
            + limit + ").  Please choose a new or different grouped session.";
        return false;
    }
    // 380 rows and 4 items make 384 and pass; a fifth item is refused with a room of 4.
    if (rows + itemCount <= maximumSessionRows)
        return true;
    if (isNewSessionChosen()) {
        message = "The number of items you selected to add to a new individual Zerodivovav session is greater than the "
            + limit + " allowed.  Please limit your selection.";
    } else if (rows >= maximumSessionRows) {
        message = "The total number of rows in your session is " + std::to_string(rows)
            + ".  You cannot add any additional items to the session.";
    } else {
        // The branch before took the case of a full session, so this unsigned subtraction cannot
        // wrap and leaves at least 1. For 383 rows it leaves 1, which selects the singular
        // wording.
        const std::uint64_t room = maximumSessionRows - rows;
        message = "The total number of rows in your session is " + std::to_string(rows)
            + ".  The number of items you have selected to add is " + std::to_string(itemCount) + " which would exceed the "
            + limit + " row limit.  Please limit your selection to " + std::to_string(room)
            + (room == 1 ? " item or add the selected items to a different session."
                         : " or fewer items or add the selected items to a different session.");
    }
    return false;
}

QVariant sessionEntryCell(const SessionFile& entry, int column)
{
    switch (column) {
    case 0: return QString::fromStdString(entry.name());
    // validateSelection() compares this text with "Grouped", so the two places must change
    // together.
    case 1: return entry.isIndividual() ? QStringLiteral("Individual") : QStringLiteral("Grouped");
    // Kept as a number so that the proxy sorts by value, with 9 before 10; as text, 10 would come
    // first.
    case 2: return qulonglong(entry.dataSourceCount());
    case 3: return entry.created();
    default: return {};
    }
}

QVariant sessionEntryHeader(int section, Qt::Orientation orientation, int role)
{
    static const char* const titles[] = { "Session Name", "Type", "Size", "Created" };
    // The range check guards the index into the four titles. A further column needs a title, a
    // wider range here, a case in sessionEntryCell() and a new count in both columnCount()
    // methods.
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section < 0 || section > 3)
        return {};
    return QString(titles[section]);
}

SessionSelectionTableModel::SessionSelectionTableModel(SharedSessionLauncherDialogModel model, QObject* parent)
    : QAbstractTableModel(parent), model(std::move(model))
{
}

int SessionSelectionTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(model->existingSessions().size());
}

int SessionSelectionTableModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 4; }

QVariant SessionSelectionTableModel::data(const QModelIndex& index, int role) const
{
    const auto sessions = model->existingSessions();
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= int(sessions.size()))
        return {};
    return sessionEntryCell(*sessions[index.row()], index.column());
}

QVariant SessionSelectionTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    return sessionEntryHeader(section, orientation, role);
}

void sizeSessionTableColumns(QTableView* table)
{
    // Setting the mode of a single section requires that the section exists, so a table without
    // columns is left as it is.
    if (!table->model() || table->model()->columnCount() == 0)
        return;
    table->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    for (int column = 1; column < table->model()->columnCount(); ++column)
        table->horizontalHeader()->setSectionResizeMode(column, QHeaderView::ResizeToContents);
}

SessionSelectionTable::SessionSelectionTable(QWidget* parent) : QTableView(parent)
{
    setAlternatingRowColors(true);
    setCornerButtonEnabled(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    verticalHeader()->hide();
    setSortingEnabled(true);
}

SessionLauncherDialog::SessionLauncherDialog(SharedSessionLauncherDialogModel launcherModel, QWidget* parent)
    : QDialog(parent), model(std::move(launcherModel))
{
    setWindowTitle("Session Launcher");
    newIndividualRadio = new QRadioButton("Add to new Zerodivovav Session for individual sequences", this);
    newGroupedRadio = new QRadioButton("Add to new Zerodivovav Session for grouped sequences", this);
    existingRadio = new QRadioButton("Add to an existing Zerodivovav Session", this);
    tableModel = new SessionSelectionTableModel(model, this);
    proxy = new QSortFilterProxyModel(this);
    sessionTable = new SessionSelectionTable(this);
    buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    nameLabel = new QLabel("New Session Name:", this);
    newName = new QLineEdit(this);
    nameLabel->setStyleSheet("font: smaller;");
    newName->setStyleSheet("font: smaller;");
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);

    auto* nameRow = new QHBoxLayout;
    nameRow->setContentsMargins(20, 5, 5, 5);
    nameRow->addWidget(nameLabel);
    nameRow->addWidget(newName);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(newIndividualRadio);
    layout->addWidget(newGroupedRadio);
    layout->addLayout(nameRow);
    layout->addWidget(line);
    layout->addWidget(existingRadio);
    layout->addWidget(sessionTable);
    layout->addWidget(buttonBox);

    connect(buttonBox, &QDialogButtonBox::accepted, this, &SessionLauncherDialog::validateSelection);
    connect(buttonBox, &QDialogButtonBox::rejected, this, &SessionLauncherDialog::reject);
    // clicked comes from the user or from click(), not from setChecked(), so presetting a radio
    // below needs the explicit call of radioButtonChanged().
    for (auto* radio : { newIndividualRadio, newGroupedRadio, existingRadio })
        connect(radio, &QRadioButton::clicked, this, &SessionLauncherDialog::radioButtonChanged);
    connect(sessionTable, &QTableView::clicked, this, &SessionLauncherDialog::sessionSelectionChanged);
    // textEdited reports typing alone. The setText() in radioButtonChanged() therefore does not
    // write one new session's name into the other.
    connect(newName, &QLineEdit::textEdited, this, &SessionLauncherDialog::updateNewSessionName);

    proxy->setSourceModel(tableModel);
    sessionTable->setModel(proxy);
    sizeSessionTableColumns(sessionTable);
    buttonBox->button(QDialogButtonBox::Ok)->setEnabled(false);
    if (proxy->rowCount() > 0)
        sessionTable->selectionModel()->select(proxy->index(0, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    else
        existingRadio->setEnabled(false);
    if (!model->offersNewSessions()) {
        existingRadio->setText("Open an existing Zerodivovav window");
        newIndividualRadio->setEnabled(false);
        newGroupedRadio->setEnabled(false);
        existingRadio->setChecked(true);
        newName->setEnabled(false);
        nameLabel->setEnabled(false);
        existingRadio->setFocusPolicy(Qt::NoFocus);
    }
    // With no radio checked this leaves the choice empty and OK off; when only opening is offered,
    // it takes the preselected row as the choice.
    radioButtonChanged();
    // A row reached with the arrow keys is the choice as much as a clicked one: OK must open the
    // session shown selected, not the one clicked before. Connected only now, so that the first
    // row selected above does not count as the person's choice.
    connect(sessionTable->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] {
        if (existingRadio->isChecked())
            sessionSelectionChanged();
    });
    activateWindow();
}

int SessionLauncherDialog::exec() { return execStayingOnTop<QDialog>(*this); }

void SessionLauncherDialog::enableNameRow(bool enable)
{
    newName->setEnabled(enable);
    nameLabel->setEnabled(enable);
}

void SessionLauncherDialog::updateOk() { buttonBox->button(QDialogButtonBox::Ok)->setEnabled(model->canAccept()); }

int SessionLauncherDialog::currentModelRow() const
{
    // The current index counts rows in display order. After a sort, view row 0 may be entry 5 of
    // the model's list, so the proxy has to map it.
    const QModelIndex current = sessionTable->currentIndex();
    return current.isValid() ? proxy->mapToSource(current).row() : -1;
}

void SessionLauncherDialog::radioButtonChanged()
{
    // Cleared first, so that a path that finds no row leaves no earlier choice behind.
    model->clearChoice();
    if (newGroupedRadio->isChecked() || newIndividualRadio->isChecked()) {
        const bool grouped = newGroupedRadio->isChecked();
        if (grouped)
            model->chooseNewGroupedSession();
        else
            model->chooseNewIndividualSession();
        // The choice must be made before its name is read. It is not null here, because both new
        // radios are enabled only when the model offers both new sessions.
        newName->setText(QString::fromStdString(model->chosenSession()->name()));
        enableNameRow(true);
        newName->selectAll();
        newName->setFocus();
    } else if (existingRadio->isChecked() && sessionTable->selectionModel()->hasSelection()) {
        sessionTable->setFocus();
        // The start state selects the first displayed row without making it current.
        int row = currentModelRow();
        if (row < 0) {
            const auto rows = sessionTable->selectionModel()->selectedRows();
            if (!rows.isEmpty())
                row = proxy->mapToSource(rows.first()).row();
        }
        if (row >= 0)
            model->chooseExistingSession(std::size_t(row));
        enableNameRow(false);
    }
    updateOk();
}

void SessionLauncherDialog::sessionSelectionChanged()
{
    // A click on a row also switches to the existing sessions. click() runs radioButtonChanged(),
    // which picks up the row, so nothing is left to do here.
    if (!existingRadio->isChecked()) {
        existingRadio->click();
        return;
    }
    model->clearChoice();
    const int row = currentModelRow();
    if (sessionTable->selectionModel()->hasSelection() && row >= 0)
        model->chooseExistingSession(std::size_t(row));
    updateOk();
}

void SessionLauncherDialog::updateNewSessionName()
{
    // The name goes into both new sessions, so a switch between the two radios shows it again.
    const std::string name = newName->text().toStdString();
    if (auto grouped = model->newGroupedSession())
        grouped->setName(name);
    if (auto individual = model->newIndividualSession())
        individual->setName(name);
    updateOk();
}

void SessionLauncherDialog::validateSelection()
{
    bool groupAsked = newGroupedRadio->isChecked();
    if (!groupAsked && existingRadio->isChecked()) {
        // Column 1 is read through the proxy, in the same order as the view. Without a current row
        // the preselected one counts, which the model already holds as its choice.
        const QModelIndex current = sessionTable->currentIndex();
        if (current.isValid())
            groupAsked = proxy->index(current.row(), 1).data().toString() == QLatin1String("Grouped");
        else if (model->chosenSession())
            groupAsked = model->chosenSession()->isGrouped();
    }
    // A count of 0 passes, as nothing is to be grouped then.
    if (model->selectedItemCount() == 1 && groupAsked) {
        QMessageBox box(QMessageBox::Critical, "Error creating new group in session",
            "You must have 2 or more items selected in the Project Window in order to create a new group. "
            "Refrigerators in selection will be ignored.",
            QMessageBox::NoButton, this);
        box.addButton("Continue", QMessageBox::AcceptRole);
        box.exec();
        return;
    }
    accept();
}

void SessionLauncherDialog::done(int result)
{
    // accept() ends here, after the group check. Returning without the base call keeps the dialog
    // open so that the choice can be changed; rejecting skips the limit.
    if (result == QDialog::Accepted && !model->checkRowLimit()) {
        QMessageBox::warning(this, "RW Zerodivovav Row Limit Warning", QString::fromStdString(model->rowLimitMessage()));
        return;
    }
    QDialog::done(result);
}
