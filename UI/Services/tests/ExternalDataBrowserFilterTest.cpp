/*
 * Tests the filter over the run table and the notes widget that saves through it. The filter tests
 * give the process a settings store in a temporary folder and check which runs show, how they sort
 * and what is stored for the switches. The notes tests build real run folders, put the filter
 * between the table and a view, and compare the files on disk with the previews the filter shows.
 */
#include "UI/Services/ExternalDataBrowserFilter.h"
#include "UI/Services/ExternalDataRuns.h"
#include "UI/Services/NotesWidget.h"

#include "UI_Common/tests/ModalAnswer.h"
#include "UI_Common/tests/QtTestEnvironment.h"

#include <QSettings>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>

namespace {

// The twelve fields of the stored setting with each switch on; joined with commas they are the
// text the filter stores.
QStringList allOn()
{
    QStringList fields;
    for (int i = 0; i < 12; ++i)
        fields << "1";
    return fields;
}

// Makes a record without touching the disk. The size is marked as known, so the given number
// stands even when the folder does not exist.
ExternalDataRun runOf(const QString& home, const QString& algorithm, const QString& name, std::uint64_t size = 0,
                      const QDateTime& date = QDateTime())
{
    ExternalDataRun run;
    run.name = name;
    run.algorithm = algorithm;
    run.folder = QFileInfo(home + "/" + algorithm + "/" + name);
    run.sizeOnDisk = size;
    run.sizeKnown = true;
    run.date = date;
    return run;
}

// The settings store of the process, moved into a folder of the test's own.
class BrowserStoreTest : public ::testing::Test {
protected:
    // The path must be set before a QSettings object is made, since existing ones keep theirs. It
    // has no effect on the native format under Windows and macOS; there the test names keep the
    // store apart, and the removal clears what an earlier test left.
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        QCoreApplication::setOrganizationName("brindleworks-tests");
        QCoreApplication::setApplicationName("filter");
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder.path());
        QSettings().remove(ExternalDataBrowserRowFilterModel::settingsKey);
    }

    QString stored() const { return QSettings().value(ExternalDataBrowserRowFilterModel::settingsKey).toString(); }

    QTemporaryDir folder;
};

class ExternalDataBrowserFilterTest : public BrowserStoreTest {
protected:
    void SetUp() override
    {
        BrowserStoreTest::SetUp();
        std::vector<ExternalDataRun> runs;
        for (const QString& package : externalDataPackages())
            runs.push_back(runOf(folder.path(), package, package + " run"));
        // One run more than there are packages: its algorithm differs from a known one only in
        // case, which shows that the filter compares names exactly.
        runs.push_back(runOf(folder.path(), "gsnap", "lower case"));
        table.setRuns(runs, folder.path());
        filter.setSourceModel(&table);
    }

    QStringList visibleAlgorithms() const
    {
        QStringList algorithms;
        for (int row = 0; row < filter.rowCount(); ++row)
            algorithms << filter.index(row, 2).data().toString();
        return algorithms;
    }

    // The filter is declared after the table it reads, so it is destroyed first.
    ExternalDataBrowserTableModel table {{}, nullptr};
    ExternalDataBrowserRowFilterModel filter;
};

TEST_F(ExternalDataBrowserFilterTest, EveryKnownAlgorithmShowsAndHeadersCountThem)
{
    EXPECT_EQ(filter.rowCount(), 12) << "the lower-case gsnap run is never shown";
    EXPECT_FALSE(visibleAlgorithms().contains("gsnap"));
    EXPECT_EQ(filter.headerData(0, Qt::Horizontal).toString(), "12 Runs");
    // Section 0 holds the count of the visible runs, so the fixed headers start at section 1 and
    // are looked up one place lower.
    const char* headers[] = {"Date", "Algorithm", "Size", "Final Run Status", "Notes Preview"};
    for (int section = 1; section <= 5; ++section)
        EXPECT_EQ(filter.headerData(section, Qt::Horizontal).toString(), headers[section - 1]);
    EXPECT_EQ(filter.headerData(5, Qt::Horizontal, Qt::TextAlignmentRole).toInt(), int(Qt::AlignLeft));
    EXPECT_FALSE(filter.headerData(4, Qt::Horizontal, Qt::TextAlignmentRole).isValid());
    EXPECT_FALSE(filter.headerData(0, Qt::Vertical).isValid());
}

