// The restriction map pane, its refresh chore and its options dialog (see the header).
#include "Main/Restriction/CLinearRPane.h"

#include "Main/ContigModel/BaseRangeClipboard.h"
#include "Main/ContigModel/CDataToUIInterface.h"
#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/ContigModel/CPersistentAlignmentData.h"
#include "Main/ContigModel/CursorAnimator.h"
#include "Main/ProjectRecords/CDBAlignment.h"
#include "Main/Framework/CClipboard.h"
#include "Main/Framework/CPrinter.h"
#include "Main/Framework/FrameworkUtilities.h"
#include "Main/Restriction/CRestEnzMgr.h"
#include "Main/Restriction/CRestSiteList.h"
#include "Main/UIExtensions/Alerts.h"
#include "Main/UIExtensions/ColorIndexes.h"
#include "Main/UIExtensions/ValueControls.h"
#include "Main/UIExtensions/WindowPlacement.h"
#include "Main/Variance/RangeLists/RangeList.h"
#include "Platform/Events.h"
#include "Platform/PascalStrings.h"
#include "Platform/Resources.h"
#include "Platform/UI/Quickdraw.h"
#include "Platform/UI/TextEdit.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr std::int16_t kMessageList = 2200;
constexpr std::uint16_t kShiftKeyCode = 56;
constexpr RGBColor kBlack{0, 0, 0};

// Maps a base position to a pixel between left and right: position 2500 of 10000 on a bar from 10
// to 510 gives 10 + 125 = 135. A length of zero counts as 1, so an empty item does not divide by
// zero. The fraction is cut off, not rounded.
std::int16_t Scale(std::int16_t left, std::int16_t right, std::int64_t position, std::int32_t length)
{
    return Clamp16(left + std::int64_t(double(right - left) * double(position) / double(std::max(1, length))));
}

// A null area stands for "everything", which is how a printed page is drawn. Rectangles that only
// share an edge do not meet.
bool Meets(const Rect& a, const Rect* area)
{
    return !area || (a.left < area->right && area->left < a.right && a.top < area->bottom && area->top < a.bottom);
}

// Draws at most 255 characters. PaneMeasure::Width has the same limit, so a long text is measured
// as it is drawn.
void DrawString(const std::string& text)
{
    DrawText(text.data(), 0, SInt16(std::min<std::size_t>(text.size(), 255)));
}

// The current port comes back when the layout or the constructor has drawn into the pane's.
struct PortKeeper {
    GrafPtr port = nullptr;
    PortKeeper() { GetPort(&port); }
    ~PortKeeper() { SetPort(port); }
    PortKeeper(const PortKeeper&) = delete;
    PortKeeper& operator=(const PortKeeper&) = delete;
};

// An empty first rectangle is dropped, so that a rectangle not yet filled in does not stretch the
// result to the origin. The second one is taken as it comes.
Rect Union(const Rect& a, const Rect& b)
{
    if (a.right <= a.left || a.bottom <= a.top)
        return b;
    return Rect{std::min(a.top, b.top), std::min(a.left, b.left), std::max(a.bottom, b.bottom), std::max(a.right, b.right)};
}

// String lists count from 1, which leaves 0 free for MessageIndex to mean "no message".
std::string MessageText(std::int16_t index)
{
    Str255 text{};
    GetIndString(text, kMessageList, index);
    return PascalToString(text);
}

} // namespace

// Text measured in the pane's font on the current port.
class CLinearRPane::PaneMeasure final : public TextMeasure {
public:
    explicit PaneMeasure(std::int16_t lineHeight) : fLineHeight(lineHeight) {}
    // The answer depends on the font the current port has at that moment, so LayoutMap calls
    // Prepare and SetPaneFont before it measures anything.
    std::int16_t Width(const std::string& text) const override
    {
        return TextWidth(text.data(), 0, SInt16(std::min<std::size_t>(text.size(), 255)));
    }
    std::int16_t LineHeight() const override { return fLineHeight; }

private:
    std::int16_t fLineHeight;
};

CLinearRPane::CLinearRPane(CView* enclosure, CBureaucrat* supervisor, SInt16 width, SInt16 height, std::int32_t h,
                           std::int32_t v, std::int32_t hSizing, std::int32_t vSizing, CPersistentAlignment* item,
                           std::int32_t style, CRestEnzMgr& manager)
    : CPanorama(enclosure, supervisor, width, height, h, v, hSizing, vSizing),
      fItem(HXCounted<CPersistentAlignment>::Share(item)), fManager(manager), fStyle(style)
{
    SetAcceptsClicks(true);
    // Times 10 when the system has it, else the application font at 9; bold either way.
    Str255 times;
    StringToPascal("Times", times);
    SInt16 number = 0;
    GetFNum(times, &number);
    fFontNumber = number != 0 ? number : SInt16(1);
    fFontSize = number != 0 ? SInt16(10) : SInt16(9);
    PortKeeper saved;
    SetPaneFont();
    FontInfo info{};
    GetFontInfo(&info);
    fLineHeight = std::int16_t(info.ascent + info.descent + info.leading);
    fDescent = info.descent;
    // Neither kSitesComputed nor kLaidOut is set, so no sites are searched here: the first Draw
    // finds both missing and queues the chore that does the work.
    fFlags = kShowSummary | kFitWidth | kLabelsStale;
    if (fItem)
        fItem->Windows().Subscribe(this);
    // 15 is 1 + 2 + 4 + 8, the bits of the four cutter classes that the options dialog shows, so a
    // new map starts with all of them on.
    fSiteList = std::make_unique<CRestSiteList>(item, 15, manager);
    InvalidateFrame();
}

// A queued chore can outlive the pane, so it is told to forget it; the chore checks for a null
// pane both when it performs and when it is destroyed.
CLinearRPane::~CLinearRPane()
{
    if (fPendingChore)
        fPendingChore->Forget();
    if (fItem)
        fItem->Windows().Unsubscribe(this);
}

// Fonts belong to the port and not to the pane, so this is called again before measuring or
// drawing labels and after the summary, which changes face and size.
void CLinearRPane::SetPaneFont() const
{
    if (fFlags & kSingleHighlight) {
        TextFont(3);
        TextSize(9);
        TextFace(normal);
        return;
    }
    TextFont(fFontNumber);
    TextSize(fFontSize);
    TextFace(bold);
}

// Labels must be made again because SetPaneFont now picks another font and LayoutMap treats the
// rows differently. A negative column width is stored as 0, which makes LayoutMap work the width
// out from the enzyme names.
void CLinearRPane::SetSingleHighlight(std::function<void(const std::string&)> siteListener, std::int16_t nameColumnWidth)
{
    fFlags |= kSingleHighlight | kLabelsStale;
    SetFlag(kLaidOut, false);
    fSiteListener = std::move(siteListener);
    fNameColumnWidth = std::max<std::int16_t>(0, nameColumnWidth);
    InvalidateFrame();
}

// Reports how much the frame would have to grow or shrink to show the whole map. A map that fits
// its width asks for 30000, as wide as it can get; a fixed one asks for its chosen width plus 30,
// so 720 in a frame of 600 gives 150. The cap of 30000 keeps the differences within 16 bits for
// ordinary frames. Each pointer may be null, and the digest view refuses both directions.
bool CLinearRPane::GetZoomDelta(bool* hasH, SInt16* dh, bool* hasV, SInt16* dv)
{
    if (fFlags & kSingleHighlight) {
        if (hasH)
            *hasH = false;
        if (hasV)
            *hasV = false;
        return false;
    }
    LongRect frame{}, bounds{};
    GetFrame(&frame);
    GetBounds(&bounds);
    const std::int32_t height = std::min<std::int32_t>(bounds.bottom - bounds.top + 1, 30000);
    const std::int32_t width = (fFlags & kFitWidth) ? 30000 : std::min<std::int32_t>(fChosenWidth + 30, 30000);
    if (hasH)
        *hasH = true;
    if (hasV)
        *hasV = true;
    if (dh)
        *dh = Clamp16(width - (frame.right - frame.left));
    if (dv)
        *dv = Clamp16(height - (frame.bottom - frame.top));
    return true;
}

