/*
 * Carries the choices for a run of Cufflinks, Cuffmerge, Cuffquant, Cuffdiff or Cuffnorm from the
 * stored preferences to the bridge call that starts the tool. An options object holds the choices
 * and also writes the text that describes the run. A session copies the options into its service
 * and stores them as the next defaults, and its Run then hands the service to a monitor dialog.
 * Cufflinks has its own service and session classes, while the other four tools share two
 * templates with a specialization per tool. The preference table is the state they have in common;
 * it may be null, and then reads fall back to built-in values and writes do nothing.
 */
#include "Main/ToolFrontEnds/Services/CufflinksFrontEnd.h"

#include "Main/Preferences/CentralizedPreferenceManager.h"
#include "Main/ToolFrontEnds/Bridge/BridgeCalls.h"
#include "Main/ProjectRecords/ExtendedAttributeStore.h"
#include "Main/ToolFrontEnds/Services/ServiceMonitorDialog.h"
#include "Main/ToolFrontEnds/Services/detail/ToolPreferences.h"

// The code is the index into the table, so the order of the names is part of the stored format and
// the 7 in the check must match their number. Code 2 gives "fr-secondstrand", while 7 and -1 both
// give an empty string.
std::string LibraryTypeName(std::int32_t code)
{
    static const char* const kNames[] = {"fr-unstranded", "fr-firststrand", "fr-secondstrand", "ff-unstranded",
                                         "ff-firststrand", "ff-secondstrand", "transfrags"};
    return code >= 0 && code < 7 ? kNames[code] : "";
}

std::string DispersionMethodName(std::int32_t code)
{
    // The position is the stored code: 2 gives "PerCondition". A name added here stays out of
    // reach until the limit in the check grows too.
    static const char* const kNames[] = {"Pooled", "Blind", "PerCondition", "Poisson"};
    return code >= 0 && code < 4 ? kNames[code] : "";
}

std::string NormalizationMethodName(std::int32_t code)
{
    static const char* const kNames[] = {"Geometric", "ClassicFpkm", "Quartile"};
    return code >= 0 && code < 3 ? kNames[code] : "";
}

// The five file paths share one type, so two swapped arguments still compile and send the wrong
// file to the tool.
CufflinksOptions::CufflinksOptions(const Path& inputFolder, const Path& samBamFile, const Path& gtfReferenceFile,
                                   const Path& gtfTranscriptsFile, const Path& gtfMaskFile, const Path& referenceFastaFile,
                                   std::int32_t libraryType, const ServiceSettings& settings)
    : ServiceOptions(settings, inputFolder), fSamBamFile(samBamFile), fGtfReferenceFile(gtfReferenceFile),
      fGtfTranscriptsFile(gtfTranscriptsFile), fGtfMaskFile(gtfMaskFile), fReferenceFastaFile(referenceFastaFile),
      fLibraryType(libraryType)
{
}

// The paths of the result are folders, not chosen files: the stored input folder stands in for
// every file so that a dialog can start its choosers there. Options for a real run are built with
// the constructor from the files picked.
CufflinksOptions CufflinksOptions::FromPreferences(const Path& rootFolder)
{
    const CentralizedPreferenceManager* table = ServicePreferenceTable();
    // Without a table only the folder is given here, and the other fields keep what the struct
    // itself supplies.
    const CufflinksOptionValues values = table ? table->GetCufflinksOptions() : CufflinksOptionValues{SampleDataFolderPath()};
    const Path& input = values.inputFolder;
    return CufflinksOptions(input, input, input, input, input, input, values.libraryType, ServiceSettings("Cufflinks", rootFolder));
}

// Changes the stored values only. An options object made earlier keeps its own, so call
// FromPreferences again to see the defaults.
void CufflinksOptions::ResetPreferences()
{
    if (CentralizedPreferenceManager* table = ServicePreferenceTable())
        table->ResetCufflinksOptions();
}

// Stores the input folder and the library type; the chosen files are not kept for the next run.
void CufflinksOptions::SaveAsDefaults()
{
    if (CentralizedPreferenceManager* table = ServicePreferenceTable())
        table->SetCufflinksOptions({InputFolder(), fLibraryType});
}

