// The overview's drawing: the fragment rows with their features and motifs, the coverage band,
// the ruler, the reading-frame band and the legend, and the marching outline of the editor's
// visible part.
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
#include "Main/Variance/RangeLists/RangeList.h"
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

// The ruler measures and draws at this size whatever the pane's label size is, so DrawRuler sets
// labelFontSize_ again when it is done.
constexpr SInt16 kOverviewRulerTextSize = 9;

// A forward and a reverse count per pixel column, four bits each. A count never carries into the
// other half: past 14 it falls back to 13.
std::uint8_t AddToCoverageCount(std::uint8_t byte, bool reverse)
{
    // The forward count sits in the low half and the reverse count in the high half. Adding a
    // reverse read to 0x21 takes count 2 to 3 and gives 0x31, with the forward 1 untouched.
    const int shift = reverse ? 4 : 0;
    int count = (byte >> shift) & 0xF;
    // A full count swings between 13 and 14 and so never returns to 0 or 1, which keeps
    // CoverageClassOf's answer steady however deep the reads lie.
    count = count < 14 ? count + 1 : 13;
    return std::uint8_t((byte & ~(0xF << shift)) | (count << shift));
}

// How one pixel column of the coverage strip is painted. The index tells classes apart where the
// colour can't, since 3 and 4 are both green; inset asks for a bar two pixels shorter at top and
// bottom.
struct OverviewCoverageClass {
    int index;
    long color;
    bool inset;
};

// Sorts a packed count pair into no read, one read, several reads on one strand, one read on each
// strand, and more than that on both. For example 0x30 has forward 0 and reverse 3, so it is class
// 2; 0x11 is class 3 and 0x12 is class 4.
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

// Draws from the baseline point (h, v) in the port's current font, size, face and colour. Text
// past 255 bytes is left off, the same cut as in OverviewTextWidth, so a measured width fits what
// is drawn.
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

namespace {
// The marching outlines' list steps its stripes a row an entry: framed with the phase's entry,
// the outline seems to move as the phase steps.
constexpr SInt16 kMarchingOutlines = 1000;

// The phase is a one-based index into the pattern list, which is why AnimateFrame wraps back to 1
// and not to 0.
Pattern OverviewFramePattern(SInt16 phase)
{
    Pattern pattern{};
    GetIndPattern(&pattern, kMarchingOutlines, phase);
    return pattern;
}
} // namespace

// One step of the marching outline. It draws over the rectangle ComputeVisibleFrame last stored
// and doesn't compute it afresh, so the new stripes fall exactly on the old ones.
void COverviewPane::AnimateFrame()
{
    if (!IsVisible())
        return;
    // The phase goes up by two and stays within 1 to 8: from 1 it runs 3, 5, 7, and then 9 is past
    // the end and becomes 1.
    animationPhase_ = SInt16(animationPhase_ + 2 > 8 ? 1 : animationPhase_ + 2);
    if (EmptyRect(&visibleFrame_))
        return;
    Prepare();
    const Pattern pattern = OverviewFramePattern(animationPhase_);
    PenPat(&pattern);
    // Rows of three pixels or less get a two-pixel outline. DrawVisibleFrame picks its pen by the
    // same test; if the two differed, a step would leave part of the former outline standing.
    PenSize(rowHeight_ <= 3 ? 2 : 1, rowHeight_ <= 3 ? 2 : 1);
    FrameRect(&visibleFrame_);
    PenNormal();
    // Whoever draws next prepares their own view again.
    ForgetPreparedView();
}

namespace {
// Whether the current port records a picture (Copy Picture, a printed page's recording).
bool DrawingIntoPicture()
{
    GrafPtr port = nullptr;
    GetPort(&port);
    // QuickDraw keeps picSave set in a port for as long as a picture is open in it.
    return port && port->picSave != nullptr;
}

const Pattern kOverviewGrey{{0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55}};

// Paints in the feature colour of the index: index 1 is black through the grey pattern.
void UseFeatureColor(std::uint8_t index)
{
    // The low three bits decide the pattern, so index 9 takes the grey one just as 1 does. The
    // other branch has to reset the pen, or the pattern of the feature before would carry over.
    ForeColor(COverviewPane::FeatureColor(index));
    if ((index & 7) == 1)
        PenPat(&kOverviewGrey);
    else
        PenNormal();
}

// Clips to the rectangle for its life, then puts the old clip back.
class OverviewClip {
public:
    // This form clips to the whole rectangle and leaves inside_ true, so its callers needn't test
    // the object.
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
        // With no overlap SectRect empties `common`, so even a caller that went on drawing would
        // paint nothing. The old clip is saved by then, and the destructor restores it after an
        // early return too.
        inside_ = SectRect(&within, &area, &common) != 0;
        ClipRect(&common);
    }
    explicit operator bool() const { return inside_; }
    ~OverviewClip()
    {
        SetClip(saved_);
        DisposeRgn(saved_);
    }
    // The object owns its region; a copy would dispose of the same handle a second time.
    OverviewClip(const OverviewClip&) = delete;
    OverviewClip& operator=(const OverviewClip&) = delete;

private:
    RgnHandle saved_;
    bool inside_ = true;
};
} // namespace