// Forgets the choice without calling the site listener, so the listener's owner can call it
// without being called back.
void CLinearRPane::ClearCurrentEnzyme()
{
    if (fCurrentEnzyme.empty())
        return;
    fCurrentEnzyme.clear();
    InvalidateFrame();
}

// Style and flags are set directly and not through SetMapStyle, which would lay the map out at
// once with the wrong font and name column. SetSingleHighlight comes last because it drops the old
// layout and asks for the redraw.
void CLinearRPane::MakeDigestView(std::function<void(const std::string&)> siteListener)
{
    fStyle = 1;
    fFlags |= kShowSummary | kShowFragments;
    SetSingleHighlight(std::move(siteListener), kDigestNameColumn);
}

std::int32_t CLinearRPane::SequenceLength() const
{
    return fItem ? fItem->GetData()->GetLength(false) : 0;
}

// On a circular item the index is wrapped into the circle first; the second addition and remainder
// deal with negative indexes, so in a circle of 5000 the index -3 becomes 4997 and 5000 becomes 0.
// The circle's length is captured when the function is made, so it should be fetched again after
// the item changes.
PositionText CLinearRPane::ItemPositionText() const
{
    const std::int32_t circular = fItem ? fItem->GetData()->GetCircularLength() : 0;
    return [circular](std::int32_t baseIndex, bool withSeparators) {
        std::int32_t index = baseIndex;
        if (circular > 0)
            index = ((index % circular) + circular) % circular;
        return PlainPositionText(index, withSeparators);
    };
}

MapLabelOptions CLinearRPane::LabelOptions(bool withNames) const
{
    MapLabelOptions options;
    options.withNames = withNames;
    options.fragmentMode = (fFlags & kShowFragments) != 0;
    options.textListStyle = fStyle == 2;
    options.sequenceLength = SequenceLength();
    return options;
}

// Returns 0 while sites or layout are still missing, since the flags tested below mean nothing
// until then. A map that is too large is reported before an interrupted search, with a message for
// each style.
std::int16_t CLinearRPane::MessageIndex() const
{
    if ((fFlags & (kLaidOut | kSitesComputed)) != (kLaidOut | kSitesComputed))
        return 0;
    if (fFlags & kTooLarge)
        return fStyle == 0 ? 4 : fStyle == 1 ? 6 : 5;
    return fSiteList->Aborted() ? 3 : 0;
}

// The too-large flag goes first, because LayoutMap turns back at once for style 0 while it is set.
// The sites count as computed even when the user stopped the search; MessageIndex then picks the
// message for that, and the search is not started over by the next Draw.
void CLinearRPane::RecalculateMap()
{
    SetFlag(kTooLarge, false);
    (void)fSiteList->Recompute();
    fFlags |= kSitesComputed | kLabelsStale;
    SetFlag(kLaidOut, false);
    LayoutMap();
    InvalidateFrame();
}

