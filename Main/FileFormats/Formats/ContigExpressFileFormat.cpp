// ContigExpress project import (see the header).
#include "Main/FileFormats/Formats/ContigExpressFileFormat.h"

#include "Main/ContigModel/CAlignmentDataList.h"
#include "Main/ContigModel/CAmbiguityMgr.h"
#include "Main/ContigModel/COriginalData.h"
#include "Main/ContigModel/CPersistentAlignmentData.h"
#include "Main/FileFormats/Formats/FormatFactories.h"
#include "Main/FileFormats/Formats/VectorNtiFormat.h"
#include "Main/ObjectStore/CException.h"
#include "Main/ProjectRecords/RecordLayouts.h"
#include "Main/UIExtensions/TextUtilities.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

namespace {

// Turns the text of a project into fragment and contig items. Parsing runs inside the
// ContigExpressData constructor: its callbacks gather one fragment at a time in member fields, and
// EndFragment turns those into an item filed under the fragment's id. Contigs look their members
// up by that id, so a fragment has to be complete before a contig can use it. The importer then
// takes the finished items and shows the problems collected on the way. Edit operations are kept
// as a list and replayed over bases, confidences, trace and features, each with its own step.
constexpr std::uint8_t kGapCode = 16;

// Runs one step, given as a member function pointer, for each operation in the order the file gave
// them. The buffer is changed in place, so each operation works on what the one before it left.
template <typename Buffer, typename Step>
void ApplyAll(const std::vector<std::shared_ptr<const ContigExpress::FragmentOperation>>& operations, Buffer& buffer,
              Step step)
{
    for (const auto& operation : operations)
        ((*operation).*step)(buffer);
}

std::vector<std::uint8_t> Encode(const std::string& letters, const CAmbiguityMgr& codes)
{
    std::vector<std::uint8_t> encoded(letters.begin(), letters.end());
    // An empty vector may hand out a null data pointer, so EncodeLetters is called only when there
    // is something to encode.
    if (!encoded.empty())
        (void)codes.EncodeLetters(encoded.data(), std::int32_t(encoded.size()));
    return encoded;
}

// The separator is added only once the text is non-empty, so the ids 4 and 9 give "4, 9" and an
// empty list gives an empty string.
std::string Joined(const std::vector<std::uint32_t>& ids)
{
    std::string text;
    for (std::uint32_t id : ids)
        text += (text.empty() ? "" : ", ") + std::to_string(id);
    return text;
}

} // namespace

// ---- the data holder ----

ContigExpressData::ContigExpressData(CHXNeoDatabase* database, std::string fileName, std::string path,
                                     std::string_view text)
    : fDatabase(database), fCodes(std::make_unique<CAmbiguityMgr>(database, 1001)), fFileName(std::move(fileName)),
      fPath(std::move(path))
{
    using namespace ContigExpress;
    Callbacks callbacks;
    callbacks.identity = [this](const IdNameAndComment& identity) { BeginFragment(identity); };
    callbacks.bases = [this](const std::string& text) { SetSequenceText(text); };
    callbacks.topology = [this](Topology topology) { fTopology = topology; };
    // Operations must arrive before the confidences and the chromatogram of their fragment,
    // because SetQualityValues and SetChromatogram go through the list as it stands at that
    // moment. Each one is copied to the heap as its own type so the list can hold the three kinds
    // together.
    callbacks.deleteOperation = [this](const DeleteOperation& op) { fOperations.push_back(std::make_shared<DeleteOperation>(op)); };
    callbacks.insertOperation = [this](const InsertOperation& op) { fOperations.push_back(std::make_shared<InsertOperation>(op)); };
    callbacks.editOperation = [this](const EditOperation& op) { fOperations.push_back(std::make_shared<EditOperation>(op)); };
    callbacks.confidences = [this](const std::vector<std::uint8_t>& values) { SetQualityValues(values); };
    callbacks.chromatogram = [this](const ChromatogramValues& values) { SetChromatogram(values); };
    callbacks.feature = [this](const Feature& feature) { AddFeature(feature); };
    callbacks.fragmentComplete = [this] { EndFragment(); };
    callbacks.contig = [this](const Contig& contig) { AddContig(contig); };
    callbacks.cancelCheck = [] {
        // The exception passes out through Parse and the constructor, so a cancelled import leaves
        // no ContigExpressData object behind.
        if (UserRequestedCancel())
            throw CException(FormatCodes::kUserCancelled);
    };
    const ParseResult result = Parse(text, callbacks);
    if (!result.whole)
        ThrowFormatError(FormatCodes::kNotThisFormat, fPath, std::int64_t(result.Line(text, result.furthest)),
                         "The ContigExpress project breaks off (a record without its end, or a stray line)");
}

