/*
 * Carries out base edits on an item so that they can be undone and redone. Prepare notes the
 * selection in initial_ and count_, and SaveBases copies the bases about to go; Do, Undo and Redo
 * then work from these notes rather than from the selection of the moment. Positions are thus
 * right only while the item is in the state the command left it in. Gap insertion has nothing to
 * save and is first performed by PerformInsert, not Do. Undo and Redo both finish through
 * CTask::Undo, on their early returns too.
 */
#include "Main/SequenceEditor/SequenceEditCommands.h"

#include "Main/ContigModel/BaseRangeClipboard.h"
#include "Main/ContigModel/CAmbiguityMgr.h"
#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/ContigModel/CPersistentAlignmentData.h"
#include "Main/Framework/CClipboard.h"
#include "Platform/MacMemory.h"
#include "Platform/UI/Dialogs.h"
#include "Platform/UI/Scrap.h"

#include <algorithm>
#include <cctype>

void CEdCmd::Prepare(short nameIndex)
{
    ResetTask(nameIndex);
    initial_ = Range{Item().GetSelectionStart(), Item().GetSelectionEnd()};
    current_ = initial_;
    // The end is exclusive: a selection from 12 to 15 counts 3 bases, a caret 0.
    count_ = initial_.end - initial_.start;
    hasSaved_ = false;
}

void CEdCmd::Redisplay()
{
    pane_.UpdateDocument();
}

void CEdCmd::Select(std::int32_t start, std::int32_t end)
{
    Item().SetSelection(start, end);
    if (start == end)
        pane_.ShowInsertionPoint(start);
    else
        pane_.SelectRange(start, end);
}

void CEdCmd::RecordSelection()
{
    current_ = Range{Item().GetSelectionStart(), Item().GetSelectionEnd()};
}

void CEdCmd::Touch() { Item().Touch(pane_.GetDocument()); }

void CEdCmd::SaveBases()
{
    CPersistentAlignmentData& data = *Item().GetData();
    const std::int32_t start = initial_.start;
    // The sum is made in 64 bits because a start of 2147483000 plus 1000 would overflow 32. When
    // this test fails nothing is saved and hasSaved_ stays false.
    if (count_ <= 0 || start < 0 || std::int64_t(start) + count_ > data.GetStoredLength(false))
        return;
    savedBases_.assign(std::size_t(count_), 0);
    if (!data.ReadBases(savedBases_.data(), start, count_, false)) {
        savedBases_.clear();
        return;
    }
    // Emptied first, so that an empty vector afterwards means the item has no values of that kind;
    // RestoreBaseData goes by that.
    savedTracePositions_.clear();
    savedConfidences_.clear();
    savedSecondConfidences_.clear();
    if (data.HasTracePositions()) {
        savedTracePositions_.assign(std::size_t(count_), 0);
        data.ReadTracePositions(savedTracePositions_.data(), start, count_, false);
    }
    if (data.HasConfidences()) {
        savedConfidences_.assign(std::size_t(count_), 0);
        data.ReadConfidences(start, count_, savedConfidences_.data(), false);
    }
    if (data.HasSecondaryConfidences()) {
        savedSecondConfidences_.assign(std::size_t(count_), 0);
        data.ReadSecondaryConfidences(start, count_, savedSecondConfidences_.data(), false);
    }
    hasSaved_ = true;
}

void CEdCmd::RestoreBaseData()
{
    // Call this only once the bases are back in place: the values are written by position and
    // would otherwise land on the bases that now stand there.
    CPersistentAlignmentData& data = *Item().GetData();
    const std::int32_t start = initial_.start;
    if (!savedTracePositions_.empty() && data.HasTracePositions()) {
        // Trace positions are stored as one array: read them all, replace the run, store them.
        const std::int32_t length = data.GetStoredLength(false);
        std::vector<std::uint16_t> all(std::size_t(std::max(length, 0)), 0);
        if (length > 0)
            data.ReadTracePositions(all.data(), 0, length, false);
        // With 8 stored positions, a start of 2 and 3 saved values, entries 2, 3 and 4 are
        // replaced. The bound on length keeps the run inside the array.
        for (std::size_t i = 0; i < savedTracePositions_.size() && start + std::int64_t(i) < length; ++i)
            all[std::size_t(start) + i] = savedTracePositions_[i];
        data.SetTracePositions(all.data(), length, false);
    }
    if (!savedConfidences_.empty())
        data.WriteConfidences(savedConfidences_.data(), start, std::int32_t(savedConfidences_.size()), false);
    if (!savedSecondConfidences_.empty())
        data.WriteSecondaryConfidences(savedSecondConfidences_.data(), start, std::int32_t(savedSecondConfidences_.size()), false);
}

