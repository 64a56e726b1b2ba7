// The contig preference pages: confidence thresholds with their graph, the editor's fonts and
// the contig page, and the variance table page with its example.
#include "Main/Preferences/PreferencePanes.h"

#include "Main/Framework/CBartender.h"
#include "Main/Framework/CControl.h"
#include "Main/Framework/CDesktop.h"
#include "Main/Framework/CPaneBorder.h"
#include "Main/Framework/CPicture.h"
#include "Main/Framework/CText.h"
#include "Main/Framework/CWindow.h"
#include "Main/Framework/FrameworkUtilities.h"
#include "Main/ObjectStore/CException.h"
#include "Main/Preferences/CPreferenceMgr.h"
#include "Main/Preferences/CentralizedPreferenceManager.h"
#include "Main/Preferences/LegacyPreferenceFileRecord.h"
#include "Main/Preferences/LegacyPreferences.h"
#include "Main/Preferences/detail/PreferencePaneSupport.h"
#include "Main/UIExtensions/Alerts.h"
#include "Main/UIExtensions/DialogKit.h"
#include "Main/UIExtensions/FileDialogs.h"
#include "Main/UIExtensions/IconPanes.h"
#include "Main/UIExtensions/Path.h"
#include "Main/UIExtensions/MenuBarAndGroups.h"
#include "Main/UIExtensions/QuickDrawHelpers.h"
#include "Main/UIExtensions/StaticTexts.h"
#include "Main/UIExtensions/TextFitting.h"
#include "Platform/Events.h"
#include "Platform/MacMemory.h"
#include "Platform/PascalStrings.h"
#include "Platform/Resources.h"
#include "Platform/UI/Menus.h"
#include "Platform/UI/Quickdraw.h"
#include "Platform/UI/Windows.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace {
using PreferencePaneSupport::PascalText;
using PreferencePaneSupport::Record;
} // namespace

// ---- confidence

namespace {


// Item numbers double as view IDs: the graph finds the two fields on its page by kLowField and
// kHighField.
constexpr std::int32_t kLowField = 2, kHighField = 3, kGraph = 4, kLowArrows = 17, kHighArrows = 18;

// The thresholds live in the values the rest of the program reads; the record takes them back
// when it is saved, and is kept in step here so that both say the same meanwhile.
void StoreThresholds(std::int32_t low, std::int32_t high)
{
    // The casts to a byte rely on the callers, which pass either numbers from 0 to 100 or bytes
    // that were already stored.
    LegacyPreferenceValues& values = LegacyPreferenceRecord();
    values.lowConfidence = std::uint8_t(low);
    values.highConfidence = std::uint8_t(high);
    // Without a record the values alone are set, and no director is told. With one, the update
    // also needs a nonzero redraw flag and an installed hook, and it runs after both bytes are
    // written.
    if (LegacyPreferenceFileRecord* record = Record()) {
        record->SetByte(LegacyOffset::lowConfidence, std::uint8_t(low));
        record->SetByte(LegacyOffset::highConfidence, std::uint8_t(high));
        if (record->Byte(LegacyOffset::confidenceRedrawFlag) != 0 && PreferenceHooks().updateAllDirectors)
            PreferenceHooks().updateAllDirectors();
    }
}
} // namespace

CConfidencePane::CConfidencePane() : CPrefPane(0, 1215) {}

