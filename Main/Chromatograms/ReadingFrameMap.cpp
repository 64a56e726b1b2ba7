/*
 * Turns the codon markers of a sequence into three rows of flags, ticks and bars, and lets a click
 * on a row select the stretch between codons there. Markers are collected per frame, sorted by
 * position, turned into bars by ComputeOrfBars and painted through one position-to-pixel mapping;
 * a click goes back through MapPixelsToData and OrfAround to a selection. The pane caches its map
 * area, row rectangles and selection rectangle, which have to be recomputed in that order when its
 * size changes. Edits only mark the pane stale, and the next Draw does the work.
 */
#include "Main/Chromatograms/ReadingFrameMap.h"

#include "Main/Preferences/LegacyPreferences.h"

#include "Main/ContigModel/CDataToUIInterface.h"
#include "Main/ContigModel/CPersistentAlignmentData.h"
#include "Main/Framework/CDocument.h"
#include "Platform/PascalStrings.h"
#include "Platform/UI/Quickdraw.h"
#include "Main/UIExtensions/TextFitting.h"

#include <algorithm>
#include <optional>

namespace {

// The bit has to be masked off before positions are compared or mapped: 0x8000000C is a start
// codon at 12, but as a plain unsigned number it would sort after every stop codon.
constexpr std::uint32_t kStartBit = 0x80000000u;

std::int32_t PositionOf(std::uint32_t marker) { return std::int32_t(marker & ~kStartBit); }
bool IsStart(std::uint32_t marker) { return (marker & kStartBit) != 0; }

// Rectangles that merely share an edge do not meet, as both comparisons are strict.
bool Meets(const Rect& a, const Rect& b) { return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom; }

// The bar patterns: solid for an ORF, a lighter one for the stretch before the first stop.
void PaintBar(const Rect& row, const OrfBar& bar, const ReadingFrameGeometry& geometry)
{
    Pattern pattern;
    if (bar.pattern == 1)
        GetQDGlobalsBlack(&pattern);
    else
        GetQDGlobalsGray(&pattern);
    const SInt16 left = std::max(bar.left, row.left);
    if (bar.right <= left)
        return;
    // The bands lie outside the row, which stays free for its frame and ticks. With
    // kCodonPaneFrames row 1 spans 5 to 9 below the area's top and its lower band 9 to 11, where
    // the upper band of row 2 (row 16 to 20) begins, so neighbouring bands touch without
    // overlapping.
    const Rect above{SInt16(row.top - 5), left, row.top, bar.right};
    const Rect below{row.bottom, left, SInt16(row.bottom + geometry.lowerBand), bar.right};
    FillRect(&above, &pattern);
    FillRect(&below, &pattern);
}

} // namespace

Rect ReadingFrameRow(const Rect& area, int frame, const ReadingFrameGeometry& geometry)
{
    return Rect{SInt16(area.top + geometry.rowStep * frame + geometry.rowTopOffset), area.left,
                SInt16(area.top + geometry.rowStep * frame + geometry.rowBottomOffset), area.right};
}

Point MapPointToPixels(const LongRect& extent, const Rect& area, const LongPoint& point)
{
    double width = double(extent.right) - extent.left, height = double(extent.bottom) - extent.top;
    // The codon pane's extent has equal top and bottom, so its height of 0 becomes 1 here and row
    // 0 maps to the area's top instead of dividing by zero.
    if (width <= 0)
        width = 1;
    if (height <= 0)
        height = 1;
    const double x = area.left + double(area.right - area.left) * (double(point.h) - extent.left) / width;
    const double y = area.top + double(area.bottom - area.top) * (double(point.v) - extent.top) / height;
    return Point{SInt16(std::int32_t(y)), SInt16(std::int32_t(x))};
}

Rect MapDataToPixels(const LongRect& extent, const Rect& area, const LongRect& data)
{
    const Point topLeft = MapPointToPixels(extent, area, LongPoint{data.top, data.left});
    const Point bottomRight = MapPointToPixels(extent, area, LongPoint{data.bottom, data.right});
    return Rect{topLeft.v, topLeft.h, bottomRight.v, bottomRight.h};
}

