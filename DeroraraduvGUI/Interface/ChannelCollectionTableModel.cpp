// The session grid model.
#include "DeroraraduvGUI/Interface/ChannelCollectionTableModel.h"

#include "DeroraraduvGUI/Sessions/DeroraraduvDataSource.h"

#include <QApplication>
#include <QBrush>
#include <QColor>
#include <QHeaderView>
#include <QMessageBox>
#include <QPointer>
#include <QThread>

// The session's sources and channels are held together with the caller, and the whole model rests
// on one agreement between them: row r of the sources is job r in each channel, and table column c
// is channel c - 2. The methods that add or remove rows therefore change both sides between one
// begin/end pair.
ChannelCollectionTableModel::ChannelCollectionTableModel(SharedSessionLocations locations, SharedDataSourceVector sources,
    SharedChannelCollection channels, QString secondColumnTitle, QObject* parent)
    : QAbstractTableModel(parent), locations(std::move(locations)), sources(std::move(sources)), channels(std::move(channels)),
      secondTitle(std::move(secondColumnTitle))
{
}

// A valid parent is a cell, and cells have no children in a table, so the count is 0 there.
int ChannelCollectionTableModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(sources->size()); }

int ChannelCollectionTableModel::columnCount(const QModelIndex& parent) const
{
    // The two fixed columns, name and size, come first: with 3 channels there are 5 columns, and
    // channel 2 is column 4.
    return parent.isValid() ? 0 : int(channels->channelCount()) + 2;
}

QVariant ChannelCollectionTableModel::data(const QModelIndex& index, int role) const
{
    // The row is checked against the sources as they are now, so an index kept from before a
    // removal yields an empty value instead of reading past the end.
    if (!index.isValid() || index.row() >= int(sources->size()))
        return {};
    const auto& source = sources->at(std::size_t(index.row()));
    const int column = index.column();
    // The fixed columns answer the display and edit roles alone; the edit role is what gives the
    // cell editor the present name to start from.
    if (column < 2) {
        if (role != Qt::DisplayRole && role != Qt::EditRole)
            return {};
        if (column == 0)
            return QString::fromUtf8(source->name().c_str());
        return qulonglong(source->size());
    }
    const std::size_t channel = std::size_t(column - 2);
    if (channel >= channels->channelCount())
        return {};
    // There may be no job for the cell. State -1 then matches none of the states compared below,
    // so such a cell has empty text and no background.
    const auto* job = channels->serviceAt(unsigned(index.row()), channel);
    const int state = job ? int(job->state.load()) : -1;
    switch (role) {
    case Qt::DisplayRole: return job ? QString::fromStdString(jobStateText(*job)) : QString();
    case Qt::TextAlignmentRole: return int(Qt::AlignCenter);
    case Qt::BackgroundRole: {
        // A finished job, also one restored as done, tints the cell with its channel's colour at
        // alpha 90 of 255, so the text stays readable. A failed job gets a fixed light red
        // whatever the channel, and the remaining states keep the table's own background.
        const auto color = channels->channels()[channel]->itemColor();
        if (state == BasicDeroraraduvService::Done || state == BasicDeroraraduvService::DoneRestored)
            return QBrush(QColor(color.red(), color.green(), color.blue(), 90));
        if (state == BasicDeroraraduvService::Failed)
            return QBrush(QColor(255, 200, 200));
        return {};
    }
    default: return {};
    }
}

QVariant ChannelCollectionTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    // Rows are numbered from 1 for the user, while the model and the channels count from 0.
    if (orientation == Qt::Vertical)
        return section + 1;
    if (section == 0)
        return QStringLiteral("Name");
    if (section == 1)
        return secondTitle;
    // With 3 channels, section 4 gives the title of channel 2, and section 5 falls through to the
    // empty value.
    if (section - 2 < int(channels->channelCount()))
        return QString::fromStdWString(channels->channels()[std::size_t(section - 2)]->displayName());
    return {};
}

bool ChannelCollectionTableModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // Only a group's name is edited in place; an empty text keeps the old name.
    if (role != Qt::EditRole || index.column() != 0 || index.row() >= int(sources->size()))
        return false;
    // The cast tells groups from single sources; for a single source it gives null and the edit is
    // refused.
    auto* group = dynamic_cast<DeroraraduvGroupDataSource*>(sources->at(std::size_t(index.row())).get());
    const QString text = value.toString();
    if (!group || text.isEmpty())
        return false;
    group->setName(text.toUtf8().toStdString());
    // Views repaint an edited cell only after this signal, so it follows the change of name.
    emit dataChanged(index, index);
    return true;
}

