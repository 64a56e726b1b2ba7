/*
 * Shows the variance positions as a table put together from a corner label, a column header, a row
 * header and a scrolling data table. Their adapters all draw on the validation's single variance
 * adapter, and the cell painting asks the validation for each row's status. Scrolling the data
 * table fires an event that moves both headers along. Without positions, a label takes the place
 * of the scroll pane and data table, whose pointers then stay null, so the layout and redraw code
 * has to test for that.
 */
#include "Main/Variance/Windows/MitoValidationTable.h"

#include "Main/Framework/CPanorama.h"
#include "Main/Framework/CPaneBorder.h"
#include "Main/UIExtensions/StaticTexts.h"
#include "Main/Variance/MitoValidation.h"
#include "Main/Variance/Windows/VarianceDialogItems.h"
#include "Platform/UI/Quickdraw.h"

#include <algorithm>

namespace {

using VarianceDialogItems::PlacePane;
// Row states as the cells read them: 2 turns the profile cells yellow, 1 the position cell. A row
// has one status, so the two are never yellow together.
constexpr std::int32_t kConflict = 2, kUnconfirmed = 1;

// Hands out the validation's own adapter, not a copy, and needs it to exist already, since the
// pointer is followed unchecked.
CVarianceAdapter& BasesAdapter(const MitoValidation& validation)
{
    return *validation.GetController().GetAdapter();
}

// A cell's rectangle as the table paints it: the first row reaches one pixel higher and the last
// one pixel lower, over the grid lines the strip's edges would otherwise leave bare.
Rect PaintedRect(const Rect* rect, Cell cell, std::int32_t rowCount)
{
    // With ten rows of 16 pixels, row 0 is painted from -1 to 16 and row 9 from 144 to 161. A
    // table of one row grows both ways.
    Rect painted = *rect;
    if (cell.v == 0)
        painted.top = SInt16(painted.top - 1);
    if (cell.v == rowCount - 1)
        painted.bottom = SInt16(painted.bottom + 1);
    return painted;
}

void PaintIn(const Rect& rect, const RGBColor& color)
{
    // The foreground colour is put back afterwards, so callers can paint a background without
    // disturbing the colour their text is drawn in.
    RGBColor saved{};
    GetForeColor(&saved);
    RGBForeColor(&color);
    PaintRect(&rect);
    RGBForeColor(&saved);
}

SimpleStaticText* FramedLabel(CView* enclosure, CBureaucrat* supervisor, const char* text, SInt16 face)
{
    // Size and place are provisional; Layout sets the real ones.
    auto* label = new SimpleStaticText(enclosure, supervisor, 100, 20, 0, 0, kSizeFixedLeft, kSizeFixedTop);
    label->SetStyle(0, 12, face);
    label->SetJustification(42);
    label->SetText(text);
    label->SetBorder(new CPaneBorder(kBorderFrame));
    return label;
}

} // namespace

// The validation goes in twice: its variance adapter feeds the base class, and MitoAdapter keeps
// the validation itself so that DrawCell can ask for row status and coverage.
MitoDataTableAdapter::MitoDataTableAdapter(const MitoValidation& validation)
    : CVTBasesMainTableAdapter(BasesAdapter(validation)), MitoAdapter(validation)
{
}

MitoRowHeaderAdapter::MitoRowHeaderAdapter(const MitoValidation& validation)
    : CVTBasesRowHeaderAdapter(BasesAdapter(validation)), MitoAdapter(validation)
{
}

MitoColumnHeaderAdapter::MitoColumnHeaderAdapter(const MitoValidation& validation) : CVarianceDataAdapter(BasesAdapter(validation))
{
}

// ---- the data table

MitoValidationDataTable::MitoValidationDataTable(CView* enclosure, CBureaucrat* supervisor, SInt16 width, SInt16 height)
    : CDataTable(enclosure, supervisor, width, height, 0, 0, kSizeElastic, kSizeElastic)
{
}

void MitoValidationDataTable::Scroll(std::int32_t dh, std::int32_t dv, bool redraw)
{
    // The table scrolls first and then tells the headers. LongPoint takes the vertical part first,
    // so Scroll(3, 16) fires {16, 3}.
    CDataTable::Scroll(dh, dv, redraw);
    scrolled.Fire(LongPoint{dv, dh});
}

