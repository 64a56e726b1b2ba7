/*
 * Checks the scan of run folders, the size calculation, the table model and the deletion of runs
 * against a small tree on disk. The tree holds links to a folder outside the home folder, and that
 * folder's file must survive each deletion. The tests address the model by row number, so they
 * depend on the order the scan returns: Run A, run b, linked, assembly.
 */
#include "UI/Services/ExternalDataRuns.h"

#include "UI_Common/tests/QtTestEnvironment.h"

#include <QBrush>
#include <QColor>
#include <QTemporaryDir>

#include <cstdio>
#include <fstream>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// The parent folders are created first because std::ofstream creates files but no folders.
void writeFile(const QString& path, const std::string& text)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    std::ofstream(path.toStdString(), std::ios::binary) << text;
}

// What find(1) counts for the folder: the sizes of its regular files, links not followed.
std::uint64_t findSum(const QString& folder)
{
    // The quotes keep a path with spaces, such as "run b", together as one argument; find prints
    // one size to a line.
    const std::string command = "find '" + folder.toStdString() + "' -type f -printf '%s\\n'";
    FILE* pipe = ::popen(command.c_str(), "r");
    std::uint64_t total = 0;
    unsigned long long size = 0;
    // Reading stops at the first line that is no number or at the end of the output. If the
    // command cannot be started, the sum is 0.
    while (pipe && std::fscanf(pipe, "%llu", &size) == 1)
        total += size;
    if (pipe)
        ::pclose(pipe);
    return total;
}

// The tree mixes runs to be listed with entries to be skipped: a hidden folder and a folder below
// a name that is no known package.
class ExternalDataRunsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        home = root.path() + "/home";
        outside = root.path() + "/outside";
        writeFile(outside + "/precious.txt", "keep me");
        writeFile(home + "/BWA/run b/BWA.log", "log");
        writeFile(home + "/BWA/run b/SUCCESS", "");
        writeFile(home + "/BWA/run b/FAILED", "");
        writeFile(home + "/BWA/run b/Notes.txt", std::string(300, 'n'));
        writeFile(home + "/BWA/run b/out/reads.sam", std::string(2000, 's'));
        writeFile(home + "/BWA/run b/.hidden", std::string(10, 'h'));
        // symlink() takes the target first and the new link second. This link lies inside a run
        // and leads out of the home folder.
        ASSERT_EQ(::symlink(outside.toUtf8().constData(), (home + "/BWA/run b/escape").toUtf8().constData()), 0);
        writeFile(home + "/BWA/Run A/FAILED", "");
        writeFile(home + "/BWA/.hiddenrun/x", "x");
        writeFile(home + "/Velvet/assembly/Velvet.log", "log");
        writeFile(home + "/Unknown/ignored/x", "x");
        QDir().mkpath(home + "/GSNAP");
        // Here the run folder itself is the link, so deleting the run must remove the link and
        // leave its target alone.
        ASSERT_EQ(::symlink(outside.toUtf8().constData(), (home + "/GSNAP/linked").toUtf8().constData()), 0);
    }
    QTemporaryDir root;
    QString home;
    QString outside;
};

TEST_F(ExternalDataRunsTest, ScanFindsOneRecordPerRunFolder)
{
    const auto runs = scanRunFolders(QDir(home));
    // Six run folders or links lie two levels down; .hiddenrun and Unknown/ignored drop out, which
    // leaves four.
    ASSERT_EQ(runs.size(), 4u);
    EXPECT_EQ(runs[0].name, "Run A");
    EXPECT_EQ(runs[0].status, "FAILED");
    EXPECT_TRUE(runs[0].date.isNull()) << "no log";
    EXPECT_EQ(runs[1].name, "run b");
    EXPECT_EQ(runs[1].status, "SUCCESS") << "both markers: success wins";
    EXPECT_FALSE(runs[1].date.isNull());
    // The notes file has 300 characters, and the record keeps the first 255 at most.
    EXPECT_EQ(runs[1].notes.size(), 255);
    EXPECT_EQ(runs[1].logPath(), home + "/BWA/run b/BWA.log");
    EXPECT_EQ(runs[2].algorithm, "GSNAP") << "a linked run is listed";
    EXPECT_EQ(runs[3].name, "assembly");
    EXPECT_TRUE(runs[3].status.isEmpty());
    // A home folder that does not exist gives an empty list and no error.
    EXPECT_TRUE(scanRunFolders(QDir(root.path() + "/none")).empty());
}

TEST_F(ExternalDataRunsTest, SizesAreWhatFindCounts)
{
    const QString run = home + "/BWA/run b";
    EXPECT_EQ(folderSizeOnDisk(run), findSum(run));
    // Log, notes, reads and the hidden file add up to 2313 bytes. The two markers are empty, and
    // the file behind the link does not count.
    EXPECT_EQ(folderSizeOnDisk(run), 3u + 300u + 2000u + 10u);
    EXPECT_EQ(folderSizeOnDisk(home + "/missing"), 0u);
    ExternalDataBrowserTableModel model(scanRunFolders(QDir(home)), nullptr);
    // Row 1 is run b and column 3 the size: 2313 / 1024 is 2.2588, shown as 2.26. The edit role
    // gives the plain byte count instead.
    EXPECT_EQ(model.data(model.index(1, 3), Qt::DisplayRole).toString(), "2.26 KB");
    EXPECT_EQ(model.data(model.index(1, 3), Qt::EditRole).toULongLong(), 2313u);
}

