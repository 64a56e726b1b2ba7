// A Primer-BLAST job: the sequences of one data source and one channel's parameters sent as one form to
// NCBI's Primer-BLAST service; the answer pages are read for an error list, "No primers were found", a
// job key (the job was queued) or the result page; the result is kept as three files: ".txt" (a text
// report), ".xml" (the primer pairs, read back by PrimerBlastXmlHandler) and ".rid" (jobkey="...").
//
// Page markers: error list <ul class="msg"><li class="error"><p class="error">; job key
// NAME="job_key" VALUE="<key>">; result page ": results:" ... "Job id" "=" <key> "<a href=".
// Each result row is one line "<tr><th>Forward primer</th><td>seq</td><td>..</td><td>length</td>
// <td>start</td><td>stop</td><td>Tm</td><td>GC%</td><td>self</td><td>self 3'</td></tr>", the reverse
// row on the next line.
#pragma once

#include "DeroraraduvGUI/Sessions/BasicDeroraraduvService.h"
#include "DeroraraduvGUI/Sessions/DataSource.h"
#include "DeroraraduvGUI/Sessions/ServiceParameters.h"

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

struct PrimerRow {
    std::string sequence;
    std::int32_t start = 0;
    std::int32_t stop = 0;
    double meltingTemperature = 0.0;
    double gcPercent = 0.0;
    std::int32_t length = 0;
    double selfComplementarity = 0.0;
    double selfComplementarity3 = 0.0;
};

struct PrimerPairRow {
    PrimerRow forward;
    PrimerRow reverse;
};

class PrimerBlastResult : public ServiceResult {
public:
    PrimerBlastResult() : ServiceResult(std::string()) {}
    explicit PrimerBlastResult(std::string basePath) : ServiceResult(std::move(basePath)) {}
    PrimerBlastResult(std::string jobKey, std::vector<PrimerPairRow> pairs, std::string basePath)
        : ServiceResult(std::move(basePath)), key(std::move(jobKey)), primerPairs(std::move(pairs))
    {
    }

    std::wstring resultUrl() const override;
    std::string xmlText() const override;
    std::string plainText() const override;
    bool hasPrimers() const override { return true; }

    const std::string& jobKey() const { return key; }
    const std::vector<PrimerPairRow>& pairs() const { return primerPairs; }

private:
    std::string key;
    std::vector<PrimerPairRow> primerPairs;
};

std::string primerBlastResultXml(const PrimerBlastResult& result);
std::string primerBlastResultReport(const PrimerBlastResult& result);
// The forward and reverse row lines of each pair, in page order.
std::vector<std::pair<std::string, std::string>> findPrimerRowPairs(const std::string& page);
std::optional<PrimerRow> parsePrimerRow(const std::string& row);
// Never null: an empty result when the page has no pair.
std::shared_ptr<PrimerBlastResult> readPrimerBlastPage(const std::string& jobKey, const std::string& page, const std::string& basePath);

class PrimerBlastService : public BasicDeroraraduvService {
public:
    PrimerBlastService() = default;
    PrimerBlastService(std::int64_t dataSourceId, std::int64_t channelId) : BasicDeroraraduvService(dataSourceId, channelId) {}

    void submitAndPoll(const SharedDataSource& source, const ServiceParameters* parameters, const std::string& resultPath,
        const JobStateCallback& report);
    void cancel() override { cancelRequest = true; }
    void resetCancel() { cancelRequest = false; }
    std::vector<std::string> resultFileNames() const override;
    std::shared_ptr<ServiceResult> makeResult(const std::string& resultPath) const;

    // The form body from a copy of the parameters carrying the data source's primer ranges; "" when the
    // source has no sequences. std::invalid_argument for parameters of another kind.
    static std::string buildRequest(DataSource& source, const ServiceParameters* parameters);
    static std::string parseJobKey(const std::string& page);
    static std::string parseResultsJobId(const std::string& page);
    static std::string primerToolAddress();

    const std::string& jobKey() const { return key; }
    bool earlierFinished = false;

private:
    std::string postForm(const std::string& body);
    std::string getPage(const std::string& query);
    void pause();
    void writeResultFiles(const std::string& resultPath);

    std::string key;
    std::atomic<bool> cancelRequest { false };
    int waitedSeconds = 0;
};