// Works from the cuts outwards: labels and bars, then the margins, the summary and the feature
// track below them, then the bounds and the scroll position. Bars start at y 0 and labels and
// further rows are stacked upwards, so most coordinates are negative. kLaidOut is set at the very
// end, so a layout that throws is not taken for a finished one. Nothing happens before the first
// Draw has set kDrawnOnce.
void CLinearRPane::LayoutMap()
{
    if (!(fFlags & kDrawnOnce) || (fStyle == 0 && (fFlags & kTooLarge)))
        return;
    // Its destructor brings the arrow back on every way out of the function, an exception
    // included.
    struct ArrowAfter {
        ~ArrowAfter() { CursorAnimator::ShowArrow(); }
    } arrow;
    (void)CursorAnimator::LoadAnimation(500, 60);
    LongRect frame;
    GetFrame(&frame);
    fMapWidth = (fFlags & kFitWidth) ? std::int16_t(frame.right - frame.left) : fChosenWidth;
    LongRect empty{0, 0, 0, 0};
    SetBounds(&empty);
    LongPoint origin{0, 0};
    ScrollTo(&origin, false);
    PortKeeper saved;
    Prepare();
    SetPaneFont();
    const PaneMeasure measure(fLineHeight);
    const PositionText positionText = ItemPositionText();
    const auto& entries = fSiteList->Entries();
    // fRowLabels runs parallel to the site list's entries by index, so it is rebuilt when the
    // number of enzymes changes.
    if (fRowLabels.size() != entries.size())
        fRowLabels.assign(entries.size(), {});
    bool tooLarge = false;
    Rect bounds{};
    // The feature track spans the bar (style 0) or the enzyme rows (style 1) from left to right.
    Rect trackSpan{};
    if (fStyle == 0) {
        Rect bar{0, 10, 5, fMapWidth};
        fBarRect = bar;
        // The first pass uses the full width, just to learn how far the rightmost label sticks
        // out; the index -1 asks for one set of labels for all enzymes together. If the bar ends
        // at 600 and the labels reach 640, the bar is then cut to 1200 - 640 - 5 = 555 and the
        // labels are made again for it.
        const std::int16_t maxRight =
            MakeMapLabels(*fSiteList, fManager, -1, fLabels, bar, LabelOptions(true), measure, positionText, tooLarge);
        SetFlag(kLabelsStale, false);
        // The user can stop the work with Command-period; it is checked after each pass because
        // making the labels is the slow part.
        bool aborted = CommandPeriodPending();
        if (!aborted && !tooLarge) {
            // The bar shrinks so that the rightmost label ends inside the map's width.
            bar.right = Clamp16(2 * std::int32_t(bar.right) - maxRight - 5);
            fBarRect = bar;
            (void)MakeMapLabels(*fSiteList, fManager, -1, fLabels, bar, LabelOptions(true), measure, positionText, tooLarge);
            aborted = CommandPeriodPending();
            if (!aborted && !tooLarge)
                (void)StackMapLabels(fLabels, bar, fLabelBounds);
        }
        // A half-made set of labels would show some cuts and hide others, so none are kept. The
        // function still goes on to set bounds and kLaidOut.
        if (aborted || tooLarge)
            fLabels.clear();
        if (tooLarge)
            SetFlag(kTooLarge, true);
        bounds = Union(fBarRect, fLabelBounds);
        trackSpan = fBarRect;
    } else {
        SetFlag(kTooLarge, false);
        fLabels.clear();
        std::int32_t nameLeft = 0;
        // The bars must start right of the widest "name (count)" text, so the widths of the name,
        // the count and the punctuation are added up for each enzyme and the largest sum wins. The
        // bytes of a name are counted up to its array's size, since it may fill the array without
        // a closing zero.
        for (const RestSiteEntry& entry : entries) {
            const std::string name(entry.name, strnlen(entry.name, sizeof entry.name));
            const std::string count = std::to_string(entry.positions ? entry.positions->size() : 0);
            nameLeft = std::max<std::int32_t>(nameLeft, measure.Width(name) + measure.Width(count) + measure.Width(" ()  "));
        }
        nameLeft += 6;
        const bool singleHighlight = (fFlags & kSingleHighlight) != 0;
        if (singleHighlight && fNameColumnWidth > 0)
            nameLeft = fNameColumnWidth;
        Rect row{0, Clamp16(nameLeft), 5, Clamp16(fMapWidth - 15)};
        Rect text = row;
        trackSpan = row;
        // Collects the furthest right end over the rows, so that one right edge can be chosen for
        // the bars of every enzyme and a position has the same x in each row.
        std::int16_t maxRight = row.right;
        // Runs from the last enzyme to the first because rows are stacked upwards, which puts the
        // first enzyme on top. The test comes before the decrement, so the unsigned index does not
        // wrap below zero.
        for (std::size_t k = entries.size(); k-- > 0;) {
            // The digest view's rows go without labels: their cuts are only ticks on the bar.
            if (singleHighlight) {
                fRowLabels[k].clear();
                continue;
            }
            maxRight = std::max(maxRight, MakeMapLabels(*fSiteList, fManager, std::int32_t(k), fRowLabels[k], row,
                                                        LabelOptions(false), measure, positionText, tooLarge));
        }
        SetFlag(kLabelsStale, false);
        // The same shrinking as for the single bar: a right edge of 585 with labels reaching 610
        // becomes 1170 - 610 - 5 = 555.
        row.right = Clamp16(2 * std::int32_t(row.right) - maxRight - 5);
        bool first = true;
        for (std::size_t k = entries.size(); k-- > 0;) {
            // The rectangles are kept in the site list's own entries, where DrawMap and
            // SelectFragmentAt find them, hence the cast. Recomputing the sites therefore calls
            // for a new layout as well.
            RestSiteEntry& entry = const_cast<RestSiteEntry&>(entries[k]);
            std::int16_t top = row.top;
            std::int16_t baseline = row.bottom;
            if (fStyle == 2) {
                text.top = text.bottom;
                const std::string list = PositionListText(fRowLabels[k], (fFlags & kShowFragments) != 0, positionText);
                // Wrapped at the text's right edge, 12 pixels a line.
                std::int32_t lines = 1;
                std::int32_t h = text.left;
                // Pieces end after a comma or a plus sign, so a line breaks between positions. The
                // test h > text.left lets a piece wider than the column stand alone on its line
                // and not leave an empty line before it.
                for (std::size_t start = 0; start < list.size();) {
                    const std::size_t comma = list.find_first_of(",+", start);
                    const std::size_t end = comma == std::string::npos ? list.size() : comma + 1;
                    const std::int32_t width = measure.Width(list.substr(start, end - start));
                    if (h + width > text.right && h > text.left) {
                        ++lines;
                        h = text.left;
                    }
                    h += width;
                    start = end;
                }
                // The block grows upwards from its bottom edge: three lines ending at 5 put the
                // top at -31. The name's baseline is then set 12 below that top, beside the first
                // line.
                text.top = Clamp16(std::int32_t(text.bottom) - 12 * lines);
                entry.barRect = row;
                entry.rowRect = row;
                entry.textRect = text;
                bounds = first ? text : Union(bounds, text);
                top = text.top;
                baseline = Clamp16(text.top + 12);
            } else {
                if (row.bottom < row.top) {
                    SetFlag(kTooLarge, true);
                    break;
                }
                if (!singleHighlight)
                    (void)MakeMapLabels(*fSiteList, fManager, std::int32_t(k), fRowLabels[k], row, LabelOptions(false),
                                        measure, positionText, tooLarge);
                trackSpan = row;
                // The returned top is the upper edge of the row's highest label. It closes the
                // row's rectangle and decides where the next row goes, so rows with many labels
                // take more height.
                top = StackMapLabels(fRowLabels[k], row, fLabelBounds);
                entry.barRect = row;
                entry.rowRect = Rect{top, row.left, row.bottom, row.right};
                bounds = first ? entry.rowRect : Union(bounds, entry.rowRect);
            }
            first = false;
            MapLabel name;
            const std::string enzymeName(entry.name, strnlen(entry.name, sizeof entry.name));
            if (MakeNameLabel(enzymeName, entry.positions ? std::int32_t(entry.positions->size()) : 0, fManager, baseline,
                              measure, name))
                fLabels.push_back(name);
            // The next bar is 5 pixels high and ends 10 above this row's top: a top of -30 gives a
            // bar from -45 to -40.
            row = Rect{Clamp16(top - 15), row.left, Clamp16(top - 10), row.right};
            text.bottom = text.top;
            text.top = Clamp16(text.top - 10);
        }
    }
    bounds.top = Clamp16(bounds.top - 10);
    bounds.left = 0;
    bounds.right = fMapWidth;
    bounds.bottom = Clamp16(bounds.bottom + 10);
    if (fFlags & kShowSummary) {
        // The summary starts 35 pixels below the map. DrawSummary is called with drawing off, just
        // for its height, so the 10000 given as its top has no effect on the result.
        fSummaryTop = Clamp16(bounds.bottom + 35);
        bounds.bottom = Clamp16(bounds.bottom + 35 + DrawSummary(0, 10000, false));
    }
    if (fFlags & kTooLarge)
        bounds = Rect{0, 0, 100, 100};
    // Starts out empty and stays so for the text style, a map that is too large or an item without
    // features; DrawFeatureTrack draws nothing for an empty rectangle.
    fFeatureTrack = Rect{};
    if (fStyle != 2 && !(fFlags & kTooLarge)) {
        const FeatureRows& rows = GetFeatureRows();
        if (!rows.empty()) {
            // The track begins 10 pixels below everything else and takes 10 for each row, so three
            // rows add 40 to the height. It takes its left and right from the bars, which keeps
            // features in line with the cuts above them.
            const std::int16_t top = Clamp16(bounds.bottom + 10);
            fFeatureTrack = Rect{top, trackSpan.left, Clamp16(top + 10 * std::int64_t(rows.size())), trackSpan.right};
            bounds.bottom = fFeatureTrack.bottom;
        }
    }
    LongRect longBounds{bounds.top, bounds.left, bounds.bottom, bounds.right};
    SetBounds(&longBounds);
    // Normally the map opens at its top. In style 0 the bar lies below the stacked labels, so when
    // the frame is too low for both, the view moves down to the bar: with the bounds' top at -200,
    // the bar's bottom at 5 and a frame 100 high, v becomes 10 - 100 = -90.
    LongPoint position{bounds.top, bounds.left};
    if (fStyle == 0 && frame.bottom - frame.top < fBarRect.bottom + 5 - bounds.top)
        position.v = fBarRect.bottom + 5 - (frame.bottom - frame.top);
    ScrollTo(&position, false);
    SetFlag(kLaidOut, true);
}

// Lays out at once without waiting for the chore. The sites are kept, since the style changes how
// cuts are shown and not which there are.
void CLinearRPane::SetMapStyle(std::int32_t style)
{
    if (style == fStyle)
        return;
    fStyle = style;
    fFlags |= kLabelsStale;
    SetFlag(kLaidOut, false);
    LayoutMap();
    InvalidateFrame();
}

void CLinearRPane::ReadSelection(std::int32_t& start, std::int32_t& end) const
{
    start = end = 0;
    if (fItem)
        fItem->GetSelection(start, end);
}

// Measures and draws with the same loop, so the height LayoutMap reserves agrees with what is
// drawn later. The result is 15 for each line plus 15, so four lines take 75; it is 0 when the
// summary is switched off.
std::int16_t CLinearRPane::DrawSummary(std::int16_t left, std::int16_t top, bool draw) const
{
    if (!(fFlags & kShowSummary))
        return 0;
    const std::string text = SummaryText(*fSiteList, fManager, (fFlags & kShowFragments) != 0, fStyle);
    std::int16_t v = top;
    std::size_t start = 0;
    bool firstLines = true;
    std::int16_t lineCount = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\r', start);
        if (end == std::string::npos)
            end = text.size();
        const std::string line = text.substr(start, end - start);
        // Lines count as headings while they open the text; after the first other line, one that
        // begins with the same word is set as plain text.
        const bool heading = firstLines && (line.rfind("Mapping", 0) == 0 || line.rfind("Fragment", 0) == 0);
        if (heading) {
            TextFace(bold);
            TextSize(fFontSize);
        } else {
            firstLines = false;
            TextFace(normal);
            TextSize(9);
        }
        if (draw) {
            const std::int16_t width = TextWidth(line.data(), 0, SInt16(std::min<std::size_t>(line.size(), 255)));
            MoveTo(heading ? std::int16_t((fMapWidth - width) / 2) : std::int16_t(left + 10), v);
            DrawString(line);
        }
        v = std::int16_t(v + 15);
        ++lineCount;
        start = end + 1;
    }
    // The loop leaves its last face and size on the port, so the pane's font is put back for
    // whoever measures or draws next.
    SetPaneFont();
    return std::int16_t(15 * lineCount + 15);
}

