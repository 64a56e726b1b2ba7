// Text panes: a run of text in a scrolling panorama that, by its editing mode, can be selected,
// typed into, cut, copied, pasted and cleared through the clipboard, and restyled from the Font
// (10), Size (11) and Style (12) menus. Every change the user makes is an undoable task posted up
// the chain of command; a run of typing stays one task until the selection changes otherwise.
//
// CAbstractText holds what does not depend on the storage; CEditText keeps the text in a
// TextEdit record (one font, face and size for the whole text, at most 32000 characters);
// CStaticText is an edit text that can be neither edited nor selected.
//
// Notices: 'ABS0' when the selection changed; 'ABS1' after every change an edit task makes
// (information: a TextChangeRecord).
#pragma once

#include "Main/Framework/CBartender.h"
#include "Main/Framework/CPanorama.h"
#include "Platform/UI/TextEdit.h"

#include <string>

class CTextEditTask;

constexpr long kTextSelectionChanged = FourCharReason("ABS0");
constexpr long kTextChanged = FourCharReason("ABS1");


// The record an edit task sends with 'ABS1'.
struct TextChangeRecord {
    Handle newText;
    std::int32_t newStart, newEnd;
    std::int32_t newSelStart, newSelEnd;
    Handle oldText;
    std::int32_t oldStart, oldEnd;
    std::int32_t oldSelStart, oldSelEnd;
    bool done;  // after do, redo or a typed key; false after undo
};

class CAbstractText : public CPanorama {
public:
    CAbstractText();
    CAbstractText(CView* enclosure, CBureaucrat* supervisor, SInt16 width, SInt16 height, std::int32_t h, std::int32_t v, std::int32_t hSizing, std::int32_t vSizing, SInt16 lineWidth, bool followHorizontally);
    ~CAbstractText() override;
    void InitAbstractText(CView* enclosure, CBureaucrat* supervisor, SInt16 width, SInt16 height, std::int32_t h, std::int32_t v, std::int32_t hSizing, std::int32_t vSizing, SInt16 lineWidth);
    // The panorama's 38 bytes, then line width, flags (bit 8 whole lines, bit 9 follow
    // horizontally), editable and stylable: 16-bit each.
    void InitFromTemplate(CView* enclosure, CBureaucrat* supervisor, const unsigned char* record) override;

    virtual void SetTextString(ConstStr255Param text);
    virtual void SetTextHandle(Handle text);
    virtual void SetTextPtr(const void* text, long length) = 0;
    // The storage's own handle, not a copy.
    virtual Handle GetTextHandle() = 0;
    // A new handle with the characters from start to end; the caller owns it.
    virtual Handle CopyTextRange(long start, long end) = 0;
    virtual void InsertTextPtr(const void* text, long length, bool redraw) = 0;
    virtual void InsertTextHandle(Handle text, bool redraw);
    virtual void SetTextCString(const char* text);
    virtual std::string GetTextAsString();
    virtual void SetEditingMode(bool editable, bool selectable, bool stylable);
    virtual void GetEditingMode(bool* editable, bool* selectable, bool* stylable);
    virtual void SetFontNumber(SInt16 font) = 0;
    virtual void SetFontNameCString(const char* name);
    // A name no installed font has gives font 0.
    virtual void SetFontName(ConstStr255Param name);
    virtual void SetFontStyle(SInt16 face) = 0;
    virtual void SetFontSize(SInt16 size) = 0;
    virtual void SetTextMode(SInt16 mode) = 0;
    virtual void SetAlignmentCommand(long command) = 0;
    virtual long GetAlignmentCommand() = 0;
    virtual void SetSpacingCommand(long command) = 0;
    virtual long GetSpacingCommand() = 0;
    virtual void SetFollowHorizontally(bool follow);
    virtual std::int32_t GetLinesHeight(long firstLine, long lastLine) = 0;
    virtual std::int32_t GetLineHeight(long line);
    virtual long FindOffsetAtPoint(const LongPoint* framePoint) = 0;
    virtual void GetCharPoint(long offset, LongPoint* framePoint) = 0;
    virtual void GetStyleAt(long offset, TextStyle* style) = 0;
    // which: doFont | doFace | doSize to ask about; answers in which those that are the same over
    // the whole selection.
    virtual bool GetContinuousStyle(SInt16* which, TextStyle* style) = 0;
    // The character before (after) offset; offset moves over it.
    virtual void GetCharBefore(long* offset, Str255 character);
    virtual void GetCharAfter(long* offset, Str255 character);
    virtual void SetWholeLines(bool on);
    virtual bool GetWholeLines();
    virtual long FindLine(long offset) = 0;
    virtual long GetLength() = 0;
    virtual long GetNumLines() = 0;
    virtual void PerformClipboardCommand(long command) = 0;
    virtual void TypeChar(char character, EventModifiers modifiers) = 0;
    virtual void SelectionChanged();
    virtual void SetSelection(long start, long end, bool draw) = 0;
    virtual void GetSelection(long* start, long* end) = 0;
    virtual void SelectAll(bool draw);
    virtual void HideSelection(bool hide, bool draw) = 0;
    // The caller (the chain of command) owns the task.
    virtual CTextEditTask* MakeEditTask(long command);
    virtual CTask* MakeStyleTask(long command);

    // Pages end on line boundaries: with equal lines the page height is cut to whole lines; with
    // unequal ones a line that would cross a page's bottom starts the next page.
    void DoPrint(CPrinter* printer, SInt16 pageWidth, SInt16 pageHeight) override;

