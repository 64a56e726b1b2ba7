// The session views, their buttons and the client e-mail alert.
#include "DeroraraduvGUI/Interface/SessionViews.h"

#include "DeroraraduvGUI/Interface/ChannelParameterEditorDialog.h"
#include "DeroraraduvGUI/Interface/PrimerRangeEditor.h"
#include "DeroraraduvGUI/ResultViews/BlastResultView.h"
#include "DeroraraduvGUI/ResultViews/MuscleResultView.h"
#include "DeroraraduvGUI/ResultViews/SchematicWindow.h"
#include "DeroraraduvGUI/Searches/BlastService.h"
#include "DeroraraduvGUI/Searches/SearchChannels.h"
#include "DeroraraduvGUI/Sessions/BlastAccessionDataSource.h"
#include "UI_Common/QtConnector.h"
#include "UI_Common/RwQAction.h"
#include "UI_Common/WaitCursorScope.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QDate>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QRegExpValidator>
#include <QSettings>
#include <QSplitter>
#include <QStyle>
#include <QVBoxLayout>

#include <memory>

// Builds the session windows: a grid of data sources by channels with buttons below it and a
// result pane under both. Columns 0 and 1 describe the data source and column 2 is channel 0,
// hence the column - 2. SessionGridView holds the shared grid, menus and guards; the two derived
// views add their result pane, their menus and their ways to run. A derived constructor creates
// the pane, then calls finishConstruction() and connectResultPane(). After that a change of the
// current cell reloads the pane, and runs go through checked methods that ask the model first.
CommonButtons::CommonButtons(std::function<void()> cancel, std::function<void()> run)
{
    addStretch();
    addWidget(new FunctionButton("Cancel All", std::move(cancel)));
    addWidget(new FunctionButton("Run All", std::move(run)));
}

IndividualButtons::IndividualButtons(std::function<void()> add, std::function<void()> cancel, std::function<void()> run)
    : CommonButtons(std::move(cancel), std::move(run))
{
    auto* button = new FunctionButton("GenBank Accession...", std::move(add));
    button->setIcon(QIcon(":/images/plus_green_28x28.png"));
    // Position 0 lies before the stretch that the base constructor added, so this button sits at
    // the opposite end from Cancel All and Run All.
    insertWidget(0, button);
}

