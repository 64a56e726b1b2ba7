// Undoable changes to a text pane. An edit task covers typing (a run of keys, backspaces and
// forward deletes undone at once), Cut, Copy, Paste and Clear; it keeps the characters it
// replaced and, when undone, the characters it had put in place, and for Cut and Copy the
// clipboard's former text. A style task covers a font, size, face, alignment or spacing change
// and swaps the saved and current values on every undo and redo.
#pragma once

#include "Main/Framework/CTask.h"
#include "Main/Framework/CText.h"

class CTextEditTask : public CTask {
public:
    // command: 0 typing, 18 Cut, 19 Copy, 20 Paste, 21 Clear; firstNameIndex is the Undo item
    // text of typing, the clipboard commands following it.
    CTextEditTask(CAbstractText* text, long command, short firstNameIndex);
    ~CTextEditTask() override;

    void Do() override;
    void Undo() override;
    void Redo() override;

    virtual void TypeKey(char character, std::uint8_t keyCode, const EventRecord* event);
    virtual void EndTyping();
    virtual void SelectionChanged();
    virtual bool IsTyping();
    virtual void TypeChar(char character);
    virtual void Backspace();
    virtual void ForwardDelete();
    // A new handle with the characters of start..end.
    virtual Handle CaptureText(long start, long end);
    virtual void ClearRange(long start, long end);
    virtual void InsertSaved(Handle text, long at, long selectionStart, long selectionEnd);
    virtual void RestoreClipboard(Handle text);
    virtual void NotifyChange(bool done);

    long GetCommand() const { return command_; }
    // The text pane goes away first: its tasks stop touching it.
    void ForgetText() { text_ = nullptr; }

private:
    CAbstractText* text_;
    long command_;
    Handle newText_ = nullptr;
    long newStart_ = 0, newEnd_ = 0;
    long newSelStart_ = 0, newSelEnd_ = 0;
    Handle oldText_ = nullptr;
    long oldStart_ = 0, oldEnd_ = 0;
    long oldSelStart_ = 0, oldSelEnd_ = 0;
    Handle savedClipboard_ = nullptr;
    bool typing_;
    bool changesText_;
    bool usesClipboard_;
    EventRecord lastKey_{};
};

class CTextStyleTask : public CTask {
public:
    CTextStyleTask(CAbstractText* text, long command, short nameIndex);
    ~CTextStyleTask() override;

    void Do() override;
    void Undo() override;

    virtual void SaveStyle();
    virtual void RestoreStyle();

    short GetChanged() const { return changed_; }
    void ForgetText() { text_ = nullptr; }

private:
    CAbstractText* text_;
    TextStyle saved_{0, 0, 0, {0, 0, 0}};
    long savedAlignment_ = 0;
    long savedSpacing_ = 0;
    long command_;
    short changed_ = 0;
};

// The clipboard's plain text (a new handle, empty when there is none) and replacing it.
Handle CopyClipboardText();
void PutClipboardText(Handle text);
