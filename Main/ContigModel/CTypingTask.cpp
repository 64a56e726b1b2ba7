/*
 * Carries out a burst of typing and deleting in an editor pane as one task that can be undone and
 * redone. The constructor takes out a selection, then the typing and deleting methods edit at the
 * caret while the task records what was typed (a start index and a count), what was deleted before
 * the start and what was replaced or deleted after it. Undo swaps the typed run with the recorded
 * bases and records the result in the same form, so Redo is the same swap run again. Overwriting a
 * single base is kept apart, as a pair of codes.
 */
#include "Main/ContigModel/CTypingTask.h"

#include "Main/ContigModel/CPersistentAlignment.h"
#include "Platform/Resources.h"
#include "Platform/UI/Dialogs.h"
#include "Platform/UI/Quickdraw.h"

#include <algorithm>
#include <new>

namespace {

constexpr std::uint8_t kBackspaceKey = 8;
constexpr std::uint8_t kForwardDeleteKey = 127;
constexpr std::uint8_t kEditedBit = 0x80;
constexpr SInt16 kNoUndoMemoryAlert = 130;
constexpr short kModelMessages = 200;
constexpr short kNoUndoMemoryMessage = 7;

// Backspacing meets bases from right to left, so putting each one in front keeps the record in
// sequence order: deleting G and then C leaves C, G.
template <class T>
void Prepend(std::vector<T>& to, const std::vector<T>& values)
{
    to.insert(to.begin(), values.begin(), values.end());
}

template <class T>
void Append(std::vector<T>& to, const std::vector<T>& values)
{
    to.insert(to.end(), values.begin(), values.end());
}

} // namespace

CTypingTask::CTypingTask(CEditorPane& pane, std::int32_t startIndex, bool save, std::uint8_t key) : CTask(2), fPane(pane)
{
    fStartIndex = startIndex;
    CPersistentAlignment& item = fPane.GetItem();
    std::int32_t start = item.GetSelectionStart();
    std::int32_t end = item.GetSelectionEnd();
    const std::int32_t length = item.GetData()->GetStoredLength(false);
    // With only a caret, a delete key first selects the base it will remove, so the code below
    // handles it like a selection. Backspace at 5 selects 4 to 5 and moves the start index to 4;
    // at either end of the sequence the range stays empty.
    if (start == end && (key == kBackspaceKey || key == kForwardDeleteKey)) {
        if (key == kForwardDeleteKey) {
            end = std::min(length, end + 1);
        } else {
            start = std::max(0, start - 1);
            fStartIndex = start;
        }
        item.SetSelection(start, end);
    }
    ShowSelection(start, end);
    if (start >= end) {
        fReplacing = false;
        return;
    }
    // Stays set until the first edit, telling the delete methods that this key has already been
    // spent on the selection.
    fReplacing = true;
    if (save && SaveRun(start, end - start)) {
        RemoveBases(start, end - start);
        CollapseSelection(start);
    }
}

void CTypingTask::ShowSelection(std::int32_t start, std::int32_t end)
{
    fPane.TakeFocus();
    if (start == end)
        fPane.ShowInsertionPoint(start);
    else
        fPane.SelectRange(start, end);
}

// The caret is recorded as well as set, because Undo returns to the recorded place even if the
// user has moved the selection since.
void CTypingTask::CollapseSelection(std::int32_t index)
{
    fRecordedStart = fRecordedEnd = index;
    fPane.GetItem().SetSelection(index, index);
}

void CTypingTask::Touch()
{
    fReplacing = false;
    fPane.GetItem().Touch(fPane.GetDocument());
}