// Defaulted here, where the included header makes CAmbiguityMgr a complete type, which a
// unique_ptr needs in order to delete it.
ContigExpressData::~ContigExpressData() = default;

void ContigExpressData::BeginFragment(const ContigExpress::IdNameAndComment& identity)
{
    // A fragment whose record broke off after its identity never completed.
    if (fOpen) {
        // The name has to be noted before the reset, which clears fIdentity.
        fInvalidFragments.push_back(fIdentity.name);
        ResetFragment();
    }
    fIdentity = identity;
    fOpen = true;
}

void ContigExpressData::SetSequenceText(const std::string& text)
{
    // Dashes become the lower-case letter that the code table gives for the gap code, so Encode
    // later meets that letter and not a dash. The two copies start out equal: fBases gets the
    // edits marked in it by StoreBases, while fOriginalBases has them undone by StoreOriginalData.
    std::uint8_t gap = fCodes->GetLetterForCode(kGapCode, true);
    if (std::isupper(gap))
        gap = std::uint8_t(std::tolower(gap));
    fBases = text;
    std::replace(fBases.begin(), fBases.end(), '-', char(gap));
    fOriginalBases = fBases;
}

void ContigExpressData::SetQualityValues(const std::vector<std::uint8_t>& values)
{
    fConfidences = values;
    fOriginalConfidences = values;
    // The edits are undone at once in the original copy, whereas fConfidences stays as read until
    // StoreBases marks it.
    ApplyAll(fOperations, fOriginalConfidences, &ContigExpress::FragmentOperation::UndoInConfidences);
}

void ContigExpressData::SetChromatogram(const ContigExpress::ChromatogramValues& values)
{
    const bool usable = std::all_of(fOperations.begin(), fOperations.end(),
                                    [](const auto& operation) { return operation->HasUsableTrace(); });
    // One operation without a usable trace discards the whole trace, as does an empty trace for a
    // fragment that has bases. A trace whose peak count merely differs from the base count, such
    // as 498 peaks for 500 bases, is kept and only reported.
    if (!usable || (values.IsEmpty() && !fBases.empty())) {
        fInvalidChromatograms.push_back(fIdentity.name);
        fTrace = {};
        return;
    }
    fTrace = values;
    if (!values.IsEmpty() && values.basePositions.size() != fBases.size())
        fInconsistentChromatograms.push_back(fIdentity.name);
}

void ContigExpressData::AddFeature(const ContigExpress::Feature& feature)
{
    fFeatures.push_back(feature);
    fFeatures.back().JoinQualifierContinuations();
}

void ContigExpressData::StoreBases(CPersistentAlignmentData& item)
{
    // Letters are encoded before the edits are marked, since MarkInBases works on codes. The count
    // is taken after that, so it covers whatever the marking did to the size.
    std::vector<std::uint8_t> codes = Encode(fBases, *fCodes);
    ApplyAll(fOperations, codes, &ContigExpress::FragmentOperation::MarkInBases);
    const std::int32_t count = std::int32_t(codes.size());
    item.SetLength(count, false);
    // The length is read back because SetLength's own outcome is not looked at here; a different
    // length counts as out of memory.
    if (item.GetLength(false) != count || !item.WriteBases(codes.data(), 0, count, false))
        throw CException(FormatCodes::kOutOfMemory);
    if (fConfidences.empty())
        return;
    ApplyAll(fOperations, fConfidences, &ContigExpress::FragmentOperation::MarkInConfidences);
    // Confidences that do not cover the bases one for one cannot be placed.
    if (fConfidences.size() == codes.size())
        item.WriteConfidences(fConfidences.data(), 0, count, false);
}

void ContigExpressData::StoreOriginalData(CPersistentAlignmentData& item, bool usableTrace)
{
    // Takes the edits back out of the second copy of the bases, so the original data holds the
    // sequence as it was before editing. An edit that falls outside it may raise out_of_range,
    // which EndFragment handles.
    ApplyAll(fOperations, fOriginalBases, &ContigExpress::FragmentOperation::UndoInBases);
    const std::uint32_t kind = usableTrace ? DataKind::kChromatogram : DataKind::kBases;
    if (fOriginalBases.empty()) {
        item.SaveOriginalData(kind, *fCodes);
    } else {
        COriginalData* original = item.GetOrCreateOriginalData();
        if (!original)
            throw CException(FormatCodes::kOutOfMemory);
        original->GetDBRecord()->SetDataKind(kind);
        const std::vector<std::uint8_t> codes = Encode(fOriginalBases, *fCodes);
        original->WriteBases(codes.data(), std::int32_t(codes.size()));
    }
    if (!fOriginalConfidences.empty())
        if (COriginalData* original = item.GetOriginalData())
            original->GetDBRecord()->SetConfidences(fOriginalConfidences.data(), std::int32_t(fOriginalConfidences.size()));
}