ClientSearchEmailAlert::ClientSearchEmailAlert(QWidget* parent) : QDialog(parent)
{
    auto* message = new QLabel(
        "To prevent your organization's IP address from being flagged as one which floods the BLAST search servers, "
        "please enter your email address below.  This is purely to comply with NCBI's guidelines.  It enables them to "
        "contact you if there is a problem with your search.<br><br>You can also add your email address from the "
        "Settings menu.<br><br>Would you like to proceed with the search anyway?<br>",
        this);
    message->setTextFormat(Qt::RichText);
    message->setWordWrap(true);
    auto* icon = new QLabel(this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(64, 64));
    field = new QLineEdit(this);
    field->setValidator(new QRegExpValidator(QRegExp("^[^@]+@[^@]+\\.[^@]+$", Qt::CaseSensitive), field));
    buttons = new QDialogButtonBox(QDialogButtonBox::Yes | QDialogButtonBox::No, this);
    setMinimumWidth(400);
    setWindowTitle("Client Search Email");
    auto* addressRow = new QHBoxLayout;
    addressRow->addWidget(new QLabel("Client Search Email:", this));
    addressRow->addWidget(field);
    auto* grid = new QGridLayout;
    grid->addWidget(icon, 0, 0, Qt::AlignTop);
    grid->addWidget(message, 0, 1);
    grid->addLayout(addressRow, 1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addSpacing(20);
    layout->addWidget(buttons);
    connect(field, &QLineEdit::textChanged, this, &ClientSearchEmailAlert::emailAddressValidation);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void ClientSearchEmailAlert::emailAddressValidation()
{
    // An empty field keeps Yes enabled, so the user can go on without an address;
    // confirmClientEmail() then puts the question off. A half-typed address turns Yes off until it
    // is complete or erased.
    buttons->button(QDialogButtonBox::Yes)->setEnabled(field->text().isEmpty() || field->hasAcceptableInput());
}

// The base gets a copy of `session`, not a moved one, because the body still reads from it.
SessionGridView::SessionGridView(SharedDeroraraduvSession session, const QString& secondColumnTitle, QWidget* parent)
    : DeroraraduvView(session, parent)
{
    gridModel = new ChannelCollectionTableModel(
        session->sessionLocations(), session->dataSources(), session->channels(), secondColumnTitle, this);
    table = new DeroraraduvTableWidget(this);
    table->setModel(gridModel);
    // A channel column as wide as its name: at the header's default width a name such as
    // "Local-BLAST-mydb" lost its ends. Columns added later take the same mode.
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Must follow the call for the whole header, which would otherwise set column 0 back to
    // ResizeToContents.
    table->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    connect(gridModel, &ChannelCollectionTableModel::networkError, this, [this] {
        info("An internet connection could not be established.  Web searches cannot reach their service.");
    });
}

// Waits for the jobs to end while the grid model still exists: the model is a child of this view
// and is destroyed after this body.
SessionGridView::~SessionGridView() { gridModel->cancelAllJobsAndWait(); }

// Called from the derived constructors, once their result pane exists. Lays out the table and
// `buttons`, with the pane below them in a splitter if there is one, connects the menus and
// reports channels that failed to load.
void SessionGridView::finishConstruction(QLayout* buttons, QWidget* resultPane)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    if (resultPane) {
        auto* splitter = new QSplitter(Qt::Vertical, this);
        auto* upper = new QWidget(splitter);
        auto* upperLayout = new QVBoxLayout(upper);
        upperLayout->setContentsMargins(0, 0, 0, 0);
        upperLayout->addWidget(table);
        upperLayout->addLayout(buttons);
        splitter->addWidget(upper);
        splitter->addWidget(resultPane);
        layout->addWidget(splitter);
    } else {
        layout->addWidget(table);
        layout->addLayout(buttons);
    }
    // A right click in the table body reaches two slots. Their column tests exclude each other, so
    // at most one menu opens: columns 0 and 1 belong to dataSourceContextMenu(), the rest to
    // serviceContextMenu().
    connect(table, &QWidget::customContextMenuRequested, this, &SessionGridView::dataSourceContextMenu);
    connect(table->verticalHeader(), &QWidget::customContextMenuRequested, this, &SessionGridView::dataSourceContextMenu);
    connect(table->horizontalHeader(), &QWidget::customContextMenuRequested, this, &SessionGridView::channelContextMenu);
    connect(table, &QWidget::customContextMenuRequested, this, &SessionGridView::serviceContextMenu);
    if (session()->channels()->loadResult() != 0)
        info("One or more of your session channels could not be restored.");
}

// Must run after the table has its model, as a later setModel() would bring a new selection model
// without these connections. Signals and slots are matched by their text at run time, so a renamed
// slot still compiles but no longer connects.
void SessionGridView::connectResultPane(QTabWidget* pane)
{
    checked_connect(table->selectionModel(), SIGNAL(currentChanged(const QModelIndex&, const QModelIndex&)), this,
        SLOT(viewResults(const QModelIndex&, const QModelIndex&)));
    checked_connect(gridModel, SIGNAL(dataChanged(const QModelIndex&, const QModelIndex&, const QVector<int>&)), this,
        SLOT(updateSelectedView(const QModelIndex&, const QModelIndex&)));
    checked_connect(pane, SIGNAL(currentChanged(int)), this, SLOT(updateCurrentlySelectedRow()));
}

// Starts from empty objects, which stay in place for an invalid cell. In columns 0 and 1 a source
// comes with an empty result; row 1, column 4 gives source 1 and the result of channel 2.
std::pair<SharedDataSource, SharedServiceResult> SessionGridView::cellContents(const QModelIndex& cell) const
{
    SharedDataSource source = std::make_shared<EmptyDataSource>();
    SharedServiceResult result = std::make_shared<EmptyServiceResult>();
    const auto& sources = *gridModel->dataSources();
    if (cell.isValid() && std::size_t(cell.row()) < sources.size()) {
        source = sources.at(std::size_t(cell.row()));
        if (cell.column() >= 2)
            result = gridModel->jobResult(cell.row(), cell.column() - 2);
    }
    return { source, result };
}

void SessionGridView::info(const QString& text)
{
    QMessageBox::information(this, messageTitle(), text);
}

void SessionGridView::warning(const QString& text)
{
    QMessageBox::warning(this, messageTitle(), text);
}

void SessionGridView::popUp(const std::vector<MenuEntry>& entries)
{
    QMenu menu(this);
    // The menu does not own actions added this way. The vector keeps them alive during exec() and
    // destroys them before the menu, as it was declared later.
    std::vector<std::unique_ptr<RwQAction>> actions;
    for (const auto& entry : entries) {
        actions.push_back(std::make_unique<RwQAction>("", entry.text, nullptr, entry.description, entry.action));
        menu.addAction(actions.back().get());
    }
    menu.exec(QCursor::pos());
}

void SessionGridView::channelContextMenu(const QPoint& point)
{
    const QModelIndex cell = cellAt(point);
    if (cell.isValid() && cell.column() >= 2)
        popUp(channelMenu(cell.column() - 2));
}

void SessionGridView::dataSourceContextMenu(const QPoint& point)
{
    const QModelIndex cell = cellAt(point);
    if (cell.isValid() && cell.column() < 2)
        popUp(dataSourceMenu(cell.row()));
}

void SessionGridView::serviceContextMenu(const QPoint& point)
{
    const QModelIndex cell = cellAt(point);
    if (cell.isValid() && cell.column() >= 2)
        popUp(jobMenu(cell.row(), cell.column() - 2));
}

// Yes only allows the close. The jobs are cancelled by the destructor, which also waits for them.
bool SessionGridView::confirmClose()
{
    if (isIdle())
        return true;
    QMessageBox box(QMessageBox::Information, "Cancel Running Jobs?",
        "There are one or more jobs that have not completed. Do you want to cancel the remaining jobs and close the window?",
        QMessageBox::Yes | QMessageBox::No, this);
    return box.exec() == QMessageBox::Yes;
}

void SessionGridView::addDataSources(const SharedDataSourceVector& list)
{
    try {
        // A null list adds nothing. A source that the model refuses with a DataSourceException is
        // reported and the window carries on.
        if (list)
            gridModel->appendDataSourceRows(*list);
        table->scrollToBottom();
    } catch (const DataSource::DataSourceException& error) {
        warning(QString::fromUtf8(error.what()));
    }
}

void SessionGridView::updateRow(int row)
{
    // Callers pass the row of an index that may be invalid, which is -1.
    if (row < 0 || row >= gridModel->rowCount())
        return;
    // A repaint, not a change announcement: the result pane follows announcements for the current
    // cell and itself asks for this repaint, which must not announce again.
    for (int column = 0; column < gridModel->columnCount(); ++column)
        table->update(gridModel->index(row, column));
}

void SessionGridView::removeChannel(int channel)
{
    // The checks run in this order: no change to the columns during a search, and the last channel
    // stays. showCurrentResult() follows the removal because the current cell may then belong to
    // another channel.
    if (!isIdle())
        info("A Channel cannot be removed while a search is running.");
    else if (gridModel->channelCollection()->channelCount() == 1)
        info("The last Zerodivovav Channel cannot be removed.");
    else {
        gridModel->removeChannelColumn(channel);
        showCurrentResult();
    }
}

void SessionGridView::removeDataSource(int row)
{
    if (!isIdle()) {
        info("A sequence cannot be removed while a search is running.");
        return;
    }
    try {
        gridModel->removeDataSourceRow(row);
    } catch (const std::exception& error) {
        warning(QString::fromUtf8(error.what()));
    }
    // Saved at once, so that the removal does not wait for a later save. The result pane is
    // refreshed last, since another row may have become the current one.
    if (!SessionFile::save(*session()))
        warning("The session file could not be written.");
    showCurrentResult();
}

// `Dialog` must be constructible from a channel number, the channel collection, a rectangle and a
// parent. The definition stands in this source file, so just the code here can instantiate it; the
// model is told of the edit after OK, not after Cancel.
template <class Dialog>
void SessionGridView::editChannelOptionsWith(int channel)
{
    if (!isIdle()) {
        info("Channel options cannot be changed while a search is running.");
        return;
    }
    Dialog dialog(channel, gridModel->channelCollection(), QRect(120, 120, 520, 320), this);
    if (dialog.exec() == QDialog::Accepted)
        gridModel->channelParametersEdited();
}

bool SessionGridView::insertionAllowed()
{
    if (!isIdle()) {
        info("A Channel cannot be inserted while a search is running.");
        return false;
    }
    // With 25 channels one more is accepted, with 26 none. Callers ask here before they build any
    // parameters.
    if (gridModel->channelCollection()->channelCount() >= 26) {
        info("The Zerodivovav application already has the maximum number of Channels allowed.\nPlease remove one or more and try again.");
        return false;
    }
    return true;
}

// Asks the model first and shows notRunnableText() if it declines. The next three methods do the
// same for a row, a single cell and the whole grid.
void SessionGridView::runChannelChecked(int channel)
{
    if (gridModel->channelJobsRunnable(channel))
        gridModel->runChannelJobs(channel);
    else
        info(notRunnableText());
}

void SessionGridView::runDataSourceChecked(int row)
{
    if (gridModel->rowJobsRunnable(row))
        gridModel->runRowJobs(row);
    else
        info(notRunnableText());
}

void SessionGridView::runJobChecked(int row, int channel)
{
    if (gridModel->jobRunnable(row, channel))
        gridModel->runOneJob(row, channel);
    else
        info(notRunnableText());
}

void SessionGridView::runAllChecked()
{
    if (gridModel->allJobsRunnable())
        gridModel->runAllJobs();
    else
        info(notRunnableText());
}

SequenceDeroraraduvView::SequenceDeroraraduvView(SharedDeroraraduvSession session, int packetPort, QWidget* parent)
    : SessionGridView(std::move(session), "Length", parent), port(packetPort)
{
    resultPane = new BlastResultView(port, this);
    finishConstruction(new IndividualButtons([this] { addAccessionFromDialog(); }, [this] { cancelAllClicked(); },
                           [this] { runAllClicked(); }),
        resultPane);
    connectResultPane(resultPane);
}

SequenceDeroraraduvView::~SequenceDeroraraduvView()
{
    // The pane is a child and is destroyed in a base destructor, when this class's part of the
    // object is gone. A tab change emitted then must no longer reach the slot.
    disconnect(resultPane, SIGNAL(currentChanged(int)), this, SLOT(updateCurrentlySelectedRow()));
}

// The previous index is unused, which lets updateSelectedView() pass the same index twice. For an
// invalid cell the row is -1, which updateRow() ignores.
void SequenceDeroraraduvView::viewResults(const QModelIndex& current, const QModelIndex&)
{
    resultPane->clearResult();
    const auto [source, result] = cellContents(current);
    resultPane->setResult(result, source);
    if (!source->hasSequences())
        updateRow(current.row());
}

// Reloads the pane if the announced range starts at the current cell. With cell (2, 3) current, a
// change that starts at (2, 4) leaves the pane alone.
void SequenceDeroraraduvView::updateSelectedView(const QModelIndex& topLeft, const QModelIndex&)
{
    if (topLeft.isValid() && topLeft == table->currentIndex())
        viewResults(topLeft, topLeft);
}

void SequenceDeroraraduvView::updateCurrentlySelectedRow() { updateRow(table->currentIndex().row()); }

QString SequenceDeroraraduvView::sessionWindowTitle() const
{
    return sessionTitleText("Readweaver Zerodivovav Individual: ", session()->descriptor()->name());
}

// Each entry captures the channel number by value. The number holds until a column is inserted or
// removed, so the list is built anew for each menu. The insert entries pass the number of the
// clicked channel, in front of which the new one goes.
std::vector<SessionGridView::MenuEntry> SequenceDeroraraduvView::channelMenu(int channel)
{
    return {
        { "Run on Each Sequence", "Run all data sources against this channel", [this, channel] { runChannel(channel); } },
        { "Cancel Running Jobs", "Cancel running data sources in this channel", [this, channel] { gridModel->cancelChannelJobs(channel); } },
        { "Options...", "Edit Channel Options", [this, channel] { editChannelOptions(channel); } },
        { "Insert BLAST Channel Before", "Insert a new Zerodivovav BLAST Channel before the selected Channel",
            [this, channel] { insertChannel(channel, BlastChannelType); } },
        { "Insert Primer-BLAST Channel Before", "Insert a new Zerodivovav Primer-BLAST Channel before the selected Channel",
            [this, channel] { insertChannel(channel, PrimerBlastChannelType); } },
        { "Insert Local-BLAST Channel Before", "Insert a new Zerodivovav Local-BLAST Channel before the selected Channel",
            [this, channel] { insertChannel(channel, LocalBlastChannelType); } },
        { "Remove Channel", "Remove the selected Zerodivovav Channel", [this, channel] { removeChannel(channel); } },
    };
}

std::vector<SessionGridView::MenuEntry> SequenceDeroraraduvView::dataSourceMenu(int row)
{
    return {
        { "Run on Each Channel", "Run all channels against this data source", [this, row] { runDataSource(row); } },
        { "Cancel Running Jobs", "Cancel all running services for this data source", [this, row] { gridModel->cancelRowJobs(row); } },
        { "Edit Primer Ranges...", "Change range boundaries for primer search", [this, row] { editPrimerRanges(row); } },
        { "Show Schematic", "Launch the Schematic viewer", [this, row] { showSchematic(row); } },
        { "Remove Sequence", "Remove this data source", [this, row] { removeDataSource(row); } },
    };
}

std::vector<SessionGridView::MenuEntry> SequenceDeroraraduvView::jobMenu(int row, int channel)
{
    return {
        { "Run", "Run this channel with this data source", [this, row, channel] { runJob(row, channel); } },
        { "Cancel", "Cancel Job", [this, row, channel] { gridModel->cancelOneJob(row, channel); } },
    };
}

void SequenceDeroraraduvView::editChannelOptions(int channel) { editChannelOptionsWith<ChannelParameterEditorDialog>(channel); }

// Tests the real type of each service in the row. A null pointer fails the cast and does not
// count. `row` has to be a valid row, as it is cast to unsigned without a check.
bool SequenceDeroraraduvView::usesWebBlast(int row) const
{
    const auto& collection = *gridModel->channelCollection();
    for (std::size_t channel = 0; channel < collection.channelCount(); ++channel) {
        if (dynamic_cast<const BlastService*>(collection.serviceAt(unsigned(row), channel)))
            return true;
    }
    return false;
}

// Returns true if the search may go on. Asks nothing when an address is stored or the reminder day
// has not come; No or Escape returns false and stops the run.
bool SequenceDeroraraduvView::confirmClientEmail()
{
    QSettings settings;
    if (!settings.value("ClientEmail").toString().isEmpty())
        return true;
    const qint64 today = QDate::currentDate().toJulianDay();
    if (settings.contains("ClientEmailReminder")) {
        // Accepted without an address on day 1000, the reminder is 1030: days up to 1029 pass
        // silently, day 1030 asks again.
        if (today < settings.value("ClientEmailReminder").toLongLong())
            return true;
        // Removed before the question is asked, so after No the next run asks again.
        settings.remove("ClientEmailReminder");
    }
    ClientSearchEmailAlert alert(this);
    if (alert.exec() != QDialog::Accepted)
        return false;
    const QString address = alert.addressField()->text();
    if (address.isEmpty()) {
        settings.setValue("ClientEmailReminder", qint64(today + 30));
    } else {
        settings.setValue("ClientEmail", address);
        showSearchEmail(address);
    }
    return true;
}

void SequenceDeroraraduvView::runChannel(int channel)
{
    const auto& channels = gridModel->channelCollection()->channels();
    // The bounds are tested before the vector is indexed, and the question comes last, so it
    // appears just for a BlastChannel. A channel number out of range goes on to
    // runChannelChecked() without it.
    if (channel >= 0 && std::size_t(channel) < channels.size() && dynamic_cast<BlastChannel*>(channels[std::size_t(channel)].get())
        && !confirmClientEmail())
        return;
    runChannelChecked(channel);
}

void SequenceDeroraraduvView::runDataSource(int row)
{
    if (usesWebBlast(row) && !confirmClientEmail())
        return;
    runDataSourceChecked(row);
}

void SequenceDeroraraduvView::runJob(int row, int channel)
{
    if (dynamic_cast<const BlastService*>(gridModel->channelCollection()->serviceAt(unsigned(row), std::size_t(channel)))
        && !confirmClientEmail())
        return;
    runJobChecked(row, channel);
}

void SequenceDeroraraduvView::runAllClicked()
{
    // Row 0 stands for the whole grid, since a column is one channel. An empty grid has no row to
    // test, hence the count first.
    if (gridModel->rowCount() > 0 && usesWebBlast(0) && !confirmClientEmail())
        return;
    runAllChecked();
}

// The kind is passed on through the type of the parameter object alone. Primer-BLAST parameters
// start from defaults() and get a color of their own on top.
void SequenceDeroraraduvView::insertChannel(int channel, ChannelType kind)
{
    if (!insertionAllowed())
        return;
    switch (kind) {
    case BlastChannelType: gridModel->insertChannelColumn(channel, BlastServiceParameters()); break;
    case LocalBlastChannelType: gridModel->insertChannelColumn(channel, LocalBlastServiceParameters()); break;
    case PrimerBlastChannelType: {
        auto parameters = PrimerBlastServiceParameters::defaults();
        parameters.setColor(ServiceItemColor(145, 46, 142, 255));
        gridModel->insertChannelColumn(channel, parameters);
        break;
    }
    }
}

void SequenceDeroraraduvView::addAccessionFromDialog()
{
    if (!isIdle()) {
        info("New data sources cannot be added while a search is running.");
        return;
    }
    // addAccessionSequenceRow() repeats these two tests; here they spare the user from typing a
    // number that could not be added.
    if (gridModel->dataSources()->size() >= DataSourceVector::maximumSources) {
        info("The Zerodivovav application already has the maximum number of sequences allowed.");
        return;
    }
    QDialog dialog;
    dialog.setWindowTitle("Add NCBI Accession Number");
    auto* field = new QLineEdit(&dialog);
    field->setMaxLength(32);
    field->setMinimumWidth(25 * fontMetrics().horizontalAdvance('X'));
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel("Accession Number:", &dialog));
    row->addWidget(field);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addLayout(row);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    if (dialog.exec() != QDialog::Accepted)
        return;
    if (field->text().isEmpty()) {
        info("Please enter an NCBI Accession Number.");
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    addAccessionSequenceRow(field->text().toUtf8().toStdString());
    QApplication::restoreOverrideCursor();
}

// Runs for the dialog and for accession links in the schematic windows, which stay open beside
// this view, so it makes its own checks for running jobs and for a full grid.
void SequenceDeroraraduvView::addAccessionSequenceRow(const std::string& accessionId)
{
    if (!isIdle()) {
        info("New data sources cannot be added while a search is running.");
        return;
    }
    const auto& sources = gridModel->dataSources();
    if (sources->size() >= DataSourceVector::maximumSources) {
        info("The Zerodivovav application already has the maximum number of sequences allowed.");
        return;
    }
    // Tested before the source is created, so a name already in the grid costs no creation and
    // ends without a message.
    if (sources->containsName(accessionId))
        return;
    std::shared_ptr<BlastAccessionDataSource> source;
    try {
        source = BlastAccessionDataSource::createFromAccession(session()->sessionLocations(), accessionId);
    } catch (const DataSource::DataSourceException& error) {
        warning(QString::fromUtf8(error.what()));
        return;
    }
    // Catches a source that is already present under a different name, which the test by name let
    // through.
    if (!sources->containsSameSource(source)) {
        gridModel->appendDataSourceRow(source);
        table->scrollToBottom();
    }
}

void SequenceDeroraraduvView::showSchematic(int row)
{
    const auto& sources = *gridModel->dataSources();
    if (row < 0 || std::size_t(row) >= sources.size())
        return;
    WaitCursorScope waiting;
    // No parent, so it is a window of its own; it deletes itself on close. `schematics` can thus
    // hold entries of closed windows, which schematicWindows() skips.
    auto* window = new SchematicWindow(makeRowSchematic(sources.at(std::size_t(row)), *gridModel->channelCollection(), unsigned(row)), nullptr);
    window->setAttribute(Qt::WA_DeleteOnClose);
    schematics.emplace_back(window);
    // Qt treats std::string and const std::string& as the same type when it matches signatures, so
    // signal and slot fit.
    checked_connect(window->schematicView()->graphicsView(), SIGNAL(notifyAccessionSelected(std::string)), this,
        SLOT(addAccessionSequenceRow(const std::string&)));
    checked_connect(window->tableBrowser(), SIGNAL(linkTriggered(std::string)), this, SLOT(addAccessionSequenceRow(const std::string&)));
    window->show();
}

void SequenceDeroraraduvView::editPrimerRanges(int row)
{
    const auto& sources = *gridModel->dataSources();
    if (row < 0 || std::size_t(row) >= sources.size())
        return;
    // A copy of the shared pointer, so the source stays alive while the editor is open. The ranges
    // are written back only after the editor was accepted.
    const SharedDataSource source = sources.at(std::size_t(row));
    PrimerRangeEditor editor(source, this);
    if (editor.exec())
        copyPrimerRanges(editor.range(), *source);
}

std::vector<SchematicWindow*> SequenceDeroraraduvView::schematicWindows() const
{
    std::vector<SchematicWindow*> open;
    for (const auto& window : schematics) {
        if (window)
            open.push_back(window.data());
    }
    return open;
}

void SequenceDeroraraduvView::closeChildWindows()
{
    // Iterates over the separate list that schematicWindows() returns, so closing a window does
    // not disturb the loop.
    for (SchematicWindow* window : schematicWindows())
        window->close();
}

GroupedDeroraraduvView::GroupedDeroraraduvView(SharedDeroraraduvSession session, QWidget* parent)
    : SessionGridView(std::move(session), "Num Seqs", parent)
{
    resultPane = new MuscleResultView(this);
    auto* about = new QAction(this);
    finishConstruction(new CommonButtons([this] { cancelAllClicked(); }, [this] { runAllClicked(); }), resultPane);
    connectResultPane(resultPane);
    about->setShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::SHIFT | Qt::Key_Q));
    connect(about, &QAction::triggered, this, &GroupedDeroraraduvView::showAboutQt);
    // No menu shows this action; adding it to the view is what makes its shortcut work.
    addAction(about);
}