void MitoValidationDataTable::DrawCell(Cell cell, const Rect* rect)
{
    // The status is reachable only through this adapter type; with any other, or with none, the
    // cell is not drawn at all.
    auto* adapter = dynamic_cast<MitoDataTableAdapter*>(GetAdapter());
    if (!adapter || !rect)
        return;
    const MitoValidation& validation = adapter->GetValidation();
    RGBColor savedFore{}, savedBack{};
    GetForeColor(&savedFore);
    GetBackColor(&savedBack);
    const Rect painted = PaintedRect(rect, cell, adapter->GetRowCount());
    PaintIn(painted, validation.GetRowStatus(cell.v) == kConflict ? kMitoYellow : RGBColor{0xFFFF, 0xFFFF, 0xFFFF});
    // The column number serves as the profile number here. An uncovered cell is erased to white,
    // whatever colour the row's status gave it, before the cross goes on.
    if (!validation.GetAdapter().IsPositionInSequenceRange(cell.v, cell.h)) {
        const RGBColor white{0xFFFF, 0xFFFF, 0xFFFF};
        RGBBackColor(&white);
        EraseRect(rect);
        RGBForeColor(&kMitoPink);
        PenSize(1, 1);
        // The cross keeps off the cell's sides: in a cell 100 wide and 16 high its strokes run
        // from (1, 0) to (98, 15) and from (1, 15) to (98, 0).
        MoveTo(SInt16(rect->left + 1), rect->top);
        LineTo(SInt16(rect->right - 2), SInt16(rect->bottom - 1));
        MoveTo(SInt16(rect->left + 1), SInt16(rect->bottom - 1));
        LineTo(SInt16(rect->right - 2), rect->top);
    }
    // Restored before the base class draws, or the text would come out in the pink of the cross.
    RGBForeColor(&savedFore);
    RGBBackColor(&savedBack);
    CDataTable::DrawCell(cell, rect);
    // A rectangle of cells, not pixels, with its far edges excluded: row 4, column 1 gives {4, 1,
    // 5, 2}. The grid is drawn last because the painting above covers its lines.
    const Rect one{cell.v, cell.h, SInt16(cell.v + 1), SInt16(cell.h + 1)};
    DrawGrid(&one);
}

// ---- the row header

MitoValidationRowHeader::MitoValidationRowHeader(CView* enclosure, CBureaucrat* supervisor)
    : CTableHeaders(enclosure, supervisor, true, kSizeFixedLeft, nullptr, false)
{
}

void MitoValidationRowHeader::DrawCell(Cell cell, const Rect* rect)
{
    auto* adapter = dynamic_cast<MitoRowHeaderAdapter*>(GetAdapter());
    if (cell.v < 0 || cell.h < 0 || !adapter || !rect)
        return;
    const Rect painted = PaintedRect(rect, cell, adapter->GetRowCount());
    // Column 0 holds the position and follows the status; column 1, the reference base, is grey in
    // every row.
    if (cell.h == 0)
        PaintIn(painted, adapter->GetValidation().GetRowStatus(cell.v) == kUnconfirmed ? kMitoYellow : RGBColor{0xFFFF, 0xFFFF, 0xFFFF});
    else
        PaintIn(painted, kMitoLightGrey);
    CDataTable::DrawCell(cell, rect);
    const Rect one{cell.v, cell.h, SInt16(cell.v + 1), SInt16(cell.h + 1)};
    DrawGrid(&one);
}

// ---- the pane