std::string CufflinksOptions::Describe() const
{
    // The SAM/BAM line is written even for an empty path, whereas the optional files below leave
    // no line when they were not chosen.
    std::string text = "SAM/BAM file: " + fSamBamFile.utf8() + "\n";
    if (!fGtfReferenceFile.empty())
        text += "GTF reference file: " + fGtfReferenceFile.utf8() + "\n";
    if (!fGtfTranscriptsFile.empty())
        text += "GTF transcripts file: " + fGtfTranscriptsFile.utf8() + "\n";
    if (!fGtfMaskFile.empty())
        text += "GTF mask file: " + fGtfMaskFile.utf8() + "\n";
    if (!fReferenceFastaFile.empty())
        text += "Reference FASTA file: " + fReferenceFastaFile.utf8() + "\n";
    // The label and the line break are written for a library code outside the table as well, with
    // nothing between them.
    return text + "Library type: " + LibraryTypeName(fLibraryType) + "\n";
}

void CufflinksService::VerifyAvailable()
{
    BridgeVerifyCufflinksAvailable();
}

// The guard must exist before the bridge call. End is reached only when the call returns normally;
// if it throws, the guard's destructor alone closes the scope.
void CufflinksService::Run(const ServiceDone& done)
{
    BridgeCallGuard guard;
    // The files are matched by position: alignment, GTF reference, GTF transcripts, mask, then
    // FASTA. An optional file that was not chosen goes over as an empty path.
    BridgeRnaSeqUsingCufflinks(fOptions.SamBamFile(), fOptions.GtfReferenceFile(), fOptions.GtfTranscriptsFile(), fOptions.GtfMaskFile(),
                               fOptions.ReferenceFastaFile(), fOptions.LibraryType(), fOptions.RootFolder(),
                               fOptions.GetNameWithoutPrefix(), fOptions.Describe(), done);
    guard.End();
}

// The bridge call takes no run identifier, so it cannot pick out one run among several. The
// session learns of a cancel from the monitor's result, not from here.
void CufflinksService::Cancel()
{
    BridgeCancelCufflinks();
}

void CufflinksService::CheckForFailure()
{
    ThrowBridgeFailures();
}

CufflinksSession::CufflinksSession(const CufflinksOptions& options) : fService(options)
{
    // SaveAsDefaults is not const, so it needs a copy of the caller's options. This happens before
    // the run, so the choices stay stored even if the run is cancelled or fails.
    CufflinksOptions saved = options;
    saved.SaveAsDefaults();
}

void CufflinksSession::Run(CDirectorOwner* supervisor)
{
    ServiceMonitorDialog monitor(supervisor, fService, "Analyzing");
    // A false result marks the session as cancelled, and Results then returns an empty list. If
    // RunService throws, the flag keeps its earlier value.
    fCancelled = !monitor.RunService();
}

CuffmergeOptions::CuffmergeOptions(const Path& inputFolder, const std::vector<Path>& gtfFiles, const Path& gtfReferenceFile,
                                   const Path& referenceFastaFile, const std::string& minimumIsoformFraction,
                                   const ServiceSettings& settings)
    : ServiceOptions(settings, inputFolder), fGtfFiles(gtfFiles), fGtfReferenceFile(gtfReferenceFile),
      fReferenceFastaFile(referenceFastaFile), fMinimumIsoformFraction(minimumIsoformFraction)
{
}

// The transcripts list starts empty, unlike the two reference paths, which carry the input folder.
// The fraction stays text throughout and is not parsed or range-checked here.
CuffmergeOptions CuffmergeOptions::FromPreferences(const Path& rootFolder)
{
    // An empty fraction is a choice of its own (it reaches the tool as empty text), so only a
    // fraction never stored falls back to the default.
    const CentralizedPreferenceManager* table = ServicePreferenceTable();
    const CuffmergeOptionValues values = table ? table->GetCuffmergeOptions() : CuffmergeOptionValues{SampleDataFolderPath()};
    const Path& input = values.inputFolder;
    return CuffmergeOptions(input, {}, input, input, values.minimumIsoformFraction, ServiceSettings("Cuffmerge", rootFolder));
}