// Marks a fragment's shown features as small framed boxes on its arrow. The contig is passed over
// because DrawFeatureRows gives its features a band of their own. Positions are scaled from the
// fragment's length to the width of its row rectangle.
void COverviewPane::DrawFragmentFeatures(CPersistentAlignment& item, const Rect& rect, bool thick, const Rect& area)
{
    CPersistentAlignmentData& data = *item.GetData();
    const std::int32_t length = data.GetLength(false);
    if (&item == contig_ || length <= 0 || !ShowsFeatures() || !data.HasFeatures(false))
        return;
    CFeatureList* list = data.GetFeatureList();
    if (!list)
        return;
    // Both the fragment area and the update area bound the drawing, so boxes that stick out past a
    // row's ends can't reach the labels or bands beside it.
    OverviewClip clipping(fragmentArea_, area);
    if (!clipping)
        return;
    // The 64-bit span makes `start * span` a 64-bit product; with long sequences a 32-bit one
    // could overflow before the division.
    const std::int64_t span = rect.right - rect.left;
    for (const HXCounted<CFeature>& feature : list->GetFeaturesSortedInRange()) {
        if (!feature->IsShown())
            continue;
        // The two ends may come in either order, so they are sorted before they become the left
        // and right of a box.
        const std::int32_t start = std::min(feature->GetStart(false), feature->GetEnd(false));
        const std::int32_t end = std::max(feature->GetStart(false), feature->GetEnd(false));
        // With left 50, span 200 and length 1200, a feature from 600 to 900 gives 50 + 100 - 1 =
        // 149 and 50 + 150 + 1 = 201. The extra pixel on each side keeps a feature shorter than
        // one pixel visible. The box is three pixels high, or six on a thick arrow.
        Rect box{SInt16(rect.top - 1), SInt16(rect.left + start * span / length - 1), SInt16(rect.top + 2 + (thick ? 3 : 0)),
                 SInt16(rect.left + end * span / length + 1)};
        // Erasing first takes the arrow's shaft out of the box's interior. It also means that
        // where two features overlap, the later one in the list covers the earlier.
        EraseRect(&box);
        UseFeatureColor(feature->GetColor());
        FrameRect(&box);
    }
    ForeColor(blackColor);
    PenNormal();
}

