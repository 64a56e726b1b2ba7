/*
 * Keeps the font, cell size and margins of a pane of text cells in step with the preferences and
 * with the page or window it is laid out against. The constructor turns a CellTextFormat into a
 * font, measures that font for the cell size, and then derives the margins. Margins are held in
 * columns, with pixel offsets beside them that depend on the cell width. LayoutToPage works out
 * how many columns and lines fit the area and pulls the right margin in if needed. Page commands,
 * and an activation that finds the area changed, call for a new layout.
 */
#include "Main/SequenceEditor/CCellsFormatted.h"

#include "Main/Preferences/CPreferenceMgr.h"
#include "Main/Preferences/LegacyPreferenceFileRecord.h"
#include "Main/Reports/LayoutPrinting.h"
#include "Main/SequenceEditor/CCellsRulerPane.h"
#include "Platform/PascalStrings.h"
#include "Platform/UI/Quickdraw.h"

#include <algorithm>

namespace {

bool FontExists(SInt16 fontNumber, SInt16 size)
{
    // GetFNum gives 0 for a name it does not know, so an uninstalled font named in the preferences
    // is turned down here before the family list is searched.
    if (fontNumber == 0 || fontNumber == -1 || size <= 0)
        return false;
    const std::vector<SInt16> families = Platform::InstalledFontFamilies();
    return std::find(families.begin(), families.end(), fontNumber) != families.end();
}

} // namespace

CellTextFormat CurrentCellTextFormat()
{
    CellTextFormat format;
    CPreferenceMgr* preferences = ThePreferenceManager();
    // Without a preference manager the caller gets the defaults of CellTextFormat.
    if (!preferences)
        return format;
    const LegacyPreferenceFileRecord& record = preferences->Record();
    format.lineSpacing = record.Int16(LegacyOffset::cellLineSpacing);
    format.groupSize = record.Int16(LegacyOffset::cellGroupSize);
    format.upperCase = record.Int16(LegacyOffset::cellUpperCase);
    format.basesPerLine = record.Int16(LegacyOffset::cellBasesPerLine);
    format.fontSize = record.Int16(LegacyOffset::cellFontSize);
    format.fontName = record.Text(LegacyOffset::cellFontName, 63);
    format.displayMode = record.Int16(LegacyOffset::cellDisplayMode);
    return format;
}

// The upper-case bit is stripped from formatFlags, so the format's own setting, applied through
// SetUpperCase, is the one that counts.
CCellsFormatted::CCellsFormatted(CView* enclosure, CBureaucrat* supervisor, CPrintableDocument* document, SInt16 width,
                                 SInt16 height, std::int32_t hPosition, std::int32_t vPosition, std::int32_t hSizing,
                                 std::int32_t vSizing, const CellTextFormat& format, std::uint16_t formatFlags)
    : CScrollingCells(enclosure, supervisor, width, height, hPosition, vPosition, hSizing, vSizing), document_(document),
      formatFlags_(std::uint16_t(formatFlags & ~kUpperCaseFlag))
{
    minimumLeftMargin_ = kMinimumLeftMargin;
    // Set before any font or cell size, because SetCellWidth and SetCellHeight divide this
    // rectangle.
    pageRect_ = PrintableArea();
    // Modes outside 0 to 5 fall back to single strand.
    displayMode_ = format.displayMode >= 0 && format.displayMode < 6 ? format.displayMode : decltype(format.displayMode)(kSingleStrand);
    textStyle_ = kInitialTextStyle;
    SetUpperCase(format.upperCase);
    groupSize_ = format.groupSize;
    if (lineSpacing_ == 0)
        lineSpacing_ = format.lineSpacing > 0 ? format.lineSpacing : 1;

    // Geneva reads badly as bases in columns; a preference naming it gets Monaco at its size.
    SInt16 font = kFontIDMonaco, size = 9;
    if (!format.fontName.empty()) {
        Str255 name;
        CopyCStringToPascal(format.fontName.c_str(), name);
        SInt16 number = 0;
        GetFNum(name, &number);
        if (number == kFontIDGeneva || number == applFont)
            number = kFontIDMonaco;
        // Font and size are taken together or not at all: if the named font fails the test, Monaco
        // 9 stays and the preferred size is dropped too.
        if (FontExists(number, format.fontSize))
            font = number, size = format.fontSize;
    } else if (FontExists(kFontIDMonaco, format.fontSize)) {
        size = format.fontSize;
    }
    if (font != fontNumber_ || size != fontSize_)
        SetCellFont(font, size);
    ComputeCellSize();

    if (leftMargin_ == 0)
        leftMargin_ = kDefaultLeftMargin;
    leftMargin_ = std::max(leftMargin_, minimumLeftMargin_);
    // Each full group adds a column for its gap: with a left margin of 8, 50 bases and groups of
    // 10, the right margin is 8 + 50 + 5 = 63. A group size of 0 adds no gaps and avoids the
    // division.
    if (rightMargin_ == 0)
        rightMargin_ = std::int16_t(leftMargin_ + format.basesPerLine + (groupSize_ > 0 ? format.basesPerLine / groupSize_ : 0));
    // Comes last because the offsets need both the measured cell width and the final margins.
    RecomputeMarginOffsets(cellWidth_);
}

Rect CCellsFormatted::PrintableArea() const
{
    Rect area{0, 0, 0, 0};
    if (document_) {
        document_->GetLayoutPrinting().GetPrintableArea(&area);
        return area;
    }
    // A window that does not print measures its cells against its own width.
    area.right = SInt16(std::min<std::int32_t>(frame_.right - frame_.left, 32767));
    area.bottom = SInt16(std::min<std::int32_t>(frame_.bottom - frame_.top, 32767));
    return area;
}

