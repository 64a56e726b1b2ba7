/*
 * Counts the pages a set of layouts needs and draws one of them at a time into the current port.
 * CountPages fits the layouts to the content rectangle and takes the largest page counts that
 * their elements ask for; PrintPage fits them again, picks the layout for a column and row, and
 * turns these into a pixel offset within each pane. Both go through the same shrunk placements and
 * break units, so a change to one side only would make pages repeat or skip parts of a pane.
 * StartPrinting and FinishPrinting must come in pairs around a job, because they keep the
 * process-wide count that PrintingInProgress reads.
 */
#include "Main/Reports/PrintLayout.h"

#include "Main/Framework/CPane.h"
#include "Main/Framework/CPanorama.h"
#include "Main/Framework/CPrinter.h"
#include "Main/UIExtensions/CHXStaticText.h"
#include "Main/UIExtensions/CScrollingCells.h"
#include "Main/UIExtensions/SmarterPrinter.h"
#include "Platform/UI/Canvas.h"
#include "Platform/UI/Quickdraw.h"

#include <algorithm>

void PaneScales(const CPane* pane, SInt16* h, SInt16* v)
{
    *h = *v = 1;
    // A pane that is no panorama keeps 1 and 1. The lower bound matters because callers divide by
    // these values.
    if (auto* panorama = dynamic_cast<CPanorama*>(const_cast<CPane*>(pane)))
        panorama->GetScales(h, v);
    *h = std::max<SInt16>(*h, 1);
    *v = std::max<SInt16>(*v, 1);
}

// Draws the pane's area whose top-left in pane pixels is (h, v) into dest of the current port.
// The pane draws where it sits in its window, so its drawing is recorded in a port of its own
// and played back into the place the layout gives it.
void PrintPaneArea(CPane* pane, std::int32_t h, std::int32_t v, const Rect& dest)
{
    // The order of the tests decides: a pane that lays itself out for the page is asked first,
    // then a static text, and only what is left goes through the recording below.
    if (auto* paged = dynamic_cast<CPageRegionPane*>(pane)) {
        paged->DrawPageRegion(dest, h, v);
        return;
    }
    if (auto* text = dynamic_cast<CHXStaticText*>(pane)) {
        // LongRect runs top, left, bottom, right, so v comes before h; the size is that of dest,
        // so nothing is scaled.
        text->DrawPageArea(dest.left, dest.top, LongRect{v, h, v + (dest.bottom - dest.top), h + (dest.right - dest.left)});
        return;
    }
    DrawPaneAreaOnPage(pane, h, v, dest);
}

// Works out which area of the pane belongs on the page, in one of three ways depending on how the
// pane scrolls, records it as a picture and plays that into dest. The area has the width and
// height of dest.
void DrawPaneAreaOnPage(CPane* pane, std::int32_t h, std::int32_t v, const Rect& dest)
{
    GrafPtr printPort;
    GetPort(&printPort);
    // Everything up to the playback happens in a port of its own: scrolling a panorama to the
    // page's part prepares it (and may draw what it uncovers) in the current port, which on the
    // page would replace the element's clip and draw at the pane's window place (over the header
    // strip above the view, say).
    Platform::RecordingCanvas discarded;
    GrafPort scratch;
    OpenPort(&scratch);
    // Whatever the pane draws while it is being scrolled lands in this canvas and never reaches
    // the page.
    scratch.canvas = &discarded;
    const std::int32_t width = dest.right - dest.left, height = dest.bottom - dest.top;
    LongRect area;
    if (auto* cells = dynamic_cast<CScrollingCells*>(pane); cells && cells->PrintsByWholeCells()) {
        // A cell pane scrolls by whole cells and never slides its frame: the page's part starts
        // at the cell under the offset and is drawn from the frame's top-left. Taken as a
        // panorama, the offset in pixels was read as a count of cells, so every page after the
        // first showed rows far below the pane's end, and came out empty.
        SInt16 cellWidth = 1, cellHeight = 1;
        cells->GetUnitSize(&cellWidth, &cellHeight);
        LongRect bounds{};
        cells->GetCellBounds(&bounds);
        // The position counts cells from the top-left of the cell bounds: with cells 16 high, v =
        // 480 gives the row 30 below bounds.top.
        LongPoint position{bounds.top + v / std::max<SInt16>(cellHeight, 1), bounds.left + h / std::max<SInt16>(cellWidth, 1)};
        cells->ScrollTo(&position, false);
        // Set again so that the steps below do not depend on which port ScrollTo left current.
        SetPort(&scratch);
        LongRect frame;
        pane->GetFrame(&frame);
        area = LongRect{frame.top, frame.left, frame.top + height, frame.left + width};
    } else if (auto* panorama = dynamic_cast<CPanorama*>(pane)) {
        SInt16 hScale, vScale;
        PaneScales(pane, &hScale, &vScale);
        // The position is in scale units while the area below stays in pixels: v = 450 with a
        // scale of 15 scrolls to 30.
        LongPoint position{v / vScale, h / hScale};
        panorama->ScrollTo(&position, false);
        SetPort(&scratch);
        area = LongRect{v, h, v + height, h + width};
    } else {
        LongRect frame;
        pane->GetFrame(&frame);
        // A plain pane cannot be scrolled, so the offset moves the area inside its frame instead.
        area = LongRect{frame.top + v, frame.left + h, frame.top + v + height, frame.left + h + width};
    }
    Rect windowArea;
    pane->FrameToWindowRect(&area, &windowArea);

    // The scratch port has been current since OpenPort, so the page's port has to be handed over
    // here; the picture is then played into the port that is current after this call.
    PicHandle picture = pane->RecordPageArea(windowArea, scratch, printPort);
    if (picture) {
        DrawPicture(picture, &dest);
        KillPicture(picture);
    }
}

