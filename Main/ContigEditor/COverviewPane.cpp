#include "Main/ContigEditor/COverviewPane.h"

#include "Main/ContigEditor/CBaseDisplayPane.h"
#include "Main/ContigEditor/CConcensusDoc.h"
#include "Main/ContigEditor/CContigSelection.h"
#include "Main/ContigEditor/CSuperFragDragTask.h"
#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/ContigModel/CPersistentAlignmentData.h"
#include "Main/ContigModel/CursorAnimator.h"
#include "Main/Framework/CApplication.h"
#include "Main/Framework/CBartender.h"
#include "Main/Framework/CControl.h"
#include "Main/Framework/CPrinter.h"
#include "Main/ObjectStore/CException.h"
#include "Main/ObjectStore/UI/SaveDialog.h"
#include "Main/Features/CFeature.h"
#include "Main/Features/CFeatureList.h"
#include "Main/Features/Dialogs/MotifManager.h"
#include "Main/Features/MotifLibrary.h"
#include "Main/Preferences/CPreferenceMgr.h"
#include "Main/Preferences/LegacyPreferenceFileRecord.h"
#include "Main/Preferences/LegacyPreferences.h"
#include "Main/ProjectRecords/CHXNeoDatabase.h"
#include "Main/UIExtensions/Alerts.h"
#include "Main/UIExtensions/WindowPlacement.h"
#include "Main/UIExtensions/DrawingHelpers.h"
#include "Main/Variance/Ranges/RangeList.h"
#include "Platform/DateTimeUtils.h"
#include "Platform/Events.h"
#include "Platform/Files.h"
#include "Platform/PascalStrings.h"
#include "Platform/Resources.h"
#include "Platform/StandardFile.h"
#include "Platform/UI/Quickdraw.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <fstream>
#include <memory>
#include <utility>
#include <vector>

namespace {

constexpr SInt16 kOverviewMargin = 10;
constexpr SInt16 kOverviewLabelColumnLeft = 108;
constexpr SInt16 kOverviewReadingFrameHeight = 50;
constexpr SInt16 kOverviewRulerTextSize = 9;

void UseOverviewCursor(SInt16 id)
{
    if (CursHandle cursor = GetCursor(id); cursor && *cursor)
        SetCursor(*cursor);
}

// A forward and a reverse count per pixel column, four bits each. A count never carries into the
// other half: past 14 it falls back to 13.
std::uint8_t AddToCoverageCount(std::uint8_t byte, bool reverse)
{
    const int shift = reverse ? 4 : 0;
    int count = (byte >> shift) & 0xF;
    count = count < 14 ? count + 1 : 13;
    return std::uint8_t((byte & ~(0xF << shift)) | (count << shift));
}

struct OverviewCoverageClass {
    int index;
    long color;
    bool inset;
};

OverviewCoverageClass CoverageClassOf(std::uint8_t byte)
{
    const int forward = byte & 0xF, reverse = byte >> 4;
    if (forward == 0 && reverse == 0)
        return {0, whiteColor, false};
    if (forward == 0 || reverse == 0)
        return std::max(forward, reverse) == 1 ? OverviewCoverageClass{1, cyanColor, false} : OverviewCoverageClass{2, blueColor, true};
    if (forward == 1 && reverse == 1)
        return {3, greenColor, true};
    return {4, greenColor, false};
}

void DrawOverviewText(const std::string& text, SInt16 h, SInt16 v)
{
    MoveTo(h, v);
    DrawText(text.data(), 0, SInt16(std::min<std::size_t>(text.size(), 255)));
}

SInt16 OverviewTextWidth(const std::string& text)
{
    return TextWidth(text.data(), 0, SInt16(std::min<std::size_t>(text.size(), 255)));
}

} // namespace

COverviewPane::~COverviewPane()
{
    if (animation_ && gApplication)
        gApplication->RemoveIdleChore(animation_.get());
    ForgetContig();
}

void COverviewAnimation::Perform(long* maxSleep)
{
    if (stopped_)
        return;
    const UInt32 now = TickCount();
    if (now - last_ >= kInterval) {
        last_ = now;
        pane_.AnimateFrame();
    }
    if (maxSleep)
        *maxSleep = std::min<long>(*maxSleep, long(kInterval));
}

namespace {
// The marching outlines' list steps its stripes a row an entry: framed with the phase's entry,
// the outline seems to move as the phase steps.
constexpr SInt16 kMarchingOutlines = 1000;

Pattern OverviewFramePattern(SInt16 phase)
{
    Pattern pattern{};
    GetIndPattern(&pattern, kMarchingOutlines, phase);
    return pattern;
}
} // namespace

void COverviewPane::AnimateFrame()
{
    if (!IsVisible())
        return;
    animationPhase_ = SInt16(animationPhase_ + 2 > 8 ? 1 : animationPhase_ + 2);
    if (EmptyRect(&visibleFrame_))
        return;
    Prepare();
    const Pattern pattern = OverviewFramePattern(animationPhase_);
    PenPat(&pattern);
    PenSize(rowHeight_ <= 3 ? 2 : 1, rowHeight_ <= 3 ? 2 : 1);
    FrameRect(&visibleFrame_);
    PenNormal();
    // Whoever draws next prepares their own view again.
    ForgetPreparedView();
}

void COverviewPane::InitOverviewPane(CView* enclosure, CBureaucrat* supervisor, CContigSelection* selection,
                                     CPersistentAlignment* contig, CBaseList* linkedPane)
{
    selection_ = selection;
    document_ = dynamic_cast<CConcensusDoc*>(supervisor);
    InitPanorama(enclosure, supervisor, 1, 1, 0, 0, kSizeElastic, kSizeElastic);
    // Inside the scroll pane's bars.
    FitToEnclosureInterior(true, true);
    SetAcceptsClicks(true);
    labelFontSize_ = 10;
    if (contig != contig_) {
        ForgetContig();
        contig_ = contig;
        if (contig_)
            contig_->Retain();
    }
    linkedPane_ = linkedPane;
    animationPhase_ = 1;
    if (selection_ && !animation_ && gApplication) {
        animation_ = std::make_unique<COverviewAnimation>(*this);
        gApplication->AddIdleChore(animation_.get());
    }
    std::uint32_t& word = LegacyPreferenceRecord().overviewOptionsWord;
    if (!(word & kWordSet))
        word = WordFromOptions(kDefaultOptions);
    options_ = OptionsFromWord(word);
    // The left label column needs something to show in it.
    if (!(options_ & (kShowNames | kShowPositions)))
        options_ = std::uint16_t(options_ & ~kLabelsInColumn);
    ResetAndRedraw();
}

void COverviewPane::ForgetContig()
{
    if (lastClicked_) {
        lastClicked_->Release();
        lastClicked_ = nullptr;
    }
    if (contig_) {
        contig_->Release();
        contig_ = nullptr;
    }
}

void COverviewPane::SetOptions(std::uint16_t options)
{
    options_ = options;
    LegacyPreferenceRecord().overviewOptionsWord = WordFromOptions(options);
    InvalidateFrame();
}

std::uint16_t COverviewPane::OptionsFromWord(std::uint32_t word)
{
    if (!(word & kWordSet))
        return kDefaultOptions;
    std::uint16_t options = 0;
    for (int k = 1; k <= 10; ++k)
        if (word & (1u << (31 - k)))
            options = std::uint16_t(options | (1u << k));
    return options;
}

std::uint32_t COverviewPane::WordFromOptions(std::uint16_t options)
{
    std::uint32_t word = kWordSet;
    for (int k = 1; k <= 10; ++k)
        if (options & (1u << k))
            word |= 1u << (31 - k);
    return word;
}

std::int32_t COverviewPane::CountRows() const
{
    return contig_ ? contig_->CountChildren() : 0;
}

CPersistentAlignment* COverviewPane::RowItem(std::int32_t row) const
{
    if (!contig_)
        return nullptr;
    if (CountRows() == 0)
        return row == 1 ? contig_ : nullptr;
    return contig_->GetChild(row);
}

bool COverviewPane::RowColumns(std::int32_t row, std::int32_t* first, std::int32_t* last) const
{
    CPersistentAlignment* item = RowItem(row);
    if (!item)
        return false;
    const std::int32_t offset = item == contig_ ? 0 : item->GetData()->GetOffset();
    *first = offset;
    *last = offset + item->GetData()->GetStoredLength(false) - 1;
    return true;
}

std::int32_t COverviewPane::ColumnCount() const
{
    return contig_ ? std::max(contig_->GetData()->GetStoredLength(false), 1) : 1;
}

SInt16 COverviewPane::ColumnToPixel(std::int32_t column) const
{
    const std::int64_t width = fragmentArea_.right - fragmentArea_.left;
    return SInt16(fragmentArea_.left + std::int64_t(column) * width / ColumnCount());
}

std::int32_t COverviewPane::PixelToColumn(SInt16 x) const
{
    const std::int64_t width = std::max<std::int64_t>(fragmentArea_.right - fragmentArea_.left, 1);
    return std::int32_t(std::int64_t(x - fragmentArea_.left) * ColumnCount() / width);
}

void COverviewPane::ComputeLayout()
{
    ComputeLayoutFor(IsPrinting() && !EmptyRect(&pageRect_) ? &pageRect_ : nullptr);
}