// The geometry comes from the item, but which view to make is decided by currentItem, which must
// therefore stand at the item being built. Items without a case go to the base class.
CPane* CConfidencePane::MakeUserItem(const PrefItem& item)
{
    switch (currentItem) {
    case 1: {
        auto* box = new CGroupBox(item.enclosure, this, item.width, item.height, item.h, item.v, kSizeFixed, kSizeFixed);
        // The box's title comes from its control template; its place is the item's.
        std::string title = "Confidence";
        if (Handle cntl = GetResource(FOUR_CHAR_CODE("CNTL"), 1215); cntl && GetHandleSize(cntl) > 18) {
            const auto* bytes = reinterpret_cast<const unsigned char*>(*cntl);
            title.assign(reinterpret_cast<const char*>(bytes + 19), std::min<std::size_t>(bytes[18], std::size_t(GetHandleSize(cntl) - 19)));
        }
        box->SetTitle(title.c_str());
        return box;
    }
    case kGraph: {
        // The page is passed as supervisor because the graph later looks for the two threshold
        // fields through its next handler.
        auto* graph = new CConfidenceGraph(item.enclosure, this, item.width, item.height, item.h, item.v, kSizeFixed, kSizeFixed);
        graph->SetAcceptsClicks(true);
        return graph;
    }
    case kLowArrows:
    case kHighArrows: {
        auto* arrows = new CLittleArrows(item.enclosure, this, item.width, item.height, item.h, item.v, kSizeFixed, kSizeFixed);
        // The names are Pascal strings, so the first byte must match the length: 0x0D is 13 for
        // MaxLowSpinner and 0x0E is 14 for MixHighSpinner. A changed name needs a changed byte.
        arrows->InitLittleArrows(item.width, item.height, item.h, item.v,
                                 reinterpret_cast<const unsigned char*>(currentItem == kLowArrows ? "\x0DMaxLowSpinner" : "\x0EMixHighSpinner"),
                                 0, 0, 100);
        return arrows;
    }
    default: return CPrefPane::MakeUserItem(item);
    }
}

void CConfidencePane::SetUpItems()
{
    const LegacyPreferenceValues& values = LegacyPreferenceRecord();
    SetItemValue(kLowField, values.lowConfidence);
    SetItemValue(kHighField, values.highConfidence);
    // Each pair of arrows is tied to its own number field. HandleCommand() can therefore read the
    // result of a step from the fields and need not ask the arrows.
    if (auto* arrows = ItemAs<CLittleArrows>(kLowArrows))
        arrows->SetLinkedIntegerText(ItemAs<CIntegerText>(kLowField));
    if (auto* arrows = ItemAs<CLittleArrows>(kHighArrows))
        arrows->SetLinkedIntegerText(ItemAs<CIntegerText>(kHighField));
    if (auto* text = ItemAs<CAbstractText>(16)) {
        text->SetFontNumber(kFontIDGeneva);
        text->SetFontSize(9);
    }
    for (const std::int32_t hidden : {15, 14})
        if (CView* view = FindSubviewByID(hidden))
            view->Hide();
    for (std::int32_t item = 7; item <= 12; ++item)
        if (auto* text = ItemAs<CAbstractText>(item)) {
            text->SetFontSize(9);
            text->SetFontNumber(applFont);
        }
}

// Handles typing in the threshold fields. Only the field that sent the change is parsed; the other
// threshold is taken from the stored values, so an unfinished entry there is not stored by
// accident.
void CConfidencePane::OnSourceChanged(CCollaborator* source, long reason, void* info)
{
    if (reason == kDialogTextChanged) {
        for (const std::int32_t item : {kLowField, kHighField}) {
            auto* field = ItemAs<CIntegerText>(item);
            if (!field || source != field)
                continue;
            std::int32_t value = 0;
            bool valid = false;
            field->ParseValue(&value, &valid);
            const LegacyPreferenceValues& values = LegacyPreferenceRecord();
            // Both ends are allowed. An entry of 150, or text that does not parse, stores nothing:
            // the field goes back to the stored threshold, say 40, with a beep.
            if (valid && value >= 0 && value <= 100) {
                StoreThresholds(item == kLowField ? value : values.lowConfidence, item == kHighField ? value : values.highConfidence);
            } else {
                field->SetValue(item == kLowField ? values.lowConfidence : values.highConfidence);
                SysBeep(1);
            }
        }
    }
    // The base class hears of every change, including those this page has handled or turned down.
    CPrefPane::OnSourceChanged(source, reason, info);
}