// The tick reaches one pixel beyond the bar above and below, so it stays visible against the bar's
// frame.
void CLinearRPane::DrawCutTicks(const std::vector<std::int32_t>& positions, const Rect& bar) const
{
    const std::int32_t length = SequenceLength();
    for (const std::int32_t position : positions) {
        const std::int16_t x = Scale(bar.left, bar.right, position, length);
        MoveTo(x, std::int16_t(bar.bottom + 1));
        LineTo(x, std::int16_t(bar.top - 1));
    }
}

void CLinearRPane::DrawSelectionOnBar(const Rect& bar, std::int32_t start, std::int32_t end) const
{
    const std::int32_t length = SequenceLength();
    FrameRect(&bar);
    // Inverts the inside of the bar and leaves its frame alone. A selection with equal ends, or
    // one too short to cover a pixel, gives an empty rectangle and is not shown.
    const Rect selected{std::int16_t(bar.top + 1), Scale(bar.left, bar.right, start, length), std::int16_t(bar.bottom - 1),
                        Scale(bar.left, bar.right, end, length)};
    if (selected.right > selected.left && selected.bottom > selected.top)
        InvertRect(&selected);
}

void CLinearRPane::DrawLabels(const std::vector<MapLabel>& labels, const Rect* area)
{
    SetPaneFont();
    // Goes backwards so that the first label is drawn last and lies on top where labels overlap.
    // HandleClick searches forwards and so hits the one the user sees.
    for (std::size_t k = labels.size(); k-- > 0;) {
        const MapLabel& label = labels[k];
        if (area && (label.rect.top >= area->bottom || label.rect.bottom <= area->top || label.rect.left - 5 > area->right))
            continue;
        // A line runs from the cut on the bar to the middle of the label's left edge, ending in a
        // short level piece. It comes before the test of the label's own rectangle, because it can
        // cross the area while the text lies outside.
        if (label.kind == kCutLabel) {
            const std::int16_t middle = std::int16_t(label.rect.top + (label.rect.bottom - label.rect.top) / 2);
            MoveTo(label.anchor.h, label.anchor.v);
            LineTo(std::int16_t(label.rect.left - 2), middle);
            LineTo(std::int16_t(label.rect.left + 1), middle);
        }
        if (!Meets(label.rect, area))
            continue;
        // Clears the lines of other labels from behind the text.
        EraseRect(&label.rect);
        if ((fFlags & kSingleHighlight) && !fCurrentEnzyme.empty() && label.name == fCurrentEnzyme) {
            // The chosen enzyme: plain text moved right inside a blue frame drawn in grey.
            MoveTo(std::int16_t(label.rect.left + 2), std::int16_t(label.rect.bottom - fDescent));
            DrawString(label.text);
            Pattern gray{};
            PenPat(GetQDGlobalsGray(&gray));
            ForeColor(blueColor);
            FrameRect(&label.rect);
            // Pen and colour go back to normal here, or the labels that follow would be drawn in
            // blue.
            PenNormal();
            RGBForeColor(&kBlack);
            continue;
        }
        MoveTo(label.rect.left, std::int16_t(label.rect.bottom - fDescent));
        DrawString(label.text);
        // Selection marks belong to the screen and are left off the paper.
        if ((label.flags & kLabelSelected) && !IsPrinting())
            InvertRect(&label.rect);
    }
}

namespace {
// True from the first map pane prepared for a print job to the end of printing: the pane's width
// is set for the page once per job.
bool gMapPrintWidthAdjusted = false;
} // namespace

// The change of width is worked out for the first call of a job, while the frame still has its
// window size: a page of 550 and a frame of 700 give 550 - 10 - 700 = -160. On later calls the
// frame may already have the page's width, and measuring again would give the wrong difference to
// undo.
void CLinearRPane::DoPrint(CPrinter* printer, SInt16 pageWidth, SInt16 pageHeight)
{
    if (fFlags & kFitWidth) {
        if (!gMapPrintWidthAdjusted) {
            gMapPrintWidthAdjusted = true;
            LongRect frame{};
            GetFrame(&frame);
            fPrintWidthChange = std::int16_t(pageWidth - 10 - (frame.right - frame.left));
        }
        UsePrintWidth(true);
    }
    CPanorama::DoPrint(printer, pageWidth, pageHeight);
}

// Switches the frame between window and page width by adding the stored change or taking it away.
// fAtPrintWidth makes a repeated call harmless; without it the change would be applied twice.
// Missing sites and layout are made here at once, since a page cannot wait for the chore.
void CLinearRPane::UsePrintWidth(bool forPage)
{
    if (!(fFlags & kFitWidth) || forPage == fAtPrintWidth)
        return;
    fAtPrintWidth = forPage;
    if (fPrintWidthChange != 0) {
        const Rect delta{0, 0, 0, std::int16_t(forPage ? fPrintWidthChange : -fPrintWidthChange)};
        CPanorama::ResizeFrame(&delta);
        SetFlag(kLaidOut, false);
    }
    if (!(fFlags & kSitesComputed)) {
        SetFlag(kTooLarge, false);
        (void)fSiteList->Recompute();
        fFlags |= kSitesComputed | kLabelsStale;
        SetFlag(kLaidOut, false);
    }
    if (!(fFlags & kLaidOut))
        LayoutMap();
}

void CLinearRPane::PrintPage(SInt16 page, SInt16, SInt16, CPrinter* printer)
{
    if (!printer)
        return;
    LongRect pageRect;
    printer->GetPageRect(page, &pageRect);
    // Pages are counted from 0, but the map's bounds usually start at a negative top, so the
    // page's rectangle is moved by the bounds' origin.
    pageRect.top += bounds_.top;
    pageRect.bottom += bounds_.top;
    pageRect.left += bounds_.left;
    pageRect.right += bounds_.left;
    // The port is kept across ScrollTo and set again afterwards, so that the page is drawn into
    // the port that was current on entry.
    GrafPtr port = GetQDPort();
    LongPoint position{pageRect.top / vScale_, pageRect.left / hScale_};
    ScrollTo(&position, false);
    SetPort(port);
    PrintAreaOnPage(&pageRect);
}

// The base class ends the printing state first, and the test above it turns a second call into
// nothing. UsePrintWidth needs the stored change to restore the window's width, so the change is
// set to 0 only after that call. The flags are cleared so that a map of fixed width is also
// computed again, by the next Draw.
void CLinearRPane::FinishPrinting()
{
    if (!IsPrinting())
        return;
    CPanorama::FinishPrinting();
    SetFlag(kLaidOut, false);
    SetFlag(kSitesComputed, false);
    gMapPrintWidthAdjusted = false;
    if (fFlags & kFitWidth) {
        UsePrintWidth(false);
        fPrintWidthChange = 0;
        RecalculateMap();
        LayoutMap();
    }
}

void CLinearRPane::Draw(const Rect* shownArea)
{
    // The window drawn while a print job holds the map at the page's width (the print dialog's
    // question whether to replace the file is up): the window's own layout is drawn, and the page
    // gets its width back for the pages still to print. The window showed the map laid out for
    // the page, half its width, until the job ended. No page is being recorded then.
    if (IsPrinting() && fAtPrintWidth && EmptyRect(&gPageRect)) {
        UsePrintWidth(false);
        DrawMap(shownArea);
        UsePrintWidth(true);
        return;
    }
    DrawMap(shownArea);
}