CTypingTask::Run CTypingTask::ReadRun(std::int32_t start, std::int32_t count)
{
    // A value array is filled only when the item has such values; otherwise it stays empty, and
    // InsertRunWithValues skips it by its size.
    const CPersistentAlignmentData& data = *fPane.GetItem().GetData();
    Run run;
    run.codes.resize(std::size_t(count));
    (void)data.ReadBases(run.codes.data(), start, count, false);
    if (data.HasTracePositions()) {
        run.values.tracePositions.resize(std::size_t(count));
        data.ReadTracePositions(run.values.tracePositions.data(), start, count, false);
    }
    if (data.HasConfidences()) {
        run.values.confidences.resize(std::size_t(count));
        data.ReadConfidences(start, count, run.values.confidences.data(), false);
    }
    if (data.HasSecondaryConfidences()) {
        run.values.secondConfidences.resize(std::size_t(count));
        data.ReadSecondaryConfidences(start, count, run.values.secondConfidences.data(), false);
    }
    return run;
}

void CTypingTask::RemoveBases(std::int32_t start, std::int32_t count)
{
    bool featuresChanged = false;
    fPane.GetItem().RemoveBasesAt(start, count, featuresChanged, false);
}

bool CTypingTask::SaveRun(std::int32_t start, std::int32_t count)
{
    try {
        fSavedRun = ReadRun(start, count);
        return true;
    } catch (const std::bad_alloc&) {
        // A partly read run is useless for Undo, so none is kept. Returning true from here means
        // that the edit goes on without a saved run.
        fSavedRun.reset();
        fFailed = true;
        Str255 message = {};
        GetIndString(message, kModelMessages, kNoUndoMemoryMessage);
        ParamText(message, nullptr, nullptr, nullptr);
        InitCursor();
        // The second button gives the edit up; any other answer goes on without Undo.
        return CautionAlert(kNoUndoMemoryAlert, nullptr) != 2;
    }
}

void CTypingTask::SaveDeletedBase(std::int32_t index)
{
    // The saved run stays: Undo puts the bases deleted here back before it, which is where they
    // were. (Dropping it, as was done when both shared one set of value arrays, lost the first
    // base of every backspace burst and the selection a burst had typed over.)
    Run base = ReadRun(index, 1);
    Prepend(fDeleted.codes, base.codes);
    Prepend(fDeleted.values.tracePositions, base.values.tracePositions);
    Prepend(fDeleted.values.confidences, base.values.confidences);
    Prepend(fDeleted.values.secondConfidences, base.values.secondConfidences);
}

void CTypingTask::TypeBase(std::uint8_t code)
{
    CPersistentAlignment& item = fPane.GetItem();
    const std::int32_t start = item.GetSelectionStart();
    // A selection of exactly one base is overwritten in place with the edited bit set (0x41 is
    // stored as 0xC1); otherwise the code is inserted as given. The selection stays on an
    // overwritten base, so another key replaces the same one.
    if (item.GetSelectionEnd() == start + 1) {
        std::uint8_t current = 0;
        (void)item.GetData()->ReadBases(&current, start, 1, false);
        if (current != std::uint8_t(code | kEditedBit))
            item.WriteBaseCode(start, std::uint8_t(code | kEditedBit));
        // Typing over the same base again keeps the code from before the first overwrite.
        if (!(fOverwrite && fOverwriteIndex == start + 1))
            fOriginalCode = current;
        // Held as the index plus one, which lets Undo test for a value above 0 before it subtracts
        // the one again.
        fOverwriteIndex = start + 1;
        fOverwrite = true;
        // Undo takes its overwrite path only when there is no saved run and no deleted base, so
        // the records of earlier edits are dropped here.
        fTypedCount = 0;
        fSavedRun.reset();
        fDeleted = Run();
    } else {
        (void)item.InsertBases(0, &code, start, 1, false, nullptr, false);
        CollapseSelection(start + 1);
        ++fTypedCount;
    }
    if (fShowEdits)
        fPane.RedrawFrom(start);
    Touch();
}