GroupedDeroraraduvView::~GroupedDeroraraduvView()
{
    disconnect(resultPane, SIGNAL(currentChanged(int)), this, SLOT(updateCurrentlySelectedRow()));
}

void GroupedDeroraraduvView::viewResults(const QModelIndex& current, const QModelIndex&)
{
    resultPane->clearPages();
    const auto [source, result] = cellContents(current);
    resultPane->setResult(result, source);
    if (!source->hasSequences())
        updateRow(current.row());
}

// Columns 0 and 1 are left out, so editing a group name does not reload the pane.
void GroupedDeroraraduvView::updateSelectedView(const QModelIndex& topLeft, const QModelIndex&)
{
    // While the job runs its files are being written; the pane shows it again once it has ended.
    if (topLeft.isValid() && topLeft == table->currentIndex() && topLeft.column() >= 2
        && gridModel->jobRunnable(topLeft.row(), topLeft.column() - 2))
        viewResults(topLeft, topLeft);
}

void GroupedDeroraraduvView::updateCurrentlySelectedRow() { updateRow(table->currentIndex().row()); }

QString GroupedDeroraraduvView::sessionWindowTitle() const
{
    return sessionTitleText("Readweaver Zerodivovav Groups: ", session()->descriptor()->name());
}

void GroupedDeroraraduvView::showAboutQt() { QMessageBox::aboutQt(this); }