// Draws when both sites and layout are ready. Otherwise it queues the chore, which does the work
// and asks for another drawing, and returns with nothing drawn; while printing it does the work on
// the spot.
void CLinearRPane::DrawMap(const Rect* shownArea)
{
    // A printed page draws everything: the page's clipping keeps to the page.
    const Rect* area = IsPrinting() ? nullptr : shownArea;
    // Must be set before LayoutMap is called below, because LayoutMap refuses to work without it.
    fFlags |= kDrawnOnce;
    if (IsPrinting() && (fFlags & (kLaidOut | kSitesComputed)) != (kLaidOut | kSitesComputed)) {
        // A page is drawn now or not at all: no chore while printing.
        if (!(fFlags & kSitesComputed)) {
            (void)fSiteList->Recompute();
            fFlags |= kSitesComputed | kLabelsStale;
        }
        LayoutMap();
    }
    if ((fFlags & (kLaidOut | kSitesComputed)) != (kLaidOut | kSitesComputed)) {
        // One chore at a time: the pending one will draw whatever was asked for since.
        if (!fPendingChore)
            AddUrgentFrameworkChore(new CRefreshChore(this));
        return;
    }
    RGBForeColor(&kBlack);
    if (const std::int16_t message = MessageIndex()) {
        LongRect frame;
        GetFrame(&frame);
        LongRect bounds;
        GetBounds(&bounds);
        const Rect box{std::int16_t(bounds.top), std::int16_t(bounds.left), std::int16_t(bounds.top + frame.bottom - frame.top),
                       std::int16_t(bounds.left + frame.right - frame.left)};
        EraseRect(&box);
        const std::string text = MessageText(message);
        TETextBox(text.data(), long(text.size()), &box, 1);
        return;
    }
    std::int32_t start = 0, end = 0;
    ReadSelection(start, end);
    const auto& entries = fSiteList->Entries();
    if (fStyle == 0) {
        FrameRect(&fBarRect);
        if (fFlags & kShowFragments)
            for (const RestSiteEntry& entry : entries)
                if (entry.positions)
                    DrawCutTicks(*entry.positions, fBarRect);
        if (!IsPrinting())
            DrawSelectionOnBar(fBarRect, start, end);
        DrawLabels(fLabels, area);
    } else if (fStyle == 1) {
        // The row and bar rectangles are those LayoutMap stored in the entries. Rows outside the
        // area are skipped whole, with their labels.
        for (std::size_t k = 0; k < entries.size(); ++k) {
            if (!Meets(entries[k].rowRect, area))
                continue;
            FrameRect(&entries[k].barRect);
            if ((fFlags & kShowFragments) && entries[k].positions)
                DrawCutTicks(*entries[k].positions, entries[k].barRect);
            if (!IsPrinting())
                DrawSelectionOnBar(entries[k].barRect, start, end);
            if (k < fRowLabels.size())
                DrawLabels(fRowLabels[k], area);
        }
        DrawLabels(fLabels, area);
    } else {
        for (std::size_t k = 0; k < entries.size() && k < fRowLabels.size(); ++k) {
            const Rect& text = entries[k].textRect;
            if (!Meets(text, area))
                continue;
            TextFace(normal);
            TextSize(9);
            const std::string list = PositionListText(fRowLabels[k], (fFlags & kShowFragments) != 0, ItemPositionText());
            std::int16_t h = text.left;
            std::int16_t v = std::int16_t(text.top + 10);
            // Breaks after a comma or a plus sign, as LayoutMap does when it reserves the row's
            // height; a change to the break rule has to be made in both loops.
            for (std::size_t begin = 0; begin < list.size();) {
                const std::size_t comma = list.find_first_of(",+", begin);
                const std::size_t stop = comma == std::string::npos ? list.size() : comma + 1;
                const std::string chunk = list.substr(begin, stop - begin);
                const std::int16_t width = TextWidth(chunk.data(), 0, SInt16(chunk.size()));
                if (h + width > text.right && h > text.left) {
                    h = text.left;
                    v = std::int16_t(v + 12);
                }
                MoveTo(h, v);
                DrawString(chunk);
                h = std::int16_t(h + width);
                begin = stop;
            }
        }
        DrawLabels(fLabels, area);
    }
    if (fFlags & kShowSummary)
        (void)DrawSummary(0, fSummaryTop, true);
    if (fStyle != 2)
        DrawFeatureTrack(area);
}

// Builds the rows on first use and keeps them until ClearFeatureCache. An empty result is kept as
// well, so an item without features is not searched at each drawing.
const FeatureRows& CLinearRPane::GetFeatureRows()
{
    if (!fFeatureRows) {
        fFeatureRows = std::make_unique<FeatureRows>();
        if (fItem && fStyle != 2)
            BuildFeatureRows(*fFeatureRows, *fItem->GetData());
    }
    return *fFeatureRows;
}

// The layout is dropped along with the rows, since the number of rows decides the track's height
// and with it the map's bounds.
void CLinearRPane::ClearFeatureCache()
{
    fFeatureRows.reset();
    fFeatureHits.clear();
    SetFlag(kLaidOut, false);
    InvalidateFrame();
}

void CLinearRPane::DrawFeatureTrack(const Rect* area)
{
    const std::int32_t length = SequenceLength();
    if (length <= 0 || EmptyRect(&fFeatureTrack) || (area && !Meets(fFeatureTrack, area)))
        return;
    // The hit list is made anew with each drawing of the track, so that GetHelpText looks at the
    // bars as last drawn.
    fFeatureHits.clear();
    const std::int32_t width = fFeatureTrack.right - fFeatureTrack.left;
    // The product is taken in 64 bits: position 5,000,000 on a track 600 wide makes 3,000,000,000,
    // too much for a signed 32-bit number.
    const auto x = [&](std::int32_t position) {
        return Clamp16(fFeatureTrack.left + std::int64_t(position) * width / length);
    };
    const FeatureRows& rows = GetFeatureRows();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // Rows are 10 pixels apart and bars 6 high, which leaves 4 between one row and the next.
        const std::int16_t top = Clamp16(fFeatureTrack.top + 10 * std::int64_t(i));
        for (const FeatureSpan& span : rows[i]) {
            const PositionRanges ranges = ShiftedRanges(span.ranges, span.offset);
            if (ranges.pairs.empty())
                continue;
            // The program's colours by the feature's colour index, but index 1 (white, which would
            // not show) is black through a gray pen.
            const int colour = span.displayFlags & 7;
            const RGBColor rgb = colour == 1 ? kBlack : ColorIndexToRGB(colour);
            RGBForeColor(&rgb);
            PenPat(colour == 1 ? &GrayPattern() : &BlackPattern());
            // The positions as the item numbers them: a reverse-numbered read's count down.
            FeatureHit hit{span.name, FormatRangeListText(span.positions, 0, false), {}};
            if (ranges.pairs.size() > 1) {
                // Several ranges: a line joins the first range's start to the last range's end.
                const std::int16_t middle = Clamp16(top + 3);
                MoveTo(x(ranges.pairs.front().first), middle);
                LineTo(x(ranges.pairs.back().second), middle);
            }
            for (const auto& [start, end] : ranges.pairs) {
                // One pixel is added on each side, so a feature of a single base on a long
                // sequence is still 2 pixels wide, enough to see and to point at.
                const Rect bar{top, Clamp16(x(start) - 1), Clamp16(top + 6), Clamp16(x(end) + 1)};
                PaintRect(&bar);
                hit.rects.push_back(bar);
            }
            fFeatureHits.push_back(std::move(hit));
        }
    }
    // The last feature may leave a gray pattern or a colour on the port, which would show in
    // whatever is drawn next.
    PenPat(&BlackPattern());
    RGBForeColor(&kBlack);
}

// Uses the hits in drawing order, so where bars overlap the one drawn first answers. Away from
// every bar the result is empty.
std::string CLinearRPane::GetHelpText(Point drawingPoint)
{
    for (const FeatureHit& hit : fFeatureHits)
        for (const Rect& rect : hit.rects)
            if (PtInRect(drawingPoint, &rect))
                return hit.name + "  " + hit.rangeText;
    return {};
}

