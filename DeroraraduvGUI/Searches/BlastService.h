// A web BLAST job: one data source searched at NCBI's BLAST web service with one channel's parameters.
// The channel runs it as two steps on its serial task model: submit (one job at a time: the Put request,
// which answers a request id RID and an estimate RTOE) and poll (in parallel: wait RTOE, poll the status
// until READY, fetch the text and XML results, write ".txt", ".xml" and ".rid").
//
// Reports through the job-status function: Sending, Pending, then Done; Failed (no sequences, a Put
// reply without RID, a failed or unknown status: then an empty ".err" marker, a result fetch that
// fails); NetworkError followed by the restored state (a request without reply, a lost host, too many
// empty replies); the restored state after a cancel.
//
// Beyond the original: every form value is fully percent-encoded; empty replies are retried a bounded
// number of times; a failed result fetch fails the job instead of leaving an empty file marked Done.
#pragma once

#include "DeroraraduvGUI/Searches/BlastHit.h"
#include "DeroraraduvGUI/Sessions/BasicDeroraraduvService.h"
#include "DeroraraduvGUI/Sessions/DataSource.h"
#include "DeroraraduvGUI/Sessions/ServiceParameters.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

class BlastService : public BasicDeroraraduvService {
public:
    enum BlastStatus { StatusFailed = 0, StatusError = 1, StatusUnknown = 2, StatusWaiting = 3, StatusReady = 4 };

    BlastService() = default;
    BlastService(std::int64_t dataSourceId, std::int64_t channelId) : BasicDeroraraduvService(dataSourceId, channelId) {}

    void submit(const SharedDataSource& source, const ServiceParameters* parameters, const std::string& resultPath,
        const JobStateCallback& report);
    void pollUntilDone(const SharedDataSource& source, const std::string& resultPath, const JobStateCallback& report);

    void cancel() override { cancelRequest = true; }
    std::vector<std::string> resultFileNames() const override;
    void clearRunMarks()
    {
        cancelRequest = false;
        stopMark = false;
    }
    std::shared_ptr<BlastResult> makeResult(const std::string& resultPath) const;

    // The Put body: the thirteen search items, the human-repeat option, the client e-mail, the query.
    static std::string putBody(const BlastServiceParameters& parameters, DataSource& source, const std::string& email);
    std::string getRequestBody(const char* format) const;
    // The RID of a Put reply (and its RTOE); std::runtime_error "RID not returned: ..." otherwise.
    static std::string parsePutReply(const std::string& reply, std::uint32_t& rtoe);
    // True for READY, false for WAITING or an empty reply; std::runtime_error otherwise.
    static bool parseStatus(const std::string& reply);
    static std::string blastCgiAddress();
    // "&EMAIL=<address>" from the "ClientEmail" setting, or "".
    static std::string clientEmailParameter();

    std::string rid() const { return requestId; }
    std::uint32_t rtoe() const { return estimate; }
    bool earlierFinished = false;

private:
    std::string postRequest(const std::string& body);
    bool checkCancelled(const JobStateCallback& report);
    void pause();
    void writeResultFiles(const std::string& resultPath);

    std::string requestId;
    std::uint32_t estimate = 0;
    std::atomic<bool> cancelRequest { false };
    bool stopMark = false;
    int waitedSeconds = 0;
};

// "%.17g": 10.0 -> "10", 0.001 -> "0.001".
std::string seventeenDigits(double value);
