// Variant calling with samtools, bcftools and vcfutils.
#include "BridgeGateWay/Services/VariantCallingService.h"

#include "BridgeGateWay/Services/Echo.h"
#include "BridgeGateWay/Services/Exceptions.h"
#include "BridgeGateWay/Services/ToolProbe.h"
#include "Utilities/Paths.h"

#include <boost/filesystem/operations.hpp>

namespace fs = boost::filesystem;

namespace {

fs::path madePrivate(const fs::path& folder)
{
    // Replaces the whole mode with owner-only access (0700), since the folder holds intermediate
    // data.
    fs::permissions(folder, fs::owner_all);
    return folder;
}

} // namespace

Services::Terminator& VariantCallingWithSamtoolsService::terminator()
{
    return Services::toolTerminator(Services::ToolKind::VariantCallingWithSamtools);
}

// Both tools are started here to read their versions, so a missing samtools or bcftools, or a
// samtools that is too old, throws before run() is reached. The first and last arguments are
// unused; run ids are generated instead. An input without a folder, such as "reads.sam", puts log
// and results in ".".
VariantCallingWithSamtoolsService::VariantCallingWithSamtoolsService(const std::string&, const std::string& summary,
    const fs::path& input, const fs::path& reference, const std::string& minimumDepth, const std::string& maximumDepth,
    const std::string& minimumAlternateReads, const fs::path&)
    : enrollment(terminator())
    , input(input)
    , reference(reference)
    , minimumDepth(minimumDepth)
    , maximumDepth(maximumDepth)
    , minimumAlternateReads(minimumAlternateReads)
    , outputFolder(input.parent_path().empty() ? fs::path(".") : input.parent_path())
    , samtools(SamtoolsPaths::exe(), Services::SamtoolsCommand::supportedVersion())
    , bcftoolsVersion(detectBcftoolsVersion(SamtoolsPaths::bcftools_exe()))
    , log(outputFolder / "VariantCalling.log")
    , workflow(ServicePaths::makeRunId(), outputFolder, log, terminator())
    , intermediates(fs::path(), ServicePaths::makeRunId())
{
    madePrivate(workflow.workFolder());
    madePrivate(intermediates.dataDir());
    log << "\n" << "Variant Calling using SAMtools" << "\n" << "Using SAMtools version " << '"'
        << samtools.detectedVersionString() << '"' << "." << "\n" << summary << "\n";
}

Services::DecimalVersion::Version VariantCallingWithSamtoolsService::detectBcftoolsVersion(const fs::path& exe)
{
    std::string output;
    try {
        output = Services::readToolOutput(exe, {}, Services::ProbedStream::StandardError);
    } catch (const Services::ExternalProcessNotFound&) {
        throw Services::SamToolsExternalProcessNotFound();
    }
    const std::size_t label = output.find("Version: ");
    // Unlike an unreadable samtools version, a missing label does not throw; it reads as 0.0.0 and
    // the run goes on.
    if (label == std::string::npos)
        return { 0, 0, 0 };
    // 9 is the length of "Version: ". Without a line feed the count becomes huge and substr stops
    // at the end of the text.
    return Services::DecimalVersion::parse(output.substr(label + 9, output.find('\n', label) - label - 9));
}

// For "reads.bam" tries reads.vcf, then reads.1.vcf, reads.2.vcf and so on beside the input.
// symlink_status does not follow links, so a dangling link counts as a taken name.
fs::path VariantCallingWithSamtoolsService::freeVcfPath(const fs::path& input)
{
    const fs::path folder = input.parent_path();
    const std::string stem = input.stem().string();
    fs::path candidate = folder / (stem + ".vcf");
    for (int number = 1; fs::exists(fs::symlink_status(candidate)); ++number)
        candidate = folder / (stem + "." + std::to_string(number) + ".vcf");
    return candidate;
}

fs::path VariantCallingWithSamtoolsService::vcfutilsScript()
{
    // Debian installs the script with bcftools in the tool root rather than in /usr/local/bin.
    const auto packaged = ServicePaths::asPerlScript(SamtoolsPaths::isExeInReadweaverExternalToolsDir(), "vcfutils.pl");
    if (packaged && fs::exists(*packaged))
        return *packaged;
    return HXUtilities::Paths::posixExePath("vcfutils.pl");
}