// Enters itself as the pane's pending chore, which is what keeps DrawMap from queuing a second
// one.
CRefreshChore::CRefreshChore(CLinearRPane* pane) : fPane(pane)
{
    if (fPane && !fPane->fPendingChore)
        fPane->fPendingChore = this;
}

// Takes itself off the pane, so the next Draw can queue a new chore. The comparison keeps it from
// removing another chore that holds the place.
CRefreshChore::~CRefreshChore()
{
    if (fPane && fPane->fPendingChore == this)
        fPane->fPendingChore = nullptr;
}

// RecalculateMap lays out as well, so the second test matters mostly when the sites were good and
// just the layout was dropped. Failures are reported here and do not reach the code that runs the
// chores.
void CRefreshChore::Perform(long*)
{
    if (!fPane)
        return;
    try {
        if (!(fPane->Flags() & CLinearRPane::kSitesComputed))
            fPane->RecalculateMap();
        if (!(fPane->Flags() & CLinearRPane::kLaidOut))
            fPane->LayoutMap();
        fPane->InvalidateFrame();
    } catch (const std::exception& failure) {
        (void)ReportException(&failure, 4003, 25);
    }
}

// Selects the stretch between the two cuts on either side of the click. With 10000 bases and cuts
// at 2000, 5000 and 9000, a click between the last two selects 5000 to 9000; a click before the
// first cut selects 0 to 2000. In the text style there is no bar to hit, and the selection stays
// as it was.
void CLinearRPane::SelectFragmentAt(Point point, bool extend)
{
    const std::int32_t length = SequenceLength();
    const Rect* bar = nullptr;
    std::vector<std::int32_t> cuts;
    if (fStyle == 0) {
        if (PtInRect(point, &fBarRect)) {
            bar = &fBarRect;
            for (const MapLabel& label : fLabels)
                cuts.push_back(label.position);
        }
    } else if (fStyle == 1) {
        const auto& entries = fSiteList->Entries();
        for (std::size_t k = 0; k < entries.size() && k < fRowLabels.size(); ++k)
            if (PtInRect(point, &entries[k].barRect)) {
                bar = &entries[k].barRect;
                if (fFlags & kSingleHighlight) {
                    // No labels on the digest view's rows: the row's enzyme's own cuts.
                    if (entries[k].positions)
                        cuts = *entries[k].positions;
                } else {
                    for (const MapLabel& label : fRowLabels[k])
                        cuts.push_back(label.position);
                }
                break;
            }
    }
    if (!bar || !fItem)
        return;
    std::int32_t left = 0, right = length;
    for (const std::int32_t cut : cuts) {
        // Cuts are compared with the click in pixels, as the user sees them. A cut on the very
        // pixel clicked limits neither side.
        const std::int16_t x = Scale(bar->left, bar->right, cut, length);
        if (x < point.h)
            left = std::max(left, cut);
        else if (x > point.h)
            right = std::min(right, cut);
    }
    // Extending covers the old selection, the new fragment and whatever lies between: 1000 to 2000
    // and then 5000 to 9000 gives 1000 to 9000. An empty old selection is ignored, or it would
    // pull the start towards its own position.
    if (extend) {
        std::int32_t start = 0, end = 0;
        ReadSelection(start, end);
        if (end > start) {
            left = std::min(left, start);
            right = std::max(right, end);
        }
    }
    fItem->SetSelection(left, right);
    if (fHeaderPane)
        fHeaderPane->InvalidateFrame();
    InvalidateFrame();
}

// First finds the label under the click, then marks labels, then lets SelectFragmentAt see whether
// a bar was hit. The digest view keeps one chosen enzyme name and returns early; the other views
// mark labels with a flag.
void CLinearRPane::HandleClick(Point point, EventModifiers modifiers, UInt32)
{
    const MapLabel* hit = nullptr;
    for (const MapLabel& label : fLabels)
        if (!(label.flags & kLabelNotClickable) && PtInRect(point, &label.rect)) {
            hit = &label;
            break;
        }
    if (!hit) {
        // Beside every label: no enzyme is chosen any more.
        if (!fCurrentEnzyme.empty())
            InvalidateFrame();
        // The listener is told with an empty name even if no enzyme was chosen before, so it must
        // accept repeated empty calls.
        fCurrentEnzyme.clear();
        if (fSiteListener)
            fSiteListener(fCurrentEnzyme);
    } else if (fFlags & kSingleHighlight) {
        fCurrentEnzyme = hit->name;
        if (fSiteListener)
            fSiteListener(fCurrentEnzyme);
        InvalidateFrame();
        if (fStyle != 2)
            SelectFragmentAt(point, (modifiers & shiftKey) != 0 || IsKeyPressed(kShiftKeyCode));
        return;
    }
    const std::string name = hit ? hit->name : std::string();
    // Marks by enzyme name, so each cut of the clicked enzyme lights up together, in the rows as
    // well. An empty name, from a click beside the labels, clears all marks.
    auto markAll = [&name](std::vector<MapLabel>& labels) {
        for (MapLabel& label : labels)
            label.flags = std::uint8_t(!name.empty() && label.name == name ? (label.flags | kLabelSelected)
                                                                         : (label.flags & ~kLabelSelected));
    };
    markAll(fLabels);
    for (std::vector<MapLabel>& row : fRowLabels)
        markAll(row);
    InvalidateFrame();
    if (fStyle != 2)
        SelectFragmentAt(point, (modifiers & shiftKey) != 0 || IsKeyPressed(kShiftKeyCode));
}

// Returns whether the key meant something here; the two keys for fragments and positions return
// false when that display is already on. Most cases just change flags, and the next Draw brings
// the map up to date. RunOptionsDialog uses codes 3 and 8 too, so they have to keep their meaning.
bool CLinearRPane::HandleMapKey(std::uint16_t keyCode)
{
    std::int32_t classes = fSiteList->CutterClasses();
    const std::int32_t before = classes;
    switch (keyCode) {
    case 0: classes = 15; break;
    case 1: SetMapStyle(0); break;
    case 46: SetMapStyle(1); break;
    case 17: SetMapStyle(2); break;
    case 3:
        if (fFlags & kShowFragments)
            return false;
        fFlags |= kShowFragments | kLabelsStale;
        SetFlag(kLaidOut, false);
        break;
    case 8:
        if (!(fFlags & kShowFragments))
            return false;
        SetFlag(kShowFragments, false);
        SetFlag(kLaidOut, false);
        fFlags |= kLabelsStale;
        break;
    case 13:
        fFlags ^= kFitWidth;
        SetFlag(kLaidOut, false);
        break;
    case 45:
        fFlags ^= kShowSummary;
        SetFlag(kLaidOut, false);
        break;
    case 18:
    // Each class has its own bit, and the exclusive or turns it on or off: 15 ^ 2 is 13,
    // everything but the class with bit 2. Switching the last class off leaves 0.
    case 32: classes ^= 1; break;
    case 19: classes ^= 2; break;
    case 20: classes ^= 4; break;
    case 21: classes ^= 8; break;
    default: return false;
    }
    // A change of classes needs a new search for sites, not just a new layout, so it goes through
    // ApplyClasses.
    if (classes != before)
        ApplyClasses(classes);
    if (!(fFlags & kLaidOut))
        InvalidateFrame();
    return true;
}

void CLinearRPane::ApplyClasses(std::int32_t classes)
{
    SetFlag(kTooLarge, false);
    fSiteList->SetCutterClasses(classes);
    RecalculateMap();
}

