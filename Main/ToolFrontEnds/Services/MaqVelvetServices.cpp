/*
 * Turns Maq and Velvet options into external runs and their text output into project items.
 * Options are read from and saved to the preference table, and a service hands them to the bridge
 * together with one plain callback. That callback passes the output to the service registered
 * last, whose OnResult parses it into fResults and takes over the run key. ResultItems then
 * delivers the items, for Maq wrapped in a new contig. So the order is Run, OnResult, ResultItems,
 * and the service has to stay alive until the callback has come.
 */
#include "Main/ToolFrontEnds/Services/MaqVelvetServices.h"

#include "Main/ContigModel/ItemFactory.h"
#include "Main/FileFormats/Formats/FastaGrammar.h"
#include "Main/FileFormats/Formats/FastqFormat.h"
#include "Main/Preferences/CentralizedPreferenceManager.h"
#include "Main/ToolFrontEnds/Services/detail/ToolPreferences.h"
#include "Main/ToolFrontEnds/Bridge/BridgeCalls.h"
#include "Main/ToolFrontEnds/Services/MappingServices.h"

#include <algorithm>
#include <sstream>

namespace {

// Not owned. The ToolResultService constructor sets it and the destructor clears it.
ToolResultService* gResultHandler = nullptr;

// The bridge calls take a plain function pointer, which cannot carry a service, hence the global.
// Output that arrives when no service is registered is dropped.
void ForwardToolResult(const char* begin, const char* end, const char* runKey)
{
    if (gResultHandler)
        gResultHandler->OnResult(begin, end, runKey);
}

// A new item of the tool's output, made now: without the stamp its modification date is the
// calendar's start (shown as 1904 in the project list).
HXCounted<CPersistentAlignment> ItemFor(const ItemData& data)
{
    HXCounted<CPersistentAlignment> item = HXCounted<CPersistentAlignment>::Adopt(MakeItemForData(data.Get()));
    item->StampModificationDate();
    return item;
}

} // namespace

MaqOptions::MaqOptions(const Path& inputFolder, const Path& readsFile1, const Path& readsFile2, std::int32_t viewer,
                       std::int32_t analysisType, const ServiceSettings& settings)
    : ServiceOptions(settings, inputFolder), fReadsFile1(readsFile1), fReadsFile2(readsFile2), fViewer(viewer),
      fAnalysisType(analysisType)
{
}

// The reads files are not stored, which is why FromPreferences returns options with two empty
// paths.
void MaqOptions::SaveAsDefaults()
{
    if (CentralizedPreferenceManager* table = ServicePreferenceTable())
        table->SetMaqOptions({InputFolder(), fViewer, fAnalysisType});
}

// Run sends this text along as the description of the run. An analysis type other than 1 reads as
// "None".
std::string MaqOptions::Describe() const
{
    std::string text = "Reads file 1: " + fReadsFile1.utf8() + "\n";
    if (!fReadsFile2.empty())
        text += "Reads file 2: " + fReadsFile2.utf8() + "\n";
    text += std::string("Additional analysis: ") + (fAnalysisType == 1 ? "SNP analysis report" : "None") + "\n";
    return text;
}

void MaqOptions::ResetPreferencesToDefaults()
{
    if (CentralizedPreferenceManager* table = ServicePreferenceTable())
        table->ResetMaqOptions();
}

// Without a table only the sample data folder is given, and the remaining values keep the defaults
// of MaqOptionValues.
MaqOptions MaqOptions::FromPreferences(const Path& rootFolder)
{
    const CentralizedPreferenceManager* table = ServicePreferenceTable();
    const MaqOptionValues values = table ? table->GetMaqOptions() : MaqOptionValues{SampleDataFolderPath()};
    return MaqOptions(values.inputFolder, Path(), Path(), values.viewer, values.analysisType, ServiceSettings("Maq", rootFolder));
}

VelvetOptions::VelvetOptions(const Path& inputFolder, const ReadsInput& reads, std::int32_t hashLength, bool strandSpecific,
                             std::int32_t viewer, const ServiceSettings& settings)
    : ServiceOptions(settings, inputFolder), fReads(reads), fHashLength(hashLength), fStrandSpecific(strandSpecific),
      fViewer(viewer)
{
}

