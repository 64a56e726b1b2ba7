/*
 * Draws the line of texts across the top of an item's window and lets its lower edge be dragged to
 * resize the tool pane beneath. The Format methods read the item's current selection and return
 * plain strings; Draw hands them to DrawTexts, which places them from left to right, and then
 * paints the lock and the handle on top. A click near the lower edge starts an outline drag, whose
 * vertical distance ResizeToolPane clamps, applies and reports through a callback. Until
 * InitEdnaHeaderPane has run there is no item, so the texts are empty, and no tool pane, so there
 * is no handle.
 */
#include "Main/SequenceEditor/CEdnaHeaderPane.h"

#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/ContigModel/CPersistentAlignmentData.h"
#include "Main/Framework/FrameworkUtilities.h"
#include "Main/Preferences/LegacyPreferences.h"
#include "Main/UIExtensions/DrawingHelpers.h"
#include "Main/UIExtensions/ToolPanes.h"
#include "Platform/DateTimeUtils.h"
#include "Platform/MacRoman.h"
#include "Platform/Resources.h"
#include "Platform/UI/Quickdraw.h"
#include "Platform/UI/ScreenTrace.h"

#include <algorithm>
#include <cstdio>
#include <utility>
#include <vector>

namespace {

void DrawText(const std::string& text, SInt16 h, SInt16 v)
{
    Str255 pascal;
    // A Pascal string keeps its length in its first byte, so longer text is cut at 255 characters
    // instead of wrapping the count.
    pascal[0] = std::uint8_t(std::min<std::size_t>(text.size(), 255));
    std::copy_n(text.begin(), pascal[0], pascal + 1);
    MoveTo(h, v);
    DrawString(pascal);
}

// Measures in the port's current font, size and face, so the caller must set these first, as
// DrawTexts does.
SInt16 WidthOf(const std::string& text)
{
    Str255 pascal;
    pascal[0] = std::uint8_t(std::min<std::size_t>(text.size(), 255));
    std::copy_n(text.begin(), pascal[0], pascal + 1);
    return StringWidth(pascal);
}

std::string Percent(std::int32_t count, std::int32_t total)
{
    char text[32];
    // A total of zero gives "0.0" instead of a division by zero; 3 of 40 gives "7.5".
    std::snprintf(text, sizeof text, "%.1f", total > 0 ? double(count) * 100.0 / double(total) : 0.0);
    return text;
}

} // namespace

void CWindowHeaderPane::InitHeaderPane(CView* enclosure, CBureaucrat* supervisor)
{
    headerHeight_ = kHeight;
    doubleRule_ = true;
    // One pixel taller than kHeight, because the lower rule is drawn at v = headerHeight_ (15) and
    // would otherwise fall outside the frame.
    InitPane(enclosure, supervisor, 0, SInt16(kHeight + 1), 0, 0, kSizeElastic, kSizeFixedTop);
    FitToEnclosureInterior(true, false);
    SetAcceptsClicks(true);
}

void CWindowHeaderPane::DrawTexts(const std::string& left, const std::string& centre, const std::string& right)
{
    const Rect erase{0, 0, SInt16(headerHeight_ - 1), SInt16(width_)};
    EraseRect(&erase);
    TextFont(kTextFont);
    TextSize(kTextSize);
    TextFace(normal);
    const SInt16 baseline = SInt16(headerHeight_ - 5);
    // Right end of the last text drawn, 0 while there is none. With a width of 300, a left text
    // 120 wide ends at 135; a centre text 100 wide would start at 100 and is pushed to 140, ending
    // at 240; a right text 50 wide would start at 235 and is pushed to 245.
    SInt16 end = 0;
    if (!left.empty()) {
        DrawText(left, kTextInset, baseline);
        end = SInt16(kTextInset + WidthOf(left));
    }
    if (!centre.empty()) {
        SInt16 h = SInt16((width_ - WidthOf(centre)) / 2);
        if (end > 0 && h < end + kTextGap)
            h = SInt16(end + kTextGap);
        DrawText(centre, h, baseline);
        end = SInt16(h + WidthOf(centre));
    }
    if (!right.empty()) {
        SInt16 h = SInt16(width_ - kTextInset - WidthOf(right));
        if (end > 0 && h < end + kTextGap)
            h = SInt16(end + kTextGap);
        DrawText(right, h, baseline);
    }
    if (doubleRule_) {
        MoveTo(0, headerHeight_);
        LineTo(SInt16(width_), headerHeight_);
        MoveTo(0, SInt16(headerHeight_ - 2));
        LineTo(SInt16(width_), SInt16(headerHeight_ - 2));
    }
}

