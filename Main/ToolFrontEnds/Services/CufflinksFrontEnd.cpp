#include "Main/ToolFrontEnds/Services/CufflinksFrontEnd.h"

#include "Main/Preferences/CentralizedPreferenceManager.h"
#include "Main/ToolFrontEnds/Bridge/BridgeCalls.h"
#include "Main/ToolFrontEnds/Services/ServiceMonitorDialog.h"

std::string LibraryTypeName(std::int32_t code)
{
    static const char* const kNames[] = {"fr-unstranded", "fr-firststrand", "fr-secondstrand", "ff-unstranded",
                                         "ff-firststrand", "ff-secondstrand", "transfrags"};
    return code >= 0 && code < 7 ? kNames[code] : "";
}

CufflinksOptions::CufflinksOptions(const Path& inputFolder, const Path& samBamFile, const Path& gtfReferenceFile,
                                   const Path& gtfTranscriptsFile, const Path& gtfMaskFile, const Path& referenceFastaFile,
                                   std::int32_t libraryType, const ServiceSettings& settings)
    : ServiceOptions(settings, inputFolder), fSamBamFile(samBamFile), fGtfReferenceFile(gtfReferenceFile),
      fGtfTranscriptsFile(gtfTranscriptsFile), fGtfMaskFile(gtfMaskFile), fReferenceFastaFile(referenceFastaFile),
      fLibraryType(libraryType)
{
}

void CufflinksOptions::SaveAsDefaults()
{
    CentralizedPreferenceManager& table = CentralizedPreferenceManager::Instance();
    if (!table.GetUserStore())
        return;
    table.SetPath("MRUforInputNGSData", InputFolder());
    table.SetInteger("CufflinksLibraryType", fLibraryType);
}

std::string CufflinksOptions::Describe() const
{
    std::string text = "SAM/BAM file: " + fSamBamFile.utf8() + "\n";
    if (!fGtfReferenceFile.empty())
        text += "GTF reference file: " + fGtfReferenceFile.utf8() + "\n";
    if (!fGtfTranscriptsFile.empty())
        text += "GTF transcripts file: " + fGtfTranscriptsFile.utf8() + "\n";
    if (!fGtfMaskFile.empty())
        text += "GTF mask file: " + fGtfMaskFile.utf8() + "\n";
    if (!fReferenceFastaFile.empty())
        text += "Reference FASTA file: " + fReferenceFastaFile.utf8() + "\n";
    return text + "Library type: " + LibraryTypeName(fLibraryType) + "\n";
}

void CufflinksService::VerifyAvailable()
{
    BridgeVerifyCufflinksAvailable();
}

void CufflinksService::Run(const ServiceDone& done)
{
    BridgeCallGuard guard;
    BridgeRnaSeqUsingCufflinks(fOptions.SamBamFile(), fOptions.GtfReferenceFile(), fOptions.GtfTranscriptsFile(), fOptions.GtfMaskFile(),
                               fOptions.ReferenceFastaFile(), fOptions.LibraryType(), fOptions.RootFolder(),
                               fOptions.GetNameWithoutPrefix(), fOptions.Describe(), done);
    guard.End();
}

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
    CufflinksOptions saved = options;
    saved.SaveAsDefaults();
}

void CufflinksSession::Run(CDirectorOwner* supervisor)
{
    ServiceMonitorDialog monitor(supervisor, fService, "Analyzing");
    fCancelled = !monitor.RunService();
}

CuffmergeOptions::CuffmergeOptions(const Path& inputFolder, const std::vector<Path>& gtfFiles, const Path& gtfReferenceFile,
                                   const Path& referenceFastaFile, const std::string& minimumIsoformFraction,
                                   const ServiceSettings& settings)
    : ServiceOptions(settings, inputFolder), fGtfFiles(gtfFiles), fGtfReferenceFile(gtfReferenceFile),
      fReferenceFastaFile(referenceFastaFile), fMinimumIsoformFraction(minimumIsoformFraction)
{
}

void CuffmergeOptions::SaveAsDefaults()
{
    CentralizedPreferenceManager& table = CentralizedPreferenceManager::Instance();
    if (!table.GetUserStore())
        return;
    table.SetString("CuffmergeMinimumIsoformFraction", fMinimumIsoformFraction);
    table.SetPath("MRUforInputNGSData", InputFolder());
}

std::string CuffmergeOptions::Describe() const
{
    std::string text = "GTF file(s):\n";
    for (const Path& file : fGtfFiles)
        text += file.utf8() + "\n";
    if (!fGtfReferenceFile.empty())
        text += "GTF reference file: " + fGtfReferenceFile.utf8() + "\n";
    if (!fReferenceFastaFile.empty())
        text += "Reference FASTA file: " + fReferenceFastaFile.utf8() + "\n";
    return text + "Minimum isoform fraction: " + fMinimumIsoformFraction + "\n";
}

CuffquantOptions::CuffquantOptions(const Path& inputFolder, const Path& samBamFile, const Path& gtfTranscriptsFile,
                                   const Path& gtfMaskFile, const Path& referenceFastaFile, std::int32_t libraryType,
                                   const ServiceSettings& settings)
    : ServiceOptions(settings, inputFolder), fSamBamFile(samBamFile), fGtfTranscriptsFile(gtfTranscriptsFile),
      fGtfMaskFile(gtfMaskFile), fReferenceFastaFile(referenceFastaFile), fLibraryType(libraryType)
{
}

void CuffquantOptions::SaveAsDefaults()
{
    CentralizedPreferenceManager& table = CentralizedPreferenceManager::Instance();
    if (!table.GetUserStore())
        return;
    table.SetInteger("CufflinksLibraryType", fLibraryType);
    table.SetPath("MRUforInputNGSData", InputFolder());
}

std::string CuffquantOptions::Describe() const
{
    std::string text;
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

template <>
void RnaSeqService<CuffmergeOptions>::Run(const ServiceDone& done)
{
    BridgeCallGuard guard;
    BridgeMergeCufflinksAlignmentsWithCuffmerge(fOptions.GtfFiles(), fOptions.GtfReferenceFile(), fOptions.ReferenceFastaFile(),
                                                fOptions.MinimumIsoformFraction(), fOptions.RootFolder(),
                                                fOptions.GetNameWithoutPrefix(), fOptions.Describe(), done);
    guard.End();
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
    BridgeQuantifyRNASeqDataUsingCuffquant(fOptions.SamBamFile(), fOptions.GtfTranscriptsFile(), fOptions.GtfMaskFile(),
                                           fOptions.ReferenceFastaFile(), fOptions.LibraryType(), fOptions.RootFolder(),
                                           fOptions.GetNameWithoutPrefix(), fOptions.Describe(), done);
    guard.End();
}

template <>
void RnaSeqService<CuffquantOptions>::Cancel()
{
    BridgeCancelCuffquant();
}

template <class Options>
void RnaSeqService<Options>::CheckForFailure()
{
    ThrowBridgeFailures();
}

template <class Options>
RnaSeqSession<Options>::RnaSeqSession(const Options& options, const char* toolName, const char* title)
    : fService(options, toolName), fTitle(title)
{
    Options saved = options;
    saved.SaveAsDefaults();
}

template <class Options>
void RnaSeqSession<Options>::Run(CDirectorOwner* supervisor)
{
    ServiceMonitorDialog monitor(supervisor, fService, fTitle);
    fCancelled = !monitor.RunService();
}

template class RnaSeqService<CuffmergeOptions>;
template class RnaSeqService<CuffquantOptions>;
template class RnaSeqSession<CuffmergeOptions>;
template class RnaSeqSession<CuffquantOptions>;
