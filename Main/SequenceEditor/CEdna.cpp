#include "Main/SequenceEditor/CEdna.h"

#include "Main/ContigModel/BaseRangeClipboard.h"
#include "Main/ContigModel/CAmbiguityMgr.h"
#include "Main/ContigModel/CDataToUIInterface.h"
#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/ContigModel/CPersistentAlignmentData.h"
#include "Main/Framework/CApplication.h"
#include "Main/Framework/CBartender.h"
#include "Main/Framework/CTask.h"
#include "Main/SequenceEditor/CMoleculeDoc.h"
#include "Main/SequenceEditor/SequenceEditCommands.h"
#include "Platform/Events.h"
#include "Platform/UI/Quickdraw.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {
constexpr std::uint8_t kBackspace = 8, kForwardDelete = 127, kLeftArrow = 28, kRightArrow = 29;

// Follows a drag: the boundary under the mouse becomes the selection's moving end.
class SelectionTracker : public CMouseTask {
public:
    SelectionTracker(CEdna& pane, std::int32_t anchor) : pane_(pane), anchor_(anchor) {}
    void KeepTracking(LongPoint* current, LongPoint*, LongPoint*) override { Follow(*current); }
    void EndTracking(LongPoint* current, LongPoint*, LongPoint*) override { Follow(*current); }

private:
    void Follow(const LongPoint& point)
    {
        Rect drawn;
        LongRect frame{point.v, point.h, point.v, point.h};
        pane_.FrameToDrawingRect(&frame, &drawn);
        const std::int32_t index = pane_.IndexAtPoint(Point{drawn.top, drawn.left});
        pane_.SelectRange(std::min(anchor_, index), std::max(anchor_, index));
    }
    CEdna& pane_;
    std::int32_t anchor_;
};
} // namespace

CEdna::CEdna(CView* enclosure, CBureaucrat* supervisor, CMoleculeDoc* document, CPersistentAlignment& item, CDataToUIInterface& windows)
    : CPane(enclosure, supervisor, 480, 300, 0, 0, kSizeElastic, kSizeElastic),
      document_(document), item_(&item), windows_(&windows)
{
    windows_->SetTextPane(this);
    SetAcceptsClicks(true);
    UpdateEdnaDoc();
}

CEdna::~CEdna()
{
    if (windows_->GetTextPane() == this)
        windows_->ForgetTextPane();
    // The Undo step edits through this pane: it goes with it.
    if (gApplication && lastTask_ && gApplication->GetUndoTask() == lastTask_)
        gApplication->SetUndoTask(nullptr);
}

const void* CEdna::GetDocument() const { return document_; }

void CEdna::TakeFocus()
{
    if (gTarget != this)
        (void)BecomeTarget(true);
}

void CEdna::UpdateEdnaDoc()
{
    if (!windows_->GetAlignment())
        return;
    lettersStale_ = true;
    InvalidateFrame();
}

const std::string& CEdna::GetLetters() const
{
    if (lettersStale_ && windows_->GetAlignment()) {
        std::vector<std::uint8_t> codes = item_->GetData()->GetKeptBases();
        if (!codes.empty())
            CAmbiguityMgr::Instance()->DecodeToLetters(codes.data(), std::int32_t(codes.size()), true, false);
        letters_.assign(codes.begin(), codes.end());
        lettersStale_ = false;
    }
    return letters_;
}

std::int32_t CEdna::Length() const
{
    return windows_->GetAlignment() ? std::max(item_->GetData()->GetStoredLength(false), 0) : std::int32_t(letters_.size());
}

std::int32_t CEdna::GetSelectionStart() const
{
    return std::clamp(item_->GetSelectionStart(), 0, Length());
}

std::int32_t CEdna::GetSelectionEnd() const
{
    return std::clamp(item_->GetSelectionEnd(), GetSelectionStart(), Length());
}

void CEdna::SelectRange(std::int32_t start, std::int32_t end)
{
    const std::int32_t length = Length();
    item_->SetSelection(std::clamp(std::min(start, end), 0, length), std::clamp(std::max(start, end), 0, length));
    InvalidateFrame();
}

void CEdna::RedrawFrom(std::int32_t index)
{
    (void)index;
    UpdateEdnaDoc();
}

std::int32_t CEdna::CharacterWidth() const { return std::max<std::int32_t>(1, CharWidth('M')); }

