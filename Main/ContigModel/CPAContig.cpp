/*
 * Carries an edit or query on a contig column down to the child fragments and keeps the contig's
 * own length and consensus in step with them. Covering turns a column into child and index pairs
 * for single-column work; operations on ranges walk Children and subtract each child's offset.
 * Deletions, insertions and their undos end in GetChildExtent, which recomputes the extent and
 * refreshes the flag IsLowConfidenceColumn depends on. The evidence trim sends the contig to the
 * bridge, takes the kept intervals back through a callback that finds its state in one
 * process-wide slot, and then tidies the contig once.
 */
#include "Main/ContigModel/CPAContig.h"

#include "Main/ContigModel/CPAFragment.h"
#include "Main/ContigModel/BaseCodes.h"
#include "Main/ContigModel/CAlignmentList.h"
#include "Main/ContigModel/CAmbiguityMgr.h"
#include "Main/ContigModel/CPersistentAlignmentData.h"
#include "Main/Features/CFeature.h"
#include "Main/ObjectStore/CException.h"
#include "Main/ProjectRecords/CDBAlignment.h"
#include "Main/ToolFrontEnds/Bridge/BridgeCalls.h"

#include <algorithm>
#include <exception>
#include <limits>
#include <stdexcept>

CPAContig::CPAContig(CHXNeoDatabase* database, std::int32_t kind, bool addNow) : CPersistentAlignment(database, kind, addNow) {}

CPAContig::CPAContig(CHXNeoDatabase* database, std::unique_ptr<CDBAlignment> record)
    : CPersistentAlignment(database, std::move(record))
{
}

CPAContig::CPAContig(CPersistentAlignmentData* data) : CPersistentAlignment(data) {}

// Child numbers run from 1, and a child that cannot be reached is skipped, so the result may be
// shorter than CountChildren. The answer is a snapshot: callers may split, trim or insert children
// while they walk it.
std::vector<CPersistentAlignment*> CPAContig::Children() const
{
    // Reaching a child may load the subtree, which is no change a caller of a const answer sees.
    auto* self = const_cast<CPAContig*>(this);
    std::vector<CPersistentAlignment*> children;
    for (std::int32_t i = 1; i <= CountChildren(); ++i)
        if (CPersistentAlignment* child = self->GetChild(i))
            children.push_back(child);
    return children;
}

std::vector<std::pair<CPersistentAlignment*, std::int32_t>> CPAContig::Covering(std::int32_t column, bool withReferences) const
{
    std::vector<std::pair<CPersistentAlignment*, std::int32_t>> covering;
    for (CPersistentAlignment* child : Children()) {
        // A child at offset 100 with 50 bases covers columns 100 to 149: column 120 gives index
        // 20, while column 150 gives 50, which equals the length and is left out. A child without
        // bases covers no column.
        const std::int32_t index = column - child->GetData()->GetOffset();
        if (index < 0 || index >= child->GetData()->GetStoredLength(false))
            continue;
        if (!withReferences && child->GetData()->IsReferenceSequence())
            continue;
        covering.emplace_back(child, index);
    }
    return covering;
}

void CPAContig::CheckContigData() const
{
    if (!dynamic_cast<CPAContigData*>(GetData()))
        throw CException(-108);
}

// ---- edits forwarded to the children ----

void CPAContig::SetBase(std::int32_t column, std::uint8_t code)
{
    for (auto [child, index] : Covering(column, false))
        child->SetBase(index, code);
    GetData()->RecomputeConsensus(column, 1);
}

void CPAContig::ToggleBaseChange(std::int32_t column)
{
    for (auto [child, index] : Covering(column, false))
        child->ToggleBaseChange(index);
    GetData()->RecomputeConsensus(column, 1);
}

void CPAContig::SetBaseAtContigPosition(const CPosition& position, std::uint8_t code)
{
    const std::int32_t column = GetContigOffset(position, false);
    for (auto [child, index] : Covering(column, false))
        child->WriteBaseCode(index, code);
    if (column >= 0 && column < GetData()->GetStoredLength(false))
        WriteBaseCode(column, code);
}

void CPAContig::DeleteBases(std::int32_t first, std::int32_t last)
{
    for (CPersistentAlignment* child : Children()) {
        const std::int32_t offset = child->GetData()->GetOffset();
        // The bounds are passed on unclipped: deleting columns 90 to 109 reaches a child at offset
        // 100 as -10 to 9, and a child wholly outside the range is still called. The child's
        // override therefore has to accept indices beyond its own bases.
        child->DeleteBases(first - offset, last - offset);
    }
    (void)GetChildExtent();
}

