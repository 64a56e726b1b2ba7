/*
 * Lays out a contig as a small map, one row for each child with the coverage strip, reading
 * frames, feature rows and legend below, and handles its clicks, drags, printing and text export.
 * ComputeLayoutFor turns the options, the row count and the frame or page into rectangles, and hit
 * tests, drag outlines and drag distances all read those, so the layout must be current before
 * they run. Option changes go through SetOptions, which stores them in the preferences and lays
 * the pane out again. During printing pageRect_ takes the place of the window's frame until
 * FinishPrinting empties it. The contig and the last clicked fragment are held by counted
 * references, which ForgetContig gives up.
 */
#include "Main/ContigEditor/COverviewPane.h"

#include "Main/ContigEditor/CBaseDisplayPane.h"
#include "Main/ContigEditor/CConcensusDoc.h"
#include "Main/ContigEditor/CContigSelection.h"
#include "Main/ContigEditor/CSuperFragDragTask.h"
#include "Main/ContigEditor/detail/OverviewPaneLayout.h"
#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/ContigModel/CPersistentAlignmentData.h"
#include "Main/ContigModel/CursorAnimator.h"
#include "Main/Framework/CApplication.h"
#include "Main/Framework/CBartender.h"
#include "Main/Framework/CControl.h"
#include "Main/Framework/CPrinter.h"
#include "Main/Framework/CView.h"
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

using ContigEditorDetail::kOverviewMargin;

// The rows start here instead of at kOverviewMargin when the labels have their own column at the
// left.
constexpr SInt16 kOverviewLabelColumnLeft = 108;
constexpr SInt16 kOverviewReadingFrameHeight = 50;

// A cursor that cannot be loaded leaves the present one showing.
void UseOverviewCursor(SInt16 id)
{
    if (CursHandle cursor = GetCursor(id); cursor && *cursor)
        SetCursor(*cursor);
}

} // namespace

// The application was given a bare pointer to the chore, so it has to be taken off the list before
// animation_ is destroyed with the other members.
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
    // last_ is set to the present time rather than moved on by kInterval, so a long pause is
    // followed by one frame and not by a burst of overdue ones.
    if (now - last_ >= kInterval) {
        last_ = now;
        pane_.AnimateFrame();
    }
    // The sleep is only ever shortened, so a smaller value already asked for stands.
    if (maxSleep)
        *maxSleep = std::min<long>(*maxSleep, long(kInterval));
}

void COverviewPane::InitOverviewPane(CView* enclosure, CBureaucrat* supervisor, CContigSelection* selection,
                                     CPersistentAlignment* contig, CBaseList* linkedPane)
{
    selection_ = selection;
    // A supervisor of another class leaves document_ null, and DragFragments then does nothing.
    document_ = dynamic_cast<CConcensusDoc*>(supervisor);
    InitPanorama(enclosure, supervisor, 1, 1, 0, 0, kSizeElastic, kSizeElastic);
    // Inside the scroll pane's bars.
    FitToEnclosureInterior(true, true);
    SetAcceptsClicks(true);
    labelFontSize_ = 10;
    // A second call with the same contig must not release it first: that could drop the last
    // reference before Retain takes a new one.
    if (contig != contig_) {
        ForgetContig();
        contig_ = contig;
        if (contig_)
            contig_->Retain();
    }
    linkedPane_ = linkedPane;
    animationPhase_ = 1;
    // The test of animation_ keeps a repeated call from adding a second chore. Without a selection
    // object the pane has no animation.
    if (selection_ && !animation_ && gApplication) {
        animation_ = std::make_unique<COverviewAnimation>(*this);
        gApplication->AddIdleChore(animation_.get());
    }
    // This is a reference into the preference record, so a word that was never set gets the
    // defaults stored as well as used.
    std::uint32_t& word = LegacyPreferenceRecord().overviewOptionsWord;
    if (!(word & kWordSet))
        word = WordFromOptions(kDefaultOptions);
    options_ = OptionsFromWord(word);
    // The left label column needs something to show in it.
    if (!(options_ & (kShowNames | kShowPositions)))
        options_ = std::uint16_t(options_ & ~kLabelsInColumn);
    // The feature rows may belong to the contig held before, so they are discarded and not just
    // redrawn.
    ResetAndRedraw();
}

