// A session's channel set.
#include "DeroraraduvGUI/Searches/ChannelCollection.h"

#include "DeroraraduvGUI/Sessions/SmallUtilities.h"

#include <ostream>
#include <sstream>

// Holds a session's channels in column order and turns calls about a row, a column or a cell into
// calls on those channels. The constructor has the factory fill the channel list and then hand
// over the task models its channels run on. The run methods pass sources and column index to the
// channels, and runTaskModels, called afterwards, starts the models on the pool. A column index is
// a position in the list, so it can shift when a channel is added or removed, while job ids are
// built from the channel's own id.
ChannelCollection::ChannelCollection(SharedSessionLocations locations, std::uint64_t rowCount, std::shared_ptr<ChannelFactory> factory)
    : locations(std::move(locations))
    , taskModelPool(std::make_unique<QThreadPool>())
    , factory(std::move(factory))
{
    // The parameter of the same name was moved from in the initializer list and hides the member,
    // so the member has to be reached through this.
    loadResultValue = this->factory->loadChannels(channelList, rowCount);
    this->factory->taskRunModels(models);
    setOpenFilesLimit(7168);
}

ChannelCollection::~ChannelCollection()
{
    // The pool goes before the models and channels because its destructor blocks until running
    // work ends; clearing the lists first could take them away from a thread still using them.
    factory.reset();
    taskModelPool.reset(); // waits for every running task model
    models.clear();
    channelList.clear();
}

namespace {

CancelStateCallback withColumn(const RunStateCallback& callback, unsigned channelIndex)
{
    // A channel's cancel reports row and state but no column, so the column is added here. The
    // callback is captured by value and stays valid if the channel keeps the wrapper after this
    // call.
    return [callback, channelIndex](unsigned row, int state) { callback(row, channelIndex, state); };
}

} // namespace

void ChannelCollection::runRowOnChannel(const SharedDataSource& source, unsigned row, unsigned channelIndex, const RunStateCallback& callback)
{
    channelList.at(channelIndex)->runRow(source, row, channelIndex, callback);
}

void ChannelCollection::runRowOnAll(const SharedDataSource& source, unsigned row, const RunStateCallback& callback)
{
    for (unsigned i = 0; i < channelList.size(); ++i)
        channelList[i]->runRow(source, row, i, callback);
}

void ChannelCollection::runAllOnChannel(const SharedDataSourceVector& sources, unsigned channelIndex, const RunStateCallback& callback)
{
    channelList.at(channelIndex)->runAll(sources, channelIndex, callback);
}

void ChannelCollection::runAllOnAll(const SharedDataSourceVector& sources, const RunStateCallback& callback)
{
    for (unsigned i = 0; i < channelList.size(); ++i)
        channelList[i]->runAll(sources, i, callback);
}

void ChannelCollection::cancelRowOnChannel(unsigned row, unsigned channelIndex, const RunStateCallback& callback)
{
    channelList.at(channelIndex)->cancelRow(row, withColumn(callback, channelIndex));
}

void ChannelCollection::cancelRowOnAll(unsigned row, const RunStateCallback& callback)
{
    for (unsigned i = 0; i < channelList.size(); ++i)
        channelList[i]->cancelRow(row, withColumn(callback, i));
}

void ChannelCollection::cancelAllOnChannel(unsigned channelIndex, const RunStateCallback& callback)
{
    channelList.at(channelIndex)->cancelAll(withColumn(callback, channelIndex));
}

void ChannelCollection::cancelAllOnAll(const RunStateCallback& callback)
{
    for (unsigned i = 0; i < channelList.size(); ++i)
        channelList[i]->cancelAll(withColumn(callback, i));
}

void ChannelCollection::runTaskModels()
{
    // One thread per model, so three with the individual factory and one with the grouped one; max
    // keeps the limit at 1 when there are no models.
    taskModelPool->setMaxThreadCount(std::max<int>(1, int(models.size())));
    for (const auto& model : models)
        startTaskModel(*taskModelPool, model);
}

