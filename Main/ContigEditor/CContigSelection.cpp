/*
 * Keeps the contig editor's single selection and redraws, scrolls and announces it as it changes.
 * For bases, start_ and end_ are contig columns with both ends included and item_ is the fragment
 * or contig they belong to; selected rows are instead marked by a display flag on the rows
 * themselves, which counts only while kind_ is kRows. AttachDocument supplies the contig that
 * rows, columns and notices depend on. Base changes run through SelectRange or
 * SelectConsensusRange, which set the new state, redraw the cells that differ and then notify. The
 * key handlers turn arrows into new ranges or rows through these same methods and then scroll to
 * the result.
 */
#include "Main/ContigEditor/CContigSelection.h"

#include "Main/ContigEditor/CBaseDisplayPane.h"
#include "Main/ContigEditor/CBaseMapPane.h"
#include "Main/ContigEditor/CConcensusBaseList.h"
#include "Main/ContigEditor/CConcensusDoc.h"
#include "Main/ContigEditor/CNamesList.h"
#include "Main/ContigEditor/MultiTraceWindowHook.h"
#include "Main/ContigModel/CAlignmentList.h"
#include "Main/ContigModel/CDataToUIInterface.h"
#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/ContigModel/CPersistentAlignmentData.h"
#include "Main/Preferences/LegacyPreferences.h"
#include "Platform/UI/Quickdraw.h"

#include <algorithm>
#include <utility>

namespace {

// The drawing port as it was, back when the scope ends: redraws prepare the panes' ports.
struct SavedPort {
    SavedPort() { GetPort(&port); }
    ~SavedPort() { SetPort(port); }
    GrafPtr port = nullptr;
};

// The inclusive pieces by which a..b and c..d differ (either may be empty: first > last).
std::vector<std::pair<std::int32_t, std::int32_t>> Difference(std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d)
{
    // With no overlap, both ranges are returned whole. With overlap, only the ends that moved are
    // returned: 3..8 against 5..10 gives 3..4 and 9..10, while 3..8 against 5..8 gives just 3..4.
    // Equal ranges give no piece at all, so nothing is redrawn.
    std::vector<std::pair<std::int32_t, std::int32_t>> pieces;
    const bool oldEmpty = a > b, newEmpty = c > d;
    if (oldEmpty && newEmpty)
        return pieces;
    // This case has to come first, because the arithmetic below assumes that the ranges overlap;
    // for 1..3 and 7..9 it would also return the untouched columns between them.
    if (oldEmpty || newEmpty || b < c || d < a) {
        if (!oldEmpty)
            pieces.emplace_back(a, b);
        if (!newEmpty)
            pieces.emplace_back(c, d);
        return pieces;
    }
    if (a != c)
        pieces.emplace_back(std::min(a, c), std::max(a, c) - 1);
    if (b != d)
        pieces.emplace_back(std::min(b, d) + 1, std::max(b, d));
    return pieces;
}

} // namespace

CContigSelection::~CContigSelection()
{
    // Ends the subscription and gives back the references, so that the contig does not go on
    // notifying an object that is gone.
    Detach();
}

// Takes over the document's contig and starts with nothing selected. A null document, or one
// without a contig, leaves contig_ null. The document pointer itself is not retained here.
void CContigSelection::AttachDocument(CConcensusDoc* document)
{
    document_ = document;
    CPersistentAlignment* contig = document ? document->GetContig() : nullptr;
    // Attaching again with the same contig skips this block, so the subscription and the reference
    // are never doubled; the selection below is reset either way.
    if (contig != contig_) {
        if (contig_) {
            contig_->Windows().Unsubscribe(this);
            contig_->Release();
        }
        contig_ = contig;
        if (contig_) {
            contig_->Retain();
            contig_->Windows().Subscribe(this);
        }
    }
    // -1..-2 is an empty range, its first column being greater than its last, so code that tests
    // start against end finds nothing to draw or mirror.
    kind_ = kNone;
    start_ = -1;
    end_ = -2;
    HoldItem(nullptr);
    // Row flags live on the contig's children, not in this object, so marks already on them have
    // to be wiped before the new selection begins.
    ClearRowFlags();
    // The stamp has to match the contig's present strand; otherwise the next change notice would
    // look like a reversal and mirror a selection made on the current strand.
    orientationStamp_ = ContigStrand();
}

// Undoes AttachDocument's hold on the contig. contig_ is nulled at the end, so a second call, such
// as the destructor's after an explicit one, finds nothing left to release.
void CContigSelection::Detach()
{
    HoldItem(nullptr);
    if (contig_) {
        contig_->Windows().Unsubscribe(this);
        contig_->Release();
        contig_ = nullptr;
    }
}

// Notices from a contig arrive through its CDataToUIInterface, so the source's type decides the
// route; notices from other sources go on to the base class.
void CContigSelection::OnSourceChanged(CCollaborator* source, long reason, void* info)
{
    if (dynamic_cast<CDataToUIInterface*>(source)) {
        ContigChanged(reason);
        return;
    }
    CCollaborator::OnSourceChanged(source, reason, info);
}

// Apart from closing, the only change acted on is a flip of the contig's strand, found by
// comparing it with the stamp from the last time. The reason code is not consulted for that, so
// whichever notice comes first after the flip does the mirroring, and later ones find the stamp up
// to date.
void CContigSelection::ContigChanged(long reason)
{
    if (!contig_)
        return;
    if (reason == ChangeCode::kClosing) {
        // The contig is going: nothing may be read from it any more.
        HoldItem(nullptr);
        // Unsubscribing comes before Release, since this reference may be the last one keeping the
        // contig alive.
        contig_->Windows().Unsubscribe(this);
        contig_->Release();
        contig_ = nullptr;
        kind_ = kNone;
        start_ = -1;
        end_ = -2;
        return;
    }
    const std::uint16_t strand = ContigStrand();
    if (strand == orientationStamp_)
        return;
    if (kind_ != kNone && start_ <= end_) {
        // Mirroring reverses the order of the ends, so they are swapped on the way in. With 100
        // columns, 10..20 becomes 79..89: the old end 20 gives 79 and the old start 10 gives 89.
        // Row selections need none of this, because their flags stay with the rows.
        std::int32_t first = end_, last = start_;
        MirrorPositions(&first, &last, nullptr, nullptr);
        start_ = first;
        end_ = last;
    }
    orientationStamp_ = strand;
}

