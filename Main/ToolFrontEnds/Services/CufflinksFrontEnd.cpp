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