void COverviewPane::ComputeLayoutFor(const Rect* page)
{
    if (!contig_)
        return;
    const std::int32_t rows = CountRows();
    LongRect frame{};
    GetFrame(&frame);
    std::int32_t width = frame.right - frame.left;
    std::int32_t height = rows == 0 || (options_ & kFitToWindow) ? frame.bottom - frame.top : 30000;
    const Rect legendSize = LegendBounds(rows > 0);
    if (page) {
        // On paper the rows fit the page less the reading-frame band and the legend under them,
        // or, without fit-to-window, run on over as many pages as they take.
        width = page->right - page->left;
        height = page->bottom - page->top;
        if (options_ & kShowReadingFrames)
            height += 15 - kOverviewReadingFrameHeight;
        if (options_ & kShowLegend)
            height -= (legendSize.bottom - legendSize.top) + ((options_ & kShowReadingFrames) ? 10 : 15);
        if (!(options_ & kFitToWindow))
            height = 20000;
    }

    // The rows' share of the height leaves 30 pixels for what lies under them, which is less than
    // the strip, its labels and the legend take: fitted to a page, the rows would then spill a
    // few pixels onto a page of their own. A fitted page is laid out again with rows low enough
    // for everything under them.
    std::int32_t rowLimit = 32767;
    std::int32_t lowest = 0;
    for (int pass = 0; pass < 2; ++pass) {
        labelFontSize_ = 10;
        const bool labelled = options_ & (kShowNames | kShowLabels | kShowPositions);
        rowHeight_ = labelled ? ((options_ & kLabelsInColumn) ? 12 : 17) : 7;
        if (rows > 0) {
            const std::int32_t perRow = std::min<std::int32_t>((height - 30) / rows, rowLimit);
            if (perRow < rowHeight_) {
                rowHeight_ = SInt16(std::max(perRow, 1));
                labelFontSize_ = SInt16(std::max(rowHeight_ - 6, 3));
            }
        }
        fragmentArea_.top = kOverviewMargin;
        fragmentArea_.left = (options_ & kLabelsInColumn) ? kOverviewLabelColumnLeft : kOverviewMargin;
        fragmentArea_.right = SInt16(std::max<std::int32_t>(width - kOverviewMargin, fragmentArea_.left + 1));
        fragmentArea_.bottom = SInt16(std::min<std::int64_t>(kOverviewMargin + std::int64_t(rowHeight_) * std::max(rows, 1), 30000));
        if (rows > 0) {
            coverageStrip_ = Rect{SInt16(fragmentArea_.bottom + 10), fragmentArea_.left, SInt16(fragmentArea_.bottom + 20),
                                  fragmentArea_.right};
            labelBand_ = coverageStrip_;
            OffsetRect(&labelBand_, 0, 12);
        } else {
            coverageStrip_ = labelBand_ = Rect{fragmentArea_.bottom, fragmentArea_.left, fragmentArea_.bottom, fragmentArea_.right};
        }
        const bool frames = options_ & kShowReadingFrames;
        // The reading-frame band, 50 pixels under the strip's labels (under the rows without a strip).
        if (frames) {
            const SInt16 top = SInt16(std::min<std::int32_t>(fragmentArea_.bottom + 15 + (rows > 0 ? 20 : 0), 30000 - 50));
            readingFrameBand_ = Rect{top, fragmentArea_.left, SInt16(top + kOverviewReadingFrameHeight), fragmentArea_.right};
        } else {
            readingFrameBand_ = Rect{fragmentArea_.bottom, fragmentArea_.left, fragmentArea_.bottom, fragmentArea_.right};
        }
        const std::int32_t frameSpan = frames ? (readingFrameBand_.bottom - readingFrameBand_.top) + 15 : 0;
        // The contig's feature rows under the strip (and the band), 10 pixels a row.
        const std::size_t featureRowCount = ShowsFeatures() ? GetFeatureRows().size() : 0;
        const std::int32_t stripSpan = (coverageStrip_.bottom - coverageStrip_.top) + (labelBand_.bottom - labelBand_.top);
        const std::int32_t bandTop = fragmentArea_.bottom + (rows > 0 ? stripSpan + 20 : 10) + frameSpan;
        featureBand_ = Rect{SInt16(std::min<std::int32_t>(bandTop, 30000)), fragmentArea_.left,
                            SInt16(std::min<std::int64_t>(bandTop + 10 * std::int64_t(featureRowCount), 30000)), fragmentArea_.right};
        // The legend keeps its size, centred under everything else (never nearer the left than 10).
        const SInt16 legendWidth = SInt16(legendSize.right - legendSize.left), legendHeight = SInt16(legendSize.bottom - legendSize.top);
        const std::int32_t legendTop = fragmentArea_.bottom + 15 + (rows > 0 ? stripSpan + 10 : 0) + frameSpan +
                                       (featureRowCount > 0 ? (featureBand_.bottom - featureBand_.top) + 10 : 0);
        const SInt16 legendLeft = SInt16(std::max<std::int32_t>(kOverviewMargin, (width - legendWidth) / 2));
        legend_ = Rect{SInt16(std::min<std::int32_t>(legendTop, 30000 - legendHeight)), legendLeft, 0, SInt16(legendLeft + legendWidth)};
        legend_.bottom = SInt16(legend_.top + legendHeight);
        // The pane scrolls down to the lowest of the legend, the feature rows, the reading frames or the
        // label band under the strip, and on the screen never less than its window.
        lowest = (options_ & kShowLegend) ? legend_.bottom + 5
                 : featureRowCount > 0    ? featureBand_.bottom + 5
                 : frames                 ? readingFrameBand_.bottom + 5
                                          : coverageStrip_.bottom + 15 + 5;
        const std::int32_t pageHeight = page ? page->bottom - page->top : 0;
        if (pass > 0 || !page || !(options_ & kFitToWindow) || rows == 0 || lowest < pageHeight)
            break;
        const std::int32_t under = lowest - fragmentArea_.bottom;
        rowLimit = std::max<std::int32_t>((pageHeight - 1 - under - kOverviewMargin) / rows, 1);
    }
    const std::int32_t bottom = page ? lowest : std::max<std::int32_t>(lowest, frame.bottom - frame.top);
    LongRect current{};
    GetBounds(&current);
    const LongRect wanted{0, 0, bottom, width};
    if (current.top != wanted.top || current.left != wanted.left || current.bottom != wanted.bottom ||
        current.right != wanted.right)
        SetBounds(&wanted);
}

void COverviewPane::ResetAndRedraw()
{
    featureRows_.reset();
    InvalidateFrame();
}

bool COverviewPane::ShowsFeatures()
{
    CPreferenceMgr* preferences = ThePreferenceManager();
    return !preferences || preferences->Record().Byte(LegacyOffset::showOptionC) != 0;
}

bool COverviewPane::ShowsMotifs()
{
    CPreferenceMgr* preferences = ThePreferenceManager();
    return preferences && preferences->Record().Byte(LegacyOffset::showOptionB) != 0 && TheMotifManager &&
           ::AnyMotifDefined(TheMotifManager->GetRecord());
}

const FeatureRows& COverviewPane::GetFeatureRows()
{
    if (!featureRows_) {
        featureRows_ = std::make_unique<FeatureRows>();
        if (contig_)
            BuildFeatureRows(*featureRows_, *contig_->GetData());
    }
    return *featureRows_;
}

SInt16 COverviewPane::FeatureColor(std::uint8_t index)
{
    static constexpr SInt16 kColors[8] = {blackColor, blackColor, redColor, greenColor,
                                          blueColor,  cyanColor,  magentaColor, yellowColor};
    return kColors[index & 7];
}

std::string COverviewPane::FeatureHelpAt(Point point) const
{
    for (const FeatureHelp& help : featureHelp_)
        for (const Rect& rect : help.rects)
            if (PtInRect(point, &rect))
                return help.name + ": " + help.rangeText;
    return {};
}

namespace {
// Whether the current port records a picture (Copy Picture, a printed page's recording).
bool DrawingIntoPicture()
{
    GrafPtr port = nullptr;
    GetPort(&port);
    return port && port->picSave != nullptr;
}

const Pattern kOverviewGrey{{0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55}};

// Paints in the feature colour of the index: index 1 is black through the grey pattern.
void UseFeatureColor(std::uint8_t index)
{
    ForeColor(COverviewPane::FeatureColor(index));
    if ((index & 7) == 1)
        PenPat(&kOverviewGrey);
    else
        PenNormal();
}

// Clips to the rectangle for its life, then puts the old clip back.
class OverviewClip {
public:
    explicit OverviewClip(const Rect& rect) : saved_(NewRgn())
    {
        GetClip(saved_);
        ClipRect(&rect);
    }
    // Clips to the part of `area` inside `within`; false when there is none (nothing is drawn then).
    OverviewClip(const Rect& within, const Rect& area) : saved_(NewRgn())
    {
        GetClip(saved_);
        Rect common{};
        inside_ = SectRect(&within, &area, &common) != 0;
        ClipRect(&common);
    }
    explicit operator bool() const { return inside_; }
    ~OverviewClip()
    {
        SetClip(saved_);
        DisposeRgn(saved_);
    }
    OverviewClip(const OverviewClip&) = delete;
    OverviewClip& operator=(const OverviewClip&) = delete;

private:
    RgnHandle saved_;
    bool inside_ = true;
};
} // namespace

