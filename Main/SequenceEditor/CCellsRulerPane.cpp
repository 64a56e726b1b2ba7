/*
 * Builds the tool strip above a formatted cell pane and turns button clicks, font choices and
 * margin drags into settings on that pane. The strip makes the button area, which makes the
 * measure and the font pop-up; they share one cell pane pointer, which may be null. A change takes
 * one path: a setter on the cells, a redraw of what shows the setting, then Reformat, because the
 * setters only store. Button highlights are read back from the cells at drawing time, and only the
 * translation frame icon is remembered here. The font menu and its table are shared by all rulers
 * in the process.
 */
#include "Main/SequenceEditor/CCellsRulerPane.h"

#include "Main/Framework/CApplication.h"
#include "Main/Framework/CBartender.h"
#include "Main/Framework/CTask.h"
#include "Main/Framework/FrameworkUtilities.h"
#include "Main/ObjectStore/CException.h"
#include "Main/Reports/LayoutPrinting.h"
#include "Main/SequenceEditor/CCellsFormatted.h"
#include "Main/UIExtensions/EnhancedControls.h"
#include "Platform/DateTimeUtils.h"
#include "Platform/PascalStrings.h"
#include "Platform/UI/Menus.h"
#include "Platform/UI/Quickdraw.h"

#include <algorithm>
#include <langinfo.h>
#include <string>

namespace {

constexpr SInt16 kIconTop = -4, kHighlightTop = 3, kHighlightBottom = 12;
constexpr SInt16 kLabelLeft = 249, kLabelTop = 2, kLabelHeight = 11; // 26 wide
constexpr SInt16 kPopupLeft = 275, kPopupTop = 2, kPopupWidth = 15, kPopupHeight = 11;
// A tick is 1/60 second, so the pressed frame icon stays visible for about 0.13 seconds even on a
// quick click.
constexpr UInt32 kFramePressTicks = 8;

int gCentimetresForTesting = -1;

LongRect FrameOf(CView* view)
{
    LongRect frame{0, 0, 0, 0};
    view->GetFrame(&frame);
    return frame;
}

// Both stay null until MakeFontMenu has finished. Table entry n - 1 describes menu item n, so
// whatever adds an item to the menu must add an entry here too, or later choices pick the wrong
// font.
std::vector<std::int32_t>* gFontTable = nullptr;
MenuHandle gFontMenu = nullptr;

// Appends the sizes of a font that exist; true when the font is there at all.
void AppendFontSizes(MenuHandle menu, std::vector<std::int32_t>& table, const char* name)
{
    Str255 pascalName;
    CopyCStringToPascal(name, pascalName);
    SInt16 number = 0;
    GetFNum(pascalName, &number);
    // GetFNum reports an unknown name as 0, so such a font adds no items. The number must also be
    // among the installed families before its sizes are offered.
    if (number == 0 || number == -1)
        return;
    const std::vector<SInt16> families = Platform::InstalledFontFamilies();
    if (std::find(families.begin(), families.end(), number) == families.end())
        return;
    for (SInt16 size : {6, 9, 10, 12, 14, 18}) {
        const std::string text = std::string(name) + ", " + std::to_string(size);
        Str255 item;
        CopyCStringToPascal(text.c_str(), item);
        AppendMenuItemText(menu, item);
        // Both halves go through uint16_t so that a negative font number can't spread its sign
        // bits into the size. Monaco, font 4, at 9 points becomes 9 * 65536 + 4 = 589828.
        table.push_back(std::int32_t(std::uint32_t(std::uint16_t(size)) << 16 | std::uint16_t(number)));
    }
}

void MakeFontMenu()
{
    // The table pointer marks the work as done, so later calls, including those from further
    // rulers, return here and add no second set of items.
    if (gFontTable)
        return;
    MenuHandle menu = GetMenu(CCellsRulerArea::kFontMenu);
    if (!menu) {
        Str255 title;
        CopyCStringToPascal("Font", title);
        menu = NewMenu(CCellsRulerArea::kFontMenu, title);
    }
    auto table = std::make_unique<std::vector<std::int32_t>>();
    // The table has room for the menu's items as the menu stands; the block it lived in held 100
    // bytes, which the thirteen items fit.
    try {
        table->reserve(25);
    } catch (const std::bad_alloc&) {
        throw CException(-108);
    }
    // A menu loaded from a resource may already hold items. Each gets a 0 entry, which keeps the
    // table in step with the item numbers and makes those items do nothing in HandleCommand.
    for (UInt16 item = 1; item <= CountMenuItems(menu); ++item)
        table->push_back(0);
    AppendFontSizes(menu, *table, "Monaco");
    Str255 separator;
    CopyCStringToPascal("(-", separator);
    AppendMenu(menu, separator);
    table->push_back(0);
    AppendFontSizes(menu, *table, "Courier");
    // The globals are set last: if building the table throws, gFontTable is still null and the
    // next call tries again.
    gFontMenu = menu;
    gFontTable = table.release();
}

// The marker shapes: columns of each triangle as (x, top, bottom), inclusive.
struct MarkerColumn {
    SInt16 x, top, bottom;
};
constexpr MarkerColumn kLeftMarker[] = {{0, 1, 9}, {1, 2, 8}, {2, 3, 7}, {3, 4, 6}, {4, 5, 5}};
constexpr MarkerColumn kRightMarker[] = {{0, 5, 5}, {1, 4, 6}, {2, 3, 7}, {3, 2, 8}, {4, 1, 9}, {5, 0, 10}};

// Carries one marker drag. Only the end of tracking is handled, so the margin changes and the
// cells are reformatted once, on release, not at each mouse move. It holds the measure by
// reference and must not outlive it.
class MarkerDrag : public CMouseTask {
public:
    MarkerDrag(CMeasureArea& measure, bool left) : measure_(measure), left_(left) {}
    void EndTracking(LongPoint* current, LongPoint*, LongPoint*) override
    {
        const SInt16 x = SInt16(current->h);
        if (left_)
            measure_.DropLeftMarker(x);
        else
            measure_.DropRightMarker(x);
    }

private:
    CMeasureArea& measure_;
    bool left_;
};

} // namespace

