// The samtools workflow: an alignment (SAM, or BAM with or without an index) becomes a
// coordinate-sorted, indexed BAM in a work folder, as a step inside another runner. It writes
// into its owner's run log and waits through its owner's terminator.
//
// Files in the work folder: "out.bam" (the converted SAM), the sorted BAM under a fresh random
// name "xxx-xxxx-xxxx-xxxx.bam" and its index "<same>.bam.bai". When the work folder is the
// temporary data folder (constructor A) they go with the service.
//
// Command lines by the detected samtools version (the older form is kept for the versions it was
// written for):
//   view   view -b -S -@ N -o <work>/out.bam <in>                        all versions
//   sort   sort -@ N <bam> <base>                                        below 1.3
//          sort -@ N -o <base>.bam -T <base> <bam>                       1.3 and later
//   index  index <base>.bam                                              all versions
#pragma once

#include "BridgeGateWay/Services/Terminator.h"
#include "BridgeGateWay/Services/ToolVersion.h"
#include "Model/ServicePaths.h"
#include "Utilities/Log.h"

#include <boost/filesystem/path.hpp>

#include <string>

class SamtoolsPaths : public ServicePaths {
public:
    SamtoolsPaths(const boost::filesystem::path& resultsRoot);
    SamtoolsPaths(const boost::filesystem::path& resultsRoot, const std::string& runId);
    SamtoolsPaths(const boost::filesystem::path& resultsRoot, const std::string& runId, boost::filesystem::path workFolder);

    static boost::filesystem::path exe();
    static boost::filesystem::path bcftools_exe();
    static boost::filesystem::path vcfutils_exe();
    static bool isExeInReadweaverExternalToolsDir();

    boost::filesystem::path workFolder() const { return work; }
    boost::filesystem::path bamFile() const { return work / "out.bam"; }
    // A fresh random base name in the work folder; remembers it with ".bam" as the sorted path.
    boost::filesystem::path newBamSortedBaseFilename();
    boost::filesystem::path bamSortedFilePath() const { return sortedBam; }

private:
    boost::filesystem::path work;
    boost::filesystem::path sortedBam;
};

namespace Services {

class SamtoolsService {
public:
    // A: the work folder is the temporary data folder.
    SamtoolsService(const std::string& runId, const boost::filesystem::path& resultsRoot, HXUtilities::Log& log,
        Terminator& terminator);
    // B: the owner's work folder; the sorted BAM stays there.
    SamtoolsService(const std::string& runId, const boost::filesystem::path& resultsRoot, HXUtilities::Log& log,
        const boost::filesystem::path& workFolder, Terminator& terminator);

    void runSamtoolsWorkflow(const boost::filesystem::path& input);
    // For a SAM the owner wrote itself: the SAM and out.bam are deleted once they are used. Any
    // other input is never deleted, since it may be the only copy.
    void runSamtoolsWorkflowWithDeleteTempFiles(const boost::filesystem::path& input);

    boost::filesystem::path sortedBamPath() const { return paths.bamSortedFilePath(); }
    // Renames the sorted BAM (when there is one) to target and its index to target's name with
    // ".bam.bai"; a failing rename throws the file-system error.
    void moveSortedBamTo(const boost::filesystem::path& target) const;
    const SamtoolsCommand& command() const { return samtools; }
    boost::filesystem::path workFolder() const { return paths.workFolder(); }

    static bool isBamFile(const boost::filesystem::path& path);
    static bool isSamFile(const boost::filesystem::path& path);
    static bool hasNeighboringIndexFile(const boost::filesystem::path& bam);
    // The index beside bam: x.bam.bai, else x.bai; empty when neither exists.
    static boost::filesystem::path neighboringIndexFile(const boost::filesystem::path& bam);

    void copyBamAndIndexFileToTempFolder(const boost::filesystem::path& input);
    boost::filesystem::path samToBam();
    boost::filesystem::path sortBam();
    boost::filesystem::path indexBam();

    process::args sortArguments(const boost::filesystem::path& bam, const boost::filesystem::path& base) const;

private:
    SamtoolsCommand samtools;
    SamtoolsPaths paths;
    bool converted = false;
    HXUtilities::Log& log;
    boost::filesystem::path inputPath;
    Terminator& terminator;
};

} // namespace Services
