// C1ChrEdLin: the editing base of the sequence editor pane (CEdna), below its layout: the two
// commands that read bases aloud and their enabling.
//
// Reading while typing (2075) turns the process-wide switch over (EditorSounds.h); the pane then
// plays every base typed or deleted. Reading the selection aloud (2076) selects each selected
// base in turn and plays its sound, one base every reading delay (the preference record's ticks
// per base, 20 when unset), while the pointer rests in the small reading window 3015; with the
// pointer outside, reading pauses and the window's bold line blinks; a key or a click ends it.
// Either command, with the sound volume at 0, first asks with alert 1160 (its second button
// cancels) and then reads at a middle volume; the reading of the selection gives the volume back
// afterwards.
//
// A base is played as the 'snd ' resource named after it: "UNKNOWN" for N (code 15), "GAP" for a
// gap (16), otherwise its upper-case letter in the project's ambiguity set.
//
// Below those it keeps what every editor of bases needs: the item shown and its selection (the
// item's own range, end exclusive), the caret between cells and its blink, one attribute byte per
// shown base (kept by the subclass, which knows what a base's byte holds), the text metrics of
// its font (the character width is the formatted cells' letter width, so the ruler's measure
// lines up with the letters), and the open typing burst, which a click or a move of the selection ends so that the next
// key is a new Undo step. A held key types again and again as its repeats come, except with the
// Command key down, where one press is one command. A read-only editor offers no Undo.
//
// Laid out as one line: cell column = index + index / group + left margin (no group term for a
// group of 0); a subclass that wraps lines replaces BaseToCell, CellToBase and UpdateBounds.
// The caret's line is drawn over the cell of the selection start, one pixel to its left; showing
// or hiding it marks that line for drawing again, and Draw puts it there while it is shown.
//
// Not here: the off-screen image of one cell's height (the platform's window keeps its own
// back buffer, so a line drawn again does not flicker without one).
#pragma once

#include "Main/SequenceEditor/CCellsFormatted.h"

#include <cstdint>
#include <string>
#include <vector>

class CPersistentAlignment;
class CTypingTask;

class C1ChrEdLin : public CCellsFormatted {
public:
    static constexpr long cmdReadWhileTyping = 2075, cmdReadSelectionAloud = 2076;
    static constexpr short kVolumeOffAlert = 1160, kReadingDialog = 3015;
    // 'STR#' 2500: 1 what the reading window says, 2 the paused line, 3 the reading line.
    static constexpr std::int16_t kReadingTexts = 2500;
    static constexpr SInt16 kBusyCursor = 492;
    // Both halves of the volume at 3 of 7.
    static constexpr SInt32 kMiddleVolume = 0x00030003;
    static constexpr std::int16_t kDefaultReadingDelay = 20;
    // The bold line blinks off for 15 ticks of every 120 while reading pauses.
    static constexpr UInt32 kBlinkPeriod = 120, kBlinkOff = 15;

    // Flags: bit 0 caret shown, bit 2 read-only, bit 3 set up, bit 4 initialised.
    enum : std::uint16_t { kCaretShownFlag = 0x01, kReadOnlyFlag = 0x04, kSetUpFlag = 0x08, kInitialisedFlag = 0x10 };
    // How a selection is shown: not at all, inverted (the pane is active), framed (it is not).
    enum SelectionHilite : std::int16_t { kHiliteNone = 0, kHiliteInverted = 1, kHiliteFramed = 2 };

    // Shows the item's bases. The item is not counted: its window link owns the editor's window
    // and closes it before the item goes, and a count would keep the item alive through its own
    // windows.
    C1ChrEdLin(CView* enclosure, CBureaucrat* supervisor, CPrintableDocument* document, CPersistentAlignment& item, SInt16 width,
               SInt16 height, std::int32_t hPosition, std::int32_t vPosition, std::int32_t hSizing, std::int32_t vSizing,
               const CellTextFormat& format = CurrentCellTextFormat(), std::uint16_t formatFlags = 0);
    ~C1ChrEdLin() override;

    CPersistentAlignment& GetEditedItem() const { return *item_; }

    // The cell (row, column) of a base index, and the insertion index of a cell.
    virtual LongPoint BaseToCell(std::int32_t index) const;
    virtual std::int32_t CellToBase(const LongPoint& cell, bool flag = false) const;
    // Brings the attribute buffer to the shown bases; with force, also when they did not move.
    virtual void UpdateAttributeBuffer(bool force) = 0;
    // Line height = ascent + descent + leading of the font.
    virtual void ComputeLineHeight();
    // The buffer's length: the whole cells visible across the frame, and one more.
    virtual void ComputeVisibleLength();
    // Cell width = character width, cell height = line height.
    virtual void UpdateCellSize();
    // One row of cells up to left margin + n + n / group + 1.
    virtual void UpdateBounds();
    void ScrollToSelection() override {}
    virtual void InvertSelection(std::int32_t start, std::int32_t end) = 0;
    virtual void ChangeSelectionHilite(std::int32_t start, std::int32_t end, SelectionHilite from, SelectionHilite to) = 0;

