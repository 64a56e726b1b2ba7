// The list of a trim window (see the header).
#include "Main/Trimming/CTrimListPane.h"

#include "Main/ContigModel/CAmbiguityMgr.h"
#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/ContigModel/CPersistentAlignmentData.h"
#include "Main/Framework/CView.h"
#include "Main/Framework/CWindow.h"
#include "Main/Trimming/CTrimDocument.h"
#include "Main/Trimming/CVectorMgr.h"
#include "Main/UIExtensions/ColorIndexes.h"
#include "Main/UIExtensions/TextFitting.h"
#include "Main/Trimming/TrimColors.h"
#include "Platform/Events.h"
#include "Platform/Resources.h"
#include "Platform/UI/Quickdraw.h"
#include "Platform/PascalStrings.h"

#include <algorithm>
#include <cstring>

namespace {

// Font number passed to TextFont for the bases view.
constexpr SInt16 kMonacoFont = 4;
// Cell coordinates are held as SInt16, whose largest value is 32767, so the bounds stop short of
// that. At 60 pixels a row, 30000 is the height of 500 rows.
constexpr std::int32_t kTallestList = 30000;
const RGBColor kRed{0xDDDD, 0x0000, 0x0000};

// Measures in the port's current font and size, so set TextFont and TextSize to those the text
// will be drawn with before calling. DrawRow and DrawBases both depend on this for their spacing.
SInt16 WidthOf(const std::string& text)
{
    Str255 pascal{};
    StringToPascal(text, pascal);
    return StringWidth(pascal);
}

// Draws the text cut to the width, centred on x.
void DrawCentred(const std::string& text, SInt16 x, SInt16 baseline, std::int32_t width)
{
    // A Str255 carries at most 255 characters; the bases view caps its pieces at 250 letters for
    // that reason.
    Str255 pascal{};
    StringToPascal(text, pascal);
    (void)TruncatePStringToWidth(pascal, std::max<std::int32_t>(width, 0));
    // The width is measured after the cut, so what is centred is the text that will really appear.
    // A negative width from a narrow cell has been raised to 0 before the cut.
    MoveTo(SInt16(x - StringWidth(pascal) / 2), baseline);
    DrawString(pascal);
}

// Counts the ambiguous codes in a stretch of the item as it is now oriented. A stretch that can't
// be read counts as 0, the same as one with no ambiguities.
std::int32_t CountAmbiguous(CPersistentAlignment& item, std::int32_t start, std::int32_t length)
{
    // DescribeTrimRow passes a negative length when the two trims overlap; without this test the
    // conversion to size_t would ask for an enormous buffer.
    if (length <= 0)
        return 0;
    std::vector<std::uint8_t> codes(std::size_t(length), 0);
    if (!item.GetData()->ReadBases(codes.data(), start, length, false))
        return 0;
    return std::int32_t(std::count_if(codes.begin(), codes.end(), [](std::uint8_t code) {
        return CAmbiguityMgr::IsAmbiguous(code);
    }));
}

// Reads base codes and turns them into letters in the same buffer, one byte per base. The result
// is empty when the count is zero or less or the read fails, so callers can't assume it has
// `count` letters.
std::string Letters(CPersistentAlignment& item, std::int32_t start, std::int32_t count, bool upper)
{
    if (count <= 0)
        return {};
    std::vector<std::uint8_t> codes(std::size_t(count), 0);
    if (!item.GetData()->ReadBases(codes.data(), start, count, false))
        return {};
    CAmbiguityMgr::Instance()->DecodeToLetters(codes.data(), count, upper, false);
    return std::string(codes.begin(), codes.end());
}

std::string VectorNothingLeftText()
{
    Str255 text{};
    GetIndString(text, kTrimVectorMessagesID, 1);
    // A Pascal string keeps its length in byte 0 and its characters from byte 1 on.
    return std::string(reinterpret_cast<const char*>(text + 1), text[0]);
}

} // namespace

