/*
 * Lays out and paints a ruler of ticks and position numbers, one character to a contig column.
 * RulerText turns the numbering item's labels into plain text, LabelsFor decides whether that text
 * may come from the cache, and DrawRowRun paints it cell by cell. The numbering item and its
 * offset shape the text, so the cache remembers both and is reused only while they match. The
 * cache serves one press of the mouse button: a drawing with the button up, or the end of a click,
 * empties it.
 */
#include "Main/ContigEditor/CBaseNumPane.h"

#include "Main/Preferences/Numbering/CodonRunList.h"

#include "Main/ContigEditor/detail/MouseTracking.h"
#include "Main/ContigEditor/detail/PrintedCells.h"
#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/ContigModel/CPersistentAlignmentData.h"

#include "Platform/Events.h"
#include "Platform/UI/Quickdraw.h"

#include <algorithm>

namespace {

// Columns scanned before the first one shown, so that a label starting there shows in part.
constexpr std::int32_t kLeadIn = 20;
// Labels are looked for this far past the last column shown.
constexpr std::int32_t kLookAhead = 32;
constexpr std::int32_t kLabelStep = 10;
// Numbers of nine digits and more are too wide for a label every ten columns.
constexpr std::int32_t kWideLabelStep = 20;
// A tick, eight digits and the blank after them fill ten columns exactly; 100000000 needs eleven
// and would run into the next label.
constexpr std::int64_t kWideNumbers = 99999999;

int LabelPriority(const std::string& text)
{
    if (text == "1")
        return 2;
    return text.find('.') != std::string::npos ? 1 : 0;
}

} // namespace

void CBaseNumPane::InitBaseNumPane(CPersistentAlignment* numberingItem)
{
    item_ = HXCounted<CPersistentAlignment>::Share(numberingItem);
    offset_ = 0;
    SetAcceptsClicks(true);
}

void CBaseNumPane::SetNumberingItem(std::int32_t offset, CPersistentAlignment* item)
{
    // The label cache may stay as it is here, because LabelsFor compares item and offset before it
    // reuses the text.
    offset_ = offset;
    item_ = HXCounted<CPersistentAlignment>::Share(item);
    InvalidateFrame();
}

// Works in a buffer wider than the answer, so that labels cut by either edge are laid out whole,
// then returns the middle. With offset 0 and first 100 the origin is 80, and column 100 lands at
// index 20, the first character returned. For a fragment at offset 30 and first 0 the origin is
// -50, so the fragment's column 0 comes out as character 30.
std::string CBaseNumPane::RulerText(CPersistentAlignment& item, std::int32_t offset, std::int32_t first, std::int32_t count)
{
    if (count <= 0)
        return {};
    // Buffer index i stands for the numbering item's column origin + i.
    const std::int64_t origin = std::int64_t(first) - offset - kLeadIn;
    const std::int32_t scanStart = std::int32_t(std::max<std::int64_t>(origin, 0));
    // The 40 extra places are for the last label: it may start as late as index count + 51 and
    // still has room for 40 characters and its blank.
    std::string buffer(std::size_t(count + kLeadIn + kLookAhead + 40), ' ');
    std::int64_t previousStart = -1, previousEnd = -1;
    int previousPriority = 0;
    std::string text;
    std::int32_t step = kLabelStep;
    if (scanStart < item.GetData()->GetStoredLength(false)) {
        // A circular sequence's numbers are folded into 1 to its length before their size
        // decides the step, as its labels are.
        const CPosition position = item.GetData()->GetPosition(scanStart);
        const std::int64_t number =
            WrapCircularPosition(NumberedPosition{position.baseIndex, position.gapIndex, position.wrapLength}).number;
        if (number > kWideNumbers || number < -kWideNumbers)
            step = kWideLabelStep;
    }
    // The search begins one column early so that scanStart itself can carry a label; a negative
    // column ends it.
    for (std::int32_t column = item.NextNumberLabel(scanStart - 1, text, step); column >= 0;
         column = item.NextNumberLabel(column, text, step)) {
        const std::int64_t at = column - origin;
        const std::string label = "|" + text;
        // A label takes its text, the tick and one blank.
        const std::int64_t end = at + std::int64_t(label.size()) + 1;
        if (at >= std::int64_t(kLeadIn) + count + kLookAhead || end > std::int64_t(buffer.size()))
            break;
        const int priority = LabelPriority(text);
        // The end includes the trailing blank: "|10" at index 5 ends at 9, so a label at 8
        // collides and one at 9 fits. On equal priority the earlier label stays.
        if (at < previousEnd) {
            if (priority <= previousPriority)
                continue;
            // The losing label is blanked whole, or its tick and first digits would remain in
            // front of the new one.
            std::fill(buffer.begin() + previousStart, buffer.begin() + previousEnd, ' ');
        }
        std::copy(label.begin(), label.end(), buffer.begin() + at);
        previousStart = at;
        previousEnd = end;
        previousPriority = priority;
    }
    return buffer.substr(std::size_t(kLeadIn), std::size_t(count));
}

