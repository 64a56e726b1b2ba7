/*
 * Deletes bases, inserts gaps or inserts bases at the contig selection, with undo and redo. Each
 * task copies the selection into its own fields, then has EditEveryRow visit the contig's rows;
 * the callback records a row in rows_ before changing it, and the contig is normalised and its
 * consensus recomputed once at the end. Undo replays rows_ backwards, while Redo selects the old
 * columns again and runs the edit afresh. Selection ranges are in contig columns and edit
 * positions in a row's own positions, so a row's offset is what links the two.
 */
#include "Main/ContigEditor/CInsertDeleteTasks.h"

#include "Main/ContigEditor/CBaseDisplayPane.h"
#include "Main/ContigEditor/CConcensusBaseList.h"
#include "Main/ContigEditor/CConcensusDoc.h"
#include "Main/ContigEditor/CContigSelection.h"
#include "Main/ContigEditor/ContigEditorProjectLink.h"
#include "Main/ContigModel/CPersistentAlignmentData.h"
#include "Main/ObjectStore/CException.h"
#include "Main/Framework/CWindow.h"
#include "Main/UIExtensions/Alerts.h"
#include "Main/UIExtensions/ModalDialogs.h"
#include "Main/UIExtensions/WindowPlacement.h"
#include "Platform/UI/Controls.h"
#include "Platform/UI/Dialogs.h"

#include <algorithm>

namespace {

// Used in two ways: as a bit that tells gaps from bases when the reference stretch is checked, and
// as the whole code written for each gap the gap task inserts.
constexpr std::uint8_t kGapCode = 0x10;

std::int32_t LengthOf(CPersistentAlignment* item)
{
    return item->GetData()->GetStoredLength(false);
}

std::int32_t OffsetOf(CPersistentAlignment* item)
{
    return item->GetData()->GetOffset();
}

// One switch shared by the delete and the gap task. Once the dialog's box is cleared, both skip
// the question and keep the mode they were called with.
bool gAskSideQuestion = true;

// The columns at the fragment's start (leading) or end (trailing) that no other row covers.
std::int32_t Overhang(CPersistentAlignment* contig, CPersistentAlignment* fragment, bool leading)
{
    // With the fragment on columns 10..29 and one other row on 15..44, the leading overhang is 15
    // - 10 = 5 and the trailing one 29 - 29 = 0. If no other row overlaps the fragment, covered
    // keeps its starting value and both calls return the full length, 20. Uncovered columns
    // between two other rows are not counted.
    const std::int32_t first = OffsetOf(fragment), last = first + LengthOf(fragment) - 1;
    std::int32_t covered = leading ? last + 1 : first - 1; // the nearest column another row covers
    for (std::int32_t index = 1; index <= contig->CountChildren(); ++index) {
        CPersistentAlignment* other = contig->GetChild(index);
        if (other == fragment || LengthOf(other) <= 0)
            continue;
        // The other row is cut to the fragment's columns first, so a row reaching past either end
        // cannot make the result negative.
        const std::int32_t otherFirst = std::max(OffsetOf(other), first);
        const std::int32_t otherLast = std::min(OffsetOf(other) + LengthOf(other) - 1, last);
        if (otherFirst > otherLast)
            continue;
        covered = leading ? std::min(covered, otherFirst) : std::max(covered, otherLast);
    }
    return leading ? covered - first : last - covered;
}

} // namespace

// Returns a reference, so a caller can change the setting as well as read it.
bool& SideQuestionSwitch() { return gAskSideQuestion; }

// True when the selection starts at the fragment's first column without reaching its last, or ends
// before the middle of the part shared with other rows. A fragment on 10..29 with overhangs 5 and
// 0 has 15 columns remaining, so the middle is 10 + 5 + 7 = 22 and a selection ending at 21
// qualifies.
bool SideQuestionApplies(CPersistentAlignment* contig, CPersistentAlignment* fragment, std::int32_t start, std::int32_t end)
{
    if (!contig || !fragment || fragment == contig)
        return false;
    const std::int32_t first = OffsetOf(fragment), length = LengthOf(fragment);
    const std::int32_t lead = Overhang(contig, fragment, true), trail = Overhang(contig, fragment, false);
    // Both overhangs equal the whole length when nothing else covers the fragment, so the
    // difference can be negative. Held at 0, the middle then falls just past the last column and
    // any selection within the fragment qualifies.
    const std::int32_t remaining = std::max(0, length - lead - trail);
    const std::int32_t middle = first + lead + remaining / 2;
    return (start == first && end < first + length - 1) || end < middle;
}