// Builds the texts without drawing, from the row and the item's current data. For a read of 500
// bases with trims of 12 and 8 the middle reads "480 good bases", with the ambiguities counted
// from base 12 over 480 bases. A row without an item gives empty texts.
TrimRowTexts DescribeTrimRow(const TrimRow& row, std::int16_t kind)
{
    TrimRowTexts texts;
    if (!row.item)
        return texts;
    CPersistentAlignment& item = *row.item;
    // The row's trims already refer to the item as it now lies, so the strand changes just the
    // wording: on a complemented item the start is called three prime and the end five prime. The
    // positions read stay the same.
    const bool turned = row.IsComplemented();
    const std::int32_t length = item.GetData()->GetLength(false);
    if (item.GetData()->CanRevert())
        texts.notes = "(Has Chromatogram)";
    if (turned)
        texts.notes += std::string(texts.notes.empty() ? "" : " ") + "<- Rev & Comp -<";
    if (row.inContig)
        texts.notes += std::string(texts.notes.empty() ? "" : " ") + "\xA5 Incorporated in a contig. \xA5";
    const char* fiveLabel = " five prime bases";
    const char* threeLabel = " three prime bases";
    if (row.trimStart >= 1)
        texts.startTrim = "Trim " + std::to_string(row.trimStart) + (turned ? threeLabel : fiveLabel) + ", (" +
                          std::to_string(CountAmbiguous(item, 0, row.trimStart)) + " Ambigs)";
    // The end's trimmed bases begin at length minus trim: with 500 bases and a trim of 8, at
    // position 492.
    if (row.trimEnd >= 1)
        texts.endTrim = "Trim " + std::to_string(row.trimEnd) + (turned ? fiveLabel : threeLabel) + ", (" +
                        std::to_string(CountAmbiguous(item, length - row.trimEnd, row.trimEnd)) + " Ambigs)";
    // Zero or less when the trims meet or overlap. The vector window then shows its own message;
    // the other kinds show 0 good bases, and CountAmbiguous answers 0 for the negative length.
    const std::int32_t kept = length - row.trimStart - row.trimEnd;
    if (kind == kVectorTrimDocument && kept <= 0)
        texts.middle = VectorNothingLeftText();
    else
        texts.middle = std::to_string(std::max(kept, 0)) + " good bases, (" +
                       std::to_string(CountAmbiguous(item, row.trimStart, kept)) + " Ambigs)";
    texts.startLabel = turned ? "3'" : "5'";
    texts.endLabel = turned ? "5'" : "3'";
    return texts;
}

// Cuts the three parts so that together they fit the row. With 30 characters per third the middle
// may take 36 and the sides 27 apiece, 90 in total: the 6 given to the middle are the 3 taken from
// either side.
TrimRowBases TrimRowBasesText(const TrimRow& row, std::int32_t unitsPerThird)
{
    TrimRowBases bases;
    if (!row.item)
        return bases;
    CPersistentAlignment& item = *row.item;
    const std::int32_t length = item.GetData()->GetLength(false);
    // Clamping in this order keeps 0 <= keptStart <= keptEnd <= length even when the trims
    // overlap. With 100 bases and trims of 70 and 50, both limits become 70 and nothing is kept,
    // so the reads below stay inside the item.
    const std::int32_t keptStart = std::clamp(row.trimStart, 0, length);
    const std::int32_t keptEnd = std::clamp(length - row.trimEnd, keptStart, length);
    const std::int32_t keptCount = keptEnd - keptStart;
    const std::int32_t shown = std::min(unitsPerThird + 6, 250);
    if (keptCount <= shown) {
        bases.kept = Letters(item, keptStart, keptCount, true);
    } else if (shown - 3 > 1) {
        // Both ends of the kept part are shown around the dots. With 36 places, half is 16, giving
        // 16 + 3 + 16 = 35 characters. The test above makes half at least 1; with less room the
        // dots stand alone.
        const std::int32_t half = (shown - 3) / 2;
        bases.kept = Letters(item, keptStart, half, true) + "..." + Letters(item, keptEnd - half, half, true);
    } else {
        bases.kept = "...";
    }
    const std::int32_t side = std::min({unitsPerThird - 3, 250});
    if (row.trimStart > 0) {
        // Takes the trimmed bases nearest the cut, since those are what a user judges the trim by.
        // The upper limit keeps the read from beginning before base 0, and a negative `side` in a
        // very narrow row becomes 0.
        const std::int32_t count = std::clamp(std::min(row.trimStart, side), 0, keptStart);
        bases.start = Letters(item, keptStart - count, count, false);
        // The dots replace the three outermost letters instead of being added, so the width holds:
        // a trim of 40 with 27 places shows "..." and 24 letters.
        if (row.trimStart > count)
            bases.start = count >= 3 ? "..." + bases.start.substr(3) : "...";
    }
    if (row.trimEnd > 0) {
        // Mirror of the start: reading begins at the cut, and the dots replace the letters
        // farthest from it.
        const std::int32_t count = std::clamp(std::min(row.trimEnd, side), 0, length - keptEnd);
        bases.end = Letters(item, keptEnd, count, false);
        if (row.trimEnd > count)
            bases.end = count >= 3 ? bases.end.substr(0, bases.end.size() - 3) + "..." : "...";
    }
    return bases;
}