// Both pointers are nulled after their release, so a second call, as from the destructor, releases
// nothing twice.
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

// The preference word is written at every change, so the last options used, from the dialog, a key
// or an option-click, are those the next pane starts with.
void COverviewPane::SetOptions(std::uint16_t options)
{
    options_ = options;
    LegacyPreferenceRecord().overviewOptionsWord = WordFromOptions(options);
    InvalidateFrame();
}

// Option bit k sits at bit 31 - k of the preference word, so the two orders are mirrored. Bit 30
// of the word, for example, is option 1 << 1. Without the kWordSet marker the other bits mean
// nothing and the defaults are returned.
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

// The inverse of OptionsFromWord: options 0x0006 give kWordSet with 0x60000000. Only bits 1 to 10
// are carried over, so an option outside them would not survive being stored.
std::uint32_t COverviewPane::WordFromOptions(std::uint16_t options)
{
    std::uint32_t word = kWordSet;
    for (int k = 1; k <= 10; ++k)
        if (options & (1u << k))
            word |= 1u << (31 - k);
    return word;
}

// A contig without children counts 0 rows here, although RowItem still answers for row 1. Loops up
// to this count therefore skip the childless contig.
std::int32_t COverviewPane::CountRows() const
{
    return contig_ ? contig_->CountChildren() : 0;
}

// A contig without children stands in as its own row 1, which lets RowColumns and RowRect work for
// it too.
CPersistentAlignment* COverviewPane::RowItem(std::int32_t row) const
{
    if (!contig_)
        return nullptr;
    if (CountRows() == 0)
        return row == 1 ? contig_ : nullptr;
    return contig_->GetChild(row);
}

// Columns count from 0 and the last one is included: offset 100 and length 50 give 100 to 149. An
// item of length 0 gives a last column one less than the first. On false the outputs are left
// untouched.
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

// Never less than 1, because the conversions between columns and pixels divide by it.
std::int32_t COverviewPane::ColumnCount() const
{
    return contig_ ? std::max(contig_->GetData()->GetStoredLength(false), 1) : 1;
}

// The product is taken in 64 bits, since a long contig times the pane's width can pass 32 bits.
// With 10000 columns over 500 pixels, column 2500 falls 125 pixels from the left edge.
SInt16 COverviewPane::ColumnToPixel(std::int32_t column) const
{
    const std::int64_t width = fragmentArea_.right - fragmentArea_.left;
    return SInt16(fragmentArea_.left + std::int64_t(column) * width / ColumnCount());
}

// The inverse of ColumnToPixel, to within the columns that share a pixel. The result is not
// limited: a point left of the rows can give a negative column, so DragVisibleFrame clamps it.
std::int32_t COverviewPane::PixelToColumn(SInt16 x) const
{
    const std::int64_t width = std::max<std::int64_t>(fragmentArea_.right - fragmentArea_.left, 1);
    return std::int32_t(std::int64_t(x - fragmentArea_.left) * ColumnCount() / width);
}