    void HandleCommand(long command) override;
    void EnableCommands() override;
    void HandleKeyDown(char character, std::uint8_t keyCode, EventRecord* event) override;
    void HandleAutoKey(char character, std::uint8_t keyCode, EventRecord* event) override;
    bool BecomeTarget(bool become) override;
    void ScrollToSelection() override;
    void ResizeFrame(const Rect* delta) override;
    void SetViewCursor(Point windowPoint, RgnHandle mouseRegion) override;

    CTextEditTask* GetTypingTask() const { return typingTask_; }
    // Tasks tell the text when they go away.
    void ForgetTask(CTask* task);
    bool IsEditable() const { return editable_; }
    bool IsStylable() const { return stylable_; }

protected:
    // The commands that restyle: Plain, faces, alignment, spacing and the Font and Size menus.
    static bool IsStyleCommand(long command);
    void EndTypingSequence();

    CTextEditTask* typingTask_ = nullptr;
    SInt16 lineWidth_ = -1;
    SInt16 cachedFont_ = -32768;
    long fontCommand_ = 0;
    SInt16 cachedSize_ = 0;
    long sizeCommand_ = 0;
    bool equalLineHeights_ = true;
    bool wholeLines_ = false;
    bool editable_ = true;
    bool stylable_ = true;
    bool followHorizontally_ = false;
};

class CEditText : public CAbstractText {
public:
    CEditText() { wholeLines_ = true; }
    CEditText(CView* enclosure, CBureaucrat* supervisor, SInt16 width, SInt16 height, std::int32_t h, std::int32_t v, std::int32_t hSizing, std::int32_t vSizing, SInt16 lineWidth, bool followHorizontally);
    ~CEditText() override;
    void InitEditTextPane(CView* enclosure, CBureaucrat* supervisor, SInt16 width, SInt16 height, std::int32_t h, std::int32_t v, std::int32_t hSizing, std::int32_t vSizing, SInt16 lineWidth);
    void InitFromTemplate(CView* enclosure, CBureaucrat* supervisor, const unsigned char* record) override;

    virtual void MakeTextRecord();
    // Throws CException -50 (message 5) past 32000 characters, -108 without memory.
    virtual void CheckInsertion(long count, bool replacesSelection);
    virtual void AlignTextRecord();
    virtual void AdjustBounds();
    virtual void SetJustification(SInt16 justification);
    virtual void GetFontInfo(FontInfo* info);
    virtual void SetLineWidth(SInt16 width);
    virtual void SetUnlimitedLineWidth();

    void SetTextPtr(const void* text, long length) override;
    Handle GetTextHandle() override;
    Handle CopyTextRange(long start, long end) override;
    void InsertTextPtr(const void* text, long length, bool redraw) override;
    void SetFontNumber(SInt16 font) override;
    void SetFontStyle(SInt16 face) override;
    void SetFontSize(SInt16 size) override;
    void SetTextMode(SInt16 mode) override;
    void SetAlignmentCommand(long command) override;
    long GetAlignmentCommand() override { return alignmentCommand_; }
    void SetSpacingCommand(long command) override;
    long GetSpacingCommand() override { return spacingCommand_; }
    std::int32_t GetLinesHeight(long firstLine, long lastLine) override;
    long FindOffsetAtPoint(const LongPoint* framePoint) override;
    void GetCharPoint(long offset, LongPoint* framePoint) override;
    void GetStyleAt(long offset, TextStyle* style) override;
    bool GetContinuousStyle(SInt16* which, TextStyle* style) override;
    long FindLine(long offset) override;
    long GetLength() override;
    long GetNumLines() override;
    void PerformClipboardCommand(long command) override;
    void TypeChar(char character, EventModifiers modifiers) override;
    void SetSelection(long start, long end, bool draw) override;
    void GetSelection(long* start, long* end) override;
    void HideSelection(bool hide, bool draw) override;

    void Draw(const Rect* area) override;
    // An active text prints without its selection; while a page prints, the record's view is the
    // page drawn (print clip mode 2), not only what fits in the pane on the screen.
    void PreparePrinting(SInt16* firstPage, SInt16* lastPage) override;
    void FinishPrinting() override;
    void HandleClick(Point drawingPoint, EventModifiers modifiers, UInt32 when) override;
    void Activate() override;
    void Deactivate() override;
    void Idle(long* maxSleep) override;
    void Scroll(std::int32_t dh, std::int32_t dv, bool redraw) override;
    void GetScrollStep(SInt16* h, SInt16* v) override;
    void ResizeFrame(const Rect* delta) override;
    void SetWholeLines(bool on) override;

    TEHandle GetTextRecord() const { return record_; }
    // The edit text that is active (shows its selection), or null.
    static CEditText* GetActiveEditText();

protected:
    void InitEditText();
    void InvalidateAll();

    TEHandle record_ = nullptr;
    bool selectionHiddenForPrinting_ = false;
    long spacingCommand_ = cmdSingleSpace;
    long alignmentCommand_ = cmdAlignLeft;
};

class CStaticText : public CEditText {
public:
    CStaticText() = default;
    CStaticText(CView* enclosure, CBureaucrat* supervisor, SInt16 width, SInt16 height, std::int32_t h, std::int32_t v, std::int32_t hSizing, std::int32_t vSizing, SInt16 lineWidth);
    void InitStaticText(CView* enclosure, CBureaucrat* supervisor, SInt16 width, SInt16 height, std::int32_t h, std::int32_t v, std::int32_t hSizing, std::int32_t vSizing, SInt16 lineWidth);
};