// A step of the arrows stores both fields, whichever was stepped. Clamping keeps the numbers
// within 0 to 100 before StoreThresholds() narrows them to bytes. The command then goes on to the
// base class.
void CConfidencePane::HandleCommand(long command)
{
    if (command == kLittleArrowsStepped)
        StoreThresholds(std::clamp(ItemValue(kLowField), 0, 100), std::clamp(ItemValue(kHighField), 0, 100));
    CPrefPane::HandleCommand(command);
}

// Finds where the colour bands meet, in the graph's own frame coordinates. The places follow from
// where the two number fields lie, not from the numbers in them, so raising a threshold moves no
// boundary. On failure the results keep what the caller put in them.
bool CConfidenceGraph::Boundaries(std::int32_t* low, std::int32_t* high)
{
    auto* page = dynamic_cast<CPrefPane*>(GetNextHandler());
    auto* lowField = page ? dynamic_cast<CPane*>(page->FindSubviewByID(kLowField)) : nullptr;
    auto* highField = page ? dynamic_cast<CPane*>(page->FindSubviewByID(kHighField)) : nullptr;
    if (!lowField || !highField)
        return false;
    LongRect lowFrame, highFrame;
    lowField->GetFrame(&lowFrame);
    highField->GetFrame(&highFrame);
    Rect lowWindow, highWindow;
    // The fields and the graph each have their own frame coordinates. Window coordinates are the
    // common ground, so each field's frame goes out to the window and from there into the graph's
    // frame.
    lowField->FrameToWindowRect(&lowFrame, &lowWindow);
    highField->FrameToWindowRect(&highFrame, &highWindow);
    LongRect mineLow, mineHigh;
    WindowToFrameRect(&lowWindow, &mineLow);
    WindowToFrameRect(&highWindow, &mineHigh);
    *low = mineLow.right + 2;
    *high = mineHigh.left - 3;
    // The low boundary lies 2 to the right of the low field and the high one 3 to the left of the
    // high field: edges at 60 and 120 give 62 and 117.
    return true;
}

void CConfidenceGraph::Draw(const Rect*)
{
    LongRect frame;
    GetFrame(&frame);
    Rect r;
    FrameToDrawingRect(&frame, &r);
    // The frame's edges serve as stand-by boundaries, so the conversions below have defined points
    // even when the fields are not found.
    std::int32_t low = frame.left, high = frame.right;
    const bool placed = Boundaries(&low, &high);
    LongPoint lowPoint{0, low}, highPoint{0, high};
    Point lowDrawn{0, 0}, highDrawn{0, 0};
    FrameToDrawingPoint(&lowPoint, &lowDrawn);
    FrameToDrawingPoint(&highPoint, &highDrawn);
    // The port's colour is kept because the columns change it. It is put back before the outline,
    // which is thus drawn in the caller's colour.
    RGBColor saved;
    GetForeColor(&saved);
    const CentralizedPreferenceManager& table = CentralizedPreferenceManager::Instance();
    const RGBColor colours[3] = {table.GetLowConfidenceColor(), table.GetMediumConfidenceColor(), table.GetHighConfidenceColor()};
    // The wedge rises from nothing at the left to 15 pixels below the top at the right; it is
    // painted one column at a time in the colour of the band the column lies in.
    const int width = std::max(1, r.right - r.left);
    // Both limits guard small frames: width is a divisor and must not be 0, and a frame under 15
    // pixels high gets a flat wedge, not a negative rise.
    const int rise = std::max(0, (r.bottom - r.top) - 15);
    for (SInt16 x = r.left; x < r.right; ++x) {
        // A column on a boundary belongs to the band on its right. Without boundaries the whole
        // wedge takes the medium colour.
        const int band = !placed ? 1 : x < lowDrawn.h ? 0 : x < highDrawn.h ? 1 : 2;
        RGBForeColor(&colours[band]);
        // In a frame 100 wide and 65 high the rise is 50, so the column 40 from the left reaches
        // 50 * 40 / 100 = 20 pixels above the base line.
        const SInt16 top = SInt16(r.bottom - 1 - (rise * (x - r.left)) / width);
        MoveTo(x, SInt16(r.bottom - 1));
        LineTo(x, top);
    }
    RGBForeColor(&saved);
    // The outline runs along the base, up the right side to 15 below the top, and back down the
    // slope to the start.
    MoveTo(r.left, SInt16(r.bottom - 1));
    LineTo(SInt16(r.right - 1), SInt16(r.bottom - 1));
    LineTo(SInt16(r.right - 1), SInt16(r.top + 15));
    LineTo(r.left, SInt16(r.bottom - 1));
    // The two dividing lines stand on the band boundaries and are left out when the fields were
    // not found.
    if (placed) {
        for (const SInt16 x : {lowDrawn.h, highDrawn.h}) {
            MoveTo(x, SInt16(r.top + 2));
            LineTo(x, SInt16(r.bottom - 2));
        }
    }
}

