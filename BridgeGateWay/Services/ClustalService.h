// A ClustalW multiple alignment: the caller's FASTA text is written to "input.fasta" in the
// results folder <root>/Clustal/Run<id>, ClustalW writes "alignment.fasta" there, and the aligned
// text goes to the result callback from a read-only mapping, without a copy.
//
// The executable is clustalw2 in the tool root; Debian calls it clustalw, which is taken when the
// tool root has no clustalw2.
#pragma once

#include "BridgeGateWay/Services/DecimalVersion.h"
#include "BridgeGateWay/Services/Launcher.h"
#include "BridgeGateWay/Services/RunnerStep.h"
#include "Model/ServicePaths.h"
#include "Utilities/Log.h"

#include <boost/range/iterator_range.hpp>

#include <functional>
#include <string>

class ClustalPaths : public ServicePaths {
public:
    explicit ClustalPaths(const boost::filesystem::path& resultsRoot) : ServicePaths("Clustal", resultsRoot, CreateResultsDirectory) { }
    static boost::filesystem::path exe();
};

// ClustalW run with the argument "-" prints "CLUSTAL 2.1 ..."; at least 2.0.11.
class ClustalVersion {
public:
    ClustalVersion();
    static std::string args() { return "-"; }
    static Services::DecimalVersion::Version supported() { return { 2, 0, 11 }; }
    const Services::DecimalVersion& version() const { return detected; }

private:
    Services::DecimalVersion detected;
};

class ClustalService {
public:
    using CharRange = boost::iterator_range<const char*>;
    using ResultCallback = std::function<void(const char*, const char*, const char*)>;

    explicit ClustalService(const boost::filesystem::path& resultsRoot);

    void run(CharRange sequences, CharRange argumentText, ResultCallback callback);
    static void cancel();
    static void verifyAvailable() { ClustalVersion check; }
    static Services::Terminator& terminator();

    boost::filesystem::path dataPath(const std::string& name) const { return paths.dataDir() / name; }
    boost::filesystem::path resultPath(const std::string& name) const { return paths.resultsDir() / name; }
    boost::filesystem::path inputPath() const { return resultPath("input.fasta"); }
    boost::filesystem::path alignmentPath() const { return resultPath("alignment.fasta"); }
    void writeInputFile(CharRange sequences);
    void runAlignment(CharRange argumentText);
    Services::process::args alignmentArgs(CharRange argumentText) const;
    static Services::process::args userArgs(CharRange argumentText);
    void invokeCallback(const ResultCallback& callback);

private:
    Services::TerminatorEnrollment enrollment;
    ClustalVersion version;
    ClustalPaths paths;
    HXUtilities::Log log;
};