// ---------------------------------------------------------------------------------------------
// The strip.

void CCellsRulerPane::InitRulerPane(CView* enclosure, CBureaucrat* supervisor, CCellsFormatted* cells, bool hasCornerPane)
{
    // Stored before the base set-up, because MakeContentArea passes cells_ on to the button area.
    cells_ = cells;
    InitToolPane(enclosure, supervisor, static_cast<CBureaucrat*>(cells), cmdShowRuler, kHeight, true, hasCornerPane, true);
    // A strip without a corner pane keeps its height when the window grows, so that it never
    // reaches over the cells below it.
    if (!hasCornerPane)
        vSizing_ = kSizeFixedTop;
    // Gives the cell pane its way back to the strip, through which it can have the measure redrawn
    // when its margins move.
    if (cells_)
        cells_->SetRulerPane(this);
}

CToolArea* CCellsRulerPane::MakeContentArea(SInt16 height, bool drawsHeader)
{
    (void)drawsHeader;
    auto* area = new CCellsRulerArea;
    area->InitRulerArea(this, this, cells_, height);
    area_ = area;
    // InitRulerArea has created the measure by now; asked for any earlier, it would still be null.
    // InvalidateMeasure depends on this pointer.
    measure_ = area->GetMeasure();
    return area;
}

bool CCellsRulerPane::IsShown() { return CToolPane::IsShown() && !IsCollapsed() && !IsDetached(); }

void CCellsRulerPane::InvalidateMeasure()
{
    if (measure_)
        measure_->InvalidateFrame();
}

// ---------------------------------------------------------------------------------------------
// The buttons and the font pop-up.

const CCellsRulerArea::ButtonPlace CCellsRulerArea::kButtons[kButtonCount] = {
    {6, 22, 11, "Single strand"},
    {22, 38, 12, "Double strand"},
    {38, 54, 13, "Display protein"},
    {55, 71, 0, "Toggle Amino Acid Translation Frame"},
    {71, 87, 4, "3 bases per group"},
    {87, 103, 5, "5 bases per group"},
    {103, 119, 6, "10 bases per group"},
    {119, 135, 7, "20 bases per group"},
    {135, 151, 8, "No grouping"},
    {157, 173, 1, "Single Spaced"},
    {173, 189, 2, "Double Spaced"},
    {189, 205, 3, "Triple Spaced"},
    {211, 227, 9, "Lower case bases"},
    {227, 243, 10, "Upper case bases"},
};

