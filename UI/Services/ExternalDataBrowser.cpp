/*
 * Shows the runs of external analysis tools in a table, with the log and the notes of the selected
 * run below it. Runs pass from the model through a filter that sorts and hides them into the
 * table; a change of selection first settles unsaved notes, then loads both panes. The flags for
 * modified notes, a missing log and reselection tie these steps together, so the order in which
 * they are set and cleared matters. A timer follows a growing log, and the toolbar commands work
 * on the selected rows.
 */
#include "UI/Services/ExternalDataBrowser.h"

#include "BridgeGateWay/Services/Exceptions.h"
#include "BridgeGateWay/Services/ReportServices.h"
#include "UI_Common/QtConnector.h"
#include "Utilities/Launch.h"

#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QItemSelection>
#include <QMessageBox>
#include <QScrollBar>
#include <QStringList>
#include <QTextStream>
#include <QToolButton>

#include <boost/bind/bind.hpp>
#include <boost/make_shared.hpp>

#include <algorithm>

namespace {

// Indexes into the algorithm switches, for the three filter menus.
const std::vector<int> dnaSeqAlgorithms = {0, 6, 10, 11, 7, 9};
// The numbers are positions in the table of algorithms in the browser's constructor: 1 to 5 run
// from Cufflinks to Cuffnorm, and 8 is MUSCLE. The three lists together hold each position from 0
// to 11 once, so reordering that table means changing them too.
const std::vector<int> rnaSeqAlgorithms = {1, 2, 3, 4, 5};
const std::vector<int> msaAlgorithms = {8};

// Expects a file that is already open and reads from its current position to the end. The codec is
// set because Qt 5 would otherwise decode with the locale's.
QString readText(QFile& file)
{
    QTextStream stream(&file);
    stream.setCodec("UTF-8");
    return stream.readAll();
}

boost::filesystem::path nativePath(const QString& path)
{
    return boost::filesystem::path(QDir::toNativeSeparators(path).toUtf8().toStdString());
}

} // namespace

ExternalDataBrowserTable::ExternalDataBrowserTable(QWidget* parent) : QTableView(parent)
{
    // With this policy a right click lists the actions added to the table itself, which is how the
    // toolbar's commands and the algorithm switches reach the context menu.
    setContextMenuPolicy(Qt::ActionsContextMenu);
    setSelectionBehavior(SelectRows);
    setSortingEnabled(true);
}

// Has the header read the first column's title again and no other. A table without a model is left
// alone.
void ExternalDataBrowserTable::headerChanged()
{
    if (model())
        horizontalHeader()->headerDataChanged(Qt::Horizontal, 0, 0);
}