// Writes one line for each enzyme, ended by a carriage return, then the summary if it is on. The
// positions come from the row labels of the last layout; a row without labels gives its name with
// an empty list.
std::string CLinearRPane::MapText() const
{
    std::string text;
    const auto& entries = fSiteList->Entries();
    const PositionText positionText = ItemPositionText();
    const PaneMeasure measure(fLineHeight);
    for (std::size_t k = 0; k < entries.size(); ++k) {
        MapLabel name;
        const std::string enzymeName(entries[k].name, strnlen(entries[k].name, sizeof entries[k].name));
        if (!MakeNameLabel(enzymeName, entries[k].positions ? std::int32_t(entries[k].positions->size()) : 0, fManager, 0,
                           measure, name))
            continue;
        const std::vector<MapLabel> none;
        text += name.text + " " +
                PositionListText(k < fRowLabels.size() ? fRowLabels[k] : none, (fFlags & kShowFragments) != 0, positionText) +
                "\r";
    }
    if (fFlags & kShowSummary)
        text += SummaryText(*fSiteList, fManager, (fFlags & kShowFragments) != 0, fStyle);
    return text;
}

std::int16_t CLinearRPane::CountSelectedLabels() const
{
    return std::int16_t(std::count_if(fLabels.begin(), fLabels.end(),
                                      [](const MapLabel& label) { return (label.flags & kLabelSelected) != 0; }));
}

std::string CLinearRPane::FirstSelectedEnzymeName() const
{
    for (const MapLabel& label : fLabels)
        if (label.flags & kLabelSelected)
            return label.name;
    return {};
}

// Copy gives text in the text style and the selected bases in the others. With nothing selected it
// passes on to the base class, as does any command not handled here.
void CLinearRPane::HandleCommand(long command)
{
    if (command == cmdRestrictionMapOptions) {
        RunOptionsDialog();
        return;
    }
    if (command == kMapCopyCommand && fStyle == 2) {
        const std::string text = MapText();
        if (gClipboard)
            gClipboard->PutText(text.data(), Size(text.size()));
        return;
    }
    if (command == kMapCopyCommand && fItem) {
        std::int32_t start = 0, end = 0;
        ReadSelection(start, end);
        if (end > start) {
            CursorAnimator::Spin();
            const std::vector<std::uint8_t> bases = fItem->GetData()->GetKeptBases();
            // The selection's end is cut to the number of bases fetched, so the copy does not read
            // past the array.
            CopyBaseRangeToClipboard(bases.data(), start, std::min<std::int32_t>(end, std::int32_t(bases.size())));
            CursorAnimator::ShowArrow();
            return;
        }
    }
    if (command == kMapGetInfoCommand && fItem) {
        const auto selected = std::find_if(fLabels.begin(), fLabels.end(),
                                           [](const MapLabel& label) { return (label.flags & kLabelSelected) != 0; });
        // Without a selected label the command is about the item itself; with one it opens the
        // choice of enzymes at that enzyme.
        if (selected == fLabels.end()) {
            fItem->Windows().ShowInfoWindow();
            return;
        }
        try {
            EnzymeSet set = fItem->GetRecord()->GetEnzymeSelection();
            // A record with no stored choice starts from a default set. The set is marked present
            // and stored only after ChooseEnzymes returns true, so backing out leaves the record
            // as it was.
            if (!set.present)
                set = EnzymeSet{};
            if (fManager.ChooseEnzymes(set, selected->name)) {
                set.present = true;
                fItem->GetRecord()->SetEnzymeSelection(set);
                RecalculateMap();
            }
        } catch (const std::exception& failure) {
            (void)ReportException(&failure, 4004, 4);
        }
        return;
    }
    CPanorama::HandleCommand(command);
}

// Copies the map's state into a plain struct, lets the dialog change that, and then applies just
// the differences, so unchanged settings cost no new layout or search. Classes come last because
// they need a new search, which lays out with the other settings already in place.
void CLinearRPane::RunOptionsDialog()
{
    const std::int32_t classes = fSiteList->CutterClasses();
    RestrictionMapOptions options;
    options.unique = (classes & 1) != 0;
    options.two = (classes & 2) != 0;
    options.three = (classes & 4) != 0;
    options.fourOrMore = (classes & 8) != 0;
    options.style = fStyle;
    options.showPositions = (fFlags & kShowFragments) ? 0 : 1;
    options.showSummary = (fFlags & kShowSummary) != 0;
    options.fitWidth = (fFlags & kFitWidth) != 0;
    // Widths are kept in pixels at 72 to the inch, so 720 shows as 10. The division drops a
    // remainder.
    options.widthInches = fChosenWidth / 72;
    bool ok = false;
    {
        // The dialog lives in its own block because its destructor writes the typed width into the
        // options; they may be read only after the block has closed.
        RestrictionMapOptionsDialog dialog(dynamic_cast<CDirectorOwner*>(GetNextHandler()), options);
        ok = RunDialogIsOK(dialog);
    }
    if (!ok)
        return;
    (void)HandleMapKey(options.showPositions ? 8 : 3);
    // Both sides are turned into bool, since the flag keeps its own bit value and would not
    // compare equal to 1.
    if (bool(options.fitWidth) != bool(fFlags & kFitWidth)) {
        SetFlag(kFitWidth, options.fitWidth != 0);
        SetFlag(kLaidOut, false);
    }
    const std::int16_t width = Clamp16(std::int64_t(options.widthInches) * 72);
    // The chosen width has no effect on a map that fits its frame, so there it is stored without a
    // new layout.
    if (!(fFlags & kFitWidth) && width != fChosenWidth)
        SetFlag(kLaidOut, false);
    fChosenWidth = width;
    if (bool(options.showSummary) != bool(fFlags & kShowSummary)) {
        SetFlag(kShowSummary, options.showSummary != 0);
        SetFlag(kLaidOut, false);
    }
    if (!(fFlags & kLaidOut))
        InvalidateFrame();
    if (options.style != fStyle)
        SetMapStyle(options.style);
    else if (!(fFlags & kLaidOut))
        LayoutMap();
    // Packs the check boxes into the bits the site list uses: unique and three give 1 | 4 = 5.
    const std::int32_t newClasses =
        (options.unique ? 1 : 0) | (options.two ? 2 : 0) | (options.three ? 4 : 0) | (options.fourOrMore ? 8 : 0);
    if (newClasses != classes)
        ApplyClasses(newClasses);
}

// Reason 1 makes the computed sites void; other reasons from the item redraw the map as it stands.
// Messages from other sources belong to the base class.
void CLinearRPane::OnSourceChanged(CCollaborator* source, long reason, void* info)
{
    if (!fItem || source != &fItem->Windows()) {
        CPanorama::OnSourceChanged(source, reason, info);
        return;
    }
    // A hidden map (another tab, or the cut map strip put away) draws nothing: it would draw over
    // the panes that are shown.
    if (reason == 1 && (fFlags & kSitesComputed) && IsShown()) {
        // Until the chore has computed the map again, the old one would show cuts that are gone.
        PortKeeper saved;
        // This draws outside the normal Draw, so the pane's port has to be made current here, and
        // PortKeeper puts the old one back.
        Prepare();
        LongRect frame{};
        GetFrame(&frame);
        Rect box{};
        FrameToDrawingRect(&frame, &box);
        EraseRect(&box);
        TextFont(3);
        TextSize(9);
        TextFace(normal);
        TETextBox(kRecomputeText, long(std::strlen(kRecomputeText)), &box, 1);
    }
    if ((reason == 1 || reason == 4) && fHeaderPane)
        fHeaderPane->InvalidateFrame();
    // Cleared after the notice is drawn, because the test above reads it: further changes before
    // the chore runs do not draw the notice again.
    if (reason == 1)
        SetFlag(kSitesComputed, false);
    InvalidateFrame();
}

// Only a change of width makes the layout of a fitted map wrong. Equal left and right deltas move
// the frame without widening it.
void CLinearRPane::ResizeByDelta(const Rect* delta, bool redraw)
{
    CPanorama::ResizeByDelta(delta, redraw);
    if ((fFlags & kFitWidth) && delta && delta->right != delta->left)
        SetFlag(kLaidOut, false);
}

// ---- the options dialog

namespace {

// Indexed by the group number that CreateUserItem picks, so the order matters.
const char* const kGroupTitles[] = {"Cutters", "Style", "Show", "Width"};

} // namespace