void COverviewPane::DrawFragmentFeatures(CPersistentAlignment& item, const Rect& rect, bool thick, const Rect& area)
{
    CPersistentAlignmentData& data = *item.GetData();
    const std::int32_t length = data.GetLength(false);
    if (&item == contig_ || length <= 0 || !ShowsFeatures() || !data.HasFeatures(false))
        return;
    CFeatureList* list = data.GetFeatureList();
    if (!list)
        return;
    OverviewClip clipping(fragmentArea_, area);
    if (!clipping)
        return;
    const std::int64_t span = rect.right - rect.left;
    for (const HXCounted<CFeature>& feature : list->GetFeaturesSortedInRange()) {
        if (!feature->IsShown())
            continue;
        const std::int32_t start = std::min(feature->GetStart(false), feature->GetEnd(false));
        const std::int32_t end = std::max(feature->GetStart(false), feature->GetEnd(false));
        Rect box{SInt16(rect.top - 1), SInt16(rect.left + start * span / length - 1), SInt16(rect.top + 2 + (thick ? 3 : 0)),
                 SInt16(rect.left + end * span / length + 1)};
        EraseRect(&box);
        UseFeatureColor(feature->GetColor());
        FrameRect(&box);
    }
    ForeColor(blackColor);
    PenNormal();
}

void COverviewPane::DrawFragmentMotifs(CPersistentAlignment& item, const Rect& rect, bool thick, const Rect& area)
{
    if (!ShowsMotifs())
        return;
    CPersistentAlignmentData& data = *item.GetData();
    const std::int32_t length = data.GetLength(false);
    if (length <= 0)
        return;
    const auto count = static_cast<std::size_t>(length);
    std::vector<std::uint8_t> codes(count), colours(count);
    (void)data.ReadBases(codes.data(), 0, length, false);
    if (!TheMotifManager->MarkMotifColours(codes.data(), length, colours.data()))
        return;
    OverviewClip clipping(fragmentArea_, area);
    if (!clipping)
        return;
    const std::int64_t span = rect.right - rect.left;
    // 1 is no motif; each run of one colour is one bar, however few pixels its bases share.
    for (std::int32_t start = 0; start < length;) {
        std::int32_t end = start + 1;
        while (end < length && colours[std::size_t(end)] == colours[std::size_t(start)])
            ++end;
        if (const std::uint8_t colour = colours[std::size_t(start)]; colour != 1) {
            const Rect bar{rect.top, SInt16(rect.left + start * span / length - 1), SInt16(rect.top + (thick ? 4 : 3)),
                           SInt16(rect.left + end * span / length + 1)};
            UseFeatureColor(colour);
            PaintRect(&bar);
        }
        start = end;
    }
    ForeColor(blackColor);
    PenNormal();
}

void COverviewPane::DrawFeatureRows(const Rect& area)
{
    featureHelp_.clear();
    if (!ShowsFeatures() || !contig_)
        return;
    const FeatureRows& rows = GetFeatureRows();
    const std::int32_t length = contig_->GetData()->GetLength(false);
    Rect common{};
    if (rows.empty() || length <= 0 || !SectRect(&area, &featureBand_, &common))
        return;
    OverviewClip clipping(featureBand_);
    const SInt16 x0 = ColumnToPixel(0), x1 = ColumnToPixel(length);
    const std::int64_t w = x1 - x0;
    const std::int32_t offset = contig_->CountChildren() > 0 ? contig_->GetData()->GetOffset() : 0;
    const auto at = [&](std::int32_t position) { return SInt16(x0 + std::int64_t(position) * w / length); };
    for (std::size_t row = 0; row < rows.size(); ++row) {
        const SInt16 y = SInt16(featureBand_.top + 10 * std::int32_t(row));
        for (const FeatureSpan& feature : rows[row]) {
            const PositionRanges ranges = ShiftedRanges(feature.ranges, offset);
            if (ranges.pairs.empty())
                continue;
            const std::uint8_t colour = std::uint8_t(feature.displayFlags & 7);
            // The positions as the contig numbers them, worded and grouped ("1,436 to 1,459").
            FeatureHelp help{feature.name, FormatRangeListText(feature.positions, 1, true), {}};
            if (ranges.pairs.size() > 1) {
                ForeColor(FeatureColor(colour));
                PenPat(&DarkGrayPattern());
                MoveTo(SInt16(at(ranges.pairs.front().first) - 1), SInt16(y + 3));
                LineTo(at(ranges.pairs.back().second), SInt16(y + 3));
            }
            UseFeatureColor(colour);
            for (const auto& [a, b] : ranges.pairs) {
                Rect box{y, SInt16(at(a) - 1), SInt16(y + 6), SInt16(at(b) + 1)};
                PaintRect(&box);
                help.rects.push_back(box);
            }
            featureHelp_.push_back(std::move(help));
        }
    }
    ForeColor(blackColor);
    PenNormal();
}

void COverviewPane::InvalidateFrame()
{
    ComputeLayout();
    CPanorama::InvalidateFrame();
}

void COverviewPane::RedrawFragments()
{
    InvalidateFrame();
}

void COverviewPane::ResizeFrame(const Rect* delta)
{
    CPanorama::ResizeFrame(delta);
    ComputeLayout();
}

Rect COverviewPane::RowRect(std::int32_t row) const
{
    std::int32_t first = 0, last = -1;
    if (!RowColumns(row, &first, &last))
        return Rect{};
    const std::int32_t y = fragmentArea_.top + std::int32_t(rowHeight_) * row;
    return Rect{SInt16(y - 3), ColumnToPixel(first), SInt16(y + 7), SInt16(ColumnToPixel(std::max(last, first)) + 1)};
}

Rect COverviewPane::GetDrawingFrame()
{
    LongRect frame{};
    GetFrame(&frame);
    Rect drawing{};
    FrameToDrawingRect(&frame, &drawing);
    return drawing;
}

bool COverviewPane::IsSelected(CPersistentAlignment* fragment) const
{
    return selection_ && fragment && fragment != contig_ && selection_->IsRowSelected(fragment);
}

void COverviewPane::GetPageExtent(const Rect& page, std::int32_t* width, std::int32_t* height)
{
    const Rect saved = pageRect_;
    pageRect_ = page;
    ComputeLayoutFor(&pageRect_);
    GetPixelExtent(width, height);
    // Counting pages before the job starts leaves the screen as it was.
    if (!IsPrinting()) {
        pageRect_ = saved;
        ComputeLayout();
    }
}

void COverviewPane::DrawPageRegion(const Rect& page, std::int32_t h, std::int32_t v)
{
    pageRect_ = page;
    ComputeLayout();
    DrawPaneAreaOnPage(this, h, v, page);
}

void COverviewPane::DoPrint(CPrinter* printer, SInt16 pageWidth, SInt16 pageHeight)
{
    if (!printer || pageWidth <= 0 || pageHeight <= 0)
        return;
    std::int32_t width = 0, height = 0;
    GetPageExtent(Rect{0, 0, pageHeight, pageWidth}, &width, &height);
    printer->SetUniformStrips(SInt16((height - 1) / pageHeight + 1), SInt16((width - 1) / pageWidth + 1));
    printer->SetAllHStrips(pageWidth);
    printer->SetAllVStrips(pageHeight);
}

void COverviewPane::PrintPage(SInt16 page, SInt16 pageWidth, SInt16 pageHeight, CPrinter* printer)
{
    pageRect_ = Rect{0, 0, pageHeight, pageWidth};
    ComputeLayout();
    CPanorama::PrintPage(page, pageWidth, pageHeight, printer);
}

void COverviewPane::FinishPrinting()
{
    CPanorama::FinishPrinting();
    pageRect_ = Rect{};
    ComputeLayout();
}

void COverviewPane::Draw(const Rect* area)
{
    if (!contig_)
        return;
    try {
        DrawContents(area);
    } catch (const std::exception& failure) {
        PenNormal();
        TextFace(normal);
        ForeColor(blackColor);
        // The print command reports what went wrong with its page; on the screen the pane would
        // meet the same error at every update, so it says so once.
        if (IsPrinting())
            throw;
        if (!drawErrorReported_) {
            drawErrorReported_ = true;
            (void)ReportException(&failure, 4004, 5);
        }
    }
}

void COverviewPane::DrawContents(const Rect* area)
{
    ComputeLayout();
    PenNormal();
    TextFont(fontNumber_);
    TextSize(labelFontSize_);
    const Rect update = area ? *area : GetDrawingFrame();
    lastDrawArea_ = update;
    DrawFragments(update);
    DrawVisibleFrame();
    DrawReadingFrames(update);
    DrawFeatureRows(update);
    DrawLegend(update);
}

// ---- the reading-frame band and the legend ----