// Works out two sets of peak positions. Undoing the edits gives the original trace, which goes
// into the original data record; redoing them on a copy gives the positions for the item's edited
// bases. Both passes come before the first write, so an edit that does not fit leaves no
// half-written trace.
void ContigExpressData::StoreTrace(CPersistentAlignmentData& item)
{
    using Op = ContigExpress::FragmentOperation;
    ContigExpress::ChromatogramValues trace = fTrace;
    // The counter starts from zero so that nothing counted earlier carries into the undo pass;
    // peaksRemoved is cleared before the redo pass for the same reason.
    trace.samplesRemoved = 0;
    ApplyAll(fOperations, trace, &Op::UndoInTrace);
    ContigExpress::ChromatogramValues current = trace;
    current.peaksRemoved = 0;
    ApplyAll(fOperations, current, &Op::RedoInBasePositions);

    COriginalData* original = item.GetOrCreateOriginalData();
    if (!original)
        throw CException(FormatCodes::kOutOfMemory);
    CDBOriginalData& record = *original->GetDBRecord();
    // The length of channel1 serves for the four channels, which therefore have to be equally
    // long.
    const std::int32_t samples = std::int32_t(trace.channel1.size());
    record.SetSourceFormat(1);
    record.WritePeakPositions(trace.basePositions.data(), std::int32_t(trace.basePositions.size()));
    for (int channel = 0; channel < 4; ++channel)
        record.WriteTrace(channel, samples, trace.Channel(channel).data());
    record.SetTraceByteCount(8 * samples);
    record.SetAnalysisEnd(samples);
    record.SetDataKind(DataKind::kChromatogram);
    // Positions are written only for bases the item has: 502 positions for 500 bases write 500,
    // and 498 positions write 498.
    const std::size_t count = std::min<std::size_t>(current.basePositions.size(), std::size_t(item.GetLength(false)));
    if (count > 0)
        item.SetTracePositions(current.basePositions.data(), std::int32_t(count), false);
}

void ContigExpressData::EndFragment()
{
    if (!fOpen)
        return;
    ItemData item = NewFragmentData(fDatabase);
    if (!item)
        throw CException(FormatCodes::kOutOfMemory);
    SetItemName(*item, fIdentity.name);
    SetItemNotes(*item, fIdentity.comment);
    // The first fragment with a given id keeps its place; try_emplace leaves the map alone when a
    // later one repeats the id.
    fFragments.try_emplace(fIdentity.id, FragmentEntry{item, false});

    const bool usableTrace = fTrace.HasValidTrace();
    try {
        if (!fBases.empty())
            StoreBases(*item);
        StoreOriginalData(*item, usableTrace);
    } catch (const std::out_of_range&) {
        ThrowFormatError(FormatCodes::kNotThisFormat, fPath, 0,
                         "The fragment \"" + fIdentity.name + "\" has an edit outside its bases or confidences");
    }
    if (usableTrace) {
        try {
            StoreTrace(*item);
        } catch (const std::out_of_range&) {
            // The edits do not fit the trace: the fragment keeps its bases, not the trace.
            fInvalidChromatograms.push_back(fIdentity.name);
            // StoreOriginalData has already marked the record as a chromatogram, so the kind is
            // set back to plain bases.
            if (COriginalData* original = item->GetOriginalData())
                original->GetDBRecord()->SetDataKind(DataKind::kBases);
        }
    }
    if (!fFeatures.empty()) {
        std::vector<FeatureImportRecord> records;
        for (const ContigExpress::Feature& feature : fFeatures) {
            records.push_back(MakeFeatureImportRecord(feature));
            records.back().itemName = fIdentity.name;
        }
        FeatureImportResult result = CreateFeaturesFromRecords(records);
        LogFeatureImportProblems(fFileName, fIdentity.name, ProblemsOf(result), false, false);
        // The feature positions read from the file predate the edits, so they are moved before
        // being attached. Features whose bases were all deleted drop out here.
        FollowEdits(fOperations, result.createdFeatures);
        AttachImportedFeatures(*item, result.createdFeatures);
    }
    item->SetTopology(fTopology == ContigExpress::kCircular ? "circular" : "linear");
    ResetFragment();
}