// ---- fonts and the contig page

namespace {

// Whether the family draws the Mac Roman non-breaking space (202) as nothing, as text fonts do: a
// font that shows a glyph for it (a symbol or picture font) would draw bases as symbols. The
// character is drawn at 12 points into a one-bit world of 24 x 24 pixels that starts blank.
bool DrawsNonBreakingSpaceBlank(SInt16 family)
{
    // The current port and device are noted first, since the test draws into a world of its own
    // and has to hand back the caller's port.
    CGrafPtr savedPort = nullptr;
    GDHandle savedDevice = nullptr;
    GetGWorld(&savedPort, &savedDevice);
    const Rect bounds{0, 0, 24, 24};
    GWorldPtr world = nullptr;
    // A world that cannot be made counts as a failed test, so the font is left out of the menu.
    if (NewGWorld(&world, 1, &bounds, nullptr, nullptr, 0) != noErr || !world)
        return false;
    SetGWorld(world, nullptr);
    EraseRect(&bounds);
    TextFont(family);
    TextSize(12);
    MoveTo(4, 16);
    DrawChar(SInt16(202));
    // The scan ends at the first pixel that is set. GetPixel reads the current port, so it must
    // run while the small world is still set.
    bool blank = true;
    for (SInt16 v = 0; v < 24 && blank; ++v)
        for (SInt16 h = 0; h < 24 && blank; ++h)
            blank = !GetPixel(h, v);
    // The old port goes back before the world is disposed of; otherwise the current port would be
    // one that no longer exists.
    SetGWorld(savedPort, savedDevice);
    DisposeGWorld(world);
    return blank;
}

} // namespace

// Builds the list of usable fonts on the first call and returns the same menu from then on.
// Callers share it and must not dispose of it, and fonts installed later do not show up in it.
MenuHandle FontPopUp::SharedFontMenu()
{
    static MenuHandle shared = nullptr;
    if (shared)
        return shared;
    // Steps past menu IDs that are already in use: with 20000 and 20001 taken, the search stops at
    // 20002.
    MenuID id = 20000;
    while (GetMenuHandle(id) && id < 32000)
        ++id;
    shared = NewMenu(id, reinterpret_cast<const unsigned char*>("\x04" "FONT"));
    // A scratch menu that receives every font name from the resources. The names that pass the
    // tests are copied to the shared menu, after which this one is disposed of.
    MenuHandle installed = NewMenu(MenuID(id + 1), reinterpret_cast<const unsigned char*>("\x00"));
    if (!shared || !installed)
        throw CException(-108);
    AppendResMenu(installed, FOUR_CHAR_CODE("FONT"));
    for (short item = 1; item <= short(CountMenuItems(installed)); ++item) {
        Str255 name;
        GetMenuItemText(installed, item, name);
        // name[0] is the length and name[1] the first character, so this skips empty names and
        // those that begin outside ASCII.
        if (name[0] == 0 || name[1] > 127)
            continue;
        SInt16 family = 0;
        GetFNum(name, &family);
        // GetFNum reports a name it does not know as 0, so such a name cannot be told to the text
        // views by number and is left out.
        if (family == 0 || family == -1)
            continue;
        // Only faces that show the whole of Mac Roman: the editors' text is kept in it.
        TextEncoding encoding = kTextEncodingUnicodeDefault;
        // Comparing only the base of the encoding lets variants of Mac Roman pass. A family whose
        // encoding cannot be read is skipped.
        if (FMGetFontFamilyTextEncoding(family, &encoding) != noErr || GetTextEncodingBase(encoding) != kTextEncodingMacRoman)
            continue;
        // This test builds an off-screen world for each font, so it comes last and runs only for
        // names that passed the cheaper ones.
        if (!DrawsNonBreakingSpaceBlank(family))
            continue;
        AppendMenuItemText(shared, name);
    }
    DisposeMenu(installed);
    return shared;
}