namespace {

OverviewReadingFrameDrawer gReadingFrameDrawer = nullptr;

// The legend's rows: a swatch or a mark, then its text, two entries a row under a title.
constexpr SInt16 kLegendRowHeight = 16, kLegendEntryWidth = 190, kLegendMargin = 8, kLegendSwatch = 10;

void DrawLegendSwatch(SInt16 left, SInt16 baseline, SInt16 color)
{
    Rect swatch{SInt16(baseline - kLegendSwatch + 1), left, SInt16(baseline + 1), SInt16(left + 2 * kLegendSwatch)};
    ForeColor(color);
    PaintRect(&swatch);
    ForeColor(blackColor);
    FrameRect(&swatch);
}

// A fragment's arrow as the rows draw it, pointing right (forward) or left.
void DrawLegendArrow(SInt16 left, SInt16 baseline, bool forward)
{
    const SInt16 y = SInt16(baseline - kLegendSwatch / 2), right = SInt16(left + 2 * kLegendSwatch);
    MoveTo(left, y);
    LineTo(right, y);
    const SInt16 tip = forward ? right : left, back = SInt16(forward ? right - 4 : left + 4);
    MoveTo(back, SInt16(y - 3));
    LineTo(tip, y);
    LineTo(back, SInt16(y + 3));
}

// A start codon's green flag and a stop codon's red tick, as the reading-frame band marks them.
void DrawLegendCodonMark(SInt16 left, SInt16 baseline, bool start)
{
    if (start) {
        ForeColor(greenColor);
        MoveTo(left, baseline);
        LineTo(left, SInt16(baseline - 9));
        LineTo(SInt16(left + 5), SInt16(baseline - 7));
        LineTo(left, SInt16(baseline - 5));
    } else {
        ForeColor(redColor);
        MoveTo(SInt16(left + 2), SInt16(baseline - 9));
        LineTo(SInt16(left + 2), baseline);
    }
    ForeColor(blackColor);
}

struct LegendEntry {
    enum class Mark { Swatch, Forward, Reverse, Start, Stop, Orf } mark;
    SInt16 color;
    const char* text;
};

// The contig's legend (the colours of the coverage strip and the strands' arrows) and the single
// sequence's (its arrow and the reading-frame band's marks).
const std::vector<LegendEntry>& LegendEntries(bool contig)
{
    static const std::vector<LegendEntry> kContig = {
        {LegendEntry::Mark::Swatch, cyanColor, "one read, one strand"},
        {LegendEntry::Mark::Swatch, blueColor, "two or more reads, one strand"},
        {LegendEntry::Mark::Swatch, greenColor, "reads on both strands"},
        {LegendEntry::Mark::Swatch, whiteColor, "no read"},
        {LegendEntry::Mark::Forward, blackColor, "forward read"},
        {LegendEntry::Mark::Reverse, blackColor, "reverse read"},
    };
    static const std::vector<LegendEntry> kSequence = {
        {LegendEntry::Mark::Forward, blackColor, "the sequence, forward"},
        {LegendEntry::Mark::Orf, greenColor, "open reading frame"},
        {LegendEntry::Mark::Start, greenColor, "start codon"},
        {LegendEntry::Mark::Stop, redColor, "stop codon"},
    };
    return contig ? kContig : kSequence;
}

} // namespace

OverviewReadingFrameDrawer InstallOverviewReadingFrameDrawer(OverviewReadingFrameDrawer drawer)
{
    return std::exchange(gReadingFrameDrawer, drawer);
}

Rect COverviewPane::LegendBounds(bool contig)
{
    const SInt16 rows = SInt16((LegendEntries(contig).size() + 1) / 2);
    return Rect{0, 0, SInt16(2 * kLegendMargin + kLegendRowHeight * rows + 12), SInt16(2 * kLegendMargin + 2 * kLegendEntryWidth)};
}

void COverviewPane::DrawLegend(const Rect& area)
{
    Rect common{};
    if (!(options_ & kShowLegend) || !SectRect(&area, &legend_, &common))
        return;
    const bool contig = CountRows() > 0;
    OverviewClip clipping(legend_);
    PenNormal();
    EraseRect(&legend_);
    FrameRect(&legend_);
    TextSize(9);
    TextFace(bold);
    const std::string title = contig ? "Coverage and strands" : "Strand and reading frames";
    MoveTo(SInt16(legend_.left + kLegendMargin), SInt16(legend_.top + kLegendMargin + 9));
    DrawText(title.data(), 0, SInt16(title.size()));
    TextFace(normal);
    const std::vector<LegendEntry>& entries = LegendEntries(contig);
    for (std::size_t k = 0; k < entries.size(); ++k) {
        const LegendEntry& entry = entries[k];
        const SInt16 left = SInt16(legend_.left + kLegendMargin + kLegendEntryWidth * SInt16(k % 2));
        const SInt16 baseline = SInt16(legend_.top + kLegendMargin + 12 + kLegendRowHeight * SInt16(k / 2 + 1) - 3);
        switch (entry.mark) {
        case LegendEntry::Mark::Swatch: DrawLegendSwatch(left, baseline, entry.color); break;
        case LegendEntry::Mark::Forward: DrawLegendArrow(left, baseline, true); break;
        case LegendEntry::Mark::Reverse: DrawLegendArrow(left, baseline, false); break;
        case LegendEntry::Mark::Start: DrawLegendCodonMark(SInt16(left + 7), baseline, true); break;
        case LegendEntry::Mark::Stop: DrawLegendCodonMark(SInt16(left + 7), baseline, false); break;
        case LegendEntry::Mark::Orf: {
            Rect bar{SInt16(baseline - 6), left, SInt16(baseline - 2), SInt16(left + 2 * kLegendSwatch)};
            ForeColor(greenColor);
            PaintRect(&bar);
            ForeColor(blackColor);
            break;
        }
        }
        MoveTo(SInt16(left + 2 * kLegendSwatch + 6), baseline);
        DrawText(entry.text, 0, SInt16(std::strlen(entry.text)));
    }
    TextSize(labelFontSize_);
}

std::pair<std::int32_t, std::int32_t> COverviewPane::OpenReadingFrameAround(CPersistentAlignment& item, std::int32_t frame,
                                                                           std::int32_t position, std::int32_t initialEnd)
{
    std::vector<std::uint32_t> markers = item.CollectCodons(frame);
    constexpr std::uint32_t kStartBit = 0x80000000u;
    std::sort(markers.begin(), markers.end(),
              [](std::uint32_t a, std::uint32_t b) { return (a & ~kStartBit) < (b & ~kStartBit); });
    std::int32_t start = 0, end = initialEnd;
    bool stopFound = false;
    for (const std::uint32_t marker : markers) {
        const std::int32_t at = std::int32_t(marker & ~kStartBit);
        if (at < position) {
            start = std::max(start, (marker & kStartBit) ? at : at + 1);
        } else if (!(marker & kStartBit) && at > position && at < initialEnd && !stopFound) {
            // A fragment's frame ends after its stop codon's last base; the consensus's on it.
            end = item.GetData()->IsFragment() ? at + 1 : at;
            stopFound = true;
        }
    }
    return {start, end};
}

void COverviewPane::SelectOpenReadingFrameAt(Point point, EventModifiers modifiers)
{
    if (!contig_)
        return;
    for (std::int32_t frame = 1; frame <= 3; ++frame) {
        Rect row = readingFrameRows_[std::size_t(frame - 1)];
        InsetRect(&row, -1, 0);
        if (EmptyRect(&row) || !PtInRect(point, &row))
            continue;
        const std::int32_t length = contig_->GetData()->GetStoredLength(false);
        const std::int32_t position = std::clamp(PixelToColumn(point.h), 0, std::max(length - 1, 0));
        auto [start, end] = OpenReadingFrameAround(*contig_, frame, position, selection_ ? length - 1 : length);
        // Shift joins the frame to what is selected already.
        std::int32_t from = 0, to = -1;
        if (selection_) {
            CPersistentAlignment* item = nullptr;
            if (!selection_->GetBaseSelection(&item, &from, &to))
                to = -1;
        } else {
            contig_->GetSelection(from, to);
            if (from == to)
                to = -1;
        }
        if ((modifiers & shiftKey) && to >= from) {
            start = std::min(start, from);
            end = std::max(end, to);
        }
        if (selection_)
            selection_->SelectRange(contig_, start, end);
        else
            contig_->SetSelection(start, end);
        InvalidateFrame();
        return;
    }
}

void COverviewPane::DrawReadingFrames(const Rect& area)
{
    Rect common{};
    if (!(options_ & kShowReadingFrames) || !contig_ || !SectRect(&area, &readingFrameBand_, &common))
        return;
    // The columns as the rows map them: 0 at the area's left, the length at its right.
    const LongRect extent{0, 0, 1, ColumnCount()};
    readingFrameRows_ = {};
    if (gReadingFrameDrawer) {
        gReadingFrameDrawer(*contig_, readingFrameBand_, extent, &area, &readingFrameRows_);
    } else {
        for (std::size_t frame = 1; frame <= 3; ++frame) {
            readingFrameRows_[frame - 1] = Rect{SInt16(readingFrameBand_.top + 15 * SInt16(frame) - 5), readingFrameBand_.left,
                                                SInt16(readingFrameBand_.top + 15 * SInt16(frame)), readingFrameBand_.right};
            FrameRect(&readingFrameRows_[frame - 1]);
        }
    }
    // The selected bases in each row.
    CPersistentAlignment* item = nullptr;
    std::int32_t from = 0, to = -1;
    if (selection_ && !IsPrinting() && selection_->GetBaseSelection(&item, &from, &to) && to >= from) {
        const SInt16 left = ColumnToPixel(from);
        SInt16 right = to >= ColumnCount() - 1 ? readingFrameBand_.right : ColumnToPixel(to + 1);
        if (right <= left)
            right = SInt16(left + 1);
        for (const Rect& row : readingFrameRows_) {
            Rect highlight{SInt16(row.top + 1), left, SInt16(row.bottom - 1), right};
            if (!EmptyRect(&highlight))
                InvertRect(&highlight);
        }
    }
    TextFont(fontNumber_);
    TextSize(labelFontSize_);
}