void CPAContig::UndoDeleteBases()
{
    for (CPersistentAlignment* child : Children())
        child->UndoDeleteBases();
    (void)GetChildExtent();
}

void CPAContig::InsertGapRun(const std::uint8_t* codes, std::int32_t column, std::int32_t count)
{
    // A reference sequence never takes bases from an edit: it gets gaps marked edited.
    const std::vector<std::uint8_t> editedGaps(std::size_t(std::max(count, 0)), std::uint8_t(0x90));
    for (CPersistentAlignment* child : Children()) {
        const bool reference = child->GetData()->IsReferenceSequence();
        // An insertion at column 120 becomes index 20 in a child at offset 100 and -30 in a child
        // at offset 150. Both are called, so the child decides what an index outside its bases
        // means.
        child->InsertGapRun(reference ? editedGaps.data() : codes, column - child->GetData()->GetOffset(), count);
    }
    (void)GetChildExtent();
}

void CPAContig::UndoInsertGapRun()
{
    for (CPersistentAlignment* child : Children())
        child->UndoInsertGapRun();
    (void)GetChildExtent();
}

void CPAContig::MoveGapsToRangeEnd(std::int32_t first, std::int32_t last, bool toTheRight)
{
    for (CPersistentAlignment* child : Children()) {
        const std::int32_t offset = child->GetData()->GetOffset();
        child->MoveGapsToRangeEnd(first - offset, last - offset, toTheRight);
    }
}

void CPAContig::UndoMoveGapsToRangeEnd()
{
    for (CPersistentAlignment* child : Children())
        child->UndoMoveGapsToRangeEnd();
}

// ---- ranges and features ----

RangeList CPAContig::GetRangeList()
{
    CPersistentAlignmentData& data = *GetData();
    RangeList list;
    for (auto [start, end] : GetChildSpans()) {
        // Spans end one past the last column, so (10, 15) becomes columns 10 to 14. An empty span
        // has no last column and uses its start for both ends.
        const std::int32_t last = end > start ? end - 1 : start;
        CPosition from = data.GetContigPosition(start);
        CPosition to = data.GetContigPosition(last);
        if (to < from)
            std::swap(from, to);
        list.ranges.push_back(PositionRange{from, to});
    }
    std::stable_sort(list.ranges.begin(), list.ranges.end(),
                     [](const PositionRange& a, const PositionRange& b) { return a.from < b.from; });
    list.reversed = data.IsEffectivelyReversed();
    return list;
}

std::vector<HXCounted<CFeature>> CPAContig::CollectFeatures()
{
    std::vector<HXCounted<CFeature>> features;
    for (CPersistentAlignment* child : Children())
        for (HXCounted<CFeature>& feature : child->CollectFeatures())
            features.push_back(std::move(feature));
    return features;
}

CFeature* CPAContig::FeatureAt(std::int32_t column) const
{
    struct Found {
        CFeature* feature;
        std::int32_t offset;
    };
    std::vector<Found> found;
    for (auto [child, index] : Covering(column, false))
        if (CFeature* feature = child->FeatureAt(index))
            found.push_back({feature, child->GetData()->GetOffset()});
    if (found.empty())
        return nullptr;
    // The feature list's order (start ascending, end descending, then key name), compared in contig
    // columns: each child's features count from its own first base, so two children's raw starts
    // are not comparable.
    std::stable_sort(found.begin(), found.end(), [](const Found& f, const Found& g) {
        // The sums are made in 64 bits so that a start near the 32-bit limit cannot wrap and upset
        // the order. A feature starting at 5 in a child at offset 100 sorts as 105, after one
        // starting at 90 in a child at offset 0.
        const std::int64_t fStart = std::int64_t(f.feature->GetStart(false)) + f.offset;
        const std::int64_t gStart = std::int64_t(g.feature->GetStart(false)) + g.offset;
        if (fStart != gStart)
            return fStart < gStart;
        const std::int64_t fEnd = std::int64_t(f.feature->GetEnd(false)) + f.offset;
        const std::int64_t gEnd = std::int64_t(g.feature->GetEnd(false)) + g.offset;
        if (fEnd != gEnd)
            return fEnd > gEnd;
        return f.feature->GetKeyName() < g.feature->GetKeyName();
    });
    // The last entry wins: of features at columns 10 to 50, 20 to 60 and 20 to 30, the order
    // leaves 20 to 30 at the back. For a complete tie the stable sort keeps child order, so the
    // later child's feature is taken.
    return found.back().feature;
}