std::int32_t CEdna::BaseToColumn(std::int32_t index, std::int32_t group)
{
    return group > 0 ? index + index / group : index;
}

std::int32_t CEdna::ColumnToBase(std::int32_t column, std::int32_t n, std::int32_t group)
{
    if (n <= 0)
        return 0;
    const std::int32_t g = std::max(group, 1);
    std::int32_t c = std::max(0, column);
    c = std::min(c, n + (n - 1) / g);
    return std::min(n, std::int32_t(std::int64_t(g) * (c + 1) / (g + 1)));
}

Rect CEdna::LetterRect(std::int32_t index) const
{
    const std::int32_t line = index / kLettersPerLine;
    const std::int32_t column = BaseToColumn(index % kLettersPerLine, kGroupSize);
    const std::int32_t width = CharacterWidth();
    return Rect{SInt16(line * kLineHeight + 3), SInt16(kLeftMargin + column * width), SInt16((line + 1) * kLineHeight + 3),
                SInt16(kLeftMargin + (column + 1) * width)};
}

std::int32_t CEdna::IndexAtPoint(Point point) const
{
    const std::int32_t length = Length();
    const std::int32_t line = std::max(0, (point.v - 3) / kLineHeight);
    const std::int32_t width = CharacterWidth();
    // The nearest boundary: half a letter to the right of the point picks the next one.
    const std::int32_t lineStart = line * kLettersPerLine;
    const std::int32_t inLine = std::clamp(length - lineStart, 0, kLettersPerLine);
    const std::int32_t column = (point.h - kLeftMargin + width / 2) / width;
    return std::clamp(lineStart + ColumnToBase(column, inLine, kGroupSize), 0, length);
}

void CEdna::Draw(const Rect*)
{
    const std::string& letters = GetLetters();
    const std::int32_t width = CharacterWidth();
    for (std::size_t first = 0; first < letters.size(); first += kGroupSize) {
        const std::string group = letters.substr(first, kGroupSize);
        const auto inLine = std::int32_t(first % kLettersPerLine);
        MoveTo(SInt16(kLeftMargin + BaseToColumn(inLine, kGroupSize) * width), SInt16((first / kLettersPerLine + 1) * kLineHeight));
        Str255 text;
        text[0] = std::uint8_t(group.size());
        std::copy(group.begin(), group.end(), text + 1);
        DrawString(text);
    }
    const std::int32_t start = GetSelectionStart(), end = GetSelectionEnd();
    if (start == end) {
        // The caret, one pixel left of the letter at the insertion point.
        const Rect at = LetterRect(start);
        MoveTo(SInt16(at.left - 1), at.top);
        LineTo(SInt16(at.left - 1), SInt16(at.bottom - 1));
        return;
    }
    // The selected letters, line by line.
    for (std::int32_t lineStart = start; lineStart < end;) {
        const std::int32_t lineEnd = std::min(end, (lineStart / kLettersPerLine + 1) * kLettersPerLine);
        const Rect first = LetterRect(lineStart), last = LetterRect(lineEnd - 1);
        const Rect band{first.top, first.left, first.bottom, last.right};
        InvertRect(&band);
        lineStart = lineEnd;
    }
}

void CEdna::HandleClick(Point drawingPoint, EventModifiers modifiers, UInt32 when)
{
    (void)when;
    TakeFocus();
    // A click ends the typing burst: the next key starts a new Undo step.
    typing_ = nullptr;
    const std::int32_t index = IndexAtPoint(drawingPoint);
    std::int32_t anchor = index;
    if (modifiers & shiftKey) {
        // Shift extends from the end of the selection away from the click.
        const std::int32_t start = GetSelectionStart(), end = GetSelectionEnd();
        anchor = index < start ? end : start;
    }
    SelectRange(std::min(anchor, index), std::max(anchor, index));
    SelectionTracker tracker(*this, anchor);
    LongPoint framePoint;
    DrawingToFramePoint(drawingPoint, &framePoint);
    LongRect pin;
    GetFrame(&pin);
    TrackMouse(&tracker, &framePoint, &pin);
}

void CEdna::PostTask(CTask* task)
{
    lastTask_ = task;
    typing_ = dynamic_cast<CTypingTask*>(task);
    PostEditTask(task);
}