void COverviewPane::DrawFragments(const Rect& area)
{
    const std::int32_t rows = std::max(CountRows(), 1);
    for (std::int32_t row = 1; row <= rows; ++row) {
        const Rect rect = RowRect(row);
        if (rect.bottom < area.top - 15 || rect.top > area.bottom + 15)
            continue;
        DrawFragmentRow(row, rect, IsSelected(RowItem(row)));
    }
    if (CountRows() > 0)
        DrawCoverage(area);
}

void COverviewPane::DrawFragmentRow(std::int32_t row, const Rect& rect, bool selected)
{
    CPersistentAlignment* item = RowItem(row);
    if (!item)
        return;
    const bool hasBases = item->GetData()->GetStoredLength(false) > 0;
    const bool inRange = selection_ && !IsPrinting() && item != contig_ && [&] {
        std::int32_t from = 0, to = 0;
        return selection_->GetKind() >= CContigSelection::kFragmentBases && selection_->GetRangeIn(item, &from, &to);
    }();
    // The label: the name (always for a selected fragment), then the first and last position.
    std::string label;
    if ((options_ & kShowNames) || selected)
        label = item->GetName();
    if ((options_ & kShowPositions) && hasBases) {
        if (!label.empty())
            label += ", ";
        const std::int32_t length = item->GetData()->GetStoredLength(false);
        label += item->GetPositionString(0, false) + " to " + item->GetPositionString(length - 1, false);
    }
    if (label.size() > 255)
        label.resize(255);
    const SInt16 baseline = SInt16(rect.top - 3);
    if (!label.empty() && labelFontSize_ > 3) {
        TextSize(labelFontSize_);
        TextFace(hasBases ? normal : italic);
        SInt16 width = OverviewTextWidth(label);
        SInt16 x = 0;
        if (options_ & kLabelsInColumn) {
            x = kOverviewMargin;
            while (!label.empty() && width > rect.left - 5 - kOverviewMargin) {
                label.pop_back();
                width = OverviewTextWidth(label);
            }
        } else {
            x = SInt16((rect.left + rect.right) / 2 - width / 2);
            if (x + width > fragmentArea_.right)
                x = SInt16(fragmentArea_.right - width);
            if (x < fragmentArea_.left)
                x = fragmentArea_.left;
        }
        const RGBColor black{0, 0, 0}, gray{49150, 49150, 49150};
        RGBForeColor(hasBases ? &black : &gray);
        DrawOverviewText(label, x, baseline);
        RGBForeColor(&black);
        TextFace(normal);
        if (selected && !IsPrinting() && !DrawingIntoPicture()) {
            Rect highlight{SInt16(baseline - labelFontSize_ + 1), SInt16(x - 2), SInt16(baseline + 1), SInt16(x + width + 4)};
            InvertRect(&highlight);
        }
    }
    if (!hasBases)
        return;
    // The arrow: green and pointing right for a forward fragment, red and left for a reversed one;
    // a fragment holding the selected bases is drawn thick.
    const SInt16 y = rect.top, left = rect.left, right = SInt16(std::max<SInt16>(rect.right, SInt16(left + 3)));
    const bool reversed = item != contig_ && item->GetData()->IsComplemented();
    PenSize(inRange ? 2 : 1, inRange ? 2 : 1);
    ForeColor(reversed ? redColor : greenColor);
    if (reversed)
        PenPat(&DarkGrayPattern());
    const SInt16 tail = reversed ? right : left, head = reversed ? left : right;
    const SInt16 inward = reversed ? -2 : 2;
    MoveTo(tail, SInt16(y + 2));
    LineTo(SInt16(tail + inward), y);
    MoveTo(tail, SInt16(y - 2));
    LineTo(SInt16(tail + inward), y);
    MoveTo(SInt16(tail + inward), y);
    LineTo(head, y);
    LineTo(SInt16(head - inward), SInt16(y - 2));
    MoveTo(head, y);
    LineTo(SInt16(head - inward), SInt16(y + 2));
    PenNormal();
    ForeColor(blackColor);
    DrawFragmentFeatures(*item, rect, inRange, lastDrawArea_);
    DrawFragmentMotifs(*item, rect, inRange, lastDrawArea_);
}

void COverviewPane::DrawCoverage(const Rect& area)
{
    Rect strip = coverageStrip_, labels = labelBand_;
    Rect common{};
    if (!SectRect(&area, &strip, &common) && !SectRect(&area, &labels, &common))
        return;
    std::vector<std::uint8_t> coverage(std::size_t(std::max<SInt16>(fragmentArea_.right, 0)) + 10, 0);
    for (std::int32_t row = 1; row <= CountRows(); ++row) {
        CPersistentAlignment* item = RowItem(row);
        if (!item || item->GetData()->GetStoredLength(false) <= 0 || item->GetData()->IsReferenceSequence())
            continue;
        const Rect rect = RowRect(row);
        const bool reversed = item->GetData()->IsComplemented();
        for (SInt16 x = std::max<SInt16>(rect.left, 0); x < rect.right && x < fragmentArea_.right; ++x)
            coverage[std::size_t(x)] = AddToCoverageCount(coverage[std::size_t(x)], reversed);
    }
    // Runs of one class are painted as one rectangle.
    SInt16 runStart = fragmentArea_.left;
    while (runStart < fragmentArea_.right) {
        const OverviewCoverageClass kind = CoverageClassOf(coverage[std::size_t(runStart)]);
        SInt16 runEnd = runStart;
        while (runEnd + 1 < fragmentArea_.right && CoverageClassOf(coverage[std::size_t(runEnd + 1)]).index == kind.index)
            ++runEnd;
        Rect run{coverageStrip_.top, runStart, coverageStrip_.bottom, std::min<SInt16>(SInt16(runEnd + 1), coverageStrip_.right)};
        if (kind.inset)
            InsetRect(&run, 0, 2);
        ForeColor(kind.color);
        PaintRect(&run);
        runStart = SInt16(runEnd + 1);
    }
    ForeColor(blackColor);
    PenNormal();
    FrameRect(&coverageStrip_);
    DrawRuler(coverage);
}

std::int32_t COverviewPane::RegularTickStep(std::int32_t length, std::int32_t areaWidth, bool coverageLabels)
{
    const std::int32_t units = areaWidth / (coverageLabels ? 144 : 72);
    if (units <= 0 || length <= 0)
        return 0;
    const std::int32_t d = length / units;
    if (d <= 25)
        return 25;
    if (d < 100)
        return 50; // 26 to 49 columns a unit take 50 as well: 25 would crowd the labels
    const std::int32_t round = d < 1000 ? 100 : d < 10000 ? 1000 : 10000;
    return d / round * round;
}

void COverviewPane::DrawRulerLabel(SInt16 x, const std::string* given, int alignment, std::vector<std::uint8_t>& occupied,
                                   SInt16 margin)
{
    const Style saved = (options_ & kCondensedLabels) ? condense : normal;
    TextFace(saved);
    std::string text;
    if (given) {
        text = *given;
    } else {
        const std::int32_t length = ColumnCount();
        std::int32_t p = PixelToColumn(x);
        if (p != 1 && p != length) {
            const std::int32_t width = std::max<std::int32_t>(fragmentArea_.right - fragmentArea_.left, 1);
            const std::int32_t perPixel = length / width;
            if (perPixel > 5)
                p = (p + 5) / 10 * 10;
            else if (perPixel > 2)
                p = (p + 1) / 2 * 2;
            p = contig_->NearestFragmentEnd(p);
        }
        text = contig_->GetPositionString(std::max<std::int32_t>(0, std::min(p, length - 1)), false);
    }
    const SInt16 width = OverviewTextWidth(text);
    const SInt16 start = SInt16(alignment < 0 ? x - width : alignment > 0 ? x - width / 2 : x);
    const std::int32_t from = std::max<std::int32_t>(0, start - margin);
    const std::int32_t to = std::min<std::int32_t>(fragmentArea_.right, start + width + margin);
    bool crowded = false;
    for (std::int32_t at = from; at <= to && std::size_t(at) < occupied.size(); ++at)
        crowded = crowded || occupied[std::size_t(at)] != 0;
    if (!crowded) {
        // A caret under the strip, then the text.
        MoveTo(SInt16(x - 1), SInt16(coverageStrip_.bottom + 1));
        LineTo(x, SInt16(coverageStrip_.bottom + 2));
        LineTo(SInt16(x + 1), SInt16(coverageStrip_.bottom + 1));
        DrawOverviewText(text, start, SInt16(coverageStrip_.bottom + 11));
        rulerLabels_.push_back({x, text});
    }
    for (std::int32_t at = std::max<std::int32_t>(0, start); at < start + width && std::size_t(at) < occupied.size(); ++at)
        occupied[std::size_t(at)] = 1;
    TextFace(normal);
}