void CCellsFormatted::RecomputeMarginOffsets(SInt16 cellWidth)
{
    leftMarginOffset_ = std::int16_t(cellWidth * (leftMargin_ - FirstColumn()));
    rightMarginOffset_ = std::int16_t(cellWidth * (rightMargin_ - FirstColumn()));
}

// Line metrics come from the plain face and the width from a bold 'm', so bold bases also fit
// their cells. The port's font, size and face are put back afterwards. False means there was no
// port and nothing was measured.
bool CCellsFormatted::MeasureFont(FontInfo* plain, SInt16* boldWidth)
{
    Prepare();
    GrafPtr port = nullptr;
    ::GetPort(&port);
    if (!port)
        return false;
    const SInt16 oldFont = port->txFont, oldSize = port->txSize;
    const Style oldFace = port->txFace;
    TextFont(fontNumber_);
    TextSize(fontSize_);
    TextFace(normal);
    GetFontInfo(plain);
    TextFace(bold);
    if (boldWidth)
        *boldWidth = CharWidth('m');
    TextFont(oldFont);
    TextSize(oldSize);
    TextFace(oldFace);
    return true;
}

void CCellsFormatted::ComputeCellSize()
{
    FontInfo info{};
    SInt16 width = 0;
    // An ascent of 9, descent of 2 and leading of 1 give cells 12 high. If measuring fails, the
    // old cell size stays.
    if (MeasureFont(&info, &width))
        SetCellSize(width, SInt16(info.ascent + info.descent + info.leading));
}

void CCellsFormatted::LayoutToPage()
{
    pageRect_ = PrintableArea();
    // Cells of a window that does not print have no page to fit their margins into.
    if (!document_) {
        if (ruler_)
            ruler_->InvalidateFrame();
        return;
    }
    // A cell size of 0 counts as 1 to keep the divisions valid.
    const SInt16 width = cellWidth_ ? cellWidth_ : SInt16(1), height = cellHeight_ ? cellHeight_ : SInt16(1);
    columnsPerLine_ = std::int16_t(std::max(1, (pageRect_.right - pageRect_.left) / width));
    linesPerPage_ = std::int16_t(std::max(1, (pageRect_.bottom - pageRect_.top) / height));
    // The right margin is only ever pulled in here, not widened: with cells 7 wide, a page 540
    // wide and a first column of 0, 77 columns fit and a margin of 80 becomes 77.
    if (rightMargin_ > columnsPerLine_ - FirstColumn()) {
        std::int16_t right = std::int16_t(columnsPerLine_ - FirstColumn());
        rightMargin_ = right;
        rightMarginOffset_ = std::int16_t(cellWidth_ * (rightMargin_ - FirstColumn()));
        // When the new right margin leaves the left one no room, as with 76 against 77, the left
        // margin goes back to the first column.
        if (right != 0 && leftMargin_ + 1 >= right)
            SetLeftMargin(std::int16_t(FirstColumn()));
        SetRightMargin(right);
        Reformat();
    }
    if (ruler_)
        ruler_->InvalidateFrame();
}

void CCellsFormatted::SetUpperCase(std::int16_t on)
{
    // Only the lowest bit of the argument counts, so 2 turns upper case off.
    formatFlags_ = std::uint16_t((formatFlags_ & ~kUpperCaseFlag) | (on & 1 ? kUpperCaseFlag : 0));
}

void CCellsFormatted::SetLeftMargin(std::int16_t column)
{
    leftMargin_ = column;
    leftMarginOffset_ = std::int16_t((column - FirstColumn()) * cellWidth_);
}

void CCellsFormatted::SetRightMargin(std::int16_t column)
{
    rightMargin_ = column;
    rightMarginOffset_ = std::int16_t(cellWidth_ * (column - FirstColumn()));
}

void CCellsFormatted::FitRightMarginToFrame()
{
    // The extra column covers a partly visible one at the edge: 500 / 7 gives 71, so the margin
    // becomes 72.
    SetRightMargin(std::int16_t(frame_.right / (cellWidth_ ? cellWidth_ : 1) + 1));
    Reformat();
    if (ruler_)
        ruler_->InvalidateMeasure();
}

void CCellsFormatted::SetCellFont(SInt16 fontNumber, SInt16 fontSize)
{
    // Choosing the current font and size again does not reach the base class.
    if (fontNumber != fontNumber_ || fontSize != fontSize_)
        CScrollingCells::SetCellFont(fontNumber, fontSize);
}

void CCellsFormatted::SetCellWidth(SInt16 width)
{
    CScrollingCells::SetCellWidth(width);
    const SInt16 divisor = width ? width : SInt16(1);
    columnsPerLine_ = std::int16_t(std::max(1, (pageRect_.right - pageRect_.left) / divisor));
}

void CCellsFormatted::SetCellHeight(SInt16 height)
{
    CScrollingCells::SetCellHeight(height);
    const SInt16 divisor = height ? height : SInt16(1);
    linesPerPage_ = std::int16_t(std::max(1, (pageRect_.bottom - pageRect_.top) / divisor));
}

void CCellsFormatted::HandleCommand(long command)
{
    // The base class handles the command first, so the new layout starts from the page settings it
    // leaves behind.
    CScrollingCells::HandleCommand(command);
    if (command == cmdPageSetup || command == cmdPrintOptions)
        Relayout();
}

void CCellsFormatted::Activate()
{
    CScrollingCells::Activate();
    // The area may have changed while the pane was inactive, so it is compared with the one last
    // laid out. Without a document this compares the frame's size.
    const Rect now = PrintableArea();
    if (!EqualRect(&now, &pageRect_))
        Relayout();
}