// The page counts only while a print job runs and a page size is known; otherwise the window's
// frame is used.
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
    // Without fit-to-window 30000 means no practical limit, yet keeps the result within 16-bit
    // coordinates. Rows of 17 pixels start to shrink only from 1763 rows on, as 29970 / 17 is
    // 1762.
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
        // These are the full heights: 12 with labels beside the rows, 17 with labels above them
        // and 7 for bare bars.
        rowHeight_ = labelled ? ((options_ & kLabelsInColumn) ? 12 : 17) : 7;
        if (rows > 0) {
            // Rows get lower only when their full height does not fit. At a height of 430 with 30
            // rows, (430 - 30) / 30 gives 13, so rows of 17 become 13 and the label font drops
            // from 10 to 7. The floors of 1 and 3 also cover a window too low for any rows.
            const std::int32_t perRow = std::min<std::int32_t>((height - 30) / rows, rowLimit);
            if (perRow < rowHeight_) {
                rowHeight_ = SInt16(std::max(perRow, 1));
                labelFontSize_ = SInt16(std::max(rowHeight_ - 6, 3));
            }
        }
        fragmentArea_.top = kOverviewMargin;
        fragmentArea_.left = (options_ & kLabelsInColumn) ? kOverviewLabelColumnLeft : kOverviewMargin;
        // At least one pixel of width is kept even in a very narrow window.
        fragmentArea_.right = SInt16(std::max<std::int32_t>(width - kOverviewMargin, fragmentArea_.left + 1));
        // The sum is made in 64 bits and cut at 30000 before it is narrowed, since many rows would
        // otherwise overflow a 16-bit coordinate.
        fragmentArea_.bottom = SInt16(std::min<std::int64_t>(kOverviewMargin + std::int64_t(rowHeight_) * std::max(rows, 1), 30000));
        if (rows > 0) {
            coverageStrip_ = Rect{SInt16(fragmentArea_.bottom + 10), fragmentArea_.left, SInt16(fragmentArea_.bottom + 20),
                                  fragmentArea_.right};
            labelBand_ = coverageStrip_;
            OffsetRect(&labelBand_, 0, 12);
        } else {
            // Without rows both bands have no height but still lie at the bottom of the area, so
            // nothing hits them while their bottom edge remains usable in comparisons.
            coverageStrip_ = labelBand_ = Rect{fragmentArea_.bottom, fragmentArea_.left, fragmentArea_.bottom, fragmentArea_.right};
        }
        const bool frames = options_ & kShowReadingFrames;
        // The reading-frame band, 50 pixels under the strip's labels (under the rows without a strip).
        if (frames) {
            // With rows ending at 200 the strip takes 210 to 220, its labels 222 to 232 and this
            // band 235 to 285.
            const SInt16 top = SInt16(std::min<std::int32_t>(fragmentArea_.bottom + 15 + (rows > 0 ? 20 : 0), 30000 - 50));
            readingFrameBand_ = Rect{top, fragmentArea_.left, SInt16(top + kOverviewReadingFrameHeight), fragmentArea_.right};
        } else {
            readingFrameBand_ = Rect{fragmentArea_.bottom, fragmentArea_.left, fragmentArea_.bottom, fragmentArea_.right};
        }
        const std::int32_t frameSpan = frames ? (readingFrameBand_.bottom - readingFrameBand_.top) + 15 : 0;
        // The contig's feature rows under the strip (and the band), 10 pixels a row.
        const std::size_t featureRowCount = ShowsFeatures() ? GetFeatureRows().size() : 0;
        // This is 20 with rows and 0 without. Continuing the case above, with the band shown, the
        // feature rows start at 200 + 40 + 65 = 305.
        const std::int32_t stripSpan = (coverageStrip_.bottom - coverageStrip_.top) + (labelBand_.bottom - labelBand_.top);
        const std::int32_t bandTop = fragmentArea_.bottom + (rows > 0 ? stripSpan + 20 : 10) + frameSpan;
        featureBand_ = Rect{SInt16(std::min<std::int32_t>(bandTop, 30000)), fragmentArea_.left,
                            SInt16(std::min<std::int64_t>(bandTop + 10 * std::int64_t(featureRowCount), 30000)), fragmentArea_.right};
        // The legend keeps its size, centred under everything else (never nearer the left than 10).
        const SInt16 legendWidth = SInt16(legendSize.right - legendSize.left), legendHeight = SInt16(legendSize.bottom - legendSize.top);
        // In the same case three feature rows take 305 to 335, and the legend starts at 200 + 15 +
        // 30 + 65 + 40 = 350.
        const std::int32_t legendTop = fragmentArea_.bottom + 15 + (rows > 0 ? stripSpan + 10 : 0) + frameSpan +
                                       (featureRowCount > 0 ? (featureBand_.bottom - featureBand_.top) + 10 : 0);
        const SInt16 legendLeft = SInt16(std::max<std::int32_t>(kOverviewMargin, (width - legendWidth) / 2));
        // The top is held back by the legend's own height, so that its bottom edge also stays
        // within 30000.
        legend_ = Rect{SInt16(std::min<std::int32_t>(legendTop, 30000 - legendHeight)), legendLeft, 0, SInt16(legendLeft + legendWidth)};
        legend_.bottom = SInt16(legend_.top + legendHeight);
        // The pane scrolls down to the lowest of the legend, the feature rows, the reading frames or the
        // label band under the strip, and on the screen never less than its window.
        lowest = (options_ & kShowLegend) ? legend_.bottom + 5
                 : featureRowCount > 0    ? featureBand_.bottom + 5
                 : frames                 ? readingFrameBand_.bottom + 5
                                          : coverageStrip_.bottom + 15 + 5;
        const std::int32_t pageHeight = page ? page->bottom - page->top : 0;
        // Only a fitted page with rows that runs too low goes round again, and at most once; the
        // window and unfitted pages always stop after the first pass.
        if (pass > 0 || !page || !(options_ & kFitToWindow) || rows == 0 || lowest < pageHeight)
            break;
        // Everything under the rows keeps its height, so only the rows can give way. On a page 700
        // high with 40 rows, 150 pixels under them and a margin of 10, the limit is (699 - 150 -
        // 10) / 40 = 13, which ends the layout at 680.
        const std::int32_t under = lowest - fragmentArea_.bottom;
        rowLimit = std::max<std::int32_t>((pageHeight - 1 - under - kOverviewMargin) / rows, 1);
    }
    // A page needs just what is laid out, since its extent decides the number of sheets; a window
    // is never given less than its own height.
    const std::int32_t bottom = page ? lowest : std::max<std::int32_t>(lowest, frame.bottom - frame.top);
    LongRect current{};
    GetBounds(&current);
    const LongRect wanted{0, 0, bottom, width};
    // The layout runs again at every click and hit test, so the bounds are set only when they
    // differ.
    if (current.top != wanted.top || current.left != wanted.left || current.bottom != wanted.bottom ||
        current.right != wanted.right)
        SetBounds(&wanted);
}

