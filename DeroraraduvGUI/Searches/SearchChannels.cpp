// Starting the jobs of each channel kind and handing out their results.
#include "DeroraraduvGUI/Searches/SearchChannels.h"

namespace {

// Local BLAST+ and MUSCLE jobs run one outside program each: the same hand-over for both.
template <class Job>
void queueProcessJob(const std::shared_ptr<Job>& job, const SharedSessionLocations& locations, const SharedDataSource& source,
    const ServiceParameters* parameters, const std::string& resultPath, const JobStateCallback& report, ParallelDedicatedTaskModel& model)
{
    // Read before the later steps touch the job, so earlierFinished tells how the job stood before
    // this start. It is updated even when the job turns out not to be runnable.
    job->earlierFinished = isJobFinished(*job);
    if (!isJobRunnable(*job))
        return;
    job->resetProcessGuard();
    job->backupResults(locations->resultsFolder());
    // Waiting is reported before the job is queued, so no report made by executeJob can overtake
    // it.
    report(BasicDeroraraduvService::Waiting);
    // The step may run after this function has returned, so it holds its own copies of the shared
    // pointers, the path and the report function. Only parameters stays a bare pointer, into the
    // channel's params, so the channel has to outlive the step.
    model.add([job, locations, source, parameters, resultPath, report] { job->executeJob(locations, source, parameters, resultPath, report); });
}

} // namespace

// Starts a web BLAST search as two steps for the model: submit, then pollUntilDone. Both get the
// same job, result folder and report function, so what submit leaves in the job is there for the
// polling step.
void BlastChannel::runRow(const SharedDataSource& source, unsigned row, unsigned column, const RunStateCallback& callback)
{
    // A source without sequences ends here with no report and no change to the job.
    if (!source->hasSequences())
        return;
    auto job = jobs.at(row);
    job->earlierFinished = isJobFinished(*job);
    if (!isJobRunnable(*job))
        return;
    job->clearRunMarks();
    job->backupResults(locations->resultsFolder());
    const JobStateCallback report = bound(callback, row, column);
    report(BasicDeroraraduvService::Pending);
    const std::string resultPath = resultFolderFor(job->jobIdText());
    const ServiceParameters* parameters = &params;
    taskModel->add([job, source, parameters, resultPath, report] { job->submit(source, parameters, resultPath, report); },
        [job, source, resultPath, report] { job->pollUntilDone(source, resultPath, report); });
    report(BasicDeroraraduvService::Waiting);
}

SharedServiceResult BlastChannel::resultForRow(unsigned row) const
{
    const auto& job = jobs.at(row);
    return job->makeResult(resultFolderFor(job->jobIdText()));
}

// Submitting and polling form a single step here. The runnable test comes before any change to the
// job, so a job that may not start keeps its cancel mark and its earlierFinished value.
void PrimerBlastChannel::runRow(const SharedDataSource& source, unsigned row, unsigned column, const RunStateCallback& callback)
{
    if (!source->hasSequences())
        return;
    auto job = jobs.at(row);
    if (!isJobRunnable(*job))
        return;
    job->resetCancel();
    job->earlierFinished = isJobFinished(*job);
    job->backupResults(locations->resultsFolder());
    const JobStateCallback report = bound(callback, row, column);
    report(BasicDeroraraduvService::Pending);
    const std::string resultPath = resultFolderFor(job->jobIdText());
    const ServiceParameters* parameters = &params;
    taskModel->add([job, source, parameters, resultPath, report] { job->submitAndPoll(source, parameters, resultPath, report); });
}

SharedServiceResult PrimerBlastChannel::resultForRow(unsigned row) const
{
    const auto& job = jobs.at(row);
    return job->makeResult(resultFolderFor(job->jobIdText()));
}

LocalBlastChannel::LocalBlastChannel(SharedSessionLocations locations, std::uint64_t rowCount, int channelId,
    std::shared_ptr<ParallelDedicatedTaskModel> model, const std::string& blastFolder, const LocalBlastServiceParameters& parameters)
    : ServiceChannel(std::move(locations), rowCount, channelId, std::move(model), parameters)
{
    // params is the channel's own copy, so the parameters object of the caller keeps its folder.
    params.setBlastFolder(blastFolder);
}

void LocalBlastChannel::runRow(const SharedDataSource& source, unsigned row, unsigned column, const RunStateCallback& callback)
{
    if (!source->hasSequences())
        return;
    const auto& job = jobs.at(row);
    queueProcessJob(job, locations, source, &params, resultFolderFor(job->jobIdText()), bound(callback, row, column), *taskModel);
}

// The result is built from the row's folder alone; the job only supplies the id that names the
// folder. A row out of range throws std::out_of_range.
SharedServiceResult LocalBlastChannel::resultForRow(unsigned row) const
{
    const auto& job = jobs.at(row);
    return makeLocalBlastResult(resultFolderFor(job->jobIdText()));
}

void MuscleChannel::runRow(const SharedDataSource& source, unsigned row, unsigned column, const RunStateCallback& callback)
{
    if (!source->hasSequences())
        return;
    const auto& job = jobs.at(row);
    queueProcessJob(job, locations, source, &params, resultFolderFor(job->jobIdText()), bound(callback, row, column), *taskModel);
}

// Also hands over the channel's colour, which the local BLAST+ result is made without.
SharedServiceResult MuscleChannel::resultForRow(unsigned row) const
{
    const auto& job = jobs.at(row);
    return makeMuscleResult(resultFolderFor(job->jobIdText()), params.color());
}