// Selects contig columns in one fragment, or hands over to SelectConsensusRange when the item is
// the contig itself. The range may come in either order and is clipped to the fragment; if it
// misses the fragment altogether, a single column is kept with the kind kOutsideFragment. A null
// item ends with nothing selected.
void CContigSelection::SelectRange(CPersistentAlignment* item, std::int32_t from, std::int32_t to)
{
    if (item && item == contig_) {
        SelectConsensusRange(from, to);
        return;
    }
    // Only the contig's own rows hold a selection: a window that still shows a read taken out of
    // the contig (its trace, its sequence) cannot hand it back in.
    if (item && item->GetParent() != contig_)
        return;
    if (from > to)
        std::swap(from, to);
    SavedPort saved;
    const bool inside = ClipIntoFragment(item, &from, &to);
    const std::int16_t newKind = inside ? kFragmentBases : kOutsideFragment;
    // Only a previous kFragmentBases selection gets the finer treatment below; any other kind is
    // cleared and redrawn in full first.
    if (kind_ != kFragmentBases) {
        DeselectWithRedraw();
    } else if (item == item_) {
        // An unchanged range returns without redraw or notice, so repeated calls during a drag
        // cost nothing.
        if (from == start_ && to == end_ && newKind == kind_)
            return;
        const std::int32_t oldStart = start_, oldEnd = end_;
        start_ = from;
        end_ = to;
        kind_ = newKind;
        // Only the columns that joined or left the selection are redrawn. start_, end_ and kind_
        // are already new here, so a cell that asks this object while it is drawn gets the new
        // answer.
        for (const auto& [first, last] : Difference(oldStart, oldEnd, from, to))
            RedrawItemRange(item_, first, last);
        Notify();
        return;
    } else {
        CPersistentAlignment* oldItem = item_;
        const std::int32_t oldStart = start_, oldEnd = end_;
        // The kind is dropped before the old fragment is redrawn, so that its cells no longer
        // count as selected. The extra reference keeps the old item alive for the length of the
        // redraw.
        kind_ = kNone;
        if (oldItem) {
            oldItem->Retain();
            RedrawItemRange(oldItem, oldStart, oldEnd);
            oldItem->Release();
        }
    }
    HoldItem(item);
    start_ = from;
    end_ = to;
    kind_ = newKind;
    // An item that has no row in the contig cannot carry a selection, so the kind falls back to
    // kNone; the notice still goes out because the former selection is gone.
    if (RowOfItem(item) == 0)
        kind_ = kNone;
    else
        RedrawItemRange(item, start_, end_);
    Notify();
}

// Selects a range of whole columns, in either order of its ends, without clipping it to the
// contig's length. item_ becomes the contig, which is how the base queries tell a consensus range
// from a fragment's. The command and the notice are sent even if the range is unchanged.
void CContigSelection::SelectConsensusRange(std::int32_t from, std::int32_t to)
{
    SavedPort saved;
    if (kind_ != kConsensus)
        DeselectWithRedraw();
    const std::int32_t first = std::min(from, to), last = std::max(from, to);
    // When the earlier selection was not a consensus one, 0..-1 stands for an empty old range, and
    // Difference then returns the whole new range for redrawing.
    const std::int32_t oldStart = kind_ == kConsensus ? start_ : 0;
    const std::int32_t oldEnd = kind_ == kConsensus ? end_ : -1;
    HoldItem(contig_);
    start_ = first;
    end_ = last;
    kind_ = kConsensus;
    for (const auto& [pieceFirst, pieceLast] : Difference(oldStart, oldEnd, first, last))
        RedrawConsensusColumns(pieceFirst, pieceLast);
    if (document_)
        document_->HandleCommand(kConsensusSelectedCommand);
    Notify();
}

// An empty interval leaves the present selection as it is rather than clearing it. The interval is
// taken in contig columns, as SelectRange expects.
void CContigSelection::SelectInterval(CPersistentAlignment* item, const HXUtilities::Intervals::Interval& interval)
{
    if (!interval.empty())
        SelectRange(item, interval.indexFirst(), interval.indexLast());
}

// The notice goes out only if something was selected, so calling this repeatedly stays silent
// after the first time.
void CContigSelection::DeselectAll()
{
    if (kind_ == kNone)
        return;
    SavedPort saved;
    DeselectWithRedraw();
    Notify();
}

// Answers with one item in every case where there is a contig: the fragment holding bases, the row
// if exactly one is selected, and otherwise the contig. Two or more selected rows therefore give
// the contig, not the first row.
CPersistentAlignment* CContigSelection::GetSelectedItem() const
{
    if ((kind_ == kFragmentBases || kind_ == kOutsideFragment) && item_)
        return item_;
    if (kind_ == kRows && contig_ && CountSelectedRows() == 1)
        for (std::int32_t row = 1; row <= contig_->CountChildren(); ++row)
            if (CPersistentAlignment* child = contig_->GetChild(row); child && child->HasDisplayFlag(kRowSelectedFlag))
                return child;
    return contig_;
}

// Adds one row to the selection, first clearing a selection of another kind. It sends no notice
// for the new row, so a caller that marks rows one by one follows up with a single
// RowSelectionChanged or its own Notify.
void CContigSelection::SelectRow(CPersistentAlignment* item)
{
    if (!item || RowOfItem(item) == 0)
        return;
    if (kind_ == kRows && item->HasDisplayFlag(kRowSelectedFlag))
        return;
    if (kind_ != kRows) {
        SavedPort saved;
        DeselectWithRedraw();
        kind_ = kRows;
    }
    item->SetDisplayFlag(kRowSelectedFlag, true);
}

