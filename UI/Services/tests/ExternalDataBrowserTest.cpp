/*
 * Drives a real browser widget over run folders built in a temporary home folder, and checks the
 * rows, panes, menus and message boxes along with the files left on disk. The fixture lays out
 * four runs, scans them and hands them to the browser; the tests then act through the table's
 * selection model, the actions and refreshLogFile(). Tests that expect a message box arm its
 * answer first, because the call that opens the box does not return until the box is closed.
 * Settings go to a second temporary folder, so a stored row filter starts out absent in each test.
 */
#include "UI/Services/ExternalDataBrowser.h"

#include "UI_Common/tests/ModalAnswer.h"
#include "UI_Common/tests/QtTestEnvironment.h"

#include <QHeaderView>
#include <QFontMetrics>
#include <QSettings>
#include <QTemporaryDir>

#include <cstdlib>
#include <fstream>

namespace {

// Paths follow the pattern home/package/run, with the log named after the package, for example
// BWA/old run/BWA.log. Runs are looked up by name because sorting, filtering and rescans move the
// rows.
class ExternalDataBrowserTest : public ::testing::Test {
protected:
    // A failed ASSERT here keeps the test body from running, so the tests can use browser without
    // checking it for null.
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid() && store.isValid());
        // The names and the path have to be set before the first QSettings object is made, since
        // the default constructor takes its location from them at that moment.
        QCoreApplication::setOrganizationName("brindleworks-tests");
        QCoreApplication::setApplicationName("browser");
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, store.path());
        // A stored filter could hide some of the runs and upset the row counts the tests expect.
        QSettings().remove(ExternalDataBrowserRowFilterModel::settingsKey);
        addRun("BWA", "old run", "bwa log");
        addRun("GSNAP", "middle run", "gsnap log");
        addRun("Cufflinks", "new run", "cufflinks log");
        // The fourth run has a folder but no log file, which gives the tests for a missing log
        // something to select.
        QDir().mkpath(home.path() + "/Velvet/no log");
        browser = std::make_unique<ExternalDataBrowser>();
        browser->setHomeFolder(home.path().toStdString());
        browser->showRuns(scanRunFolders(QDir(home.path())));
    }

    void addRun(const char* package, const char* run, const char* logText)
    {
        const QString folder = home.path() + "/" + package + "/" + run;
        QDir().mkpath(folder);
        write(folder + "/" + package + ".log", logText);
    }

    // The stream is a temporary, so it is flushed and closed at the end of the statement and the
    // browser reads the complete text afterwards.
    static void write(const QString& path, const std::string& text, bool append = false)
    {
        std::ofstream(path.toStdString(), append ? std::ios::app : std::ios::trunc) << text;
    }

    QString runAt(int row) const { return browser->runFilter().index(row, 0).data().toString(); }
    // Returns the row in the filtered and sorted view, not in the source model, or -1 when the run
    // is filtered out or unknown.
    int rowOf(const QString& run) const
    {
        for (int row = 0; row < browser->runFilter().rowCount(); ++row)
            if (runAt(row) == run)
                return row;
        return -1;
    }
    // Replaces the selection one row at a time. The browser therefore passes through an empty
    // selection, and with several names through smaller selections, before the final one; a
    // question about unsaved notes can appear within this call.
    void select(std::initializer_list<const char*> runs)
    {
        QItemSelectionModel* selection = browser->runTable().selectionModel();
        selection->clearSelection();
        for (const char* run : runs)
            selection->select(browser->runFilter().index(rowOf(run), 0),
                              QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    // selectedRows(0) yields one index for each fully selected row, so a run counts once and not
    // once for each of its six columns.
    QStringList selectedRuns() const
    {
        QStringList runs;
        for (const QModelIndex& index : browser->runTable().selectionModel()->selectedRows(0))
            runs << index.data().toString();
        return runs;
    }
    QString notesFile(const char* package, const char* run) const
    {
        return home.path() + "/" + package + "/" + run + "/Notes.txt";
    }

    QTemporaryDir home;
    QTemporaryDir store;
    // Declared last and so destroyed first, while both temporary folders still exist.
    std::unique_ptr<ExternalDataBrowser> browser;
};

TEST_F(ExternalDataBrowserTest, ShowsTheRunsWithTheFirstSelectedAndItsLog)
{
    EXPECT_EQ(browser->runFilter().rowCount(), 4);
    // Only the number of selected rows is checked, as the runs are created almost together and
    // their dates may tie.
    ASSERT_EQ(selectedRuns().size(), 1);
    // The header marks the Date column, newest first, as the rows are sorted.
    EXPECT_EQ(browser->runTable().horizontalHeader()->sortIndicatorSection(), 1);
    EXPECT_EQ(browser->runTable().horizontalHeader()->sortIndicatorOrder(), Qt::DescendingOrder);
    select({"middle run"});
    EXPECT_EQ(browser->logPane().toPlainText(), "gsnap log");
    EXPECT_TRUE(browser->autoRefreshBox().isChecked());
    EXPECT_TRUE(browser->refreshTimer().isActive());
    // QTimer counts in milliseconds, so the log is looked at every five seconds.
    EXPECT_EQ(browser->refreshTimer().interval(), 5000);
    browser->autoRefreshBox().setChecked(false);
    EXPECT_FALSE(browser->refreshTimer().isActive());
}

TEST_F(ExternalDataBrowserTest, SeveralSelectedRunsEmptyAndDisableThePanes)
{
    select({"old run", "new run"});
    EXPECT_FALSE(browser->logPane().isEnabled());
    EXPECT_FALSE(browser->notesPane().isEnabled());
    EXPECT_TRUE(browser->logPane().toPlainText().isEmpty());
    browser->runTable().selectionModel()->clearSelection();
    // The slot is called directly with an invalid index, which stands for no run at all; the panes
    // must come back from the disabled state that two selected runs caused.
    browser->itemSelected(QModelIndex());
    EXPECT_TRUE(browser->logPane().isEnabled());
    EXPECT_TRUE(browser->notesPane().isEnabled());
}

TEST_F(ExternalDataBrowserTest, AMissingLogIsSaidInThePaneAndTheSelectionStays)
{
    select({"no log"});
    EXPECT_TRUE(browser->logPane().toPlainText().startsWith("A log file was not found for "));
    // Calling the refresh by hand spares the test the wait for the five second timer.
    browser->refreshLogFile();
    EXPECT_EQ(selectedRuns(), QStringList {"no log"}) << "no jump back to the first row while the log is missing";

    // The file name has to match the package folder, or the run would still count as having no
    // log.
    write(home.path() + "/Velvet/no log/Velvet.log", "velvet started");
    browser->refreshLogFile();
    EXPECT_EQ(selectedRuns().size(), 1) << "a log that appears is loaded after a rescan";
}

TEST_F(ExternalDataBrowserTest, AGrowingLogRescansAndSelectsTheFirstRow)
{
    select({"middle run"});
    browser->refreshLogFile();
    EXPECT_EQ(selectedRuns(), QStringList {"middle run"}) << "an unchanged log changes nothing";
    // Appending takes the log from 9 to 14 bytes, so the refresh sees a changed file.
    write(home.path() + "/GSNAP/middle run/GSNAP.log", "\nmore", true);
    browser->refreshLogFile();
    // The rescan may reorder the rows, so runAt(0) is read after the refresh and no fixed name is
    // expected.
    EXPECT_EQ(selectedRuns(), QStringList {runAt(0)});
}

TEST_F(ExternalDataBrowserTest, UnsavedNotesGoToTheRunTheyWereWrittenFor)
{
    select({"old run"});
    browser->notesPane().notesEditor().setPlainText("checked the old run");
    // setPlainText() leaves the document marked as unmodified, so the flag is set by hand, as
    // typing would set it.
    browser->notesPane().notesEditor().document()->setModified(true);
    // Another order puts another run into the edited row.
    browser->runFilter().sort(0, Qt::DescendingOrder);
    // Armed before the selection changes: select() stays inside the question's event loop until
    // something answers it.
    const auto asked = clickOnNextModal("Yes");
    select({"new run"});
    ASSERT_TRUE(asked->seen);
    EXPECT_EQ(asked->title, "Unsaved Notes");
    QFile saved(notesFile("BWA", "old run"));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), "checked the old run");
    // Neither the newly selected run nor a bystander may receive the text, which would happen if
    // the notes were tied to a row number.
    EXPECT_FALSE(QFile::exists(notesFile("Cufflinks", "new run")));
    EXPECT_FALSE(QFile::exists(notesFile("GSNAP", "middle run")));
    // Column 5 holds the notes, so the table has to show the saved text without a rescan.
    EXPECT_EQ(browser->runFilter().index(rowOf("old run"), 5).data().toString(), "checked the old run");
}