CTrimListPane::CTrimListPane(CView* enclosure, CTrimDocument* owner, SInt16 width, SInt16 height)
    : CPanorama(enclosure, owner, width, height, 0, 0, kSizeElastic, kSizeElastic), fOwner(owner)
{
    // Bounds, cells and scroll positions are all computed in pixels, hence a scale of one.
    SetScales(1, 1);
    SetRowCount(0);
}

CTrimListPane::~CTrimListPane() = default;

// Recomputes the bounds from the row count and the current frame. They are at least 500 wide even
// in a narrower pane, matching CellRect. Ten rows give a height of 600; 600 rows would give 36000
// and are held to 30000. A selection beyond the new count is dropped.
void CTrimListPane::SetRowCount(std::int32_t rows)
{
    fRowCount = rows;
    LongRect frame{};
    GetFrame(&frame);
    const std::int32_t width = std::max<std::int32_t>(frame.right - frame.left, kTrimCellWidth);
    LongRect bounds{0, 0, std::min(rows * kTrimCellHeight, kTallestList), width};
    SetBounds(&bounds);
    if (fSelectedRow > rows)
        fSelectedRow = -1;
}

void CTrimListPane::ResizeFrame(const Rect* delta)
{
    // The inherited resize comes first because SetRowCount reads the frame; the unchanged count is
    // passed again just to bring the bounds to the new width.
    CPanorama::ResizeFrame(delta);
    SetRowCount(fRowCount);
}

// Row 3 runs from 120 to 180. The width follows the frame but never falls below 500, so the places
// derived from the cell's centre keep their minimum spacing.
Rect CTrimListPane::CellRect(std::int32_t row) const
{
    LongRect frame{};
    const_cast<CTrimListPane*>(this)->GetFrame(&frame);
    const SInt16 width = SInt16(std::max<std::int32_t>(frame.right - frame.left, kTrimCellWidth));
    const SInt16 top = SInt16((row - 1) * kTrimCellHeight);
    return Rect{top, 0, SInt16(top + kTrimCellHeight), width};
}

// A 12 by 12 box left of the cell's centre; in a cell 500 wide it spans 230 to 242, and EndBox
// spans 258 to 270. Drawing and hit testing both take their boxes from these two methods, so they
// can't drift apart.
Rect CTrimListPane::StartBox(const Rect& cell)
{
    const SInt16 centre = SInt16((cell.left + cell.right) / 2);
    return Rect{SInt16(cell.bottom - 14), SInt16(centre - 20), SInt16(cell.bottom - 2), SInt16(centre - 8)};
}

Rect CTrimListPane::EndBox(const Rect& cell)
{
    const SInt16 centre = SInt16((cell.left + cell.right) / 2);
    return Rect{SInt16(cell.bottom - 14), SInt16(centre + 8), SInt16(cell.bottom - 2), SInt16(centre + 20)};
}

