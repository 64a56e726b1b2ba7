// CNamesPanorama: the item list of the project and refrigerator windows: one row per child of the
// container, in the order of the current sort command (name at first), each with its small icon,
// its name and its sample, size, quality, kind, label, modification date and comment columns.
// Every reload sorts the container again (the order is stored in the project) and rebuilds the
// rows.
//
// Row r (from 1) spans (r - 1) x row height to r x row height. Its icon is 16 x 16 at x 17; its
// name starts 2 pixels below the row's top at x 38, as wide as the name in the application font.
// The rows are laid out, drawn and hit in the view's 32-bit frame coordinates (the view runs in
// long-coordinate mode): 20,000 reads of 16 pixels lie 320,000 pixels deep, far past what 16-bit
// drawing coordinates reach, and only the rows near the aperture are turned into drawing
// rectangles.
//
// An opened contig or refrigerator (its open-in-list flag) has its children listed right under
// it, one level deep, in their own order: such child rows have no icon and no disclosure
// triangle, are drawn in italics and select their parent.
//
// The column widths are those of the title strip above the list (CNamesHeader), which the list
// follows whenever a width changes and which scrolls sideways with it.
//
// Not supported yet: the handle column's values (assemble-by-name handles), printing the titles,
// and renaming.
#pragma once

#include "Main/Application/ProjectViews/CFinderView.h"
#include "Main/Reports/PrintLayout.h"
#include "Main/UIExtensions/ModelBound/CTableHeaders.h"
#include "Main/ProjectRecords/HXSwizzlerObject.h"

#include <array>
#include <cstdint>
#include <vector>

class CNamesHeader;
class CScrollPane;

class CNamesPanorama : public CFinderView, public ColumnWidthListener, public CPageBreakUnits {
public:
    static constexpr long kSortByName = 10113;
    static constexpr long kOpenAll = 15031, kCloseAll = 15032;
    // 310000 + i shows or hides column i (only 3 to 9 are acted on); 15030 is the columns menu.
    static constexpr long kColumnsMenu = 15030, kToggleColumnBase = 310000;

    // The scroll pane is made in the owner pane and fits it.
    CNamesPanorama(CBureaucrat* supervisor, CFinderPane* ownerPane);
    ~CNamesPanorama() override;

    // Repeats the current sort command.
    void Resort();
    // Reads the text size and row spacing ("ProjectWindowFontSize", "ProjectWindowRowSpacing")
    // again, lays the rows out in them and redraws; item names are measured again at the new size.
    void ApplyDisplayPreferences();
    SInt16 GetFontSize() const { return fontSize_; }
    std::vector<CPersistentAlignment*> GetRows() const;
    CScrollPane* GetScrollPane() const { return scrollPane_; }
    CNamesHeader* GetHeader() const { return header_; }
    void ShowHeader(bool show);
    // Binning mode 0 hides the handle and MID columns, 1 shows the handle, 2 the MID.
    void SetBinningModeNone();
    void SetBinningModeByName();
    void SetBinningModeByMID();
    std::int16_t GetBinningMode() const { return binningMode_; }
    // A column's left edge in the list (MID and handle share theirs).
    SInt16 ColumnLeft(long column) const;
    // The header's width for a column changed: lay the columns out again and redraw.
    void ColumnWidthChanged() override;
    void Scroll(std::int32_t dh, std::int32_t dv, bool redraw) override;
    long GetSortCommand() const { return sortCommand_; }
    SInt16 GetRowHeight() const { return rowHeight_; }
    // Printed pages break between rows.
    void GetPageBreakUnits(SInt16* h, SInt16* v) const override
    {
        *h = 1;
        *v = rowHeight_;
    }
    // The 1-based row of the item, 0 when it is not a row.
    std::int32_t RowOf(const CPersistentAlignment* item) const;
    // Deselects everything, then selects the rows first..last (1-based, inclusive).
    void SelectRows(std::int32_t first, std::int32_t last);
    // Opens (or closes) every contig and refrigerator of the container whose state differs.
    void ExpandAll(bool open);
    // True for a row listed under its opened parent.
    bool IsChildRow(const CPersistentAlignment& item) const;
    // The disclosure triangle of a row: the icon rectangle 12 pixels to the left, 2 pixels shorter
    // at the top and at the bottom.
    Rect TriangleRect(CPersistentAlignment* item);

    void RefreshItem(CPersistentAlignment* item) override;
    void UpdateBounds() override;
    void ExpansionChanged(CPersistentAlignment* item) override;
    bool HandleCommandKey(char character) override;
    void EnableViewCommands() override;
    bool DoViewCommand(long command) override;
    void DeselectAll() override;
    void DrawItem(CPersistentAlignment* item) override;
    void GetItemRects(CPersistentAlignment* item, Rect* iconRect, Rect* nameRect) override;
    void GetItemFrameRects(CPersistentAlignment* item, LongRect* iconRect, LongRect* nameRect) override;

    void Draw(const Rect* area) override;
    void HandleClick(Point drawingPoint, EventModifiers modifiers, UInt32 when) override;
    bool AcceptsMultiClick(Point previous, Point current) override;
    void ScrollToSelection() override;

private:
    void ReadDisplayPreferences();
    void SetListBounds();
    void LayoutColumns();
    void MeasureFont();
    void DrawRow(std::int32_t row);
    // Appends the row of each child of the container, each followed by its own children when open.
    void ListChildren(CPersistentAlignment& container);
    // The item under a height in frame coordinates, or null.
    CPersistentAlignment* ItemAt(std::int32_t v) const;
    // A row's top in frame coordinates.
    std::int32_t RowTop(std::int32_t row) const { return (row - 1) * std::int32_t(rowHeight_); }

    CScrollPane* scrollPane_ = nullptr;
    CNamesHeader* header_ = nullptr;
    std::int16_t binningMode_ = 0;
    // The header's widths, 0 for hidden columns.
    std::array<SInt16, 10> widths_{};
    SInt16 extraLeft_ = 0;
    long sortCommand_ = kSortByName;
    // Held, so that a child taken out of the container without a notice is never drawn from freed
    // memory; such a row is skipped until the next reload.
    std::vector<HXCounted<CPersistentAlignment>> rows_;
    SInt16 rowHeight_ = 18;
    SInt16 fontSize_ = 9;
    SInt16 iconOffset_ = 0;
    SInt16 ascent_ = 0;
    SInt16 descent_ = 0;
    // Column positions from the view's left edge.
    SInt16 sampleLeft_ = 0;
    SInt16 sizeRight_ = 0;
    SInt16 kindLeft_ = 0;
    SInt16 labelLeft_ = 0;
    SInt16 modifiedLeft_ = 0;
    SInt16 commentsLeft_ = 0;
    SInt16 rightEdge_ = 0;
};