TEST(SizeTextTest, Units)
{
    EXPECT_EQ(sizeText(0), "0.00 bytes");
    // The unit changes at exactly 1024, so 1023 still reads as bytes.
    EXPECT_EQ(sizeText(1023), "1023.00 bytes");
    EXPECT_EQ(sizeText(1024), "1.00 KB");
    EXPECT_EQ(sizeText(1536ull * 1024 * 1024), "1.50 GB");
    // TB is the largest unit: 2048 of them stay in TB and do not turn into 2 of a larger one.
    EXPECT_EQ(sizeText(2048ull << 40), "2048.00 TB");
}

TEST_F(ExternalDataRunsTest, ModelShowsTheRunsColumns)
{
    ExternalDataBrowserTableModel model(scanRunFolders(QDir(home)), nullptr);
    EXPECT_EQ(model.rowCount(), 4);
    EXPECT_EQ(model.columnCount(), 6);
    EXPECT_EQ(model.headerData(3, Qt::Horizontal, Qt::DisplayRole).toString(), "Size on Disk");
    // The six columns are numbered 0 to 5, so section 6 is the first one without a title.
    EXPECT_FALSE(model.headerData(6, Qt::Horizontal, Qt::DisplayRole).isValid());
    EXPECT_EQ(model.data(model.index(1, 0), Qt::UserRole).toString(), home + "/BWA/run b");
    EXPECT_EQ(model.data(model.index(1, 4), Qt::BackgroundRole).value<QBrush>().color(), QColor(0, 255, 0));
    EXPECT_EQ(model.data(model.index(0, 4), Qt::BackgroundRole).value<QBrush>().color(), QColor(255, 0, 0));
    EXPECT_FALSE(model.data(model.index(3, 4), Qt::BackgroundRole).isValid());
    // The tool tip gives the path of the link, not the path it leads to.
    EXPECT_EQ(model.data(model.index(2, 5), Qt::ToolTipRole).toString(), home + "/GSNAP/linked");
    // The index names the size column, yet the text lands in the notes column: setData() takes
    // only the row from the index here.
    EXPECT_TRUE(model.setData(model.index(2, 3), QStringLiteral("new notes"), Qt::EditRole));
    EXPECT_EQ(model.data(model.index(2, 5), Qt::DisplayRole).toString(), "new notes");
    EXPECT_FALSE(model.flags(model.index(0, 0)) & Qt::ItemIsEditable);
}

TEST_F(ExternalDataRunsTest, DeletionStaysInsideTheRun)
{
    ExternalDataBrowserTableModel model(std::vector<ExternalDataRun>(), nullptr);
    // The rescan also tells the model its home folder, the limit within which it may delete.
    model.rescan(QDir(home));
    int failures = 0;
    model.setFailureReport([&] { ++failures; });

    // Row 2 goes before row 1, so the first removal does not shift the row that the second one
    // names.
    ASSERT_TRUE(model.removeRows(2, 1)); // the linked run: only the link goes
    // exists() follows links, so it would still return true here if the link were left, because
    // the outside folder remains.
    EXPECT_FALSE(QFileInfo::exists(home + "/GSNAP/linked"));
    EXPECT_TRUE(QFileInfo::exists(outside + "/precious.txt"));

    ASSERT_TRUE(model.removeRows(1, 1)); // a run holding a link to the outside folder
    EXPECT_FALSE(QFileInfo::exists(home + "/BWA/run b"));
    EXPECT_TRUE(QFileInfo::exists(outside + "/precious.txt"));
    EXPECT_EQ(model.rowCount(), 2);
    EXPECT_EQ(failures, 0);
    EXPECT_FALSE(model.removeRows(0, 2)) << "one run a call";
}

TEST_F(ExternalDataRunsTest, ARunOutsideTheHomeFolderIsRefused)
{
    ExternalDataRun foreign;
    foreign.name = "outside";
    // The folder exists and could be deleted, so the refusal can only come from its place outside
    // home.
    foreign.folder = QFileInfo(outside);
    ExternalDataBrowserTableModel model(std::vector<ExternalDataRun>(), nullptr);
    model.setRuns({foreign}, home);
    int failures = 0;
    model.setFailureReport([&] { ++failures; });
    EXPECT_FALSE(model.removeRows(0, 1));
    // The refusal is reported once, besides the false result.
    EXPECT_EQ(failures, 1);
    EXPECT_EQ(model.rowCount(), 1) << "the row stays";
    EXPECT_TRUE(QFileInfo::exists(outside + "/precious.txt"));
    // The text of this path begins with the home folder, but ".." leads back to home itself, so
    // comparing the beginnings of the paths would not be enough.
    EXPECT_FALSE(removeRunFolder(home + "/BWA/..", home));
}

} // namespace