LongPoint MapPixelsToData(const Rect& area, const LongRect& extent, Point pixel)
{
    const double width = area.right - area.left > 0 ? area.right - area.left : 1;
    const double height = area.bottom - area.top > 0 ? area.bottom - area.top : 1;
    // The added 1 matches the widened extent that DrawReadingFrameMap draws with, so a click finds
    // the base drawn there. With an extent of 0 to 999 and an area 500 pixels wide, pixel 100 from
    // the left gives 100 × 1000 / 500 = column 200.
    const double column = double(pixel.h - area.left) * (double(extent.right) - extent.left + 1) / width;
    const double row = double(pixel.v) * (double(extent.bottom) - extent.top + 1) / height;
    return LongPoint{std::int32_t(row), std::int32_t(column)};
}

void SortCodonMarkers(std::vector<std::uint32_t>& markers)
{
    std::stable_sort(markers.begin(), markers.end(),
                     [](std::uint32_t a, std::uint32_t b) { return PositionOf(a) < PositionOf(b); });
}

OrfSettings OrfSettingsFromPreferences()
{
    const LegacyPreferenceValues& record = LegacyPreferenceRecord();
    return OrfSettings{record.orfMode, record.orfMinimumStartToStop, record.orfMinimumStopToStop};
}

// Walks the markers once, so they must be in ascending order. The walk carries the last stop and
// the first start codon seen since it; each stop closes the stretch and clears that start. Lengths
// are compared in bases and must exceed the minimum, while the bars themselves are in pixels.
std::vector<OrfBar> ComputeOrfBars(const std::vector<std::uint32_t>& markers, std::int32_t length, const OrfSettings& settings,
                                   const std::function<SInt16(std::int32_t)>& xOf, SInt16 rowLeft, SInt16 rowRight, SInt16 areaLeft)
{
    std::vector<OrfBar> bars;
    if (settings.mode != 1 && settings.mode != 2)
        return bars;
    const auto bar = [&](SInt16 left, SInt16 right, int pattern) {
        // Stop-to-stop bars can begin at areaLeft, so each left edge is held at the row's own.
        bars.push_back(OrfBar{std::max(left, rowLeft), right, pattern});
    };
    SInt16 previousStopX = areaLeft;
    std::int32_t previousStop = 0;
    std::optional<std::pair<SInt16, std::int32_t>> pendingStart;
    std::int32_t stops = 0;
    for (const std::uint32_t marker : markers) {
        const std::int32_t position = PositionOf(marker);
        const SInt16 x = xOf(position);
        if (IsStart(marker)) {
            // Only the first start codon after a stop opens a reading frame; later ones lie inside
            // it and must not shorten it.
            if (!pendingStart)
                pendingStart = std::make_pair(x, position);
            continue;
        }
        // With a minimum of 100, stops at 50 and 200 and a length of 300, only the middle stretch
        // gets a bar: 50 and 300 − 200 = 100 do not exceed the minimum, 150 does.
        if (settings.mode == 2) {
            if (position - previousStop > settings.minimumStopToStop)
                bar(previousStopX, x, 1);
        } else {
            // The first stop is measured from the sequence's start, later ones from their start codon.
            const std::int32_t orfLength = stops > 0 ? (pendingStart ? position - pendingStart->second : 0) : position;
            // With a minimum of 100, a start at 60 and a first stop at 140 pass because 140 is
            // measured, giving a solid bar from 60 and a lighter one from the row's left to 60. A
            // later start at 200 with a stop at 290 measures 90 and gets none.
            if ((pendingStart || stops == 0) && orfLength > settings.minimumStartToStop) {
                if (pendingStart)
                    bar(pendingStart->first, x, 1);
                if (stops == 0)
                    bar(rowLeft, pendingStart ? pendingStart->first : x, 2);
            }
        }
        previousStopX = x;
        previousStop = position;
        pendingStart.reset();
        ++stops;
    }
    // The stretch after the last stop codon, to the sequence's end.
    if (settings.mode == 2) {
        if (length - previousStop > settings.minimumStopToStop)
            bar(previousStopX, rowRight, 1);
    } else if (stops == 0) {
        // Without any stop codon the whole length is measured, and a start codon only moves the
        // bar's left edge.
        if (length > settings.minimumStartToStop)
            bar(pendingStart ? pendingStart->first : rowLeft, rowRight, 1);
    } else if (pendingStart && length - pendingStart->second > settings.minimumStartToStop) {
        // After one stop or more the end counts as one more stop under the walk's rule.
        bar(pendingStart->first, rowRight, 1);
    }
    return bars;
}