namespace {

// Print jobs of layout sets between their start and their end.
int gLayoutJobs = 0;

// The units a pane's pages break at: its own page-break units, else its scales.
void PageUnits(const CPane* pane, SInt16* h, SInt16* v)
{
    // The first kind that matches wins, and each branch keeps the units at 1 or more. Shrinking,
    // counting and offsets all take their units from here, which is what keeps page breaks on
    // whole rows, cells or lines.
    if (const auto* units = dynamic_cast<const CPageBreakUnits*>(pane)) {
        units->GetPageBreakUnits(h, v);
        *h = std::max<SInt16>(*h, 1);
        *v = std::max<SInt16>(*v, 1);
        return;
    }
    // A grid of cells printed by whole cells breaks between its rows and columns.
    if (auto* cells = dynamic_cast<CScrollingCells*>(const_cast<CPane*>(pane)); cells && cells->PrintsByWholeCells()) {
        cells->GetUnitSize(h, v);
        *h = std::max<SInt16>(*h, 1);
        *v = std::max<SInt16>(*v, 1);
        return;
    }
    // A text's pages break between its lines.
    if (auto* text = dynamic_cast<CHXStaticText*>(const_cast<CPane*>(pane))) {
        text->GetScrollStep(h, v);
        *h = std::max<SInt16>(*h, 1);
        *v = std::max<SInt16>(*v, 1);
        return;
    }
    PaneScales(pane, h, v);
}

// Works on a copy, so the stored placement stays unshrunk. SetRect moves that one by differences,
// and shrinking it in place would add up from page to page.
Rect ShrunkPlacement(const CLayoutElement& element)
{
    SInt16 h, v;
    PageUnits(element.pane, &h, &v);
    return ShrinkToScaleUnits(element.placement, h, v);
}

// delta holds how far each edge of the layout's frame moved. Say left moves by 10 and right by
// 310: an element from 20 to 60 goes to 30..70 with code 0, to 330..370 with code 1, and stretches
// to 30..370 with code 5. Vertically 2 follows the top, 3 the bottom and 5 both; other codes leave
// the element where it is on that axis.
void MoveBySizing(Rect* r, std::int32_t hSizing, std::int32_t vSizing, const Rect& delta)
{
    switch (hSizing) {
    case 0: OffsetRect(r, delta.left, 0); break;
    case 1: OffsetRect(r, delta.right, 0); break;
    case 5:
        r->left = SInt16(r->left + delta.left);
        r->right = SInt16(r->right + delta.right);
        break;
    default: break;
    }
    switch (vSizing) {
    case 2: OffsetRect(r, 0, delta.top); break;
    case 3: OffsetRect(r, 0, delta.bottom); break;
    case 5:
        r->top = SInt16(r->top + delta.top);
        r->bottom = SInt16(r->bottom + delta.bottom);
        break;
    default: break;
    }
}

} // namespace