Qt::ItemFlags ChannelCollectionTableModel::flags(const QModelIndex& index) const
{
    auto base = QAbstractTableModel::flags(index);
    // The same test as in setData decides which cells open an editor, so the two must change
    // together.
    if (index.column() == 0 && index.row() < int(sources->size())
        && dynamic_cast<DeroraraduvGroupDataSource*>(sources->at(std::size_t(index.row())).get()))
        base |= Qt::ItemIsEditable;
    return base;
}

void ChannelCollectionTableModel::refreshCell(int row, int channel)
{
    // This runs from a queued call, and the row may have been removed between the job's report and
    // now.
    if (row < 0 || row >= rowCount())
        return;
    const QModelIndex cell = index(row, channel + 2);
    emit dataChanged(cell, cell);
    emit dataChanged(index(row, 0), index(row, 0));
}

void ChannelCollectionTableModel::jobStatus(int row, int channel, int code)
{
    // The guarded pointer lets the queued calls below find out that the model was deleted before
    // they ran.
    QPointer<ChannelCollectionTableModel> self(this);
    // Codes 0 to 8 are job states and are stored directly in the job, before the repaint is
    // queued. The repaint reads the state afresh, so if a job reports twice in quick succession,
    // both repaints may show the later state.
    if (code >= 0 && code <= 8) {
        if (channel >= 0 && std::size_t(channel) < channels->channelCount()) {
            if (auto* job = channels->channel(std::size_t(channel)).jobAt(unsigned(row)))
                job->state = BasicDeroraraduvService::State(code);
        }
        QMetaObject::invokeMethod(this, [self, row, channel] {
            if (self)
                self->refreshCell(row, channel);
        }, Qt::QueuedConnection);
    } else if (code == BasicDeroraraduvService::NetworkError && !networkErrorShown.exchange(true)) {
        // The exchange in the condition returns the old value, so of several jobs failing at the
        // same moment just the first gets here. One run thus announces a network error once,
        // however many jobs meet it; the run methods clear the flag again.
        QMetaObject::invokeMethod(this, [self] {
            if (self)
                emit self->networkError();
        }, Qt::QueuedConnection);
    }
}

RunStateCallback ChannelCollectionTableModel::statusCallback()
{
    // The function keeps a plain pointer to the model, so the model must outlive every job that
    // may still report through it.
    return [this](unsigned row, unsigned channel, int code) { jobStatus(int(row), int(channel), code); };
}

void ChannelCollectionTableModel::runAllJobs()
{
    ran = true;
    // Cleared before the jobs are handed out: a worker may report an error at once, and a later
    // reset would wipe that out and let a second announcement through.
    networkErrorShown = false;
    channels->runAllOnAll(sources, statusCallback());
    channels->runTaskModels();
}

void ChannelCollectionTableModel::runRowJobs(int row)
{
    ran = true;
    networkErrorShown = false;
    // The source and the row number must belong together, because the job reports back with this
    // number and jobStatus looks the job up by it.
    channels->runRowOnAll(sources->at(std::size_t(row)), unsigned(row), statusCallback());
    channels->runTaskModels();
}

void ChannelCollectionTableModel::runChannelJobs(int channel)
{
    ran = true;
    networkErrorShown = false;
    channels->runAllOnChannel(sources, unsigned(channel), statusCallback());
    channels->runTaskModels();
}

void ChannelCollectionTableModel::runOneJob(int row, int channel)
{
    ran = true;
    networkErrorShown = false;
    channels->runRowOnChannel(sources->at(std::size_t(row)), unsigned(row), unsigned(channel), statusCallback());
    channels->runTaskModels();
}

void ChannelCollectionTableModel::cancelAllJobsNoWait()
{
    // With nothing under way there is nothing to cancel, and the channels are left alone.
    if (!channels->allChannelsRunnable())
        channels->cancelAllOnAll(statusCallback());
}

