/*
 * Starts a mapper through the bridge and turns what it leaves behind into project items. A
 * persistent run gets no consensus callback and yields no items; a temporary one copies the
 * reference first, and the callback later reaches OnConsensusReady through a global pointer. The
 * vector fResults records how far a run has come: empty at first, then the reference copy alone,
 * then the consensus followed by the copy. ResultItems builds a contig from the last state. The
 * binned services reuse this path with a run key, names and texts of their own.
 */
#include "Main/ToolFrontEnds/Services/MappingServices.h"

#include "Main/Assembly/AssemblyProject.h"
#include "Main/ContigModel/ItemFactory.h"
#include "Main/ProjectRecords/RecordLayouts.h"
#include "Main/ToolFrontEnds/Bridge/BridgeCalls.h"
#include "Utilities/TextArchive.h"

#include <boost/serialization/string.hpp>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace {

// Not owned. The constructor of ReadMappingService sets it, and the destructor clears it only
// while it still points to the dying object: after making services A and B, destroying A leaves B
// as the target.
ReadMappingService* gConsensusTarget = nullptr;

// The callback carries no argument, so the service has to be found through the global. A call that
// arrives after the target was destroyed finds null and does nothing.
void ConsensusReadyTrampoline()
{
    if (gConsensusTarget)
        gConsensusTarget->OnConsensusReady();
}

// An insert list larger than this is not one the consensus tool wrote for a reference we sent.
constexpr std::uintmax_t kMaximumInsertsFileBytes = std::uintmax_t(1) << 30;

} // namespace

// std::tm counts months from 0 and years from 1900, so tm_mon 11 and tm_year 126 print as December
// and 2026. The day is not padded but the time is, as in "March 5, 2026 09:04:07".
std::string RunNotesDate()
{
    static const char* const kMonths[] = {"January", "February", "March", "April", "May", "June", "July",
                                          "August", "September", "October", "November", "December"};
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[64];
    std::snprintf(text, sizeof text, "%s %d, %d %02d:%02d:%02d", kMonths[local.tm_mon], local.tm_mday, local.tm_year + 1900,
                  local.tm_hour, local.tm_min, local.tm_sec);
    return text;
}

// Finds the size before opening and passes it on, so that the stream version can bound counts and
// lengths by it. Damage found there is thrown again with the path, which the stream version does
// not know.
std::vector<Gsnap::Inserted> ReadKeptInsertions(const Path& insertsFile, std::uint32_t threshold)
{
    std::error_code error;
    // The error_code overload does not throw for a missing file, so that case ends in the same
    // message as an oversized list.
    const auto size = std::filesystem::file_size(insertsFile.toFilesystemPath(), error);
    if (error || size > kMaximumInsertsFileBytes)
        throw std::runtime_error("The insertions of the run cannot be read: " + insertsFile.utf8());
    std::ifstream in(insertsFile.utf8(), std::ios::binary);
    if (!in)
        throw std::runtime_error("The insertions of the run cannot be read: " + insertsFile.utf8());
    try {
        return ReadKeptInsertions(in, size, threshold);
    } catch (const InsertListDamaged&) {
        throw std::runtime_error("The insertions of the run are damaged: " + insertsFile.utf8());
    }
}

namespace {

// Boost sizes a string from the length written before it and only then reads its bytes, so a
// damaged length would ask for that much memory. The length is the number after `numbersBefore`
// others; it is read ahead here and must not exceed the bytes left behind it. The stream is put
// back where it was, and a token that is not a number is left for Boost to refuse.
void CheckNextStringLength(std::istream& in, int numbersBefore, std::uintmax_t streamBytes)
{
    const std::streampos start = in.tellg();
    if (start < 0)
        return;
    std::uint64_t value = 0;
    // Runs numbersBefore + 1 times and leaves the last number read, the length, in `value`. With 2
    // it passes over position and count and stops at the length.
    for (int index = 0; index <= numbersBefore; ++index) {
        if (!(in >> value)) {
            // The failed state has to be cleared first, because seekg does nothing on a stream
            // whose failbit is set.
            in.clear();
            in.seekg(start);
            return;
        }
    }
    const std::streampos after = in.tellg();
    // When tellg cannot give a position, the whole stream counts as consumed, and no length above
    // 0 is accepted.
    const std::uintmax_t consumed = after < 0 ? streamBytes : std::uintmax_t(after);
    // The first test keeps the subtraction from wrapping around. With 100 bytes in the stream and
    // 40 consumed, a length of 60 passes and 61 throws.
    if (consumed > streamBytes || value > streamBytes - consumed)
        throw InsertListDamaged("an inserted run longer than the list");
    in.seekg(start);
}

// The first record is preceded by the class's tracking flag and version. The consensus tool never
// tracks its records; a tracked class would put an object id before every record, which the
// length check above does not expect, so a list that claims one is not ours.
void CheckRecordsAreUntracked(std::istream& in)
{
    const std::streampos start = in.tellg();
    if (start < 0)
        return;
    std::uint64_t tracking = 0;
    const bool read = bool(in >> tracking);
    // The stream is cleared and rewound before the result is judged, so the archive reads the same
    // bytes again. A token that is not a number passes here and is left to the archive.
    in.clear();
    in.seekg(start);
    if (read && tracking != 0)
        throw InsertListDamaged("records with object tracking");
}

} // namespace

