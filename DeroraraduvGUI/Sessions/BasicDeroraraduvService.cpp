// Job ids, state texts and result file removal.
#include "DeroraraduvGUI/Sessions/BasicDeroraraduvService.h"

#include "DeroraraduvGUI/Sessions/SessionLocations.h"

#include <boost/filesystem.hpp>

namespace fs = boost::filesystem;

void BasicDeroraraduvService::removeResultFiles(const std::string& jobPath) const
{
    // Only the folder of jobPath is used; the names come from resultFileNames. The first real
    // failure throws, so files later in the list stay.
    const fs::path folder = fs::path(jobPath).parent_path();
    for (const auto& name : resultFileNames()) {
        boost::system::error_code error;
        fs::remove(folder / name, error);
        if (error && error != boost::system::errc::no_such_file_or_directory)
            throw fs::filesystem_error("cannot remove result file", folder / name, error);
    }
}

std::string BasicDeroraraduvService::jobIdText() const
{
    return std::to_string(channelId) + "_" + std::to_string(dataSourceId);
}

// Fills the job's own record, the one restoreBackup and discardBackup act on later.
void BasicDeroraraduvService::backupResults(const std::string& resultsFolder)
{
    moveResultsToBackup(backupRecord, resultsFolder, *this);
}

std::string jobStateText(const BasicDeroraraduvService& job)
{
    // Indexed by the State number, so the order must follow the enum.
    static const char* const texts[] = { "Cancelled", "Cancelling", "Waiting", "Sending", "Pending", "Queued", "Failed", "Done", "Done" };
    // Read once, so that the range check and the index see the same value even if a worker thread
    // changes the state in between.
    const int state = job.state.load();
    return state >= 0 && state <= 8 ? texts[state] : std::string();
}

bool isJobStateIn(const BasicDeroraraduvService& job, std::initializer_list<BasicDeroraraduvService::State> states)
{
    // One snapshot is compared with all candidates; reading again in the loop could miss a state
    // that changes meanwhile.
    const auto state = job.state.load();
    for (auto candidate : states) {
        if (candidate == state)
            return true;
    }
    return false;
}

using S = BasicDeroraraduvService;
// Cancelling is neither runnable here nor active below, so a job being cancelled cannot be started
// again until its state changes.
bool isJobRunnable(const S& job) { return isJobStateIn(job, { S::Queued, S::Cancelled, S::Done, S::Failed, S::DoneRestored }); }
bool isJobFinished(const S& job) { return isJobStateIn(job, { S::Done, S::DoneRestored }); }
bool isJobEnded(const S& job) { return isJobStateIn(job, { S::Done, S::Failed, S::DoneRestored }); }
bool isJobActive(const S& job) { return isJobStateIn(job, { S::Waiting, S::Pending, S::Sending }); }
bool isJobQueued(const S& job) { return isJobStateIn(job, { S::Queued }); }

// The parameter locations has been moved from and is null when results is set, hence
// this->locations. This relies on locations being declared before results.
MuscleJobContext::MuscleJobContext(std::shared_ptr<SessionLocations> locations, std::string fastaFile, const std::string& resultPath)
    : locations(std::move(locations))
    , results(this->locations->resultsFolder())
    , fasta(std::move(fastaFile))
    , jobName(fs::path(resultPath).filename().string())
{
}

std::string MuscleJobContext::jobFileName(const std::string& extension) const
{
    return fs::path(jobName).replace_extension(extension).string();
}

std::string MuscleJobContext::jobFilePath(const std::string& extension) const
{
    return joinPath(results, jobFileName(extension));
}