// Adds the rows to those already selected. RowOfItem gives 0 for null or foreign items, so a bad
// first row, or a last row that is missing or lies above the first, changes nothing.
void CContigSelection::SelectRows(CPersistentAlignment* first, CPersistentAlignment* last)
{
    const std::int32_t from = RowOfItem(first), to = RowOfItem(last);
    if (from == 0 || to < from)
        return;
    for (std::int32_t row = from; row <= to; ++row)
        SelectRow(contig_->GetChild(row));
}

// The kind stays kRows even when the last marked row is cleared. Code that works on selected rows
// must therefore allow for finding none.
void CContigSelection::DeselectRow(CPersistentAlignment* item)
{
    if (kind_ == kRows && item && RowOfItem(item) > 0)
        item->SetDisplayFlag(kRowSelectedFlag, false);
}

// Makes the selection one unbroken block that reaches to the given row. With rows 3 to 5 selected,
// row 8 gives 3..8, row 1 gives 1..5, and row 4 shortens it to 3..4; gaps between selected rows
// are filled.
void CContigSelection::ExtendRowSelection(CPersistentAlignment* item)
{
    const std::int32_t row = RowOfItem(item);
    if (row == 0)
        return;
    std::int32_t firstSelected = 0, lastSelected = 0;
    if (kind_ == kRows)
        for (std::int32_t r = 1; r <= contig_->CountChildren(); ++r)
            if (CPersistentAlignment* child = contig_->GetChild(r); child && child->HasDisplayFlag(kRowSelectedFlag)) {
                if (firstSelected == 0)
                    firstSelected = r;
                lastSelected = r;
            }
    if (firstSelected == 0) {
        SelectRow(item);
        return;
    }
    const std::int32_t from = firstSelected < row ? firstSelected : row;
    const std::int32_t to = firstSelected < row ? row : lastSelected;
    // The old rows are cleared first because the new block can be shorter than the old one, and
    // SelectRows only adds.
    DeselectAll();
    SelectRows(contig_->GetChild(from), contig_->GetChild(to));
}

void CContigSelection::SelectAllRows()
{
    if (!contig_ || contig_->CountChildren() == 0)
        return;
    SelectRows(contig_->GetChild(1), contig_->GetChild(contig_->CountChildren()));
    Notify();
}

// Widens the selection within its own kind: consensus columns to the whole contig, a fragment's
// bases to the whole fragment, and anything else to all rows.
void CContigSelection::SelectAll()
{
    if (!contig_)
        return;
    if (kind_ == kOutsideFragment || kind_ == kFragmentBases || kind_ == kConsensus) {
        // The last column, not one past it: a consensus range never runs beyond the contig.
        const std::int32_t last = std::max(contig_->GetData()->GetStoredLength(false) - 1, 0);
        // For a fragment, the contig's full range is passed and SelectRange cuts it down to the
        // fragment's own columns.
        SelectRange(kind_ == kConsensus ? contig_ : item_, 0, last);
    } else {
        SelectAllRows();
    }
    RevealSelection();
}

// Works only on a row selection and keeps its kind, so inverting a full selection leaves kRows
// with no row marked. The names and the visible base cells are redrawn once, after all flags are
// set.
void CContigSelection::InvertRowSelection()
{
    if (!contig_ || kind_ != kRows)
        return;
    for (std::int32_t row = 1; row <= contig_->CountChildren(); ++row) {
        CPersistentAlignment* child = contig_->GetChild(row);
        child->SetDisplayFlag(kRowSelectedFlag, !child->HasDisplayFlag(kRowSelectedFlag));
    }
    if (BasesViewShown() && document_->GetNamesList())
        document_->GetNamesList()->InvalidateFrame();
    if (contig_->CountChildren() > 0)
        RedrawRows(1, contig_->CountChildren());
    Notify();
}

void CContigSelection::RowSelectionChanged()
{
    if (kind_ == kRows)
        Notify();
}

// The flag alone is not enough: it counts only while kind_ is kRows and the item is still a row of
// this contig.
bool CContigSelection::IsRowSelected(CPersistentAlignment* item) const
{
    return kind_ == kRows && item && RowOfItem(item) > 0 && item->HasDisplayFlag(kRowSelectedFlag);
}

std::int32_t CContigSelection::CountSelectedRows() const
{
    if (kind_ != kRows || !contig_)
        return 0;
    std::int32_t count = 0;
    for (std::int32_t row = 1; row <= contig_->CountChildren(); ++row)
        if (CPersistentAlignment* child = contig_->GetChild(row); child && child->HasDisplayFlag(kRowSelectedFlag))
            ++count;
    return count;
}

// Gives the range in contig columns. The first test relies on the order of the kinds, with the
// base kinds starting at kOutsideFragment. When there is no base selection, *item is set to null
// but *start and *end are left untouched.
bool CContigSelection::GetBaseSelection(CPersistentAlignment** item, std::int32_t* start, std::int32_t* end) const
{
    if (kind_ < kOutsideFragment) {
        if (item)
            *item = nullptr;
        return false;
    }
    if (item)
        *item = item_;
    if (start)
        *start = start_;
    if (end)
        *end = end_;
    return true;
}

bool CContigSelection::GetBaseSelectionInItem(CPersistentAlignment** item, std::int32_t* start, std::int32_t* end) const
{
    if (!GetBaseSelection(item, start, end))
        return false;
    // Conversion to the fragment's own positions happens only if all three pointers are given;
    // otherwise the columns stay those of the contig. For a fragment at offset 40, columns 45..49
    // become 5..9.
    if (item && start && end && *item && *item != contig_) {
        const std::int32_t offset = (*item)->GetData()->GetOffset();
        *start -= offset;
        *end -= offset;
    }
    return true;
}