// Reads record by record instead of letting Boost load a whole vector, so that each length can be
// checked before its string is allocated. The checks and the archive share `in`: a check reads
// ahead and rewinds, then the archive reads the record itself.
std::vector<Gsnap::Inserted> ReadKeptInsertions(std::istream& in, std::uintmax_t streamBytes, std::uint32_t threshold)
{
    HXUtilities::TextInputArchive archive(in);
    std::uint64_t count = 0;
    archive >> count;
    // Each record takes at least six bytes of text: a count beyond that is not from our tool.
    if (count > streamBytes / 6 + 1)
        throw InsertListDamaged("more records than the list can hold");
    // Nothing is reserved from `count`, so memory grows with the records kept and not with the
    // number announced. A list of 60 bytes may announce at most 60 / 6 + 1 = 11 records.
    std::vector<Gsnap::Inserted> kept;
    for (std::uint64_t index = 0; index < count; ++index) {
        // A record is its position, count and bases; the first is preceded by the class's two
        // numbers (tracking and version) that Boost writes once per archive.
        if (index == 0)
            CheckRecordsAreUntracked(in);
        // The 4 numbers before the first length are tracking, version, position and count; later
        // records have just position and count.
        CheckNextStringLength(in, index == 0 ? 4 : 2, streamBytes);
        Gsnap::Inserted record;
        archive >> record;
        // A record is filtered after it was read, since the stream must move past it either way.
        // With threshold 3, counts of 3 and 5 stay and 2 is dropped; threshold 0 keeps every
        // record that has bases.
        if (record.count >= threshold && !record.bases.empty())
            kept.push_back(std::move(record));
    }
    return kept;
}

// The file holds two 32-bit integers, the start and end of the covered range, then one byte per
// covered position. The early returns hand back a run with equal ends, which OnConsensusReady
// recognises through IsEmpty().
ConsensusRun ReadConsensusRun(const Path& consensusFile, const std::vector<Gsnap::Inserted>& insertions)
{
    ConsensusRun run;
    std::ifstream in(consensusFile.utf8(), std::ios::binary);
    std::int32_t header[2] = {0, 0};
    if (!in || !in.read(reinterpret_cast<char*>(header), sizeof header))
        return run;
    // The start is cast to an unsigned position further down, so it must not be negative, and an
    // end at or before the start leaves nothing to read.
    if (header[0] < 0 || header[1] <= header[0])
        return run;
    // The header is outside input: never allocate more than the file holds after it.
    std::error_code error;
    const std::uintmax_t fileSize = std::filesystem::file_size(consensusFile.toFilesystemPath(), error);
    if (error || fileSize <= sizeof header)
        return run;
    const std::uintmax_t announced = std::uintmax_t(std::int64_t(header[1]) - header[0]);
    // Takes the smaller of the announced length and the bytes that are there. A header of 100 and
    // 200 in a file of 68 bytes gives 60 bases, and the run then ends at 160.
    std::vector<std::uint8_t> covered(std::size_t(std::min(announced, fileSize - sizeof header)));
    in.read(reinterpret_cast<char*>(covered.data()), std::streamsize(covered.size()));
    covered.resize(std::size_t(in.gcount()));
    run.first = header[0];
    run.end = header[0] + std::int32_t(covered.size());
    if (run.IsEmpty())
        return run;
    // The reference position up to which bases have been copied; less run.first it is an index
    // into `covered`. With first 100 and ten covered bases, a two-base insertion at 104 gives four
    // covered bases, the two inserted, then the other six.
    std::uint64_t position = std::uint64_t(run.first);
    for (const Gsnap::Inserted& record : insertions) {
        // Ascending and inside the covered range, as the consensus tool writes them.
        if (record.position < position || record.position > std::uint64_t(run.end))
            continue;
        run.consensus.insert(run.consensus.end(), covered.begin() + std::ptrdiff_t(position - std::uint64_t(run.first)),
                             covered.begin() + std::ptrdiff_t(record.position - std::uint64_t(run.first)));
        run.consensus.insert(run.consensus.end(), record.bases.begin(), record.bases.end());
        // Only accepted records are listed, so the gaps opened later in the reference copy match
        // the bases spliced in here.
        run.insertions.push_back(record);
        // An insertion uses up no reference base, so the position stays at the insertion itself. A
        // second record at the same position copies no covered bases and puts its own behind the
        // first's.
        position = record.position;
    }
    run.consensus.insert(run.consensus.end(), covered.begin() + std::ptrdiff_t(position - std::uint64_t(run.first)), covered.end());
    return run;
}