const std::vector<std::int32_t>& CCellsRulerArea::FontTable()
{
    MakeFontMenu();
    return *gFontTable;
}

MenuHandle CCellsRulerArea::FontMenu()
{
    MakeFontMenu();
    return gFontMenu;
}

void CCellsRulerArea::InitRulerArea(CToolPane* toolPane, CBureaucrat* supervisor, CCellsFormatted* cells, SInt16 height)
{
    cells_ = cells;
    if (cells_)
        cells_->SetLineSpacing(1);
    // The order matters from here on. The measure computes its place from this area's frame, so
    // the area is set up first; the pop-up takes gFontMenu, so the menu is made before it;
    // UpdateFontMenu then finds both.
    InitToolArea(toolPane, supervisor, height, true);
    SetAcceptsClicks(true);
    measure_ = new CMeasureArea(this, this, cells_, kMeasureHeight);
    MakeFontMenu();
    popup_ = new CTinyPopUpMenu;
    static_cast<CTinyPopUpMenu*>(popup_)->InitTinyPopUpMenu(this, this, kPopupWidth, kPopupHeight, kPopupLeft, kPopupTop,
                                                            kSizeFixedLeft, kSizeFixedTop, CEnhancedPopupMenu::kNoLabel,
                                                            kFontMenu, gFontMenu);
    UpdateFontMenu();
}

Rect CCellsRulerArea::HighlightRect(int button)
{
    return Rect{kHighlightTop, kButtons[button].left, kHighlightBottom, kButtons[button].right};
}

int CCellsRulerArea::ButtonAt(Point point)
{
    for (int button = 0; button < kButtonCount; ++button) {
        const Rect hit = HighlightRect(button);
        // PtInRect leaves out the right and bottom edges, so neighbours that share an edge don't
        // overlap: x 22 belongs to the double strand button, not to single strand.
        if (PtInRect(point, &hit))
            return button;
    }
    return -1;
}

// Derives the frame icon from the display mode: modes 2 to 5 give icons 1 to 4. In a strand mode
// the icon stays as it was, so the protein button can return to the frame last shown.
void CCellsRulerArea::SyncFrameIcon()
{
    if (!cells_)
        return;
    std::int16_t mode = cells_->GetDisplayMode();
    // All frames counts as no frame mode where the cells don't allow it, so icon 4 is not taken
    // over from the mode.
    if (mode == CCellsFormatted::kAllFrames && !cells_->AllowsAllFrames())
        mode = 0;
    if (mode >= CCellsFormatted::kFrame1 && mode <= CCellsFormatted::kAllFrames)
        frameIcon_ = std::int16_t(mode - 1);
    if (frameIcon_ < 1 || frameIcon_ > 4)
        frameIcon_ = 1;
}

// Tells whether a button shows the cells' present setting. Several are current at once, one per
// kind of setting; a value without a button, such as a group size of 7, highlights none. The frame
// button falls to the default, since its icon shows its state.
bool CCellsRulerArea::IsCurrent(int button) const
{
    if (!cells_)
        return false;
    const std::int16_t mode = cells_->GetDisplayMode();
    switch (button) {
    case kSingleStrand: return mode == 0;
    case kDoubleStrand: return mode == 1;
    case kProtein: return mode >= 2 && mode <= 5;
    case kGroups3: return cells_->GetGroupSize() == 3;
    case kGroups5: return cells_->GetGroupSize() == 5;
    case kGroups10: return cells_->GetGroupSize() == 10;
    case kGroups20: return cells_->GetGroupSize() == 20;
    case kNoGroups: return cells_->GetGroupSize() == 0;
    case kSingleSpaced: return cells_->GetLineSpacing() == 1;
    case kDoubleSpaced: return cells_->GetLineSpacing() == 2;
    case kTripleSpaced: return cells_->GetLineSpacing() == 3;
    case kLowerCase: return !cells_->IsUpperCase();
    case kUpperCase: return cells_->IsUpperCase();
    default: return false;
    }
}

