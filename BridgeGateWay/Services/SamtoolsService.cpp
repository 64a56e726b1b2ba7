// The samtools SAM-to-sorted-BAM workflow.
#include "BridgeGateWay/Services/SamtoolsService.h"

#include "BridgeGateWay/Services/RunnerStep.h"
#include "Utilities/ProcessorCount.h"

#include <boost/algorithm/string/predicate.hpp>
#include <boost/filesystem/operations.hpp>

namespace fs = boost::filesystem;

// Turns a SAM or BAM file into a sorted, indexed BAM by running samtools view, sort and index in
// that order. SamtoolsPaths supplies the executables and the work folder, and the service carries
// the input path and the converted flag from step to step. A BAM that already has an index beside
// it is only copied under a fresh name. Each step can find the run cancelled, in which case it
// marks paths and log and returns an empty path.
SamtoolsPaths::SamtoolsPaths(const fs::path& resultsRoot)
    : ServicePaths("samtools", resultsRoot, NoResultsDirectory)
    , work(dataDir())
{
}

SamtoolsPaths::SamtoolsPaths(const fs::path& resultsRoot, const std::string& runId)
    : ServicePaths("samtools", resultsRoot, runId, NoResultsDirectory)
    , work(dataDir())
{
}

SamtoolsPaths::SamtoolsPaths(const fs::path& resultsRoot, const std::string& runId, fs::path workFolder)
    : ServicePaths("samtools", resultsRoot, runId, NoResultsDirectory)
    , work(std::move(workFolder))
{
}

bool SamtoolsPaths::isExeInReadweaverExternalToolsDir()
{
    return ServicePaths::isExeInReadweaverExternalToolsDir("samtools", "samtools");
}

fs::path SamtoolsPaths::exe() { return ServicePaths::exe(isExeInReadweaverExternalToolsDir(), "samtools", "samtools"); }
// bcftools and vcfutils.pl follow the answer found for samtools itself, so the three are looked up
// on the same terms.
fs::path SamtoolsPaths::bcftools_exe() { return ServicePaths::exe(isExeInReadweaverExternalToolsDir(), "samtools", "bcftools"); }
fs::path SamtoolsPaths::vcfutils_exe() { return ServicePaths::exeOrPerl(isExeInReadweaverExternalToolsDir(), "samtools", "vcfutils.pl"); }

// Fills the pattern with random hexadecimal digits and records the matching ".bam" name in
// sortedBam. The returned base has no extension because sort also needs it as a prefix. Each call
// picks a new name, so it belongs once in a run, before anything uses the sorted file's path.
fs::path SamtoolsPaths::newBamSortedBaseFilename()
{
    const fs::path base = fs::unique_path(work / "%%%-%%%%-%%%%-%%%%");
    sortedBam = base.string() + ".bam";
    return base;
}

