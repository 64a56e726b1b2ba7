// The base of every search job (one cell of a session's grid: one data source searched by one
// channel): its state, its ids, the names of its result files and the backup of its earlier results.
//
// States, stored as numbers in the session grid and the session file:
//   0 Cancelled  1 Cancelling  2 Waiting  3 Sending  4 Pending  5 Queued  6 Failed  7 Done  8 DoneRestored
// A new job is Queued. 9 is no state: it is only reported, to say NCBI could not be reached.
// The state is written by worker threads (through the state callbacks) and read by the GUI thread.
#pragma once

#include "DeroraraduvGUI/Sessions/ServiceResult.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

class SessionLocations;

class BasicDeroraraduvService {
public:
    enum State : std::int32_t {
        Cancelled = 0,
        Cancelling = 1,
        Waiting = 2,
        Sending = 3,
        Pending = 4,
        Queued = 5,
        Failed = 6,
        Done = 7,
        DoneRestored = 8,
    };
    static constexpr int NetworkError = 9;

    BasicDeroraraduvService() = default;
    BasicDeroraraduvService(std::int64_t dataSourceId, std::int64_t channelId) : dataSourceId(dataSourceId), channelId(channelId) {}
    virtual ~BasicDeroraraduvService() = default;
    BasicDeroraraduvService(const BasicDeroraraduvService&) = delete;
    BasicDeroraraduvService& operator=(const BasicDeroraraduvService&) = delete;

    virtual void cancel() {}
    virtual std::vector<std::string> resultFileNames() const { return {}; }
    // Deletes every file resultFileNames names from jobPath's folder; a missing file is passed over,
    // any other failure raises boost::filesystem::filesystem_error.
    virtual void removeResultFiles(const std::string& jobPath) const;

    // "<channel id>_<data source id>".
    std::string jobIdText() const;
    void setIds(std::int64_t sourceId, std::int64_t channel)
    {
        dataSourceId = sourceId;
        channelId = channel;
    }
    std::int64_t sourceId() const { return dataSourceId; }
    std::int64_t channel() const { return channelId; }

    void backupResults(const std::string& resultsFolder);
    void restoreBackup() { backupRecord.restore(*this); }
    void discardBackup() { backupRecord.discard(); }
    static void moveResultsToBackup(ResultBackupRecord& record, const std::string& resultsFolder, BasicDeroraraduvService& job);

    std::atomic<State> state { Queued };

private:
    std::int64_t dataSourceId = 0;
    std::int64_t channelId = 0;
    ResultBackupRecord backupRecord;
};

// "Done" for DoneRestored; the state's own name otherwise.
std::string jobStateText(const BasicDeroraraduvService& job);
bool isJobStateIn(const BasicDeroraraduvService& job, std::initializer_list<BasicDeroraraduvService::State> states);
bool isJobRunnable(const BasicDeroraraduvService& job);
bool isJobFinished(const BasicDeroraraduvService& job);
bool isJobEnded(const BasicDeroraraduvService& job);
bool isJobActive(const BasicDeroraraduvService& job);
bool isJobQueued(const BasicDeroraraduvService& job);

// How a MUSCLE job finds its files: the session's Results folder and the job's file names there.
class MuscleJobContext {
public:
    MuscleJobContext(std::shared_ptr<SessionLocations> locations, std::string fastaFile, const std::string& resultPath);
    // The job's file name with its extension replaced: 3_17 and ".afa" give 3_17.afa.
    std::string jobFileName(const std::string& extension) const;
    std::string jobFilePath(const std::string& extension) const;
    const std::string& resultsFolder() const { return results; }
    const std::string& fastaFile() const { return fasta; }

private:
    std::shared_ptr<SessionLocations> locations;
    std::string results;
    std::string fasta;
    std::string jobName;
};

// The callbacks through which jobs report their states: (row, channel index, state) for runs,
// (row, state) for cancels. They are called on worker threads.
using RunStateCallback = std::function<void(unsigned row, unsigned channelIndex, int state)>;
using CancelStateCallback = std::function<void(unsigned row, int state)>;
// A job's own reporter, with row and channel bound in.
using JobStateCallback = std::function<void(int state)>;