void COverviewPane::DrawRuler(const std::vector<std::uint8_t>& coverage)
{
    rulerLabels_.clear();
    TextSize(kOverviewRulerTextSize);
    const SInt16 margin = OverviewTextWidth("W");
    std::vector<std::uint8_t> occupied(coverage.size(), 0);
    const std::int32_t length = ColumnCount();
    const std::string first = contig_->GetPositionString(0, false);
    const std::string last = contig_->GetPositionString(length - 1, false);
    DrawRulerLabel(fragmentArea_.left, &first, 0, occupied, margin);
    DrawRulerLabel(fragmentArea_.right, &last, -1, occupied, margin);

    if (options_ & kRegularTicks) {
        const std::int32_t step = RegularTickStep(length, fragmentArea_.right - fragmentArea_.left, (options_ & kCoverageLabels) != 0);
        for (std::int32_t position = step; step > 0 && position < length; position += step) {
            const std::string text = contig_->GetPositionString(position, false);
            DrawRulerLabel(ColumnToPixel(position), &text, 1, occupied, margin);
        }
    }
    if (options_ & kCoverageLabels) {
        // Where both strands start or stop covering, then where the class changes, then where the
        // count itself changes, each pass placing what still finds room.
        const auto bothStrands = [](std::uint8_t byte) { return (byte & 0xF) != 0 && (byte >> 4) != 0; };
        const SInt16 end = SInt16(fragmentArea_.right - 2 * margin);
        const auto at = [&](SInt16 x) { return std::size_t(x) < coverage.size() ? coverage[std::size_t(x)] : std::uint8_t(0); };
        bool strands = false;
        for (SInt16 x = fragmentArea_.left; x < end; ++x)
            if (bothStrands(at(x)) != strands) {
                strands = !strands;
                DrawRulerLabel(x, nullptr, 1, occupied, margin);
            }
        int kind = CoverageClassOf(at(fragmentArea_.left)).index;
        for (SInt16 x = fragmentArea_.left; x < end; ++x)
            if (const int now = CoverageClassOf(at(x)).index; now != kind) {
                kind = now;
                DrawRulerLabel(x, nullptr, 1, occupied, margin);
            }
        std::uint8_t byte = at(fragmentArea_.left);
        for (SInt16 x = fragmentArea_.left; x < end; ++x)
            if (at(x) != byte) {
                byte = at(x);
                if (!occupied[std::size_t(x)])
                    DrawRulerLabel(x, nullptr, 1, occupied, margin);
            }
    }
    TextFace(normal);
    TextSize(labelFontSize_);
}

std::string COverviewPane::ExportPositionText(std::int32_t position, std::int32_t startOffset)
{
    std::int32_t written = position + 1 - startOffset;
    if (written <= 0)
        --written;
    return std::to_string(written);
}

std::string COverviewPane::BuildExportText(const std::string& projectName, std::int32_t startOffset)
{
    if (!contig_)
        return {};
    constexpr char cr = '\r';
    std::string out = "Overview of contig \"" + contig_->GetName() + "\"" + cr;
    out += " from project \"" + projectName + "\"" + cr + cr + cr;
    const std::int32_t width = std::max<std::int32_t>(ColumnCount(), 1);
    for (std::int32_t row = 1; row <= CountRows(); ++row) {
        CPersistentAlignment* item = RowItem(row);
        std::int32_t first = 0, last = 0;
        if (!item || !RowColumns(row, &first, &last))
            continue;
        const std::int32_t a = 1 + std::int32_t(std::int64_t(77) * first / width);
        const std::int32_t b = 1 + std::int32_t(std::int64_t(77) * last / width) + 1;
        std::string label;
        if (options_ & kShowNames)
            label = item->GetName().substr(0, 255);
        if (options_ & kShowPositions) {
            if (options_ & kShowNames)
                label += ", ";
            label += ExportPositionText(first, startOffset) + " to " + ExportPositionText(last, startOffset);
        }
        label += cr;
        const std::int32_t length = std::int32_t(label.size());
        const std::int32_t pad = std::max(0, std::min((a + b) / 2 - length / 2, 79 - length));
        out += std::string(std::size_t(pad), ' ') + label;
        std::string bar(79, ' ');
        for (std::int32_t column = std::max(a, 1); column <= std::min(b, 79); ++column)
            bar[std::size_t(column - 1)] = '-';
        const bool reversed = item->GetData()->IsComplemented();
        const auto put = [&](std::int32_t column, char mark) {
            if (column >= 1 && column <= 79)
                bar[std::size_t(column - 1)] = mark;
        };
        put(reversed ? b : a, '+');
        put(reversed ? a : b, reversed ? '<' : '>');
        out += bar + cr;
    }
    return out + cr + cr + cr;
}

bool COverviewPane::ExportText(const std::string& projectName)
{
    if (!contig_)
        return false;
    Str255 prompt{}, name{};
    GetIndString(prompt, 1500, 1);
    std::string fileName = ("Overview of " + contig_->GetName()).substr(0, 255);
    for (char& c : fileName)
        if (c == '/' || c == ':')
            c = '-';
    name[0] = std::uint8_t(fileName.size());
    std::copy(fileName.begin(), fileName.end(), name + 1);
    StandardFileReply reply{};
    PutFileDialog(prompt, name, &reply);
    if (!reply.sfGood)
        return false;
    // A new file's name answers "not found", with its path.
    std::string path;
    if (const OSErr error = FSSpecToPOSIXPath(&reply.sfFile, &path); (error != noErr && error != fnfErr) || path.empty())
        throw CException(error != noErr ? error : -43);
    const ExportingNotice notice(fileName);
    CursorAnimator::Spin();
    const std::string text = BuildExportText(projectName);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(text.data(), std::streamsize(text.size()));
    out.close();
    CursorAnimator::ShowArrow();
    if (!out)
        throw CException(-36);
    return true;
}

void COverviewPane::HandleCommand(long command)
{
    if (command == cmdOverviewOptions || command == cmdOverviewOptionsToo || command == cmdOverviewOptionsThird) {
        (void)RunOptionsDialog();
        return;
    }
    if (command == cmdSortRows) {
        (void)RunSortDialog();
        return;
    }
    if (command != cmdExportOverview || !contig_) {
        CPanorama::HandleCommand(command);
        return;
    }
    std::string project;
    if (CHXNeoDatabase* database = contig_->GetData()->GetDatabase()) {
        unsigned char name[256] = {};
        database->GetName(name, sizeof name);
        project.assign(reinterpret_cast<const char*>(name + 1), name[0]);
    }
    const SuspendedContigEditorTimers suspended;
    try {
        (void)ExportText(project);
    } catch (const std::exception& failure) {
        CursorAnimator::ShowArrow();
        // "An error occurred while exporting items."
        ReportException(&failure, 4002, 5);
    }
}

void COverviewPane::EnableCommands()
{
    CPanorama::EnableCommands();
    if (gBartender && contig_) {
        gBartender->EnableCommand(cmdExportOverview);
        for (long command : {cmdOverviewOptions, cmdOverviewOptionsToo, cmdOverviewOptionsThird, cmdSortRows})
            gBartender->EnableCommand(command);
    }
}

Rect COverviewPane::ComputeVisibleFrame()
{
    visibleFrame_ = Rect{};
    if (!linkedPane_ || CountRows() == 0)
        return visibleFrame_;
    LongPoint position{};
    linkedPane_->GetCellPosition(&position);
    LongRect cells{};
    linkedPane_->GetCellBounds(&cells);
    const std::int32_t firstRow = std::max(position.v, 1);
    const std::int32_t lastRow = std::clamp<std::int32_t>(linkedPane_->LastVisibleRow(), firstRow, std::max(CountRows(), 1));
    const std::int32_t firstColumn = std::max(position.h, 0);
    const std::int32_t lastColumn = std::clamp<std::int32_t>(linkedPane_->LastVisibleColumn(), firstColumn, ColumnCount() - 1);
    visibleFrame_.top = SInt16(fragmentArea_.top + rowHeight_ * (firstRow - 1) + 1);
    visibleFrame_.bottom = SInt16(fragmentArea_.top + rowHeight_ * lastRow + 9);
    visibleFrame_.left = SInt16(ColumnToPixel(firstColumn) - 1);
    visibleFrame_.right = SInt16(ColumnToPixel(lastColumn + 1) + 1);
    return visibleFrame_;
}

void COverviewPane::DrawVisibleFrame()
{
    const Rect frame = ComputeVisibleFrame();
    // Paper and pictures show the contig, not where the editor's rows happen to stand.
    if (EmptyRect(&frame) || IsPrinting() || DrawingIntoPicture())
        return;
    const Pattern pattern = OverviewFramePattern(animationPhase_);
    PenPat(&pattern);
    PenSize(rowHeight_ <= 3 ? 2 : 1, rowHeight_ <= 3 ? 2 : 1);
    FrameRect(&frame);
    PenNormal();
}

CPersistentAlignment* COverviewPane::FindFragmentAt(Point point)
{
    ComputeLayout();
    for (std::int32_t row = 1; row <= CountRows(); ++row) {
        const Rect rect = RowRect(row);
        const std::int32_t below = point.v - rect.top;
        if (4 - rowHeight_ < below && below <= 3 && rect.left <= point.h && point.h <= rect.right)
            return RowItem(row);
        // In the label column a click on the row's name takes the row too.
        if ((options_ & kLabelsInColumn) && 4 - rowHeight_ < below && below <= 3 && point.h < rect.left && point.h >= kOverviewMargin)
            return RowItem(row);
    }
    return nullptr;
}