MitoValidationTable::MitoValidationTable(CView* enclosure, CBureaucrat* supervisor, SInt16 width, SInt16 height, std::int32_t h,
                                         std::int32_t v, std::int32_t hSizing, std::int32_t vSizing, const MitoValidation& validation)
    : CPane(enclosure, supervisor, width, height, h, v, hSizing, vSizing), validation_(validation)
{
    columnHeader_ = new CTableHeaders(this, this, false, kSizeFixedTop, nullptr, false);
    columnHeader_->SetDataAdapter(new MitoColumnHeaderAdapter(validation_));
    columnHeader_->SetColumnWidth(0, kColumnWidth);
    columnHeader_->SetColumnWidth(1, kColumnWidth);

    rowHeader_ = new MitoValidationRowHeader(this, this);
    rowHeader_->SetDataAdapter(new MitoRowHeaderAdapter(validation_));
    rowHeader_->SetColumnWidth(0, kPositionWidth);
    rowHeader_->SetColumnWidth(1, kReferenceWidth);

    // Decided once, when the table is built. From here on noDifferences_ and data_ exclude each
    // other: exactly one of them is set.
    if (validation_.GetAdapter().GetPositionCount() == 0) {
        noDifferences_ = FramedLabel(this, this, "No Differences", 1);
    } else {
        scroll_ = new CScrollPane(this, this, width, height, 0, 0, kSizeFixedLeft, kSizeFixedTop, false, true, false);
        data_ = new MitoValidationDataTable(scroll_, this, width, height);
        // Takes the row height from the row header, so that positions and bases stay level.
        data_->SetDefaultCellSize(kColumnWidth, rowHeader_->GetDefaultRowHeight());
        data_->SetAdapter(new MitoDataTableAdapter(validation_));
        data_->SetColumnWidth(0, kColumnWidth);
        data_->SetColumnWidth(1, kColumnWidth);
        const RGBColor grey{0xB064, 0xB064, 0xB064};
        data_->SetRowLines(1, patCopy, nullptr, &grey);
        data_->SetColumnLines(1, patCopy, nullptr, &grey);
        scroll_->SetPanorama(data_);
        data_->FitToEnclosureFrame(true, true);
        // The row header follows the table's scrolling; the column header keeps to its columns.
        data_->scrolled.Add(static_cast<CTableHeaders*>(rowHeader_), &CTableHeaders::FollowScroll);
        data_->scrolled.Add(columnHeader_, &CTableHeaders::FollowScroll);
        columnHeader_->SetLinkedTables({data_});
        rowHeader_->SetLinkedTables({data_});
    }
    corner_ = FramedLabel(this, this, "Reference", 0);
    // Comes last, because Layout uses every pane made above.
    Layout();
}

void MitoValidationTable::Layout()
{
    SInt16 width = 0, height = 0;
    GetSize(&width, &height);
    const std::int32_t a = kPositionWidth + kReferenceWidth;
    const std::int32_t b = columnHeader_->GetDefaultRowHeight();
    // Three spare pixels are added to the rows, and the sum is capped at the room below the
    // header. With a height of 200, a header of 20 and five rows of 16, the body is 83; forty rows
    // would need 643 and get 180. The label has a fixed 100.
    const std::int32_t bodyHeight = noDifferences_ ? 100 : std::min<std::int32_t>(data_->TotalRowHeight() + 3, height - b);
    // A short table leaves no empty band below it. The pane shrinks first: its elastic parts
    // would shrink with it, so they are placed afterwards.
    if (b + bodyHeight < height) {
        // Only the bottom edge moves. In the example above the delta is 20 + 83 - 200 = -97, which
        // leaves a pane 103 high.
        Rect delta{0, 0, SInt16(b + bodyHeight - height), 0};
        ResizeByDelta(&delta, false);
        // The row header's height is worked out from this below, so it has to follow the
        // shrinking.
        height = SInt16(b + bodyHeight);
    }
    PlacePane(corner_, 0, 0, a, b + 1);
    PlacePane(columnHeader_, a + 1, 0, width - a, b);
    if (noDifferences_) {
        PlacePane(noDifferences_, a + 1, b + 2, width - a + 1, bodyHeight);
        PlacePane(rowHeader_, 0, b + 2, a, height - b - 4);
        // There are no positions to list beside the label, so the row header is placed but not
        // shown.
        rowHeader_->Hide();
    } else {
        PlacePane(scroll_, a + 1, b + 1, width - a + 1, bodyHeight);
        // Fitted again, because the scroll pane has only now got its final size.
        data_->FitToEnclosureFrame(true, true);
        PlacePane(rowHeader_, 0, b + 2, a, height - b - 4);
    }
}

void MitoValidationTable::Draw(const Rect* area)
{
    RGBColor saved{};
    GetBackColor(&saved);
    LongRect frame{};
    GetFrame(&frame);
    Rect strip{};
    // The strip runs the full width of the pane, so the space right of the two columns is grey
    // too. It is painted before CPane::Draw so that it does not cover what is drawn there.
    const LongRect top{frame.top, frame.left, frame.top + columnHeader_->GetDefaultRowHeight(), frame.right};
    FrameToDrawingRect(&top, &strip);
    PaintIn(strip, kMitoLightGrey);
    RGBBackColor(&saved);
    CPane::Draw(area);
}

void MitoValidationTable::Redraw()
{
    // There is no data table when the label is shown. The sizes are taken anew before the frame is
    // invalidated, so the next update draws with the current ones.
    if (data_)
        data_->RefreshDimensions();
    rowHeader_->RefreshDimensions();
    InvalidateFrame();
}