// Runs until one of the three buttons is chosen; a click on the box only toggles it and the loop
// goes on. If the dialog cannot be created the answer is kSideKeep and askSwitch stays untouched,
// so the edit proceeds in the mode it was given.
DialogItemIndex RunSideQuestionDialog(SInt16 dialogId, CWindow* window, bool* askSwitch)
{
    WindowPtr parent = window ? window->GetMacWindow() : nullptr;
    PositionDialogResource(FOUR_CHAR_CODE("DLOG"), dialogId, parent, 6);
    DialogPtr dialog = GetNewDialog(dialogId, nullptr, kFirstWindowOfClass);
    if (!dialog)
        return kSideKeep;
    ShowWindow(GetDialogWindow(dialog));
    SelectWindow(GetDialogWindow(dialog));
    SetDialogDefaultItem(dialog, kSideOther);
    ControlHandle box = nullptr;
    if (GetDialogItemAsControl(dialog, kSideAskBox, &box) != noErr)
        box = nullptr;
    if (box)
        SetControlValue(box, 1);
    DialogItemIndex hit = 0;
    while (hit != kSideKeep && hit != kSideCancel && hit != kSideOther) {
        RunMovableModalDialog(dialog, &hit);
        if (hit == kSideAskBox && box)
            SetControlValue(box, GetControlValue(box) ? 0 : 1);
        // A hit of 0 names no item. Treating it as Cancel ends the loop, which would otherwise go
        // round again.
        if (hit == 0)
            hit = kSideCancel;
    }
    // Read before the dialog is disposed of, since the control goes with it. The box's state is
    // stored whichever button was hit, Cancel included; without a box the question stays switched
    // on.
    if (askSwitch)
        *askSwitch = !box || GetControlValue(box) != 0;
    DisposeModalDialog(dialog);
    return hit;
}

// ---- shared ----

void CInsertDeleteParent::InitInsertDelete(short nameIndex, CConcensusDoc* document)
{
    InitContigEditTask(nameIndex, document);
    editor_ = document;
    selectedItem_ = HXCounted<CPersistentAlignment>();
    rows_.clear();
}

// Fills start_ and end_ directly from the selection and holds a counted reference to the item,
// which the selection hands out uncounted, so Undo and Redo can still select it later. A row
// selection or no selection gives false.
bool CInsertDeleteParent::ReadSelection()
{
    CContigSelection* selection = editor_ ? editor_->GetContigSelection() : nullptr;
    CPersistentAlignment* item = nullptr;
    if (!selection || !selection->GetBaseSelection(&item, &start_, &end_) || !item)
        return false;
    selectedItem_ = HXCounted<CPersistentAlignment>::Share(item);
    return true;
}

// The recorded positions and columns belong to the contig's orientation at the time of the edit,
// so each Undo and Redo asks this first and does nothing when it fails.
bool CInsertDeleteParent::OrientationMatches()
{
    return RestoreOrientation();
}

// Must run before the bases are removed, while positions position..position + count - 1 still name
// them. A kind of data the row lacks leaves its vector empty, which RestoreExtraData recognises by
// the size.
void CInsertDeleteParent::SaveExtraData(RowEdit& edit, std::int32_t position, std::int32_t count)
{
    CPersistentAlignmentData& data = *edit.row->GetData();
    if (data.HasTracePositions()) {
        edit.tracePositions.assign(std::size_t(count), 0);
        data.ReadTracePositions(edit.tracePositions.data(), position, count, false);
    }
    if (data.HasConfidences()) {
        edit.confidences.assign(std::size_t(count), 0);
        data.ReadConfidences(position, count, edit.confidences.data(), false);
    }
    if (data.HasSecondaryConfidences()) {
        edit.secondConfidences.assign(std::size_t(count), 0);
        data.ReadSecondaryConfidences(position, count, edit.secondConfidences.data(), false);
    }
}

// Runs after the bases are back in the row, because it overwrites the values at their positions.
// The size check skips data that was not saved with the deletion.
void CInsertDeleteParent::RestoreExtraData(const RowEdit& edit)
{
    CPersistentAlignmentData& data = *edit.row->GetData();
    const std::size_t count = std::size_t(edit.deletedCount);
    if (data.HasTracePositions() && edit.tracePositions.size() == count)
        data.WriteTracePositionRange(edit.tracePositions.data(), edit.editPosition, edit.deletedCount, false);
    if (data.HasConfidences() && edit.confidences.size() == count)
        data.WriteConfidences(edit.confidences.data(), edit.editPosition, edit.deletedCount, false);
    if (data.HasSecondaryConfidences() && edit.secondConfidences.size() == count)
        data.WriteSecondaryConfidences(edit.secondConfidences.data(), edit.editPosition, edit.deletedCount, false);
}