void CTrimListPane::RedrawRow(std::int32_t row)
{
    // Callers may pass -1, the value of fSelectedRow when nothing is selected, so numbers out of
    // range are ignored.
    if (row < 1 || row > fRowCount)
        return;
    const Rect cell = CellRect(row);
    LongRect area{cell.top, cell.left, cell.bottom, cell.right};
    InvalidateLongRect(&area);
}

void CTrimListPane::ScrollRowIntoView(std::int32_t row)
{
    if (row < 1 || row > fRowCount)
        return;
    LongRect aperture{};
    GetAperture(&aperture);
    const std::int32_t top = (row - 1) * kTrimCellHeight;
    if (top < aperture.top || top + kTrimCellHeight > aperture.bottom) {
        // Scrolls so that the row's bottom meets the bottom of the view. For row 10 in a view 300
        // high, top is 540 and the new position 300, showing 300 to 600. If the view is shorter
        // than a row, the smaller value `top` wins and the row's upper part shows.
        const std::int32_t wanted = std::max<std::int32_t>(0, top + kTrimCellHeight - (aperture.bottom - aperture.top));
        LongPoint position{std::min(top, wanted), 0};
        ScrollTo(&position, true);
    }
    InvalidateFrame();
}

void CTrimListPane::DoPrint(CPrinter* printer, SInt16 pageWidth, SInt16 pageHeight)
{
    // A page 700 high holds 11 rows and is printed as 660. On a page lower than one row the count
    // is raised to 1 and the page's own height is used.
    const SInt16 rows = std::max<SInt16>(1, SInt16(pageHeight / kTrimCellHeight));
    CPanorama::DoPrint(printer, pageWidth, SInt16(std::min<std::int32_t>(pageHeight, rows * kTrimCellHeight)));
}

void CTrimListPane::Draw(const Rect* area)
{
    if (!fOwner)
        return;
    const auto& rows = fOwner->Rows();
    std::int32_t first = 1, last = std::int32_t(rows.size());
    if (area) {
        // Turns the area into 1-based rows: 130 to 250 gives rows 3 to 5. Without an area the
        // whole list is drawn.
        first = std::max<std::int32_t>(first, area->top / kTrimCellHeight + 1);
        last = std::min<std::int32_t>(last, area->bottom / kTrimCellHeight + 1);
    }
    for (std::int32_t row = first; row <= last; ++row)
        DrawRow(row, CellRect(row));
}

void CTrimListPane::DrawBox(const Rect& box, bool checked, bool highlighted)
{
    // Erasing first removes the cross or the inner frame of the earlier state, which lets TrackBox
    // switch the highlight by simply drawing again.
    EraseRect(&box);
    FrameRect(&box);
    if (highlighted) {
        Rect inner = box;
        InsetRect(&inner, 1, 1);
        FrameRect(&inner);
    }
    if (checked) {
        MoveTo(box.left, box.top);
        // The Quickdraw pen hangs below and to the right of its point, so the strokes stop one
        // pixel short of the right and bottom edges to stay inside the box.
        LineTo(SInt16(box.right - 1), SInt16(box.bottom - 1));
        MoveTo(box.left, SInt16(box.bottom - 1));
        LineTo(SInt16(box.right - 1), box.top);
    }
}