// Takes the remainder off both sides: a width of 107 with a unit of 10 has 7 to lose, so left
// moves in by 3 and right by 4, leaving 100. An axis shorter than one unit is left alone, since it
// would shrink to nothing.
Rect ShrinkToScaleUnits(const Rect& rect, SInt16 hUnit, SInt16 vUnit)
{
    Rect r = rect;
    const int w = r.right - r.left, h = r.bottom - r.top;
    if (hUnit > 0 && w >= hUnit) {
        r.left = SInt16(r.left + (w % hUnit) / 2);
        r.right = SInt16(r.right - (w % hUnit + 1) / 2);
    }
    if (vUnit > 0 && h >= vUnit) {
        r.top = SInt16(r.top + (h % vUnit) / 2);
        r.bottom = SInt16(r.bottom - (h % vUnit + 1) / 2);
    }
    return r;
}

// Two signs of a running job are checked: a layout set between its start and finish, and a listed
// printer that has a session. The list counts from 1.
bool PrintingInProgress()
{
    if (gLayoutJobs > 0)
        return true;
    if (gPrinterList)
        for (long i = 1; i <= gPrinterList->GetCount(); ++i)
            if (CSmarterPrinter* printer = gPrinterList->GetItem(i); printer && printer->GetSession())
                return true;
    return false;
}

// ---- page layout

void CPageLayout::Init(SInt16 width, SInt16 height)
{
    // Rect runs top, left, bottom, right, hence height before width.
    rect_ = Rect{0, 0, height, width};
    elements_.clear();
}

// The placement is relative to the frame the layout has at this moment, because later calls of
// SetRect only add differences. If a pane is placed twice in one layout, FindPane finds the first
// element, and counting and offsets go by its size for both.
void CPageLayout::AddPaneElement(CPane* pane, const Rect& placement, std::int32_t hSizing, bool splitAcross,
                                 std::int32_t vSizing, bool splitDown)
{
    auto element = std::make_unique<CLayoutElement>();
    element->layout = this;
    element->pane = pane;
    element->placement = placement;
    element->hSizing = hSizing;
    element->vSizing = vSizing;
    element->splitAcross = splitAcross;
    element->splitDown = splitDown;
    elements_.push_back(std::move(element));
}

// Setting the same rectangle again gives differences of zero and moves nothing. That is why
// CountPages and PrintPage can both apply it, and why a layout that serves as both first and other
// can be visited twice.
void CPageLayout::SetRect(const Rect& rect)
{
    const Rect delta{SInt16(rect.top - rect_.top), SInt16(rect.left - rect_.left), SInt16(rect.bottom - rect_.bottom),
                     SInt16(rect.right - rect_.right)};
    rect_ = rect;
    for (auto& element : elements_)
        MoveBySizing(&element->placement, element->hSizing, element->vSizing, delta);
}

const CLayoutElement* CPageLayout::FindPane(const CPane* pane) const
{
    for (const auto& element : elements_)
        if (element->pane == pane)
            return element.get();
    return nullptr;
}

// ---- layout set

void CPrintLayoutSet::Init(std::int32_t kind)
{
    Clear();
    kind_ = kind;
}

void CPrintLayoutSet::SetLayout(std::int16_t which, CPageLayout* layout)
{
    CPageLayout** slot = which == 0 ? &first_ : which == 1 ? &other_ : nullptr;
    if (!slot || *slot == layout)
        return;
    // The slot is filled before the test, so the old layout is deleted only when neither slot
    // holds it any more. Passing null empties a slot under the same rule.
    CPageLayout* old = *slot;
    *slot = layout;
    if (old && old != first_ && old != other_)
        delete old;
}

void CPrintLayoutSet::Clear()
{
    // One object may sit in both slots; dropping the second pointer first prevents a double
    // delete.
    if (other_ == first_)
        other_ = nullptr;
    delete first_;
    delete other_;
    first_ = other_ = nullptr;
}

void CPrintLayoutSet::ApplyRect(const Rect& rect)
{
    if (first_)
        first_->SetRect(rect);
    if (other_)
        other_->SetRect(rect);
}