// Marks motifs on a row by colouring each base and painting the runs. The contig isn't excluded
// here as it is in DrawFragmentFeatures.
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
    // A false result means there is nothing to paint, so the clip isn't touched and the pen stays
    // as it was.
    if (!TheMotifManager->MarkMotifColours(codes.data(), length, colours.data()))
        return;
    OverviewClip clipping(fragmentArea_, area);
    if (!clipping)
        return;
    const std::int64_t span = rect.right - rect.left;
    // 1 is no motif; each run of one colour is one bar, however few pixels its bases share.
    for (std::int32_t start = 0; start < length;) {
        // `end` is one past the run's last base. Colours 1 1 3 3 3 1 give the runs 0 to 2, 2 to 5
        // and 5 to 6, of which the middle one alone is painted. Motifs of one colour that touch or
        // overlap therefore merge into a single bar.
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

// Draws the contig's features in their band, one line of boxes for each entry of GetFeatureRows,
// and notes in featureHelp_ the name, the worded positions and the boxes of each feature it draws.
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
    // Positions are scaled between the pixels of column 0 and of the column at `length`, so the
    // boxes stand under the same columns as the rest of the pane.
    const SInt16 x0 = ColumnToPixel(0), x1 = ColumnToPixel(length);
    const std::int64_t w = x1 - x0;
    // A contig with fragments numbers its columns from an offset, so the ranges are shifted before
    // drawing; without children there is nothing to shift. The help text keeps the unshifted
    // positions.
    const std::int32_t offset = contig_->CountChildren() > 0 ? contig_->GetData()->GetOffset() : 0;
    const auto at = [&](std::int32_t position) { return SInt16(x0 + std::int64_t(position) * w / length); };
    for (std::size_t row = 0; row < rows.size(); ++row) {
        // Rows are ten pixels apart and the boxes six high, which leaves a four-pixel gap. The
        // third row's boxes start 20 pixels below the band's top.
        const SInt16 y = SInt16(featureBand_.top + 10 * std::int32_t(row));
        for (const FeatureSpan& feature : rows[row]) {
            const PositionRanges ranges = ShiftedRanges(feature.ranges, offset);
            if (ranges.pairs.empty())
                continue;
            const std::uint8_t colour = std::uint8_t(feature.displayFlags & 7);
            // The positions as the contig numbers them, worded and grouped ("1,436 to 1,459").
            FeatureHelp help{feature.name, FormatRangeListText(feature.positions, 1, true), {}};
            // A feature in several parts gets a thin line from the start of its first range to the
            // end of its last, which relies on the ranges being in ascending order. It is drawn
            // before the boxes so that they cover it and it shows between them.
            if (ranges.pairs.size() > 1) {
                ForeColor(FeatureColor(colour));
                PenPat(&DarkGrayPattern());
                MoveTo(SInt16(at(ranges.pairs.front().first) - 1), SInt16(y + 3));
                LineTo(at(ranges.pairs.back().second), SInt16(y + 3));
            }
            // This also clears the dark grey pattern the joining line may have left in the pen;
            // without it the boxes would be painted in that pattern.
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

// Wraps DrawContents so that an error in the middle of drawing can't leave the port with a changed
// pen, face or colour. The reset comes before the rethrow, so the print command gets a clean port
// as well.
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
            // Set before the alert appears, so that a redraw caused by the alert itself doesn't
            // raise a second one.
            drawErrorReported_ = true;
            (void)ReportException(&failure, 4004, 5);
        }
    }
}

// The order matters: the layout comes before anything that reads its rectangles, and the
// visible-part outline follows the fragments so that it lies on top of them. A null area means the
// whole drawing frame.
void COverviewPane::DrawContents(const Rect* area)
{
    ComputeLayout();
    PenNormal();
    TextFont(fontNumber_);
    TextSize(labelFontSize_);
    const Rect update = area ? *area : GetDrawingFrame();
    // Kept before DrawFragments runs because DrawFragmentRow hands it on to the feature and motif
    // drawing as their clip.
    lastDrawArea_ = update;
    DrawFragments(update);
    DrawVisibleFrame();
    DrawReadingFrames(update);
    DrawFeatureRows(update);
    DrawLegend(update);
}

// ---- the reading-frame band and the legend ----

namespace {

// Draws the reading-frame band when one is installed. While it is null, DrawReadingFrames outlines
// three empty rows instead.
OverviewReadingFrameDrawer gReadingFrameDrawer = nullptr;

// The legend's rows: a swatch or a mark, then its text, two entries a row under a title.
constexpr SInt16 kLegendRowHeight = 16, kLegendEntryWidth = 190, kLegendMargin = 8, kLegendSwatch = 10;

// Ten pixels high and twenty wide, standing on the text's baseline. The black frame is what makes
// the white "no read" swatch visible on a white ground.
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

// One mark with its caption. DrawLegend uses the colour for swatches alone; the other marks fix
// their own. The text is a bare pointer, so it has to outlive the entry, as the string literals
// below do.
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

// Hands back the drawer it replaces, so a caller can put it back later. Passing null returns the
// band to its plain outlines.
OverviewReadingFrameDrawer InstallOverviewReadingFrameDrawer(OverviewReadingFrameDrawer drawer)
{
    return std::exchange(gReadingFrameDrawer, drawer);
}

// Gives the legend's size as a rectangle at the origin. An odd entry takes a row of its own, hence
// the rounding up. Six contig entries make three rows: 2 * 8 + 16 * 3 + 12 = 76 high and 2 * 8 + 2
// * 190 = 396 wide. The 12 is the title's line, which DrawLegend counts into its baselines too, so
// the two must change together.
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
    // Rows mean a contig with fragments; without them the pane shows a single sequence. This must
    // agree with the flag given to LegendBounds, since the lists differ in length.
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
        // Entries 0 and 1 share the baseline 33 pixels below the legend's top (8 + 12 + 16 - 3),
        // entries 2 and 3 stand at 49, and 4 and 5 at 65.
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
        // The captions start at one offset past the widest mark, so they line up whatever mark
        // comes before them.
        MoveTo(SInt16(left + 2 * kLegendSwatch + 6), baseline);
        DrawText(entry.text, 0, SInt16(std::strlen(entry.text)));
    }
    TextSize(labelFontSize_);
}