ExternalDataBrowser::ExternalDataBrowser(QWidget* parent)
    : QWidget(parent)
    , mainLayout(this)
    , model({}, nullptr)
    , splitter(Qt::Vertical)
    , log(nullptr)
    , notes(&filter, &table)
    , buttons(QDialogButtonBox::Close, Qt::Horizontal)
    , refresh(new QPushButton(tr("Refresh")))
    , autoRefresh(tr("Auto Refresh On"))
    , openRunFolders(tr("Open Run Folders"), this)
    , viewTablet(tr("View Using Tablet"), this)
    , openLogs(tr("Open Log Files"), this)
    , deleteSelected(tr("Delete Runs"), this)
    , filterLabel(tr("Filter:"), this)
    , dnaMenu(tr("DNA-Seq"))
    , rnaMenu(tr("RNA-Seq"))
    , msaMenu(tr("MSA"))
{
    using Filter = ExternalDataBrowserRowFilterModel;
    // Each name is paired with the filter's setter and getter as member pointers, so a single loop
    // can connect and restore every switch. The order is significant: the group lists and the menu
    // order refer to these positions.
    const std::pair<const char*, std::pair<void (Filter::*)(bool), bool (Filter::*)() const>> algorithms[] = {
        {"BWA", {&Filter::setBwa, &Filter::bwa}},
        {"Cufflinks", {&Filter::setCufflinks, &Filter::cufflinks}},
        {"Cuffmerge", {&Filter::setCuffmerge, &Filter::cuffmerge}},
        {"Cuffdiff", {&Filter::setCuffdiff, &Filter::cuffdiff}},
        {"Cuffquant", {&Filter::setCuffquant, &Filter::cuffquant}},
        {"Cuffnorm", {&Filter::setCuffnorm, &Filter::cuffnorm}},
        {"GSNAP", {&Filter::setGsnap, &Filter::gsnap}},
        {"Maq", {&Filter::setMaq, &Filter::maq}},
        {"MUSCLE", {&Filter::setMuscle, &Filter::muscle}},
        {"Velvet", {&Filter::setVelvet, &Filter::velvet}},
        {"GSNAP Databases", {&Filter::setGsnapReferenceDatabases, &Filter::gsnapReferenceDatabases}},
        {"BWA Indexes", {&Filter::setBwaIndexes, &Filter::bwaIndexes}},
    };
    for (const auto& [name, flag] : algorithms)
        switches.push_back({new CheckableAction(tr(name), true, this), flag.first, flag.second});
    const char* groupNames[] = {"Show all", "Hide all"};
    // Fills the list as show, hide for each menu in turn, so menu m has its entries at 2m and 2m +
    // 1; the RNA menu's are 2 and 3. The slot table further down follows the same order.
    for (int menu = 0; menu < 3; ++menu)
        for (const char* name : groupNames)
            groups.push_back(new QAction(tr(name), this));

    setMinimumSize(900, 600);
    toolBar.setMovable(false);
    mainLayout.addWidget(&toolBar);
    mainLayout.addWidget(&splitter);
    mainLayout.addWidget(&buttons);
    mainLayout.addWidget(&autoRefresh);

    filter.setSourceModel(&model);
    filter.sort(1, Qt::DescendingOrder);
    filter.setDynamicSortFilter(true);
    table.setModel(&filter);
    // The header marks the column the runs are sorted by; left alone it marked the first.
    table.horizontalHeader()->setSortIndicator(1, Qt::DescendingOrder);
    buttons.addButton(refresh, QDialogButtonBox::ResetRole);

    // A click is handled besides the change of selection, because clicking a run that is already
    // selected changes nothing in the selection but should still load its files.
    connect(&table, &QTableView::clicked, this, &ExternalDataBrowser::itemSelected);
    connect(table.selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &ExternalDataBrowser::selectionChanged);
    connect(&buttons, &QDialogButtonBox::rejected, this, [this] {
        // The browser is a widget inside a window, so Close has to close the parent; without a
        // parent the button does nothing.
        if (parentWidget())
            parentWidget()->close();
    });
    connect(refresh, &QPushButton::clicked, this, &ExternalDataBrowser::resetModelAndSelection);
    connect(&notes, &NotesWidget::modificationChanged, this, &ExternalDataBrowser::notesTextChanged);
    // Saving takes the rescan that keeps the chosen runs, whereas the Refresh button goes back to
    // the first row.
    connect(&notes, &NotesWidget::notesHaveBeenSaved, this, &ExternalDataBrowser::resetModel);
    connect(&timer, &QTimer::timeout, this, &ExternalDataBrowser::refreshLogFile);
    connect(&autoRefresh, &QCheckBox::stateChanged, this, &ExternalDataBrowser::setAutoRefreshMode);
    timer.start(refreshInterval);
    // Checking the box emits its signal, which restarts the timer through setAutoRefreshMode, so
    // box and timer agree from the start.
    autoRefresh.setChecked(true);

    for (QAction* action : {&openRunFolders, &viewTablet, &openLogs, &deleteSelected})
        toolBar.addAction(action);
    toolBar.addSeparator();
    toolBar.addWidget(&filterLabel);
    for (QMenu* menu : {&dnaMenu, &rnaMenu, &msaMenu})
        toolBar.addAction(menu->menuAction());
    const std::pair<QMenu*, const std::vector<int>*> menus[] = {
        {&dnaMenu, &dnaSeqAlgorithms}, {&rnaMenu, &rnaSeqAlgorithms}, {&msaMenu, &msaAlgorithms}};
    // The same six algorithms as the DNA group, in the order the menu shows them: BWA Indexes,
    // BWA, GSNAP Databases, GSNAP, Maq, Velvet.
    const std::vector<int> dnaMenuOrder = {11, 0, 10, 6, 7, 9};
    for (int menu = 0; menu < 3; ++menu) {
        for (int algorithm : menu == 0 ? dnaMenuOrder : *menus[menu].second)
            menus[menu].first->addAction(switches[std::size_t(algorithm)].action);
        menus[menu].first->addSeparator();
        menus[menu].first->addAction(groups[std::size_t(2 * menu)]);
        menus[menu].first->addAction(groups[std::size_t(2 * menu + 1)]);
    }
    for (QAction* action : {&openRunFolders, &viewTablet, &openLogs, &deleteSelected})
        table.addAction(action);
    for (const AlgorithmSwitch& algorithm : switches)
        table.addAction(algorithm.action);

    connect(&openRunFolders, &QAction::triggered, this, &ExternalDataBrowser::showRunFolders);
    connect(&viewTablet, &QAction::triggered, this, &ExternalDataBrowser::viewUsingTablet);
    connect(&openLogs, &QAction::triggered, this, &ExternalDataBrowser::openLogFiles);
    connect(&deleteSelected, &QAction::triggered, this, &ExternalDataBrowser::deleteRuns);
    // Must keep the order of the group actions, since they are paired by position: entry 3 is
    // "Hide all" of the RNA menu.
    void (ExternalDataBrowser::*groupSlots[])() = {
        &ExternalDataBrowser::dnaFilterShowAll, &ExternalDataBrowser::dnaFilterHideAll,
        &ExternalDataBrowser::rnaFilterShowAll, &ExternalDataBrowser::rnaFilterHideAll,
        &ExternalDataBrowser::msaFilterShowAll, &ExternalDataBrowser::msaFilterHideAll};
    for (std::size_t i = 0; i < groups.size(); ++i)
        connect(groups[i], &QAction::triggered, this, groupSlots[i]);
    // The filter changes first, then the header counts the runs, then the panes follow.
    for (const AlgorithmSwitch& algorithm : switches)
        connect(algorithm.action, &QAction::triggered, &filter, algorithm.set);
    for (const AlgorithmSwitch& algorithm : switches)
        connect(algorithm.action, &QAction::triggered, this, [this] { table.headerChanged(); });
    for (const AlgorithmSwitch& algorithm : switches)
        connect(algorithm.action, &QAction::triggered, this, &ExternalDataBrowser::filterChanged);
    // Setting a check mark from code does not emit triggered, so loading the stored state here
    // does not run the handlers connected above.
    syncFilterActions();

    panes.setTabPosition(QTabWidget::South);
    panes.addTab(&log, tr("Log File"));
    panes.addTab(&notes, tr("Notes"));
    splitter.addWidget(&table);
    splitter.addWidget(&panes);

    // Widths are measured from sample texts about as long as the real values, plus 20 pixels, so
    // they follow the font.
    const QFontMetrics runFont(QFont(QStringLiteral("Courier New"), 12));
    table.setColumnWidth(0, runFont.horizontalAdvance(QStringLiteral("QQQ0000000000000000")) + 20);
    table.setColumnWidth(1, fontMetrics().horizontalAdvance(QStringLiteral("XXXXXXX000000:00:0000000")) + 20);
    table.setColumnWidth(2, fontMetrics().horizontalAdvance(QStringLiteral("ALGORITHM")) + 20);
    // The later columns start as wide as their titles: at the table's default width the status
    // column read "inal Run Statu".
    for (int column = 3; column < table.model()->columnCount(); ++column)
        table.setColumnWidth(column, std::max(table.columnWidth(column), table.horizontalHeader()->sectionSizeHint(column)));
    selectFirstRow();
    table.setSelectionMode(QAbstractItemView::ExtendedSelection);

    const std::pair<QMenu*, QString> tips[] = {
        {&dnaMenu, tr("DNA-Seq Filter - click on the dashed line in the dropdown to pin menu.")},
        {&rnaMenu, tr("RNA-Seq Filter - click on the dashed line in the dropdown to pin menu.")},
        {&msaMenu, tr("Multiple-Sequence Alignment Filter - click on the dashed line in the dropdown to pin menu.")},
    };
    for (const auto& [menu, tip] : tips) {
        menu->setTearOffEnabled(true);
        menu->setWindowTitle(menu->title());
        menu->setToolTip(tip);
        if (QWidget* button = toolBar.widgetForAction(menu->menuAction())) {
            button->setToolTip(tip);
            // A click on the name opens the menu: as a split button only its small arrow did,
            // and a click on the name did nothing at all.
            if (auto* toolButton = qobject_cast<QToolButton*>(button))
                toolButton->setPopupMode(QToolButton::InstantPopup);
        }
    }
}