// Taking maxima and minima makes the result independent of the markers' order, so unsorted ones
// will do. In a sequence of 100 bases with starts at 9 and 39 and stops at 29 and 59, position 50
// gives 39 to 60 and position 35 gives 30 to 60. The end is exclusive and includes the stop codon,
// whose marker is its third base.
std::pair<std::int32_t, std::int32_t> OrfAround(const std::vector<std::uint32_t>& markers, std::int32_t position, std::int32_t length)
{
    std::int32_t start = 0, end = length;
    for (const std::uint32_t marker : markers) {
        const std::int32_t at = PositionOf(marker);
        if (IsStart(marker)) {
            if (at < position)
                start = std::max(start, at);
        } else {
            if (at + 1 < position)
                start = std::max(start, at + 1);
            if (at + 1 > position)
                end = std::min(end, at + 1);
        }
    }
    return {start, end};
}

void DrawReadingFrameMap(CPersistentAlignment& item, const Rect& area, const LongRect& extent, const ReadingFrameGeometry& geometry,
                         const OrfSettings& settings, const Rect* update, std::array<Rect, 3>* rows)
{
    const std::int32_t length = item.GetData()->GetLength(false);
    // The extent's right edge one higher, so that the last position maps inside the area.
    LongRect wider = extent;
    wider.right += 1;
    const auto xOf = [&](std::int32_t position) {
        return MapDataToPixels(wider, area, LongRect{0, position, 0, position}).left;
    };
    RGBColor saved;
    GetForeColor(&saved);
    for (int frame = 1; frame <= 3; ++frame) {
        const Rect row = ReadingFrameRow(area, frame, geometry);
        // The margins take in what is drawn outside the row: bars reach 5 pixels above it, and a
        // flag's pennant 3 pixels right of its codon.
        const Rect reach{SInt16(row.top - 5), SInt16(row.left - 4), SInt16(row.bottom + 5), SInt16(row.right + 4)};
        if (update && !Meets(reach, *update))
            continue;
        std::vector<std::uint32_t> markers = item.CollectCodons(frame);
        // Both the walk in ComputeOrfBars and the thinning of flags and ticks below rely on
        // ascending positions.
        SortCodonMarkers(markers);
        // A row skipped above keeps the caller's earlier entry, so a partial update does not wipe
        // the others.
        if (rows)
            (*rows)[std::size_t(frame - 1)] = row;
        if (geometry.frameLabels) {
            TextFont(kFontIDGeneva);
            TextSize(9);
            ForeColor(blackColor);
            const std::string label = "Frame " + std::to_string(frame);
            MoveTo(SInt16(row.left - 14 - StringTextWidth(label)), SInt16(row.bottom + 1));
            DrawStringText(label);
        }
        ForeColor(greenColor);
        for (const OrfBar& bar : ComputeOrfBars(markers, length, settings, xOf, row.left, row.right, area.left))
            PaintBar(row, bar, geometry);
        ForeColor(blackColor);
        FrameRect(&row);
        // At most one flag and one tick per pixel column.
        std::int32_t lastFlag = -32768, lastTick = -32768;
        for (const std::uint32_t marker : markers) {
            const SInt16 x = xOf(PositionOf(marker));
            if (IsStart(marker)) {
                if (x <= lastFlag)
                    continue;
                lastFlag = x;
                ForeColor(greenColor);
                const SInt16 base = SInt16(row.top + 1);
                MoveTo(SInt16(x + 1), base);
                LineTo(SInt16(x + 1), SInt16(base - 3));
                MoveTo(x, base);
                LineTo(x, SInt16(base - 5));
                // The pennant right of the taller stem's top.
                LineTo(SInt16(x + 2), SInt16(base - 5));
                LineTo(SInt16(x + 3), SInt16(base - 4));
                LineTo(SInt16(x + 1), SInt16(base - 2));
            } else {
                if (x <= lastTick)
                    continue;
                lastTick = x;
                ForeColor(redColor);
                MoveTo(x, row.top);
                LineTo(x, SInt16(row.top + geometry.stopTick));
            }
        }
        ForeColor(blackColor);
    }
    // Only the foreground colour is restored; with frame labels the font and size stay changed,
    // and CSSCodonPane::Draw sets its own afterwards.
    RGBForeColor(&saved);
}