// Walks the insertions as ReadConsensusRun does, but over the whole reference and with the gap
// code 16 in place of the inserted bases. Five bases with a two-base insertion at 3 become three
// bases, two gaps and two bases. A record out of order is skipped, while one at reference.size()
// puts its gaps at the end.
std::vector<std::uint8_t> PaddedReference(const std::vector<std::uint8_t>& reference,
                                          const std::vector<Gsnap::Inserted>& insertions)
{
    std::vector<std::uint8_t> padded;
    std::uint64_t position = 0;
    for (const Gsnap::Inserted& record : insertions) {
        if (record.position < position || record.position > reference.size())
            continue;
        padded.insert(padded.end(), reference.begin() + std::ptrdiff_t(position), reference.begin() + std::ptrdiff_t(record.position));
        padded.insert(padded.end(), record.bases.size(), std::uint8_t(16));
        position = record.position;
    }
    padded.insert(padded.end(), reference.begin() + std::ptrdiff_t(position), reference.end());
    return padded;
}

ReadMappingService::ReadMappingService(HXCounted<CPersistentAlignment> reference) : fReference(std::move(reference))
{
    gConsensusTarget = this;
}

ReadMappingService::~ReadMappingService()
{
    if (gConsensusTarget == this)
        gConsensusTarget = nullptr;
}

void ReadMappingService::CheckForFailure()
{
    ThrowBridgeFailures();
}

// The copy is the last element in every state: CopyReference stores it alone, and OnConsensusReady
// inserts the consensus ahead of it.
CPersistentAlignment* ReadMappingService::ReferenceCopy() const
{
    return fResults.empty() ? nullptr : fResults.back().Get();
}

// From here on fReference is the copy, so Run must call this before it takes the bases and the
// file-safe name. The gaps of the kept insertions then go into the copy too. Assigning one element
// also drops the results of an earlier run.
void ReadMappingService::CopyReference(bool removeGaps)
{
    CHXNeoDatabase* database = fReference->GetData()->GetDatabase();
    HXCounted<CPersistentAlignment> copy =
        HXCounted<CPersistentAlignment>::Adopt(NewPersistentAlignmentFrom(database, fReference.Get(), false));
    if (!copy)
        throw std::runtime_error("The reference " + fReference->GetName() + " cannot be copied.");
    if (removeGaps)
        copy->GetData()->RemoveGaps(false, false);
    fReference = copy;
    fResults.assign(1, copy);
}

std::vector<std::uint8_t> ReadMappingService::ReferenceBases() const
{
    return fReference->GetData()->GetKeptBases();
}

std::string ReadMappingService::ReferenceName() const
{
    return fReference ? fReference->GetName() : std::string();
}

std::string ReadMappingService::RunKeyLocationText() const
{
    return Options().ExternalDataKey().locationText();
}