// Turns off one switch at a time and back on, so each round starts from all twelve. Turning off
// Cufflinks, for example, must store "1,0,1,1,1,1,1,1,1,1,1,1".
TEST_F(ExternalDataBrowserFilterTest, EachSwitchHidesItsRunsAndIsStoredInItsField)
{
    const struct {
        const char* algorithm;
        void (ExternalDataBrowserRowFilterModel::*set)(bool);
        int field;
    } rows[] = {
        {"BWA", &ExternalDataBrowserRowFilterModel::setBwa, 0},
        {"Cufflinks", &ExternalDataBrowserRowFilterModel::setCufflinks, 1},
        {"Cuffmerge", &ExternalDataBrowserRowFilterModel::setCuffmerge, 2},
        {"Cuffdiff", &ExternalDataBrowserRowFilterModel::setCuffdiff, 3},
        {"Cuffquant", &ExternalDataBrowserRowFilterModel::setCuffquant, 4},
        {"Cuffnorm", &ExternalDataBrowserRowFilterModel::setCuffnorm, 5},
        {"GSNAP", &ExternalDataBrowserRowFilterModel::setGsnap, 6},
        {"Maq", &ExternalDataBrowserRowFilterModel::setMaq, 7},
        {"MUSCLE", &ExternalDataBrowserRowFilterModel::setMuscle, 8},
        {"Velvet", &ExternalDataBrowserRowFilterModel::setVelvet, 9},
        {"GSNAP_Databases", &ExternalDataBrowserRowFilterModel::setGsnapReferenceDatabases, 10},
        {"BWA_Indexes", &ExternalDataBrowserRowFilterModel::setBwaIndexes, 11},
    };
    for (const auto& row : rows) {
        (filter.*row.set)(false);
        EXPECT_FALSE(visibleAlgorithms().contains(row.algorithm)) << row.algorithm;
        // Exactly one run may go: "BWA" must not take "BWA_Indexes" with it, nor "GSNAP" its
        // databases.
        EXPECT_EQ(filter.rowCount(), 11) << row.algorithm;
        QStringList expected = allOn();
        expected[row.field] = "0";
        EXPECT_EQ(stored(), expected.join(",")) << row.algorithm;
        (filter.*row.set)(true);
    }
    EXPECT_EQ(stored(), allOn().join(","));
}

// Compared as text, sizes beginning with 1 or 2 would come before one beginning with 9; by value
// the order is 900, 1000, 2048. The dates run the other way, from "large" in 2015 to "small" in
// March 2016, so the second sort has to reverse the rows.
TEST_F(ExternalDataBrowserFilterTest, SortingUsesValuesNotTexts)
{
    std::vector<ExternalDataRun> runs = {
        runOf(folder.path(), "BWA", "small", 900, QDateTime(QDate(2016, 3, 10), QTime(9, 0))),
        runOf(folder.path(), "BWA", "large", 2048, QDateTime(QDate(2015, 12, 1), QTime(9, 0))),
        runOf(folder.path(), "BWA", "middle", 1000, QDateTime(QDate(2016, 1, 2), QTime(9, 0))),
    };
    // Replaces the fixture's runs while the filter is already attached to the table.
    table.setRuns(runs, folder.path());
    filter.sort(3, Qt::AscendingOrder);
    EXPECT_EQ(filter.index(0, 0).data().toString(), "small") << "900 B before 1000 B before 2 KB";
    EXPECT_EQ(filter.index(2, 0).data().toString(), "large");
    filter.sort(1, Qt::AscendingOrder);
    EXPECT_EQ(filter.index(0, 0).data().toString(), "large");
    EXPECT_EQ(filter.index(2, 0).data().toString(), "small");
}

// In the last row the fifth field is "true" and the tenth has a space before its 1, so both
// switches come back off. The row of ten zeros leaves the switches on, which also shows that they
// start on.
TEST_F(BrowserStoreTest, StoredSwitchesComeBackOnlyFromTwelveFields)
{
    const struct {
        const char* name;
        const char* stored;
        bool cuffquant;
        bool velvet;
    } rows[] = {
        {"fifth field off", "1,1,1,1,0,1,1,1,1,1,1,1", false, true},
        {"tenth field is Velvet", "1,1,1,1,1,1,1,1,1,0,1,1", true, false},
        {"ten fields are ignored", "0,0,0,0,0,0,0,0,0,0", true, true},
        {"only an exact 1 is on", "1,1,1,1,true,1,1,1,1, 1,1,1", false, false},
    };
    for (const auto& row : rows) {
        QSettings().setValue(ExternalDataBrowserRowFilterModel::settingsKey, row.stored);
        // A new filter for each row, so no switch carries over from the row before.
        ExternalDataBrowserRowFilterModel filter;
        filter.restoreFilterSettings();
        EXPECT_EQ(filter.cuffquant(), row.cuffquant) << row.name;
        EXPECT_EQ(filter.velvet(), row.velvet) << row.name;
        EXPECT_TRUE(filter.bwa()) << row.name;
    }
}