void CTypingTask::Backspace()
{
    CPersistentAlignment& item = fPane.GetItem();
    const std::int32_t end = item.GetSelectionEnd();
    if (end == 0)
        return;
    // Bases typed in this burst only lower the count; older ones are saved for Undo and move the
    // start left. With start 10 and two typed bases, the third backspace saves base 9 and makes 9
    // the start.
    if (fTypedCount > 0 || fReplacing) {
        --fTypedCount;
    } else {
        SaveDeletedBase(fStartIndex - 1);
        --fStartIndex;
    }
    if (!fReplacing) {
        RemoveBases(end - 1, 1);
        CollapseSelection(end - 1);
    }
    if (fShowEdits)
        fPane.RedrawFrom(end - 1);
    Touch();
}

void CTypingTask::BackDelete(std::int32_t count)
{
    // The constructor has already handled the first of these deletions, so one fewer remains.
    if (fReplacing) {
        fReplacing = false;
        --count;
    }
    CPersistentAlignment& item = fPane.GetItem();
    const std::int32_t at = item.GetSelectionStart();
    std::int32_t kept = 0;
    for (std::int32_t step = 0; step < count; ++step) {
        const std::int32_t index = at - 1 - step;
        if (index < 0) {
            SysBeep(1);
            continue;
        }
        // Nothing is removed until the loop ends, so the indices stay valid for reading. With the
        // caret at 10, two typed bases and a count of 3, bases 9 and 8 are just dropped, base 7 is
        // saved, and then three bases are removed at 7.
        if (fTypedCount - kept <= 0) {
            SaveDeletedBase(index);
            --fStartIndex;
        }
        ++kept;
    }
    fTypedCount = std::max(0, fTypedCount - kept);
    if (kept > 0)
        RemoveBases(at - kept, kept);
    CollapseSelection(at - kept);
    if (fShowEdits)
        fPane.RedrawFrom(at - kept);
    Touch();
}

void CTypingTask::ForwardDelete(std::int32_t count)
{
    if (fReplacing) {
        fReplacing = false;
        --count;
    }
    CPersistentAlignment& item = fPane.GetItem();
    const std::int32_t at = item.GetSelectionStart();
    const std::int32_t available = std::max(0, item.GetData()->GetStoredLength(false) - at);
    // Only bases up to the stored end can go: at 8 of 10 with a count of 5, two are removed and
    // the user hears three beeps.
    const std::int32_t kept = std::clamp(count, 0, available);
    for (std::int32_t dropped = kept; dropped < count; ++dropped)
        SysBeep(1);
    if (kept > 0) {
        // The removed bases follow the saved run: Undo puts the run back, so they come back
        // after it, where they were.
        const Run removed = ReadRun(at, kept);
        if (!fSavedRun)
            fSavedRun = Run();
        Append(fSavedRun->codes, removed.codes);
        Append(fSavedRun->values.tracePositions, removed.values.tracePositions);
        Append(fSavedRun->values.confidences, removed.values.confidences);
        Append(fSavedRun->values.secondConfidences, removed.values.secondConfidences);
        RemoveBases(at, kept);
    }
    fTypedCount = std::max(0, fTypedCount - kept);
    CollapseSelection(at);
    if (fShowEdits)
        fPane.RedrawFrom(at);
    Touch();
}

void CTypingTask::InsertRun(const std::uint8_t* codes, std::int32_t count)
{
    CPersistentAlignment& item = fPane.GetItem();
    const std::int32_t at = item.GetSelectionStart();
    (void)item.InsertBases(0, codes, at, count, false, nullptr, false);
    CollapseSelection(at + count);
    fTypedCount += count;
    if (fShowEdits)
        fPane.RedrawFrom(at);
    Touch();
}