// Needs the copy made by CopyReference, for its database and its name. An insert list that cannot
// be read throws before any item is created or changed. An empty consensus leaves the copy alone
// in fResults, and ResultItems then returns nothing.
void ReadMappingService::OnConsensusReady()
{
    const Path folder = Options().RunTempFolder();
    const std::vector<Gsnap::Inserted> insertions = ReadKeptInsertions(folder / "Inserts.txt", InsertThreshold());
    const ConsensusRun run = ReadConsensusRun(folder / "consensus.bin", insertions);
    if (run.IsEmpty() || fResults.empty())
        return;

    CPersistentAlignment& referenceCopy = *fResults.back();
    HXCounted<CPersistentAlignment> consensus = NewFragmentHandle(referenceCopy.GetData()->GetDatabase());
    CDBAlignment& record = *consensus->GetRecord();
    // The size counts the spliced insertions, so it can be larger than run.end - run.first.
    record.SetBases(std::int32_t(run.consensus.size()), run.consensus.data());
    record.SetTrimStart(0);
    record.SetTrimmedLength(std::int32_t(run.consensus.size()));
    // Places the consensus at its start on the reference. Kept insertions lie at or behind that
    // position, so the gaps opened below do not move it.
    consensus->GetData()->SetOffset(run.first);
    consensus->StampModificationDate();
    // The run's consensus is the item's experimental data: it can be reverted to it after edits.
    consensus->KeepBasesAsExperimentalData(DataKind::kBases);
    consensus->SetExternalDataKey(Options().ExternalDataKey());
    consensus->Rename(ConsensusName(referenceCopy.GetName()), false);
    const std::string notes = NotesText(RunNotesDate());
    consensus->SetNotes(notes.data(), std::int32_t(notes.size()), false, nullptr);

    // The reference copy faces every kept insertion with a gap run of its length; from the last
    // insertion to the first, so earlier positions stay valid.
    for (auto record = run.insertions.rbegin(); record != run.insertions.rend(); ++record) {
        // With 2 bases inserted at 10 and 3 at 20, the gaps go in at 20 and then at 10. In the
        // opposite order the second run would belong at 22.
        const std::vector<std::uint8_t> gaps(record->bases.size(), 16);
        bool featuresChanged = false;
        (void)referenceCopy.GetData()->InsertBases(0, gaps.data(), std::int32_t(record->position), std::int32_t(gaps.size()),
                                                   featuresChanged, false, nullptr, false);
    }
    // Done last, so an exception in the steps above leaves one entry in fResults and no contig is
    // built on a half-made consensus.
    fResults.insert(fResults.begin(), consensus);
}

// Fewer than two results means that no usable consensus arrived. GSNAP runs that write unaligned
// reads only (option 4) return nothing through YieldsNoItems.
ResultItemList ReadMappingService::ResultItems() const
{
    if (UsesPersistentReference() || fResults.size() < 2 || YieldsNoItems())
        return {};
    return {BuildResultContig()};
}

HXCounted<CPersistentAlignment> ReadMappingService::BuildResultContig() const
{
    HXCounted<CPersistentAlignment> contig = NewContigHandle(fResults.back()->GetData()->GetDatabase());
    // Appends the consensus first and the reference copy second, the order fResults keeps.
    for (const auto& item : fResults)
        contig->AppendChild(item.Get(), false, true);
    contig->Rename(ContigName(fResults.back()->GetName()), false);
    contig->GetRecord()->SetSourceFileName(0, nullptr);
    contig->SetExternalDataKey(Options().ExternalDataKey());
    const std::string notes = NotesText(RunNotesDate());
    contig->SetNotes(notes.data(), std::int32_t(notes.size()), false, nullptr);
    (void)contig->RecomputeAll();
    // Called once the children are attached, because the binned overrides mark a child as well as
    // the contig.
    MarkResultContig(*contig);
    // Sent at the end, when name, notes, key and mark are already set.
    contig->BroadcastChange(8, nullptr);
    return contig;
}

GsnapService::GsnapService(const GsnapOptions& options, HXCounted<CPersistentAlignment> reference)
    : ReadMappingService(std::move(reference)), fOptions(options)
{
}

void GsnapService::VerifyAvailable()
{
    BridgeVerifyGsnapAvailable();
}

