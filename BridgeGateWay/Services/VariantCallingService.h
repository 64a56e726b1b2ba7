// Variant calling of an alignment against a reference: the samtools workflow makes a sorted,
// indexed BAM, then pileup, calling, conversion to VCF text and vcfutils' varFilter write
// "<input name>.vcf" beside the input, with the run log "VariantCalling.log".
//
// Every run works in private folders of its own (mode 0700, random names) in the temporary
// folder, so no other run's files and nothing at a fixed shared path is touched or removed. An
// existing VCF is never overwritten: the result then gets the first free name "<name>.1.vcf",
// "<name>.2.vcf", ...; an existing log is moved aside by the log itself. A cancelled run leaves no
// VCF and its log is marked cancelled, never completed.
//
// Command lines by detected version (the older forms are kept for the versions they were written
// for):
//   step 1  samtools < 1.0:   samtools mpileup -uD -f <ref> <bam>
//           bcftools >= 1.6:  bcftools mpileup -Ou -a FORMAT/DP -f <ref> <bam>
//           otherwise:        samtools mpileup -u -t DP -f <ref> <bam>
//   step 2  bcftools < 1.0:   bcftools view -bvcg <step1>
//           otherwise:        bcftools call -c -v -Ob <step1>
//   step 3  bcftools view <step2>                                     all versions
//   step 4  perl <vcfutils.pl> varFilter -d<min> -D<max> -a<alt> <step3>    all versions
#pragma once

#include "BridgeGateWay/Services/DecimalVersion.h"
#include "BridgeGateWay/Services/RunnerStep.h"
#include "BridgeGateWay/Services/SamtoolsService.h"
#include "BridgeGateWay/Services/ToolVersion.h"
#include "Utilities/Log.h"

#include <boost/filesystem/path.hpp>

#include <string>

class VariantCallingWithSamtoolsService {
public:
    VariantCallingWithSamtoolsService(const std::string& ignoredText, const std::string& summary,
        const boost::filesystem::path& input, const boost::filesystem::path& reference, const std::string& minimumDepth,
        const std::string& maximumDepth, const std::string& minimumAlternateReads, const boost::filesystem::path& ignoredPath);

    void run();
    void runVariantCalling();
    static void cancel();
    static void verifyAvailable();
    static Services::Terminator& terminator();

    // Where the result goes: <folder>/<input stem>.vcf, or the first free numbered name.
    boost::filesystem::path vcfPath() const { return vcfResult; }
    static boost::filesystem::path freeVcfPath(const boost::filesystem::path& input);
    static boost::filesystem::path vcfutilsScript();
    static Services::DecimalVersion::Version detectBcftoolsVersion(const boost::filesystem::path& exe);

private:
    boost::filesystem::path nextIntermediate(const char* pattern) const;
    // Returns false when the step was not started because the run is cancelled.
    bool step(const char* title, const boost::filesystem::path& exe, const Services::process::args& arguments,
        const boost::filesystem::path& output);

    Services::TerminatorEnrollment enrollment;
    boost::filesystem::path input;
    boost::filesystem::path reference;
    std::string minimumDepth;
    std::string maximumDepth;
    std::string minimumAlternateReads;
    boost::filesystem::path outputFolder;
    Services::SamtoolsCommand samtools;
    // bcftools prints two numbers ("Version: 1.16"), which the three-number samtools grammar
    // refuses; its version is read as a dotted number after the label.
    Services::DecimalVersion::Version bcftoolsVersion;
    HXUtilities::Log log;
    Services::SamtoolsService workflow;
    SamtoolsPaths intermediates;
    boost::filesystem::path vcfResult;
};
