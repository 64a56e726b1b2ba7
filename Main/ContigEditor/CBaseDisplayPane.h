// CBaseDisplayPane: a grid of base cells, one row per sequence and one column per contig column,
// drawn letter by letter from the model (the contig editor's fragment rows and its consensus
// row). Bases take the attributes the sequence window gives them (BaseRunAttributes.h: Colour
// Bases, features, motifs, the project's edit- and ambiguity-marking modes); edits are marked only
// where the pane marks them. Bases sit on their confidence class's colour (the model's quality
// classes) and marked codon positions on yellow; the selection's range in a row is highlighted.
// CBaseList shows one row per child of a contig, each shifted to its offset in the contig, selects
// bases with the mouse, and a double click on a gap selects the whole run of gaps around it.
//
// Typed letters of the ambiguity code set become typing tasks (CConEditTask) that the pane hands
// to the chain of command as the undoable task; a keystroke into the same selection retypes the
// task the last keystroke made.
//
// Delete, forward-delete, Tab and Option-Tab become deleting and gap-inserting tasks.
//
// In edit mode 2 a typed base is inserted in front of the selection, which then moves on.
//
// An Option-drag on selected bases of a fragment slides them along it (CBaseDragTask); a
// Command-drag on a row moves it with the other selected rows sideways (CSuperFragDragTask).
//
// While the preference "ConfidenceHistogram" is on, each fragment row is two lines high and its
// upper line shows the bases' confidences as grey bars. A reference sequence's row is framed in
// grey.
//
// On paper every third row (rows 1, 4, 7...) and every tenth column are shaded: as PostScript in
// picture comments for printers that take it, and painted in the same light grey for the others.
#pragma once

#include "Main/UIExtensions/CScrollingCells.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CConcensusDoc;
class CContigSelection;
class CPersistentAlignment;

class CBaseDisplayPane : public CScrollingCells {
public:
    // While printing, the page layout's position counts cells from the first row and column.
    void ScrollTo(const LongPoint* position, bool redraw) override;
    enum : std::uint8_t {
        kRowsShiftedByOffset = 0x01,
        kMarkEdits = 0x02,
        kAmbiguousBold = 0x04,
        kPassive = 0x08,
    };
    static constexpr std::uint8_t kEditedColorIndex = 6; // magenta

    CBaseDisplayPane(CView* enclosure, CBureaucrat* supervisor, SInt16 width, SInt16 height, std::int32_t hPosition,
                     std::int32_t vPosition, std::int32_t hSizing, std::int32_t vSizing);
    ~CBaseDisplayPane() override;
    // Stores the document and selection (neither counted) and shows the item.
    void InitBaseDisplayPane(CConcensusDoc* document, CContigSelection* selection, CPersistentAlignment* item);
    // Shows another item (counted); null empties the pane.
    void SetAlignment(CPersistentAlignment* item);
    CPersistentAlignment* GetAlignment() const { return item_; }
    CConcensusDoc* GetDocument() const { return document_; }

    // Draws count cells of the item from the pen (on the first cell's left edge, at the
    // baseline); the item's base 0 stands at column rowOffset. Columns the item does not reach
    // stay blank.
    virtual void DrawBases(CPersistentAlignment* item, std::int32_t firstColumn, std::int32_t count, std::int32_t rowOffset);
    void SetEditMode(std::int32_t mode) { editMode_ = std::int16_t(mode); }
    std::int16_t GetEditMode() const { return editMode_; }
    std::uint8_t GetPaneFlags() const { return paneFlags_; }
    void SetPaneFlags(std::uint8_t flags) { paneFlags_ = flags; }

    void HandleKeyDown(char character, std::uint8_t keyCode, EventRecord* event) override;
    // A held key repeats what it did when pressed (walking with the arrows, deleting, typing),
    // unless the command key is held, which repeats nothing.
    void HandleAutoKey(char character, std::uint8_t keyCode, EventRecord* event) override;
    // Whether the key was used: a letter of the ambiguity code set types over the selection
    // (edit mode 0, or 1, which then moves the selection one column right).
    virtual bool HandleBaseKey(char character, std::uint8_t keyCode, EventRecord* event);
    // Retypes the application's undoable typing task when it is on the same selection, else
    // makes one, types the code with it and hands it on. False when nothing could be typed.
    virtual bool TypeBase(std::uint8_t code, bool refresh);
    // Delete (mode 0, or with Option 1 unasked) and forward-delete (1) of the selected bases, and
    // gaps in front of (2) or behind (3) the selection: each makes its task, runs it and hands it
    // on as the undoable task. False when the task refused or was cancelled.
    virtual bool DeleteBases(std::int16_t mode, bool confirmed);
    virtual bool InsertGaps(std::int16_t mode, bool confirmed);
    // Inserts the codes (as given) in front of the selection's first column; edit mode 2 types this way.
    virtual bool InsertBases(std::int16_t mode, const std::vector<std::uint8_t>& codes);
    // Slides the selected bases of the row's fragment with the mouse, grabbed at the column, until
    // the button comes up: continues the undoable drag task when it holds this selection, else
    // makes one. A drag that ends where it began leaves no task.
    virtual void StartBaseDrag(std::int32_t row, std::int32_t column);