// Serves both Undo and the failure path of EditEveryRow, so it must cope with rows that were
// recorded but not changed: with both counts at 0 only the offset is put back.
void CInsertDeleteParent::RevertRows()
{
    for (auto it = rows_.rbegin(); it != rows_.rend(); ++it) {
        RowEdit& edit = *it;
        if (edit.deletedCount > 0) {
            // Unmarked: the saved codes go back exactly as they were, flags included.
            if (edit.row->InsertBases(-1, edit.bases.data(), edit.editPosition, edit.deletedCount, false, nullptr, true) != 0)
                throw CException(-50);
            RestoreExtraData(edit);
        } else if (edit.insertedCount > 0) {
            bool featuresChanged = false;
            edit.row->RemoveBasesAt(edit.editPosition, edit.insertedCount, featuresChanged, false);
        }
        // The saved offset is set outright rather than shifted back, so it cancels the edit's own
        // shift and whatever normalising the contig added to it.
        edit.row->GetData()->SetOffset(edit.savedOffset);
        edit.row->Touch(editor_);
    }
}

void CInsertDeleteParent::RefreshContig()
{
    CPersistentAlignment* contig = GetItem();
    contig->Touch(editor_);
    (void)NormalizeContig();
    // The whole consensus, once, after every row changed: rows moved, so any column may differ.
    CPersistentAlignmentData& data = *contig->GetData();
    data.RecomputeConsensus(0, data.GetStoredLength(false));
    if (editor_)
        editor_->RefreshAfterRefit();
}

void CInsertDeleteParent::SelectAndReveal(std::int32_t from, std::int32_t to)
{
    if (editor_ && selectedItem_.Get())
        editor_->GetContigSelection()->SelectRange(selectedItem_.Get(), from, to);
}

// A position outside a fragment's bases (kOutsideFragment) is refused here, although ReadSelection
// would accept it: there are no bases to delete or insert beside.
bool CInsertDeleteParent::BasesOrColumnsSelected() const
{
    CContigSelection* selection = editor_ ? editor_->GetContigSelection() : nullptr;
    return selection && (selection->GetKind() == CContigSelection::kFragmentBases || selection->GetKind() == CContigSelection::kConsensus);
}

// The callback has to append its RowEdit to rows_ before it changes the row, and to set
// deletedCount or insertedCount on rows_.back() only once the change has succeeded. RevertRows
// relies on this: a row that failed halfway has counts of 0, so nothing is inserted or removed
// that never was.
void CInsertDeleteParent::EditEveryRow(const std::function<void(RowEdit&)>& editRow)
{
    CPersistentAlignment* contig = GetItem();
    rows_.clear();
    try {
        for (std::int32_t index = 1; index <= contig->CountChildren(); ++index) {
            RowEdit edit;
            edit.row = contig->GetChild(index);
            edit.savedOffset = OffsetOf(edit.row);
            editRow(edit);
        }
        RefreshContig();
    } catch (...) {
        // Rows already edited are put back before the exception goes on, and the consensus is
        // recomputed to match them, so a failed edit does not leave the rows shifted against each
        // other.
        RevertRows();
        rows_.clear();
        RefreshContig();
        throw;
    }
}

// start_ and end_ must hold the columns from before the edit, as they are selected again once the
// rows are back.
void CInsertDeleteParent::UndoRows()
{
    RevertRows();
    RefreshContig();
    SelectAndReveal(start_, end_);
    CContigEditTask::Undo();
}

// ---- deleting ----

bool CContigDeleteBasesTask::InitDeleteTask(CConcensusDoc* document)
{
    InitInsertDelete(kNameIndex, document);
    return CanDelete();
}

// More than a silent query: it can put up the notice about emptying a fragment. The first test
// also establishes that editor_ and its selection exist before they are dereferenced.
bool CContigDeleteBasesTask::CanDelete()
{
    if (!BasesOrColumnsSelected())
        return false;
    return !RefusedAsEmptyingAFragment(*editor_->GetContigSelection(), *GetItem());
}