// For a fragment this is the length of the range, with *start counted from the fragment's first
// base. For the consensus it adds up what each row has under the range, leaving the outputs
// untouched: columns 10..19 over fragments at 0..14 and 12..30 count 5 + 8 = 13.
std::int64_t CContigSelection::CountSelectedBases(CPersistentAlignment** item, std::int32_t* start) const
{
    if (kind_ == kFragmentBases) {
        if (item)
            *item = item_;
        if (start)
            *start = start_ - item_->GetData()->GetOffset();
        return std::int64_t(end_) - start_ + 1;
    }
    if (kind_ != kConsensus || !contig_)
        return 0;
    std::int64_t count = 0;
    for (std::int32_t row = 1; row <= contig_->CountChildren(); ++row) {
        std::int32_t from = 0, to = -1;
        if (GetRangeInItem(contig_->GetChild(row), &from, &to, nullptr, nullptr) && to >= from)
            count += std::int64_t(to) - from + 1;
    }
    return count;
}

// The list is new on each call and is not kept here, so it is the caller's to dispose of. It holds
// the marked rows for a row selection and otherwise the contig alone; it is empty, never null,
// when there is no contig or no row is marked.
CAlignmentList* CContigSelection::GetSelectedItems() const
{
    auto* items = new CAlignmentList;
    if (!contig_)
        return items;
    if (kind_ != kRows) {
        items->Append(contig_);
        return items;
    }
    for (std::int32_t row = 1; row <= contig_->CountChildren(); ++row)
        if (CPersistentAlignment* child = contig_->GetChild(row); child && child->HasDisplayFlag(kRowSelectedFlag))
            items->Append(child);
    return items;
}

// Gives the selection in the positions of the item it reports. Rows answer with the full length of
// the first marked row; no selection, or a column outside its fragment, answers with the whole
// contig. Without a contig the interval is empty and the item null.
HXUtilities::Intervals::Interval CContigSelection::GetSelectionInterval(CPersistentAlignment** item) const
{
    using HXUtilities::Intervals::Interval;
    const auto whole = [item](CPersistentAlignment* of) {
        if (item)
            *item = of;
        return of ? Interval::makeSized(0, of->GetData()->GetStoredLength(false)) : Interval();
    };
    if (!contig_)
        return whole(nullptr);
    switch (kind_) {
    case kRows:
        for (std::int32_t row = 1; row <= contig_->CountChildren(); ++row)
            if (CPersistentAlignment* child = contig_->GetChild(row); child && child->HasDisplayFlag(kRowSelectedFlag))
                return whole(child);
        return whole(contig_);
    case kFragmentBases: {
        if (item)
            *item = item_;
        const std::int32_t offset = item_->GetData()->GetOffset();
        return Interval::makeInclusive(start_ - offset, end_ - offset);
    }
    case kConsensus:
        if (item)
            *item = contig_;
        return Interval::makeInclusive(start_, end_);
    default:
        return whole(contig_);
    }
}

// Gives the part of the selection that falls on one item, in contig columns. A consensus range is
// cut to the fragment: 10..30 over a fragment at 20..50 gives 20..30. A fragment's own selection
// matches only that fragment. The outputs are filled on failure too, with -1 or with the value set
// below.
bool CContigSelection::GetRangeIn(CPersistentAlignment* item, std::int32_t* from, std::int32_t* to) const
{
    std::int32_t first = -1, last = -1;
    bool found = false;
    if (item && kind_ >= kOutsideFragment) {
        if (kind_ == kConsensus) {
            first = start_;
            last = end_;
            if (item != contig_) {
                std::int32_t itemFirst = 0, itemLast = -1;
                if (!ItemColumns(item, &itemFirst, &itemLast) || last < itemFirst || itemLast < first) {
                    // The fragment has no column in the selected range; both outputs take the
                    // range's first column, so the caller still learns where the selection is.
                    if (from)
                        *from = start_;
                    if (to)
                        *to = start_;
                    return false;
                }
                first = std::max(first, itemFirst);
                last = std::min(last, itemLast);
            }
            found = true;
        } else if (item == item_) {
            first = start_;
            last = end_;
            found = true;
        }
    }
    if (from)
        *from = first;
    if (to)
        *to = last;
    return found;
}

// Turns GetRangeIn's answer into the item's own positions and reports how many selected columns
// the cut removed on each side. Selecting 10..30 over a fragment at 20..50 gives 0..10, with 10
// clipped on the left and 0 on the right. If GetRangeIn fails, the clipped counts are not written.
bool CContigSelection::GetRangeInItem(CPersistentAlignment* item, std::int32_t* from, std::int32_t* to,
                                      std::int32_t* clippedLeft, std::int32_t* clippedRight) const
{
    std::int32_t first = -1, last = -1;
    if (!GetRangeIn(item, &first, &last)) {
        if (from)
            *from = first;
        if (to)
            *to = last;
        return false;
    }
    if (clippedLeft)
        *clippedLeft = kind_ == kConsensus ? first - start_ : 0;
    if (clippedRight)
        *clippedRight = kind_ == kConsensus ? end_ - last : 0;
    std::int32_t length = 0;
    if (item != contig_) {
        CPersistentAlignmentData* data = item->GetData();
        first -= data->GetOffset();
        last -= data->GetOffset();
        length = data->GetStoredLength(false);
    } else {
        length = contig_->GetData()->GetStoredLength(false);
    }
    if (from)
        *from = first;
    if (to)
        *to = last;
    return !(last < 0 || first > length);
}

// A consensus selection one column wide serves as the caret; a wider one, or one in a fragment,
// has none.
bool CContigSelection::GetConsensusCaret(std::int32_t* position) const
{
    if (kind_ != kConsensus || start_ != end_)
        return false;
    if (position)
        *position = start_;
    return true;
}

// Rows are numbered from 1, and 0 means that the item is not a row here. Callers use that 0 as
// their membership test.
std::int32_t CContigSelection::RowOfItem(CPersistentAlignment* item) const
{
    if (!item || !contig_)
        return 0;
    return std::max(contig_->IndexOfChild(*item), 0);
}