bool CEdCmd::ReinsertSavedBases()
{
    // Nothing saved counts as success; otherwise InsertBases reports success with 0.
    if (savedBases_.empty())
        return true;
    return Item().InsertBases(-1, savedBases_.data(), initial_.start, std::int32_t(savedBases_.size()), false, nullptr, false) == 0;
}

void CEdCmd::RemoveBases(std::int32_t at, std::int32_t count)
{
    // Lets callers pass the count of a caret or of an empty paste without testing it.
    if (count <= 0)
        return;
    bool featuresChanged = false;
    Item().RemoveBasesAt(at, count, featuresChanged, false);
}

// ---- cut ----

bool CEdCutCmd::PrepareCut()
{
    Prepare(kCutName);
    SaveBases();
    return true;
}

void CEdCutCmd::Do()
{
    // The clipboard is filled from savedBases_, not from the item, so the bases may be removed
    // first, and Redo can write the same letters again.
    RemoveBases(initial_.start, count_);
    // The clipboard gets the cut bases as letters; a refused write is reported and the cut stays.
    if (hasSaved_)
        CopyBaseRangeToClipboard(savedBases_.data(), 0, std::int32_t(savedBases_.size()));
    Select(initial_.start, initial_.start);
    Redisplay();
    Touch();
}

void CEdCutCmd::Undo()
{
    // Taken before anything changes, so current_ holds the selection as Undo found it.
    RecordSelection();
    if (!hasSaved_) {
        Touch();
        CTask::Undo();
        return;
    }
    // On a refusal the selection and display are left alone, as the bases to select are not there.
    if (!ReinsertSavedBases()) {
        (void)CautionAlert(kCannotPasteAlert, nullptr);
        CTask::Undo();
        return;
    }
    RestoreBaseData();
    Select(initial_.start, initial_.end);
    Redisplay();
    Touch();
    CTask::Undo();
}

void CEdCutCmd::Redo()
{
    RecordSelection();
    Do();
    CTask::Undo();
}

// ---- clear ----

bool CEdClearCmd::PrepareClear()
{
    Prepare(kClearName);
    SaveBases();
    return true;
}

void CEdClearCmd::Do()
{
    // The same steps as a cut, without the clipboard.
    RemoveBases(initial_.start, count_);
    Select(initial_.start, initial_.start);
    Redisplay();
    Touch();
}

void CEdClearCmd::Undo()
{
    RecordSelection();
    if (hasSaved_) {
        if (ReinsertSavedBases())
            RestoreBaseData();
        Select(initial_.start, initial_.end);
        Redisplay();
    }
    Touch();
    CTask::Undo();
}

void CEdClearCmd::Redo()
{
    RecordSelection();
    Do();
    CTask::Undo();
}

// ---- paste ----

std::vector<std::uint8_t> CEdPasteCmd::CleanPastedText(const std::string& text)
{
    const CAmbiguityMgr& codes = *CAmbiguityMgr::Instance();
    std::vector<std::uint8_t> result;
    for (const char character : text) {
        // Made unsigned before the tests: where char is signed, bytes of 128 and more are
        // negative, which would pass as control bytes and are not valid for toupper.
        const auto byte = std::uint8_t(character);
        if (byte < 32 || byte >= 127 || byte == ' ')
            continue;
        // Letters count in either case; u and U are RNA's T.
        const std::uint8_t upper = std::uint8_t(std::toupper(byte));
        // The swap comes after the change to upper case, so "acgu" and "ACGT" give the same codes.
        const std::uint8_t letter = upper == 'U' ? std::uint8_t('T') : upper;
        const std::uint8_t code = codes.CodeForLetter(letter);
        // Code 0 marks a character that is not a letter of the set; it is dropped without stopping
        // the paste.
        if (code != 0)
            result.push_back(code);
    }
    return result;
}