// ---- layout ----

std::int32_t CPAContig::GetChildExtent()
{
    // The flag is cleared first so that it can fall back to false when no child has confidences
    // any more. IsLowConfidenceColumn answers false as long as it is unset, so this method has to
    // run before that one can find anything.
    fHasConfidenceChildren = false;
    for (CPersistentAlignment* child : Children())
        fHasConfidenceChildren = fHasConfidenceChildren || child->GetData()->HasConfidences();
    return CPersistentAlignment::GetChildExtent();
}

std::int32_t CPAContig::GetFirstChildOffset()
{
    // The largest value stands for no child with bases yet. Empty children are passed over, since
    // their offset places no base and could hide a real leading gap.
    std::int32_t leading = std::numeric_limits<std::int32_t>::max();
    for (CPersistentAlignment* child : Children())
        if (child->GetData()->GetStoredLength(false) > 0)
            leading = std::min(leading, child->GetData()->GetOffset());
    return leading == std::numeric_limits<std::int32_t>::max() ? 0 : leading;
}

void CPAContig::CloseLeadingGap()
{
    const std::int32_t leading = GetFirstChildOffset();
    if (leading > 0)
        ShiftChildren(-leading);
}

bool CPAContig::IsReferenceOnly()
{
    const std::vector<CPersistentAlignment*> children = Children();
    // all_of is true for an empty range, so the test for children keeps an empty contig from
    // passing as reference-only.
    return !children.empty() && std::all_of(children.begin(), children.end(), [](CPersistentAlignment* child) {
        return child->GetData()->IsReferenceSequence();
    });
}

void CPAContig::OrientToReference()
{
    CPersistentAlignmentData* reference = GetData()->GetNumberingReference();
    if (reference && reference->GetDBRecord()->GetComplemented())
        ReverseComplementData(*CAmbiguityMgr::Instance());
}

void CPAContig::ReverseComplement(const CAmbiguityMgr& complements)
{
    ReverseComplementData(complements);
    BroadcastChange(ChangeCode::kContents, this);
    for (CPersistentAlignment* child : Children())
        child->BroadcastChange(ChangeCode::kContents, child);
}

void CPAContig::NormalizeEnds()
{
    GetData()->RemoveGaps(false, false);
    TrimEmptyEnds();
}

void CPAContig::TrimEmptyEnds()
{
    for (CPersistentAlignment* child : Children()) {
        if (child->IsContig())
            continue;
        // A plain item made before the assembly's classes took over trims the fragment's way.
        if (dynamic_cast<CPAFragment*>(child))
            child->TrimEmptyEnds();
        else
            TrimFragmentGapEnds(*child);
    }
}

// For a child at offset 100, column 120 is index 20: the left piece keeps indices 0 to 20 and the
// new piece starts at column 121. SplitFragmentAt passes over a child that does not cover the
// column, and a reference child.
HXCounted<CPersistentAlignment> CPAContig::QueryAtPosition(std::int32_t column)
{
    // The pieces join this contig's child list as they are made; the walk covers the children
    // there were before.
    for (CPersistentAlignment* child : Children())
        if (!child->IsContig())
            (void)SplitFragmentAt(*child, column - child->GetData()->GetOffset());
    return {};
}

std::vector<std::pair<std::int32_t, std::int32_t>> CPAContig::GetChildSpans()
{
    std::vector<std::pair<std::int32_t, std::int32_t>> spans;
    CPersistentAlignmentData* reference = GetData()->GetNumberingReference();
    for (CPersistentAlignment* child : Children()) {
        // Only the numbering reference is left out, compared by its data object; a further
        // reference child still gives a span. With no numbering reference every child gives one.
        if (reference && child->GetData() == reference)
            continue;
        const std::int32_t start = child->GetData()->GetOffset();
        spans.emplace_back(start, start + child->GetData()->GetStoredLength(false));
    }
    return spans;
}