void COverviewPane::SelectFragment(CPersistentAlignment* fragment, EventModifiers modifiers)
{
    if (!selection_ || !fragment || fragment == contig_)
        return;
    if (fragment == lastClicked_ && gClickCount == 2) {
        Rect from = RowRect(selection_->RowOfItem(fragment));
        (void)fragment->OpenEditor(&from, true, nullptr);
    }
    if (!(modifiers & (shiftKey | cmdKey)))
        selection_->DeselectAll();
    if (modifiers & shiftKey)
        selection_->ExtendRowSelection(fragment);
    else if ((modifiers & cmdKey) && selection_->IsRowSelected(fragment))
        selection_->DeselectRow(fragment);
    else
        selection_->SelectRow(fragment);
    selection_->RowSelectionChanged();
    RedrawFragments();
    if (lastClicked_ != fragment) {
        fragment->Retain();
        if (lastClicked_)
            lastClicked_->Release();
        lastClicked_ = fragment;
    }
}

void COverviewPane::SelectFragmentAt(Point point, EventModifiers modifiers)
{
    if (!selection_)
        return;
    if (CPersistentAlignment* fragment = FindFragmentAt(point))
        SelectFragment(fragment, modifiers);
    else
        selection_->DeselectAll();
}

void COverviewPane::HandleClick(Point drawingPoint, EventModifiers modifiers, UInt32 when)
{
    (void)when;
    if (!contig_)
        return;
    ComputeLayout();
    (void)ComputeVisibleFrame();
    const std::int32_t rows = CountRows();
    CPersistentAlignment* fragment = FindFragmentAt(drawingPoint);
    // Control-click (the contextual click) on a selected fragment, or on nothing, keeps the selection.
    if ((modifiers & controlKey) && (!fragment || IsSelected(fragment)))
        return;
    const bool inArea = PtInRect(drawingPoint, &fragmentArea_);
    const bool inFrame = !EmptyRect(&visibleFrame_) && PtInRect(drawingPoint, &visibleFrame_);
    if (modifiers & cmdKey) {
        if (rows == 0)
            return;
        if (inArea && !inFrame) {
            if (!fragment)
                return;
            const bool wasSelected = IsSelected(fragment);
            if (!wasSelected)
                SelectFragment(fragment, modifiers);
            DragFragments(fragment, drawingPoint, modifiers, wasSelected);
            return;
        }
    }
    if (rows > 0 && inFrame) {
        DragVisibleFrame(drawingPoint, modifiers);
        return;
    }
    Rect labelledArea = fragmentArea_;
    if (options_ & kLabelsInColumn)
        labelledArea.left = 0;
    if (PtInRect(drawingPoint, &labelledArea)) {
        if (modifiers & optionKey) {
            SetOptions(std::uint16_t(options_ ^ kShowNames));
        } else {
            if (rows > 0)
                SelectFragmentAt(drawingPoint, modifiers);
            return;
        }
    }
    if (lastClicked_) {
        lastClicked_->Release();
        lastClicked_ = nullptr;
    }
    gClickCount = 1;
    // Option-clicks show and hide the legend and the reading-frame band where they are (or would be).
    const bool option = modifiers & optionKey;
    if (options_ & kShowLegend) {
        if (PtInRect(drawingPoint, &legend_)) {
            if (option)
                SetOptions(std::uint16_t(options_ & ~kShowLegend));
            return;
        }
    } else if ((options_ & kShowReadingFrames) && drawingPoint.v > readingFrameBand_.bottom) {
        if (option)
            SetOptions(std::uint16_t(options_ | kShowLegend));
        return;
    }
    if (options_ & kShowReadingFrames) {
        if (PtInRect(drawingPoint, &readingFrameBand_)) {
            if (option)
                SetOptions(std::uint16_t(options_ & ~kShowReadingFrames));
            else
                SelectOpenReadingFrameAt(drawingPoint, modifiers);
        }
        return;
    }
    if (option && drawingPoint.v > coverageStrip_.bottom + 4)
        SetOptions(std::uint16_t(options_ | kShowReadingFrames));
}

void COverviewPane::DragFragments(CPersistentAlignment* fragment, Point start, EventModifiers modifiers, bool wasSelected)
{
    CConcensusDoc* document = document_;
    if (!document)
        return;
    // The outline may leave the rows by their own width on either side.
    const SInt16 width = SInt16(fragmentArea_.right - fragmentArea_.left);
    const Rect bounds{fragmentArea_.top, SInt16(fragmentArea_.left - width), fragmentArea_.bottom,
                      SInt16(fragmentArea_.right + width)};
    auto* kept = dynamic_cast<CSuperFragDragTask*>(gApplication ? gApplication->GetUndoTask() : nullptr);
    if (kept && kept->CanContinue(document)) {
        if (kept->IsUndone())
            kept->ResetTask(CSuperFragDragTask::kNameIndex);
        kept->SetGrabbedItem(fragment);
        if (kept->TrackOverviewDrag(this, start, bounds, modifiers))
            ResetAndRedraw();
        else if (wasSelected)
            SelectFragment(fragment, modifiers);
        // Kept again: the next Undo undoes this drag rather than redoing an undone one.
        document->SetUndoTask(kept);
        return;
    }
    auto task = std::make_unique<CSuperFragDragTask>();
    // Every fragment selected: the user is told, and the drag goes on (it moves nothing sideways).
    (void)task->InitFragmentDrag(document);
    task->PrepareRows();
    task->SetGrabbedItem(fragment);
    if (task->TrackOverviewDrag(this, start, bounds, modifiers)) {
        document->SetUndoTask(task.release());
        ResetAndRedraw();
    } else if (wasSelected) {
        SelectFragment(fragment, modifiers);
    }
}

void COverviewPane::DragVisibleFrame(Point start, EventModifiers modifiers)
{
    Rect limit = fragmentArea_;
    limit.top = 0;
    limit.bottom = SInt16(limit.bottom + 5);
    Point mouse = start;
    const std::int32_t offset = DragRectOutline(&mouse, visibleFrame_, limit, (modifiers & shiftKey) ? kDragFirstAxis : kDragFree);
    if (offset != 0 && linkedPane_) {
        const SInt16 dv = SInt16(offset >> 16), dh = SInt16(offset & 0xFFFF);
        const SInt16 top = SInt16(visibleFrame_.top + dv), left = SInt16(visibleFrame_.left + 1 + dh);
        const std::int32_t row = std::clamp<std::int32_t>((top - 1 - fragmentArea_.top) / std::max<SInt16>(rowHeight_, 1) + 1, 1,
                                                          std::max(CountRows(), 1));
        const std::int32_t column = std::clamp<std::int32_t>(PixelToColumn(left), 0, ColumnCount() - 1);
        linkedPane_->ScrollToCell(LongPoint{row, column}, true);
        InvalidateFrame();
    }
    if (lastClicked_) {
        lastClicked_->Release();
        lastClicked_ = nullptr;
    }
    gClickCount = 1;
}

void COverviewPane::SetViewCursor(Point windowPoint, RgnHandle mouseRegion)
{
    if (mouseRegion)
        SetEmptyRgn(mouseRegion);
    LongPoint framePoint{};
    WindowToFramePoint(windowPoint, &framePoint);
    Point drawing{};
    FrameToDrawingPoint(&framePoint, &drawing);
    if (CountRows() > 0 && PtInRect(drawing, &fragmentArea_)) {
        if (!EmptyRect(&visibleFrame_) && PtInRect(drawing, &visibleFrame_))
            UseOverviewCursor(kFrameCursor);
        else if (Platform::CurrentModifiers() & cmdKey)
            UseOverviewCursor(kMoveCursor);
        else
            InitCursor();
        return;
    }
    CPanorama::SetViewCursor(windowPoint, mouseRegion);
}

bool COverviewPane::HandleOptionKey(char character, std::uint8_t keyCode, EventRecord* event)
{
    (void)event;
    // By virtual key code; a key that comes without one (the on-screen level names only the
    // special keys) is known by its character.
    static constexpr struct {
        std::uint8_t keyCode;
        char character;
        std::uint16_t option;
    } kKeys[] = {{45, 'n', kShowNames},       {37, 'l', kShowLabels},    {123, 28, kLabelsInColumn}, {40, 'k', kShowLegend},
                 {1, 's', kShowReadingFrames}, {13, 'w', kFitToWindow},  {35, 'p', kShowPositions},  {17, 't', kCoverageLabels},
                 {7, 'x', kRegularTicks},      {8, 'c', kCondensedLabels}};
    const char lower = character >= 'A' && character <= 'Z' ? char(character - 'A' + 'a') : character;
    for (const auto& key : kKeys)
        if (keyCode != 0 ? key.keyCode == keyCode : key.character == lower) {
            SetOptions(std::uint16_t(options_ ^ key.option));
            return true;
        }
    return false;
}

void COverviewPane::ToggleReadingFrames()
{
    SetOptions(std::uint16_t(options_ ^ kShowReadingFrames));
}

void COverviewPane::ConvertDrag(Point from, Point to, std::int32_t* rowsMoved, std::int32_t* basesMoved) const
{
    const std::int32_t dv = to.v - from.v, dh = to.h - from.h;
    const std::int32_t height = std::max<std::int32_t>(rowHeight_, 1);
    // A little short of a whole row counts as one, once rows are tall enough to aim at.
    if (height < 4)
        *rowsMoved = dv / height;
    else
        *rowsMoved = dv > 0 ? (dv + 3) / height : dv < 0 ? (dv - 3) / height : 0;
    const std::int64_t width = std::max<std::int64_t>(fragmentArea_.right - fragmentArea_.left, 1);
    const std::int64_t bases = std::int64_t(dh < 0 ? -dh : dh) * ColumnCount() / width;
    *basesMoved = std::int32_t(dh < 0 ? -bases : bases);
}

