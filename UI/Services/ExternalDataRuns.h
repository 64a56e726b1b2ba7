// The runs of the outside tools under the external data home folder: one record per run folder
// (home/package/run), their scan, their size on disk, and the table model the browser shows them
// in. Deleting a run removes its folder and nothing outside it: a run that is a link is unlinked,
// links inside a run are removed as links, and nothing outside the home folder is touched.
#pragma once

#include <QAbstractTableModel>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QString>

#include <boost/function.hpp>

#include <cstdint>
#include <vector>

struct ExternalDataRun {
    QString name;
    QDateTime date; // creation of the run log; null without one
    QString algorithm;
    QString notes; // at most 255 characters of Notes.txt
    QFileInfo folder;
    QString status; // "SUCCESS", "FAILED" or empty
    std::uint64_t sizeOnDisk = 0;
    bool sizeKnown = false;

    QString folderPath() const { return folder.path() + "/" + folder.fileName(); }
    QString logPath() const { return folderPath() + "/" + algorithm + ".log"; }
};

// The package folders the scan looks in, in order.
const std::vector<QString>& externalDataPackages();
std::vector<ExternalDataRun> scanRunFolders(const QDir& home);
// Bytes of the files under the folder; links are not followed and count nothing.
std::uint64_t folderSizeOnDisk(const QString& path);
// "1.50 KB": two decimals and the largest unit that keeps the value under 1024.
QString sizeText(std::uint64_t bytes);
// Removes the run folder (a link: only the link). Refuses, and returns false, for a folder that
// is not inside the home folder when one is given. False when anything could not be removed.
bool removeRunFolder(const QString& runFolder, const QString& home);

class ExternalDataBrowserTableModel : public QAbstractTableModel {
public:
    using FailureReport = boost::function<void()>;

    ExternalDataBrowserTableModel(const std::vector<ExternalDataRun>& runs, QObject* parent);

    void rescan(const QDir& home);
    // The home folder the runs lie under; runs are only ever deleted inside it.
    void setRuns(const std::vector<ExternalDataRun>& runs, const QString& home = QString());
    // Shown when a run cannot be removed; a message box unless replaced.
    void setFailureReport(const FailureReport& report) { failureReport = report; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    bool removeRows(int row, int count, const QModelIndex& parent = QModelIndex()) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    const std::vector<ExternalDataRun>& runs() const { return records; }

private:
    mutable std::vector<ExternalDataRun> records; // sizes are worked out when first shown
    QString homeFolder;
    FailureReport failureReport;
};