std::vector<std::pair<std::int32_t, std::int32_t>> CPAContig::GetBaseIntervals()
{
    std::vector<std::pair<std::int32_t, std::int32_t>> intervals;
    for (auto [start, end] : GetChildSpans()) {
        const std::int32_t last = end > start ? end - 1 : start;
        intervals.emplace_back(std::min(start, last), std::max(start, last));
    }
    std::stable_sort(intervals.begin(), intervals.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
    return intervals;
}

std::int32_t CPAContig::GetLongestChildLength()
{
    std::int32_t longest = 0;
    // The children are walked directly instead of through Children, because that skips a child it
    // cannot reach, and a length taken without it could be too short.
    for (std::int32_t i = 1; i <= CountChildren(); ++i) {
        CPersistentAlignment* child = GetChild(i);
        if (!child)
            throw CException(-108);
        longest = std::max(longest, child->GetData()->GetStoredLength(false));
    }
    return longest;
}

bool CPAContig::HasCustomName() const
{
    // The model's test answers true at the first character that differs from Contig[dddd].
    return IsDefaultContigName(GetName().substr(0, 255).c_str());
}

std::unique_ptr<CAlignmentList> CPAContig::GetOtherReferences(CPersistentAlignment* except)
{
    auto references = std::make_unique<CAlignmentList>();
    for (CPersistentAlignment* child : Children())
        if (child != except && child->GetData()->IsReferenceSequence())
            references->Append(child);
    return references;
}

std::int16_t CPAContig::InitFromName(const std::string& name)
{
    Rename(name, false);
    CDBAlignment& record = *GetRecord();
    record.SetSourceFileName(0, nullptr);
    // Origin 6: a contig made in the program.
    record.SetSourceKind(6);
    record.SetIconLeft(0);
    record.SetIconTop(0);
    return ComputeIconID();
}

// ---- confidence and edits at a column ----

bool CPAContig::IsLowConfidenceColumn(std::int32_t column, std::int32_t threshold)
{
    if (!fHasConfidenceChildren)
        return false;
    bool marked = false;
    for (auto [child, index] : Covering(column, true)) {
        if (!child->GetData()->HasConfidences())
            continue;
        // 255 stands for no confidence, and presetting it means a read that delivers nothing is
        // treated the same way.
        std::uint8_t confidence = 255;
        child->GetData()->ReadConfidences(index, 1, &confidence, false);
        if (confidence == 255)
            continue;
        // One covering child at or above the threshold clears the column at once. With threshold
        // 20, confidences 12 and 25 answer false, 12 and 255 answer true, and 255 alone answers
        // false because nothing was marked.
        if (confidence >= threshold)
            return false;
        marked = true;
    }
    return marked;
}

bool CPAContig::HasEditedBaseAt(std::int32_t column)
{
    for (auto [child, index] : Covering(column, true))
        if (child->GetData()->GetBaseAt(index, false) & BaseCode::kEditedMark)
            return true;
    return false;
}

// ---- handle ----

CAssemblyHandle CPAContig::GetAssemblyHandle(std::int32_t)
{
    // The attributes are read on the first call only; later calls answer the kept copy, which
    // SetAssemblyHandle replaces when it writes new ones.
    if (!fAssemblyHandle) {
        CheckContigData();
        fAssemblyHandle = StoredContigHandle(*this);
    }
    return *fAssemblyHandle;
}

void CPAContig::SetAssemblyHandle(const CAssemblyHandle& handle)
{
    fAssemblyHandle = handle;
    CheckContigData();
    WriteContigHandleAttributes(*this, handle);
}

// ---- the bridge library's copy of the contig ----

void CPAContig::SendToCompanion()
{
    const std::string name = GetName();
    BeginBridgeCall();
    BridgeBeginContig(name.c_str());
    CheckBridgeCall();
    for (CPersistentAlignment* child : Children()) {
        child->SendToCompanion();
        BeginBridgeCall();
        // The bridge is given only an offset here, not a name, so the call has to follow the
        // child's own send directly.
        BridgeAddToContig(child->GetData()->GetOffset());
        CheckBridgeCall();
    }
}

std::optional<std::pair<std::int32_t, std::int32_t>> CPAContig::ApplyEvidenceTrim(CPersistentAlignment& child,
                                                                                   std::int32_t start, std::int32_t end)
{
    CPersistentAlignmentData& data = *child.GetData();
    const std::int32_t offset = data.GetOffset();
    const std::int32_t length = data.GetStoredLength(false);
    if (start < 0 || end > length || start > end)
        throw std::out_of_range("The kept part [" + std::to_string(start) + ", " + std::to_string(end) + ") of \"" +
                                child.GetName() + "\" lies outside its " + std::to_string(length) + " bases");
    const std::int32_t spanStart = offset;
    const std::int32_t spanEnd = offset + length;
    const std::int32_t keptStart = offset + start;
    const std::int32_t keptEnd = offset + end;
    if (keptStart == spanStart && keptEnd == spanEnd)
        return std::nullopt;
    data.SetOffset(keptStart);
    // The right piece first, so the left piece's indices still hold when it is cut.
    bool cut = false;
    if (end < length) {
        (void)data.TrimRange(end, length);
        cut = true;
    }
    if (start > 0) {
        (void)data.TrimRange(0, start);
        cut = true;
    }
    if (cut)
        child.StampModificationDate();
    // For a child at offset 100 with 50 bases keeping [5, 40), the offset becomes 105, indices 40
    // to 49 and then 0 to 4 are trimmed, and the answer is (5, 10). A complemented child answers
    // (10, 5), because its 5' end lies on the right.
    const std::int32_t left = keptStart - spanStart;
    const std::int32_t right = spanEnd - keptEnd;
    if (data.IsComplemented())
        return std::make_pair(right, left);
    return std::make_pair(left, right);
}

namespace {

// The state of the one trim in progress, reached by the bridge's callback through the slot below.
struct EvidenceTrimContext {
    CPAContig* contig = nullptr;
    std::vector<CPersistentAlignment*> children;
    // The callback is told no child, so results are matched by order alone: the children must be
    // listed in the order SendToCompanion sent them, and both lists come from Children.
    std::size_t cursor = 0;
    CPersistentAlignment::TrimReport report;
    bool trimmed = false;
    // The first failure inside the callback; it is raised once the bridge has returned, so that
    // no exception runs through the library's frames.
    std::exception_ptr failure;
};

EvidenceTrimContext* gEvidenceTrim = nullptr;

// Occupies the slot for one trim and frees it on every way out.
class EvidenceTrimSlot {
public:
    // If this throws, the object was never constructed and its destructor does not run, so the
    // trim already in progress keeps the slot.
    explicit EvidenceTrimSlot(EvidenceTrimContext& context)
    {
        if (gEvidenceTrim)
            throw std::logic_error("An evidence-based end trim is already in progress");
        gEvidenceTrim = &context;
    }
    ~EvidenceTrimSlot() { gEvidenceTrim = nullptr; }
    EvidenceTrimSlot(const EvidenceTrimSlot&) = delete;
    EvidenceTrimSlot& operator=(const EvidenceTrimSlot&) = delete;
};

void EvidenceTrimCallback(int start, int end)
{
    EvidenceTrimContext* context = gEvidenceTrim;
    // After a failure the remaining children are left as they are.
    if (!context || context->failure || context->cursor >= context->children.size())
        return;
    // The cursor moves on before the child is worked on, so each answer uses up exactly one child,
    // whether or not its extent changes.
    CPersistentAlignment* child = context->children[context->cursor++];
    try {
        if (const auto trimmedEnds = CPAContig::ApplyEvidenceTrim(*child, start, end)) {
            // Set before the report function is called, so a child counts as trimmed even when its
            // report throws.
            context->trimmed = true;
            context->report(child->GetName(), trimmedEnds->first, trimmedEnds->second);
        }
    } catch (...) {
        context->failure = std::current_exception();
    }
}

} // namespace

void CPAContig::TrimEndsByEvidence(const TrimReport& report)
{
    EvidenceTrimContext context;
    context.contig = this;
    context.children = Children();
    context.report = report;
    // The slot is taken before anything is sent, so a trim started from inside a report fails here
    // and does not disturb the contig the bridge is working on.
    EvidenceTrimSlot slot(context);
    SendToCompanion();
    try {
        BeginBridgeCall();
        BridgeEvidenceBasedEndsTrim(&EvidenceTrimCallback);
        CheckBridgeCall();
    } catch (...) {
        // A failure inside the callback came first and is the cause to report; one the bridge
        // raises afterwards does not replace it.
        if (!context.failure)
            context.failure = std::current_exception();
    }
    // Children already trimmed stay trimmed after a failure, so the contig is fitted to them
    // either way: its length and consensus must not describe fragments it no longer has.
    if (context.trimmed) {
        // The layout is settled before the stamp and the notice, so listeners told of the change
        // find the final length and consensus.
        CloseLeadingGap();
        NormalizeEnds();
        (void)GetChildExtent();
        StampModificationDate();
        MarkTreeModified();
        BroadcastChange(ChangeCode::kContents, this);
    }
    if (context.failure)
        std::rethrow_exception(context.failure);
}