FontPopUp::FontPopUp(CView* enclosure, CBureaucrat* supervisor, SInt16 width, SInt16 height, std::int32_t h, std::int32_t v)
    : CPopUpMenuExt(enclosure, supervisor, width, height, h, v, 144)
{
    MenuHandle menu = GetMenuHandle(144);
    if (!menu)
        throw CException(-108);
    MenuHandle shared = SharedFontMenu();
    // Menu 144 is filled only while it is empty. A second pop-up finds the items already there,
    // and adding them again would list each font twice.
    if (CountMenuItems(menu) == 0) {
        for (short item = 1; item <= short(CountMenuItems(shared)); ++item) {
            Str255 name;
            GetMenuItemText(shared, item, name);
            AppendMenuItemText(menu, name);
        }
    }
    SetMaxValue(short(CountMenuItems(menu)));
    SetValue(1);
}

// Looks for an exact match of the whole name. A name that is not in the menu, such as a font no
// longer installed, selects the first item.
void FontPopUp::SelectName(const std::string& name)
{
    MenuHandle menu = GetMenu();
    short chosen = 1;
    for (short item = 1; menu && item <= short(CountMenuItems(menu)); ++item) {
        Str255 text;
        GetMenuItemText(menu, item, text);
        if (PascalText(text) == name) {
            chosen = item;
            break;
        }
    }
    SetValue(chosen);
}

FontSizePopUp::FontSizePopUp(CView* enclosure, CBureaucrat* supervisor, SInt16 width, SInt16 height, std::int32_t h,
                             std::int32_t v)
    : CPopUpMenuExt(enclosure, supervisor, width, height, h, v, 145)
{
    SetMinValue(1);
    MenuHandle menu = GetMenu();
    SetMaxValue(short(menu ? CountMenuItems(menu) : 1));
    SetValue(1);
}

// The size is read from the item's text, so the menu itself defines the choices. "14" gives 14; an
// item out of range, "9 pt" or "48" all give 12, as text must be digits only and the size from 4
// to 32.
std::int16_t FontSizePopUp::SizeOfItem(short item)
{
    MenuHandle menu = GetMenu();
    if (!menu || item < GetMinValue() || item > GetMaxValue() || item > short(CountMenuItems(menu)))
        return 12;
    Str255 text;
    GetMenuItemText(menu, item, text);
    const std::string digits = PascalText(text);
    // At most three digits are let through, so std::stoi can neither throw nor overflow.
    if (digits.empty() || digits.size() > 3 || digits.find_first_not_of("0123456789") != std::string::npos)
        return 12;
    const int size = std::stoi(digits);
    return size >= 4 && size <= 32 ? std::int16_t(size) : std::int16_t(12);
}

// Picks the nearest choice, rounding up between two items, and relies on the menu being in
// ascending order. With 9, 10, 12 and 14, a size of 11 selects 12, 8 selects 9 and 20 selects 14.
void FontSizePopUp::SelectSize(std::int16_t size)
{
    const short first = GetMinValue(), last = GetMaxValue();
    if (size <= SizeOfItem(first)) {
        SetValue(first);
        return;
    }
    if (size >= SizeOfItem(last)) {
        SetValue(last);
        return;
    }
    for (short item = first; item <= last; ++item)
        if (SizeOfItem(item) >= size) {
            SetValue(item);
            return;
        }
    SetValue(last);
}