void VelvetOptions::SaveAsDefaults()
{
    if (CentralizedPreferenceManager* table = ServicePreferenceTable())
        table->SetVelvetOptions({InputFolder(), fHashLength, fStrandSpecific, fViewer});
}

// The text ends without a line break: Description adds one, and BinnedVelvetService puts its own
// before the MID line.
std::string VelvetOptions::Describe() const
{
    std::ostringstream text;
    text << fReads.FilesDescription() << '\n'
         << "Reads file 1 is paired: " << (fReads.isPaired ? "Yes" : "No") << '\n'
         << "Hash length: " << fHashLength << '\n'
         << "Strand specific: " << (fStrandSpecific ? "Yes" : "No");
    return text.str();
}

void VelvetOptions::ResetPreferencesToDefaults(bool viewerToo)
{
    CentralizedPreferenceManager* table = ServicePreferenceTable();
    if (!table)
        return;
    // This has to precede the cap, which reads back the value written here: 35 becomes 31, while
    // 25 would stay 25.
    table->ResetVelvetOptions(viewerToo);
    // The default document's 35 lies above what velveth takes, as FromPreferences says.
    table->SetInteger("VelvetHashLength", std::min(table->GetInteger("VelvetHashLength"), kLargestVelvetHashLength));
}

VelvetOptions VelvetOptions::FromPreferences(const Path& rootFolder)
{
    const CentralizedPreferenceManager* table = ServicePreferenceTable();
    const VelvetOptionValues values = table ? table->GetVelvetOptions() : VelvetOptionValues{SampleDataFolderPath()};
    // The built-in default (35) lies above what velveth takes: the offer is capped.
    return VelvetOptions(values.inputFolder, ReadsInput{}, std::min(values.hashLength, kLargestVelvetHashLength),
                         values.strandSpecific, values.viewer, ServiceSettings("Velvet", rootFolder));
}

// Making a second service takes the output away from the first.
ToolResultService::ToolResultService()
{
    gResultHandler = this;
}

ToolResultService::~ToolResultService()
{
    // If A is made, then B, and A goes first, B must stay registered. When B itself goes, the
    // handler becomes null and does not return to A.
    if (gResultHandler == this)
        gResultHandler = nullptr;
}

void ToolResultService::CheckForFailure()
{
    ThrowBridgeFailures();
}

MaqService::MaqService(const MaqOptions& options, HXCounted<CPersistentAlignment> reference)
    : fOptions(options), fReference(std::move(reference))
{
}

void MaqService::VerifyAvailable()
{
    BridgeVerifyMaqAvailable();
}

// Aligns against a copy of the reference with its gaps removed, so the project's own item keeps
// its gaps. The same copy later joins the contig, which keeps the bases sent to the tool and those
// shown beside the consensus the same.
void MaqService::Run(const ServiceDone& done)
{
    HXCounted<CPersistentAlignment> copy = HXCounted<CPersistentAlignment>::Adopt(
        NewPersistentAlignmentFrom(fReference->GetData()->GetDatabase(), fReference.Get(), false));
    // Tested before fReference is replaced, because the message needs the name of the original.
    if (!copy)
        throw std::runtime_error("The reference " + fReference->GetName() + " cannot be copied.");
    copy->GetData()->RemoveGaps(false, false);
    fReference = copy;
    // Drops what an earlier run left and puts the copy in as the sole entry; OnResult ignores
    // output while the list is empty.
    fResults.assign(1, copy);
    const std::vector<std::uint8_t> bases = copy->GetData()->GetKeptBases();
    BridgeCallGuard guard;
    BridgeAlignUsingMaq(copy->GetData()->GetFileSafeName(), bases, fOptions.AnalysisType() == 1, fOptions.ReadsFile1(),
                        fOptions.ReadsFile2(), fOptions.RootFolder(), fOptions.Describe(), &ForwardToolResult, done);
    guard.End();
}

void MaqService::Cancel()
{
    BridgeCancelMaq();
}

// With SNP analysis and the files a.fq and b.fq the note reads "Maq (SNP-Tolerant) generated: ",
// the date, " from a.fq and b.fq,", then the data location. The "and" appears only when both files
// are set.
std::string MaqService::NotesText(const std::string& date) const
{
    std::string text = ToolName() + (fOptions.AnalysisType() == 1 ? " (SNP-Tolerant)" : " ") + " generated: " + date + " from ";
    text += fOptions.ReadsFile1().utf8();
    if (!fOptions.ReadsFile1().empty() && !fOptions.ReadsFile2().empty())
        text += " and ";
    text += fOptions.ReadsFile2().utf8();
    return text + "," + fOptions.ExternalDataKey().locationText();
}