void CuffmergeOptions::ResetPreferences()
{
    if (CentralizedPreferenceManager* table = ServicePreferenceTable())
        table->ResetCuffmergeOptions();
}

// The fraction is stored as it was typed, even when empty. The transcripts files and both
// references are left out.
void CuffmergeOptions::SaveAsDefaults()
{
    if (CentralizedPreferenceManager* table = ServicePreferenceTable())
        table->SetCuffmergeOptions({InputFolder(), fMinimumIsoformFraction});
}

std::string CuffmergeOptions::Describe() const
{
    // The heading is written even when the list is empty, and the files follow in the order in
    // which they are passed to the tool.
    std::string text = "GTF file(s):\n";
    for (const Path& file : fGtfFiles)
        text += file.utf8() + "\n";
    if (!fGtfReferenceFile.empty())
        text += "GTF reference file: " + fGtfReferenceFile.utf8() + "\n";
    if (!fReferenceFastaFile.empty())
        text += "Reference FASTA file: " + fReferenceFastaFile.utf8() + "\n";
    return text + "Minimum isoform fraction: " + fMinimumIsoformFraction + "\n";
}

// Takes no GTF reference file, unlike Cufflinks: the transcripts file comes straight after the
// alignment file.
CuffquantOptions::CuffquantOptions(const Path& inputFolder, const Path& samBamFile, const Path& gtfTranscriptsFile,
                                   const Path& gtfMaskFile, const Path& referenceFastaFile, std::int32_t libraryType,
                                   const ServiceSettings& settings)
    : ServiceOptions(settings, inputFolder), fSamBamFile(samBamFile), fGtfTranscriptsFile(gtfTranscriptsFile),
      fGtfMaskFile(gtfMaskFile), fReferenceFastaFile(referenceFastaFile), fLibraryType(libraryType)
{
}

void CuffquantOptions::ResetPreferences()
{
    if (CentralizedPreferenceManager* table = ServicePreferenceTable())
        table->ResetCuffquantOptions();
}

CuffquantOptions CuffquantOptions::FromPreferences(const Path& rootFolder)
{
    const CentralizedPreferenceManager* table = ServicePreferenceTable();
    // The values arrive in Cufflinks' own struct, because a folder and a library type are all that
    // is stored for Cuffquant too.
    const CufflinksOptionValues values = table ? table->GetCuffquantOptions() : CufflinksOptionValues{SampleDataFolderPath()};
    const Path& input = values.inputFolder;
    return CuffquantOptions(input, input, input, input, input, values.libraryType, ServiceSettings("Cuffquant", rootFolder));
}

void CuffquantOptions::SaveAsDefaults()
{
    if (CentralizedPreferenceManager* table = ServicePreferenceTable())
        table->SetCuffquantOptions({InputFolder(), fLibraryType});
}

std::string CuffquantOptions::Describe() const
{
    std::string text;
    // Appends to the text above by reference, so the order of the calls is the order of the lines.
    // Here an empty SAM/BAM path is skipped like the others.
    const auto line = [&](const char* label, const Path& path) {
        if (!path.empty())
            text += std::string(label) + path.utf8() + "\n";
    };
    line("SAM/BAM file: ", fSamBamFile);
    line("GTF transcripts file: ", fGtfTranscriptsFile);
    line("GTF mask file: ", fGtfMaskFile);
    line("Reference FASTA file: ", fReferenceFastaFile);
    return text + "Library type: " + LibraryTypeName(fLibraryType) + "\n";
}

