// The grid of a session: one row per data source, column 0 its name, column 1 its length (or the
// number of sequences of a group), then one column per channel with the state of that channel's job
// for the row. Jobs report their states from worker threads through jobStatus; the model stores the
// state at once and repaints on the GUI thread by queued calls.
#pragma once

#include "DeroraraduvGUI/Searches/ChannelCollection.h"
#include "DeroraraduvGUI/Sessions/DataSourceVector.h"

#include <QAbstractTableModel>
#include <QTableView>

#include <atomic>

class ChannelCollectionTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    ChannelCollectionTableModel(SharedSessionLocations locations, SharedDataSourceVector sources,
        SharedChannelCollection channels, QString secondColumnTitle, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // The job-status function handed to the channels; safe on any thread.
    void jobStatus(int row, int channel, int code);
    RunStateCallback statusCallback();

    bool allJobsRunnable() const { return channels->allChannelsRunnable(); }
    bool channelJobsRunnable(int channel) const { return channels->isChannelRunnable(std::size_t(channel)); }
    bool rowJobsRunnable(int row) const { return channels->isRowRunnableOnAll(unsigned(row)); }
    bool jobRunnable(int row, int channel) const { return channels->isCellRunnable(unsigned(row), channel); }
    SharedServiceResult jobResult(int row, int channel) const { return channels->resultForCell(unsigned(row), std::size_t(channel)); }

    void runAllJobs();
    void runRowJobs(int row);
    void runChannelJobs(int channel);
    void runOneJob(int row, int channel);
    void cancelAllJobsNoWait();
    void cancelAllJobsAndWait();
    void cancelRowJobs(int row);
    void cancelChannelJobs(int channel);
    void cancelOneJob(int row, int channel);

    void appendDataSourceRow(const SharedDataSource& source);
    void appendDataSourceRows(const DataSourceVector& list);
    void removeDataSourceRow(int row);
    void insertChannelColumn(int channel, const ServiceParameters& parameters);
    void removeChannelColumn(int channel);
    // After the channel options were accepted: the titles may have changed, and the stored channels
    // must hold the new parameters.
    void channelParametersEdited();

    const SharedDataSourceVector& dataSources() const { return sources; }
    const SharedChannelCollection& channelCollection() const { return channels; }
    bool hasRun() const { return ran; }

signals:
    void networkError();

private:
    void refreshCell(int row, int channel);

    SharedSessionLocations locations;
    SharedDataSourceVector sources;
    SharedChannelCollection channels;
    QString secondTitle;
    bool ran = false;
    std::atomic<bool> networkErrorShown { false };
};

class DeroraraduvTableWidget : public QTableView {
    Q_OBJECT
public:
    explicit DeroraraduvTableWidget(QWidget* parent = nullptr);
    // Re-announces the current index, which commits an open cell editor.
    void refreshCurrent();
};
