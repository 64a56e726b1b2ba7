// A Velvet de novo assembly: velveth then velvetg in the results folder <root>/Velvet/Run<id>, and
// the contigs ("contigs.fa") handed to the caller's callback as a read-only mapping, without a
// copy. The AMOS file "velvet_asm.afg" there is what Tablet opens.
#pragma once

#include "BridgeGateWay/Services/DecimalVersion.h"
#include "BridgeGateWay/Services/ExeArgs.h"
#include "BridgeGateWay/Services/Launcher.h"
#include "BridgeGateWay/Services/Terminator.h"
#include "Model/ServicePaths.h"
#include "BridgeGateWay/Services/RunnerStep.h"
#include "Utilities/Log.h"

#include <boost/filesystem/path.hpp>

#include <functional>
#include <optional>
#include <string>
#include <vector>

// Describes one Velvet run: where its files lie, which velvetg is installed, and the service that
// executes it. The service owns a version check, a paths object, the user's arguments and a log,
// and its constructor readies all of them before run() is called. run() executes velveth, velvetg
// and the callback in that order, while the static members work without a run object. Cancelling
// goes through a terminator shared by tool kind, not through one particular object.
class VelvetPaths : public ServicePaths {
public:
    VelvetPaths(const boost::filesystem::path& firstReads, const boost::filesystem::path& secondReads, bool paired,
        const boost::filesystem::path& root, const std::string& runId);

    const boost::filesystem::path& firstReadsFile() const { return firstReads; }
    const boost::filesystem::path& secondReadsFile() const { return secondReads; }
    // An empty path is the mark for "no second file"; the optional argument and the paired test
    // both depend on it.
    bool hasReads2() const { return !secondReads.empty(); }
    // A second file makes the run paired even when the flag is false. The flag therefore matters
    // just for a single file, where true means that the mates alternate inside it.
    bool isPaired() const { return paired || hasReads2(); }
    Services::process::arg firstReadsFileArg() const { return firstReads; }
    std::optional<Services::process::arg> secondReadsFileArg() const;
    Services::process::arg shortArg() const { return isPaired() ? "-shortPaired" : "-short"; }
    std::optional<Services::process::arg> interleavedArg() const;

    static bool isPackagedPath(const boost::filesystem::path& runFolder);
    static bool isExeInReadweaverExternalToolsDir();
    static boost::filesystem::path velvetg_exe();
    static boost::filesystem::path velveth_exe();
    static boost::filesystem::path userConfig() { return ServicePaths::userConfig("Velvet"); }
    static boost::filesystem::path defaultConfig() { return ServicePaths::defaultConfig("Velvet"); }

private:
    boost::filesystem::path firstReads;
    boost::filesystem::path secondReads;
    bool paired;
};

// velvetg's version from its usage on standard output ("Version 1.2.09"), at least 1.2.7;
// UnsupportedVersion or ExternalProcessNotFound otherwise.
class VelvetVersion {
public:
    VelvetVersion();
    static std::string args() { return ""; }
    // The minimum handed to the version parser. Parts compare as numbers, so 1.2.09 counts as
    // 1.2.9 and passes against 1.2.7.
    static Services::DecimalVersion::Version supported() { return { 1, 2, 7 }; }
    const Services::DecimalVersion& version() const { return detected; }

private:
    Services::DecimalVersion detected;
};

class VelvetService {
public:
    // contigs begin, contigs end (both null for an empty file), run key.
    using ResultCallback = std::function<void(const char*, const char*, const char*)>;

    VelvetService(const boost::filesystem::path& firstReads, const boost::filesystem::path& secondReads, ExeArgs userArguments,
        bool paired, int hashLength, bool strandSpecific, const boost::filesystem::path& root, const std::string& runId,
        const std::string& description);
    // Copying is refused, so two objects can't share one enrollment, run folder and log.
    VelvetService(const VelvetService&) = delete;
    VelvetService& operator=(const VelvetService&) = delete;

    void run(ResultCallback callback);
    // Static, so another thread can stop a run without holding the service object that is
    // executing it.
    static void cancel();
    static void verifyAvailable();
    static std::vector<boost::filesystem::path> tabletArgs(const boost::filesystem::path& runFolder);
    static Services::Terminator& terminator();

    Services::process::args velvethArgs() const;
    Services::process::args velvetgArgs() const;
    std::optional<Services::process::arg> strandSpecificArg() const;
    void runVelveth() const;
    void runVelvetg() const;
    void invokeCallback(ResultCallback callback) const;
    boost::filesystem::path alignmentPath() const { return paths.resultPath("contigs.fa"); }
    boost::filesystem::path resultsDir() const { return paths.resultsDir(); }
    boost::filesystem::path dataDir() const { return paths.dataDir(); }
    int hashLength() const { return hash; }
    bool isStrandSpecific() const { return strandSpecific; }

private:
    // Keep this order: the enrollment exists before the version probe, the probe precedes the
    // paths that create the folder, and the log follows the paths whose location it uses.
    // Destruction runs in reverse, so the enrollment outlasts the log.
    Services::TerminatorEnrollment enrollment;
    VelvetVersion version;
    VelvetPaths paths;
    ExeArgs userArguments;
    // Passed to velveth as the k-mer length, straight after the folder, with no range check in
    // this class.
    int hash;
    bool strandSpecific;
    // Mutable because the const step functions and the const callback hand-over write to it.
    mutable HXUtilities::Log log;
};