bool CContigDeleteBasesTask::RefusedAsEmptyingAFragment(CContigSelection& selection, CPersistentAlignment& contig)
{
    for (std::int32_t index = 1; index <= contig.CountChildren(); ++index) {
        CPersistentAlignment* child = contig.GetChild(index);
        std::int32_t from = 0, to = -1;
        if (!selection.GetRangeInItem(child, &from, &to, nullptr, nullptr))
            continue;
        // For a fragment of 8 bases the range 0..7 is refused and 0..6 is allowed. With consensus
        // columns selected, a single short row lying wholly inside them refuses the deletion for
        // the whole contig.
        if (from <= 0 && to + 1 >= LengthOf(child)) {
            // Alert 2163's text; the resource list does not carry it yet, so it is built here.
            StandardNoticeFromString(kAlertStopAlert, "A fragment cannot lose all of its bases: select fewer bases to delete.");
            return true;
        }
    }
    return false;
}

// `confirmed` skips only the question about which side moves; the one about reference bases is
// asked on Redo too. Questions come before EditEveryRow, so a refusal leaves the rows as they
// were.
bool CContigDeleteBasesTask::DeleteSelection(std::int16_t mode, bool confirmed)
{
    if (!ReadSelection())
        return false;
    CPersistentAlignment* contig = GetItem();
    CContigSelection* selection = editor_->GetContigSelection();
    CPersistentAlignment* item = selectedItem_.Get();
    // Bases of the reference sequence are only deleted when the user agrees; its gaps freely.
    if (CPersistentAlignment* reference = contig->GetReferenceItem()) {
        std::int32_t from = 0, to = -1;
        if (selection->GetRangeInItem(reference, &from, &to, nullptr, nullptr) && to >= from) {
            std::vector<std::uint8_t> bases(std::size_t(to - from + 1), 0);
            (void)reference->GetData()->ReadBases(bases.data(), from, to - from + 1, false);
            const bool anyBase = std::any_of(bases.begin(), bases.end(), [](std::uint8_t b) { return (b & kGapCode) == 0; });
            if (anyBase && !StandardAlertFromIndexedString(kAlertCautionAlert, true, true, kReferenceQuestionList,
                                                           kReferenceQuestionIndex))
                return false;
        }
    }
    // Near the fragment's start the user may rather keep the later bases where they are.
    if (!confirmed && gAskSideQuestion && mode == kDeleteClosingFromRight && item != contig &&
        SideQuestionApplies(contig, item, start_, end_)) {
        const DialogItemIndex hit = RunSideQuestionDialog(kDeleteSideQuestion, editor_ ? editor_->GetWindow() : nullptr,
                                                          &gAskSideQuestion);
        if (hit == kSideCancel)
            return false;
        if (hit == kSideOther)
            mode = 1;
    }
    // Deleted consensus columns vanish from all rows at once, so the choice of side has no meaning
    // and the later columns close up.
    if (item == contig)
        mode = kDeleteClosingFromRight;
    mode_ = mode;
    const std::int32_t start = start_;
    const std::int32_t end = end_;
    // Taken before the edit, because both the shift and normalising can move the fragment; the
    // difference places the selection afterwards.
    const std::int32_t itemOffsetBefore = item == contig ? 0 : OffsetOf(item);
    EditEveryRow([&](RowEdit& edit) {
        std::int32_t s = 0, e = -1, clipLeft = 0, clipRight = 0;
        if (selection->GetRangeInItem(edit.row, &s, &e, &clipLeft, &clipRight) && e >= s) {
            const std::int32_t n = e - s + 1;
            SaveExtraData(edit, s, n);
            edit.bases.assign(std::size_t(n), 0);
            (void)edit.row->GetData()->ReadBases(edit.bases.data(), s, n, false);
            edit.editPosition = s;
            rows_.push_back(edit);
            bool featuresChanged = false;
            edit.row->RemoveBasesAt(s, n, featuresChanged, false);
            rows_.back().deletedCount = n;
            // Deleting columns 12..14 from a fragment on 10..29 removes 3 bases and moves its
            // offset to 13, so it still ends at 29 and the later bases keep their columns. In the
            // other mode the offset stays 10 and the end moves to 26.
            if (mode != kDeleteClosingFromRight && item != contig)
                edit.row->ShiftOffset(n + clipRight);
            else
                edit.row->ShiftOffset(-clipLeft);
            edit.row->Touch(editor_);
        } else {
            rows_.push_back(edit);
            // A row wholly right of the deleted columns loses no bases but moves left by their
            // number: with 5..9 deleted, offset 12 becomes 7. Rows ending before them stay.
            if (item == contig && OffsetOf(edit.row) > end) {
                edit.row->ShiftOffset(-(end - start + 1));
                edit.row->Touch(editor_);
            }
        }
    });
    // The selection collapses to one column where the deleted bases were.
    std::int32_t column = 0;
    const std::int32_t itemOffset = item == contig ? 0 : OffsetOf(item);
    const std::int32_t itemLast = itemOffset + LengthOf(item) - 1;
    if (mode == kDeleteClosingFromRight)
        column = start < itemOffset + LengthOf(item) ? start : itemLast;
    else if (item == contig)
        column = start == 0 ? 0 : start - 1;
    else
        column = std::min(start + (itemOffset - itemOffsetBefore), itemLast);
    SelectAndReveal(column, column);
    return true;
}