CSSCodonPane::CSSCodonPane(CView* enclosure, CBureaucrat* supervisor, CDocument* owner, CPersistentAlignment& item)
    : CPane(enclosure, supervisor, 1, 1, 0, 0, kSizeElastic, kSizeElastic), owner_(owner),
      item_(HXCounted<CPersistentAlignment>::Share(&item))
{
    // The frame must be fitted first, since ComputeMapArea derives everything from it.
    FitToEnclosureFrame(true, true);
    SetAcceptsClicks(true);
    item.Windows().Subscribe(this);
    ComputeMapArea();
}

CSSCodonPane::~CSSCodonPane()
{
    // Undoes the constructor's subscription while item_ still holds the sequence, as members are
    // released only after this body.
    item_->Windows().Unsubscribe(this);
}

LongRect CSSCodonPane::Extent() const
{
    return LongRect{0, 0, 0, item_->GetData()->GetLength(false) + 1};
}

void CSSCodonPane::ComputeMapArea()
{
    LongRect frame;
    GetFrame(&frame);
    Rect drawn;
    FrameToDrawingRect(&frame, &drawn);
    // The 72 pixels at the left leave room for the frame labels. The height of 35 holds all three
    // rows: the third one's lower band ends 33 below the top.
    mapArea_ = Rect{SInt16(drawn.top + 3), SInt16(drawn.left + 72), SInt16(drawn.top + 38), SInt16(drawn.right - 36)};
    rows_ = {ReadingFrameRow(mapArea_, 1, kCodonPaneFrames), ReadingFrameRow(mapArea_, 2, kCodonPaneFrames),
             ReadingFrameRow(mapArea_, 3, kCodonPaneFrames)};
    (void)ComputeSelectionRect(&selection_);
}

void CSSCodonPane::ResizeByDelta(const Rect* delta, bool redraw)
{
    // The base class goes first, so that ComputeMapArea reads the new frame.
    CPane::ResizeByDelta(delta, redraw);
    ComputeMapArea();
}

SInt16 CSSCodonPane::ComputeSelectionRect(Rect* rect)
{
    *rect = Rect{};
    std::int32_t start = 0, end = 0;
    item_->GetSelection(start, end);
    if (start == end)
        return 0;
    Rect mapped = MapDataToPixels(Extent(), mapArea_, LongRect{0, start, 0, end});
    mapped.top = SInt16(rows_[0].top + 1);
    mapped.bottom = SInt16(rows_[0].bottom - 1);
    // A selection reaching the sequence's end is stretched to the area's edge, because the extent
    // runs one column past the length and would leave a gap.
    if (end >= item_->GetData()->GetLength(false))
        mapped.right = mapArea_.right;
    // Short selections can fall within one pixel and would vanish. With 10000 bases on 500 pixels,
    // 101 and 105 both map to pixel 5, so the right edge becomes 6.
    if (mapped.right == mapped.left)
        mapped.right = SInt16(mapped.left + 1);
    *rect = mapped;
    return mapped.right;
}

// Only the left and right edges of selection_ are used; each row supplies its own top and bottom.
// A second call with the same selection_ takes the highlight off again, which HandleDataChange
// relies on.
void CSSCodonPane::HighlightSelection()
{
    if (selection_.right <= selection_.left)
        return;
    for (const Rect& row : rows_) {
        const Rect part{SInt16(row.top + 1), selection_.left, SInt16(row.bottom - 1), selection_.right};
        HiliteRect(&part);
    }
}