// The cached feature rows must go before the redraw, because the layout counts them to place the
// bands and would otherwise use the old number.
void COverviewPane::ResetAndRedraw()
{
    featureRows_.reset();
    InvalidateFrame();
}

// Without a preference manager features are shown, while ShowsMotifs answers no in that case.
bool COverviewPane::ShowsFeatures()
{
    CPreferenceMgr* preferences = ThePreferenceManager();
    return !preferences || preferences->Record().Byte(LegacyOffset::showOptionC) != 0;
}

bool COverviewPane::ShowsMotifs()
{
    CPreferenceMgr* preferences = ThePreferenceManager();
    // The option alone is not enough: a motif manager must exist and hold at least one defined
    // motif.
    return preferences && preferences->Record().Byte(LegacyOffset::showOptionB) != 0 && TheMotifManager &&
           ::AnyMotifDefined(TheMotifManager->GetRecord());
}

// The rows are built at the first request and kept until ResetAndRedraw discards them, so the
// returned reference must not be held across that call. Without a contig an empty set is kept in
// the same way.
const FeatureRows& COverviewPane::GetFeatureRows()
{
    if (!featureRows_) {
        featureRows_ = std::make_unique<FeatureRows>();
        if (contig_)
            BuildFeatureRows(*featureRows_, *contig_->GetData());
    }
    return *featureRows_;
}

// Only the low three bits count, so indexes repeat after 8: 10 gives red just as 2 does. Both 0
// and 1 are black.
SInt16 COverviewPane::FeatureColor(std::uint8_t index)
{
    static constexpr SInt16 kColors[8] = {blackColor, blackColor, redColor, greenColor,
                                          blueColor,  cyanColor,  magentaColor, yellowColor};
    return kColors[index & 7];
}

