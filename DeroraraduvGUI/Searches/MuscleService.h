// A MUSCLE job: aligns the sequences of a group data source with MUSCLE 3 run in the session's Results
// folder, leaving J.afa (aligned FASTA), J.html, J.ph (guide tree, Newick) and J.log (the run log, to
// which MUSCLE appends its own log) for the job id text J; and its result, which reads them back.
//
// The program is a setting: MusclePaths::exe() is $ZERODIVOVAV_MUSCLE when set, else the "MusclePath"
// setting of the program's settings store, else /usr/bin/muscle3 (where Debian installs MUSCLE 3).
#pragma once

#include "DeroraraduvGUI/Searches/ChildProcess.h"
#include "DeroraraduvGUI/Sessions/BasicDeroraraduvService.h"
#include "DeroraraduvGUI/Sessions/DataSource.h"
#include "DeroraraduvGUI/Sessions/ServiceParameters.h"
#include "DeroraraduvGUI/Sessions/SessionLocations.h"

#include <memory>
#include <string>

struct MusclePaths {
    static std::string exe();
};

struct MuscleJobPaths {
    SharedSessionLocations locations;
    std::string resultsFolder;
    std::string inputLocation;
    std::string jobName;

    std::string fileName(const char* extension) const;
    // "../Temp/<input file name>": the input as seen from the Results folder.
    std::string inputPath() const;
};

class MuscleService : public BasicDeroraraduvService {
public:
    MuscleService() = default;
    MuscleService(std::int64_t dataSourceId, std::int64_t channelId) : BasicDeroraraduvService(dataSourceId, channelId) {}

    void executeJob(const SharedSessionLocations& locations, const SharedDataSource& source, const ServiceParameters* parameters,
        const std::string& resultPath, const JobStateCallback& report);
    void cancel() override { guard.cancel(); }
    std::vector<std::string> resultFileNames() const override;
    void resetProcessGuard() { guard.reset(); }

    static Services::ArgumentList arguments(const MuscleJobPaths& paths, const ServiceParameters* parameters);

    bool earlierFinished = false;

private:
    void runAlignmentJob(const MuscleJobPaths& paths, const ServiceParameters* parameters, const JobStateCallback& report);

    ChildProcessGuard guard;
    std::string lastResultPath;
};

class MuscleResult : public ServiceResult {
public:
    MuscleResult() : ServiceResult(std::string()) {}
    MuscleResult(std::string basePath, const ServiceItemColor& color) : ServiceResult(std::string()), base(std::move(basePath)), color(color) {}

    std::wstring resultUrl() const override;
    std::string logText() const override;
    // One line per aligned sequence: its name padded to the longest name + 1, then its letters with
    // every gap character as "-".
    std::string alignedSequences() const override;
    std::string treePageHtml(bool circular, const std::shared_ptr<DataSource>& source) const override;
    // The tree page: our own Newick drawing script on Raphael, or the page saying there is no tree.
    std::string treePage(bool circular, std::uint64_t sequenceCount) const;

    bool isEmpty() const { return base.empty(); }
    const std::string& basePath() const { return base; }
    std::string alignmentPath() const;
    std::string logPath() const;
    std::string htmlPath() const;
    std::string treePath() const;

private:
    std::string base;
    ServiceItemColor color;
};

std::shared_ptr<ServiceResult> makeMuscleResult(const std::string& basePath, const ServiceItemColor& color);