void CCellsRulerArea::DrawButtonIcon(int button, SInt16 icon)
{
    const SInt16 list = button == kTranslationFrame ? kFrameIcons : kButtonIcons;
    DrawSmallIcon(list, icon, Point{kIconTop, kButtons[button].left});
}

void CCellsRulerArea::Draw(const Rect* area)
{
    CToolArea::Draw(area);
    drawn_ = true;
    SyncFrameIcon();
    for (int button = 0; button < kButtonCount; ++button)
        DrawButtonIcon(button, button == kTranslationFrame ? frameIcon_ : kButtons[button].icon);
    // A second pass, after the icons: inverting works on the pixels already there, so an icon
    // drawn later would spoil the highlight.
    for (int button = 0; button < kButtonCount; ++button)
        if (IsCurrent(button)) {
            const Rect highlight = HighlightRect(button);
            InvertRect(&highlight);
        }
    TextFont(kFontIDMonaco);
    TextSize(9);
    TextFace(normal);
    MoveTo(kLabelLeft, SInt16(kLabelTop + kLabelHeight - 2));
    Str255 label;
    CopyCStringToPascal("Font", label);
    DrawString(label);
}

void CCellsRulerArea::InvalidateButtons(int first, int last)
{
    Prepare();
    for (int button = first; button <= last; ++button) {
        // The rectangle is made taller than the highlight, from 0 to 13 instead of 3 to 12,
        // because the icons start above the highlight.
        Rect whole = HighlightRect(button);
        whole.top = 0;
        whole.bottom = SInt16(kHighlightBottom + 1);
        InvalidateRect(&whole);
    }
}

void CCellsRulerArea::InvalidateSpacingButtons() { InvalidateButtons(kSingleSpaced, kTripleSpaced); }

// Call this after SetDisplayMode, as SyncFrameIcon reads the new mode. The frame button lies
// outside the invalidated range and is drawn at once instead.
void CCellsRulerArea::RefreshStrandButtons()
{
    InvalidateButtons(kSingleStrand, kProtein);
    SyncFrameIcon();
    Prepare();
    DrawButtonIcon(kTranslationFrame, frameIcon_);
}

// Applies the clicked button's setting to the cells. Cases that break share the Reformat at the
// end; the frame button calls it itself and returns. Clicks between buttons, or without a cell
// pane, do nothing.
void CCellsRulerArea::HandleClick(Point drawingPoint, EventModifiers modifiers, UInt32 when)
{
    (void)modifiers, (void)when;
    const int button = ButtonAt(drawingPoint);
    if (button < 0 || !cells_)
        return;
    switch (button) {
    case kTranslationFrame: {
        const UInt32 pressed = TickCount();
        Prepare();
        DrawButtonIcon(kTranslationFrame, 5);
        // Steps 1, 2, 3, 4 and back to 1, since 4 % 4 + 1 = 1. Where all frames isn't allowed, 3
        // goes straight to 1.
        std::int16_t next = std::int16_t(frameIcon_ % 4 + 1);
        if (frameIcon_ == 3 && !cells_->AllowsAllFrames())
            next = 1;
        frameIcon_ = next;
        // Waits only for what is left of the 8 ticks: if drawing took 3, the delay is 5. The
        // unsigned difference stays right when the tick count wraps round.
        if (const UInt32 now = TickCount(); now - pressed < kFramePressTicks) {
            UInt32 ignored = 0;
            Delay(kFramePressTicks - (now - pressed), &ignored);
        }
        Prepare();
        DrawButtonIcon(kTranslationFrame, frameIcon_);
        // Icon n stands for display mode n + 1, the reverse of SyncFrameIcon: icon 1 sets kFrame1
        // (2) and icon 4 sets kAllFrames (5).
        cells_->SetDisplayMode(std::int16_t(frameIcon_ + 1));
        RefreshStrandButtons();
        cells_->Reformat();
        return;
    }
    case kSingleSpaced:
    case kDoubleSpaced:
    case kTripleSpaced:
        // Relies on the three spacing buttons being consecutive in the enum: kTripleSpaced is two
        // past kSingleSpaced and gives 3.
        cells_->SetLineSpacing(std::int16_t(button - kSingleSpaced + 1));
        InvalidateSpacingButtons();
        break;
    case kGroups3: case kGroups5: case kGroups10: case kGroups20: case kNoGroups: {
        // Indexed by the button's distance from kGroups3, so the sizes must keep the order of the
        // enum; the final 0 means no grouping.
        static constexpr std::int16_t kSizes[] = {3, 5, 10, 20, 0};
        cells_->SetGroupSize(kSizes[button - kGroups3]);
        InvalidateButtons(kGroups3, kNoGroups);
        break;
    }
    case kLowerCase:
    case kUpperCase:
        cells_->SetUpperCase(button == kUpperCase ? 1 : 0);
        InvalidateButtons(kLowerCase, kUpperCase);
        break;
    case kSingleStrand: cells_->SetDisplayMode(0); RefreshStrandButtons(); break;
    case kDoubleStrand: cells_->SetDisplayMode(1); RefreshStrandButtons(); break;
    case kProtein: cells_->SetDisplayMode(std::int16_t(frameIcon_ + 1)); RefreshStrandButtons(); break;
    default: return;
    }
    cells_->Reformat();
}