// Maps columns to the opposite strand in place: with 100 columns, 0 becomes 99 and 10 becomes 89.
// Null pointers are skipped, and the caller has to swap the ends of a range to keep them in order.
void CContigSelection::MirrorPositions(std::int32_t* p1, std::int32_t* p2, std::int32_t* p3, std::int32_t* p4) const
{
    if (!contig_)
        return;
    const std::int32_t last = contig_->GetData()->GetStoredLength(false) - 1;
    for (std::int32_t* p : {p1, p2, p3, p4})
        if (p)
            *p = last - *p;
}

// Redraws the given rows across the columns now in view, from the grid's first visible column to
// its last.
void CContigSelection::RedrawRows(std::int32_t firstRow, std::int32_t lastRow)
{
    CBaseList* rows = document_ ? document_->GetBaseList() : nullptr;
    if (!rows)
        return;
    LongPoint position;
    rows->GetCellPosition(&position);
    rows->RedrawCellRange(firstRow, position.h, lastRow, rows->LastVisibleColumn());
}

void CContigSelection::RedrawBaseMap()
{
    if (BasesViewShown())
        if (CBaseMapPane* map = document_->GetBaseMapPane())
            map->InvalidateFrame();
}

// The columns are inclusive: offset 40 with 10 bases gives 40..49. An item without bases gives a
// last column one before its first, which reads as an empty range.
bool CContigSelection::ItemColumns(CPersistentAlignment* item, std::int32_t* first, std::int32_t* last)
{
    if (!item)
        return false;
    CPersistentAlignmentData* data = item->GetData();
    *first = data->GetOffset();
    *last = *first + data->GetStoredLength(false) - 1;
    return true;
}

bool CContigSelection::ClipIntoFragment(CPersistentAlignment* item, std::int32_t* from, std::int32_t* to)
{
    std::int32_t first = 0, last = -1;
    if (!ItemColumns(item, &first, &last))
        return false;
    if (*to >= first && last >= *from) {
        *from = std::max(*from, first);
        *to = std::min(*to, last);
        return true;
    }
    *to = *from;
    return false;
}

// Clears the state first and redraws afterwards from the saved copies, so that cells drawn now
// find no selection. It sends no notice; callers do that once their own change is complete.
void CContigSelection::DeselectWithRedraw()
{
    const std::int16_t kind = kind_;
    const std::int32_t start = start_, end = end_;
    CPersistentAlignment* item = item_;
    kind_ = kNone;
    start_ = -1;
    end_ = -2;
    // HoldItem(nullptr) gives up this object's reference, so a temporary one keeps the item valid
    // until its cells are redrawn.
    if (item)
        item->Retain();
    HoldItem(nullptr);
    if (kind == kRows)
        ClearRowFlags();
    if (BasesViewShown()) {
        if ((kind == kOutsideFragment || kind == kFragmentBases) && item)
            RedrawItemRange(item, start, end);
        else if (kind == kConsensus)
            RedrawConsensusColumns(start, end);
    }
    if (item)
        item->Release();
}

void CContigSelection::ClearRowFlags()
{
    if (!contig_)
        return;
    for (std::int32_t row = 1; row <= contig_->CountChildren(); ++row)
        if (CPersistentAlignment* child = contig_->GetChild(row))
            child->SetDisplayFlag(kRowSelectedFlag, false);
}

void CContigSelection::RedrawItemRange(CPersistentAlignment* item, std::int32_t from, std::int32_t to)
{
    if (!BasesViewShown() || from > to)
        return;
    const std::int32_t row = RowOfItem(item);
    if (row > 0)
        document_->GetBaseList()->RedrawCellRange(row, from, row, to);
}

// Redraws the columns in the rows on screen and in the consensus row. Each fragment is redrawn
// only where it has bases within the range, so rows that do not reach these columns cost nothing.
void CContigSelection::RedrawConsensusColumns(std::int32_t from, std::int32_t to)
{
    if (!BasesViewShown() || from > to || !contig_)
        return;
    CBaseList* rows = document_->GetBaseList();
    LongPoint position;
    rows->GetCellPosition(&position);
    const std::int32_t lastRow = std::min(rows->LastVisibleRow(), contig_->CountChildren());
    for (std::int32_t row = std::max(position.v, 1); row <= lastRow; ++row) {
        std::int32_t first = 0, last = -1;
        if (!ItemColumns(contig_->GetChild(row), &first, &last))
            continue;
        first = std::max(first, from);
        last = std::min(last, to);
        if (first <= last)
            rows->RedrawCellRange(row, first, row, last);
    }
    if (CConcensusBaseList* consensus = document_->GetConsensusRow())
        consensus->RedrawCellRange(1, from, 1, to);
}

void CContigSelection::Notify()
{
    // The editor hears the notice: the overview, when shown, redraws its fragments from it.
    if (contig_)
        contig_->BroadcastChange(ChangeCode::kSelection, this);
}

// Keeps exactly one reference on item_. The new item is retained before the old one is released,
// in case releasing the old one would also let go of the new.
void CContigSelection::HoldItem(CPersistentAlignment* item)
{
    if (item == item_)
        return;
    if (item)
        item->Retain();
    if (item_)
        item_->Release();
    item_ = item;
}

// Also vouches for document_ being non-null, which the redraw methods rely on when they use it
// right after this test.
bool CContigSelection::BasesViewShown() const
{
    return document_ && document_->IsBasesViewCurrent();
}

// Reduces the contig's orientation to 1 for complemented and 0 otherwise, no contig included, for
// comparison with the stamp.
std::uint16_t CContigSelection::ContigStrand() const
{
    return contig_ && contig_->GetData()->IsComplemented() ? 1 : 0;
}

namespace {

// The Mac character codes for these keys. The four arrows run from 28 to 31 without a gap, which
// HandleArrowKey uses to reject other keys with one range test.
constexpr unsigned char kEnterChar = 3, kReturnChar = 13, kLeftArrowChar = 28, kRightArrowChar = 29, kUpArrowChar = 30,
                        kDownArrowChar = 31;

} // namespace

CBaseList* CContigSelection::BaseGrid() const
{
    return document_ ? document_->GetBaseList() : nullptr;
}

