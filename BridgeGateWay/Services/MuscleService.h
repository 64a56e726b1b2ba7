// A MUSCLE multiple alignment: the caller's FASTA text is written to "input.fasta" in the results
// folder <root>/MUSCLE/Run<id>, MUSCLE writes "alignment.afa" there (its guide trees go to
// "alignment.ph", its own log is appended to "MUSCLE.log"), and the aligned text goes to the
// result callback from a read-only mapping, without a copy.
//
// The executable is "muscle" in the tool root; Debian's MUSCLE 3 is "muscle3", which is taken
// when the tool root holds it. MUSCLE 5 no longer reads the version 3 options: from version 5 on
// the run is "-align <input> -output <alignment>".
#pragma once

#include "BridgeGateWay/Services/DecimalVersion.h"
#include "BridgeGateWay/Services/Launcher.h"
#include "BridgeGateWay/Services/RunnerStep.h"
#include "Model/ServicePaths.h"
#include "Utilities/Log.h"

#include <boost/range/iterator_range.hpp>

#include <functional>

class MusclePaths : public ServicePaths {
public:
    explicit MusclePaths(const boost::filesystem::path& resultsRoot) : ServicePaths("MUSCLE", resultsRoot, CreateResultsDirectory) { }
    static boost::filesystem::path exe();
};

// MUSCLE run with "-version" prints "MUSCLE v3.8.1551 by ..."; at least 3.8.31.
class MuscleVersion {
public:
    MuscleVersion();
    static std::string args() { return "-version"; }
    static Services::DecimalVersion::Version supported() { return { 3, 8, 31 }; }
    const Services::DecimalVersion& version() const { return detected; }

private:
    Services::DecimalVersion detected;
};

class MuscleService {
public:
    using CharRange = boost::iterator_range<const char*>;
    using ResultCallback = std::function<void(const char*, const char*, const char*)>;

    explicit MuscleService(const boost::filesystem::path& resultsRoot);

    // The argument text is not used: MUSCLE runs with its fixed options.
    void run(CharRange sequences, CharRange argumentText, ResultCallback callback);
    static void cancel();
    static void verifyAvailable() { MuscleVersion check; }
    static Services::Terminator& terminator();

    boost::filesystem::path dataPath(const std::string& name) const { return paths.dataDir() / name; }
    boost::filesystem::path resultPath(const std::string& name) const { return paths.resultsDir() / name; }
    boost::filesystem::path inputPath() const { return resultPath("input.fasta"); }
    boost::filesystem::path alignmentPath() const { return resultPath("alignment.afa"); }
    void writeInputFile(CharRange sequences);
    void runAlignment(CharRange argumentText);
    Services::process::args alignmentArgs(CharRange argumentText) const;
    void invokeCallback(const ResultCallback& callback);

private:
    Services::TerminatorEnrollment enrollment;
    MuscleVersion version;
    MusclePaths paths;
    HXUtilities::Log log;
};