std::string CCellsRulerArea::GetHelpText(Point drawingPoint)
{
    const int button = ButtonAt(drawingPoint);
    return button < 0 ? std::string() : std::string(kButtons[button].help);
}

// Brings the check mark in line with this ruler's cell pane. The menu is shared, so another ruler
// may have left its own mark; all items are unchecked first, and none is checked when the font and
// size aren't in the table.
void CCellsRulerArea::UpdateFontMenu()
{
    MenuHandle menu = gFontMenu;
    if (!menu || !cells_)
        return;
    const std::vector<std::int32_t>& table = *gFontTable;
    const std::int32_t current =
        std::int32_t(std::uint32_t(std::uint16_t(cells_->GetFontSize())) << 16 | std::uint16_t(cells_->GetFontNumber()));
    short checked = 0;
    for (short item = 1; item <= short(CountMenuItems(menu)); ++item) {
        EnableItem(menu, item);
        CheckItem(menu, item, false);
        if (std::size_t(item) <= table.size() && table[std::size_t(item - 1)] != 0 && table[std::size_t(item - 1)] == current)
            checked = item;
    }
    if (checked)
        CheckItem(menu, checked, true);
    if (popup_)
        popup_->Activate();
}

void CCellsRulerArea::EnableCommands()
{
    CToolArea::EnableCommands();
    UpdateFontMenu();
}

void CCellsRulerArea::HandleCommand(long command)
{
    if (!cells_) {
        CToolArea::HandleCommand(command);
        return;
    }
    // The eight commands map onto styles 0 to 7 by their distance from the first: 1033 sets style
    // 3.
    if (command >= cmdFirstTextStyle && command <= cmdLastTextStyle) {
        cells_->SetTextStyle(std::int16_t(command - cmdFirstTextStyle));
        cells_->Reformat();
        return;
    }
    // A menu choice arrives as a negative command with the menu number in the high part and the
    // item in the low 16 bits: item 3 of menu 500 is -(500 * 65536 + 3) = -32768003.
    if (command < 0 && -command / 65536 == kFontMenu) {
        const long item = -command % 65536;
        const std::vector<std::int32_t>& table = FontTable();
        // Items beyond the table, and those with a 0 entry such as the separator, are ignored.
        if (item < 1 || std::size_t(item) > table.size() || table[std::size_t(item - 1)] == 0)
            return;
        const std::int32_t entry = table[std::size_t(item - 1)];
        const SInt16 font = SInt16(entry & 0xFFFF), size = SInt16(std::uint32_t(entry) >> 16);
        if (font != cells_->GetFontNumber() || size != cells_->GetFontSize()) {
            cells_->SetCellFont(font, size);
            // The cell size has to follow the new font before Reformat lays the lines out, and the
            // measure is told last because it takes the width computed here. Choosing the present
            // font and size again skips all of this.
            cells_->ComputeCellSize();
            cells_->Reformat();
            UpdateFontMenu();
            if (measure_)
                measure_->SetCellWidth(cells_->GetCellWidthPixels());
        }
        return;
    }
    CToolArea::HandleCommand(command);
}