void GsnapService::Run(const ServiceDone& done)
{
    if (fOptions.UsesPersistentDatabase()) {
        BridgeCallGuard guard;
        BridgeAlignUsingGsnapWithPersistentDb("", fOptions.DatabasePath(), fOptions.QualityEncoding(), fOptions.AnalysisType(),
                                              fOptions.GetUnalignedReadsOption(), fOptions.SnpFile(), fOptions.Reads().firstReadsFile,
                                              fOptions.Reads().secondReadsFile, fOptions.RootFolder(), fOptions.GetNameWithoutPrefix(),
                                              RunDescription(), done);
        guard.End();
        return;
    }
    // The gaps are removed before the bases are taken, so positions in the insert list, which are
    // later applied to this copy, count the same bases that were sent.
    CopyReference(true);
    const std::vector<std::uint8_t> bases = ReferenceBases();
    BridgeCallGuard guard;
    BridgeAlignUsingGsnapWithTemporaryDb(fReference->GetData()->GetFileSafeName(), bases, fOptions.QualityEncoding(),
                                         fOptions.AnalysisType(), fOptions.GetUnalignedReadsOption(), fOptions.SnpFile(),
                                         fOptions.Reads().firstReadsFile, fOptions.Reads().secondReadsFile, fOptions.RootFolder(),
                                         fOptions.GetNameWithoutPrefix(), RunDescription(), &ConsensusReadyTrampoline, done);
    guard.End();
}

void GsnapService::Cancel()
{
    BridgeCancelGsnap();
}

// Code 0 and unknown codes both read as Standard. The leading space lets callers join the suffix
// straight to the tool name, as in "GSNAP (SNP-Tolerant)".
std::string GsnapService::AnalysisSuffix() const
{
    switch (fOptions.AnalysisType()) {
    case 1: return " (SNP-Tolerant)";
    case 2: return " (Methylation stranded)";
    case 5: return " (Methylation nonstranded)";
    case 6: return " (RNA-Tolerant stranded)";
    case 7: return " (RNA-Tolerant nonstranded)";
    default: return " (Standard)";
    }
}

std::string GsnapService::NotesText(const std::string& date) const
{
    return ToolName() + AnalysisSuffix() + " generated: " + date + fOptions.Reads().SourcesPhrase() + "," +
           RunKeyLocationText();
}

// The reference must be named on the first line and nothing else put there: the binned service
// cuts this text at the first newline and keeps just that line.
std::string GsnapService::RunDescription() const
{
    const std::string first = fOptions.UsesPersistentDatabase()
                                  ? "Persistent Reference Database: " + fOptions.DatabasePath().fileName()
                                  : "Reference Sequence: " + ReferenceName();
    return first + "\n" + fOptions.Describe() + "\n";
}

BwaMemService::BwaMemService(const BwaMemOptions& options, HXCounted<CPersistentAlignment> reference)
    : ReadMappingService(std::move(reference)), fOptions(options)
{
}

void BwaMemService::VerifyAvailable()
{
    BridgeVerifyBwaAvailable();
}

void BwaMemService::Run(const ServiceDone& done)
{
    // Negative scores become 0 before the cast; without that, -1 would reach the bridge as
    // 4294967295.
    const auto score = [](std::int32_t value) { return std::uint32_t(std::max(value, 0)); };
    if (fOptions.UsesPersistentIndex()) {
        BridgeCallGuard guard;
        BridgeAlignUsingBwaMemWithPersistentIndex("", fOptions.GetIndexPath(), fOptions.GetReads().firstReadsFile, fOptions.GetReads().secondReadsFile,
                                                  fOptions.RootFolder(), fOptions.GetNameWithoutPrefix(), score(fOptions.GetMatchScore()),
                                                  score(fOptions.GetMismatchPenalty()), score(fOptions.GetGapOpenPenalty()),
                                                  score(fOptions.GetGapExtensionPenalty()), RunDescription(), done);
        guard.End();
        return;
    }
    CopyReference(false);
    // Comes after CopyReference, so the copy is marked and not the item the service was given.
    // Unlike in the GSNAP run, the copy keeps its gaps.
    fReference->SetAsReference(true, false);
    const std::vector<std::uint8_t> bases = ReferenceBases();
    BridgeCallGuard guard;
    BridgeAlignUsingBwaMemWithTemporaryIndex(fReference->GetData()->GetFileSafeName(), bases, fOptions.GetReads().firstReadsFile,
                                             fOptions.GetReads().secondReadsFile, fOptions.RootFolder(), fOptions.GetNameWithoutPrefix(),
                                             score(fOptions.GetMatchScore()), score(fOptions.GetMismatchPenalty()),
                                             score(fOptions.GetGapOpenPenalty()), score(fOptions.GetGapExtensionPenalty()),
                                             RunDescription(), &ConsensusReadyTrampoline, done);
    guard.End();
}