namespace {

// "Condition label: A, Input file(s): a1 a2 " for each condition, one line each.
std::string DescribeConditions(const ConditionsAndReplicates& conditions)
{
    std::string text;
    for (std::size_t i = 0; i < conditions.conditionLabels.size(); ++i) {
        text += "Condition label: " + conditions.conditionLabels[i] + ", Input file(s): ";
        // The labels drive the loop, so a label without a file list still gets its line and
        // surplus file lists are ignored. Labels A and B with the single list {a1, a2} give
        // "Condition label: A, Input file(s): a1 a2 " and then "Condition label: B, Input file(s):
        // ".
        if (i < conditions.replicateFiles.size())
            for (const std::string& file : conditions.replicateFiles[i])
                text += file + " ";
        text += "\n";
    }
    return text;
}

// A line with a name from a table: no name, and no line break, for a code outside it.
std::string NamedLine(const char* label, const std::string& name)
{
    // The label is written in either case, so after an unknown code the next text continues on the
    // same line: library code 9 followed by dispersion code 0 gives "Library type: Dispersion
    // method: Pooled".
    return std::string(label) + name + (name.empty() ? "" : "\n");
}

// Turns the file names into paths while keeping the order and number of the lists, since the
// bridge receives labels and lists separately and list i belongs to label i.
std::vector<std::vector<Path>> ReplicatePaths(const ConditionsAndReplicates& conditions)
{
    std::vector<std::vector<Path>> paths;
    for (const auto& files : conditions.replicateFiles) {
        // Added before the files are read, so a condition without files still yields an empty list
        // and the later ones keep their index.
        paths.emplace_back();
        for (const std::string& file : files)
            paths.back().push_back(Path(file));
    }
    return paths;
}

} // namespace

// The last three codes are all plain integers in the order library type, dispersion,
// normalization; swapping two of them compiles and silently selects other methods.
CuffdiffOptions::CuffdiffOptions(const Path& inputFolder, const ConditionsAndReplicates& conditions, const Path& mergedGtfFile,
                                 const Path& referenceFastaFile, const Path& gtfMaskFile, bool treatAsTimeSeries,
                                 std::int32_t libraryType, std::int32_t dispersionMethod, std::int32_t normalizationMethod,
                                 const ServiceSettings& settings)
    : ServiceOptions(settings, inputFolder), fConditions(conditions), fMergedGtfFile(mergedGtfFile),
      fReferenceFastaFile(referenceFastaFile), fGtfMaskFile(gtfMaskFile), fTreatAsTimeSeries(treatAsTimeSeries),
      fLibraryType(libraryType), fDispersionMethod(dispersionMethod), fNormalizationMethod(normalizationMethod)
{
}

CuffdiffOptions CuffdiffOptions::FromPreferences(const Path& rootFolder)
{
    const CentralizedPreferenceManager* table = ServicePreferenceTable();
    const CuffdiffOptionValues values = table ? table->GetCuffdiffOptions() : CuffdiffOptionValues{SampleDataFolderPath()};
    const Path& input = values.inputFolder;
    return CuffdiffOptions(input, {}, input, input, input, values.treatAsTimeSeries, values.libraryType, values.dispersionMethod,
                           values.normalizationMethod, ServiceSettings("Cuffdiff", rootFolder));
}

void CuffdiffOptions::ResetPreferences()
{
    if (CentralizedPreferenceManager* table = ServicePreferenceTable())
        table->ResetCuffdiffOptions();
}

void CuffdiffOptions::SaveAsDefaults()
{
    // The braces are filled by position, so the order here must follow the fields of the values
    // struct. Conditions and files are not among them.
    if (CentralizedPreferenceManager* table = ServicePreferenceTable())
        table->SetCuffdiffOptions({InputFolder(), fTreatAsTimeSeries, fLibraryType, fDispersionMethod, fNormalizationMethod});
}

std::string CuffdiffOptions::Describe() const
{
    std::string text = DescribeConditions(fConditions);
    if (!fMergedGtfFile.empty())
        text += "Merged GTF file: " + fMergedGtfFile.utf8() + "\n";
    if (!fReferenceFastaFile.empty())
        text += "Reference FASTA file: " + fReferenceFastaFile.utf8() + "\n";
    if (!fGtfMaskFile.empty())
        text += "GTF Mask file: " + fGtfMaskFile.utf8() + "\n";
    // The explicit std::string is needed because the literal and the result of the conditional are
    // both character pointers, which cannot be added.
    text += std::string("Treat as time series: ") + (fTreatAsTimeSeries ? "Yes" : "No") + "\n";
    text += NamedLine("Library type: ", LibraryTypeName(fLibraryType));
    text += NamedLine("Dispersion method: ", DispersionMethodName(fDispersionMethod));
    return text + NamedLine("Library normalization method: ", NormalizationMethodName(fNormalizationMethod));
}

