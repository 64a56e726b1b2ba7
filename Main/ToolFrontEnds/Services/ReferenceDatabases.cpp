/*
 * Takes the build of a saved reference from its options to the bridge calls that perform it. The
 * options hold at most one project sequence, and its presence decides whether the service starts a
 * build from bases or from a FASTA file. A flag in the service picks BWA or GSNAP, both for
 * starting and for cancelling. The session runs the service under a monitor dialog and records
 * whether it was cancelled. The service reads the options by reference, so they have to live as
 * long as it does.
 */
#include "Main/ToolFrontEnds/Services/ReferenceDatabases.h"

#include "Main/Preferences/CentralizedPreferenceManager.h"
#include "Main/ToolFrontEnds/Bridge/BridgeCalls.h"
#include "Main/ToolFrontEnds/Services/ServiceMonitorDialog.h"

PersistentReferenceDatabaseOptions::PersistentReferenceDatabaseOptions(const Path& inputFolder, const ServiceSettings& settings,
                                                                       const std::vector<CPersistentAlignment*>& selection,
                                                                       const std::string& referenceFastaName,
                                                                       const std::vector<std::string>& inputFiles,
                                                                       const std::string& databaseName)
    : ServiceOptions(settings, inputFolder), fInputFiles(inputFiles), fDatabaseName(databaseName)
{
    // Null entries are dropped before the count is tested, so a list of one null and one sequence
    // is a valid single selection.
    for (CPersistentAlignment* item : selection)
        if (item)
            fSelection.push_back(HXCounted<CPersistentAlignment>::Share(item));
    if (fSelection.size() > 1)
        throw InvalidSelectionException("Please select a single sequence from the Project Window to build your ",
                                        ".\n\nIf you want to use an external FASTA file as your data source do not select "
                                        "anything from the Project Window.");
    // Must follow the filling of fSelection, because the fallback reads the name of the selected
    // sequence. Without a selection or a given name it stays empty.
    fReferenceFastaName = referenceFastaName.empty() ? SelectedSequenceName() : referenceFastaName;
}

void PersistentReferenceDatabaseOptions::SaveAsDefaults()
{
    CentralizedPreferenceManager& table = CentralizedPreferenceManager::Instance();
    if (table.GetUserStore())
        table.SetPath("MRUforInputNGSData", InputFolder());
}

std::string PersistentReferenceDatabaseOptions::Describe() const
{
    std::string text;
    if (!HasProjectSelection()) {
        for (const std::string& file : fInputFiles)
            text += "Reference Input File: " + file + "\n";
    } else {
        text += "Selected Sequence from Project: " + SelectedSequenceName() + "\n";
    }
    return text + "Reference Database Name: " + fDatabaseName + "\n";
}

void PersistentReferenceDatabaseService::Run(const ServiceDone& done)
{
    const char* package = fBwa ? PersistentBwaReferenceIndexOptions::kPackage : PersistentGsnapReferenceDatabaseOptions::kPackage;
    BridgeCallGuard guard;
    // A selected sequence takes precedence over any input files. Both functions in the conditional
    // need the same signature, as one call serves either tool.
    if (CPersistentAlignment* sequence = fOptions.SelectedSequence()) {
        const std::vector<std::uint8_t> bases = sequence->GetData()->GetKeptBases();
        const std::string name = sequence->GetData()->GetFileSafeName();
        (fBwa ? BridgeCreateBwaReferenceIndexFromSequence : BridgeCreateGsnapReferenceDatabaseFromSequence)(
            fOptions.DatabaseName(), name, bases, fOptions.ReferenceFastaName(), fOptions.RootFolder(), package, fOptions.Describe(),
            done);
    } else {
        // The first file is the source. Calling front() on an empty list would be undefined, so an
        // empty path is passed in that case.
        const Path fasta(fOptions.InputFiles().empty() ? std::string() : fOptions.InputFiles().front());
        (fBwa ? BridgeCreateBwaReferenceIndexFromFasta : BridgeCreateGsnapReferenceDatabaseFromFasta)(
            fOptions.DatabaseName(), fasta, fOptions.RootFolder(), package, fOptions.Describe(), done);
    }
    guard.End();
}

void PersistentReferenceDatabaseService::Cancel()
{
    if (fBwa)
        BridgeCancelBwaReferenceIndex();
    else
        BridgeCancelGsnapReferenceDatabase();
}

void PersistentReferenceDatabaseService::CheckForFailure()
{
    ThrowBridgeFailures();
}

void PersistentGsnapReferenceDatabaseService::VerifyAvailable()
{
    BridgeVerifyGsnapReferenceDatabaseServiceAvailable();
}

void PersistentBwaReferenceIndexService::VerifyAvailable()
{
    BridgeVerifyBwaReferenceIndexServiceAvailable();
}

template <class Service, class Options>
void PersistentReferenceDatabaseSession<Service, Options>::Run(CDirectorOwner* supervisor)
{
    ServiceMonitorDialog monitor(supervisor, fService, "Building");
    // Stays at its earlier value if RunService throws.
    fCancelled = !monitor.RunService();
}

// Run is defined in this source file, so its code exists for other files only through these
// explicit instantiations. A new kind of session needs its own line.
template class PersistentReferenceDatabaseSession<PersistentGsnapReferenceDatabaseService, PersistentGsnapReferenceDatabaseOptions>;
template class PersistentReferenceDatabaseSession<PersistentBwaReferenceIndexService, PersistentBwaReferenceIndexOptions>;