// Clears only what belongs to a single fragment; finished items and problem lists stay. A leftover
// operation would be replayed on the next fragment, and a leftover topology would be given to it
// if its record named none.
void ContigExpressData::ResetFragment()
{
    fOpen = false;
    fIdentity = {};
    fBases.clear();
    fOriginalBases.clear();
    fConfidences.clear();
    fOriginalConfidences.clear();
    fTrace = {};
    fFeatures.clear();
    fOperations.clear();
    fTopology = ContigExpress::kLinear;
}

void ContigExpressData::AddContig(const ContigExpress::Contig& record)
{
    ContigExpress::Contig contig = record;
    ItemData item = NewImportedContigData(fDatabase);
    if (!item)
        throw CException(FormatCodes::kOutOfMemory);
    for (const ContigExpress::FragmentPosition& placement : contig.placements) {
        const auto found = fFragments.find(placement.fragmentId);
        if (found == fFragments.end()) {
            contig.missingFragmentIds.push_back(placement.fragmentId);
            continue;
        }
        found->second.placed = true;
        // Each placement gets its own copy, since orientation, gaps and offset belong to the
        // placement. The same fragment can thus stand in several contigs.
        ItemData member = NewFragmentData(fDatabase);
        if (!member || !member->CopyFrom(*found->second.item, true))
            throw CException(FormatCodes::kOutOfMemory);
        // Complementing comes before the gaps, so gap positions count along the fragment as it is
        // placed. Gaps go in one after another, and each position includes those already inserted:
        // after a gap of 2 at position 3 in 10 bases, the next is measured on 12.
        if (placement.reversed)
            member->Complement(*fCodes);
        for (const ContigExpress::Interval& gaps : placement.gaps) {
            const std::int64_t count = gaps.Length();
            if (count <= 0 || gaps.begin > member->GetLength(true))
                continue; // a gap beyond the fragment's end lines nothing up
            const std::vector<std::uint8_t> codes(std::size_t(count), kGapCode);
            bool featuresChanged = false;
            (void)member->InsertBases(0, codes.data(), std::int32_t(gaps.begin), std::int32_t(count), featuresChanged,
                                      true, nullptr, false);
        }
        // The offset is capped before the signed conversion; 3000000000 becomes 2147483647 and not
        // a negative number.
        member->SetOffset(std::int32_t(std::min<std::uint32_t>(placement.offset, INT32_MAX)));
        item->AppendChild(member.Get(), false, true);
    }
    // A contig needs at least two members that were found. With three placements and one unknown
    // id it is both imported and listed as a problem, so that the missing id gets reported.
    contig.imported = item->Children().GetCount() >= 2;
    if (contig.imported) {
        SetItemName(*item, contig.name);
        item->RecomputeContigLength();
        fContigs.push_back(item);
    }
    if (!contig.imported || !contig.missingFragmentIds.empty())
        fProblemContigs.push_back(contig);
}

std::vector<ItemData> ContigExpressData::TakeItems()
{
    std::vector<ItemData> items;
    // Contig members come from fFragments, so with no fragments there can be no contigs either.
    if (fFragments.empty())
        return items;
    // Lone fragments come first, then contigs; placed fragments are left out because their copies
    // are inside contigs. Both stores are emptied, so a second call returns nothing.
    for (auto& [id, entry] : fFragments)
        if (!entry.placed)
            items.push_back(entry.item);
    items.insert(items.end(), fContigs.begin(), fContigs.end());
    fFragments.clear();
    fContigs.clear();
    return items;
}

void ContigExpressData::ReportContig(const ContigExpress::Contig& contig) const
{
    ShowUserNotice("");
    ShowUserNotice(std::string(15, '-'));
    ShowUserNotice("Sequence:  " + contig.name + (contig.imported ? "" : " could not be imported."));
    const auto& missing = contig.missingFragmentIds;
    // A contig that failed with no id missing simply had too few placements, so its headline is
    // the whole report.
    if (missing.empty())
        return;
    ShowUserNotice("");
    if (missing.size() == 1) {
        ShowUserNotice("Refers to the following aligned fragment id that could not be found: " + Joined(missing));
    } else {
        ShowUserNotice("Refers to the following aligned fragment ids that could not be found:");
        ShowUserNotice(Joined(missing));
    }
    ShowUserNotice("");
}