void CEdna::TypeKey(std::uint8_t key, std::uint8_t code)
{
    // A key continues the burst while the burst is still the Undo step and nothing was selected
    // in between; any other state starts a new one.
    const bool continuing = typing_ && gApplication && gApplication->GetUndoTask() == typing_ && !typing_->IsUndone() &&
                            GetSelectionStart() == GetSelectionEnd();
    CTypingTask* task = typing_;
    if (!continuing) {
        task = new CTypingTask(*this, GetSelectionStart(), true, key);
        if (task->SavingFailed()) {
            delete task;
            return;
        }
        PostTask(task);
    }
    // A new burst's task took the base next to the caret already; its first BackDelete or
    // ForwardDelete counts that removal rather than removing another.
    if (key == kBackspace)
        task->BackDelete(1);
    else if (key == kForwardDelete)
        task->ForwardDelete(1);
    else
        task->InsertRun(&code, 1);
    UpdateEdnaDoc();
}

void CEdna::HandleKeyDown(char character, std::uint8_t keyCode, EventRecord* event)
{
    const EventModifiers modifiers = event ? event->modifiers : 0;
    const auto key = std::uint8_t(character);
    if (modifiers & cmdKey) {
        CPane::HandleKeyDown(character, keyCode, event);
        return;
    }
    if (key == kLeftArrow || key == kRightArrow) {
        const std::int32_t start = GetSelectionStart(), end = GetSelectionEnd();
        std::int32_t at = key == kLeftArrow ? (start == end ? start - 1 : start) : (start == end ? end + 1 : end);
        at = std::clamp(at, 0, Length());
        typing_ = nullptr;
        SelectRange(at, at);
        return;
    }
    if (key == kBackspace || key == kForwardDelete) {
        TypeKey(key, 0);
        return;
    }
    const std::uint8_t upper = std::uint8_t(std::toupper(key));
    const std::uint8_t code = CAmbiguityMgr::Instance()->CodeForLetter(upper == 'U' ? std::uint8_t('T') : upper);
    if (code == 0 || key < 32) {
        CPane::HandleKeyDown(character, keyCode, event);
        return;
    }
    TypeKey(key, code);
}

void CEdna::HandleCommand(long command)
{
    const std::int32_t start = GetSelectionStart(), end = GetSelectionEnd();
    switch (command) {
    case cmdSelectAll:
        typing_ = nullptr;
        SelectRange(0, Length());
        return;
    case cmdCopy: {
        if (start == end)
            return;
        std::vector<std::uint8_t> codes(std::size_t(end - start));
        if (item_->GetData()->ReadBases(codes.data(), start, end - start, false))
            CopyBaseRangeToClipboard(codes.data(), 0, std::int32_t(codes.size()));
        return;
    }
    case cmdCut: {
        if (start == end)
            return;
        auto task = std::make_unique<CEdCutCmd>(*this);
        if (!task->PrepareCut())
            return;
        CEdCutCmd* cut = task.release();
        PostTask(cut);
        cut->Do();
        return;
    }
    case cmdClear: {
        if (start == end)
            return;
        auto task = std::make_unique<CEdClearCmd>(*this);
        if (!task->PrepareClear())
            return;
        CEdClearCmd* clear = task.release();
        PostTask(clear);
        clear->Do();
        return;
    }
    case cmdPaste: {
        auto task = std::make_unique<CEdPasteCmd>(*this);
        if (!task->PreparePaste())
            return;
        CEdPasteCmd* paste = task.release();
        PostTask(paste);
        paste->Do();
        return;
    }
    case cmdInsertGapsBefore:
    case cmdInsertGapsAfter: {
        auto task = std::make_unique<CEdInsertCmd>(*this);
        if (!task->PrepareInsert())
            return;
        CEdInsertCmd* insert = task.release();
        PostTask(insert);
        insert->PerformInsert(command);
        UpdateEdnaDoc();
        return;
    }
    default: CPane::HandleCommand(command); return;
    }
}

void CEdna::EnableCommands()
{
    CPane::EnableCommands();
    if (!gBartender)
        return;
    const bool selected = GetSelectionStart() != GetSelectionEnd();
    for (const long command : {long(cmdPaste), long(cmdSelectAll), cmdInsertGapsBefore, cmdInsertGapsAfter})
        gBartender->EnableCommand(command);
    if (selected)
        for (const long command : {long(cmdCut), long(cmdCopy), long(cmdClear)})
            gBartender->EnableCommand(command);
}