// Gives the rows and columns in view, both ends included. Without a grid it returns false and
// leaves the outputs as the caller set them. The last row and column are never less than the
// first, so the range holds at least one cell.
bool CContigSelection::VisibleCells(std::int32_t* firstRow, std::int32_t* firstColumn, std::int32_t* lastRow,
                                    std::int32_t* lastColumn) const
{
    CBaseList* grid = BaseGrid();
    if (!grid)
        return false;
    LongPoint position{};
    grid->GetCellPosition(&position);
    *firstRow = position.v;
    *firstColumn = position.h;
    *lastRow = std::max(grid->LastVisibleRow(), position.v);
    *lastColumn = std::max(grid->LastVisibleColumn(), position.h);
    return true;
}

// Prefers a marked row that is on screen, so that scrolling does not jump away from one the user
// can see. With rows 2, 9 and 12 marked and 8..15 in view the answer is 9; with 20..30 in view it
// is 2. No marked row gives 0.
std::int32_t CContigSelection::ShownSelectedRow() const
{
    if (!contig_ || kind_ != kRows)
        return 0;
    std::int32_t r0 = 0, c0 = 0, r1 = -1, c1 = 0;
    const bool grid = VisibleCells(&r0, &c0, &r1, &c1);
    std::int32_t firstSelected = 0;
    for (std::int32_t row = 1; row <= contig_->CountChildren(); ++row) {
        if (!contig_->GetChild(row)->HasDisplayFlag(kRowSelectedFlag))
            continue;
        if (grid && row >= r0 && row <= r1)
            return row;
        if (firstSelected == 0)
            firstSelected = row;
    }
    return firstSelected;
}

// Returns true when no horizontal scroll is needed: some part of the selection is in view, nothing
// is selected, or there is no grid. The outputs are filled in all cases, which lets
// CenterSelection ignore the result.
bool CContigSelection::GetSelectionColumns(std::int32_t* first, std::int32_t* count) const
{
    *first = 0;
    *count = 0;
    if (kind_ == kRows) {
        if (CPersistentAlignment* row = contig_ ? contig_->GetChild(ShownSelectedRow()) : nullptr) {
            *first = row->GetData()->GetOffset();
            *count = row->GetData()->GetStoredLength(false);
        }
    } else if (kind_ != kNone) {
        *first = start_;
        *count = end_ - start_ + 1;
    } else {
        return true;
    }
    std::int32_t r0 = 0, c0 = 0, r1 = 0, c1 = 0;
    if (!VisibleCells(&r0, &c0, &r1, &c1))
        return true;
    const std::int32_t last = *first + std::max(*count, 1) - 1;
    // The three tests together mean overlap: the selection starts in view, covers the whole view,
    // or ends in view.
    return (*first >= c0 && *first <= c1) || (*first <= c0 && last >= c1) || (last >= c0 && last <= c1);
}

// The vertical counterpart of GetSelectionColumns, where true again means that no scroll is
// needed. *count stays 1 except for a consensus range, where it spans from the first to the last
// row with bases under the range.
bool CContigSelection::GetSelectionRows(std::int32_t* first, std::int32_t* count) const
{
    *first = 0;
    *count = 1;
    std::int32_t r0 = 0, c0 = 0, r1 = 0, c1 = 0;
    const bool grid = VisibleCells(&r0, &c0, &r1, &c1);
    switch (kind_) {
    case kRows:
        *first = ShownSelectedRow();
        break;
    case kOutsideFragment:
    case kFragmentBases:
        *first = RowOfItem(item_);
        break;
    case kConsensus: {
        std::int32_t firstHolding = 0, lastHolding = 0, firstShown = 0;
        for (std::int32_t row = 1; contig_ && row <= contig_->CountChildren(); ++row) {
            std::int32_t from = 0, to = 0;
            if (!GetRangeIn(contig_->GetChild(row), &from, &to))
                continue;
            if (firstHolding == 0)
                firstHolding = row;
            lastHolding = row;
            // The first such row on screen is preferred as the place to go. If rows 2 to 10 have
            // bases in the range and 5..12 are in view, *first is 5, while *count is still 9.
            if (firstShown == 0 && grid && row >= r0 && row <= r1)
                firstShown = row;
        }
        *first = firstShown != 0 ? firstShown : firstHolding;
        *count = std::max(lastHolding - firstHolding + 1, 1);
        return !grid || firstShown != 0 || firstHolding == 0;
    }
    default:
        return true;
    }
    return !grid || (*first >= r0 && *first <= r1);
}

// Moves only along the axes asked for, and only when the selection is out of view there. It
// scrolls just far enough to bring in the selection's first row or column.
void CContigSelection::ScrollToSelection(bool horizontal, bool vertical)
{
    std::int32_t r0 = 0, c0 = 0, r1 = 0, c1 = 0;
    if (!VisibleCells(&r0, &c0, &r1, &c1))
        return;
    std::int32_t left = c0, top = r0;
    std::int32_t firstColumn = 0, columns = 0, firstRow = 0, rows = 0;
    // A selection to the right comes in at the right edge: with 100..180 in view and a start at
    // 200, the new left is 120. One to the left becomes the left edge. Rows below follow the same
    // sum.
    if (horizontal && !GetSelectionColumns(&firstColumn, &columns))
        left = firstColumn > c1 ? c0 + firstColumn - c1 : firstColumn;
    if (vertical && !GetSelectionRows(&firstRow, &rows)) {
        top = firstRow;
        if (firstRow > r0)
            top = firstRow + r0 - r1;
    }
    if (left == c0 && top == r0)
        return;
    BaseGrid()->ScrollToCell(LongPoint{std::max(top, 1), std::max(left, 0)}, true);
}