// Finds the open stretch around a position from one frame's codon markers. Its start is the
// nearest marker before the position, either the start codon itself or the place just after a
// stop; its end is the first stop beyond. With a stop at 12, a start at 30, a stop at 90 and
// position 50, the start moves from 0 to 13 to 30 and the end is 90, or 91 in a fragment. Without
// markers the result is 0 to initialEnd.
std::pair<std::int32_t, std::int32_t> COverviewPane::OpenReadingFrameAround(CPersistentAlignment& item, std::int32_t frame,
                                                                           std::int32_t position, std::int32_t initialEnd)
{
    std::vector<std::uint32_t> markers = item.CollectCodons(frame);
    constexpr std::uint32_t kStartBit = 0x80000000u;
    // The top bit flags a start codon and the rest is the position. Sorting on the whole value
    // would put all start codons after the stops, so the flag is masked out of the comparison.
    std::sort(markers.begin(), markers.end(),
              [](std::uint32_t a, std::uint32_t b) { return (a & ~kStartBit) < (b & ~kStartBit); });
    std::int32_t start = 0, end = initialEnd;
    bool stopFound = false;
    for (const std::uint32_t marker : markers) {
        const std::int32_t at = std::int32_t(marker & ~kStartBit);
        // A marker exactly at the position falls through both branches and moves neither end.
        if (at < position) {
            start = std::max(start, (marker & kStartBit) ? at : at + 1);
        } else if (!(marker & kStartBit) && at > position && at < initialEnd && !stopFound) {
            // A fragment's frame ends after its stop codon's last base; the consensus's on it.
            end = item.GetData()->IsFragment() ? at + 1 : at;
            // The markers are in ascending order, so the first stop past the position is the
            // nearest; without the flag each later stop would push the end further out.
            stopFound = true;
        }
    }
    return {start, end};
}