// The pop-up alone needs 275 + 15 + 2 = 292 pixels, which is the least this returns. A right
// margin offset of 455 raises it to 457.
SInt16 CCellsRulerArea::GetSizeConstraint() const
{
    const SInt16 margin = cells_ ? SInt16(cells_->GetRightMarginOffset() + 2) : 0;
    return std::max<SInt16>(margin, SInt16(kPopupLeft + kPopupWidth + 2));
}

// ---------------------------------------------------------------------------------------------
// The measure.

CMeasureArea::CMeasureArea(CCellsRulerArea* rulerArea, CBureaucrat* supervisor, CCellsFormatted* cells, SInt16 height)
    : CScrollingCells(rulerArea, supervisor, SInt16(FrameOf(rulerArea).right - FrameOf(rulerArea).left + 2), height, -1,
                      SInt16(FrameOf(rulerArea).bottom - FrameOf(rulerArea).top - height), kSizeElastic, kSizeFixedBottom),
      cells_(cells)
{
    SetAcceptsClicks(true);
    SetCellBounds(LongRect{1, 1, 1, kLastColumn});
    ScrollHome(false);
    const SInt16 width = cells_ ? cells_->GetCellWidthPixels() : SInt16(1);
    // A width of 0 becomes 1, because marker and margin arithmetic divides by the cell width.
    SetCellSize(width ? width : SInt16(1), height);
    if (cells_)
        cells_->RecomputeMarginOffsets(cellWidth_);
}

bool CMeasureArea::UsesCentimetres()
{
    if (gCentimetresForTesting >= 0)
        return gCentimetresForTesting == 1;
#ifdef _NL_MEASUREMENT_MEASUREMENT
    // glibc answers 1 for metric and 2 for US units.
    const char* measurement = nl_langinfo(_NL_MEASUREMENT_MEASUREMENT);
    return measurement && measurement[0] == 1;
#else
    return false;
#endif
}

void CMeasureArea::SetCentimetresForTesting(int metric) { gCentimetresForTesting = metric; }

void CMeasureArea::Activate()
{
    // The measure's cells line up with the cell pane's columns.
    if (cells_) {
        std::int32_t cellsH = 0, cellsV = 0, ownH = 0, ownV = 0;
        cells_->FrameToWindowLong(&cellsH, &cellsV);
        FrameToWindowLong(&ownH, &ownV);
        if (cellsH != ownH)
            MoveBy(cellsH - ownH, 0, false);
    }
    CScrollingCells::Activate();
}

// Keeps the margins on the same columns when the cell width changes. The offsets still belong to
// the old width, so dividing by it gives back the column: an offset of 455 at width 7 is 65
// columns from the first, whatever the new width.
void CMeasureArea::SetCellWidth(SInt16 width)
{
    SInt16 old = cellWidth_;
    if (old == 1 && cells_)
        old = cells_->GetCellWidthPixels();
    if (width == 0)
        width = 1;
    CScrollingCells::SetCellWidth(width);
    if (width == old || !cells_ || old == 0)
        return;
    const std::int32_t first = cells_->GetCellBoundsLeft();
    cells_->SetRightMargin(std::int16_t(first + cells_->GetRightMarginOffset() / old));
    cells_->SetLeftMargin(std::int16_t(first + cells_->GetLeftMarginOffset() / old));
    InvalidateFrame();
}

SInt16 CMeasureArea::LeftMarkerX() const { return cells_ ? cells_->GetLeftMarginOffset() : 0; }

SInt16 CMeasureArea::RightMarkerX() const { return cells_ ? cells_->GetRightMarginOffset() : 0; }

void CMeasureArea::Draw(const Rect* area)
{
    if (area)
        DrawCells(*area);
}