// Unlike Cuffdiff, this takes a spike-in file in place of the FASTA and mask files, and neither a
// time series flag nor a dispersion method.
CuffnormOptions::CuffnormOptions(const Path& inputFolder, const ConditionsAndReplicates& conditions, const Path& mergedGtfFile,
                                 const Path& spikeInFile, std::int32_t libraryType, std::int32_t normalizationMethod,
                                 const ServiceSettings& settings)
    : ServiceOptions(settings, inputFolder), fConditions(conditions), fMergedGtfFile(mergedGtfFile), fSpikeInFile(spikeInFile),
      fLibraryType(libraryType), fNormalizationMethod(normalizationMethod)
{
}

CuffnormOptions CuffnormOptions::FromPreferences(const Path& rootFolder)
{
    const CentralizedPreferenceManager* table = ServicePreferenceTable();
    const CuffnormOptionValues values = table ? table->GetCuffnormOptions() : CuffnormOptionValues{SampleDataFolderPath()};
    const Path& input = values.inputFolder;
    return CuffnormOptions(input, {}, input, input, values.libraryType, values.normalizationMethod,
                           ServiceSettings("Cuffnorm", rootFolder));
}

void CuffnormOptions::ResetPreferences()
{
    if (CentralizedPreferenceManager* table = ServicePreferenceTable())
        table->ResetCuffnormOptions();
}

void CuffnormOptions::SaveAsDefaults()
{
    // Filled by position: folder, library type, then normalization. The last two are both
    // integers, so the compiler does not notice an exchange.
    if (CentralizedPreferenceManager* table = ServicePreferenceTable())
        table->SetCuffnormOptions({InputFolder(), fLibraryType, fNormalizationMethod});
}

std::string CuffnormOptions::Describe() const
{
    std::string text = DescribeConditions(fConditions);
    if (!fMergedGtfFile.empty())
        text += "Merged GTF file: " + fMergedGtfFile.utf8() + "\n";
    if (!fSpikeInFile.empty())
        text += "Spike-in file: " + fSpikeInFile.utf8() + "\n";
    text += NamedLine("Library type: ", LibraryTypeName(fLibraryType));
    return text + NamedLine("Library normalization method: ", NormalizationMethodName(fNormalizationMethod));
}

// The specializations from here on supply the parts that differ by tool. They must stay above the
// explicit instantiations at the end, because a member may not be specialized after it has been
// instantiated.
template <>
void RnaSeqService<CuffdiffOptions>::VerifyAvailable()
{
    BridgeVerifyCuffdiffAvailable();
}

template <>
void RnaSeqService<CuffdiffOptions>::Run(const ServiceDone& done)
{
    BridgeCallGuard guard;
    // The path lists, the name and the description may be temporaries that live only until this
    // call returns; whatever is needed later has to be copied on the other side.
    BridgeDifferentialExpressionUsingCuffdiff(fOptions.Conditions().conditionLabels, ReplicatePaths(fOptions.Conditions()),
                                              fOptions.MergedGtfFile(), fOptions.ReferenceFastaFile(), fOptions.GtfMaskFile(),
                                              fOptions.TreatAsTimeSeries(), fOptions.LibraryType(), fOptions.DispersionMethod(),
                                              fOptions.NormalizationMethod(), fOptions.RootFolder(),
                                              fOptions.GetNameWithoutPrefix(), fOptions.Describe(), done);
    guard.End();
}

template <>
void RnaSeqService<CuffdiffOptions>::Cancel()
{
    BridgeCancelCuffdiff();
}

template <>
void RnaSeqService<CuffnormOptions>::VerifyAvailable()
{
    BridgeVerifyCuffnormAvailable();
}

