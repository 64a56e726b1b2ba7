// The four channel kinds: one column of a session's grid each, holding one job per row. A job is held
// by shared pointer and its queued steps hold a share of it, so a job stays alive (and in place) while
// its steps run, even when rows are added or removed meanwhile.
//
//   BlastChannel        web BLAST     serial acquire / parallel poll model   reports Pending, Waiting
//   PrimerBlastChannel  Primer-BLAST  parallel shared model                  reports Pending
//   LocalBlastChannel   local BLAST+  parallel dedicated model               reports Waiting
//   MuscleChannel       MUSCLE        parallel dedicated model               reports Waiting
#pragma once

#include "DeroraraduvGUI/Searches/BlastService.h"
#include "DeroraraduvGUI/Searches/LocalBlastService.h"
#include "DeroraraduvGUI/Searches/MuscleService.h"
#include "DeroraraduvGUI/Searches/PrimerBlastService.h"
#include "DeroraraduvGUI/Sessions/AbstractChannel.h"
#include "DeroraraduvGUI/Sessions/TaskRunModel.h"

#include <memory>
#include <vector>

// Holds what the channel kinds share: the jobs, the parameters, the task model and the row
// operations. A concrete channel adds runRow and resultForRow, which the shared methods runAll and
// resultXmlText call back into. Row numbers are positions in jobs, and a row out of range throws
// std::out_of_range wherever jobs.at is used.
template <class Job, class Parameters, class Model>
class ServiceChannel : public AbstractChannel {
public:
    using JobType = Job;
    using ParametersType = Parameters;
    using ModelType = Model;

    // Jobs made here are default-constructed and get no ids, unlike those made by addRow. A
    // rowCount of 0 gives an empty channel to be filled through addRow.
    ServiceChannel(SharedSessionLocations locations, std::uint64_t rowCount, int channelId, std::shared_ptr<Model> model,
        const Parameters& parameters)
        : AbstractChannel(std::move(locations), channelId), params(parameters), taskModel(std::move(model))
    {
        for (std::uint64_t row = 0; row < rowCount; ++row)
            jobs.push_back(std::make_shared<Job>());
    }

    std::wstring displayName() const override { return params.displayName(); }
    ServiceItemColor itemColor() const override { return params.color(); }
    // Needs a non-null result from resultForRow, as it is used without a test.
    std::string resultXmlText(unsigned row) const override { return resultForRow(row)->xmlText(); }
    bool isRowDone(unsigned row) const override { return isJobFinished(*jobs.at(row)); }
    // Pairs source i with row i, so the sources must be in the same order as the rows and there
    // must be a row for each source that has sequences.
    void runAll(const SharedDataSourceVector& sources, unsigned channelIndex, const RunStateCallback& callback) override
    {
        for (std::size_t i = 0; i < sources->size(); ++i)
            runRow(sources->at(i), unsigned(i), channelIndex, callback);
    }
    // A job that is not active is left alone and the callback is not called. For an active one
    // Cancelling is reported before cancel() runs, so it comes ahead of reports that follow from
    // the cancelling.
    void cancelRow(unsigned row, const CancelStateCallback& callback) override
    {
        auto& job = *jobs.at(row);
        if (!isJobActive(job))
            return;
        callback(row, BasicDeroraraduvService::Cancelling);
        job.cancel();
    }
    void cancelAll(const CancelStateCallback& callback) override
    {
        for (unsigned row = 0; row < jobs.size(); ++row)
            cancelRow(row, callback);
    }
    // Marks every job as Queued whatever its state was. Nothing is handed to the task model and no
    // callback is called; runRow does the starting.
    void queueAll() override
    {
        for (auto& job : jobs)
            job->state = BasicDeroraraduvService::Queued;
    }
    void removeRow(unsigned row) override
    {
        // Called only for its range check: erase with an iterator past the end would be undefined,
        // while at() throws first. After the erase later rows move up by one, so with rows 0, 1
        // and 2, removing row 1 makes the old row 2 the new row 1.
        jobs.at(row);
        jobs.erase(jobs.begin() + row);
    }
    // Appends at the end, so callers must add the data source at the end of their list too. The
    // job's two ids come from jobIds.
    void addRow(std::int64_t dataSourceId) override
    {
        const auto [sourceId, channel] = jobIds(dataSourceId);
        jobs.push_back(std::make_shared<Job>(sourceId, channel));
    }
    bool allQueued() const override
    {
        // An empty channel answers true, as all_of does for an empty range; the same holds for
        // allRunnable.
        return std::all_of(jobs.begin(), jobs.end(), [](const auto& job) { return isJobQueued(*job); });
    }
    bool allRunnable() const override
    {
        return std::all_of(jobs.begin(), jobs.end(), [](const auto& job) { return isJobRunnable(*job); });
    }
    bool isRowRunnable(unsigned row) const override { return isJobRunnable(*jobs.at(row)); }
    // Writes the channel id together with the parameters; fromSerialized reads both back.
    std::wstring serializedParameters() const override { return serializeChannel(channelId(), params); }
    // Asks each job to remove its files in its own result folder. The jobs stay in the channel and
    // their states are not set here.
    void removeAllResults() override
    {
        for (const auto& job : jobs)
            job->removeResultFiles(resultFolderFor(job->jobIdText()));
    }
    const ServiceParameters* parameters() const override { return &params; }
    ServiceParameters* parameters() override { return &params; }
    const BasicDeroraraduvService* serviceForRow(unsigned row) const override { return jobs.at(row).get(); }
    BasicDeroraraduvService* jobAt(unsigned row) override { return jobs.at(row).get(); }
    std::size_t rowCount() const override { return jobs.size(); }