// Adds the consensus to the reference copy that Run stored. On each early return fResults is left
// as it was, so after a run without a usable consensus ResultItems finds only the reference and
// returns nothing.
void MaqService::OnResult(const char* begin, const char* end, const char* runKey)
{
    // Taken over before the tests below, so the key is known even when the output is empty; a null
    // key is parsed as an empty string.
    fOptions.SetExternalDataKey(ExternalDataKey::Parse(runKey ? runKey : ""));
    if (!begin || !end || begin >= end || fResults.empty())
        return;
    // The items are made in the database of the reference, the one ResultItems also uses for the
    // contig.
    FastqData reader(begin, end, ProjectItemCapacity()(), fReference->GetData()->GetDatabase());
    reader.Finish();
    std::vector<HXCounted<CPersistentAlignment>> made;
    for (const ItemData& data : reader.Items())
        made.push_back(ItemFor(data));
    if (made.empty())
        return;
    const std::vector<std::uint8_t> first = made.front()->GetData()->GetKeptBases();
    // The mask drops the flag bits, so 0x2F counts as 15, an N, just as 0x0F does. A first item
    // without bases passes this test too and ends the method.
    if (std::all_of(first.begin(), first.end(), [](std::uint8_t code) { return (code & 0x1F) == 15; }))
        return;
    fResults.insert(fResults.end(), made.begin(), made.end());
    // Turns reference, consensus into consensus, reference. The rename below and ResultItems rely
    // on the reference being last.
    std::swap(fResults.front(), fResults.back());
    CPersistentAlignment& consensus = *fResults.front();
    consensus.SetExternalDataKey(fOptions.ExternalDataKey());
    consensus.Rename(ToolName() + " Consensus To " + fResults.back()->GetName(), false);
    const std::string notes = NotesText(RunNotesDate());
    consensus.SetNotes(notes.data(), std::int32_t(notes.size()), false, nullptr);
}

// Builds a new contig on each call. The method is const, yet it changes the items themselves,
// since fResults holds only handles to them.
ResultItemList MaqService::ResultItems() const
{
    // A single entry is the reference alone, meaning that no consensus came back.
    if (fResults.size() < 2)
        return {};
    HXCounted<CPersistentAlignment> contig = NewContigHandle(fResults.back()->GetData()->GetDatabase());
    for (const auto& item : fResults)
        contig->AppendChild(item.Get(), false, true);
    // The reference is trimmed as well as the consensus. This comes before RecomputeAll, which
    // then works on the final bases and offsets.
    for (const auto& item : fResults)
        TrimConsensusNs(*item);
    contig->Rename(ToolName() + " Aligned To " + fResults.back()->GetName(), false);
    contig->GetRecord()->SetSourceFileName(0, nullptr);
    contig->SetExternalDataKey(fOptions.ExternalDataKey());
    const std::string notes = NotesText(RunNotesDate());
    contig->SetNotes(notes.data(), std::int32_t(notes.size()), false, nullptr);
    (void)contig->RecomputeAll();
    contig->BroadcastChange(8, nullptr);
    return {contig};
}

// BinnedVelvetService is built through here too, so each bin's options are also stored as the
// defaults.
VelvetService::VelvetService(const VelvetOptions& options) : fOptions(options)
{
    fOptions.SaveAsDefaults();
}

void VelvetService::VerifyAvailable()
{
    BridgeVerifyVelvetAvailable();
}

// Description is virtual, so a binned run sends its MID and barcode along without a Run of its
// own.
void VelvetService::Run(const ServiceDone& done)
{
    const ReadsInput& reads = fOptions.Reads();
    BridgeAssembleUsingVelvet(reads.firstReadsFile, reads.secondReadsFile, reads.isPaired, fOptions.HashLength(), fOptions.IsStrandSpecific(),
                              fOptions.RootFolder(), fOptions.GetNameWithoutPrefix(), Description(), &ForwardToolResult, done);
    // The library stores a start failure without ever calling `done`: raised here, or the monitor
    // would wait for a completion that never comes.
    ThrowBridgeFailures();
}

void VelvetService::Cancel()
{
    BridgeCancelVelvet();
}