// Two runs with real folders, since the notes files are written into them. The widget is given the
// filter, not the table, so its row numbers are those of the view.
class NotesWidgetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        for (const char* name : {"first", "second"}) {
            QDir().mkpath(home.path() + "/BWA/" + name);
            runs.push_back(runOf(home.path(), "BWA", name));
        }
        table.setRuns(runs, home.path());
        filter.setSourceModel(&table);
        view.setModel(&filter);
        // The widget reads the selection by whole rows, so the view has to select that way.
        view.setSelectionBehavior(QAbstractItemView::SelectRows);
    }

    QString notesPath(const char* run) const { return home.path() + "/BWA/" + run + "/Notes.txt"; }
    void selectRow(int row) { view.selectRow(row); }
    QString preview(int row) const { return filter.index(row, 5).data().toString(); }

    QTemporaryDir home;
    std::vector<ExternalDataRun> runs;
    ExternalDataBrowserTableModel table {{}, nullptr};
    ExternalDataBrowserRowFilterModel filter;
    QTableView view;
    NotesWidget notes {&filter, &view};
};

// The text is 998 characters long. The file must hold all of it, the preview just the first 255,
// and the letters outside ASCII at the end check the encoding.
TEST_F(NotesWidgetTest, SaveWritesTheSelectedRunsNotesAndShowsTheirStart)
{
    selectRow(1);
    const QString text = QString(995, QChar('n')) + QString::fromUtf8("ünï");
    notes.setNotesText(text);
    QSignalSpy saved(&notes, &NotesWidget::notesHaveBeenSaved);
    QSignalSpy modified(&notes, &NotesWidget::modificationChanged);
    // Marked by hand, because setting the text leaves the document unmodified. This is the first
    // change the spy sees; saving gives the second, back to unmodified.
    notes.notesEditor().document()->setModified(true);
    notes.saveButton().click();
    EXPECT_EQ(saved.count(), 1);
    QFile file(notesPath("second"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(file.readAll()), text) << "all of it, in UTF-8";
    EXPECT_EQ(preview(1), text.left(255));
    EXPECT_TRUE(preview(0).isEmpty());
    EXPECT_FALSE(QFile::exists(notesPath("first")));
    // Asserted rather than expected, since last() needs an entry.
    ASSERT_GE(modified.count(), 2);
    EXPECT_FALSE(modified.last()[0].toBool());
    EXPECT_TRUE(notes.notesMatchFile(notesPath("second")));
}

// With no run selected the widget returns before writing, so neither a file nor the signal may
// appear.
TEST_F(NotesWidgetTest, SaveWithoutASelectedRunDoesNothing)
{
    notes.setNotesText("orphan");
    QSignalSpy saved(&notes, &NotesWidget::notesHaveBeenSaved);
    notes.saveButton().click();
    EXPECT_EQ(saved.count(), 0);
    EXPECT_FALSE(QFile::exists(notesPath("first")));
    EXPECT_FALSE(QFile::exists(notesPath("second")));
}

TEST_F(NotesWidgetTest, AnUnwritableRunSaysSoAndKeepsTheText)
{
    // A folder in the file's place cannot be opened for writing, not even by root.
    ASSERT_TRUE(QDir().mkpath(notesPath("first")));
    selectRow(0);
    notes.setNotesText("kept");
    notes.notesEditor().document()->setModified(true);
    QSignalSpy saved(&notes, &NotesWidget::notesHaveBeenSaved);
    // Set up before the click, because the message box holds up the click until it is answered.
    const auto seen = pressOnNextModal(Qt::Key_Return);
    notes.saveButton().click();
    EXPECT_EQ(seen->title, "Readweaver Error");
    EXPECT_EQ(seen->text, "Readweaver was unable to save a Notes.txt file for this run.");
    // The signal comes after a failed save too, so it does not tell a listener that a file was
    // written.
    EXPECT_EQ(saved.count(), 1);
    EXPECT_EQ(notes.notesEditor().toPlainText(), "kept");
    EXPECT_FALSE(notes.notesEditor().document()->isModified());
    EXPECT_TRUE(preview(0).isEmpty());
}

// The second run is selected while the index and path name the first; only the first may change.
TEST_F(NotesWidgetTest, SavingForAnIndexIgnoresTheSelection)
{
    selectRow(1);
    notes.setNotesText("for the first run");
    notes.saveNotes(filter.index(0, 0), notesPath("first"));
    EXPECT_EQ(preview(0), "for the first run");
    EXPECT_TRUE(preview(1).isEmpty());
    EXPECT_FALSE(QFile::exists(notesPath("second")));
}

TEST_F(NotesWidgetTest, EditorMatchesFilesByContent)
{
    const QString missing = notesPath("first");
    const QString empty = notesPath("second");
    // Opening for writing creates a file of no length, while the first run has a folder but no
    // notes file. Both cases must match an empty editor and nothing else.
    QFile(empty).open(QIODevice::WriteOnly);
    notes.clearNotes();
    EXPECT_TRUE(notes.notesMatchFile(missing));
    EXPECT_TRUE(notes.notesMatchFile(empty));
    notes.setNotesText("x");
    EXPECT_FALSE(notes.notesMatchFile(missing));
    EXPECT_FALSE(notes.notesMatchFile(empty));
}

} // namespace
