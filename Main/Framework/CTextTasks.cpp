#include "Main/Framework/CTextTasks.h"

#include "Main/Framework/CBartender.h"
#include "Main/ObjectStore/CException.h"
#include "Platform/Events.h"
#include "Platform/MacMemory.h"
#include "Platform/TextUtils.h"
#include "Platform/UI/Scrap.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr char kBackspace = 8;
constexpr char kRightArrowChar = 29;
constexpr std::uint8_t kForwardDeleteKey = 117;
constexpr ResType kTextFlavor = FOUR_CHAR_CODE("TEXT");

bool isItemOf(long command, long menuID) { return command < 0 && (-command) / 65536 == menuID; }

}  // namespace

Handle CopyClipboardText()
{
    ScrapRef scrap = nullptr;
    Size size = 0;
    Handle text = NewHandle(0);
    if (!text)
        throw CException(-108);
    if (GetCurrentScrap(&scrap) != noErr || GetScrapFlavorSize(scrap, kTextFlavor, &size) != noErr || size <= 0)
        return text;
    SetHandleSize(text, size);
    if (MemError() != noErr) {
        DisposeHandle(text);
        throw CException(-108);
    }
    GetScrapFlavorData(scrap, kTextFlavor, &size, *text);
    return text;
}

void PutClipboardText(Handle text)
{
    ClearCurrentScrap();
    ScrapRef scrap = nullptr;
    if (!text || GetCurrentScrap(&scrap) != noErr)
        return;
    PutScrapFlavor(scrap, kTextFlavor, 0, GetHandleSize(text), *text);
}

// ---- edit tasks

CTextEditTask::CTextEditTask(CAbstractText* text, long command, short firstNameIndex)
    : CTask(firstNameIndex < 1 ? 0 : short(command == 0 ? firstNameIndex : firstNameIndex + command - 17)),
      text_(text),
      command_(command),
      typing_(command == 0),
      changesText_(command != cmdCopy),
      usesClipboard_(command == cmdCut || command == cmdCopy)
{
    long start = 0, end = 0;
    text_->GetSelection(&start, &end);
    newStart_ = oldStart_ = newSelStart_ = oldSelStart_ = start;
    newEnd_ = oldEnd_ = newSelEnd_ = oldSelEnd_ = end;
    oldText_ = CaptureText(oldStart_, oldEnd_);
    if (usesClipboard_)
        savedClipboard_ = CopyClipboardText();
}

CTextEditTask::~CTextEditTask()
{
    DisposeHandle(newText_);
    DisposeHandle(oldText_);
    DisposeHandle(savedClipboard_);
    if (text_)
        text_->ForgetTask(this);
}

Handle CTextEditTask::CaptureText(long start, long end) { return text_->CopyTextRange(start, end); }

void CTextEditTask::NotifyChange(bool done)
{
    if (!text_)
        return;
    TextChangeRecord change{newText_, std::int32_t(newStart_), std::int32_t(newEnd_), std::int32_t(newSelStart_), std::int32_t(newSelEnd_),
                            oldText_, std::int32_t(oldStart_), std::int32_t(oldEnd_), std::int32_t(oldSelStart_), std::int32_t(oldSelEnd_), done};
    text_->NotifyObservers(kTextChanged, &change);
}

void CTextEditTask::Do()
{
    if (!text_ || command_ == 0)
        return;
    text_->PerformClipboardCommand(command_);
    long start = 0, end = 0;
    text_->GetSelection(&start, &end);
    newSelStart_ = start;
    newSelEnd_ = end;
    newEnd_ = end;
    NotifyChange(true);
}

void CTextEditTask::TypeKey(char character, std::uint8_t keyCode, const EventRecord* event)
{
    if (!text_)
        return;
    long before = text_->GetLength();
    if (event)
        lastKey_ = *event;
    long start = 0, end = 0;
    text_->GetSelection(&start, &end);
    bool forwardOverCaret = false;
    if (character == kBackspace) {
        Backspace();
    } else if (keyCode == kForwardDeleteKey) {
        forwardOverCaret = start == end;
        ForwardDelete();
    } else {
        TypeChar(character);
    }
    if (typing_ && !forwardOverCaret)
        newEnd_ = std::max(0L, newEnd_ + text_->GetLength() - before);
    NotifyChange(true);
}

void CTextEditTask::TypeChar(char character) { text_->TypeChar(character, lastKey_.modifiers); }

void CTextEditTask::Backspace()
{
    long start = 0, end = 0;
    text_->GetSelection(&start, &end);
    if (end == 0)
        return;
    if (start == end && start <= newStart_) {
        long at = start;
        Str255 character;
        text_->GetCharBefore(&at, character);
        long length = character[0];
        Size oldSize = GetHandleSize(oldText_);
        SetHandleSize(oldText_, oldSize + length);
        if (OSErr error = MemError(); error != noErr)
            throw CException(error);
        std::memmove(*oldText_ + length, *oldText_, std::size_t(oldSize));
        std::memcpy(*oldText_, character + 1, std::size_t(length));
        newStart_ -= length;
        oldStart_ -= length;
    }
    text_->TypeChar(kBackspace, lastKey_.modifiers);
}

void CTextEditTask::ForwardDelete()
{
    long start = 0, end = 0;
    text_->GetSelection(&start, &end);
    if (start == end && end >= text_->GetLength())
        return;
    if (start == end) {
        long at = end;
        Str255 character;
        text_->GetCharAfter(&at, character);
        long length = character[0];
        Size oldSize = GetHandleSize(oldText_);
        SetHandleSize(oldText_, oldSize + length);
        if (OSErr error = MemError(); error != noErr)
            throw CException(error);
        std::memcpy(*oldText_ + oldSize, character + 1, std::size_t(length));
        oldEnd_ += length;
        text_->TypeChar(kRightArrowChar, lastKey_.modifiers);
    }
    text_->TypeChar(kBackspace, lastKey_.modifiers);
}