template <>
void RnaSeqService<CuffnormOptions>::Run(const ServiceDone& done)
{
    BridgeCallGuard guard;
    // Library type and normalization are adjacent integers here, with no dispersion code between
    // them as in the Cuffdiff call.
    BridgeNormalizationUsingCuffnorm(fOptions.Conditions().conditionLabels, ReplicatePaths(fOptions.Conditions()),
                                     fOptions.MergedGtfFile(), fOptions.SpikeInFile(), fOptions.LibraryType(),
                                     fOptions.NormalizationMethod(), fOptions.RootFolder(), fOptions.GetNameWithoutPrefix(),
                                     fOptions.Describe(), done);
    guard.End();
}

template <>
void RnaSeqService<CuffnormOptions>::Cancel()
{
    BridgeCancelCuffnorm();
}

template <>
void RnaSeqService<CuffmergeOptions>::Run(const ServiceDone& done)
{
    BridgeCallGuard guard;
    // The fraction goes over as text, so an empty or unparsable entry reaches the bridge
    // unchanged.
    BridgeMergeCufflinksAlignmentsWithCuffmerge(fOptions.GtfFiles(), fOptions.GtfReferenceFile(), fOptions.ReferenceFastaFile(),
                                                fOptions.MinimumIsoformFraction(), fOptions.RootFolder(),
                                                fOptions.GetNameWithoutPrefix(), fOptions.Describe(), done);
    guard.End();
}

template <>
void RnaSeqService<CuffmergeOptions>::VerifyAvailable()
{
    BridgeVerifyCuffmergeAvailable();
}

template <>
void RnaSeqService<CuffmergeOptions>::Cancel()
{
    BridgeCancelCuffmerge();
}

template <>
void RnaSeqService<CuffquantOptions>::Run(const ServiceDone& done)
{
    BridgeCallGuard guard;
    // Mask and FASTA follow the transcripts file directly; there is no GTF reference argument as
    // in the Cufflinks call.
    BridgeQuantifyRNASeqDataUsingCuffquant(fOptions.SamBamFile(), fOptions.GtfTranscriptsFile(), fOptions.GtfMaskFile(),
                                           fOptions.ReferenceFastaFile(), fOptions.LibraryType(), fOptions.RootFolder(),
                                           fOptions.GetNameWithoutPrefix(), fOptions.Describe(), done);
    guard.End();
}

template <>
void RnaSeqService<CuffquantOptions>::VerifyAvailable()
{
    BridgeVerifyCuffquantAvailable();
}

template <>
void RnaSeqService<CuffquantOptions>::Cancel()
{
    BridgeCancelCuffquant();
}

// One body serves all four tools, since the bridge's failures are fetched without naming a tool.
template <class Options>
void RnaSeqService<Options>::CheckForFailure()
{
    ThrowBridgeFailures();
}

// The tool name and the title are kept as bare pointers, so they must outlive the session. The
// derived sessions pass string literals, which do.
template <class Options>
RnaSeqSession<Options>::RnaSeqSession(const Options& options, const char* toolName, const char* title)
    : fService(options, toolName), fTitle(title)
{
    // Copied because saving is not a const operation; the service already holds its own copy of
    // the options.
    Options saved = options;
    saved.SaveAsDefaults();
}

template <class Options>
void RnaSeqSession<Options>::Run(CDirectorOwner* supervisor)
{
    ServiceMonitorDialog monitor(supervisor, fService, fTitle);
    // The flag is set anew on each completed call, so Results reflects the latest run.
    fCancelled = !monitor.RunService();
}

// The template bodies are defined in this source file, so other sources can link against them only
// through these instantiations. A new tool on the templates needs a service line and a session
// line here, besides its three specializations.
template class RnaSeqService<CuffmergeOptions>;
template class RnaSeqService<CuffquantOptions>;
template class RnaSeqService<CuffdiffOptions>;
template class RnaSeqService<CuffnormOptions>;
template class RnaSeqSession<CuffmergeOptions>;
template class RnaSeqSession<CuffquantOptions>;
template class RnaSeqSession<CuffdiffOptions>;
template class RnaSeqSession<CuffnormOptions>;