void CBaseNumPane::DrawCell(const LongPoint& cell, const Rect& rect)
{
    // A single cell is a run of one. The lead-in still finds a label whose tick stands further
    // left, so the cell gets its proper digit.
    DrawRowRun(cell, cell, rect);
}

void CBaseNumPane::DrawRowRun(const LongPoint& first, const LongPoint& last, const Rect& area)
{
    if (!item_ || last.h < first.h)
        return;
    Rect firstRect;
    GetCellRect(first, false, &firstRect);
    TextFont(fontNumber_);
    TextSize(fontSize_);
    TextFace(0);
    MoveTo(area.left, firstRect.top);
    LineTo(SInt16(area.right + 20), firstRect.top);
    const std::string text = LabelsFor(first.h, last.h - first.h + 1, !IsPrinting() && Button());
    // At least 1, so that the leftmost of the three tick lines stays inside the cell.
    const SInt16 tickMiddle = SInt16(std::max<SInt16>(CharWidth('|') / 2, 1));
    for (std::size_t k = 0; k < text.size(); ++k) {
        const char character = text[k];
        if (character == ' ')
            continue;
        // Characters are placed one by one, which keeps the digits on their columns whatever the
        // font's own widths are.
        const SInt16 left = SInt16(firstRect.left + SInt16(k) * cellWidth_);
        if (character == '|') {
            // A tick is three lines a pixel apart, as tall as the ruler.
            for (SInt16 dx = -1; dx <= 1; ++dx) {
                MoveTo(SInt16(left + tickMiddle + dx), firstRect.top);
                LineTo(SInt16(left + tickMiddle + dx), SInt16(firstRect.bottom - 1));
            }
            continue;
        }
        MoveTo(left, SInt16(firstRect.bottom - 3));
        DrawChar(character);
    }
}

std::string CBaseNumPane::LabelsFor(std::int32_t first, std::int32_t count, bool buttonDown)
{
    if (!item_ || count <= 0)
        return std::string(std::size_t(std::max(count, 0)), ' ');
    if (!buttonDown) {
        cachedFirst_ = -1;
        cachedLabels_.clear();
        return RulerText(*item_, offset_, first, count);
    }
    if (cachedFirst_ >= 0 && cachedItem_ == item_.Get() && cachedOffset_ == offset_ && first >= cachedFirst_ &&
        std::int64_t(first) + count <= std::int64_t(cachedFirst_) + std::int64_t(cachedLabels_.size()))
        return cachedLabels_.substr(std::size_t(first - cachedFirst_), std::size_t(count));
    // A screen's width either side, so that a drag a screen along still finds its labels.
    const std::int32_t from = std::max(first - count, 0);
    // With first 100 and count 80 the cache covers columns 20 to 259; with first 30 it starts at 0
    // and ends at 189.
    cachedLabels_ = RulerText(*item_, offset_, from, first - from + 2 * count);
    cachedFirst_ = from;
    cachedItem_ = item_.Get();
    cachedOffset_ = offset_;
    return cachedLabels_.substr(std::size_t(first - from), std::size_t(count));
}

void CBaseNumPane::HandleClick(Point where, EventModifiers modifiers, UInt32 when)
{
    (void)where;
    (void)modifiers;
    (void)when;
    // The callback is empty because a press selects nothing here; the call is made for its
    // scrolling. Afterwards the labels kept during the drag are dropped and the ruler is drawn
    // from new ones.
    ContigEditorDetail::FollowMouseWhileDown(*this, [](Point, const LongPoint&) {});
    cachedFirst_ = -1;
    cachedLabels_.clear();
    InvalidateFrame();
}

void CBaseNumPane::ScrollTo(const LongPoint* position, bool redraw)
{
    if (position && IsPrinting()) {
        const LongPoint cell = ContigEditorDetail::PrintedCell(*position, cellBounds_);
        CScrollingCells::ScrollTo(&cell, redraw);
        return;
    }
    CScrollingCells::ScrollTo(position, redraw);
}