void CContigDeleteBasesTask::Undo()
{
    if (!OrientationMatches())
        return;
    UndoRows();
}

void CContigDeleteBasesTask::Redo()
{
    if (!OrientationMatches())
        return;
    // DeleteSelection reads the live selection, so the original columns must be selected again
    // first.
    SelectAndReveal(start_, end_);
    if (DeleteSelection(mode_, true))
        CContigEditTask::Undo();
}

// ---- inserting gaps ----

bool CContigInsertGapsTask::InitInsertGapsTask(CConcensusDoc* document)
{
    InitInsertDelete(kNameIndex, document);
    return CanInsertGaps();
}

bool CContigInsertGapsTask::CanInsertGaps() const
{
    return BasesOrColumnsSelected();
}

bool CContigInsertGapsTask::InsertGapsAtSelection(std::int16_t mode, bool confirmed)
{
    if (!ReadSelection())
        return false;
    CPersistentAlignment* contig = GetItem();
    CContigSelection* selection = editor_->GetContigSelection();
    CPersistentAlignment* item = selectedItem_.Get();
    if (!confirmed && gAskSideQuestion && mode == 2 && item != contig && SideQuestionApplies(contig, item, start_, end_)) {
        const DialogItemIndex hit = RunSideQuestionDialog(kGapSideQuestion, editor_ ? editor_->GetWindow() : nullptr,
                                                          &gAskSideQuestion);
        if (hit == kSideCancel)
            return false;
        if (hit == kSideOther)
            mode = 3;
    }
    mode_ = mode;
    // Kept apart from start_ and end_, which are replaced by the moved selection at the end; Undo
    // and Redo both need the columns as first selected.
    editedStart_ = start_;
    editedEnd_ = end_;
    const std::int32_t start = start_;
    const std::int32_t end = end_;
    std::int32_t lastInserted = 0;
    EditEveryRow([&](RowEdit& edit) {
        std::int32_t s = 0, e = -1, clipLeft = 0, clipRight = 0;
        if (selection->GetRangeInItem(edit.row, &s, &e, &clipLeft, &clipRight) && e >= s) {
            const std::int32_t n = e - s + 1;
            std::int32_t gaps = 0;
            std::int32_t shift = 0;
            // Each row gives way by the full selected width. For columns 5..9, a row starting at 7
            // and running past 9 has clipLeft 2 and n 3 and shifts by 5, while a row ending at 6
            // has n 2 and clipRight 3 and gets 5 gaps.
            if (mode == kGapsInFront) {
                if (clipLeft != 0) {
                    shift = clipLeft + n; // the row begins inside the selected columns
                } else {
                    gaps = n + clipRight;
                    edit.editPosition = s;
                }
            } else if (clipRight != 0) {
                shift = -(n + clipRight); // the row ends inside the selected columns
            } else {
                // The gaps go in right after the selected part and the row moves left by the same
                // number, so the bases behind the gaps keep their columns and those before them
                // move left.
                gaps = n;
                edit.editPosition = e + 1;
                shift = -n;
            }
            rows_.push_back(edit);
            if (gaps > 0) {
                const std::vector<std::uint8_t> codes(std::size_t(gaps), kGapCode);
                if (edit.row->InsertBases(-1, codes.data(), edit.editPosition, gaps, false, nullptr, true) != 0)
                    throw CException(-50);
                rows_.back().insertedCount = gaps;
            }
            lastInserted = gaps;
            edit.row->ShiftOffset(shift);
            edit.row->Touch(editor_);
        } else {
            rows_.push_back(edit);
            if (item == contig) {
                const std::int32_t offset = OffsetOf(edit.row);
                if (mode == kGapsInFront && offset > end)
                    edit.row->ShiftOffset(end - start + 1);
                else if (mode == kGapsBehind && offset + LengthOf(edit.row) < start)
                    edit.row->ShiftOffset(-(end - start + 1));
                edit.row->Touch(editor_);
            }
        }
    });
    // Behind the selection, the rows moved left and the contig was normalised back to column 0,
    // which moved the selected bases right by the gaps inserted.
    std::int32_t selectedStart = start;
    std::int32_t selectedEnd = end;
    if (mode == kGapsBehind && (item == contig || OffsetOf(item) == 0)) {
        selectedStart += lastInserted;
        selectedEnd += lastInserted;
    }
    start_ = selectedStart;
    end_ = selectedEnd;
    SelectAndReveal(selectedStart, selectedEnd);
    return true;
}