// Selects the open reading frame under a click. It tests the rows that DrawReadingFrames last
// recorded, so nothing can be hit before the band has been drawn.
void COverviewPane::SelectOpenReadingFrameAt(Point point, EventModifiers modifiers)
{
    if (!contig_)
        return;
    for (std::int32_t frame = 1; frame <= 3; ++frame) {
        Rect row = readingFrameRows_[std::size_t(frame - 1)];
        // One pixel of slack on each side lets a click on the row's very edge count. A row that
        // was never filled in still has no height and stays empty.
        InsetRect(&row, -1, 0);
        if (EmptyRect(&row) || !PtInRect(point, &row))
            continue;
        const std::int32_t length = contig_->GetData()->GetStoredLength(false);
        // The inner max keeps the upper bound at 0 for an empty sequence, because std::clamp needs
        // its low bound no greater than its high one.
        const std::int32_t position = std::clamp(PixelToColumn(point.h), 0, std::max(length - 1, 0));
        // The two ways of selecting count their end differently: through selection_ the last base
        // is included, so the limit is length - 1; on the contig directly the end is one past the
        // last base.
        auto [start, end] = OpenReadingFrameAround(*contig_, frame, position, selection_ ? length - 1 : length);
        // Shift joins the frame to what is selected already.
        std::int32_t from = 0, to = -1;
        if (selection_) {
            CPersistentAlignment* item = nullptr;
            if (!selection_->GetBaseSelection(&item, &from, &to))
                to = -1;
        } else {
            contig_->GetSelection(from, to);
            // Equal ends are a bare insertion point here, so they are turned into "nothing
            // selected". Through selection_ equal ends would mean one base, which is why that
            // branch has no such test.
            if (from == to)
                to = -1;
        }
        if ((modifiers & shiftKey) && to >= from) {
            // The result is one unbroken range, with any gap between included: 10 to 20 selected
            // and a frame from 50 to 90 give 10 to 90.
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

// Draws the three reading-frame rows and records their rectangles, which SelectOpenReadingFrameAt
// uses to find the row that was clicked.
void COverviewPane::DrawReadingFrames(const Rect& area)
{
    Rect common{};
    if (!(options_ & kShowReadingFrames) || !contig_ || !SectRect(&area, &readingFrameBand_, &common))
        return;
    // The columns as the rows map them: 0 at the area's left, the length at its right.
    const LongRect extent{0, 0, 1, ColumnCount()};
    // Cleared first so that a row the drawer doesn't fill in is empty, and not left with the
    // rectangle of an earlier drawing that could still be clicked.
    readingFrameRows_ = {};
    if (gReadingFrameDrawer) {
        gReadingFrameDrawer(*contig_, readingFrameBand_, extent, &area, &readingFrameRows_);
    } else {
        for (std::size_t frame = 1; frame <= 3; ++frame) {
            // Each row is five pixels high in a step of 15, so frame 1 lies 10 to 15 pixels below
            // the band's top and frame 3 lies 40 to 45.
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
        // `to` is the last selected base, so the right edge is the start of the next column. A
        // selection reaching the last column runs to the band's edge, which leaves no gap from
        // rounding.
        SInt16 right = to >= ColumnCount() - 1 ? readingFrameBand_.right : ColumnToPixel(to + 1);
        if (right <= left)
            right = SInt16(left + 1);
        for (const Rect& row : readingFrameRows_) {
            // Kept one pixel inside the row's top and bottom so the inversion spares its outline.
            // An unfilled row gives an empty rectangle and is skipped.
            Rect highlight{SInt16(row.top + 1), left, SInt16(row.bottom - 1), right};
            if (!EmptyRect(&highlight))
                InvertRect(&highlight);
        }
    }
    // The installed drawer may have changed the font, and what is drawn next counts on the pane's
    // own.
    TextFont(fontNumber_);
    TextSize(labelFontSize_);
}


void COverviewPane::DrawFragments(const Rect& area)
{
    // At least one row is tried, so a single sequence without fragment rows still gets its line
    // drawn.
    const std::int32_t rows = std::max(CountRows(), 1);
    for (std::int32_t row = 1; row <= rows; ++row) {
        const Rect rect = RowRect(row);
        // The slack of 15 pixels is for what a row draws outside its rectangle, above all the
        // label, whose baseline is three pixels over the top.
        if (rect.bottom < area.top - 15 || rect.top > area.bottom + 15)
            continue;
        DrawFragmentRow(row, rect, IsSelected(RowItem(row)));
    }
    if (CountRows() > 0)
        DrawCoverage(area);
}

// Draws one row: the label over it, then the arrow, then features and motifs on top of the arrow.
// An item without bases gets its label alone, in grey italics.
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
    // Cut to the length DrawOverviewText can draw, so the shortening loop below doesn't measure
    // bytes that wouldn't appear.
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
            // In the label column the name loses characters from its end until it stops five
            // pixels short of the arrow; if none fit, an empty label is left.
            while (!label.empty() && width > rect.left - 5 - kOverviewMargin) {
                label.pop_back();
                width = OverviewTextWidth(label);
            }
        } else {
            // Centred on the arrow, then pushed back inside the area. For an arrow from 180 to
            // 210, an area ending at 210 and a width of 60, x is 165, and as 225 is past the edge
            // it becomes 150. The left edge is tested last, so a label too wide for the area
            // begins there and runs over on the right.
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
        // A selection is a matter of the screen, so the inversion is kept out of print and
        // recorded pictures.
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
    // One set of strokes serves both directions by swapping the ends and the sign. For left 40 and
    // right 100, a forward arrow has its tail strokes from 40 to 42, its shaft from 42 to 100 and
    // its head strokes back to 98. Reversed, the tail is at 100, the shaft runs from 98 to 40 and
    // the head strokes end at 42.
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

// Counts the fragments over each pixel column, paints the strip from the counts and passes them to
// DrawRuler, which places labels where they change. The counts are per pixel and not per base, so
// two fragments that meet within one pixel both count there.
void COverviewPane::DrawCoverage(const Rect& area)
{
    Rect strip = coverageStrip_, labels = labelBand_;
    Rect common{};
    if (!SectRect(&area, &strip, &common) && !SectRect(&area, &labels, &common))
        return;
    // Indexed by the pane's own pixel x and not from the area's left edge, hence sized by the
    // right edge.
    std::vector<std::uint8_t> coverage(std::size_t(std::max<SInt16>(fragmentArea_.right, 0)) + 10, 0);
    // All rows are counted, even those outside the update area, because a partial redraw must come
    // to the same counts as a full one. Empty items and reference sequences are no reads and add
    // nothing.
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
        // Compared by class and not by count, so 0x02 beside 0x03 stays in one bar. runEnd is the
        // run's last pixel and never falls below runStart, so the outer loop moves on by at least
        // one pixel each time.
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
    // Framed after the runs are painted, since they reach the strip's edges and would cover the
    // line.
    FrameRect(&coverageStrip_);
    DrawRuler(coverage);
}

// Picks the distance between ruler ticks from the columns that fall to one label's width, twice as
// wide when coverage labels need room too. Length 5000 over 720 pixels gives 10 units of 500
// columns and a step of 500; with coverage labels it is 5 units and a step of 1000. A result of 0
// means no ticks, for an empty sequence or an area narrower than one unit.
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
    // Rounds down to a whole multiple, so d = 1234 gives 1000 and d = 370 gives 300.
    return d / round * round;
}

// Places one label under the strip if its pixels are free. A negative alignment ends the text at
// x, zero starts it there and a positive one centres it. Without a given text, the label is the
// position of the column at x.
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
            // Where a pixel covers many columns the exact position means little, so it is rounded:
            // above five columns a pixel to the nearest ten (1236 becomes 1240), above two to an
            // even number (7 becomes 8). NearestFragmentEnd then has the last say on the position.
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
    // The margin widens the test but not the marking, so neighbouring labels are kept one margin
    // apart without it being counted twice.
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
        // Labels that were drawn are the ones recorded, each with the pixel its caret points at.
        rulerLabels_.push_back({x, text});
    }
    for (std::int32_t at = std::max<std::int32_t>(0, start); at < start + width && std::size_t(at) < occupied.size(); ++at)
        occupied[std::size_t(at)] = 1;
    TextFace(normal);
}

// Places labels in order of importance, as each one takes room from those after it: the first and
// last position, then the regular ticks, then the changes in coverage.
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
        // Starts at one step because position 0 has its label already. The test for step > 0 also
        // matters for the loop to end, as a step of 0 would never advance.
        for (std::int32_t position = step; step > 0 && position < length; position += step) {
            const std::string text = contig_->GetPositionString(position, false);
            DrawRulerLabel(ColumnToPixel(position), &text, 1, occupied, margin);
        }
    }
    if (options_ & kCoverageLabels) {
        // Where both strands start or stop covering, then where the class changes, then where the
        // count itself changes, each pass placing what still finds room.
        const auto bothStrands = [](std::uint8_t byte) { return (byte & 0xF) != 0 && (byte >> 4) != 0; };
        // Stops two margins short of the right edge, where the last position's label stands.
        const SInt16 end = SInt16(fragmentArea_.right - 2 * margin);
        const auto at = [&](SInt16 x) { return std::size_t(x) < coverage.size() ? coverage[std::size_t(x)] : std::uint8_t(0); };
        bool strands = false;
        for (SInt16 x = fragmentArea_.left; x < end; ++x)
            if (bothStrands(at(x)) != strands) {
                strands = !strands;
                DrawRulerLabel(x, nullptr, 1, occupied, margin);
            }
        // Starts from the class at the left edge, so this pass puts labels at changes and not at
        // the edge itself. In the counts 0x01, 0x11, 0x12, 0x10 the strand pass stops at the
        // second and fourth; this one adds the third, where class 3 becomes 4.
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

// Works out which part of the overview the linked editor pane shows, and stores it in
// visibleFrame_ for AnimateFrame as well as returning it. Without a linked pane or rows it stays
// empty, which both outline drawers take as nothing to draw.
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
    // Rows count from 1. With the area's top at 20, a row height of 12 and rows 3 to 5 visible,
    // the top is 20 + 24 + 1 = 45 and the bottom 20 + 60 + 9 = 89.
    visibleFrame_.top = SInt16(fragmentArea_.top + rowHeight_ * (firstRow - 1) + 1);
    visibleFrame_.bottom = SInt16(fragmentArea_.top + rowHeight_ * lastRow + 9);
    visibleFrame_.left = SInt16(ColumnToPixel(firstColumn) - 1);
    // The column after the last visible one marks the right edge, so the last column lies wholly
    // inside the outline.
    visibleFrame_.right = SInt16(ColumnToPixel(lastColumn + 1) + 1);
    return visibleFrame_;
}

void COverviewPane::DrawVisibleFrame()
{
    // Computed before the tests below so that visibleFrame_ is brought up to date even when
    // nothing is drawn.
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