// Unlike ScrollToSelection, it moves the view even if the selection is already visible.
void CContigSelection::CenterSelection(bool horizontal, bool vertical)
{
    std::int32_t r0 = 0, c0 = 0, r1 = 0, c1 = 0;
    if (!VisibleCells(&r0, &c0, &r1, &c1))
        return;
    std::int32_t firstColumn = 0, columns = 0, firstRow = 0, rows = 0;
    (void)GetSelectionColumns(&firstColumn, &columns);
    (void)GetSelectionRows(&firstRow, &rows);
    std::int32_t left = c0, top = r0;
    if (horizontal) {
        const std::int32_t width = c1 - c0;
        // A narrow selection is centred: with a width of 80 and 10 columns from 200, the left
        // becomes 165. One that nearly fills the view or exceeds it starts a quarter of the way
        // in, so its beginning is seen with some columns before it.
        left = firstColumn - (columns < width - 2 ? (width - columns) / 2 : width / 4);
    }
    if (vertical) {
        const std::int32_t height = r1 - r0;
        // With rows 5..14 in view and a single row 20, the top becomes 20 - 9 / 2 = 16. A
        // selection too tall to fit starts at the top.
        top = rows < height ? firstRow - (r1 - r0 + 1 - rows) / 2 : firstRow;
    }
    BaseGrid()->ScrollToCell(LongPoint{std::max(top, 1), std::max(left, 0)}, true);
}

// Puts the given cell near the middle of the view, whatever is selected. With 5..14 in view, row
// 20 gives a top of 16. A view of one or two rows puts the row at the top instead.
void CContigSelection::ScrollToCell(std::int32_t row, std::int32_t column)
{
    std::int32_t r0 = 0, c0 = 0, r1 = 0, c1 = 0;
    if (!VisibleCells(&r0, &c0, &r1, &c1))
        return;
    const std::int32_t rows = r1 - r0, columns = c1 - c0;
    const std::int32_t top = rows > 1 ? row - rows / 2 : row;
    BaseGrid()->ScrollToCell(LongPoint{std::max(top, 1), std::max(column - columns / 2, 0)}, true);
}

// This and the nine methods below pass a command to the document, which does the searching and
// selecting; without a document the answer is false.
bool CContigSelection::SelectNextOfInterest() { return document_ && document_->SelectNextOrPrevious(CConcensusDoc::kCommandNextOfInterest); }
bool CContigSelection::SelectPreviousOfInterest() { return document_ && document_->SelectNextOrPrevious(CConcensusDoc::kCommandPreviousOfInterest); }
bool CContigSelection::SelectNextConflict() { return document_ && document_->SelectNextOrPrevious(CConcensusDoc::kCommandNextConflict); }
bool CContigSelection::SelectPreviousConflict() { return document_ && document_->SelectNextOrPrevious(CConcensusDoc::kCommandPreviousConflict); }
bool CContigSelection::SelectNextEdit() { return document_ && document_->SelectNextOrPrevious(CConcensusDoc::kCommandNextEdit); }
bool CContigSelection::SelectPreviousEdit() { return document_ && document_->SelectNextOrPrevious(CConcensusDoc::kCommandPreviousEdit); }
bool CContigSelection::SelectNextLowConfidence() { return document_ && document_->SelectNextOrPrevious(CConcensusDoc::kCommandNextLowConfidence); }
bool CContigSelection::SelectPreviousLowConfidence() { return document_ && document_->SelectNextOrPrevious(CConcensusDoc::kCommandPreviousLowConfidence); }
bool CContigSelection::SelectNextWeakColumn() { return document_ && document_->SelectNextOrPrevious(CConcensusDoc::kCommandNextWeakColumn); }
bool CContigSelection::SelectPreviousWeakColumn() { return document_ && document_->SelectNextOrPrevious(CConcensusDoc::kCommandPreviousWeakColumn); }

// Scrolls vertically only and keeps the first column. An item that is not a row of the contig is
// treated as row 1.
void CContigSelection::ScrollRowIntoView(CPersistentAlignment* item)
{
    std::int32_t r0 = 0, c0 = 0, r1 = 0, c1 = 0;
    if (!VisibleCells(&r0, &c0, &r1, &c1))
        return;
    // The grid counts a row cut by its foot as shown; a row brought into sight is shown whole.
    if ((BaseGrid()->GetFlags() & CScrollingCells::kLastRowPartial) && r0 < r1)
        --r1;
    const std::int32_t row = std::max(RowOfItem(item), 1);
    if (row >= r0 && row <= r1)
        return;
    // A row below comes in as the last whole one. If 5..14 are in view with 14 cut off, r1 is 13,
    // and asking for row 14 gives a top of 6.
    const std::int32_t top = row > r1 ? row + r0 - r1 : row;
    BaseGrid()->ScrollToCell(LongPoint{std::max(top, 1), c0}, true);
}

// Answers keys for a row selection and returns whether the key was used. A null event counts as no
// modifiers held. If no row is marked, only Enter and Return are answered.
bool CContigSelection::HandleRowKey(char character, EventRecord* event)
{
    if (!contig_ || kind_ != kRows)
        return false;
    const EventModifiers modifiers = event ? event->modifiers : 0;
    const auto key = static_cast<unsigned char>(character);
    if (key == kEnterChar || key == kReturnChar) {
        CenterSelection(true, true);
        return true;
    }
    const std::int32_t count = contig_->CountChildren();
    std::int32_t first = 0, last = 0;
    for (std::int32_t row = 1; row <= count; ++row)
        if (contig_->GetChild(row)->HasDisplayFlag(kRowSelectedFlag)) {
            if (first == 0)
                first = row;
            last = row;
        }
    if (first == 0)
        return false;
    if ((key == kUpArrowChar && first > 1) || (key == kDownArrowChar && last < count)) {
        // Up starts from the topmost marked row and Down from the lowest. With 3 to 5 marked, Down
        // selects 6 alone and Shift-Down gives 3 to 6. Command goes to the first or last row; with
        // Shift it adds just that row, not those between.
        std::int32_t target = key == kUpArrowChar ? first - 1 : last + 1;
        if (modifiers & cmdKey)
            target = key == kUpArrowChar ? 1 : count;
        if (!(modifiers & shiftKey))
            DeselectAll();
        SelectRow(contig_->GetChild(target));
        // SelectRow stays silent, so the notice for the new row is sent here.
        RowSelectionChanged();
        ScrollToSelection(false, true);
        return true;
    }
    if (key == kLeftArrowChar || key == kRightArrowChar) {
        CPersistentAlignment* row = contig_->GetChild(first);
        const std::int32_t offset = row->GetData()->GetOffset();
        const std::int32_t column = key == kLeftArrowChar ? offset : offset + row->GetData()->GetStoredLength(false) - 1;
        // Command turns the row selection into a one-base selection at the row's first or last
        // base. Without it the view only moves to that base, the rows stay selected and the key is
        // reported as not used.
        if (modifiers & cmdKey) {
            SelectRange(row, column, column);
            CenterSelection(true, true);
            return true;
        }
        ScrollToCell(first, column);
        return false;
    }
    return false;
}