// Prepares the sorted BAM, then calls variants on it. A cancelled run returns normally and only
// its log tells the difference.
void VariantCallingWithSamtoolsService::run()
{
    workflow.runSamtoolsWorkflow(input);
    // checkedWait does not throw for a cancelled run, so the flag must be asked; otherwise variant
    // calling would start on a missing or partial BAM.
    if (terminator().isCanceled()) {
        intermediates.canceled();
        log.canceled();
        return;
    }
    try {
        runVariantCalling();
    } catch (const Services::ExternalProcessNotFound&) {
        throw Services::SamToolsExternalProcessNotFound();
    }
    if (terminator().isCanceled()) {
        // The killed steps left at most part of a result.
        log.canceled();
        return;
    }
    log.completed();
}

fs::path VariantCallingWithSamtoolsService::nextIntermediate(const char* pattern) const
{
    // Only makes up a name, with a random hex digit for each %; the file itself is not created.
    return fs::unique_path(intermediates.dataDir() / pattern);
}

bool VariantCallingWithSamtoolsService::step(const char* title, const fs::path& exe, const Services::process::args& arguments,
    const fs::path& output)
{
    log << HXUtilities::Log::Header(title);
    return Services::runLoggedStep(log, terminator(), { exe, arguments, outputFolder, output, false });
}

// Four steps, each reading the file the one before wrote: pileup, variant calling, conversion to
// text, filter. vcfResult is set only after the filter succeeded.
void VariantCallingWithSamtoolsService::runVariantCalling()
{
    const fs::path bam = workflow.sortedBamPath();
    const fs::path first = nextIntermediate("step1%%%-%%%%-%%%%-%%%%.out");
    // The choice needs both versions: samtools 0.1.19 takes the first form; samtools 1.9.0 with
    // bcftools 1.9.0 the second; samtools 1.3.1 with bcftools 1.3.1 the third. Each form asks for
    // per-sample depth.
    if (!samtools.isHtslibGeneration())
        step("Step 1", samtools.exe(), { "mpileup", "-uD", "-f", reference, bam }, first);
    else if (Services::DecimalVersion::isSupported(bcftoolsVersion, { 1, 6, 0 }))
        step("Step 1", SamtoolsPaths::bcftools_exe(), { "mpileup", "-Ou", "-a", "FORMAT/DP", "-f", reference, bam }, first);
    else
        step("Step 1", samtools.exe(), { "mpileup", "-u", "-t", "DP", "-f", reference, bam }, first);

    const fs::path second = nextIntermediate("step2%%%-%%%%-%%%%-%%%%.out");
    // Here the bcftools version alone decides. In the old generation "view" did the calling; later
    // it only converts, and "call" took over. Both forms keep variant sites only and write BCF.
    if (!Services::DecimalVersion::isSupported(bcftoolsVersion, { 1, 0, 0 }))
        step("Step 2", SamtoolsPaths::bcftools_exe(), { "view", "-bvcg", first }, second);
    else
        step("Step 2", SamtoolsPaths::bcftools_exe(), { "call", "-c", "-v", "-Ob", first }, second);

    const fs::path third = nextIntermediate("step3%%%-%%%%-%%%%-%%%%.out");
    // Without an output type option view writes plain VCF, the text form that the filter script
    // reads; step 2 left binary BCF.
    step("Step 3", SamtoolsPaths::bcftools_exe(), { "view", second }, third);

    // The filter writes into the private folder; only a finished result is copied beside the
    // input, under a name nothing else holds.
    const fs::path filtered = nextIntermediate("step4%%%-%%%%-%%%%-%%%%.vcf");
    Services::process::args filter;
    // Outside the external tools folder the script's path has to come first, ahead of "varFilter".
    if (!SamtoolsPaths::isExeInReadweaverExternalToolsDir())
        filter += vcfutilsScript();
    // Each flag and its value form a single argument: a minimum depth of "10" becomes "-d10".
    filter += { "varFilter", "-d" + minimumDepth, "-D" + maximumDepth, "-a" + minimumAlternateReads, third };
    if (!step("Step 4", SamtoolsPaths::vcfutils_exe(), filter, filtered) || terminator().isCanceled())
        return;
    vcfResult = freeVcfPath(input);
    // The name was free a moment ago; should something take it in between, the copy throws instead
    // of overwriting it.
    fs::copy_file(filtered, vcfResult, fs::copy_option::fail_if_exists);
}

// The terminator is shared by kind, so this stops every enrolled variant calling run in the
// process, not just this object's.
void VariantCallingWithSamtoolsService::cancel() { terminator().cancel(); }

// Probes samtools alone and throws when it is missing or too old; bcftools is first started by the
// constructor.
void VariantCallingWithSamtoolsService::verifyAvailable()
{
    Services::SamtoolsCommand::validate(Services::SamtoolsCommand::supportedVersion(),
        Services::SamtoolsCommand::detectVersion(SamtoolsPaths::exe()));
}
