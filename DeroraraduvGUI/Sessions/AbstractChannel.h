// One column of a session's grid: one kind of search with one set of parameters, holding one job per
// row (row r belongs to the session's data source at index r). The four kinds (web BLAST, local BLAST+,
// Primer-BLAST, MUSCLE) derive from this base. Every operation runs on the GUI thread; runRow and runAll
// only hand work to the channel's task model, and the jobs report their states through the callbacks
// from worker threads.
#pragma once

#include "DeroraraduvGUI/Sessions/BasicDeroraraduvService.h"
#include "DeroraraduvGUI/Sessions/DataSourceVector.h"
#include "DeroraraduvGUI/Sessions/ServiceParameters.h"
#include "DeroraraduvGUI/Sessions/ServiceResult.h"
#include "DeroraraduvGUI/Sessions/SessionLocations.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

class AbstractChannel {
public:
    AbstractChannel(SharedSessionLocations locations, int channelId) : locations(std::move(locations)), id(channelId) {}
    virtual ~AbstractChannel() = default;
    AbstractChannel(const AbstractChannel&) = delete;
    AbstractChannel& operator=(const AbstractChannel&) = delete;

    virtual std::wstring displayName() const { return {}; }
    virtual ServiceItemColor itemColor() const { return ServiceItemColor(); }
    int channelId() const { return id; }
    virtual std::string resultXmlText(unsigned /*row*/) const { return {}; }
    virtual bool isRowDone(unsigned /*row*/) const { return false; }
    virtual void runRow(const SharedDataSource&, unsigned /*row*/, unsigned /*channelIndex*/, const RunStateCallback&) {}
    virtual void runAll(const SharedDataSourceVector&, unsigned /*channelIndex*/, const RunStateCallback&) {}
    virtual void cancelRow(unsigned /*row*/, const CancelStateCallback&) {}
    virtual void cancelAll(const CancelStateCallback&) {}
    virtual void queueAll() {}
    virtual void removeRow(unsigned /*row*/) {}
    virtual void addRow(std::int64_t /*dataSourceId*/) {}
    virtual bool allQueued() const { return false; }
    virtual bool allRunnable() const { return false; }
    virtual bool isRowRunnable(unsigned /*row*/) const { return false; }
    virtual SharedServiceResult resultForRow(unsigned /*row*/) const { return std::make_shared<EmptyServiceResult>(); }
    virtual std::wstring serializedParameters() const { return {}; }
    virtual void removeAllResults() {}
    virtual const ServiceParameters* parameters() const { return nullptr; }
    virtual ServiceParameters* parameters() { return nullptr; }
    virtual const BasicDeroraraduvService* serviceForRow(unsigned /*row*/) const { return nullptr; }
    // The writable job, for the grid's state callback.
    virtual BasicDeroraraduvService* jobAt(unsigned /*row*/) { return nullptr; }
    virtual std::size_t rowCount() const { return 0; }

    // (data source id, channel id): the ids a new row's job gets.
    std::pair<std::int64_t, std::int64_t> jobIds(std::int64_t dataSourceId) const { return { dataSourceId, std::int64_t(id) }; }
    // The job's result path: the Results folder joined with the job id text, no extension.
    std::string resultFolderFor(const std::string& jobIdText) const { return joinPath(locations->resultsFolder(), jobIdText); }
    const SharedSessionLocations& sessionLocations() const { return locations; }

protected:
    SharedSessionLocations locations;

private:
    int id;
};