namespace {
constexpr std::int32_t kOrderGroup = 1, kFontMenu = 9, kSizeMenu = 10, kFontSample = 11, kWideOverlapBox = 14;
constexpr long cmdWideOverlap = 11517;
} // namespace

ContigPane::ContigPane() : CPrefPane(5004, 1216) {}

// The stored orders have a gap: 3 is followed by 5, so 5 and 6 belong to buttons 6 and 7. Order 0,
// and a number with no button such as 4, select button 2.
int ContigPane::ButtonForOrder(int order)
{
    switch (order) {
    case 1: return 3;
    case 2: return 4;
    case 3: return 5;
    case 5: return 6;
    case 6: return 7;
    default: return 2;
    }
}

// The inverse of ButtonForOrder, except that an unknown button gives -1, which HandleCommand()
// takes as a sign to leave the record alone.
int ContigPane::OrderForButton(int button)
{
    switch (button) {
    case 2: return 0;
    case 3: return 1;
    case 4: return 2;
    case 5: return 3;
    case 6: return 5;
    case 7: return 6;
    default: return -1;
    }
}

CPane* ContigPane::MakeUserItem(const PrefItem& item)
{
    if (currentItem == kFontMenu)
        return new FontPopUp(item.enclosure, this, item.width, item.height, item.h, item.v);
    if (currentItem == kSizeMenu)
        return new FontSizePopUp(item.enclosure, this, item.width, item.height, item.h, item.v);
    return nullptr;
}

// The page is filled from the file record, and without one its controls stay as they were built.
void ContigPane::SetUpItems()
{
    LegacyPreferenceFileRecord* record = Record();
    if (!record)
        return;
    if (auto* group = ItemAs<RadioGroupBox>(kOrderGroup))
        group->SelectButton(ButtonForOrder(record->Byte(LegacyOffset::contigFragmentOrder)));
    if (auto* font = ItemAs<FontPopUp>(kFontMenu))
        font->SelectName(record->Text(LegacyOffset::editorFontName, 63));
    if (auto* size = ItemAs<FontSizePopUp>(kSizeMenu))
        size->SelectSize(record->Int16(LegacyOffset::editorFontSize));
    SetItemValue(kWideOverlapBox, Preferences().GetUseIncreasedMinimumOverlapRange() ? 1 : 0);
    // Shows the sample and also writes back what the pop-ups settled on. If the stored size was
    // not in the menu, the record now holds the one shown. It must follow both selections.
    StoreFont(true);
}

// Copies the choice of font and size from the pop-ups to the record, and on request shows it in
// the sample text. It does nothing unless the record and both pop-ups are there.
void ContigPane::StoreFont(bool showSample)
{
    LegacyPreferenceFileRecord* record = Record();
    auto* font = ItemAs<FontPopUp>(kFontMenu);
    auto* size = ItemAs<FontSizePopUp>(kSizeMenu);
    if (!record || !font || !size)
        return;
    const std::string name = font->SelectedName();
    const std::int16_t points = size->SelectedSize();
    // The record's field holds 63 characters, so a longer name is cut; the sample below still
    // looks the font up by its full name.
    record->SetText(LegacyOffset::editorFontName, 63, name.substr(0, 63));
    record->SetInt16(LegacyOffset::editorFontSize, points);
    if (!showSample)
        return;
    if (auto* sample = ItemAs<CAbstractText>(kFontSample)) {
        Str255 pascal;
        StringToPascal(name, pascal);
        SInt16 family = 0;
        GetFNum(pascal, &family);
        sample->SetFontNumber(family);
        sample->SetFontSize(points);
        // The sample names itself and shows bases in both cases, for instance "Monaco 9 ACGT
        // acgt".
        StringToPascal(name + " " + std::to_string(points) + " ACGT acgt", pascal);
        sample->SetTextString(pascal);
        InvalidateFrame();
    }
}

