// The channels of one session, the task models their jobs run on, and the factory that restores, makes
// and saves them. Every operation runs on the GUI thread; run operations only queue work, and
// runTaskModels then starts every task model on the collection's own pool.
#pragma once

#include "DeroraraduvGUI/Searches/ChannelFactory.h"
#include "DeroraraduvGUI/Sessions/DataSourceVector.h"

#include <QThreadPool>

#include <iosfwd>
#include <memory>

class ChannelCollection {
public:
    // Loads the stored channels (or makes the defaults) and raises the open-files limit to 7168.
    ChannelCollection(SharedSessionLocations locations, std::uint64_t rowCount, std::shared_ptr<ChannelFactory> factory);
    virtual ~ChannelCollection();

    std::size_t channelCount() const { return channelList.size(); }
    const ChannelList& channels() const { return channelList; }
    AbstractChannel& channel(std::size_t index) { return *channelList.at(index); }

    void runRowOnChannel(const SharedDataSource& source, unsigned row, unsigned channelIndex, const RunStateCallback& callback);
    void runRowOnAll(const SharedDataSource& source, unsigned row, const RunStateCallback& callback);
    void runAllOnChannel(const SharedDataSourceVector& sources, unsigned channelIndex, const RunStateCallback& callback);
    void runAllOnAll(const SharedDataSourceVector& sources, const RunStateCallback& callback);
    void cancelRowOnChannel(unsigned row, unsigned channelIndex, const RunStateCallback& callback);
    void cancelRowOnAll(unsigned row, const RunStateCallback& callback);
    void cancelAllOnChannel(unsigned channelIndex, const RunStateCallback& callback);
    void cancelAllOnAll(const RunStateCallback& callback);
    void runTaskModels();

    void addChannel(std::size_t position, std::uint64_t rowCount, const ServiceParameters* parameters);
    // Gives every job of the channel its ids (data source id, channel id); std::out_of_range for a bad
    // index or too few rows.
    void assignJobIds(std::size_t channelIndex, const DataSourceVector& sources);
    void removeChannel(std::size_t channelIndex);
    void addRowToAll(std::int64_t dataSourceId);
    // Removes the row everywhere, then deletes its result files; a deletion failure is raised after the
    // rows are gone, so the channels stay in line.
    void removeRowFromAll(unsigned row);

    const BasicDeroraraduvService* serviceAt(unsigned row, std::size_t channelIndex) const;
    SharedServiceResult resultForCell(unsigned row, std::size_t channelIndex) const;
    bool allChannelsRunnable() const;
    bool isRowRunnableOnAll(unsigned row) const;
    bool isChannelRunnable(std::size_t channelIndex) const;
    bool isCellRunnable(unsigned row, int channelIndex) const;
    std::string resultsFolder() const { return locations->resultsFolder(); }
    void saveChannels() { factory->saveChannels(channelList); }
    int nextChannelId() const { return factory->nextChannelId; }
    void setNextChannelId(int id) { factory->nextChannelId = id; }
    // "Finished Jobs|<count>" and one tab-indented job id text per finished job.
    void writeFinishedJobs(std::ostream& out, std::size_t rowCount) const;

    int loadResult() const { return loadResultValue; }
    const std::string& settingsProblem() const { return factory->settingsProblem; }
    int taskModelPoolMaximum() const { return taskModelPool->maxThreadCount(); }

private:
    SharedSessionLocations locations;
    ChannelList channelList;
    std::vector<SharedTaskRunModel> models;
    std::unique_ptr<QThreadPool> taskModelPool;
    std::shared_ptr<ChannelFactory> factory;
    int loadResultValue = 0;
};

using SharedChannelCollection = std::shared_ptr<ChannelCollection>;