void CContigInsertGapsTask::Undo()
{
    if (!OrientationMatches())
        return;
    // The columns as they were before the gaps went in: the moved selection named columns that the
    // undone insertion no longer has.
    start_ = editedStart_;
    end_ = editedEnd_;
    UndoRows();
}

void CContigInsertGapsTask::Redo()
{
    if (!OrientationMatches())
        return;
    SelectAndReveal(editedStart_, editedEnd_);
    if (InsertGapsAtSelection(mode_, true))
        CContigEditTask::Undo();
}

// ---- inserting bases ----

bool CContigInsertBasesTask::InitInsertBasesTask(CConcensusDoc* document)
{
    InitInsertDelete(kNameIndex, document);
    return CanInsertBases();
}

bool CContigInsertBasesTask::CanInsertBases() const
{
    return BasesOrColumnsSelected();
}

bool CContigInsertBasesTask::InsertBasesAtSelection(std::int16_t mode, const std::vector<std::uint8_t>& codes)
{
    // Stored for Redo, which passes codes_ itself; the assignment is then to itself and leaves the
    // vector unchanged.
    codes_ = codes;
    const std::vector<std::uint8_t> gaps(codes.size(), kEditedGap);
    const std::int32_t count = std::int32_t(codes.size());
    // An empty insertion returns before ReadSelection, so start_ and end_ are not overwritten.
    if (count == 0 || !ReadSelection())
        return false;
    mode_ = mode;
    CPersistentAlignment* contig = GetItem();
    CContigSelection* selection = editor_->GetContigSelection();
    CPersistentAlignment* item = selectedItem_.Get();
    const bool consensusSelection = item == contig;
    // Asked only when the reference row itself is selected. An insertion through the consensus
    // gives that row gaps instead, so its own bases do not change.
    if (!consensusSelection && item->GetData()->IsReferenceSequence() && !ConfirmReferenceSequenceEdit(editor_))
        return false;
    const std::int32_t start = start_;
    const std::int32_t end = end_;
    EditEveryRow([&](RowEdit& edit) {
        std::int32_t s = 0, e = -1;
        const bool hasPart = selection->GetRangeInItem(edit.row, &s, &e, nullptr, nullptr) && e >= s;
        // Insertion is before the first selected column. With columns 12..15 selected, a row at
        // offset 10 gets the bases at position 2; a row at offset 14 gives -2 and is shifted
        // instead.
        const std::int32_t position = start - edit.savedOffset;
        rows_.push_back(edit);
        if (hasPart && position >= 0) {
            const bool referenceRow = consensusSelection && edit.row->GetData()->IsReferenceSequence();
            const std::uint8_t* inserted = referenceRow ? gaps.data() : codes.data();
            if (edit.row->InsertBases(-1, inserted, position, count, false, nullptr, true) != 0)
                throw CException(-50);
            rows_.back().editPosition = position;
            rows_.back().insertedCount = count;
            edit.row->Touch(editor_);
        } else if (consensusSelection && (hasPart || edit.savedOffset > end)) {
            // A row that begins inside the selected columns has no base at the insertion
            // column: it moves right with the columns after it, as a row right of them does.
            edit.row->ShiftOffset(count);
            edit.row->Touch(editor_);
        }
    });
    return true;
}

void CContigInsertBasesTask::Undo()
{
    if (!OrientationMatches())
        return;
    UndoRows();
}

void CContigInsertBasesTask::Redo()
{
    if (!OrientationMatches())
        return;
    SelectAndReveal(start_, end_);
    if (InsertBasesAtSelection(mode_, codes_))
        CContigEditTask::Undo();
}