TEST_F(ExternalDataBrowserTest, NotesThatMatchTheFileAskNothingAndNoDropsThem)
{
    write(notesFile("GSNAP", "middle run"), "kept");
    select({"middle run"});
    EXPECT_EQ(browser->notesPane().notesEditor().toPlainText(), "kept");
    // The flag claims an edit although the text equals the file, so the flag alone must not lead
    // to a question.
    browser->notesPane().notesEditor().document()->setModified(true);
    bool asked = false;
    // The callback runs at the next turn of an event loop: inside a question if one opens,
    // otherwise in processEvents() below. Either way it has run before asked is tested and goes
    // out of scope.
    QTimer::singleShot(0, [&asked] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            asked = true;
            modal->close();
        }
    });
    select({"old run"});
    QApplication::processEvents();
    EXPECT_FALSE(asked) << "the editor holds what the file holds";

    select({"middle run"});
    browser->notesPane().notesEditor().setPlainText("changed");
    browser->notesPane().notesEditor().document()->setModified(true);
    // Declining drops the edit, so the file must still read "kept" and not "changed".
    const auto declined = clickOnNextModal("No");
    select({"old run"});
    EXPECT_TRUE(declined->seen);
    QFile file(notesFile("GSNAP", "middle run"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "kept");
}

TEST_F(ExternalDataBrowserTest, DeletingAsksThenRemovesTheFoldersFromTheBottomUp)
{
    select({"old run"});
    // After a cancelled question the folder has to be untouched. The message also covers the
    // singular, "1 selected run", against the plural further down.
    const auto cancelled = clickOnNextModal("Cancel");
    browser->deleteRunsAction().trigger();
    EXPECT_EQ(cancelled->text, "Are you sure you want to delete the 1 selected run?");
    EXPECT_TRUE(QDir(home.path() + "/BWA/old run").exists());

    // Both runs go in one operation although removing a row shifts those below it. Of four rows
    // two remain, and the run that was not selected keeps its folder.
    select({"old run", "new run"});
    const auto confirmed = clickOnNextModal("OK");
    browser->deleteRunsAction().trigger();
    EXPECT_EQ(confirmed->text, "Are you sure you want to delete the 2 selected runs?");
    EXPECT_FALSE(QDir(home.path() + "/BWA/old run").exists());
    EXPECT_FALSE(QDir(home.path() + "/Cufflinks/new run").exists());
    EXPECT_TRUE(QDir(home.path() + "/GSNAP/middle run").exists());
    EXPECT_EQ(browser->runFilter().rowCount(), 2);
    EXPECT_TRUE(browser->logPane().toPlainText().isEmpty());
}