void ChannelCollection::addChannel(std::size_t position, std::uint64_t rowCount, const ServiceParameters* parameters)
{
    factory->createChannel(channelList, position, rowCount, parameters);
}

void ChannelCollection::assignJobIds(std::size_t channelIndex, const DataSourceVector& sources)
{
    // Row i takes the id of sources[i], so sources must be in row order. With three sources and
    // jobs for two rows, rows 0 and 1 have their ids when row 2 throws.
    for (std::size_t i = 0; i < sources.size(); ++i) {
        AbstractChannel& target = *channelList.at(channelIndex);
        const auto& source = sources.at(i);
        BasicDeroraraduvService* job = target.jobAt(unsigned(i));
        if (!job)
            throw std::out_of_range("'at()' out of bounds");
        job->setIds(std::int64_t(source->id()), target.channelId());
    }
}

void ChannelCollection::removeChannel(std::size_t channelIndex)
{
    // Results go first, while the channel still exists to find them; if this throws, the channel
    // stays in the list.
    channelList.at(channelIndex)->removeAllResults();
    channelList.erase(channelList.begin() + std::ptrdiff_t(channelIndex));
}

void ChannelCollection::addRowToAll(std::int64_t dataSourceId)
{
    for (auto& channel : channelList)
        channel->addRow(dataSourceId);
}

void ChannelCollection::removeRowFromAll(unsigned row)
{
    std::vector<std::pair<std::string, std::vector<std::string>>> filesToRemove;
    std::exception_ptr failure;
    for (auto& channel : channelList) {
        // The job supplies the id text and the file names, so its files are deleted before
        // removeRow drops the row from this channel.
        const BasicDeroraraduvService* job = channel->serviceForRow(row);
        try {
            if (job)
                job->removeResultFiles(channel->resultFolderFor(job->jobIdText()));
        } catch (...) {
            // The first failure is kept and later ones are dropped; the loop goes on so that the
            // remaining channels lose the row too.
            if (!failure)
                failure = std::current_exception();
        }
        channel->removeRow(row);
    }
    if (failure)
        std::rethrow_exception(failure);
}

const BasicDeroraraduvService* ChannelCollection::serviceAt(unsigned row, std::size_t channelIndex) const
{
    return channelList.at(channelIndex)->serviceForRow(row);
}

SharedServiceResult ChannelCollection::resultForCell(unsigned row, std::size_t channelIndex) const
{
    return channelList.at(channelIndex)->resultForRow(row);
}

bool ChannelCollection::allChannelsRunnable() const
{
    // With no channels the loop finds nothing that objects, and the answer is true.
    for (const auto& channel : channelList) {
        if (!channel->allRunnable())
            return false;
    }
    return true;
}

bool ChannelCollection::isRowRunnableOnAll(unsigned row) const
{
    for (const auto& channel : channelList) {
        if (!channel->isRowRunnable(row))
            return false;
    }
    return true;
}

bool ChannelCollection::isChannelRunnable(std::size_t channelIndex) const { return channelList.at(channelIndex)->allRunnable(); }

bool ChannelCollection::isCellRunnable(unsigned row, int channelIndex) const
{
    // An index outside the list means "not runnable" here, where isChannelRunnable would throw.
    // This check is also what allows the unchecked [] below.
    if (channelIndex < 0 || std::size_t(channelIndex) >= channelList.size())
        return false;
    return channelList[std::size_t(channelIndex)]->isRowRunnable(row);
}

void ChannelCollection::writeFinishedJobs(std::ostream& out, std::size_t rowCount) const
{
    // The count belongs on the first line but is known after the loop, so the job lines are
    // buffered. A row finished in two channels counts twice and gives two lines.
    std::ostringstream buffer;
    std::size_t count = 0;
    for (const auto& channel : channelList) {
        for (std::size_t row = 0; row < rowCount && row < channel->rowCount(); ++row) {
            const BasicDeroraraduvService* job = channel->serviceForRow(unsigned(row));
            if (job && isJobFinished(*job)) {
                buffer << '\t' << job->jobIdText() << '\n';
                ++count;
            }
        }
    }
    out << "Finished Jobs|" << count << '\n' << buffer.str();
}