// The overlap box and the order buttons return early. Every other command that arrives is taken as
// a possible change of font or size: the choice is stored, the base class gets the command, and
// the editors are told.
void ContigPane::HandleCommand(long command)
{
    LegacyPreferenceFileRecord* record = Record();
    if (command == cmdWideOverlap) {
        Preferences().SetUseIncreasedMinimumOverlapRange(ItemValue(kWideOverlapBox) != 0);
        return;
    }
    if (command == cmdPrefRadio) {
        auto* group = ItemAs<RadioGroupBox>(kOrderGroup);
        const int order = group ? OrderForButton(group->GetSelectedId()) : -1;
        // An order of -1 means no group or an unknown button, and the stored order then stays.
        if (record && order >= 0)
            record->SetByte(LegacyOffset::contigFragmentOrder, std::uint8_t(order));
        return;
    }
    StoreFont(true);
    CPrefPane::HandleCommand(command);
    // The hook gets its arguments from the record, so StoreFont() has to run first. Reading them
    // back also hands on the name as it was cut for the record.
    if (record && PreferenceHooks().applyEditorFont)
        PreferenceHooks().applyEditorFont(record->Text(LegacyOffset::editorFontName, 63), record->Int16(LegacyOffset::editorFontSize));
    if (CWindow* window = GetWindow())
        window->Select();
}

// Saves the choice once more as the page goes away; the sample needs no update then. The pop-ups
// are read before the base class does its part.
void ContigPane::Deactivate()
{
    StoreFont(false);
    CPrefPane::Deactivate();
}

// ---- the variance table page

namespace {

// The two arrays go together by index, and the order carries weight: the first box counts 4, the
// second 2 and the third 1 in the example number.
constexpr std::int32_t kVarianceBoxes[3] = {1, 2, 3};
constexpr const char* kVarianceKeys[3] = {"VarianceAllAmbiguities", "VarianceHideLargeGaps", "VariancePopulateAllCells"};
constexpr std::int32_t kVarianceExampleItem = 4;
constexpr std::int16_t kFirstVarianceExample = 1150;

} // namespace

CVarianceTablePane::CVarianceTablePane() : CPrefPane(11018, 1224) {}

CPane* CVarianceTablePane::MakeUserItem(const PrefItem& item)
{
    if (currentItem != kVarianceExampleItem)
        return nullptr;
    auto* example = new CVarianceExample(item.enclosure, this, item.width, item.height, item.h, item.v, kSizeFixed, kSizeFixed);
    example->SetBorder(new CPaneBorder(15));
    return example;
}

void CVarianceTablePane::SetUpItems()
{
    for (int box = 0; box < 3; ++box)
        SetItemValue(kVarianceBoxes[box], Preferences().GetFlag(kVarianceKeys[box]) ? 1 : 0);
}

// The command serves as a refresh: HandleCommand() recomputes the example from all three boxes
// whichever command it gets, so this toggles nothing and makes the example match the boxes from
// the start.
void CVarianceTablePane::Activate()
{
    CPrefPane::Activate();
    HandleCommand(cmdAllAmbiguities);
}

void CVarianceTablePane::HandleCommand(long command)
{
    // The range test relies on the option commands being numbered without strangers in between,
    // from cmdAllAmbiguities up to cmdPopulateAllCells.
    if (command < cmdAllAmbiguities || command > cmdPopulateAllCells) {
        CPrefPane::HandleCommand(command);
        return;
    }
    const int a = ItemValue(kVarianceBoxes[0]) != 0, b = ItemValue(kVarianceBoxes[1]) != 0, c = ItemValue(kVarianceBoxes[2]) != 0;
    // The boxes are the bits of a number from 0 to 7: with the first and third checked it is 1150
    // + 4 + 0 + 1 = 1155.
    exampleNumber_ = std::int16_t(kFirstVarianceExample + 4 * a + 2 * b + c);
    if (auto* example = ItemAs<CVarianceExample>(kVarianceExampleItem)) {
        example->SetExample(exampleNumber_);
        example->InvalidateFrame();
    }
}