// Draws one marker with its cell starting at x. The erased box also removes tick marks and part of
// the base line, so that piece of the line is drawn again before the triangle is filled column by
// column.
void CMeasureArea::DrawMarker(bool left, SInt16 x)
{
    const SInt16 bottom = SInt16(height_);
    Rect erase{-1, SInt16(x - 2), SInt16(left ? 11 : 12), SInt16(x + (left ? 7 : 8))};
    EraseRect(&erase);
    MoveTo(SInt16(x - 2), SInt16(bottom - 2));
    LineTo(SInt16(x + 7), SInt16(bottom - 2));
    const auto fill = [x](const auto& shape) {
        for (const MarkerColumn& column : shape) {
            MoveTo(SInt16(x + column.x), column.top);
            LineTo(SInt16(x + column.x), column.bottom);
        }
    };
    if (left)
        fill(kLeftMarker);
    else
        fill(kRightMarker);
}

// Draws the scale, the page's right edge and the markers, and stores the page width that marker
// drops are later limited by. It can also move margins that lie beyond the page, in which case it
// ends early and reformats the cells.
void CMeasureArea::DrawCells(const Rect& update)
{
    if (!cells_)
        return;
    const bool metric = UsesCentimetres();
    CPrintableDocument* document = cells_->GetDocument();
    // At 72 pixels per inch, an inch is 7200 hundredths and a centimetre 720000 / 254 = 2834.
    // Multiplying by the unit before dividing by 100 keeps rounding from adding up: 10 cm falls at
    // 283, not at 280.
    const std::int32_t resolution = 72;
    // Pixels per unit in 1/100 pixel, so centimetres keep their fraction.
    const std::int32_t perUnit = metric ? resolution * 100 * 100 / 254 : resolution * 100;
    std::int32_t zero = 0;
    if (document && document->GetLayoutPrinting().MarginsFit())
        zero = -document->GetLayoutPrinting().GetMargins()[1] / 2;
    const Rect page = cells_->GetPageRect();
    pageWidth_ = SInt16(page.right - page.left);
    const SInt16 cellWidth = cellWidth_ ? cellWidth_ : SInt16(1);

    // Keep the margins on the page (a page not laid out yet has no width to keep them on).
    bool moved = false;
    if (pageWidth_ > 0 && pageWidth_ < cells_->GetLeftMarginOffset() - 3 * cellWidth) {
        // Puts the left margin three cells inside the page edge: with a page of 468 and cells of
        // 7, (468 - 21) / 7 = 63 columns after the first. The right margin below keeps one cell:
        // (468 - 7) / 7 = 65.
        cells_->SetLeftMargin(std::int16_t(cells_->GetCellBoundsLeft() + (pageWidth_ - 3 * cellWidth) / cellWidth));
        moved = true;
    }
    if (pageWidth_ > 0 && pageWidth_ < cells_->GetRightMarginOffset()) {
        cells_->SetRightMargin(std::int16_t(cells_->GetCellBoundsLeft() + (pageWidth_ - cellWidth) / cellWidth));
        moved = true;
    }

    TextFont(kFontIDMonaco);
    TextSize(9);
    TextFace(normal);
    const SInt16 bottom = SInt16(height_);
    const SInt16 baseLine = SInt16(bottom - 2);
    MoveTo(0, baseLine);
    LineTo(SInt16(width_), baseLine);
    const auto within = [&](std::int32_t x) { return x <= pageWidth_; };
    for (int unit = 0; unit < kMaximumUnits; ++unit) {
        const std::int32_t x = zero + unit * perUnit / 100;
        // Positions only grow, so the first unit past the update area or the page ends the loop.
        if (x > update.right || x > pageWidth_)
            break;
        MoveTo(SInt16(x), SInt16(bottom - 10));
        LineTo(SInt16(x), SInt16(bottom - 3));
        const std::string number = std::to_string(unit);
        Str255 text;
        CopyCStringToPascal(number.c_str(), text);
        MoveTo(SInt16(x + (metric ? 2 : 3)), SInt16(bottom - (metric ? 4 : 3)));
        DrawString(text);
        // Half and quarter marks come from perUnit directly, not from the rounded x. For the first
        // inch they fall at 36, 18 and 54; those past the page edge are left out.
        const std::int32_t half = zero + (2 * unit + 1) * perUnit / 200;
        if (within(half)) {
            MoveTo(SInt16(half), SInt16(baseLine - (metric ? 2 : 4)));
            LineTo(SInt16(half), SInt16(baseLine - 1));
        }
        for (std::int32_t quarter : {zero + (4 * unit + 1) * perUnit / 400, zero + (4 * unit + 3) * perUnit / 400}) {
            if (!within(quarter))
                continue;
            MoveTo(SInt16(quarter), SInt16(baseLine - 1));
            LineTo(SInt16(quarter), SInt16(baseLine - 1));
        }
    }
    if (moved) {
        // The markers are drawn at their new places once this drawing is over.
        RefreshLater();
        cells_->Reformat();
        return;
    }
    MoveTo(pageWidth_, update.top);
    LineTo(pageWidth_, SInt16(update.bottom - 1));
    MoveTo(SInt16(pageWidth_ + 1), update.top);
    LineTo(SInt16(pageWidth_ + 1), SInt16(update.bottom - 1));
    if (!cells_->HidesMarginMarkers()) {
        DrawMarker(true, LeftMarkerX());
        DrawMarker(false, RightMarkerX());
    }
}