// Kinds 1 and 2 give the other layout to columns 2, 4, 6, kind 3 to columns 3, 5, 7, kind 4 to all
// columns but the first, and the remaining kinds to none. Counting and offsets must share this
// rule, as both add up the widths of the columns.
bool CPrintLayoutSet::columnUsesOther(std::int32_t column) const
{
    switch (kind_) {
    case 1:
    case 2: return column % 2 == 0;
    case 3: return column % 2 == 1 && column != 1;
    case 4: return column != 1;
    default: return false;
    }
}

bool CPrintLayoutSet::UsesOtherLayout(SInt16 column, SInt16 row, SInt16 across, bool* alternate) const
{
    bool other = false, alt = false;
    switch (kind_) {
    case 1:
    case 2:
        other = alt = column % 2 == 0;
        break;
    case 3: {
        // With a single page across, the pages alternate down the rows instead. Row 1 then has the
        // alternate side but keeps the first layout; row 3 has the alternate side and the other
        // layout.
        const int n = across == 1 ? row : column;
        alt = n % 2 == 1;
        other = alt && n != 1;
        break;
    }
    case 4: other = column != 1; break;
    default: break;
    }
    if (alternate)
        *alternate = alt;
    return other;
}

void CPrintLayoutSet::elementPages(const CPane* pane, std::int32_t* across, std::int32_t* down) const
{
    const CLayoutElement* inFirst = first_ ? first_->FindPane(pane) : nullptr;
    const CLayoutElement* inOther = other_ ? other_->FindPane(pane) : nullptr;
    std::int32_t w1 = 0, h1 = 0, w2 = 0, h2 = 0;
    if (inFirst) {
        const Rect r = ShrunkPlacement(*inFirst);
        w1 = r.right - r.left;
        h1 = r.bottom - r.top;
    }
    // The height of the first layout holds unless the pane is also in the other one, whose height
    // then wins. elementOffsets makes the same choice.
    h2 = h1;
    if (inOther) {
        const Rect r = ShrunkPlacement(*inOther);
        w2 = r.right - r.left;
        h2 = r.bottom - r.top;
    }
    // For a pane in both layouts, the split flags and the page it is measured for come from the
    // first one.
    const CLayoutElement* element = inFirst ? inFirst : inOther;
    *across = *down = 1;
    if (!element || (w1 == 0 && w2 == 0))
        return;
    SInt16 hUnit, vUnit;
    PageUnits(pane, &hUnit, &vUnit);
    std::int32_t width = 0, height = 0;
    if (auto* paged = dynamic_cast<CPageRegionPane*>(const_cast<CPane*>(pane)))
        paged->GetPageExtent(ShrunkPlacement(*element), &width, &height);
    else
        const_cast<CPane*>(pane)->GetPixelExtent(&width, &height);
    std::int32_t f = 0, o = 0;
    // Adds columns until their widths, in whole units, reach one unit more than the pane's. For a
    // pane 1000 wide with placements of 300 and a unit of 10, three columns give 90 and four give
    // 120 against the 101 wanted, so it takes 4 pages.
    for (std::int32_t i = 1;; ++i) {
        (columnUsesOther(i) ? o : f) += 1;
        if ((f * w1 + o * w2) / hUnit >= width / hUnit + 1)
            break;
        if (f * w1 + o * w2 <= 0 && i > 1)
            break; // a width that never grows would never end
    }
    *across = f + o;
    // A placement smaller than one unit of the pane has no height to divide by.
    *down = h2 > 0 ? height / h2 + 1 : 1;
    // A pane that does not continue on an axis counts as one page there, however large it is.
    if (!element->splitAcross)
        *across = 1;
    if (!element->splitDown)
        *down = 1;
}

long CPrintLayoutSet::CountPages(const Rect& content, SInt16* across, SInt16* down)
{
    // The placements must have their size for this content before they are measured.
    ApplyRect(content);
    // The element that needs most pages on an axis decides for the whole set; a set without
    // elements gives 0 pages.
    std::int32_t mostAcross = 0, mostDown = 0;
    for (CPageLayout* layout : {first_, other_}) {
        if (!layout)
            continue;
        for (const auto& element : layout->Elements()) {
            std::int32_t a, d;
            elementPages(element->pane, &a, &d);
            mostAcross = std::max(mostAcross, a);
            mostDown = std::max(mostDown, d);
        }
    }
    *across = SInt16(std::min<std::int32_t>(mostAcross, 32767));
    *down = SInt16(std::min<std::int32_t>(mostDown, 32767));
    return long(*across) * long(*down);
}