// Draws in a fixed sequence in which font, colour and pen position carry over from one step to the
// next, so moving a step also means moving the settings it relies on. The document's rows are
// 0-based, the row number 1-based.
void CTrimListPane::DrawRow(std::int32_t rowNumber, const Rect& cell)
{
    const auto& rows = fOwner->Rows();
    if (rowNumber < 1 || rowNumber > std::int32_t(rows.size()))
        return;
    const TrimRow& row = rows[std::size_t(rowNumber - 1)];
    if (!row.item)
        return;
    CPersistentAlignment& item = *row.item;
    EraseRect(&cell);
    const SInt16 l = cell.left, r = cell.right, b = cell.bottom, t = cell.top;
    const SInt16 c = SInt16((l + r) / 2);
    const TrimRowTexts texts = DescribeTrimRow(row, fOwner->GetKind());

    // 1-2: icon and name.
    const Rect icon{t, SInt16(l + 5), SInt16(t + 16), SInt16(l + 21)};
    DrawResourceIcon(FOUR_CHAR_CODE("SICN"), item.GetIconID(), icon, true, false, rowNumber == fSelectedRow);
    RGBForeColor(&kBlack);
    TextFont(systemFont);
    TextSize(12);
    TextFace(0);
    Str255 pascal{};
    StringToPascal(item.GetName(), pascal);
    MoveTo(25, SInt16(t + 13));
    DrawString(pascal);
    // 3: notes on the data.
    TextFont(kFontIDGeneva);
    TextSize(9);
    if (!texts.notes.empty()) {
        StringToPascal(texts.notes, pascal);
        // A relative move: the notes start 10 pixels after the name, where its DrawString left the
        // pen. Nothing may move the pen between the two.
        Move(10, 0);
        DrawString(pascal);
    }
    // 4: the trims.
    const std::int32_t sideWidth = (r - l - 70) / 2 - 20;
    // In a cell 500 wide the trim texts are cut to 195 pixels and centred on 95 and 405, which
    // leaves the middle free for the check boxes on the same level.
    RGBForeColor(&kRed);
    if (!texts.startTrim.empty())
        DrawCentred(texts.startTrim, SInt16(c - (r - l) / 4 - 30), SInt16(b - 4), sideWidth);
    if (!texts.endTrim.empty())
        DrawCentred(texts.endTrim, SInt16(c + (r - l) / 4 + 30), SInt16(b - 4), sideWidth);
    // 5: what remains.
    RGBForeColor(&kBlack);
    DrawCentred(texts.middle, c, SInt16(b - 35), r - l - 10);
    // Half the space the middle text takes once cut. The vector names share its baseline and are
    // placed outward from this, so it's measured while the middle text's font is still set.
    const SInt16 middleHalf = SInt16(std::min<std::int32_t>(WidthOf(texts.middle), r - l - 10) / 2);
    // 6: the vectors found.
    if (VectorMgrExists()) {
        RGBForeColor(&kRed);
        TextFont(kFontIDGeneva);
        TextSize(9);
        if (const std::string name = ShownVectorName(row.vectorStart); !name.empty()) {
            const std::int32_t room = (c - middleHalf - 15) - l;
            // Centred in the free space on the left, unless a long name would come within 10
            // pixels of the middle text; then it moves left. With the centre at 250 and a half
            // width of 60, a name 100 wide is centred on 87, and one 200 wide on 80.
            DrawCentred(name, SInt16(std::min<std::int32_t>(l + room / 2, c - middleHalf - 10 - WidthOf(name) / 2)),
                        SInt16(b - 35), room);
        }
        if (const std::string name = ShownVectorName(row.vectorEnd); !name.empty()) {
            const std::int32_t room = r - (c + middleHalf + 15);
            DrawCentred(name, SInt16(std::max<std::int32_t>(c + middleHalf + 15 + room / 2, c + middleHalf + 10 + WidthOf(name) / 2)),
                        SInt16(b - 35), room);
        }
    }
    // 7-8: the overview or the bases.
    if (fOwner->IsOverview())
        DrawOverview(row, cell);
    else
        DrawBases(row, cell);
    // 9: the check boxes and the separator.
    RGBForeColor(&kBlack);
    PenSize(1, 1);
    TextFont(kFontIDGeneva);
    TextSize(9);
    // HandleClick tests the same conditions, contig and nonzero trim, before it accepts a click on
    // a box. Change both together, or boxes appear that don't respond or clicks land on boxes not
    // drawn.
    if (row.inContig == 0) {
        if (row.trimStart != 0) {
            const Rect box = StartBox(cell);
            DrawBox(box, row.StartChecked(), false);
            StringToPascal(texts.startLabel + " ", pascal);
            MoveTo(SInt16(box.left - StringWidth(pascal)), SInt16(box.bottom - 2));
            DrawString(pascal);
        }
        if (row.trimEnd != 0) {
            const Rect box = EndBox(cell);
            DrawBox(box, row.EndChecked(), false);
            StringToPascal(" " + texts.endLabel, pascal);
            MoveTo(box.right, SInt16(box.bottom - 2));
            DrawString(pascal);
        }
    }
    MoveTo(l, SInt16(b - 1));
    LineTo(SInt16(r - 5), SInt16(b - 1));
    RGBForeColor(&kBlack);
    PenSize(1, 1);
}