bool GroupedDeroraraduvView::confirmClose()
{
    // A group name still in its editor is kept.
    table->refreshCurrent();
    return SessionGridView::confirmClose();
}

void GroupedDeroraraduvView::addDataSources(const SharedDataSourceVector& list)
{
    SessionGridView::addDataSources(list);
    editLastRow();
}

void GroupedDeroraraduvView::editGroupName(int row)
{
    if (row < 0 || row >= gridModel->rowCount())
        return;
    const QModelIndex cell = gridModel->index(row, 0);
    setFocus();
    table->setFocus();
    // The current index is set before the editor opens, because a later change of it would commit
    // and close the editor.
    table->setCurrentIndex(cell);
    table->edit(cell);
    activateWindow();
}

std::vector<SessionGridView::MenuEntry> GroupedDeroraraduvView::channelMenu(int channel)
{
    return {
        { "Run on Each Group", "Run all data sources with this channel", [this, channel] { runChannel(channel); } },
        { "Cancel Running Jobs", "Cancel running services in this channel", [this, channel] { gridModel->cancelChannelJobs(channel); } },
        { "Options...", "Edit the options for the selected channel", [this, channel] { editChannelOptions(channel); } },
        { "Insert Channel Before", "Insert a new Zerodivovav Channel before the selected Channel", [this, channel] { insertChannel(channel); } },
        { "Remove Channel", "Remove the selected Zerodivovav Channel", [this, channel] { removeChannel(channel); } },
    };
}