// The first rectangle that holds the point wins, and a point in none of them gives an empty text.
std::string COverviewPane::GetHelpText(Point drawingPoint)
{
    for (const FeatureHelp& help : featureHelp_)
        for (const Rect& rect : help.rects)
            if (PtInRect(drawingPoint, &rect))
                return help.name + "  " + help.rangeText;
    return {};
}

void COverviewPane::InvalidateFrame()
{
    // The layout comes first because it can change the bounds that the base class then works with.
    ComputeLayout();
    CPanorama::InvalidateFrame();
}

void COverviewPane::RedrawFragments()
{
    InvalidateFrame();
}

void COverviewPane::ResizeFrame(const Rect* delta)
{
    // The base class has to resize first, since the layout reads the new frame.
    CPanorama::ResizeFrame(delta);
    ComputeLayout();
}

Rect COverviewPane::RowRect(std::int32_t row) const
{
    std::int32_t first = 0, last = -1;
    if (!RowColumns(row, &first, &last))
        return Rect{};
    // With the area's top at 10 and rows of 17, row 1 has y = 27 and a rectangle from 24 to 34,
    // whatever the row height. An item of length 0 still gets one pixel of width, and a row that
    // does not exist gets an empty rectangle.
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

// The contig itself is never a selected row, even where it stands in as row 1.
bool COverviewPane::IsSelected(CPersistentAlignment* fragment) const
{
    return selection_ && fragment && fragment != contig_ && selection_->IsRowSelected(fragment);
}

// The extent is read from the bounds that the page layout sets. During a job that layout is left
// in place; otherwise the old page and the window's layout are put back before returning.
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
    // A page size of 0 would divide by zero in the strip counts below.
    if (!printer || pageWidth <= 0 || pageHeight <= 0)
        return;
    std::int32_t width = 0, height = 0;
    GetPageExtent(Rect{0, 0, pageHeight, pageWidth}, &width, &height);
    // Pages are counted down and then across, each rounded up: with 700 pixels a page, 1400 need
    // two and 1401 need three.
    printer->SetUniformStrips(SInt16((height - 1) / pageHeight + 1), SInt16((width - 1) / pageWidth + 1));
    printer->SetAllHStrips(pageWidth);
    printer->SetAllVStrips(pageHeight);
}

void COverviewPane::PrintPage(SInt16 page, SInt16 pageWidth, SInt16 pageHeight, CPrinter* printer)
{
    // The page size stays set after this page and is cleared only by FinishPrinting.
    pageRect_ = Rect{0, 0, pageHeight, pageWidth};
    ComputeLayout();
    CPanorama::PrintPage(page, pageWidth, pageHeight, printer);
}

void COverviewPane::FinishPrinting()
{
    CPanorama::FinishPrinting();
    // Emptying the rectangle is what sends ComputeLayout back to the window's frame.
    pageRect_ = Rect{};
    ComputeLayout();
}

// Positions come in counted from 0 and go out counted from 1, with no position 0. With a start
// offset of 10, position 10 is written as 1 and position 9 as -1.
std::string COverviewPane::ExportPositionText(std::int32_t position, std::int32_t startOffset)
{
    std::int32_t written = position + 1 - startOffset;
    if (written <= 0)
        --written;
    return std::to_string(written);
}

