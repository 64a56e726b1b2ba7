// Starting the jobs of each channel kind and handing out their results.
#include "DeroraraduvGUI/Searches/SearchChannels.h"

void BlastChannel::runRow(const SharedDataSource& source, unsigned row, unsigned column, const RunStateCallback& callback)
{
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
    params.setBlastFolder(blastFolder);
}

void LocalBlastChannel::runRow(const SharedDataSource& source, unsigned row, unsigned column, const RunStateCallback& callback)
{
    if (!source->hasSequences())
        return;
    auto job = jobs.at(row);
    job->earlierFinished = isJobFinished(*job);
    if (!isJobRunnable(*job))
        return;
    job->resetProcessGuard();
    job->backupResults(locations->resultsFolder());
    const JobStateCallback report = bound(callback, row, column);
    report(BasicDeroraraduvService::Waiting);
    const std::string resultPath = resultFolderFor(job->jobIdText());
    const ServiceParameters* parameters = &params;
    auto sessionLocations = locations;
    taskModel->add([job, sessionLocations, source, parameters, resultPath, report] {
        job->executeJob(sessionLocations, source, parameters, resultPath, report);
    });
}

SharedServiceResult LocalBlastChannel::resultForRow(unsigned row) const
{
    const auto& job = jobs.at(row);
    return makeLocalBlastResult(resultFolderFor(job->jobIdText()));
}

void MuscleChannel::runRow(const SharedDataSource& source, unsigned row, unsigned column, const RunStateCallback& callback)
{
    if (!source->hasSequences())
        return;
    auto job = jobs.at(row);
    job->earlierFinished = isJobFinished(*job);
    if (!isJobRunnable(*job))
        return;
    job->resetProcessGuard();
    job->backupResults(locations->resultsFolder());
    const JobStateCallback report = bound(callback, row, column);
    report(BasicDeroraraduvService::Waiting);
    const std::string resultPath = resultFolderFor(job->jobIdText());
    const ServiceParameters* parameters = &params;
    auto sessionLocations = locations;
    taskModel->add([job, sessionLocations, source, parameters, resultPath, report] {
        job->executeJob(sessionLocations, source, parameters, resultPath, report);
    });
}

SharedServiceResult MuscleChannel::resultForRow(unsigned row) const
{
    const auto& job = jobs.at(row);
    return makeMuscleResult(resultFolderFor(job->jobIdText()), params.color());
}