void ContigExpressData::ReportProblems() const
{
    if (fInvalidFragments.empty() && fInvalidChromatograms.empty() && fInconsistentChromatograms.empty() &&
        fProblemContigs.empty())
        return;
    ShowUserNotice("");
    ShowUserNotice(std::string(30, '*'));
    ShowUserNotice("File:  " + fFileName);
    // Pairs each name list with its message so that one loop prints them all. A fragment can
    // appear under both chromatogram messages, when its peak count differs and its edits then fail
    // to fit the trace.
    const std::pair<const std::vector<std::string>*, const char*> lists[] = {
        {&fInvalidFragments, "The Zozezo Zizerur Fragment is invalid and was not imported."},
        {&fInvalidChromatograms, "The Zozezo Zizerur Chromatogram data is invalid and was not imported."},
        {&fInconsistentChromatograms, "The Zozezo Zizerur Chromatogram data is inconsistent with it's base data.  "
                                      "Bases may not be properly aligned with their trace data."},
    };
    for (const auto& [names, message] : lists)
        for (const std::string& name : *names) {
            ShowUserNotice("");
            ShowUserNotice(std::string(15, '-'));
            ShowUserNotice("Sequence:  " + name);
            ShowUserNotice("");
            ShowUserNotice(message);
            ShowUserNotice("");
        }
    for (const ContigExpress::Contig& contig : fProblemContigs)
        ReportContig(contig);
}

// ---- features ----

FeatureImportRecord MakeFeatureImportRecord(const ContigExpress::Feature& feature)
{
    FeatureImportRecord record;
    record.key = VectorNtiFeatureKeyName(feature.keyCode);
    record.SetLocation(feature.location);
    for (const std::string& text : feature.qualifiers)
        AddQualifierText(record, text);
    // The note is turned into an ordinary qualifier after the others: left arm becomes /note="left
    // arm".
    if (!feature.note.empty())
        AddQualifierText(record, "/note=\"" + feature.note + "\"");
    return record;
}

void FollowEdits(const std::vector<std::shared_ptr<const ContigExpress::FragmentOperation>>& operations,
                 std::vector<ImportedFeature>& features)
{
    for (const auto& operation : operations)
        operation->RedoInSpans([&](std::int64_t index, std::int64_t delta) {
            for (ImportedFeature& feature : features) {
                std::int64_t start = feature.start, end = feature.end;
                // Ends are inclusive. Inserting 3 at 15 turns 10..20 into 10..23, and inserting 3
                // at 10 moves the whole feature to 13..23.
                if (delta > 0) {
                    start += start >= index ? delta : 0;
                    end += end >= index ? delta : 0;
                } else {
                    // A start inside the cut moves to the cut's position and an end inside it to
                    // the base before. Deleting 4 at 8 turns 10..20 into 8..16; deleting 4 at 18
                    // turns 18..20 into 18..17, an empty span that is then erased.
                    const std::int64_t cut = -delta, after = index + cut;
                    start = start >= after ? start - cut : (start >= index ? index : start);
                    end = end >= after ? end - cut : (end >= index ? index - 1 : end);
                }
                feature.start = std::int32_t(start);
                feature.end = std::int32_t(end);
            }
            std::erase_if(features, [](const ImportedFeature& feature) { return feature.end < feature.start; });
        });
}

// ---- the registry's format ----

namespace {

class CContigExpressFileFormat final : public CTableFileFormat {
public:
    using CTableFileFormat::CTableFileFormat;

    std::uint32_t RecognizeContents(StdFile& file) override
    {
        std::uint8_t head[23] = {};
        file.Seek(0);
        // A file shorter than the buffer is fine, since the number of bytes read goes along with
        // them. The position is put back to the start for whoever reads next.
        const std::size_t read = file.Read(head, sizeof head);
        file.Seek(0);
        return ContigExpress::LooksLikeProject(head, read) ? GetFileType() : 0;
    }

    void ImportToDataList(StdFile& input, CAlignmentDataList& items) override
    {
        const std::string path = input.GetPath();
        // Without a slash rfind gives npos, and adding 1 wraps to 0, so the whole path is the
        // name. Only the last extension goes: dir/a.b.txt becomes a.b.
        std::string name = path.substr(path.rfind('/') + 1);
        if (const std::size_t dot = name.rfind('.'); dot != std::string::npos)
            name.resize(dot);
        input.Seek(0);
        const std::string text = input.ReadAllText();
        // The whole text is parsed here, before anything is appended, so a format error or a
        // cancel leaves the caller's list as it was.
        ContigExpressData data(database, name, path, text);
        const std::vector<ItemData> made = data.TakeItems();
        if (!made.empty()) {
            for (const ItemData& item : made)
                items.Append(item.Get());
            data.ReportProblems();
        } else {
            data.ReportProblems();
            ShowUserNotice("The file \"" + name + "\" does not contain any usable sequence data.");
        }
    }
};

} // namespace

RW_FORMAT_FACTORY(ContigExpressFileFormat) { return std::make_unique<CContigExpressFileFormat>(answers); }