void CPrintLayoutSet::StartPrinting(SInt16* first, SInt16* last)
{
    // Raised before the panes are prepared, so printing already counts as in progress for them.
    // Without the matching FinishPrinting, PrintingInProgress would stay true.
    ++gLayoutJobs;
    // A shared layout is visited once, so that each element's pane is prepared and finished once.
    // The panes get the same first and last in turn, and a later one sees what an earlier one left
    // there.
    for (CPageLayout* layout : {first_, other_ != first_ ? other_ : nullptr})
        if (layout)
            for (const auto& element : layout->Elements())
                if (element->pane)
                    element->pane->PreparePrinting(first, last);
}

void CPrintLayoutSet::FinishPrinting()
{
    if (gLayoutJobs > 0)
        --gLayoutJobs;
    for (CPageLayout* layout : {first_, other_ != first_ ? other_ : nullptr})
        if (layout)
            for (const auto& element : layout->Elements())
                if (element->pane)
                    element->pane->FinishPrinting();
}

// The offset is the size of the pages before this one, rounded down to whole units. In column 3
// after one first page 300 wide and one other page 280 wide, with a unit of 20, h is 580; in row 3
// with a height of 600, v is 1200. An element that is not split keeps offset 0 and so repeats its
// beginning on each page.
void CPrintLayoutSet::elementOffsets(const CLayoutElement& element, SInt16 column, SInt16 row, std::int32_t* h,
                                     std::int32_t* v) const
{
    const CLayoutElement* inFirst = first_ ? first_->FindPane(element.pane) : nullptr;
    const CLayoutElement* inOther = other_ ? other_->FindPane(element.pane) : nullptr;
    std::int32_t w1 = 0, w2 = 0, height = 0;
    if (inFirst) {
        const Rect r = ShrunkPlacement(*inFirst);
        w1 = r.right - r.left;
        height = r.bottom - r.top;
    }
    if (inOther) {
        const Rect r = ShrunkPlacement(*inOther);
        w2 = r.right - r.left;
        height = r.bottom - r.top;
    }
    std::int32_t f = 0, o = 0;
    for (std::int32_t i = 1; i < column; ++i)
        (columnUsesOther(i) ? o : f) += 1;
    SInt16 hUnit, vUnit;
    PageUnits(element.pane, &hUnit, &vUnit);
    *h = element.splitAcross ? (f * w1 + o * w2) / hUnit * hUnit : 0;
    *v = element.splitDown ? (row - 1) * height / vUnit * vUnit : 0;
}

void CPrintLayoutSet::PrintPage(SInt16 column, SInt16 row, SInt16 across, const Rect& content)
{
    ApplyRect(content);
    CPageLayout* layout = first_;
    // A page meant for the other layout falls back to the first one when there is no other.
    if (UsesOtherLayout(column, row, across, nullptr) && other_)
        layout = other_;
    if (!layout)
        return;
    GrafPtr port;
    GetPort(&port);
    if (!port)
        return;
    for (const auto& element : layout->Elements()) {
        if (!element->pane)
            continue;
        const Rect placement = ShrunkPlacement(*element);
        // The port's origin and clip as they were, put back after each element.
        const Point savedOrigin{port->portRect.top, port->portRect.left};
        RgnHandle savedClip = NewRgn();
        GetClip(savedClip);
        std::int32_t h, v;
        elementOffsets(*element, column, row, &h, &v);
        // Placements are in page coordinates, so with the origin at (0, 0) they serve directly as
        // clip and as destination.
        SetOrigin(0, 0);
        ClipRect(&placement);
        auto restore = [&] {
            SetOrigin(savedOrigin.h, savedOrigin.v);
            SetClip(savedClip);
            DisposeRgn(savedClip);
        };
        // A pane that throws must not leave its origin and clip in the port or leak the saved
        // region, so both ways out run restore.
        try {
            PrintPaneArea(element->pane, h, v, placement);
        } catch (...) {
            restore();
            throw;
        }
        restore();
    }
}