namespace Services {

namespace {

std::string processorCount() { return std::to_string(HXUtilities::physicalProcessorCount()); }

// Compares without regard to case and looks only at the last extension: "x.BAM" is a BAM file,
// "x.bam.gz" is not.
bool hasExtension(const fs::path& path, const char* extension)
{
    return boost::algorithm::iequals(path.extension().string(), extension);
}

// Replaces the last extension, so "run.bam" with ".bam.bai" gives "run.bam.bai". The path is taken
// by value and the caller's copy stays as it was.
fs::path withExtension(fs::path path, const char* extension) { return path.replace_extension(extension); }

void removeIfPresent(const fs::path& path)
{
    boost::system::error_code ignored;
    if (!path.empty())
        fs::remove(path, ignored);
}

} // namespace

SamtoolsService::SamtoolsService(const std::string& runId, const fs::path& resultsRoot, HXUtilities::Log& log,
    Terminator& terminator)
    : samtools(SamtoolsPaths::exe(), SamtoolsCommand::supportedVersion())
    , paths(resultsRoot, runId)
    , log(log)
    , terminator(terminator)
{
}

SamtoolsService::SamtoolsService(const std::string& runId, const fs::path& resultsRoot, HXUtilities::Log& log,
    const fs::path& workFolder, Terminator& terminator)
    : samtools(SamtoolsPaths::exe(), SamtoolsCommand::supportedVersion())
    , paths(resultsRoot, runId, workFolder)
    , log(log)
    , terminator(terminator)
{
}

bool SamtoolsService::isBamFile(const fs::path& path) { return hasExtension(path, ".bam"); }
bool SamtoolsService::isSamFile(const fs::path& path) { return hasExtension(path, ".sam"); }

// For "reads.bam" this looks for "reads.bam.bai" and then "reads.bai"; the first one found wins,
// and an empty path means there is none.
fs::path SamtoolsService::neighboringIndexFile(const fs::path& bam)
{
    const fs::path first = withExtension(bam, ".bam.bai");
    if (fs::exists(first))
        return first;
    const fs::path second = withExtension(bam, ".bai");
    if (fs::exists(second))
        return second;
    return {};
}

bool SamtoolsService::hasNeighboringIndexFile(const fs::path& bam) { return !neighboringIndexFile(bam).empty(); }

void SamtoolsService::runSamtoolsWorkflow(const fs::path& input)
{
    // The later steps read the input from this member, so it must be set before they run.
    inputPath = input;
    if (isBamFile(input) && hasNeighboringIndexFile(input)) {
        copyBamAndIndexFileToTempFolder(input);
        return;
    }
    samToBam();
    sortBam();
    indexBam();
}

void SamtoolsService::runSamtoolsWorkflowWithDeleteTempFiles(const fs::path& input)
{
    inputPath = input;
    if (isBamFile(input) && hasNeighboringIndexFile(input)) {
        copyBamAndIndexFileToTempFolder(input);
        return;
    }
    const fs::path convertedBam = samToBam();
    if (converted)
        removeIfPresent(input);
    sortBam();
    // Must follow the sort, which reads this file. For a BAM input samToBam returned an empty
    // path, so nothing is removed here and the user's file stays.
    removeIfPresent(convertedBam);
    indexBam();
}

void SamtoolsService::moveSortedBamTo(const fs::path& target) const
{
    const fs::path sorted = sortedBamPath();
    if (sorted.empty())
        return;
    // A rename cannot cross file systems, so the target must be on the same one as the work
    // folder; otherwise this throws.
    if (fs::exists(sorted))
        fs::rename(sorted, target);
    const fs::path index = withExtension(sorted, ".bam.bai");
    if (fs::exists(index))
        fs::rename(index, withExtension(target, ".bam.bai"));
}

void SamtoolsService::copyBamAndIndexFileToTempFolder(const fs::path& input)
{
    const fs::path index = neighboringIndexFile(input);
    if (index.empty() || !fs::exists(input))
        return;
    // Must come first, because it sets the name that both copies below are written to.
    paths.newBamSortedBaseFilename();
    fs::copy_file(input, paths.bamSortedFilePath(), fs::copy_option::overwrite_if_exists);
    // Either index form is stored under the longer one, so a "reads.bai" ends up as the new base
    // plus ".bam.bai".
    fs::copy_file(index, withExtension(paths.bamSortedFilePath(), ".bam.bai"), fs::copy_option::overwrite_if_exists);
}

fs::path SamtoolsService::samToBam()
{
    // Any input without a .sam extension passes unconverted, and sortBam then reads it directly.
    if (!isSamFile(inputPath))
        return {};
    // Tells sortBam to read the converted file instead of the input.
    converted = true;
    log << HXUtilities::Log::Header("Converting SAM to BAM");
    // "-S" declares SAM input, "-b" asks for BAM output and "-@" sets the thread count.
    const process::args arguments { "view", "-b", "-S", "-@", processorCount(), "-o", paths.bamFile(), inputPath };
    if (!runLoggedStep(log, terminator, { samtools.exe(), arguments, {}, {}, false })) {
        paths.canceled();
        log.canceled();
        return {};
    }
    return paths.bamFile();
}

// Newer samtools takes the output file with "-o" and a prefix for temporary files with "-T"; the
// older form takes a bare prefix and appends ".bam" itself. Both leave the result at base plus
// ".bam", the name already recorded in sortedBam.
process::args SamtoolsService::sortArguments(const fs::path& bam, const fs::path& base) const
{
    if (samtools.sortNeedsOutputOption())
        return { "sort", "-@", processorCount(), "-o", base.string() + ".bam", "-T", base, bam };
    return { "sort", "-@", processorCount(), bam, base };
}

fs::path SamtoolsService::sortBam()
{
    log << HXUtilities::Log::Header("Sort BAM");
    const fs::path bam = converted ? paths.bamFile() : inputPath;
    const fs::path base = paths.newBamSortedBaseFilename();
    if (!runLoggedStep(log, terminator, { samtools.exe(), sortArguments(bam, base), {}, {}, false })) {
        paths.canceled();
        log.canceled();
        return {};
    }
    return paths.bamSortedFilePath();
}

fs::path SamtoolsService::indexBam()
{
    log << HXUtilities::Log::Header("Index BAM");
    const process::args arguments { "index", paths.bamSortedFilePath() };
    if (!runLoggedStep(log, terminator, { samtools.exe(), arguments, {}, {}, false })) {
        paths.canceled();
        log.canceled();
        return {};
    }
    // samtools index writes its file beside the BAM under this name, which is also where
    // moveSortedBamTo looks for it.
    return withExtension(paths.bamSortedFilePath(), ".bam.bai");
}

} // namespace Services
