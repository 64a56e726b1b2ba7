/*
 * Writes the selected items as FASTA, starts Clustal or MUSCLE through the bridge and gathers the
 * aligned items into a new contig. The constructor fixes the name table and the FASTA text and
 * registers the object as the current service, because the result callback is a plain function
 * that receives no object. That callback finds the service through the global, stores the run key
 * and applies the aligned text to the items. BuildContig comes after it, since it stores that key
 * and orders the items through the name table.
 */
#include "Main/ToolFrontEnds/Services/AlignmentService.h"

#include "Main/Assembly/AssemblyProject.h"
#include "Main/ContigModel/ItemFactory.h"
#include "Main/ObjectStore/CException.h"
#include "Main/ToolFrontEnds/Bridge/BridgeCalls.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <sstream>

namespace {

AlignmentService* gCurrentAlignmentService = nullptr;

// "December 18, 2026 01:02:03": month name, day, year and the time.
std::string DateText()
{
    static const char* const kMonths[] = {"January", "February", "March", "April", "May", "June", "July",
                                          "August", "September", "October", "November", "December"};
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[64];
    // tm_mon counts from 0 and so indexes the month array directly, while tm_year counts from 1900
    // and needs the offset.
    std::snprintf(text, sizeof text, "%s %d, %d %02d:%02d:%02d", kMonths[local.tm_mon], local.tm_mday, local.tm_year + 1900,
                  local.tm_hour, local.tm_min, local.tm_sec);
    return text;
}

} // namespace

AlignmentService* CurrentAlignmentService()
{
    return gCurrentAlignmentService;
}

AlignmentService::AlignmentService(const std::vector<CPersistentAlignment*>& items, const std::string& argumentText)
    : fNameTable(MakeNameTable(items)), fArgumentText(argumentText)
{
    std::ostringstream fasta;
    for (CPersistentAlignment* item : items)
        if (item)
            WriteAlignmentFastaRecord(*item, fNameTable, fasta);
    fFastaText = fasta.str();
    gCurrentAlignmentService = this;
}

AlignmentService::~AlignmentService()
{
    // Cleared only while it still points here, so destroying an older service leaves the
    // registration of a newer one in place.
    if (gCurrentAlignmentService == this)
        gCurrentAlignmentService = nullptr;
}

void AlignmentService::CheckForFailure()
{
    ThrowBridgeFailures();
}

void AlignmentService::OnAlignmentReady(const char* begin, const char* end, const char* runKey)
{
    // A result that arrives when no service is registered is dropped, since there is no name table
    // to match it with.
    AlignmentService* service = gCurrentAlignmentService;
    if (!service)
        return;
    // A null key becomes empty text, because a std::string must not be built from a null pointer.
    service->SetExternalDataKey(runKey ? runKey : "");
    AlignedFastaContig apply(begin, end, service->fNameTable);
}

std::string AlignmentService::NotesText(const std::string& date) const
{
    return ToolName() + " generated: " + date + ", " + ExternalDataLocationText();
}

HXCounted<CPersistentAlignment> AlignmentService::BuildContig(const std::vector<CPersistentAlignment*>& items)
{
    // Raised before any item is touched, so a failed run leaves the items under their old parents.
    CheckForFailure();
    CHXNeoDatabase* database = nullptr;
    for (CPersistentAlignment* item : items)
        if (item && !database)
            database = item->GetData()->GetDatabase();
    HXCounted<CPersistentAlignment> contig = NewContigHandle(database);

    const std::vector<CPersistentAlignment*> ordered = fNameTable.InOutputOrder(items);
    // The items change parent: each is held while it moves, so leaving its old parent cannot
    // release it.
    std::vector<HXCounted<CPersistentAlignment>> held;
    for (CPersistentAlignment* item : ordered)
        held.push_back(HXCounted<CPersistentAlignment>::Share(item));
    // All items leave their old parents before the first one is appended; the append order below
    // then becomes the order of the contig's children.
    for (CPersistentAlignment* item : ordered)
        if (CPersistentAlignment* parent = item->GetParent())
            parent->RemoveChild(item, false, false);
    for (CPersistentAlignment* item : ordered)
        contig->AppendChild(item, false, true);

    StoreExternalDataKey(*contig);
    char name[32];
    // The counter is padded to at least four digits: 7 gives "Contig[0007]", and 12345 keeps all
    // five.
    std::snprintf(name, sizeof name, "Contig[%04d]", AdvanceContigCounter());
    contig->Rename(name, false);
    contig->GetRecord()->SetSourceFileName(0, nullptr);
    const std::string notes = NotesText(DateText());
    contig->SetNotes(notes.data(), std::int32_t(notes.size()), false, nullptr);
    (void)contig->RecomputeAll();
    contig->BroadcastChange(8, nullptr);
    return contig;
}

void ClustalService::Run(const ServiceDone& done)
{
    // The library stores a start failure without ever calling `done`: it is raised here, or the
    // monitor would wait for a completion that never comes.
    BridgeAlignUsingClustal(fOptions.RootFolder(), FastaText(), ArgumentText(), &AlignmentService::OnAlignmentReady, done);
    ThrowBridgeFailures();
}

void ClustalService::Cancel()
{
    BridgeCancelClustal();
}

void MuscleService::Run(const ServiceDone& done)
{
    BridgeAlignUsingMuscle(fOptions.RootFolder(), FastaText(), ArgumentText(), &AlignmentService::OnAlignmentReady, done);
    // As for Clustal, a failure to start is raised here, so the caller does not wait for a
    // completion.
    ThrowBridgeFailures();
}

void MuscleService::Cancel()
{
    BridgeCancelMuscle();
}

void VerifyClustalAvailable()
{
    BridgeVerifyClustalAvailable();
}

void VerifyMuscleAvailable()
{
    BridgeVerifyMuscleAvailable();
}