// Draws the read as a centred bar, scaled so that the list's greatest length fills the cell less
// 20 pixels a side. In a cell 500 wide with a greatest length of 500, a read of 250 bases gets 460
// / 2 = 230 pixels, from 135 to 365.
void CTrimListPane::DrawOverview(const TrimRow& row, const Rect& cell)
{
    CPersistentAlignment& item = *row.item;
    const std::int32_t length = item.GetData()->GetLength(false);
    const std::int32_t greatest = fOwner->GetGreatestLength();
    const SInt16 y = SInt16(cell.bottom - 32);
    const SInt16 left = SInt16(cell.left + 20), right = SInt16(cell.right - 20);
    PenSize(2, 2);
    // Both lengths are divisors below; with either missing, a single dot stands for the read.
    if (greatest < 1 || length < 1) {
        RGBForeColor(&kBlue);
        MoveTo(SInt16((left + right) / 2), y);
        LineTo(SInt16((left + right) / 2), y);
        return;
    }
    const std::int32_t barLength = std::int32_t(std::int64_t(length) * (right - left) / greatest);
    const SInt16 x = SInt16((left + right) / 2 - barLength / 2);
    const SInt16 end = SInt16(x + barLength);
    SInt16 keptFrom = x, keptTo = end;
    if (row.trimStart > 0) {
        // A trim is at least 3 pixels wide so that a few bases of a long read remain visible. In
        // the bar from 135 to 365 a trim of 25 out of 250 bases takes 23 pixels and the kept part
        // starts at 158.
        keptFrom = SInt16(std::max<std::int32_t>(x + std::int64_t(row.trimStart) * barLength / length, x + 3));
        RGBForeColor(&kRed);
        Rect part{SInt16(y - 1), x, SInt16(y + 3), keptFrom};
        FillRect(&part, &GrayPattern());
        const Rect mark{SInt16(cell.bottom - 30 - 8), SInt16(keptFrom - 8), SInt16(cell.bottom - 30), keptFrom};
        DrawResourceIconPlain(FOUR_CHAR_CODE("SICN"), 1000, mark);
    }
    if (row.trimEnd > 0) {
        keptTo = SInt16(std::min<std::int32_t>(end - std::int64_t(row.trimEnd) * barLength / length, end - 3));
        RGBForeColor(&kRed);
        Rect part{SInt16(y - 1), keptTo, SInt16(y + 3), end};
        FillRect(&part, &GrayPattern());
        const Rect mark{SInt16(cell.bottom - 30 - 8), keptTo, SInt16(cell.bottom - 30), SInt16(keptTo + 8)};
        DrawResourceIconPlain(FOUR_CHAR_CODE("SICN"), 1000, mark);
    }
    // Overlapping trims, or the 3-pixel minimum on a tiny bar, can leave nothing between the two
    // limits; the blue part is then left out.
    if (keptTo > keptFrom) {
        RGBForeColor(&kBlue);
        Rect kept{SInt16(y - 1), keptFrom, SInt16(y + 3), keptTo};
        FillRect(&kept, &BlackPattern());
    }
    // The read's direction: its 3' end.
    RGBForeColor(&kBlack);
    PenSize(1, 1);
    if (row.IsComplemented()) {
        MoveTo(SInt16(x + 3), SInt16(y - 3));
        LineTo(x, y);
        LineTo(SInt16(x + 3), SInt16(y + 3));
    } else {
        MoveTo(SInt16(end - 3), SInt16(y - 3));
        LineTo(end, y);
        LineTo(SInt16(end - 3), SInt16(y + 3));
    }
}