void COverviewPane::BuildDragOutline(RgnHandle region, CPersistentAlignment* dragged)
{
    if (!region || !contig_)
        return;
    ComputeLayout();
    SetEmptyRgn(region);
    std::vector<std::int32_t> rows;
    const std::int32_t draggedRow = dragged && selection_ ? selection_->RowOfItem(dragged) : 0;
    if (draggedRow > 0)
        rows.push_back(draggedRow);
    for (std::int32_t row = 1; row <= CountRows(); ++row)
        if (row != draggedRow && IsSelected(RowItem(row)))
            rows.push_back(row);
    // Past the 99th outline the rest go as one rectangle round them all.
    RgnHandle rowOutline = NewRgn();
    Rect rest{};
    bool anyRest = false;
    for (std::size_t k = 0; k < rows.size(); ++k) {
        Rect rect = RowRect(rows[k]);
        rect.bottom = SInt16(rect.top + 10);
        OffsetRect(&rect, 0, -4);
        if (k < 99) {
            RectRgn(rowOutline, &rect);
            UnionRgn(region, rowOutline, region);
        } else if (!anyRest) {
            rest = rect;
            anyRest = true;
        } else {
            UnionRect(&rest, &rect, &rest);
        }
    }
    if (anyRest) {
        RectRgn(rowOutline, &rest);
        UnionRgn(region, rowOutline, region);
    }
    DisposeRgn(rowOutline);
}

std::int32_t COverviewPane::GetDragInfo(std::string* name, std::int32_t* firstColumn) const
{
    std::int32_t count = 0;
    CPersistentAlignment* leftmost = nullptr;
    for (std::int32_t row = 1; selection_ && row <= CountRows(); ++row) {
        CPersistentAlignment* item = RowItem(row);
        if (!IsSelected(item))
            continue;
        ++count;
        if (!leftmost || item->GetData()->GetOffset() < leftmost->GetData()->GetOffset())
            leftmost = item;
    }
    if (name)
        *name = leftmost ? leftmost->GetName() : std::string();
    if (firstColumn)
        *firstColumn = leftmost ? leftmost->GetData()->GetOffset() : 0;
    return count;
}

// ---- the options dialog

std::uint16_t COverviewOptionsDialog::OptionOfBox(SInt16 item)
{
    static constexpr std::uint16_t kOptions[10] = {
        COverviewPane::kFitToWindow,   COverviewPane::kShowLegend,     COverviewPane::kShowReadingFrames,
        COverviewPane::kShowLabels,    COverviewPane::kShowNames,      COverviewPane::kShowPositions,
        COverviewPane::kLabelsInColumn, COverviewPane::kCoverageLabels, COverviewPane::kRegularTicks,
        COverviewPane::kCondensedLabels};
    return item >= kFirstBox && item <= kLastBox ? kOptions[item - kFirstBox] : 0;
}

COverviewOptionsDialog::COverviewOptionsDialog(CDirectorOwner* supervisor, COverviewPane& pane)
    : CDialogDirector(supervisor), pane_(pane)
{
    CWindow* over = pane.GetWindow();
    PositionDialogResource(FOUR_CHAR_CODE("DLOG"), kOverviewOptionsDialogID, over ? over->GetMacWindow() : nullptr, 2);
    window_ = new CDLOGDialog(kOverviewOptionsDialogID, this);
    for (SInt16 item = kFirstBox; item <= kLastBox; ++item) {
        boxes_[item - kFirstBox] = dynamic_cast<CCheckBox*>(window_->FindSubviewByID(item));
        if (!boxes_[item - kFirstBox]) {
            delete window_;
            window_ = nullptr;
            throw CException(-192);
        }
        boxes_[item - kFirstBox]->SetValue((pane.GetOptions() & OptionOfBox(item)) ? 1 : 0);
    }
    if (!pane.HasSelection())
        for (SInt16 item = 10; item <= 12; ++item)
            boxes_[item - kFirstBox]->Hide();
    if (CDialog* dialog = GetDialog())
        dialog->SetDefaultButtonByCommand(100);
    followLabelBoxes();
}

CCheckBox* COverviewOptionsDialog::GetBox(SInt16 item) const
{
    return item >= kFirstBox && item <= kLastBox ? boxes_[item - kFirstBox] : nullptr;
}

void COverviewOptionsDialog::followLabelBoxes()
{
    const bool labels = GetBox(6)->IsChecked() || GetBox(7)->IsChecked() || GetBox(8)->IsChecked();
    GetBox(kLabelColumnBox)->SetEnabled(labels);
}

void COverviewOptionsDialog::HandleCommand(long command)
{
    if (command > kFirstBoxCommand + kFirstBox - 1 && command <= kFirstBoxCommand + kLastBox) {
        followLabelBoxes();
        return;
    }
    if (command == 100) {
        std::uint16_t options = pane_.GetOptions();
        for (SInt16 item = kFirstBox; item <= kLastBox; ++item) {
            const std::uint16_t option = OptionOfBox(item);
            options = GetBox(item)->IsChecked() ? std::uint16_t(options | option) : std::uint16_t(options & ~option);
        }
        if (!(options & (COverviewPane::kShowNames | COverviewPane::kShowPositions)))
            options = std::uint16_t(options & ~COverviewPane::kLabelsInColumn);
        pane_.SetOptions(options);
    }
    CDialogDirector::HandleCommand(command);
}

bool COverviewPane::RunOptionsDialog()
{
    std::unique_ptr<COverviewOptionsDialog> dialog;
    try {
        dialog = std::make_unique<COverviewOptionsDialog>(gApplication, *this);
    } catch (const std::exception& failure) {
        // "An error occurred while opening the dialog."
        ReportException(&failure, 4001, 1);
        return false;
    }
    return dialog->RunModal(100) == 100;
}

// ---- sorting

void COverviewPane::SortRows(std::int32_t kind)
{
    if (!contig_ || kind < 1 || kind > 7 || contig_->CountChildren() == 0)
        return;
    CursorAnimator::Spin();
    if (kind == 4) {
        // Selected reads carry a stamp, the others none: the stamped ones go first.
        for (std::int32_t row = 1; row <= contig_->CountChildren(); ++row) {
            CPersistentAlignment* child = contig_->GetChild(row);
            child->SetSelectionStamp(IsSelected(child) ? 1 : 0);
        }
    } else if (kind == 5) {
        contig_->CacheChildDisplayLengths();
    }
    contig_->SortChildrenBy(kind, true);
    InvalidateFrame();
    CursorAnimator::ShowArrow();
}

SInt16& COverviewSortDialog::RememberedItem()
{
    static SInt16 item = 5;
    return item;
}

COverviewSortDialog::COverviewSortDialog(CDirectorOwner* supervisor, COverviewPane& pane)
    : CDialogDirector(supervisor), pane_(pane)
{
    CWindow* over = pane.GetWindow();
    PositionDialogResource(FOUR_CHAR_CODE("DLOG"), kOverviewSortDialogID, over ? over->GetMacWindow() : nullptr, 2);
    window_ = new CDLOGDialog(kOverviewSortDialogID, this);
    for (SInt16 item = kFirstButton; item <= kLastButton; ++item) {
        buttons_[item - kFirstButton] = dynamic_cast<CRadioControl*>(window_->FindSubviewByID(item));
        if (!buttons_[item - kFirstButton]) {
            delete window_;
            window_ = nullptr;
            throw CException(-192);
        }
    }
    if (CDialog* dialog = GetDialog())
        dialog->SetDefaultButtonByCommand(100);
    choose(RememberedItem());
}

CRadioControl* COverviewSortDialog::GetButton(SInt16 item) const
{
    return item >= kFirstButton && item <= kLastButton ? buttons_[item - kFirstButton] : nullptr;
}

SInt16 COverviewSortDialog::GetChosenItem() const
{
    for (SInt16 item = kFirstButton; item <= kLastButton; ++item)
        if (buttons_[item - kFirstButton]->GetValue() != 0)
            return item;
    return RememberedItem();
}

void COverviewSortDialog::choose(SInt16 item)
{
    // The buttons are not in a group pane: one on, the others off.
    for (SInt16 other = kFirstButton; other <= kLastButton; ++other)
        buttons_[other - kFirstButton]->CControl::SetValue(other == item ? 1 : 0);
}

void COverviewSortDialog::HandleCommand(long command)
{
    if (command >= kFirstButtonCommand + kFirstButton && command <= kFirstButtonCommand + kLastButton) {
        choose(SInt16(command - kFirstButtonCommand));
        return;
    }
    if (command == 100) {
        RememberedItem() = GetChosenItem();
        pane_.SortRows(RememberedItem() - 2);
    }
    CDialogDirector::HandleCommand(command);
}

bool COverviewPane::RunSortDialog()
{
    std::unique_ptr<COverviewSortDialog> dialog;
    try {
        dialog = std::make_unique<COverviewSortDialog>(gApplication, *this);
    } catch (const std::exception& failure) {
        ReportException(&failure, 4001, 1);
        return false;
    }
    return dialog->RunModal(100) == 100;
}