void CSSCodonPane::Draw(const Rect* area)
{
    // Clearing the mark lets the next edit show the message again.
    stale_ = false;
    if (!IsVisible())
        return;
    PenNormal();
    if (flags_ & kMapShown)
        DrawReadingFrameMap(*item_, mapArea_, Extent(), kCodonPaneFrames, ownSettings_ ? settings_ : OrfSettingsFromPreferences(),
                            area, &rows_);
    TextFont(kFontIDGeneva);
    TextSize(12);
    // Printed output gets the map alone, without the selection or the border lines.
    if (printing_)
        return;
    HighlightSelection();
    LongRect frame;
    GetFrame(&frame);
    Rect drawn;
    FrameToDrawingRect(&frame, &drawn);
    ForeColor(blackColor);
    for (const SInt16 above : {1, 3}) {
        MoveTo(drawn.left, SInt16(drawn.bottom - above));
        LineTo(SInt16(drawn.right - 1), SInt16(drawn.bottom - above));
    }
}

void CSSCodonPane::HandleDataChange(long reason)
{
    // Once the message is up, further edits only refresh the selection rectangle, so a run of
    // typing does not collect codons each time.
    if (!IsVisible() || (reason == ChangeCode::kContents && stale_)) {
        (void)ComputeSelectionRect(&selection_);
        return;
    }
    if (reason == ChangeCode::kContents) {
        Prepare();
        (void)ComputeSelectionRect(&selection_);
        LongRect frame;
        GetFrame(&frame);
        Rect drawn;
        FrameToDrawingRect(&frame, &drawn);
        // The bottom 3 pixels are spared, as they hold the two border lines that Draw puts 1 and 3
        // pixels above the edge.
        drawn.bottom = SInt16(drawn.bottom - 3);
        EraseRect(&drawn);
        TextFont(kFontIDGeneva);
        TextSize(9);
        const std::string message = "Map to be recomputed\xC9"; // the ellipsis in Mac OS Roman
        MoveTo(SInt16((drawn.left + drawn.right - StringTextWidth(message)) / 2), SInt16((drawn.top + drawn.bottom) / 2));
        DrawStringText(message);
        stale_ = true;
        InvalidateFrame();
    } else if (reason == ChangeCode::kSelection) {
        // selection_ must still hold the old rectangle for the first call, so it is recomputed
        // only between the two.
        Prepare();
        HighlightSelection(); // the old highlight off
        (void)ComputeSelectionRect(&selection_);
        HighlightSelection();
    }
}

void CSSCodonPane::OnSourceChanged(CCollaborator* source, long reason, void* info)
{
    // Only the sequence's own notices are handled here; those from other sources go on to the base
    // class.
    if (source == &item_->Windows()) {
        HandleDataChange(reason);
        return;
    }
    CPane::OnSourceChanged(source, reason, info);
}

void CSSCodonPane::HandleClick(Point drawingPoint, EventModifiers modifiers, UInt32 when)
{
    (void)when;
    if (!(flags_ & kMapShown) || !PtInRect(drawingPoint, &mapArea_))
        return;
    for (int frame = 1; frame <= 3; ++frame) {
        Rect row = rows_[std::size_t(frame - 1)];
        row.left = SInt16(row.left - 1);
        row.right = SInt16(row.right + 1);
        if (!PtInRect(drawingPoint, &row))
            continue;
        const std::int32_t length = item_->GetData()->GetLength(false);
        const std::int32_t position = MapPixelsToData(mapArea_, Extent(), drawingPoint).h;
        // start and end are not const because Shift may widen them below.
        auto [start, end] = OrfAround(item_->CollectCodons(frame), position, length);
        std::int32_t selectionStart = 0, selectionEnd = 0;
        item_->GetSelection(selectionStart, selectionEnd);
        // Joining covers everything from the smaller start to the larger end, including bases
        // between the two ranges; an empty selection is not joined, as its position would wrongly
        // stretch the result.
        if ((modifiers & shiftKey) && selectionStart != selectionEnd) {
            start = std::min(start, selectionStart);
            end = std::max(end, selectionEnd);
        }
        item_->SetSelection(start, end);
        if (modifiers & optionKey) {
            HandleCommand(cmdHideTranslation);
            // The frame follows from the final start, after any Shift join, not from the row
            // clicked: start 39 gives command 11302, start 40 gives 11303.
            HandleCommand(cmdTranslateFrame1 + start % 3);
        }
        // The owner's views follow the selection notice SetSelection broadcast.
        return;
    }
}