// Moves or extends a base selection with the arrows and passes row selections to HandleRowKey.
// False means that the key was not used, including when left or right cannot move any further.
bool CContigSelection::HandleArrowKey(char character, EventRecord* event)
{
    if (!contig_ || kind_ == kNone)
        return false;
    const auto key = static_cast<unsigned char>(character);
    if (key == kEnterChar || key == kReturnChar) {
        CenterSelection(true, true);
        return true;
    }
    if (key < kLeftArrowChar || key > kDownArrowChar)
        return false;
    if (kind_ == kRows)
        return HandleRowKey(character, event);
    const EventModifiers modifiers = event ? event->modifiers : 0;
    const bool command = modifiers & cmdKey, shift = modifiers & shiftKey;
    const int fast = ((modifiers & optionKey) ? 1 : 0) + ((modifiers & controlKey) ? 1 : 0);
    // Option or Control alone makes a step of 3 columns, both together 9, and neither 1.
    const std::int32_t step = fast == 2 ? 9 : fast == 1 ? 3 : 1;
    CPersistentAlignment* item = kind_ == kConsensus ? contig_ : item_;
    const std::int32_t length = contig_->GetData()->GetStoredLength(false);
    if (!item || length <= 0)
        return false;
    // A fragment's first and last column, for the Command jumps.
    const bool fragment = item != contig_;
    const std::int32_t firstBase = fragment ? item->GetData()->GetOffset() : 0;
    const std::int32_t lastBase = fragment ? firstBase + item->GetData()->GetStoredLength(false) - 1 : length - 1;
    std::int32_t start = start_, end = end_;
    if (key == kLeftArrowChar) {
        if (shift) {
            // Shift moves only the left end, so the selection grows. Command takes it to column 0,
            // which SelectRange then cuts back to the first base if the item is a fragment.
            start = command ? 0 : start - step;
        } else {
            std::int32_t position = start - step;
            // Command goes through the fragment's landmarks. For a fragment at 20..59, column 70
            // goes to 59, 59 goes to 20, and 20 goes to 19, outside the fragment. The right arrow
            // mirrors this: 10, 20, 59, 60.
            if (command && fragment)
                position = start > lastBase ? lastBase : start > firstBase ? firstBase : start - 1;
            start = end = position;
        }
        start = std::max(start, 0);
        end = std::max(end, start);
    } else if (key == kRightArrowChar) {
        if (shift) {
            end = command ? length - 1 : end + step;
        } else {
            std::int32_t position = end + step;
            if (command && fragment)
                position = start < firstBase ? firstBase : start < lastBase ? lastBase : start + 1;
            start = end = position;
        }
        end = std::min(end, length - 1);
        start = std::min(start, end);
    } else {
        // With Command, up and down step to the first or the last column the shown trace window
        // shows (widened to hold the selection), which the window then follows; without a shown
        // window the key is not answered.
        if (command) {
            std::int32_t first = 0, last = 0;
            MultiTraceWindowHook* traces = TheMultiTraceWindowHook();
            if (!traces || !traces->IsTraceWindowShown() || !traces->GetShownRange(&first, &last))
                return false;
            const bool up = key == kUpArrowChar;
            // Remembered now because the paging branch below already moves start_; the later test
            // has to compare with the column before the key was pressed.
            const std::int32_t before = start_;
            // Taking the minimum or maximum with the selection's own end keeps Up from moving
            // right and Down from moving left when the selection lies beyond the traces shown.
            const std::int32_t position = std::clamp(up ? std::min(first, start_) : std::max(last, end_), 0, length - 1);
            // With the traces following the cursor, the window pages: it is filled again about the
            // new position with the samples laid out on the side the cursor goes on to (3 up the
            // columns, 1 down them), so that the next press shows the next stretch.
            if (LegacyPreferenceRecord().multiTraceFollowHint && document_) {
                SelectRange(item, position, position);
                const std::int16_t previous = traces->SetDirectionCode(up ? 3 : 1);
                // The editor keeps the front (and the keys), so that the next press pages on.
                document_->UpdateTraceWindow(false, false, true);
                // Later fills (a click, a plain arrow) centre their bases again.
                (void)traces->SetDirectionCode(previous);
                RevealSelection();
            }
            if (position == before)
                return false;
            if (position != start_ || end_ != position)
                SelectRange(item, position, position);
            RevealSelection();
            return true;
        }
        // Without Command the same columns go to the row above or below; consensus columns stay.
        if (kind_ == kConsensus)
            return false;
        const std::int32_t rows = contig_->CountChildren();
        // At the first or last row the clamp gives the same row back, and the key counts as used
        // with nothing changed.
        const std::int32_t row = std::clamp(RowOfItem(item_) + (key == kUpArrowChar ? -1 : 1), 1, std::max(rows, 1));
        if (row == RowOfItem(item_))
            return true;
        // The new row clips the columns to its own bases, so moving can narrow the range: 10..30
        // on a row covering 20..50 becomes 20..30, and moving back does not widen it again. A row
        // with no bases there keeps one column.
        SelectRange(contig_->GetChild(row), start_, end_);
        RevealSelection();
        return true;
    }
    if (start == start_ && end == end_)
        return false;
    SelectRange(item, std::clamp(std::min(start, end), 0, length - 1), std::clamp(std::max(start, end), 0, length - 1));
    RevealSelection();
    return true;
}
