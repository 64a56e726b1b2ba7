// CNamesList: the contig editor's left column, one row for each fragment of the contig in child
// order with its small icon and name. A click selects whole rows (the editor's row selection),
// a double click opens the fragments' editors, and a drag of selected rows up or down reorders
// the fragments. Added and removed fragments change the row count at once.
//
// Each icon is drawn in its fragment's label colour. The editor hands the names the keys of a row
// selection (HandleKey): the arrows walk or extend it, Return and Enter centre it.
//
// Not supported: the narrower font 3 (the platform reports no such font, so names are drawn in
// font 4), and re-listing the contig's rows in the project window after a reorder (the project
// window is above this library).
#pragma once

#include "Main/UIExtensions/CScrollingCells.h"

#include <cstdint>
#include <functional>

class CConcensusDoc;
class CContigSelection;
class CPersistentAlignment;

class CNamesList : public CScrollingCells {
public:
    // While printing, the page layout's position counts cells from the first row and column.
    void ScrollTo(const LongPoint* position, bool redraw) override;
    static constexpr SInt16 kCursor = 256;
    static constexpr SInt16 kDragCursor = 269;
    static constexpr std::int32_t kManyEditors = 3;

    CNamesList(CView* enclosure, CBureaucrat* supervisor, SInt16 width, SInt16 height, std::int32_t hPosition,
               std::int32_t vPosition, std::int32_t hSizing, std::int32_t vSizing);
    ~CNamesList() override;

    // Counts the contig (dropping one held before) and listens to its change notices.
    void InitNamesList(CConcensusDoc* document, CContigSelection* selection, CPersistentAlignment* contig);
    void ForgetContig();
    CPersistentAlignment* GetContig() const { return contig_; }

    // Row widths of the stored names (not the aliases) plus the icon's 21 pixels; without
    // children 0, 0, 0 and 5. Any output may be null.
    void MeasureNames(std::int16_t* smallest, std::int16_t* average, std::int16_t* largest, std::int16_t* suggested);
    // The split the editor gives the column for the largest row width.
    static std::int16_t SplitForLargest(std::int16_t largest);

    // True when the row selection took the key (CContigSelection::HandleRowKey).
    bool HandleKey(char character, EventRecord* event);
    void HandleKeyDown(char character, std::uint8_t keyCode, EventRecord* event) override;
    // A held key repeats what it did when pressed (walking with the arrows, deleting, typing),
    // unless the command key is held, which repeats nothing.
    void HandleAutoKey(char character, std::uint8_t keyCode, EventRecord* event) override;
    void DrawCell(const LongPoint& cell, const Rect& rect) override;
    void DoClickCell(std::int32_t row, std::int32_t column, Point where, EventModifiers modifiers, UInt32 when) override;
    void SetViewCursor(Point windowPoint, RgnHandle mouseRegion) override;
    void OnSourceChanged(CCollaborator* source, long reason, void* info) override;

    // Asked before more than kManyEditors editors open at once unless it answers true (the
    // preference "DontShowAgainOpenMultipleWindows", which the application supplies).
    static void SetDontAskManyEditors(std::function<bool()> dontAsk);

private:
    void ContigChanged(long reason, const void* info);
    void OpenEditors(CPersistentAlignment* clicked);
    void DragRows(std::int32_t clickedRow, Rect cellRect);
    std::int16_t fontNumber_ = 4;
    CPersistentAlignment* contig_ = nullptr; // counted
    CConcensusDoc* document_ = nullptr;
    CContigSelection* selection_ = nullptr;
};