namespace {
// The clipboard's text: the application's clipboard when there is one, else the scrap; false
// when it holds none.
bool ReadClipboardText(std::string& text)
{
    // The block starts empty and is sized by whoever fills it. It belongs to this function, which
    // disposes of it after copying the text out.
    Handle block = NewHandle(0);
    if (!block)
        return false;
    bool found = false;
    if (gClipboard) {
        found = gClipboard->GetScrapData(kScrapFlavorTypeText, block);
    } else {
        SInt32 offset = 0;
        // GetScrap returns the length of the data, or a negative error when there is none of this
        // type.
        found = GetScrap(block, kScrapFlavorTypeText, &offset) > 0;
    }
    if (found)
        text.assign(reinterpret_cast<const char*>(*block), std::size_t(GetHandleSize(block)));
    DisposeHandle(block);
    return found && !text.empty();
}
} // namespace

bool CEdPasteCmd::PreparePaste()
{
    Prepare(kPasteName);
    std::string clipboard;
    if (!ReadClipboardText(clipboard)) {
        (void)CautionAlert(kCannotPasteAlert, nullptr);
        return false;
    }
    pasted_ = CleanPastedText(clipboard);
    // A paste at a caret replaces nothing, so hasSaved_ stays false and Undo only takes the pasted
    // bases out.
    if (count_ > 0)
        SaveBases();
    return true;
}

void CEdPasteCmd::Do()
{
    RecordSelection();
    if (count_ > 0)
        RemoveBases(initial_.start, count_);
    if (!pasted_.empty() &&
        Item().InsertBases(0, pasted_.data(), initial_.start, std::int32_t(pasted_.size()), false, nullptr, false) != 0) {
        (void)CautionAlert(kCannotPasteAlert, nullptr);
        return;
    }
    // The caret goes behind the new bases: 4 codes pasted at 10 leave it at 14.
    const std::int32_t after = initial_.start + std::int32_t(pasted_.size());
    Select(after, after);
    Redisplay();
    Touch();
}

void CEdPasteCmd::Undo()
{
    RecordSelection();
    // The pasted run goes before the old bases return, as both begin at the same start: if 5 codes
    // replaced 3 bases at 10, the 5 from 10 are removed and the 3 inserted at 10.
    RemoveBases(initial_.start, std::int32_t(pasted_.size()));
    if (hasSaved_ && !ReinsertSavedBases() && std::int32_t(pasted_.size()) < count_) {
        (void)CautionAlert(kCannotPasteAlert, nullptr);
        CTask::Undo();
        return;
    }
    if (hasSaved_)
        RestoreBaseData();
    // The replaced bases come back but are not reselected: a caret at their start.
    Select(initial_.start, initial_.start);
    Redisplay();
    Touch();
    CTask::Undo();
}

void CEdPasteCmd::Redo()
{
    RecordSelection();
    Do();
    CTask::Undo();
}

// ---- gaps ----

bool CEdInsertCmd::PrepareInsert()
{
    Prepare(kInsertGapsName);
    return true;
}

void CEdInsertCmd::InsertGaps(std::int32_t count)
{
    // Gaps go in one by one, each behind the last: 3 gaps at 5 are inserted at 5, 6 and 7.
    for (std::int32_t i = 0; i < count; ++i) {
        const std::uint8_t gap = kGapCode;
        (void)Item().InsertBases(0, &gap, position_ + i, 1, false, nullptr, false);
    }
}

void CEdInsertCmd::PerformInsert(long command)
{
    // For a selection from 4 to 7, three gaps go in at 4 or at 7. Before it, the bases shift and
    // the selection becomes 7 to 10; after it, the selection stays 4 to 7.
    position_ = command == cmdInsertGapsAfter ? initial_.end : initial_.start;
    gaps_ = std::max(count_, 1);
    InsertGaps(gaps_);
    if (command == cmdInsertGapsBefore)
        Select(initial_.start + gaps_, initial_.end + gaps_);
    else
        Select(initial_.start, initial_.end);
    // Redo selects this range again, so it is recorded after the selection has been moved.
    RecordSelection();
    // A running total over calls of PerformInsert; Undo and Redo do not change it.
    inserted_ += gaps_;
    pane_.RedrawFrom(initial_.start);
    Touch();
}

void CEdInsertCmd::Undo()
{
    // RecordSelection is not called here, unlike in the other commands' Undo: it would replace the
    // range that Redo needs in current_.
    RemoveBases(position_, gaps_);
    Select(initial_.start, initial_.end);
    Redisplay();
    Touch();
    CTask::Undo();
}

void CEdInsertCmd::Redo()
{
    // Uses the position_ and gaps_ kept from PerformInsert, so the gaps return to the same place
    // whatever is selected now.
    InsertGaps(gaps_);
    Select(current_.start, current_.end);
    Redisplay();
    Touch();
    CTask::Undo();
}
