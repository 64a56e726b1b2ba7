/*
 * Turns a home folder laid out as package/run into table rows and deletes run folders from disk. A
 * rescan reads names, dates, status and the start of the notes at once, but leaves sizes until a
 * size cell is first read, since that means walking the whole folder. The model keeps the home
 * folder beside its records, because a removal is checked against it. Removing a row deletes the
 * folder first and drops the record only when that worked.
 */
#include "UI/Services/ExternalDataRuns.h"

#include "UI_Common/WaitCursorScope.h"

#include <QBrush>
#include <QColor>
#include <QFile>
#include <QFont>
#include <QMessageBox>
#include <QTextStream>

#include <boost/filesystem.hpp>

namespace {

// The order is shared with the header texts below and with the filter model, which reads the
// algorithm as column 2. The last entry is the number of columns.
enum Column { RunColumn, DateColumn, AlgorithmColumn, SizeColumn, StatusColumn, NotesColumn, columnCount };

QString readNotes(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return QString();
    QTextStream stream(&file);
    // At most 255 characters are kept, so a record holds the start of the notes and not the whole
    // file.
    return stream.read(255);
}

// Compares whole path components, not text: with the home /data/runs, an entry in /data/runs/BWA
// passes, while one in /data/runs2 fails at "runs2". A path that cannot be resolved counts as
// outside.
bool isInside(const boost::filesystem::path& entry, const boost::filesystem::path& home)
{
    boost::system::error_code error;
    // The entry's own folder, resolved; the entry itself is not followed.
    const boost::filesystem::path folder = boost::filesystem::canonical(entry.parent_path(), error);
    if (error)
        return false;
    const boost::filesystem::path root = boost::filesystem::canonical(home, error);
    if (error)
        return false;
    auto f = folder.begin();
    // The end test comes before the comparison, as a folder with fewer components than the home
    // would otherwise be read past its end.
    for (auto h = root.begin(); h != root.end(); ++h, ++f)
        if (f == folder.end() || *f != *h)
            return false;
    return true;
}

} // namespace

const std::vector<QString>& externalDataPackages()
{
    // Each name is both the subfolder to scan and the algorithm text of its runs, which the filter
    // compares exactly, case included.
    static const std::vector<QString> packages {"BWA",   "Cufflinks", "Cuffmerge", "Cuffdiff",        "Cuffquant",
                                                "Cuffnorm", "GSNAP",  "Maq",       "MUSCLE",          "Velvet",
                                                "GSNAP_Databases",    "BWA_Indexes"};
    return packages;
}

std::vector<ExternalDataRun> scanRunFolders(const QDir& home)
{
    // A home folder of many runs, or one on a slow disk, holds the program up here: the person
    // sees the wait cursor, not a window that seems hung.
    const WaitCursorScope wait;
    std::vector<ExternalDataRun> runs;
    for (const QString& package : externalDataPackages()) {
        // A fresh copy for each package, so that every cd starts from the home folder.
        QDir packageFolder = home;
        if (!packageFolder.cd(package))
            continue;
        const QFileInfoList folders =
            packageFolder.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
        for (const QFileInfo& folder : folders) {
            ExternalDataRun run;
            run.name = folder.fileName();
            run.algorithm = package;
            run.folder = folder;
            const QFileInfo log(run.logPath());
            // Some file systems record no creation time, and the last change then stands in for
            // it. Without a log the date stays unset.
            if (log.exists())
                run.date = log.birthTime().isValid() ? log.birthTime() : log.lastModified();
            const QDir runFolder(run.folderPath());
            // SUCCESS wins when both marker files are present; with neither, no status is set.
            if (runFolder.exists(QStringLiteral("SUCCESS")))
                run.status = QStringLiteral("SUCCESS");
            else if (runFolder.exists(QStringLiteral("FAILED")))
                run.status = QStringLiteral("FAILED");
            run.notes = readNotes(run.folderPath() + "/Notes.txt");
            runs.push_back(run);
        }
    }
    return runs;
}

// Adds up file lengths through all subfolders, hidden entries included. Symbolic links are left
// out, so a link back to a parent cannot make the recursion endless. A path that is no folder
// counts as 0.
std::uint64_t folderSizeOnDisk(const QString& path)
{
    const QFileInfo info(path);
    if (!info.isDir())
        return 0;
    std::uint64_t total = 0;
    const QFileInfoList entries = QDir(path).entryInfoList(
        QDir::Dirs | QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot | QDir::NoSymLinks,
        QDir::Unsorted);
    for (const QFileInfo& entry : entries)
        total += entry.isDir() ? folderSizeOnDisk(entry.absoluteFilePath()) : std::uint64_t(entry.size());
    return total;
}

// Divides by 1024 until the value drops below it or the units run out: 1023 gives "1023.00 bytes",
// 1536 gives "1.50 KB", and 1024 TB stays "1024.00 TB".
QString sizeText(std::uint64_t bytes)
{
    static const char* const units[] = {"KB", "MB", "GB", "TB"};
    double value = double(bytes);
    QString unit = QStringLiteral("bytes");
    for (const char* next : units) {
        if (value < 1024)
            break;
        value /= 1024;
        unit = QString::fromLatin1(next);
    }
    return QString::number(value, 'f', 2) + " " + unit;
}