std::vector<SessionGridView::MenuEntry> GroupedDeroraraduvView::dataSourceMenu(int row)
{
    return {
        { "Run on Each Channel", "Run all channels with this data source", [this, row] { runDataSource(row); } },
        { "Cancel Running Jobs", "Cancel all running services for this data source", [this, row] { gridModel->cancelRowJobs(row); } },
        { "Remove Group", "Remove this group", [this, row] { removeDataSource(row); } },
        { "Rename Group", "Rename this group", [this, row] { editGroupName(row); } },
    };
}

std::vector<SessionGridView::MenuEntry> GroupedDeroraraduvView::jobMenu(int row, int channel)
{
    return {
        { "Run", "Run this channel with this data source", [this, row, channel] { runJob(row, channel); } },
        { "Cancel", "Cancel Job", [this, row, channel] { gridModel->cancelOneJob(row, channel); } },
    };
}

// These runs ask for no e-mail address, unlike those of the sequence view, and go straight to the
// checked methods.
void GroupedDeroraraduvView::runChannel(int channel) { runChannelChecked(channel); }
void GroupedDeroraraduvView::runDataSource(int row) { runDataSourceChecked(row); }
void GroupedDeroraraduvView::runJob(int row, int channel) { runJobChecked(row, channel); }
void GroupedDeroraraduvView::runAllClicked() { runAllChecked(); }

void GroupedDeroraraduvView::editChannelOptions(int channel) { editChannelOptionsWith<GroupedChannelParameterEditorDialog>(channel); }

void GroupedDeroraraduvView::insertChannel(int channel)
{
    if (!insertionAllowed())
        return;
    MuscleServiceParameters parameters;
    // Set here so that an inserted channel starts with these values, whatever the parameter type
    // has as its own defaults.
    parameters.maxIterations = 5;
    parameters.useDiagonals = false;
    gridModel->insertChannelColumn(channel, parameters);
}