void CWindowHeaderPane::RedrawTexts()
{
    Prepare();
    const Rect erase{0, 0, SInt16(doubleRule_ ? headerHeight_ - 3 : headerHeight_ - 1), SInt16(width_)};
    EraseRect(&erase);
    Draw(&erase);
}

void CWindowHeaderPane::DrawEmpty()
{
    const Rect erase{0, 0, SInt16(headerHeight_ - 1), SInt16(width_)};
    EraseRect(&erase);
    DrawTexts({}, {}, {});
}

void CEdnaHeaderPane::InitEdnaHeaderPane(CView* enclosure, CBureaucrat* supervisor, CPersistentAlignment* item,
                                         CToolPane* toolPane, SInt16 minimumHeight, SInt16 maximumHeight)
{
    InitHeaderPane(enclosure, supervisor);
    item_ = item;
    toolPane_ = toolPane;
    minimumHeight_ = minimumHeight;
    // Keeps the maximum from falling below the minimum, which std::clamp in ResizeToolPane
    // requires.
    maximumHeight_ = std::max(minimumHeight, maximumHeight);
    SetAcceptsClicks(true);
}

std::string CEdnaHeaderPane::FormatResidueText() const
{
    if (!item_)
        return {};
    const std::int32_t start = item_->GetSelectionStart(), end = item_->GetSelectionEnd();
    std::string text = "Residue: " + item_->GetPositionString(start, true);
    // The selection's end is exclusive, so the last selected base is end - 1: a selection from 10
    // to 20 names positions 10 and 19. An empty selection names its start alone.
    if (end > start)
        text += " to " + item_->GetPositionString(end - 1, true);
    return text.substr(0, kSideTextLimit);
}

std::string CEdnaHeaderPane::FormatLengthText() const
{
    if (!item_)
        return {};
    const std::int32_t start = item_->GetSelectionStart(), end = item_->GetSelectionEnd();
    const std::string text = end > start ? "Selection Length: " + std::to_string(end - start)
                                         : "Sequence Length: " + std::to_string(std::max(item_->GetData()->GetStoredLength(false), 0));
    return text.substr(0, kSideTextLimit);
}

std::string CEdnaHeaderPane::FormatCentreText() const
{
    if (!item_)
        return {};
    const std::int32_t start = item_->GetSelectionStart(), end = item_->GetSelectionEnd();
    // With nothing selected there are no bases to count, so the centre tells the strand instead:
    // string 2 for a complemented item, string 1 otherwise.
    if (end <= start) {
        Str255 text{0};
        GetIndString(text, kStrings, item_->GetData()->IsComplemented() ? 2 : 1);
        return std::string(reinterpret_cast<const char*>(text + 1), text[0]);
    }
    const std::int32_t selected = end - start;
    std::string text;
    CPersistentAlignmentData& data = *item_->GetData();
    if (!item_->IsContig()) {
        // Bases at or under the low-confidence threshold; no value (255) and edited bases left out.
        std::int32_t low = 0;
        if (data.HasConfidences()) {
            // Both buffers are filled beforehand, so a position the reads leave untouched keeps
            // 255, counts as having no value and is skipped below.
            std::vector<std::uint8_t> confidences(std::size_t(selected), 255), bases(std::size_t(selected), 0);
            data.ReadConfidences(start, selected, confidences.data(), false);
            (void)data.ReadBases(bases.data(), start, selected, false);
            const std::uint8_t threshold = GetDefaultLowConfidence();
            // The mask looks at a base's top two bits alone: 0x85 gives 0x80 and is left out, 0xC5
            // gives 0xC0 and is counted if its confidence is low enough. The percentage is still
            // taken of the whole selection, left-out bases included.
            for (std::size_t i = 0; i < confidences.size(); ++i)
                if ((bases[i] & 0xC0) != 0x80 && confidences[i] != 255 && confidences[i] <= threshold)
                    ++low;
        }
        text = std::to_string(low) + " Low Confidence (" + Percent(low, selected) + "%)     ";
    }
    const std::int32_t ambiguous = std::int32_t(item_->CountBaseComposition(start, selected).nonStandard);
    text += std::to_string(ambiguous) + " Ambiguous (" + Percent(ambiguous, selected) + "%)";
    return text.substr(0, kCentreTextLimit);
}