    void DrawCell(const LongPoint& cell, const Rect& rect) override;
    void DrawRowRun(const LongPoint& first, const LongPoint& last, const Rect& area) override;
    // While printing, the shading bands under the cells first..last, then the cells.
    void DrawCellBlock(const LongPoint& first, const LongPoint& last, const Rect& area) override;
    // One band's PostScript, a filled rectangle in .98 grey ("newpath  L T  moveto ...").
    static std::string PrintBandText(const Rect& band);
    void Draw(const Rect* area) override;

    // The item a row shows and the column its base 0 stands at.
    virtual CPersistentAlignment* RowItem(std::int32_t row, std::int32_t* rowOffset);

protected:
    // A reference sequence's row framed in grey across the visible columns, a pixel wider on
    // either side.
    void FrameReferenceRow(std::int32_t row);
    // The grey confidence bars of a fragment row over its letters, while the preference asks for
    // them and the fragment has confidences; firstCell is the rectangle of firstColumn's cell.
    void DrawConfidenceHistogram(CPersistentAlignment* rowItem, std::int32_t firstColumn, std::int32_t lastColumn,
                                 const Rect& firstCell);
    // Inverts the cells first..last of the row where the selection covers them.
    void HighlightSelection(std::int32_t row, CPersistentAlignment* rowItem, std::int32_t first, std::int32_t last);
    std::int16_t Baseline(const Rect& rect) const;
    // False when a click on the cell selects nothing: the pane is passive or has no selection,
    // or (with a beep) the cell lies outside the pane's cells.
    bool ClickTakenAt(std::int32_t row, std::int32_t column);

public:
    // Follows the pressed mouse along the row, scrolling near the edges, until the button comes
    // up; onColumn gets each new column of that row the mouse reaches after the pressed one.
    // Row 0: the column in whatever row the mouse is over.
    void TrackAlongRow(std::int32_t row, std::int32_t column, const std::function<void(std::int32_t)>& onColumn);

protected:

    CPersistentAlignment* item_ = nullptr; // counted
    CConcensusDoc* document_ = nullptr;
    CContigSelection* selection_ = nullptr;
    std::int16_t editMode_ = 0;
    std::uint8_t paneFlags_ = 0;
};

class CBaseList : public CBaseDisplayPane {
public:
    using CBaseDisplayPane::CBaseDisplayPane;
    void InitBaseList(CConcensusDoc* document, CContigSelection* selection, CPersistentAlignment* contig);
    // A press selects from the clicked base (or, with Shift, from the far end of the selection
    // in that row) to wherever the mouse is released in the same row. With Option it drags the
    // selected bases (selecting the clicked base first when it lies outside the selection).
    void DoClickCell(std::int32_t row, std::int32_t column, Point where, EventModifiers modifiers, UInt32 when) override;
    // The contig's fragment rows, for the horizontal scroll bar's row rule.
    // Command-press on a row: the row is selected (with the rows selected already when Shift is
    // held or it was one of them) and the selected rows follow the mouse sideways until the
    // button comes up, as one undoable task (continued by a later drag of the same rows).
    void StartFragmentDrag(std::int32_t row, std::int32_t column, EventModifiers modifiers);
    // The run of gaps of the item around its position (item coordinates); false when the position
    // holds no gap.
    static bool GapRunAround(CPersistentAlignment& item, std::int32_t position, std::int32_t* first, std::int32_t* last);
    std::int32_t ContigRowCount() override;
    bool ContigRowSpan(std::int32_t row, std::int32_t* start, std::int32_t* end) override;
    // A feature of a read was changed (first and last base in the read's numbering): when none of
    // it (with three bases either side) is in sight, the rows scroll so that it starts the shown
    // columns, then the read's row comes into sight.
    void ShowChangedFeature(CPersistentAlignment& read, std::int32_t first, std::int32_t last);
};