void CTextEditTask::EndTyping()
{
    typing_ = false;
    if (!text_)
        return;
    long start = 0, end = 0;
    text_->GetSelection(&start, &end);
    newSelStart_ = start;
    newSelEnd_ = end;
}

void CTextEditTask::SelectionChanged()
{
    if (!IsUndone())
        EndTyping();
}

bool CTextEditTask::IsTyping() { return typing_ && !IsUndone(); }

void CTextEditTask::ClearRange(long start, long end)
{
    text_->SetSelection(start, end, true);
    text_->PerformClipboardCommand(cmdClear);
}

void CTextEditTask::InsertSaved(Handle text, long at, long selectionStart, long selectionEnd)
{
    text_->SetSelection(at, at, false);
    text_->InsertTextHandle(text, false);
    text_->SetSelection(selectionStart, selectionEnd, true);
}

void CTextEditTask::RestoreClipboard(Handle text) { PutClipboardText(text); }

void CTextEditTask::Undo()
{
    CTask::Undo();
    if (!text_)
        return;
    if (changesText_) {
        if (typing_)
            EndTyping();
        text_->Prepare();
        DisposeHandle(newText_);
        newText_ = CaptureText(newStart_, newEnd_);
        ClearRange(newStart_, newEnd_);
        InsertSaved(oldText_, oldStart_, oldSelStart_, oldSelEnd_);
    }
    if (usesClipboard_)
        RestoreClipboard(savedClipboard_);
    NotifyChange(false);
}

void CTextEditTask::Redo()
{
    undone_ = false;
    if (command_ == 0)
        typing_ = true;
    if (!text_)
        return;
    if (changesText_) {
        text_->Prepare();
        ClearRange(oldStart_, oldEnd_);
        InsertSaved(newText_, newStart_, newSelStart_, newSelEnd_);
        DisposeHandle(newText_);
        newText_ = nullptr;
    }
    if (usesClipboard_)
        RestoreClipboard(oldText_);
    NotifyChange(true);
}

// ---- style tasks

CTextStyleTask::CTextStyleTask(CAbstractText* text, long command, short nameIndex) : CTask(nameIndex), text_(text), command_(command) {}

CTextStyleTask::~CTextStyleTask()
{
    if (text_)
        text_->ForgetTask(this);
}

void CTextStyleTask::SaveStyle()
{
    SInt16 which = doFont | doFace | doSize | doColor;
    text_->GetContinuousStyle(&which, &saved_);
}

void CTextStyleTask::Do()
{
    if (!text_)
        return;
    SaveStyle();
    savedAlignment_ = text_->GetAlignmentCommand();
    savedSpacing_ = text_->GetSpacingCommand();
    changed_ = 0;
    Str255 itemText{};
    if (isItemOf(command_, kSizeMenuID)) {
        if (gBartender)
            gBartender->GetCommandText(command_, itemText);
        long size = 0;
        StringToNum(itemText, &size);
        text_->SetFontSize(SInt16(size));
        changed_ = 4;
    } else if (isItemOf(command_, kFontMenuID)) {
        if (gBartender)
            gBartender->GetCommandText(command_, itemText);
        text_->SetFontName(itemText);
        changed_ = 1;
    } else if (command_ < 0) {
        return;
    } else if (command_ == cmdPlain) {
        text_->SetFontStyle(0);
        changed_ = 2;
    } else if (command_ >= cmdBold && command_ <= cmdBold + 6) {
        text_->SetFontStyle(SInt16(1 << (command_ - cmdBold)));
        changed_ = 2;
    } else if (command_ >= cmdAlignRight && command_ <= cmdAlignCenter) {
        text_->SetAlignmentCommand(command_);
        changed_ = 32;
    } else if (command_ >= cmdSingleSpace && command_ <= cmdDoubleSpace) {
        text_->SetSpacingCommand(command_);
        changed_ = 64;
    }
}

void CTextStyleTask::Undo()
{
    CTask::Undo();
    if (!text_)
        return;
    text_->Prepare();
    TextStyle current{};
    SInt16 which = doFont | doFace | doSize | doColor;
    text_->GetContinuousStyle(&which, &current);
    RestoreStyle();
    saved_ = current;
}

void CTextStyleTask::RestoreStyle()
{
    switch (changed_) {
    case 1:
        text_->SetFontNumber(saved_.tsFont);
        break;
    case 2:
        if (command_ >= cmdBold && command_ <= cmdBold + 6) {
            text_->SetFontStyle(SInt16(1 << (command_ - cmdBold)));
        } else {
            // Back to the saved face: plain first, then its bits.
            text_->SetFontStyle(0);
            if (saved_.tsFace != 0)
                text_->SetFontStyle(saved_.tsFace);
        }
        break;
    case 4:
        text_->SetFontSize(saved_.tsSize);
        break;
    case 32: {
        long current = text_->GetAlignmentCommand();
        text_->SetAlignmentCommand(savedAlignment_);
        savedAlignment_ = current;
        break;
    }
    case 64: {
        long current = text_->GetSpacingCommand();
        text_->SetSpacingCommand(savedSpacing_);
        savedSpacing_ = current;
        break;
    }
    default:
        break;
    }
}