// Needs a cell pane, which HandleClick has checked before a drag starts. The marker stays between
// the minimum left margin and one pixel before the right marker; taking the larger of the two
// limits keeps clamp's upper bound from falling below its lower one.
void CMeasureArea::DropLeftMarker(SInt16 x)
{
    const SInt16 width = cellWidth_ ? cellWidth_ : SInt16(1);
    const std::int32_t first = cells_->GetCellBoundsLeft();
    const std::int32_t lowest = (cells_->GetMinimumLeftMargin() - first) * width;
    const std::int32_t highest = RightMarkerX() - 1;
    const std::int32_t placed = std::clamp<std::int32_t>(x, lowest, std::max(lowest, highest));
    // Division rounds down to the column under the pointer: x 75 with cells of 7 is 10 columns
    // after the first.
    cells_->SetLeftMargin(std::int16_t(first + placed / width));
    InvalidateFrame();
    cells_->Reformat();
}

void CMeasureArea::DropRightMarker(SInt16 x)
{
    const SInt16 width = cellWidth_ ? cellWidth_ : SInt16(1);
    const std::int32_t first = cells_->GetCellBoundsLeft();
    // Keeps the right margin at least one column past the left: with the left marker at 63 and
    // cells of 7, the lowest x is 71, which is column 10 against 9.
    const std::int32_t lowest = LeftMarkerX() + width + 1;
    const std::int32_t placed = std::clamp<std::int32_t>(x, lowest, std::max<std::int32_t>(lowest, pageWidth_));
    std::int32_t column = first + placed / width;
    // Applies when the lowest position itself lies beyond the page; the column is then pulled back
    // to the last one starting within the page width.
    if ((column - first) * width > pageWidth_)
        column = first + pageWidth_ / width;
    cells_->SetRightMargin(std::int16_t(column));
    InvalidateFrame();
    cells_->Reformat();
}

void CMeasureArea::HandleClick(Point drawingPoint, EventModifiers modifiers, UInt32 when)
{
    (void)modifiers, (void)when;
    if (!cells_ || cells_->HidesMarginMarkers())
        return;
    const SInt16 width = cellWidth_ ? cellWidth_ : SInt16(1);
    // A marker can be grabbed over its whole cell, but over no less than 6 pixels, so narrow cells
    // don't make it hard to hit. Where the two overlap, the left marker wins because it is tested
    // first.
    const auto onMarker = [&](SInt16 x) { return drawingPoint.h >= x && drawingPoint.h < x + std::max<SInt16>(width, 6); };
    bool left = false;
    if (onMarker(LeftMarkerX()))
        left = true;
    else if (!onMarker(RightMarkerX()))
        return;
    // The task is a local object, so TrackMouse must have finished with it before this method
    // returns. The measure's own frame is passed along as the pin rectangle.
    MarkerDrag drag(*this, left);
    LongPoint start{drawingPoint.v, drawingPoint.h};
    LongRect pin;
    GetFrame(&pin);
    TrackMouse(&drag, &start, &pin);
}
