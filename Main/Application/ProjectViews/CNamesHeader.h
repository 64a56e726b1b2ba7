// CNamesHeader: the title strip over the item list. One row of eleven cells: "Name", "MID",
// "Handle", "Sample", "Size", "Quality", "Kind", "Label", "Modified", "Comments" and an untitled
// filler 2000 wide. Its column widths are the list's column widths: dragging a title's edge
// resizes the list's column, and a click on a title (not within 4 pixels of its right edge) sorts
// the list by that column and marks the column as the sorted one. A hidden column keeps its width
// for when it is shown again; hiding the sorted column sorts by name. The widths come from the
// preference table when the strip is built and go back to it when the strip is closed.
//
// Not supported yet: the columns menu.
#pragma once

#include "Main/Preferences/CentralizedPreferenceManager.h"
#include "Main/UIExtensions/ModelBound/CTableHeaders.h"

#include <array>
#include <cstdint>

class CFinderPane;

class CNamesHeader : public CTableHeaders {
public:
    // The owner pane's header strip height; the header row is one pixel less.
    static constexpr SInt16 kHeaderHeight = 20;
    static constexpr long kSizedColumns = 10;
    static constexpr long kNameColumn = 0, kMIDColumn = 1, kHandleColumn = 2;

    // Placed at the owner pane's top left, fitted to its width; the owner receives the sort
    // commands; the listener hears every width change.
    CNamesHeader(CFinderPane* ownerPane, CBureaucrat* supervisor, ColumnWidthListener* listener);
    // Stores the widths and shown columns for the next list.
    ~CNamesHeader() override;

    // The sort command of a column, 0 for the filler.
    static long SortCommandOf(long column);
    // Gives every column its stored width, shown or hidden as stored, and the filler 2000. A stored
    // list shorter than the columns leaves the rest at their built-in settings; a longer one has
    // its extra entries ignored.
    void LoadColumnWidths();
    void ShowColumn(long column, bool show);
    void ToggleColumn(long column);
    bool IsColumnShown(long column) const;
    // The width a column has, or would have when shown again.
    SInt16 GetStoredWidth(long column) const;
    long GetSortedColumn() const { return sortedColumn_; }

    void SetColumnWidth(long column, SInt16 width) override;
    void DrawCell(Cell cell, const Rect* rect) override;
    void HandleClick(Point drawingPoint, EventModifiers modifiers, UInt32 when) override;
    // The name column keeps room for its title beside the icons; the others for "...".
    void WillResizeColumn(long column) override;

private:
    CFinderPane* owner_;
    long sortedColumn_ = kNameColumn;
    std::array<ColumnSizeInfo, kSizedColumns> sizes_{};
};