CDLOGRestrictionMapOptions::CDLOGRestrictionMapOptions(CDirector* supervisor)
{
    // Builds the items, with calls to CreateUserItem and CreateRadioItem on the way, so arrows and
    // field can be looked up and linked only afterwards.
    InitDLOGDialog(RestrictionMapOptionsDialog::kDialogID, supervisor);
    // The arrows step the inches field, whose value they keep inside their range.
    auto* arrows = dynamic_cast<CLittleArrows*>(FindSubviewByID(RestrictionMapOptionsDialog::kWidthArrows));
    if (arrows && WidthField())
        arrows->SetLinkedIntegerText(WidthField());
}

// Turns the resource's user items into controls by item number: four group boxes and the little
// arrows. Any other number gives null.
CPane* CDLOGRestrictionMapOptions::CreateUserItem(const Rect* rect, CView* enclosure)
{
    std::int32_t h = 0, v = 0;
    placeIn(enclosure, rect, &h, &v);
    const SInt16 width = SInt16(rect->right - rect->left), height = SInt16(rect->bottom - rect->top);
    const SInt16 item = GetCurrentItem();
    int group = -1;
    switch (item) {
    case 3: group = 0; break;
    case 9: group = 1; break;
    case 13: group = 2; break;
    case 16: group = 3; break;
    case RestrictionMapOptionsDialog::kWidthArrows: {
        auto* arrows = new CLittleArrows(enclosure, this, width, height, h, v, kSizeFixed, kSizeFixed);
        static const unsigned char kNoTitle[1] = {0};
        // The arrows' own limits of 0 and 99 are wider than the 2 to 37 that FillControls gives
        // the field.
        arrows->InitLittleArrows(width, height, h, v, kNoTitle, 0, 0, 99);
        return arrows;
    }
    default: return nullptr;
    }
    auto* box = new CGroupBox(enclosure, this, width, height, h, v, kSizeFixed, kSizeFixed);
    box->SetTitle(kGroupTitles[group]);
    return box;
}

// Items 10 to 12 choose the style and 14 and 15 what the labels show. In a single group, choosing
// a style would switch off the other choice.
CPane* CDLOGRestrictionMapOptions::CreateRadioItem(const Rect* rect, ConstStr255Param text, CView* enclosure)
{
    const SInt16 item = GetCurrentItem();
    if (!((item >= 10 && item <= 12) || item == 14 || item == 15))
        return nullptr;
    auto* radio = dynamic_cast<CRadioControl*>(CDLOGDialog::CreateRadioItem(rect, text, enclosure));
    // Two choices in one window: the style and what the labels show are told apart by number.
    if (radio)
        radio->SetGroupNumber(item >= 14 ? 2 : 1);
    return radio;
}

// Null when the dialog has no such item or it is not a control; ItemValue and SetItemValue both
// allow for that.
CControl* CDLOGRestrictionMapOptions::Control(SInt16 item) const
{
    return dynamic_cast<CControl*>(const_cast<CDLOGRestrictionMapOptions*>(this)->FindSubviewByID(item));
}

CIntegerText* CDLOGRestrictionMapOptions::WidthField() const
{
    return dynamic_cast<CIntegerText*>(
        const_cast<CDLOGRestrictionMapOptions*>(this)->FindSubviewByID(RestrictionMapOptionsDialog::kWidthField));
}

// The options are held by reference and written while the dialog runs and when it is destroyed, so
// the caller's struct must outlive the dialog.
RestrictionMapOptionsDialog::RestrictionMapOptionsDialog(CDirectorOwner* supervisor, RestrictionMapOptions& options)
    : CDialogDirector(supervisor), fOptions(options)
{
    PositionDialogResource(FOUR_CHAR_CODE("DLOG"), kDialogID, nullptr, 2);
    window_ = new CDLOGRestrictionMapOptions(this);
    FillControls();
}

// The inches field sends no command handled here when its text changes, so its value is fetched at
// the end. This happens after a cancel too, where the caller ignores the options.
RestrictionMapOptionsDialog::~RestrictionMapOptionsDialog()
{
    if (window_)
        if (CIntegerText* field = Dialog()->WidthField())
            fOptions.widthInches = field->GetValue();
}

short RestrictionMapOptionsDialog::ItemValue(SInt16 item) const
{
    CControl* control = Dialog()->Control(item);
    return control ? control->GetValue() : 0;
}

void RestrictionMapOptionsDialog::SetItemValue(SInt16 item, short value)
{
    if (CControl* control = Dialog()->Control(item))
        control->SetValue(value);
}

void RestrictionMapOptionsDialog::FillControls()
{
    SetItemValue(4, fOptions.unique ? 1 : 0);
    SetItemValue(5, fOptions.two ? 1 : 0);
    SetItemValue(6, fOptions.three ? 1 : 0);
    SetItemValue(7, fOptions.fourOrMore ? 1 : 0);
    SetItemValue(21, fOptions.showSummary ? 1 : 0);
    SetItemValue(17, fOptions.fitWidth ? 1 : 0);
    SetItemValue(14, fOptions.showPositions == 1 ? 1 : 0);
    SetItemValue(15, fOptions.showPositions == 1 ? 0 : 1);
    SetItemValue(10, fOptions.style == 0 ? 1 : 0);
    SetItemValue(11, fOptions.style == 1 ? 1 : 0);
    SetItemValue(12, fOptions.style == 2 ? 1 : 0);
    // The range is set before the value so that the value is checked against the right limits. The
    // field is inactive while the map fits its width, since the number then has no effect.
    if (CIntegerText* width = Dialog()->WidthField()) {
        width->SetRange(2, 37);
        width->SetValue(fOptions.widthInches);
        fOptions.fitWidth ? width->Deactivate() : width->Activate();
    }
}

void RestrictionMapOptionsDialog::HandleCommand(long command)
{
    switch (command) {
    case kCommandOK:
        // OK is refused while no cutter class is checked, as the map would have nothing to show;
        // the alert appears and the dialog stays open.
        if (!(fOptions.unique || fOptions.two || fOptions.three || fOptions.fourOrMore)) {
            (void)ShowIndexedStringAlert(2210, 1);
            return;
        }
        CDialogDirector::HandleCommand(command);
        return;
    case cmdAllCutterClasses:
        fOptions.unique = fOptions.two = fOptions.three = fOptions.fourOrMore = 1;
        break;
    case 10180:
    case 10181:
    // The three commands are consecutive, so the difference is the style number: 10182 gives 2.
    // Cases that end in break go on to refresh the controls, while a simple check box has its new
    // value already and returns.
    case 10182: fOptions.style = std::int32_t(command - 10180); break;
    case 10183: fOptions.unique = ItemValue(4) ? 1 : 0; return;
    case 10184: fOptions.two = ItemValue(5) ? 1 : 0; return;
    case 10185: fOptions.three = ItemValue(6) ? 1 : 0; return;
    case 10186: fOptions.fourOrMore = ItemValue(7) ? 1 : 0; return;
    case 10187: fOptions.showSummary = ItemValue(21) ? 1 : 0; return;
    case 10188: fOptions.fitWidth = ItemValue(17) ? 1 : 0; break;
    case 10189: fOptions.showPositions = 1; break;
    case 10190: fOptions.showPositions = 0; break;
    default: CDialogDirector::HandleCommand(command); return;
    }
    CIntegerText* field = Dialog()->WidthField();
    // FillControls writes the stored width into the field and would wipe out what the user has
    // typed, so the typed number is read first and put back afterwards.
    const std::int32_t width = field ? field->GetValue() : fOptions.widthInches;
    FillControls();
    if (field)
        field->SetValue(width);
}

bool RunDialogIsOK(RestrictionMapOptionsDialog& dialog)
{
    // Any other command that ends the dialog counts as a cancel.
    return dialog.RunModal(kCommandOK) == kCommandOK;
}