    // Gives the parameters in their concrete type, where parameters() gives only the base type.
    // Both refer to the same object.
    Parameters& channelParameters() { return params; }

    // The channel stored in text (its id, then its parameters), or null when the text cannot be read.
    template <class Channel>
    static std::unique_ptr<Channel> fromSerialized(
        const SharedSessionLocations& locations, std::uint64_t rowCount, const std::shared_ptr<Model>& model, const std::wstring& text)
    {
        // Channel is built inside the try as well, so an exception from its constructor also gives
        // null. Channel needs the five-argument constructor taken over from ServiceChannel.
        try {
            Parameters parameters = defaultParameters<Parameters>();
            const int id = deserializeChannel(text, parameters);
            return std::make_unique<Channel>(locations, rowCount, id, model, parameters);
        } catch (...) {
            return nullptr;
        }
    }

    // Starting values that deserializeChannel is then given to fill. Primer-BLAST has its own set
    // of defaults; the other kinds use their default constructor.
    template <class P>
    static P defaultParameters()
    {
        if constexpr (std::is_same_v<P, PrimerBlastServiceParameters>)
            return PrimerBlastServiceParameters::defaults();
        else
            return P();
    }

protected:
    // The job-status function of one row: the caller's callback with row and column bound in.
    static JobStateCallback bound(const RunStateCallback& callback, unsigned row, unsigned column)
    {
        // Everything is captured by value, because the function is kept in queued steps after
        // runRow has returned. Reports carry the row and column given at the start.
        return [callback, row, column](int state) { callback(row, column, state); };
    }

    // One job per row, the index being the row number.
    std::vector<std::shared_ptr<Job>> jobs;
    // Queued steps point at this object, so it must not move or go away while they run.
    Parameters params;
    std::shared_ptr<Model> taskModel;
};

// Needs a model that takes two functions for a job, one for submitting and one for polling.
class BlastChannel : public ServiceChannel<BlastService, BlastServiceParameters, SerialAcquireParallelPollTaskModel> {
public:
    using ServiceChannel::ServiceChannel;
    void runRow(const SharedDataSource& source, unsigned row, unsigned column, const RunStateCallback& callback) override;
    SharedServiceResult resultForRow(unsigned row) const override;
    static std::unique_ptr<BlastChannel> restore(const SharedSessionLocations& locations, std::uint64_t rowCount,
        const std::shared_ptr<SerialAcquireParallelPollTaskModel>& model, const std::wstring& text)
    {
        return fromSerialized<BlastChannel>(locations, rowCount, model, text);
    }
};

class PrimerBlastChannel : public ServiceChannel<PrimerBlastService, PrimerBlastServiceParameters, ParallelSharedTaskModel> {
public:
    using ServiceChannel::ServiceChannel;
    void runRow(const SharedDataSource& source, unsigned row, unsigned column, const RunStateCallback& callback) override;
    SharedServiceResult resultForRow(unsigned row) const override;
    static std::unique_ptr<PrimerBlastChannel> restore(const SharedSessionLocations& locations, std::uint64_t rowCount,
        const std::shared_ptr<ParallelSharedTaskModel>& model, const std::wstring& text)
    {
        return fromSerialized<PrimerBlastChannel>(locations, rowCount, model, text);
    }
};

// Has two ways of being built: the constructor below sets the BLAST+ folder, while restore uses
// the inherited one and so works with the parameters as read from the text.
class LocalBlastChannel : public ServiceChannel<LocalBlastService, LocalBlastServiceParameters, ParallelDedicatedTaskModel> {
public:
    using ServiceChannel::ServiceChannel;
    // A new channel: the parameters' BLAST+ folder becomes blastFolder.
    LocalBlastChannel(SharedSessionLocations locations, std::uint64_t rowCount, int channelId,
        std::shared_ptr<ParallelDedicatedTaskModel> model, const std::string& blastFolder, const LocalBlastServiceParameters& parameters);
    void runRow(const SharedDataSource& source, unsigned row, unsigned column, const RunStateCallback& callback) override;
    SharedServiceResult resultForRow(unsigned row) const override;
    static std::unique_ptr<LocalBlastChannel> restore(const SharedSessionLocations& locations, std::uint64_t rowCount,
        const std::shared_ptr<ParallelDedicatedTaskModel>& model, const std::wstring& text)
    {
        return fromSerialized<LocalBlastChannel>(locations, rowCount, model, text);
    }
};

class MuscleChannel : public ServiceChannel<MuscleService, MuscleServiceParameters, ParallelDedicatedTaskModel> {
public:
    using ServiceChannel::ServiceChannel;
    // The number shown is one above the id, so channel id 0 appears as MUSCLE-1.
    std::wstring displayName() const override { return L"MUSCLE-" + std::to_wstring(channelId() + 1); }
    // Replaces the shared version, so asking for XML gives an empty string without building a
    // result.
    std::string resultXmlText(unsigned) const override { return {}; }
    void runRow(const SharedDataSource& source, unsigned row, unsigned column, const RunStateCallback& callback) override;
    SharedServiceResult resultForRow(unsigned row) const override;
    static std::unique_ptr<MuscleChannel> restore(const SharedSessionLocations& locations, std::uint64_t rowCount,
        const std::shared_ptr<ParallelDedicatedTaskModel>& model, const std::wstring& text)
    {
        return fromSerialized<MuscleChannel>(locations, rowCount, model, text);
    }
};