void CTrimListPane::DrawBases(const TrimRow& row, const Rect& cell)
{
    TextFont(kMonacoFont);
    TextSize(9);
    PenSize(1, 1);
    const SInt16 unit = std::max<SInt16>(CharWidth('m'), 1);
    // The width of "m" as a run of letters is drawn: one letter's width is rounded to whole
    // pixels, and a fraction lost there, times a third of the row, ran the trimmed bases past
    // the row's edges.
    constexpr SInt16 kSampleLetters = 100;
    const std::string sample(std::size_t(kSampleLetters), 'm');
    const std::int32_t sampleWidth = std::max<std::int32_t>(TextWidth(sample.data(), 0, kSampleLetters), 1);
    // With letters 6 pixels wide the sample measures 600, so a cell of 500 holds 83 letters; less
    // 4 that is 79, or 26 per third. The 4 covers the one-letter gaps on both sides of the kept
    // bases.
    const std::int32_t perThird = ((cell.right - cell.left) * kSampleLetters / sampleWidth - 4) / 3;
    const TrimRowBases bases = TrimRowBasesText(row, perThird);
    const SInt16 y = SInt16(cell.bottom - 20);
    const SInt16 c = SInt16((cell.left + cell.right) / 2);
    Str255 pascal{};
    const SInt16 keptWidth = WidthOf(bases.kept);
    const SInt16 keptLeft = SInt16(c - keptWidth / 2);
    RGBForeColor(&kBlue);
    StringToPascal(bases.kept, pascal);
    MoveTo(keptLeft, y);
    DrawString(pascal);
    RGBForeColor(&kRed);
    if (!bases.start.empty()) {
        StringToPascal(bases.start, pascal);
        // The trimmed start is set flush right against the kept bases, one letter away, so the
        // bases next to the cut stay beside it whatever the string's length.
        MoveTo(SInt16(keptLeft - unit - StringWidth(pascal)), y);
        DrawString(pascal);
    }
    if (!bases.end.empty()) {
        StringToPascal(bases.end, pascal);
        MoveTo(SInt16(keptLeft + keptWidth + unit), y);
        DrawString(pascal);
    }
}

// Follows the mouse until the button is released and tells whether that happened inside the box.
// It starts as inside because the caller has already hit-tested the click, so a click released
// before the loop begins still counts. The box is drawn without its cross meanwhile; the caller
// must redraw the row afterwards.
bool CTrimListPane::TrackBox(const Rect& box)
{
    bool inside = true;
    Prepare();
    DrawBox(box, false, true);
    while (Button()) {
        Point mouse{};
        GetMouse(&mouse);
        LongPoint framePoint{};
        WindowToFramePoint(mouse, &framePoint);
        const Point local{SInt16(framePoint.v), SInt16(framePoint.h)};
        const bool now = PtInRect(local, &box) != 0;
        // Draws again just when the mouse crosses the box's edge, which avoids flicker while it is
        // held still.
        if (now != inside) {
            inside = now;
            DrawBox(box, false, inside);
        }
    }
    return inside;
}

void CTrimListPane::ToggleStart(std::int32_t rowNumber, bool all)
{
    auto& rows = fOwner->Rows();
    if (rowNumber < 1 || rowNumber > std::int32_t(rows.size()))
        return;
    // The clicked row decides the new state and the others receive that same value; they aren't
    // flipped one by one. A mixed list therefore becomes uniform after a click with `all`.
    const bool checked = !rows[std::size_t(rowNumber - 1)].StartChecked();
    for (std::size_t index = 0; index < rows.size(); ++index)
        if (all || std::int32_t(index) + 1 == rowNumber) {
            rows[index].SetStartChecked(checked);
            RedrawRow(std::int32_t(index) + 1);
        }
    fSelectedRow = -1;
    fOwner->RefreshHeader();
}

