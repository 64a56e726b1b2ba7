// Local BLAST+: finding an installation's programs and databases, the local search job (blastn once,
// writing an archive, then blast_formatter three times: HTML, XML, text), and its result.
//
// Result files of a job, in the session's Results folder under the job id text: .log (the run log,
// with everything blastn prints), .asn (blastn -outfmt 11), .html, .xml (-outfmt 5), .txt (-outfmt 0).
// Every program runs in the session folder with relative paths, so no absolute path with blanks
// reaches it.
#pragma once

#include "DeroraraduvGUI/Searches/ChildProcess.h"
#include "DeroraraduvGUI/Sessions/BasicDeroraraduvService.h"
#include "DeroraraduvGUI/Sessions/DataSource.h"
#include "DeroraraduvGUI/Sessions/ServiceParameters.h"
#include "DeroraraduvGUI/Sessions/SessionLocations.h"

#include <memory>
#include <string>
#include <vector>

namespace HXUtilities {
class Log;
}

std::string defaultLocalBlastBinFolder();
std::string usrLocalFolder();
// The folder holding blastn: folder/ or folder/bin/, else the default folder.
std::string localBlastBinFolder(const std::string& folder);
std::string quotedBlastnPath(const std::string& folder);
std::string blastFormatterPath(const std::string& folder);
std::string blastdbcmdPath(const std::string& folder);
// The nucleotide databases on blastdbcmd's search path, in search-path order.
std::vector<std::string> localBlastDatabaseNames(const std::string& folder);
// The name of a "-list_outfmt %p|%f" line: the file name of the path of a Nucleotide line, else "".
std::string databaseNameFromListLine(const std::string& line);
std::vector<std::string> parseDatabaseList(const std::string& output);
std::vector<std::string> splitSearchPath(const std::string& text);

class LocalBlastService : public BasicDeroraraduvService {
public:
    LocalBlastService() = default;
    LocalBlastService(std::int64_t dataSourceId, std::int64_t channelId) : BasicDeroraraduvService(dataSourceId, channelId) {}

    void executeJob(const SharedSessionLocations& locations, const SharedDataSource& source, const ServiceParameters* parameters,
        const std::string& jobPath, const JobStateCallback& report);

    void cancel() override { guard.cancel(); }
    std::vector<std::string> resultFileNames() const override;
    void resetProcessGuard() { guard.reset(); }

    static Services::ArgumentList blastnArguments(const LocalBlastJobFiles& files, const LocalBlastServiceParameters& parameters);
    static Services::ArgumentList formatterArguments(const LocalBlastJobFiles& files, const std::string& format, bool html);

    bool earlierFinished = false;

private:
    void run(const SharedSessionLocations& locations, const SharedDataSource& source, const std::string& jobPath,
        const LocalBlastServiceParameters& parameters, const JobStateCallback& report);
    // Failed, Cancelled, or Pending when the run goes on.
    State runFormatter(const LocalBlastJobFiles& files, const Services::ArgumentList& arguments, HXUtilities::Log& log,
        const JobStateCallback& report);

    ChildProcessGuard guard;
};

class LocalBlastResult : public ServiceResult {
public:
    explicit LocalBlastResult(std::string basePath) : ServiceResult(std::move(basePath)) {}
    std::wstring resultUrl() const override;
    std::string xmlText() const override;
    std::string plainText() const override;
};

std::shared_ptr<ServiceResult> makeLocalBlastResult(const std::string& basePath);