ExternalDataBrowser::~ExternalDataBrowser()
{
    // The views and panes are members that go one by one; none of their last signals may reach
    // this half-destroyed browser. Unsaved notes go with the window, as closing it means.
    timer.stop();
    table.selectionModel()->disconnect(this);
    notes.disconnect(this);
}

// The actions come back in the order of the algorithm table, so the positions used by the groups
// apply here as well.
std::vector<QAction*> ExternalDataBrowser::algorithmActions()
{
    std::vector<QAction*> actions;
    for (const AlgorithmSwitch& algorithm : switches)
        actions.push_back(algorithm.action);
    return actions;
}

// The stored settings go into the filter first; the check marks are then read from it, so the
// filter stays the one source for both.
void ExternalDataBrowser::syncFilterActions()
{
    filter.restoreFilterSettings();
    for (const AlgorithmSwitch& algorithm : switches)
        algorithm.action->setChecked((filter.*algorithm.shown)());
}

// The row is counted as the table shows it, after sorting and filtering, so a number is good only
// until the next sort, filter change or rescan. The callers read paths this way: column 0 gives
// the run's folder, 2 its log file and 4 its notes file. A row that does not exist gives an empty
// string.
QString ExternalDataBrowser::runValue(int row, int column) const
{
    return filter.index(row, column).data(Qt::UserRole).toString();
}

