// COverviewPane: a whole contig at a glance, one of the contig editor's views. Each fragment is a
// row with its name over an arrow for its strand and extent, scaled so that the contig's columns
// fill the pane's width; under the rows a strip coloured by how many fragments of each strand
// cover each pixel column, with the first and last position under it. The stretch of the contig
// that the editor's base rows show is framed. Clicks select fragments (Shift extends, Command
// adds or removes, a double click opens the fragment's editor); a Command-drag moves the
// selected fragments up, down and sideways as one undoable fragment drag, with a feedback line in
// the pane's top band; dragging the frame scrolls the base rows there.
//
// Not supported: the legend picture, the reading-frame band, feature and motif rows, the
// coverage-change and tick labels under the strip, the animated frame (it is drawn still), the
// options and sort dialogs, printing and the text export. The options are kept for the pane's
// life only (the preference word is not read or written).
#pragma once

#include "Main/Framework/CPanorama.h"

#include <cstdint>
#include <string>

class CBaseList;
class CConcensusDoc;
class CContigSelection;
class CPersistentAlignment;

class COverviewPane : public CPanorama {
public:
    enum : std::uint16_t {
        kShowNames = 0x2,
        kShowLabels = 0x4,
        kLabelsInColumn = 0x8,
        kShowLegend = 0x10,
        kShowReadingFrames = 0x20,
        kFitToWindow = 0x40,
        kShowPositions = 0x80,
        kCoverageLabels = 0x100,
        kRegularTicks = 0x200,
        kCondensedLabels = 0x400,
    };
    // Names, legend, fit to the window and coverage-change labels: what an uninitialised
    // preference word gives.
    static constexpr std::uint16_t kDefaultOptions = kShowNames | kShowLegend | kFitToWindow | kCoverageLabels;
    // The band at the top of the frame that holds the drag's feedback line.
    static constexpr SInt16 kFeedbackBandHeight = 12;
    static constexpr SInt16 kMoveCursor = 256, kFrameCursor = 270;

    COverviewPane() = default;
    ~COverviewPane() override;

    // Fits the pane to its enclosure and takes the contig (counted). The selection and the
    // editor's base rows (the linked pane) may be null: the pane then only shows the contig.
    void InitOverviewPane(CView* enclosure, CBureaucrat* supervisor, CContigSelection* selection,
                          CPersistentAlignment* contig, CBaseList* linkedPane);
    void ForgetContig();
    CPersistentAlignment* GetContig() const { return contig_; }

    // The layout follows the contig's rows and the pane's size; run before every drawing change.
    void ComputeLayout();
    void ResetAndRedraw();
    void InvalidateFrame() override;
    // After the fragment selection changed.
    void RedrawFragments();
    void ResizeFrame(const Rect* delta) override;

    void Draw(const Rect* area) override;
    void HandleClick(Point drawingPoint, EventModifiers modifiers, UInt32 when) override;
    void SetViewCursor(Point windowPoint, RgnHandle mouseRegion) override;
    // Control-Option keys flip one display option each; false for other keys.
    bool HandleOptionKey(char character, std::uint8_t keyCode, EventRecord* event);
    void ToggleReadingFrames();
    std::uint16_t GetOptions() const { return options_; }
    void SetOptions(std::uint16_t options);

    // The fragment drawn at the point (drawing coordinates), or null.
    CPersistentAlignment* FindFragmentAt(Point point);
    void SelectFragment(CPersistentAlignment* fragment, EventModifiers modifiers);
    void SelectFragmentAt(Point point, EventModifiers modifiers);

    // What the fragment drag asks of the pane. The drag from one point to another as rows and
    // bases moved; the outline of every selected fragment (the dragged one first) added to the
    // region; the number of selected fragments with the name and first column of the leftmost.
    void ConvertDrag(Point from, Point to, std::int32_t* rowsMoved, std::int32_t* basesMoved) const;
    void BuildDragOutline(RgnHandle region, CPersistentAlignment* dragged);
    std::int32_t GetDragInfo(std::string* name, std::int32_t* firstColumn) const;
    // The pane's frame in drawing coordinates; its top kFeedbackBandHeight pixels hold the line.
    Rect GetDrawingFrame();

    // The rows' area, the coverage strip and the visible-window frame of the last layout and draw.
    const Rect& GetFragmentArea() const { return fragmentArea_; }
    const Rect& GetCoverageStrip() const { return coverageStrip_; }
    const Rect& GetVisibleFrame() const { return visibleFrame_; }
    SInt16 GetRowHeight() const { return rowHeight_; }
    // The row's rectangle: its columns across, from 3 pixels above the arrow to 7 below.
    Rect RowRect(std::int32_t row) const;
    // The pixel column of a contig column, and back (rounding down).
    SInt16 ColumnToPixel(std::int32_t column) const;
    std::int32_t PixelToColumn(SInt16 x) const;

private:
    std::int32_t CountRows() const;
    // The row's fragment and its columns; the contig itself stands for its one row when it has
    // no children.
    CPersistentAlignment* RowItem(std::int32_t row) const;
    bool RowColumns(std::int32_t row, std::int32_t* first, std::int32_t* last) const;
    std::int32_t ColumnCount() const;
    void DrawFragments(const Rect& area);
    void DrawFragmentRow(std::int32_t row, const Rect& rect, bool selected);
    void DrawCoverage(const Rect& area);
    void DrawVisibleFrame();
    Rect ComputeVisibleFrame();
    bool IsSelected(CPersistentAlignment* fragment) const;
    void DragFragments(CPersistentAlignment* fragment, Point start, EventModifiers modifiers, bool wasSelected);
    void DragVisibleFrame(Point start, EventModifiers modifiers);

    CPersistentAlignment* contig_ = nullptr;      // counted
    CPersistentAlignment* lastClicked_ = nullptr; // counted
    CContigSelection* selection_ = nullptr;
    CConcensusDoc* document_ = nullptr; // the supervisor, when it is a contig editor
    CBaseList* linkedPane_ = nullptr;
    std::uint16_t options_ = kDefaultOptions;
    SInt16 rowHeight_ = 17;
    SInt16 labelFontSize_ = 10;
    SInt16 fontNumber_ = 4; // the platform has no font 3: the application font
    Rect fragmentArea_{};
    Rect coverageStrip_{};
    Rect labelBand_{};
    Rect visibleFrame_{};
};