void BwaMemService::Cancel()
{
    BridgeCancelBwa();
}

std::string BwaMemService::NotesText(const std::string& date) const
{
    return ToolName() + " generated: " + date + fOptions.ReadsFromPhrase() + "," + RunKeyLocationText();
}

// Has the same layout as the GSNAP text, since BinnedBwaMemService also takes its first line from
// here.
std::string BwaMemService::RunDescription() const
{
    const std::string first = fOptions.UsesPersistentIndex() ? "Persistent Reference Index: " + fOptions.GetIndexPath().fileName()
                                                             : "Reference Sequence: " + ReferenceName();
    return first + "\n" + fOptions.Describe() + "\n";
}

namespace {

// The options text begins with the files of the bin's own reads, so it follows the "Intermediate
// reads file(s)" heading directly, while the original files come from the bin record.
std::string BinnedDescription(const std::string& firstLine, const BinRecord& bin, const std::string& optionsText)
{
    return firstLine + "\n" + "Original reads file(s):\n" + bin.unbinnedReads.FilesDescription() + "\n" +
           "Intermediate reads file(s):\n" + optionsText + "\n" + "MID: " + bin.mid + "\n" + "Barcode: " + bin.barcode + "\n";
}

void MarkWithMid(CPersistentAlignment& contig, const std::string& mid)
{
    contig.SetMID(mid);
    if (contig.CountChildren() > 0)
        contig.GetChild(1)->SetMID(mid);
}

} // namespace

// Takes the options by value, so the caller's object keeps its key and several bins can start from
// the same options. It runs before the base class is constructed, which makes the new key the one
// the service stores and uses for its run.
GsnapOptions BinnedGsnapService::Renewed(GsnapOptions options)
{
    options.RenewRunKey();
    return options;
}

BinnedGsnapService::BinnedGsnapService(const GsnapOptions& options, HXCounted<CPersistentAlignment> reference, const BinRecord& bin)
    : GsnapService(Renewed(options), std::move(reference)), fBin(bin)
{
}

// Names the reads from before binning as the source, where the base class would name the
// intermediate files.
std::string BinnedGsnapService::NotesText(const std::string& date) const
{
    return ToolName() + " Multiplex ID (" + fBin.mid + ")" + AnalysisSuffix() + " generated: " + date +
           fBin.unbinnedReads.SourcesPhrase() + "," + RunKeyLocationText();
}

// The qualified call gets the base text; an unqualified one would come back to this override
// without end. The part before the first newline is the reference line, and the options text is
// then added afresh.
std::string BinnedGsnapService::RunDescription() const
{
    const std::string first = GsnapService::RunDescription();
    return BinnedDescription(first.substr(0, first.find('\n')), fBin, Options().Describe());
}

void BinnedGsnapService::MarkResultContig(CPersistentAlignment& contig) const
{
    MarkWithMid(contig, fBin.mid);
}

// Static, because it is called while the base class is being initialised, before this object's own
// members exist.
BwaMemOptions BinnedBwaMemService::Renewed(BwaMemOptions options)
{
    options.RenewRunKey();
    return options;
}

BinnedBwaMemService::BinnedBwaMemService(const BwaMemOptions& options, HXCounted<CPersistentAlignment> reference, const BinRecord& bin)
    : BwaMemService(Renewed(options), std::move(reference)), fBin(bin)
{
}

std::string BinnedBwaMemService::NotesText(const std::string& date) const
{
    return ToolName() + " Multiplex ID (" + fBin.mid + ")" + " generated: " + date + fBin.unbinnedReads.SourcesPhrase() +
           "," + RunKeyLocationText();
}

// Reuses just the reference line of the base text, as the full text would list the options a
// second time.
std::string BinnedBwaMemService::RunDescription() const
{
    const std::string first = BwaMemService::RunDescription();
    return BinnedDescription(first.substr(0, first.find('\n')), fBin, Options().Describe());
}

void BinnedBwaMemService::MarkResultContig(CPersistentAlignment& contig) const
{
    MarkWithMid(contig, fBin.mid);
}