// Each row becomes two lines up to 79 characters wide, the label and then a bar, ended by carriage
// returns. A contig without children gives the heading alone.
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
        // The contig's width is scaled to 77 characters. In one of 1000 columns a fragment over
        // columns 0 to 499 runs from character 1 to character 40, as 77 * 499 / 1000 is 38.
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
        // The label is centred over its bar but pushed back from the right edge: for the bar from
        // 1 to 40 a label of 10 characters is indented by 15. One longer than the line starts at
        // the left.
        const std::int32_t pad = std::max(0, std::min((a + b) / 2 - length / 2, 79 - length));
        out += std::string(std::size_t(pad), ' ') + label;
        std::string bar(79, ' ');
        // A fragment may reach beyond the contig at either end, so the bar is cut to the line; put
        // makes the same check for the end marks.
        for (std::int32_t column = std::max(a, 1); column <= std::min(b, 79); ++column)
            bar[std::size_t(column - 1)] = '-';
        const bool reversed = item->GetData()->IsComplemented();
        const auto put = [&](std::int32_t column, char mark) {
            if (column >= 1 && column <= 79)
                bar[std::size_t(column - 1)] = mark;
        };
        // The plus marks where the fragment starts and the arrow where it ends, so a complemented
        // one has its plus at the right. Both go over dashes already written.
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
    // The name has to fit a Pascal string, whose length is a single byte.
    std::string fileName = ("Overview of " + contig_->GetName()).substr(0, 255);
    // Both characters separate folders in paths, so neither can stay in a file name taken from the
    // contig's name.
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
    // One test after close covers opening, writing and the last flush, since the stream keeps its
    // failed state.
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
        // An export without a contig is passed on like any command the pane does not know.
        CPanorama::HandleCommand(command);
        return;
    }
    std::string project;
    if (CHXNeoDatabase* database = contig_->GetData()->GetDatabase()) {
        unsigned char name[256] = {};
        database->GetName(name, sizeof name);
        // The name is a Pascal string: its length in the first byte, then its text. Without a
        // database the project name stays empty.
        project.assign(reinterpret_cast<const char*>(name + 1), name[0]);
    }
    // This lasts to the end of the function, so it covers the save dialog, the writing and an
    // error report alike.
    const SuspendedContigEditorTimers suspended;
    try {
        (void)ExportText(project);
    } catch (const std::exception& failure) {
        // An exception can leave ExportText while the cursor is still spinning, so the arrow is
        // restored before the alert.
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

CPersistentAlignment* COverviewPane::FindFragmentAt(Point point)
{
    ComputeLayout();
    for (std::int32_t row = 1; row <= CountRows(); ++row) {
        const Rect rect = RowRect(row);
        const std::int32_t below = point.v - rect.top;
        // The band reaches up from the bar to take in the label above it. With rows of 17 it runs
        // from 12 pixels above the rectangle's top to 3 below, so the bands of neighbouring rows
        // do not overlap.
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
    // The same fragment must have been clicked before, so two quick clicks on different rows open
    // nothing. After opening the editor the click still goes on to change the selection.
    if (fragment == lastClicked_ && gClickCount == 2) {
        Rect from = RowRect(selection_->RowOfItem(fragment));
        // A quick further click of the run is not the new window's.
        if (fragment->OpenEditor(&from, true, nullptr))
            NoteClickOpenedWindow();
    }
    if (!(modifiers & (shiftKey | cmdKey)))
        selection_->DeselectAll();
    // Shift is tested before command, so with both held the selection is extended. Command alone
    // toggles the fragment.
    if (modifiers & shiftKey)
        selection_->ExtendRowSelection(fragment);
    else if ((modifiers & cmdKey) && selection_->IsRowSelected(fragment))
        selection_->DeselectRow(fragment);
    else
        selection_->SelectRow(fragment);
    // The notice follows all changes, so listeners see the finished selection and not the emptied
    // one in between.
    selection_->RowSelectionChanged();
    RedrawFragments();
    // The fragment is kept by a counted reference, so the comparison at the next click cannot meet
    // a new object at a freed address.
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

// The order of the tests decides what a click means where areas overlap: the contextual click,
// then a command-drag of fragments, the visible frame, the rows, and last the legend and the
// reading frames.
void COverviewPane::HandleClick(Point drawingPoint, EventModifiers modifiers, UInt32 when)
{
    (void)when;
    if (!contig_)
        return;
    // The layout and the visible frame are both brought up to date before the click is compared
    // with them.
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
        // Inside the visible frame the command key does not drag fragments; the click goes on to
        // drag the frame instead.
        if (inArea && !inFrame) {
            if (!fragment)
                return;
            // The state is noted before the fragment is selected, because DragFragments has to
            // tell a command-click that should deselect from one that has only just selected.
            const bool wasSelected = IsSelected(fragment);
            if (!wasSelected)
                SelectFragment(fragment, modifiers);
            DragFragments(fragment, drawingPoint, modifiers, wasSelected);
            return;
        }
    }
    // The frame takes the click even where it covers a fragment, which can then be clicked only
    // after the frame has moved.
    if (rows > 0 && inFrame) {
        DragVisibleFrame(drawingPoint, modifiers);
        return;
    }
    // With the labels in a column the clickable area runs out to the pane's left edge, so names
    // can be clicked too.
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
    // No row was selected by this click, so the run of clicks ends and the next click on a
    // fragment cannot count as a double click.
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
    // The reading frames are hidden at this point, so an option-click more than 4 pixels under the
    // strip, about where they would lie, brings them back.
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
    // If the last undoable action was a fragment drag that can go on, its task is used again;
    // another kind of task gives null here and a new one is made below.
    auto* kept = dynamic_cast<CSuperFragDragTask*>(gApplication ? gApplication->GetUndoTask() : nullptr);
    if (kept && kept->CanContinue(document)) {
        if (kept->IsUndone())
            kept->ResetTask(CSuperFragDragTask::kNameIndex);
        kept->SetGrabbedItem(fragment);
        // When nothing was moved, a fragment that was already selected gets its click after all,
        // and the command key then deselects it. One selected just before the drag is left alone,
        // or the same click would undo it.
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
    // The document takes over the task only after a real move. Otherwise the task is destroyed
    // here and the earlier undo task stays as it was.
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
    // The outline may rise above the rows to the pane's top and sink 5 pixels below them.
    limit.top = 0;
    limit.bottom = SInt16(limit.bottom + 5);
    Point mouse = start;
    const std::int32_t offset = DragRectOutline(&mouse, visibleFrame_, limit, (modifiers & shiftKey) ? kDragFirstAxis : kDragFree);
    if (offset != 0 && linkedPane_) {
        // The distance comes packed, vertical in the high word and horizontal in the low one. The
        // casts restore the signs: 0x0005FFF6 is 5 down and 10 to the left.
        const SInt16 dv = SInt16(offset >> 16), dh = SInt16(offset & 0xFFFF);
        const SInt16 top = SInt16(visibleFrame_.top + dv), left = SInt16(visibleFrame_.left + 1 + dh);
        // With the area's top at 10 and rows of 17, a frame top of 45 gives (45 - 1 - 10) / 17 + 1
        // = row 3. Rows count from 1 and columns from 0, and both are clamped to cells that exist.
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
    // The rectangles are kept in drawing coordinates, so the mouse is converted in two steps
    // before any comparison.
    LongPoint framePoint{};
    WindowToFramePoint(windowPoint, &framePoint);
    Point drawing{};
    FrameToDrawingPoint(&framePoint, &drawing);
    if (CountRows() > 0 && PtInRect(drawing, &fragmentArea_)) {
        // The cursor follows HandleClick's order: the frame comes before the command key, as a
        // click there drags the frame either way.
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

// Each key toggles one option, and true means the key was used. With a key code the character is
// ignored, so code 45 toggles the names whatever it types; with code 0 both n and N do.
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

// Rows of 17 pixels count a drag of 14 as one row, as (14 + 3) / 17 is 1, and one of 13 as none.
// Below 4 pixels the added 3 would turn a single pixel into a row, so plain division is used.
// Columns round towards zero in both directions.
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

// The region is the caller's: it is emptied and filled here but not disposed.
void COverviewPane::BuildDragOutline(RgnHandle region, CPersistentAlignment* dragged)
{
    if (!region || !contig_)
        return;
    ComputeLayout();
    SetEmptyRgn(region);
    std::vector<std::int32_t> rows;
    // The dragged row goes first, so it keeps an outline of its own even when more than 99 rows
    // are selected.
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
        // The outline lies 4 pixels above the row's rectangle: one from 24 to 34 is outlined from
        // 20 to 30.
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

// Describes the selection by its leftmost fragment and returns how many rows are selected. At
// equal offsets the upper row wins, and with nothing selected the results are 0, an empty name and
// column 0. Either output may be null.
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