    // The base boundary nearest to a point of the drawing: the cell half a character to its right.
    std::int32_t BaseAtPoint(Point drawingPoint, bool flag = false) const;
    void ForceUpdateAttributes() { UpdateAttributeBuffer(true); }
    const std::vector<std::uint8_t>& GetAttributes() const { return attributes_; }
    std::int32_t GetFirstBufferedBase() const { return firstBuffered_; }
    std::int32_t GetShownLength() const { return shownLength_; }
    void SetDefaultAttribute(std::uint8_t attribute) { defaultAttribute_ = attribute; }
    // Another font or size (-1 keeps one): the metrics, cells, bounds and buffer follow.
    void SetTextFont(SInt16 font, SInt16 size);
    // The ruler's font menu reaches the editor here.
    void SetCellFont(SInt16 fontNumber, SInt16 fontSize) override;
    // Hides an empty selection's caret first, then writes the selection on the item.
    virtual void SetSelection(std::int32_t start, std::int32_t end);
    // The caret is a line between cells: shown only while the selection is empty.
    void ShowCaret(bool show);
    void DrawCaret();
    bool IsCaretShown() const { return (editorFlags_ & kCaretShownFlag) != 0; }
    // The caret's last blink (ticks).
    UInt32 LastCaretBlink() const { return caretBlink_; }
    void SetLastCaretBlink(UInt32 ticks) { caretBlink_ = ticks; }
    // The application's Undo step when it is a typing burst, else none.
    static CTypingTask* CurrentTypingTask();
    // The burst still open (this editor's, still the Undo step and not undone), else none.
    CTypingTask* OpenTyping() const;
    // The open burst is closed: the next key starts a new Undo step.
    void EndTyping() { typing_ = nullptr; }
    void SetReadOnly(bool readOnly);
    bool IsReadOnly() const { return (editorFlags_ & kReadOnlyFlag) != 0; }
    std::uint16_t GetEditorFlags() const { return editorFlags_; }
    SInt16 GetLineHeight() const { return lineHeight_; }
    SInt16 GetAscent() const { return ascent_; }
    SInt16 GetCharacterWidth() const { return charWidth_; }

    // A repeat of a held key is one more press, unless the Command key is down.
    void HandleAutoKey(char character, std::uint8_t keyCode, EventRecord* event) override;
    void ResizeFrame(const Rect* delta) override;
    // The cells, the caret, and the selection inverted while the pane is active, framed while not.
    void Draw(const Rect* area) override;
    void Activate() override;
    void Deactivate() override;

    // 2075 and 2076; any other command goes to the formatted cells.
    void HandleCommand(long command) override;
    // After the chain: 2075 while sounds are available (checked while reading while typing is
    // on), 2076 with a non-empty selection; no Undo for a read-only editor.
    void EnableCommands() override;

    // The sound of a base code (flags ignored); empty for a code that has no letter.
    static std::string SoundNameOfCode(std::uint8_t code);
    // The reading delay in ticks, from the preference record.
    static std::int16_t ReadingDelay();

    void ToggleReadingWhileTyping();
    void ReadSelectionAloud();

protected:
    // The item's selection, clamped to its bases.
    virtual std::int32_t SelectedStart() const;
    virtual std::int32_t SelectedEnd() const;
    virtual std::int32_t ItemLength() const;
    // The drawing rectangle of a base's cell; false when the cell is not visible.
    virtual bool BaseCellRect(std::int32_t index, Rect* rect) const;
    // What the cell grid draws of the area (the subclass's rows).
    virtual void DrawCells(const Rect* area) { CCellsFormatted::Draw(area); }
    // Font metrics from the pane's text font, size and face.
    void CaptureMetrics();
    // Asks before reading at volume 0; false when the user declined. Sets the middle volume.
    static bool EnsureAudibleVolume();

    CPersistentAlignment* item_;
    CTypingTask* typing_ = nullptr;
    SInt16 lineHeight_ = 0, ascent_ = 0, descent_ = 0, leading_ = 0, charWidth_ = 0;
    std::vector<std::uint8_t> attributes_;
    std::uint8_t defaultAttribute_ = 0;
    std::int32_t firstBuffered_ = 0, shownLength_ = 0;
    std::int16_t basesPerGroup_ = 0;

private:
    UInt32 caretBlink_ = 0;
    std::int32_t caretBase_ = 0;
    std::uint16_t editorFlags_ = 0;
};