TEST_F(ExternalDataBrowserTest, FiveRunsAskBeforeOpeningAndAMissingFolderIsReported)
{
    addRun("Maq", "fifth", "maq log");
    // The new folder is only on disk until this rescan adds its row, the fifth.
    browser->resetModelAndSelection();
    select({"old run", "middle run", "new run", "no log", "fifth"});
    const auto large = clickOnNextModal("No");
    browser->openLogFilesAction().trigger();
    EXPECT_EQ(large->title, "Large Selection Warning");
    EXPECT_EQ(large->text,
              "You have selected 5 items.  It may take some time to complete this operation. Do you want to continue?");

    select({"no log"});
    // The folder disappears after its row was selected, so the table still offers a run that can
    // no longer be opened.
    QDir(home.path() + "/Velvet/no log").removeRecursively();
    const auto failed = pressOnNextModal(Qt::Key_Return);
    browser->openRunFoldersAction().trigger();
    EXPECT_EQ(failed->title, "Readweaver Error");
    EXPECT_EQ(failed->text, "An unknown error occurred trying to open the selected run folder.");
}

TEST_F(ExternalDataBrowserTest, RunsOfOtherToolsAreReportedOnceForTablet)
{
    // With two unsuitable runs selected, a report for each run would show up as a count of 2.
    addRun("Cufflinks", "second cufflinks", "log");
    browser->resetModelAndSelection();
    select({"new run", "second cufflinks"});
    int reports = 0;
    QStringList texts;
    // Closes every box the operation shows, and counts them.
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&reports, &texts] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            ++reports;
            if (auto* box = qobject_cast<QMessageBox*>(modal))
                texts << box->text();
            modal->close();
        }
    });
    // Started before the action, which waits while a box is open. Ticks of 20 ms within the later
    // wait of 100 ms leave time for a second box to appear and be counted.
    closer.start(20);
    browser->viewUsingTabletAction().trigger();
    QTest::qWait(100);
    closer.stop();
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(texts, QStringList {"Data for one or more of the selected run items cannot be viewed in Tablet."});
}