void CEdnaHeaderPane::Draw(const Rect* area)
{
    (void)area;
    const std::string residue = FormatResidueText(), length = FormatLengthText();
    DrawTexts(residue, FormatCentreText(), length);
    // The texts are drawn by the program itself, out of the screen's sight: its trace is told the
    // selection's position and length once each time they change.
    if (std::string texts = residue + " | " + length; texts != tracedTexts_) {
        tracedTexts_ = std::move(texts);
        Platform::ScreenTraceLine("header says \"" + MacRomanToUTF8(tracedTexts_) + "\"");
    }
    // The lock and the handle come after DrawTexts, which erases the band and would wipe them out.
    if (readOnly_)
        DrawSmallIcon(kLockIcons, 1, kLockPlace);
    if (HasVisibleToolPane()) {
        const Rect handle{SInt16(headerHeight_ - 3), SInt16(width_ - 15), headerHeight_, SInt16(width_)};
        PaintRect(&handle);
    }
}

void CEdnaHeaderPane::InvalidateText()
{
    Prepare();
    // Stops above the upper rule (rows 0 to 11 for a height of 15), since a change of selection
    // alters the texts and not the rules.
    const Rect area{0, 0, SInt16(headerHeight_ - 3), SInt16(width_)};
    InvalidateRect(&area);
}

void CEdnaHeaderPane::FlashLockIcon()
{
    if (!readOnly_)
        return;
    Prepare();
    DrawSmallIcon(kLockIcons, 3, kLockPlace);
    UInt32 ignored = 0;
    // Waits 30 ticks, about half a second, and nothing else in this call proceeds meanwhile.
    Delay(30, &ignored);
    DrawSmallIcon(kLockIcons, 1, kLockPlace);
}

bool CEdnaHeaderPane::HasVisibleToolPane() const { return toolPane_ && toolPane_->IsVisible(); }

bool CEdnaHeaderPane::InResizeBand(Point drawingPoint) const
{
    // The band runs over the header's whole width, not just the painted handle: rows 11 to 15 for
    // a height of 15.
    return HasVisibleToolPane() && drawingPoint.v >= headerHeight_ - 4 && drawingPoint.v <= headerHeight_;
}

void CEdnaHeaderPane::HandleClick(Point drawingPoint, EventModifiers modifiers, UInt32 when)
{
    (void)modifiers, (void)when;
    if (!InResizeBand(drawingPoint))
        return;
    // The bar moves up and down only, as far as the tool pane's limits let it; its outline runs
    // over the tool pane below, outside the header's own frame.
    const SInt16 height = toolPane_->GetContentHeight();
    Prepare();
    const Rect bar{SInt16(headerHeight_ - 2), 0, SInt16(headerHeight_ + 1), SInt16(width_)};
    // The bar may rise by what the tool pane can lose and sink by what it can gain. With a height
    // of 40 and limits of 30 and 100, the bar at 13 to 16 may move within 3 to 76.
    const Rect limit{SInt16(bar.top - std::max(height - minimumHeight_, 0)), 0,
                     SInt16(bar.bottom + std::max(maximumHeight_ - height, 0)), SInt16(width_)};
    ClipRect(&limit);
    Point start = drawingPoint;
    const std::int32_t offset = DragRectOutline(&start, bar, limit, kDragVertical);
    // The clip was changed by hand for the drag, so the view prepared earlier must not be taken as
    // still current.
    ForgetPreparedView();
    // The vertical distance is in the high word; the 16-bit cast restores its sign, so 0xFFFB0000
    // becomes -5.
    ResizeToolPane(std::int16_t(std::uint32_t(offset) >> 16));
}

void CEdnaHeaderPane::ResizeToolPane(std::int32_t dv)
{
    if (!toolPane_)
        return;
    const SInt16 before = toolPane_->GetContentHeight();
    const std::int32_t height = std::clamp<std::int32_t>(before + dv, minimumHeight_, maximumHeight_);
    if (height == before)
        return;
    toolPane_->SetContentHeight(SInt16(height));
    // Reports the height the pane actually took, not the distance asked for, so what lies below
    // moves by the same amount.
    if (toolPaneResized_)
        toolPaneResized_(SInt16(toolPane_->GetContentHeight() - before));
}

void CEdnaHeaderPane::SetViewCursor(Point windowPoint, RgnHandle mouseRegion)
{
    if (InResizeBand(WindowToDrawingPoint(windowPoint)))
        if (CursHandle cursor = GetCursor(kResizeCursor)) {
            SetCursor(*cursor);
            return;
        }
    CWindowHeaderPane::SetViewCursor(windowPoint, mouseRegion);
}