std::string VelvetService::NotesText(const std::string& date) const
{
    return ToolName() + " generated: " + date + fOptions.Reads().SourcesPhrase() + "," +
           fOptions.ExternalDataKey().locationText();
}

// The old results are cleared before the text is tested, so an empty output leaves no contigs of
// an earlier run behind.
void VelvetService::OnResult(const char* begin, const char* end, const char* runKey)
{
    fOptions.SetExternalDataKey(ExternalDataKey::Parse(runKey ? runKey : ""));
    fResults.clear();
    if (!begin || !end || begin >= end)
        return;
    FastaData reader(begin, end, nullptr);
    std::vector<HXCounted<CPersistentAlignment>> made;
    for (const ItemData& data : reader.TakeItems())
        made.push_back(ItemFor(data));
    // Built after the key is set, because the note ends with the key's location. The call is
    // virtual and gives a binned run its own wording.
    const std::string notes = NotesText(RunNotesDate());
    for (const auto& item : made) {
        item->SetExternalDataKey(fOptions.ExternalDataKey());
        item->SetNotes(notes.data(), std::int32_t(notes.size()), false, nullptr);
        (void)item->ComputeIconID();
    }
    // Assigned last, so an exception while the items are being made or labelled leaves fResults
    // empty rather than half filled.
    fResults = std::move(made);
}

// Works on its own copy, so the caller's options keep their key. It is static because it runs
// before the base class is constructed.
VelvetOptions BinnedVelvetService::Renewed(VelvetOptions options)
{
    options.RenewRunKey();
    return options;
}

BinnedVelvetService::BinnedVelvetService(const VelvetOptions& options, const ReadsInput& unbinnedReads, const std::string& mid,
                                         const std::string& barcode)
    : VelvetService(Renewed(options)), fUnbinnedReads(unbinnedReads), fMid(mid), fBarcode(barcode)
{
}

// The MID is set when the results are collected; until then the items from OnResult do not have
// it.
ResultItemList BinnedVelvetService::ResultItems() const
{
    for (const auto& item : fResults)
        item->SetMID(fMid);
    return fResults;
}

// Names the original reads files, not the intermediate ones of the bin that fOptions holds and
// Velvet reads.
std::string BinnedVelvetService::NotesText(const std::string& date) const
{
    return ToolName() + " Multiplex ID (" + fMid + ") generated: " + date + fUnbinnedReads.SourcesPhrase() + "," +
           fOptions.ExternalDataKey().locationText();
}

std::string BinnedVelvetService::Description() const
{
    return "Original reads file(s):\n" + fUnbinnedReads.FilesDescription() + "\nIntermediate reads file(s):\n" +
           fOptions.Describe() + "\nMID: " + fMid + "\nBarcode: " + fBarcode;
}

// For NNACGTN at offset 5, leading is 2 and trailing is 1. One base goes at position 6, then two
// at position 0, which leaves ACGT at offset 7.
void TrimConsensusNs(CPersistentAlignment& item)
{
    const std::vector<std::uint8_t> bases = item.GetData()->GetKeptBases();
    const auto isN = [](std::uint8_t code) { return (code & 0x1F) == 15; };
    const auto first = std::find_if_not(bases.begin(), bases.end(), isN);
    // base() of the reverse iterator points just past the last base that is not N, so the distance
    // from there to the end is the trailing run.
    const auto last = std::find_if_not(bases.rbegin(), bases.rend(), isN).base();
    const std::int32_t leading = std::int32_t(first - bases.begin());
    // In an item of N the leading run already covers every base, so trailing is forced to 0 to
    // keep them from being removed twice. An empty item gives 0 for both and returns below.
    const std::int32_t trailing = first == bases.end() ? 0 : std::int32_t(bases.end() - last);
    if (leading == 0 && trailing == 0)
        return;
    bool featuresChanged = false;
    // The end goes first because its position is counted from the original size; removing the
    // leading run before it would shift that position.
    if (trailing > 0)
        item.RemoveBasesAt(std::int32_t(bases.size()) - trailing, trailing, featuresChanged, false);
    if (leading > 0)
        item.RemoveBasesAt(0, leading, featuresChanged, false);
    // Moving right by the leading run keeps the remaining bases in the columns they had before.
    item.GetData()->SetOffset(item.GetData()->GetOffset() + leading);
}