void CTrimListPane::ToggleEnd(std::int32_t rowNumber, bool all)
{
    auto& rows = fOwner->Rows();
    if (rowNumber < 1 || rowNumber > std::int32_t(rows.size()))
        return;
    // As in ToggleStart, the state comes from the clicked row, here from its end, and goes to the
    // other rows unchanged.
    const bool checked = !rows[std::size_t(rowNumber - 1)].EndChecked();
    for (std::size_t index = 0; index < rows.size(); ++index)
        if (all || std::int32_t(index) + 1 == rowNumber) {
            rows[index].SetEndChecked(checked);
            RedrawRow(std::int32_t(index) + 1);
        }
    fSelectedRow = -1;
    fOwner->RefreshHeader();
}

void CTrimListPane::OpenRow(std::int32_t rowNumber)
{
    auto& rows = fOwner->Rows();
    if (rowNumber < 1 || rowNumber > std::int32_t(rows.size()) || !rows[std::size_t(rowNumber - 1)].item)
        return;
    TrimRow& row = rows[std::size_t(rowNumber - 1)];
    CPersistentAlignment& item = *row.item;
    CDirector* editor = nullptr;
    if (!item.OpenEditor(nullptr, true, &editor))
        return;
    // Opened by a double-click on the row: a quick further click of the run is not the new
    // window's.
    NoteClickOpenedWindow();
    const std::int32_t length = item.GetData()->GetLength(false);
    // For 500 bases with trims of 12 and 8 this selects 12 to 492. When the trims overlap, the
    // maximum makes an empty selection at trimStart instead of a reversed one.
    item.SetSelection(row.trimStart, std::max(row.trimStart, length - row.trimEnd));
}

void CTrimListPane::HandleClick(Point where, EventModifiers modifiers, UInt32)
{
    const std::int32_t rowNumber = where.v / kTrimCellHeight + 1;
    const auto& rows = fOwner->Rows();
    // The sign needs its own test: integer division rounds toward zero, so a point at -10 would
    // otherwise count as row 1.
    if (where.v < 0 || rowNumber > std::int32_t(rows.size()))
        return;
    const TrimRow& row = rows[std::size_t(rowNumber - 1)];
    const Rect cell = CellRect(rowNumber);
    const bool all = (modifiers & (cmdKey | optionKey)) != 0;
    if (row.inContig == 0) {
        const Rect startBox = StartBox(cell);
        if (row.trimStart != 0 && PtInRect(where, &startBox)) {
            if (TrackBox(startBox))
                ToggleStart(rowNumber, all);
            // Needed even when the button was released outside, since TrackBox left the box
            // without its cross.
            RedrawRow(rowNumber);
            return;
        }
        const Rect endBox = EndBox(cell);
        if (row.trimEnd != 0 && PtInRect(where, &endBox)) {
            if (TrackBox(endBox))
                ToggleEnd(rowNumber, all);
            RedrawRow(rowNumber);
            return;
        }
    }
    // The icon and the name select; a double click opens.
    Str255 pascal{};
    StringToPascal(row.item ? row.item->GetName() : std::string(), pascal);
    // The name must be measured in the font DrawRow uses for it, or the clickable width won't
    // match the name on screen.
    TextFont(systemFont);
    TextSize(12);
    const Rect nameArea{cell.top, SInt16(cell.left + 5), SInt16(cell.top + 17), SInt16(25 + StringWidth(pascal))};
    if (!PtInRect(where, &nameArea))
        return;
    // The earlier row is redrawn to lose its highlight; at the first selection it is -1, which
    // RedrawRow ignores.
    const std::int32_t before = fSelectedRow;
    fSelectedRow = rowNumber;
    RedrawRow(before);
    RedrawRow(rowNumber);
    if (gClickCount >= 2)
        OpenRow(rowNumber);
}

// Two clicks belong together when they fall in the same row, however far apart across it: heights
// 65 and 115 are both in row 2, while 115 and 125 are not. This keeps quick clicks on neighbouring
// names from opening an editor.
bool CTrimListPane::AcceptsMultiClick(Point previous, Point current)
{
    return previous.v / kTrimCellHeight == current.v / kTrimCellHeight;
}