void CTypingTask::InsertRunWithValues(const Run& run)
{
    CPersistentAlignment& item = fPane.GetItem();
    const std::int32_t at = item.GetSelectionStart();
    const std::int32_t count = std::int32_t(run.codes.size());
    (void)item.InsertBases(-1, run.codes.data(), at, count, false, nullptr, false);
    CollapseSelection(at + count);
    fTypedCount += count;
    CPersistentAlignmentData& data = *item.GetData();
    const std::size_t size = std::size_t(count);
    // Values can be written only once the bases are in place. The size test leaves out a kind of
    // value that the run was read without.
    if (run.values.tracePositions.size() == size && data.HasTracePositions())
        data.WriteTracePositionRange(run.values.tracePositions.data(), at, count, false);
    if (run.values.confidences.size() == size && data.HasConfidences())
        data.WriteConfidences(run.values.confidences.data(), at, count, false);
    if (run.values.secondConfidences.size() == size && data.HasSecondaryConfidences())
        data.WriteSecondaryConfidences(run.values.secondConfidences.data(), at, count, false);
    if (fShowEdits)
        fPane.RedrawFrom(at);
    Touch();
}

// Undo works as a toggle; the flag only tells its overwrite path which code to put back. It is
// cleared on an exception too, or the next Undo would act as a redo.
void CTypingTask::Redo()
{
    fRedoing = true;
    try {
        Undo();
    } catch (...) {
        fRedoing = false;
        throw;
    }
    fRedoing = false;
}

void CTypingTask::Undo()
{
    fBusy = true;
    CPersistentAlignment& item = fPane.GetItem();
    ShowSelection(item.GetSelectionStart(), item.GetSelectionEnd());
    if (fOverwrite && fDeleted.codes.empty() && !fSavedRun && fOverwriteIndex > 0) {
        const std::int32_t index = fOverwriteIndex - 1;
        std::uint8_t current = 0;
        (void)item.GetData()->ReadBases(&current, index, 1, false);
        // The code found at undo time is remembered for the way back: if 0x41 was overwritten by
        // 0xC7, Undo writes 0x41 and keeps 0xC7, which Redo then writes.
        const std::uint8_t wanted = fRedoing ? fTypedCode : fOriginalCode;
        if (!fRedoing)
            fTypedCode = current;
        if (current != wanted)
            item.WriteBaseCode(index, wanted);
        item.SetSelection(index, index + 1);
    } else {
        // Moved aside first because SaveRun stores the typed bases in the same member. A
        // moved-from optional still holds a value, hence the reset.
        std::optional<Run> replaced = std::move(fSavedRun);
        fSavedRun.reset();
        // BackDelete counts back from the caret, so it must stand at the end of the typed run.
        // Drawing is off meanwhile; a single redraw follows at the end.
        item.SetSelection(fRecordedStart, fRecordedEnd);
        fShowEdits = false;
        if (fTypedCount > 0) {
            // The user gave up for lack of memory: the item is still unchanged, so the old run
            // goes back and the base class is not told of an undo.
            if (!SaveRun(fStartIndex, fTypedCount)) {
                fSavedRun = std::move(replaced);
                fShowEdits = true;
                fBusy = false;
                return;
            }
            const std::int32_t typed = fTypedCount;
            BackDelete(typed);
            fTypedCount = 0;
        }
        const std::int32_t restoredAt = item.GetSelectionStart();
        if (!fDeleted.codes.empty()) {
            // Back in place, these bases count as typed: the next toggle takes them out again.
            const Run deleted = std::move(fDeleted);
            fDeleted = Run();
            InsertRunWithValues(deleted);
        }
        // Selection ACG at 4 replaced by TT: Undo saves TT, removes it and inserts ACG at 4,
        // leaving a typed count of 3. The next toggle saves those three and brings TT back.
        if (replaced)
            InsertRunWithValues(*replaced);
        fUndoneOnce = true;
        // Selects what was put back. The recorded caret is left at the end of the run, where the
        // next toggle needs it.
        item.SetSelection(restoredAt, item.GetSelectionEnd());
    }
    fPane.UpdateDocument();
    fShowEdits = true;
    fPane.RedrawFrom(item.GetSelectionStart());
    item.Touch(fPane.GetDocument());
    fBusy = false;
    CTask::Undo();
}