void CVarianceTablePane::Deactivate()
{
    // The options are written only when the page goes away; the open variance table then follows.
    for (int box = 0; box < 3; ++box)
        Preferences().SetFlag(kVarianceKeys[box], ItemValue(kVarianceBoxes[box]) != 0);
    // The hook runs after all three flags are written, so a table that rereads them finds the
    // complete new set.
    if (PreferenceHooks().varianceOptionsChanged)
        PreferenceHooks().varianceOptionsChanged();
    CPrefPane::Deactivate();
}

// Builds the example table as three rows of text, each starting with its name. The number is the
// one HandleCommand() computes, and its offset is taken apart into the three options again.
std::vector<std::vector<std::string>> CVarianceExample::Cells(std::int16_t number)
{
    // 1155 gives 5, bits 4 and 1: all ambiguities and all cells. A number outside the eight
    // examples is moved to the nearest end.
    const int options = std::clamp(number - kFirstVarianceExample, 0, 7);
    const bool allAmbiguities = (options & 4) != 0, hideLargeGaps = (options & 2) != 0, populateAll = (options & 1) != 0;
    // Position 101 holds an ambiguity that includes the reference base (R over A), 103 a plain
    // difference, and after 104 the sample has twelve bases the reference lacks.
    struct Column {
        const char* position;
        const char* reference;
        const char* sample;
        bool difference;
        bool largeGap;
    };
    // The ambiguity at 101 counts as a difference only when that option is on; the other columns
    // are fixed.
    const Column columns[] = {
        {"101", "A", "R", allAmbiguities, false}, {"102", "C", "C", false, false}, {"103", "G", "T", true, false},
        {"104", "T", "T", false, false},          {"104.1", "-", "+12", true, true}, {"105", "A", "A", false, false},
    };
    std::vector<std::vector<std::string>> rows(3);
    rows[0].push_back("Position");
    rows[1].push_back("Reference");
    rows[2].push_back("Sample 1");
    for (const Column& column : columns) {
        // A hidden column is left out of all three rows at once, so the rows keep equal length and
        // the cells stay aligned.
        if (column.largeGap && hideLargeGaps)
            continue;
        rows[0].push_back(column.position);
        rows[1].push_back(column.reference);
        // A sample base that equals the reference is left blank unless all cells are wanted. With
        // no option set, the six sample cells are blank, blank, T, blank, +12, blank.
        rows[2].push_back(column.difference || populateAll ? column.sample : "");
    }
    return rows;
}

void CVarianceExample::Draw(const Rect* area)
{
    LongRect frame;
    GetFrame(&frame);
    Rect r;
    FrameToDrawingRect(&frame, &r);
    // Only the given area is erased; with a null area the table is drawn over what is there.
    if (area)
        EraseRect(area);
    TextFont(3);
    TextSize(9);
    const std::vector<std::vector<std::string>> rows = Cells(number_);
    constexpr SInt16 kNameWidth = 70, kCellWidth = 44, kRowHeight = 16;
    for (std::size_t row = 0; row < rows.size(); ++row) {
        // The base lines lie 14, 30 and 46 pixels below the top of the frame.
        const SInt16 baseline = SInt16(r.top + 14 + kRowHeight * SInt16(row));
        for (std::size_t cell = 0; cell < rows[row].size(); ++cell) {
            // The name column starts 6 pixels in and takes 70; the data cells follow every 44, so
            // the first starts at 76 and the second at 120.
            const SInt16 left = SInt16(r.left + 6 + (cell == 0 ? 0 : kNameWidth + kCellWidth * SInt16(cell - 1)));
            // The position row and the name column are bold, the rest plain.
            TextFace(row == 0 || cell == 0 ? 1 : 0);
            MoveTo(left, baseline);
            DrawStringText(rows[row][cell]);
        }
        // The differences of the sample row are the table's point: they sit on a rule.
        MoveTo(SInt16(r.left + 4), SInt16(baseline + 3));
        LineTo(SInt16(r.right - 4), SInt16(baseline + 3));
    }
    // Put back to plain so that the bold face does not carry over into later drawing in this port.
    TextFace(0);
}