bool removeRunFolder(const QString& runFolder, const QString& home)
{
    const boost::filesystem::path entry(runFolder.toStdString());
    const std::string name = entry.filename().string();
    // These names do not identify a folder of their own: ".." would lead to the parent, and a path
    // ending in a slash has no usable last name either.
    if (name.empty() || name == "." || name == "..")
        return false;
    if (!home.isEmpty() && !isInside(entry, boost::filesystem::path(home.toStdString())))
        return false;
    boost::system::error_code error;
    // Looks at the entry itself, so a link whose target is gone can still be removed. A missing
    // entry is reported as a failure, whereas remove_all would treat it as nothing to do.
    const boost::filesystem::file_status status = boost::filesystem::symlink_status(entry, error);
    if (error || !boost::filesystem::exists(status))
        return false;
    // remove_all removes links as links: it never descends through one.
    boost::filesystem::remove_all(entry, error);
    // On false, part of the folder may already be gone.
    return !error;
}

ExternalDataBrowserTableModel::ExternalDataBrowserTableModel(const std::vector<ExternalDataRun>& runs,
                                                             QObject* parent)
    : QAbstractTableModel(parent)
    , records(runs)
{
}

void ExternalDataBrowserTableModel::rescan(const QDir& home)
{
    // The records change only between the begin and end calls, so attached views and the filter
    // drop their old indexes instead of using them on new rows.
    beginResetModel();
    records = scanRunFolders(home);
    homeFolder = home.absolutePath();
    endResetModel();
}

void ExternalDataBrowserTableModel::setRuns(const std::vector<ExternalDataRun>& runs, const QString& home)
{
    beginResetModel();
    records = runs;
    homeFolder = home;
    endResetModel();
}

int ExternalDataBrowserTableModel::rowCount(const QModelIndex&) const
{
    return int(records.size());
}

int ExternalDataBrowserTableModel::columnCount(const QModelIndex&) const
{
    // The leading :: picks the enumerator; the bare name would find this method.
    return ::columnCount;
}

QVariant ExternalDataBrowserTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() < 0 || std::size_t(index.row()) >= records.size())
        return QVariant();
    ExternalDataRun& run = records[std::size_t(index.row())];
    if (role == Qt::ToolTipRole)
        return run.folderPath();
    // Measured on the first display or sort of the cell, then kept in the record even though this
    // method is const. A folder that grows afterwards shows its old size until the records are
    // replaced.
    if (index.column() == SizeColumn && (role == Qt::DisplayRole || role == Qt::EditRole) && !run.sizeKnown) {
        run.sizeOnDisk = folderSizeOnDisk(run.folderPath());
        run.sizeKnown = true;
    }
    const bool shown = role == Qt::DisplayRole || role == Qt::EditRole;
    switch (index.column()) {
    case RunColumn:
        if (shown)
            return run.name;
        if (role == Qt::FontRole)
            return QFont(QStringLiteral("Courier New"), 12);
        // The user role carries paths instead of text: the run folder in this column, the log in
        // the algorithm column, the notes file in the status column.
        if (role == Qt::UserRole)
            return run.folderPath();
        break;
    case DateColumn:
        if (shown)
            return run.date;
        break;
    case AlgorithmColumn:
        if (shown)
            return run.algorithm;
        if (role == Qt::UserRole)
            return run.logPath();
        break;
    case SizeColumn:
        if (role == Qt::DisplayRole)
            return sizeText(run.sizeOnDisk);
        // The plain number is what the filter model sorts by. As text, "2.00 KB" would come before
        // "900.00 bytes".
        if (role == Qt::EditRole)
            return QVariant::fromValue<qulonglong>(run.sizeOnDisk);
        break;
    case StatusColumn:
        if (shown)
            return run.status;
        if (role == Qt::BackgroundRole && run.status == QLatin1String("SUCCESS"))
            return QBrush(QColor(0, 255, 0));
        if (role == Qt::BackgroundRole && run.status == QLatin1String("FAILED"))
            return QBrush(QColor(255, 0, 0));
        if (role == Qt::UserRole)
            return run.folderPath() + "/Notes.txt";
        break;
    case NotesColumn:
        if (shown)
            return run.notes;
        break;
    }
    return QVariant();
}

// Replaces the notes in the record whichever column the index names, and writes no file.
bool ExternalDataBrowserTableModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || role != Qt::EditRole || std::size_t(index.row()) >= records.size())
        return false;
    records[std::size_t(index.row())].notes = value.toString();
    emit dataChanged(index, index);
    return true;
}

QVariant ExternalDataBrowserTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    static const char* const headers[] = {"Run", "Date", "Algorithm", "Size on Disk", "Run Status", "Notes Preview"};
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= ::columnCount)
        return QVariant();
    return QString::fromLatin1(headers[section]);
}

// Takes one row at a time, and a success moves the rows below up by one, so row numbers held from
// before no longer fit.
bool ExternalDataBrowserTableModel::removeRows(int row, int count, const QModelIndex& parent)
{
    if (count != 1 || parent.isValid() || row < 0 || std::size_t(row) >= records.size())
        return false;
    // The disk comes first: if the folder cannot be removed, the row stays and no removal is
    // announced to the views.
    if (!removeRunFolder(records[std::size_t(row)].folderPath(), homeFolder)) {
        if (failureReport)
            failureReport();
        else
            QMessageBox::critical(nullptr, QStringLiteral("Remove Run Failure"),
                                  QStringLiteral("An error prevented removal of the selected run."));
        return false;
    }
    beginRemoveRows(QModelIndex(), row, row);
    records.erase(records.begin() + row);
    endRemoveRows();
    return true;
}

Qt::ItemFlags ExternalDataBrowserTableModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // Not editable, so views open no editor on a cell; notes change only through a direct setData
    // call.
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled;
}