// Selecting raises the selection signal, and that loads the panes. If the filter leaves no rows,
// nothing is selected or cleared here.
void ExternalDataBrowser::selectFirstRow()
{
    if (filter.rowCount() > 0)
        table.selectionModel()->select(filter.index(0, 0),
                                       QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void ExternalDataBrowser::showRuns(const std::vector<ExternalDataRun>& runs)
{
    model.setRuns(runs, QString::fromStdString(homeFolder));
    selectFirstRow();
}

// Sorting through the table, not the filter, also moves the sort mark in the header.
void ExternalDataBrowser::sortNewestFirst() { table.sortByColumn(1, Qt::DescendingOrder); }

// Ignores its argument and reads the table's selection, so other methods can call it with an empty
// index to reload the panes. With no run selected the panes are emptied but stay enabled; with
// several they are emptied and disabled, since they can show only one run; with one run its log
// and notes are read from disk.
void ExternalDataBrowser::itemSelected(const QModelIndex&)
{
    log.setEnabled(true);
    notes.setEnabled(true);
    const QModelIndexList selected = table.selectionModel()->selectedRows(0);
    if (selected.isEmpty()) {
        log.setPlainText(QString());
        notes.clearNotes();
        notesModified = false;
        logMissing = false;
        return;
    }
    if (selected.size() > 1) {
        log.setPlainText(QString());
        notes.setNotesText(QString());
        log.setEnabled(false);
        notes.setEnabled(false);
        notesModified = false;
        logMissing = false;
        return;
    }
    const int row = selected.first().row();
    const QString logPath = runValue(row, 2);
    QFile logFile(logPath);
    // Remembered for the timer: the pane now holds a message that may be longer than a log just
    // begun, so comparing lengths alone could not tell that the log has appeared.
    logMissing = !logFile.open(QIODevice::ReadOnly | QIODevice::Text);
    log.setPlainText(logMissing ? tr("A log file was not found for %1. Please check the folder for this run.").arg(logPath)
                                : readText(logFile));

    // The notes are the run's own, log or no log.
    const QString runNotes = runValue(row, 4);
    // Clicking the same run again must not replace text being typed with the older file. The log
    // above is still read afresh.
    if (notesModified && runNotes == notesPath)
        return;
    QFile notesFile(runNotes);
    if (!notesFile.exists()) {
        // A run without a notes file is an ordinary case and gives an empty pane, not an error.
        notes.clearNotes();
        notesModified = false;
    } else if (notesFile.open(QIODevice::ReadOnly | QIODevice::Text)) {
        notes.setNotesText(readText(notesFile));
    } else {
        QMessageBox::critical(this, tr("Readweaver Error"),
                              tr("An unknown error occurred trying to open the selected Notes.txt file."),
                              QMessageBox::Ok);
        notes.clearNotes();
        notesModified = false;
    }
}

// Notes down which run the text belongs to while that run is still selected. When the selection
// signal arrives the table already points at the next run, so the path could no longer be taken
// from it. Changes made while no run is selected are ignored.
void ExternalDataBrowser::notesTextChanged(bool modified)
{
    const QModelIndexList selected = table.selectionModel()->selectedRows(0);
    if (selected.isEmpty())
        return;
    notesModified = modified;
    if (modified)
        notesPath = runValue(selected.first().row(), 4);
}

// Searches the rows the filter lets through. For a run that is hidden or gone the result is -1,
// from which the caller gets an invalid index.
int ExternalDataBrowser::rowOfNotesPath(const QString& path) const
{
    for (int row = 0; row < filter.rowCount(); ++row)
        if (runValue(row, 4) == path)
            return row;
    return -1;
}

// With compareWithFile set, no question is asked if the text equals what is on disk, as after
// typing something and taking it back. Answering No empties the pane. The modified flag is not
// settled here: both callers clear it afterwards.
void ExternalDataBrowser::askAboutUnsavedNotes(bool compareWithFile)
{
    if (!notesModified || notesPath.isEmpty())
        return;
    if (compareWithFile && notes.notesMatchFile(notesPath))
        return;
    const auto answer = QMessageBox::warning(
        this, tr("Unsaved Notes"),
        tr("You have unsaved Notes for this run. Do you wish to save them now? All changes will be lost if you do "
           "not save."),
        QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes);
    if (answer == QMessageBox::Yes)
        // Into the run they were written for, wherever its row is now; a run the filter hides
        // gets its file but shows no preview until it is shown again.
        notes.saveNotes(filter.index(rowOfNotesPath(notesPath), 0), notesPath);
    else
        notes.setNotesText(QString());
}

// The question comes first, while the pane still holds the old run's text. The flag is cleared
// before loading, or itemSelected might take the old text for edits to keep. The first argument
// holds only rows newly added to the selection: when Ctrl-click drops one of two runs it is empty,
// and the click signal reloads the panes instead.
void ExternalDataBrowser::selectionChanged(const QItemSelection& selected, const QItemSelection&)
{
    if (reselecting)
        return;
    askAboutUnsavedNotes(true);
    notesModified = false;
    if (!selected.isEmpty())
        itemSelected(QModelIndex());
}

// Rescans the run folder and starts again at the top row, whichever run was selected before.
// Unsaved notes are settled first, because the new selection loads other text into the pane.
void ExternalDataBrowser::resetModelAndSelection()
{
    if (notesModified) {
        askAboutUnsavedNotes(false);
        notesModified = false;
    }
    model.rescan(QDir(QString::fromStdString(homeFolder)));
    selectFirstRow();
}

void ExternalDataBrowser::resetModel()
{
    // The runs chosen before the rescan are chosen again. Saving notes rescans the folder, and a
    // rescan left no run chosen while the notes pane still showed the notes just saved: what was
    // typed into it next belonged to no run, and clicking another run dropped it unasked.
    QStringList chosen;
    // Runs are remembered by their folder, because row numbers do not survive a rescan.
    for (const QModelIndex& index : table.selectionModel()->selectedRows(0))
        chosen << runValue(index.row(), 0);
    model.rescan(QDir(QString::fromStdString(homeFolder)));
    QItemSelection again;
    // A chosen run that has disappeared or is now hidden matches no row and simply drops out of
    // the selection.
    for (int row = 0; row < filter.rowCount(); ++row)
        if (chosen.contains(runValue(row, 0)))
            again.select(filter.index(row, 0), filter.index(row, filter.columnCount() - 1));
    // The panes keep what they show: the notes just saved, and no second report about a notes
    // file that could not be opened.
    reselecting = true;
    if (!again.isEmpty())
        table.selectionModel()->select(again, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    // The selection signal is delivered during the select call, so the flag is needed only that
    // long; left set, it would keep later selections from loading the panes.
    reselecting = false;
}

// Sets filter and check mark separately, because checking an action from code does not emit the
// signal that would pass the change to the filter. The settings are saved and the panes reloaded
// once, after the whole group has changed.
void ExternalDataBrowser::setGroupShown(const std::vector<int>& group, bool on)
{
    for (int index : group) {
        const AlgorithmSwitch& algorithm = switches[std::size_t(index)];
        (filter.*algorithm.set)(on);
        algorithm.action->setChecked(on);
    }
    filter.saveFilterSettings();
    filterChanged();
}

void ExternalDataBrowser::dnaFilterShowAll() { setGroupShown(dnaSeqAlgorithms, true); }
void ExternalDataBrowser::dnaFilterHideAll() { setGroupShown(dnaSeqAlgorithms, false); }
void ExternalDataBrowser::rnaFilterShowAll() { setGroupShown(rnaSeqAlgorithms, true); }
void ExternalDataBrowser::rnaFilterHideAll() { setGroupShown(rnaSeqAlgorithms, false); }
void ExternalDataBrowser::msaFilterShowAll() { setGroupShown(msaAlgorithms, true); }
void ExternalDataBrowser::msaFilterHideAll() { setGroupShown(msaAlgorithms, false); }

// The selected run may just have been hidden, so the panes are loaded again from whatever
// selection is left and go empty if there is none.
void ExternalDataBrowser::filterChanged()
{
    itemSelected(QModelIndex());
    table.headerChanged();
}

// Called by the timer. It follows the log only while exactly one run is selected, as the pane
// shows nothing otherwise.
void ExternalDataBrowser::refreshLogFile()
{
    const QModelIndexList selected = table.selectionModel()->selectedRows(0);
    if (selected.size() != 1)
        return;
    const QString logPath = runValue(selected.first().row(), 2);
    if (logPath.isEmpty())
        return;
    QFile logFile(logPath);
    // A log that is still missing leaves the table and the selection alone: rescanning on every
    // tick would pull the selection back to the first row every five seconds.
    if (!logFile.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    // Growth is judged by number of characters: 1200 in the file against 1000 in the pane reloads,
    // equal lengths do not. The file is opened in text mode, which reduces line ends to a single
    // character as in the pane. A log that was missing counts as new whatever its length.
    if (logMissing || readText(logFile).size() > log.toPlainText().size()) {
        resetModelAndSelection();
        // Done after the reload, which replaces the pane's text, so that the latest lines are in
        // view.
        log.verticalScrollBar()->setValue(log.verticalScrollBar()->maximum());
    }
}

// Receives the check box's state as a number; unchecked is 0 and leaves the timer stopped.
void ExternalDataBrowser::setAutoRefreshMode(int checked)
{
    timer.stop();
    if (checked)
        timer.start(refreshInterval);
}

// Runs the operation on the selected rows in turn, after asking when there are largeSelection or
// more. The indexes are collected beforehand and are not persistent, so an operation must not add,
// remove or reorder rows. An exception from it is not caught here and ends the loop, which
// launchEachSelected depends on.
void ExternalDataBrowser::forEachSelectedRow(const RunOperation& operation)
{
    const QModelIndexList selected = table.selectionModel()->selectedRows(0);
    if (selected.isEmpty())
        return;
    if (selected.size() >= largeSelection) {
        const auto answer = QMessageBox::question(
            this, tr("Large Selection Warning"),
            tr("You have selected ") + QString::number(selected.size()) +
                tr(" items.  It may take some time to complete this operation. Do you want to continue?"),
            QMessageBox::Yes | QMessageBox::No);
        if (answer != QMessageBox::Yes)
            return;
    }
    for (const QModelIndex& index : selected)
        operation(index);
}

void ExternalDataBrowser::showRunFolder(const QModelIndex& index)
{
    HXUtilities::launchFile(nativePath(runValue(index.row(), 0)));
}

void ExternalDataBrowser::openLogFile(const QModelIndex& index)
{
    HXUtilities::launchFile(nativePath(runValue(index.row(), 2)));
}

// Turns an exception from the loop into one message with the given text. Declining the question
// about a large selection throws nothing and so reports nothing.
void ExternalDataBrowser::launchEachSelected(const RunOperation& launch, const QString& failure)
{
    // The first run that cannot be opened ends the operation; the runs after it are not tried.
    try {
        forEachSelectedRow(launch);
    } catch (const std::exception&) {
        QMessageBox::critical(this, tr("Readweaver Error"), failure, QMessageBox::Ok);
    }
}

void ExternalDataBrowser::showRunFolders()
{
    launchEachSelected(boost::bind(&ExternalDataBrowser::showRunFolder, this, boost::placeholders::_1),
                       tr("An unknown error occurred trying to open the selected run folder."));
}

void ExternalDataBrowser::openLogFiles()
{
    launchEachSelected(boost::bind(&ExternalDataBrowser::openLogFile, this, boost::placeholders::_1),
                       tr("An unknown error occurred trying to open the selected log file."));
}

// Catches its own errors, so one run that fails does not keep the following ones from being tried.
// The flag is shared by the whole command: if three of five runs cannot be viewed, the first shows
// the message and the other two stay silent. Other errors are reported for each run.
void ExternalDataBrowser::viewRunUsingTablet(const QModelIndex& index, bool& reportUnviewable)
{
    try {
        TabletService(nativePath(runValue(index.row(), 0))).viewInTablet();
    } catch (const Services::ExternalProcessNotRecognized&) {
        if (reportUnviewable)
            QMessageBox::information(this, tr("View Using Tablet"),
                                     tr("Data for one or more of the selected run items cannot be viewed in Tablet."),
                                     QMessageBox::Ok);
        reportUnviewable = false;
    } catch (const std::exception&) {
        QMessageBox::critical(this, tr("Readweaver Error"),
                              tr("An unknown error occurred trying to view the selected item with Tablet."),
                              QMessageBox::Ok);
    }
}

void ExternalDataBrowser::viewUsingTablet()
{
    bool reportUnviewable = true;
    // boost::ref passes the local flag itself; bind would otherwise store a copy of its own.
    forEachSelectedRow(boost::bind(&ExternalDataBrowser::viewRunUsingTablet, this, boost::placeholders::_1,
                                   boost::ref(reportUnviewable)));
}

void ExternalDataBrowser::deleteRuns()
{
    const QModelIndexList selected = table.selectionModel()->selectedRows(0);
    const int count = selected.size();
    if (count == 0)
        return;
    const auto answer = QMessageBox::question(this, tr("Delete Run"),
                                              tr("Are you sure you want to delete the %1 selected %2?")
                                                  .arg(count)
                                                  .arg(count == 1 ? tr("run") : tr("runs")),
                                              QMessageBox::Ok | QMessageBox::Cancel);
    if (answer != QMessageBox::Ok)
        return;
    // Plain row numbers are kept because the collected indexes become stale with the first
    // removal.
    std::vector<int> rows;
    for (const QModelIndex& index : selected)
        rows.push_back(index.row());
    // From the bottom up, so the rows still to go keep their numbers.
    std::sort(rows.rbegin(), rows.rend());
    // Rows 2 and 5 are removed as 5, then 2; taking 2 first would turn row 5 into row 4.
    for (int row : rows)
        filter.removeRows(row, 1);
    // The panes are emptied here because selectionChanged loads nothing when rows merely leave the
    // selection.
    log.setPlainText(QString());
    notes.clearNotes();
    notesModified = false;
}

// The browser is created as a child of this window, which therefore owns it and is the parent that
// its Close button closes.
ExternalDataBrowserMainWindow::ExternalDataBrowserMainWindow(ActivePathItem* parent)
    : AuxiliaryWindow(parent)
    , central(new ExternalDataBrowser(this))
{
    setWindowTitle(ExternalDataBrowser::tr("Readweaver External Data Browser"));
    setCentralWidget(central);
}

// Returns the window as its base type, so callers need not know the class behind it.
boost::shared_ptr<AuxiliaryWindow> makeExternalDataBrowserWindow(ActivePathItem* parent)
{
    return boost::make_shared<ExternalDataBrowserMainWindow>(parent);
}