void ChannelCollectionTableModel::cancelAllJobsAndWait()
{
    if (channels->allChannelsRunnable())
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The GUI thread handles no events in the loop below, so the channels have to become runnable
    // through the work of other threads alone. Anything that needs this thread's event loop to
    // finish a job would make the wait endless.
    channels->cancelAllOnAll(statusCallback());
    // Queued repaints of the jobs' last states wait until the loop has ended.
    while (!channels->allChannelsRunnable())
        QThread::msleep(10);
    // Qt keeps override cursors on a stack, so this call must pair with the one above; the early
    // return comes before both.
    QApplication::restoreOverrideCursor();
}

// The cancel methods pass the same status function as the runs, so a cancelled job's new state
// reaches the cell by the same path.
void ChannelCollectionTableModel::cancelRowJobs(int row) { channels->cancelRowOnAll(unsigned(row), statusCallback()); }

void ChannelCollectionTableModel::cancelChannelJobs(int channel) { channels->cancelAllOnChannel(unsigned(channel), statusCallback()); }

void ChannelCollectionTableModel::cancelOneJob(int row, int channel)
{
    channels->cancelRowOnChannel(unsigned(row), unsigned(channel), statusCallback());
}

void ChannelCollectionTableModel::appendDataSourceRow(const SharedDataSource& source)
{
    // Taken before the source is added, the count is the new row's index: with 4 rows, the new one
    // is row 4.
    const int row = rowCount();
    beginInsertRows({}, row, row);
    sources->add(source);
    channels->addRowToAll(source->id());
    endInsertRows();
}

void ChannelCollectionTableModel::appendDataSourceRows(const DataSourceVector& list)
{
    // An empty list would give beginInsertRows a last row before the first, which Qt does not
    // allow.
    if (list.empty())
        return;
    const int first = rowCount();
    // Adding 3 sources to 4 rows announces rows 4 to 6 in one step, so views update once for the
    // whole list.
    beginInsertRows({}, first, first + int(list.size()) - 1);
    for (const auto& source : list) {
        sources->add(source);
        channels->addRowToAll(source->id());
    }
    endInsertRows();
}

void ChannelCollectionTableModel::removeDataSourceRow(int row)
{
    if (row < 0 || row >= rowCount())
        return;
    beginRemoveRows({}, row, row);
    sources->erase(std::size_t(row));
    try {
        channels->removeRowFromAll(unsigned(row));
    } catch (...) {
        // The removal has to be closed on this path too, or the attached views would stay in the
        // middle of it; the error then goes on to the caller.
        endRemoveRows();
        throw;
    }
    endRemoveRows();
}

void ChannelCollectionTableModel::insertChannelColumn(int channel, const ServiceParameters& parameters)
{
    beginInsertColumns({}, channel + 2, channel + 2);
    // The new channel is made with as many rows as there are sources, and only then can its jobs
    // be given the sources' ids. Both happen before the insertion ends, when views start to read
    // the new column.
    channels->addChannel(std::size_t(channel), sources->size(), &parameters);
    channels->assignJobIds(std::size_t(channel), *sources);
    endInsertColumns();
    channels->saveChannels();
}

void ChannelCollectionTableModel::removeChannelColumn(int channel)
{
    beginRemoveColumns({}, channel + 2, channel + 2);
    channels->removeChannel(std::size_t(channel));
    endRemoveColumns();
    // Saved after the removal has ended, so the stored channels no longer hold this one.
    channels->saveChannels();
}

void ChannelCollectionTableModel::channelParametersEdited()
{
    // Without channels the range would run from 2 to 1, so no header change is announced then.
    if (columnCount({}) > 2)
        emit headerDataChanged(Qt::Horizontal, 2, columnCount({}) - 1);
    channels->saveChannels();
}

DeroraraduvTableWidget::DeroraraduvTableWidget(QWidget* parent) : QTableView(parent)
{
    setSortingEnabled(false);
    setAlternatingRowColors(true);
    setCornerButtonEnabled(true);
    // With this policy the table and its two headers emit customContextMenuRequested instead of
    // showing a menu themselves; whoever owns the table connects to the three signals.
    setContextMenuPolicy(Qt::CustomContextMenu);
    horizontalHeader()->setContextMenuPolicy(Qt::CustomContextMenu);
    verticalHeader()->setContextMenuPolicy(Qt::CustomContextMenu);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setSelectionMode(QAbstractItemView::SingleSelection);
    horizontalHeader()->setSectionsClickable(false);
    horizontalHeader()->setStretchLastSection(false);
}

void DeroraraduvTableWidget::refreshCurrent()
{
    currentChanged(currentIndex(), currentIndex());
    currentChanged(currentIndex(), currentIndex());
}