TEST_F(ExternalDataBrowserTest, HideAllOfAMenuTouchesOnlyItsGroupAndIsKept)
{
    browser->groupAction(1).trigger();
    const std::vector<QAction*> actions = browser->algorithmActions();
    // Indexed like algorithmActions(), so the entries must keep that order and cover each action.
    // True marks a member of the triggered group, which must end up unchecked; the others must
    // stay checked.
    const bool dna[] = {true, false, false, false, false, false, true, true, false, true, true, true};
    for (std::size_t i = 0; i < actions.size(); ++i)
        EXPECT_EQ(actions[i]->isChecked(), !dna[i]) << actions[i]->text().toStdString();
    // BWA, GSNAP and Velvet are hidden, which leaves one of the four runs, and the header counts
    // the visible rows.
    EXPECT_EQ(browser->runFilter().rowCount(), 1) << "only the Cufflinks run is left";
    EXPECT_EQ(browser->runFilter().headerData(0, Qt::Horizontal).toString(), "1 Runs");
    // The second window gets no runs; its menu state can only come from the stored settings.
    ExternalDataBrowser reopened;
    EXPECT_FALSE(reopened.algorithmActions()[0]->isChecked()) << "a new window shows the same choice";
    EXPECT_TRUE(reopened.algorithmActions()[1]->isChecked());
}

// Every column title is whole at the browser's first showing: the columns after the three sized
// from sample texts kept the table's default width, and the status column read "inal Run Statu".
TEST_F(ExternalDataBrowserTest, EveryColumnTitleIsWholeWhenTheBrowserOpens)
{
    browser->resize(900, 600);
    browser->show();
    QHeaderView* header = browser->runTable().horizontalHeader();
    // Measured with the header's own font, as the table cells may use another. The 8 extra pixels
    // demand some room around the title.
    const QFontMetrics metrics(header->font());
    for (int column = 0; column < browser->runFilter().columnCount(); ++column) {
        const QString title = browser->runFilter().headerData(column, Qt::Horizontal).toString();
        SCOPED_TRACE(title.toStdString());
        EXPECT_GE(header->sectionSize(column), metrics.horizontalAdvance(title) + 8);
    }
    // The picture is written only when the variable names a folder, and a failed save does not
    // fail the test.
    if (const char* keep = std::getenv("RW_KEEP_SCREENSHOTS"))
        (void)browser->grab().save(QString::fromLocal8Bit(keep) + "/data-browser-columns.png");
}

} // namespace
