// The preference page base: items from the page's item list, special item texts, and number fields
// that take digits only.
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

// Item kinds as they stand in the low seven bits of an item's type byte; BuildItems masks off the
// top bit before it compares.
constexpr std::uint8_t kUserItem = 0, kButtonItem = 4, kCheckBoxItem = 5, kRadioItem = 6, kControlItem = 7,
                       kStaticTextItem = 8, kEditTextItem = 16, kIconItem = 32, kPictureItem = 64;

// Reads a big-endian signed 16-bit value whatever the machine's byte order: the bytes FF FE give
// -2.
SInt16 be16(const unsigned char* p) { return SInt16((p[0] << 8) | p[1]); }

// "Title#123": the title before the first '#', the number after it (0 without digits).
void SplitTitle(ConstStr255Param text, Str255 title, long* command)
{
    // The copy comes first because title is both the result when there is no '#' and the input the
    // bartender splits in place.
    std::memcpy(title, text, std::size_t(text[0]) + 1);
    *command = 0;
    if (gBartender) {
        gBartender->SplitCommandFromItemText(title, command);
        return;
    }
    const std::string whole = PascalText(text);
    const std::size_t hash = whole.find('#');
    if (hash == std::string::npos)
        return;
    // Digits are read up to the first other character: "Save#12x" gives the title "Save" and the
    // command 12.
    long number = 0;
    for (std::size_t i = hash + 1; i < whole.size() && whole[i] >= '0' && whole[i] <= '9'; ++i)
        number = number * 10 + (whole[i] - '0');
    *command = number;
    StringToPascal(whole.substr(0, hash), title);
}

// The token from start to the delimiter or the end; *next is where the delimiter is (or the size).
std::string Token(const std::string& text, std::size_t start, char delimiter, std::size_t* next)
{
    std::size_t end = text.find(delimiter, std::min(start, text.size()));
    if (end == std::string::npos)
        end = text.size();
    *next = end;
    // A start at or past the end gives an empty token; substr would throw for a start beyond the
    // size.
    return start < end ? text.substr(start, end - start) : std::string();
}

// A decimal number of a special item, clamped to 32 bits; junk after the digits is ignored.
std::int32_t Number(const std::string& digits)
{
    long long value = 0;
    bool negative = false;
    std::size_t i = 0;
    if (i < digits.size() && (digits[i] == '-' || digits[i] == '+'))
        negative = digits[i++] == '-';
    // The cap of 2^32 keeps the next multiplication by ten far from overflow, yet lies beyond both
    // 32-bit limits, so an overlong number still ends at INT32_MAX or INT32_MIN below.
    for (; i < digits.size() && digits[i] >= '0' && digits[i] <= '9'; ++i)
        value = std::min<long long>(value * 10 + (digits[i] - '0'), 1LL << 32);
    value = negative ? -value : value;
    return std::int32_t(std::clamp<long long>(value, INT32_MIN, INT32_MAX));
}

void InvalidateEveryWindow()
{
    for (WindowPtr window = FrontWindow(); window; window = GetNextWindow(window)) {
        Rect bounds;
        GetWindowPortBounds(window, &bounds);
        InvalWindowRect(window, &bounds);
    }
}

} // namespace

PreferenceApplicationHooks& PreferenceHooks()
{
    // Built on the first call, so the hooks can be filled or asked for at any point of program
    // start; every caller shares this one object.
    static PreferenceApplicationHooks hooks;
    return hooks;
}

// An installed hook's answer is returned as it is; the clamp to 0 to 99 applies to the stored
// preference, where 250 reads as 99.
std::int32_t StoredRecentProjectLimit()
{
    if (PreferenceHooks().recentProjectLimit)
        return PreferenceHooks().recentProjectLimit();
    return std::clamp<std::int32_t>(CentralizedPreferenceManager::Instance().GetInteger("MaxNumMRUProjectPaths"), 0, 99);
}

void StoreRecentProjectLimit(std::int32_t limit)
{
    // Clamped before the branch, so the hook and the preference receive the same range. With a
    // hook set, nothing is written to the preference here.
    limit = std::clamp<std::int32_t>(limit, 0, 99);
    if (PreferenceHooks().setRecentProjectLimit) {
        PreferenceHooks().setRecentProjectLimit(limit);
        return;
    }
    CentralizedPreferenceManager::Instance().SetInteger("MaxNumMRUProjectPaths", limit);
}

// ---- the page base

CPrefPane::CPrefPane(SInt16 iconId, SInt16 ditlId)
    : iconId(iconId), ditlId(ditlId), staticTextFont(systemFont), staticTextSize(12), editTextFont(systemFont),
      editTextSize(12)
{
}

CPrefPane::~CPrefPane() { InvalidateEveryWindow(); }

CentralizedPreferenceManager& CPrefPane::Preferences() { return CentralizedPreferenceManager::Instance(); }

// Call this after construction: BuildItems and the two calls at the end go through virtual
// methods, which would not reach a derived page's overrides from this class's constructor.
void CPrefPane::InitPrefPane(CView* enclosure, CBureaucrat* supervisor)
{
    // The page starts with no size and is then fitted to its enclosure. This has to precede
    // BuildItems, because PlaceItemInEnclosure reads the page's frame.
    InitPane(enclosure, supervisor, 0, 0, 0, 0, kSizeElastic, kSizeElastic);
    FitToEnclosureFrame(true, true);
    SetAcceptsClicks(true);
    // The page's icon shows only when its image exists; a page without one is still whole.
    if (iconId != 0 && GetResource(FOUR_CHAR_CODE("ICON"), iconId))
        new CIconPane(this, this, 10, 10, kSizeFixed, kSizeFixed, iconId, true);
    if (ditlId != 0)
        BuildItems();
    // Both run for a page without an item list too. SetUpItems comes after BuildItems so that it
    // can find the items by number, and ShowValues comes last.
    SetUpItems();
    ShowValues();
}

// Finds the innermost built item that can hold the rectangle, going one level down per round from
// the page itself. Only items already in built_ are candidates, so a group box must come before
// its contents in the item list. When nothing fits, the page is returned and enclosureRect stays
// all zero.
CView* CPrefPane::FindItemEnclosure(const Rect& rect, Rect* enclosureRect)
{
    // Shared edges count as inside, so an item with exactly the box's rectangle is nested in it.
    auto contains = [&](const Rect& outer) {
        return rect.top >= outer.top && rect.left >= outer.left && rect.bottom <= outer.bottom && rect.right <= outer.right;
    };
    CView* level = this;
    *enclosureRect = Rect{0, 0, 0, 0};
    for (bool deeper = true; deeper;) {
        deeper = false;
        for (const Built& built : built_) {
            // Only direct children of the current level are looked at; the first that fits, in
            // item order, is taken.
            if (built.enclosure != level || built.view->IsTransparent() || !contains(built.rect))
                continue;
            level = built.view;
            *enclosureRect = built.rect;
            deeper = true;
            break;
        }
    }
    return level;
}

// Reads the 'DITL' resource item by item: four skipped bytes, a rectangle, a type byte, a length
// byte and the data. Each item is placed, handed to the factory for its kind and recorded as a
// possible enclosure for later ones.
void CPrefPane::BuildItems()
{
    Handle ditl = GetResource(FOUR_CHAR_CODE("DITL"), ditlId);
    if (!ditl) {
        // A null handle with ResError at noErr is thrown as -192, so the exception never carries a
        // success code.
        const OSErr error = ResError();
        throw CException(error != noErr ? error : -192);
    }
    const auto* p = reinterpret_cast<const unsigned char*>(*ditl);
    const Size size = GetHandleSize(ditl);
    if (size < 2)
        throw CException(-192);
    // The resource stores the item count less one: 4 means five items, and FF FF reads as -1, an
    // empty list.
    const long count = be16(p) + 1;
    Size at = 2;
    for (long n = 1; n <= count; ++n) {
        // The 14 fixed bytes must be inside the handle before they are read, and the data length
        // is checked separately below. A list cut short throws only after its earlier items have
        // been made.
        if (at + 14 > size)
            throw CException(-192);
        PrefItem item;
        item.rect = Rect{be16(p + at + 4), be16(p + at + 6), be16(p + at + 8), be16(p + at + 10)};
        item.type = p[at + 12];
        const std::uint8_t length = p[at + 13];
        if (at + 14 + length > size)
            throw CException(-192);
        // The length byte is at most 255, so the text fits the Str255 together with its length.
        item.text[0] = length;
        std::memcpy(item.text + 1, p + at + 14, length);
        // Filled for every kind, but it is a resource id only where the data holds one; for a text
        // item it is just the first two characters.
        item.resourceId = length >= 2 ? be16(p + at + 14) : 0;
        // Item data is padded to an even length: 5 bytes of data move on by 14 + 5 + 1 = 20.
        // Without the pad, every later item would be misread.
        at += 14 + length + (length & 1);

        Rect enclosureRect;
        // The enclosure has to be known before placing, since the item's h and v are relative to
        // it.
        item.enclosure = FindItemEnclosure(item.rect, &enclosureRect);
        PlaceItemInEnclosure(item);
        item.width = SInt16(item.rect.right - item.rect.left);
        item.height = SInt16(item.rect.bottom - item.rect.top);
        // Set before the factory runs, so that an override can tell by CurrentItem() which item it
        // is making.
        currentItem = SInt16(n);

        CPane* pane = nullptr;
        // A type byte of 0x88 is kind 8, static text; its top bit only withholds the
        // SetAcceptsClicks call below.
        const std::uint8_t kind = item.type & 0x7F;
        // A picture bit combined with any other kind bit makes no pane.
        if (kind & kPictureItem) {
            if (kind == kPictureItem)
                pane = MakePictureItem(item);
        } else {
            switch (kind) {
            case kUserItem: pane = MakeUserItem(item); break;
            case kButtonItem: pane = MakeButtonItem(item); break;
            case kCheckBoxItem: pane = MakeCheckBoxItem(item); break;
            case kRadioItem: pane = MakeRadioButtonItem(item); break;
            case kControlItem: pane = MakeControlItem(item); break;
            case kStaticTextItem: pane = MakeStaticTextItem(item); break;
            case kEditTextItem: pane = MakeEditTextItem(item); break;
            case kIconItem: pane = MakeIconItem(item); break;
            default: break;
            }
        }
        if (pane) {
            // The ID is the item's number from 1, by which ItemAs, ItemValue and the pages find
            // it. An item without a pane still uses up its number, so later numbers do not shift.
            pane->SetID(std::int32_t(n));
            if (!(item.type & 0x80))
                pane->SetAcceptsClicks(true);
            // Recorded only once made, so an item can lie only in an earlier one, and an item
            // without a pane encloses nothing.
            built_.push_back(Built{pane, item.rect, item.enclosure});
        }
    }
}

void CPrefPane::PlaceItemInEnclosure(PrefItem& item)
{
    // The item's rectangle is in the page's coordinates; the enclosure keeps positions relative
    // to its own frame, which need not start where the page's does (a group box's does not).
    LongRect pageFrame;
    GetFrame(&pageFrame);
    LongRect inPage{item.rect.top + pageFrame.top, item.rect.left + pageFrame.left, item.rect.bottom + pageFrame.top,
                    item.rect.right + pageFrame.left};
    Rect inWindow;
    FrameToWindowRect(&inPage, &inWindow);
    auto* enclosure = dynamic_cast<CPane*>(item.enclosure);
    // Directly on the page the item's rectangle is already relative to the right origin, and the
    // converted one is not needed.
    if (!enclosure || enclosure == this) {
        item.h = item.rect.left;
        item.v = item.rect.top;
        return;
    }
    LongRect frame, enclosureFrame;
    enclosure->WindowToFrameRect(&inWindow, &frame);
    enclosure->GetFrame(&enclosureFrame);
    // Subtracting the enclosure's own origin makes the position relative: a left edge at 15 in a
    // frame that starts at -5 gives h = 20.
    item.h = frame.left - enclosureFrame.left;
    item.v = frame.top - enclosureFrame.top;
}

CPane* CPrefPane::MakeButtonItem(const PrefItem& item)
{
    Str255 title;
    long command = 0;
    SplitTitle(item.text, title, &command);
    auto* button = new CButton(item.enclosure, this, item.width, item.height, item.h, item.v, title, true, 0);
    button->SetClickCommand(command);
    return button;
}

// An item text of "Show#1999" gives a box titled "Show" whose click sends 1999, cmdPrefCheckBox,
// to be handled by the page as its supervisor.
CPane* CPrefPane::MakeCheckBoxItem(const PrefItem& item)
{
    Str255 title;
    long command = 0;
    SplitTitle(item.text, title, &command);
    auto* box = new CCheckBox(item.width, item.height, item.h, item.v, title, true, item.enclosure, this);
    box->SetClickCommand(command);
    return box;
}

// Control items get no pane unless a derived page overrides this factory.
CPane* CPrefPane::MakeControlItem(const PrefItem&) { return nullptr; }

CPane* CPrefPane::MakeStaticTextItem(const PrefItem& item)
{
    // A leading '@' hands the item over completely: when MakeSpecialItem returns null, the text is
    // not shown as plain text instead.
    if (item.text[0] > 0 && item.text[1] == '@')
        return MakeSpecialItem(item, PascalText(item.text).substr(1));
    auto* text = new CEditText(item.enclosure, this, item.width, item.height, item.h, item.v, kSizeFixed, kSizeFixed, -1, false);
    text->SetEditingMode(false, false, false);
    text->SetFontNumber(staticTextFont);
    // A size of 0 or less leaves the text pane's own size in place.
    if (staticTextSize > 0)
        text->SetFontSize(staticTextSize);
    text->SetTextString(item.text);
    return text;
}

CPane* CPrefPane::MakeEditTextItem(const PrefItem& item)
{
    if (item.text[0] > 0 && item.text[1] == '@')
        return MakeSpecialItem(item, PascalText(item.text).substr(1));
    auto* field = new CDialogText;
    field->InitDialogText(item.enclosure, this, item.width, item.height, item.h, item.v, kSizeFixed, kSizeFixed, -1);
    field->SetFontNumber(editTextFont);
    if (editTextSize > 0)
        field->SetFontSize(editTextSize);
    field->SetTextString(item.text);
    return field;
}

CPane* CPrefPane::MakeIconItem(const PrefItem& item)
{
    // A missing icon drops this one item, while its number stays reserved; the page is still
    // built.
    if (!GetResource(FOUR_CHAR_CODE("ICON"), item.resourceId))
        return nullptr;
    return new CIconPane(item.enclosure, this, item.h, item.v, kSizeFixed, kSizeFixed, item.resourceId, true);
}

CPane* CPrefPane::MakePictureItem(const PrefItem& item)
{
    auto* picture = new CPicture(item.enclosure, this, item.width, item.height, item.h, item.v, kSizeElastic, kSizeElastic);
    picture->SetPictureFromResource(item.resourceId);
    return picture;
}

// The default is a bordered empty pane; derived pages override this and return their own pane for
// the item.
CPane* CPrefPane::MakeUserItem(const PrefItem& item)
{
    auto* pane = new CPane(item.enclosure, this, item.width, item.height, item.h, item.v, kSizeFixed, kSizeFixed);
    pane->SetBorder(new CPaneBorder(15));
    return pane;
}

CPane* CPrefPane::MakeRadioButtonItem(const PrefItem& item)
{
    Str255 title;
    long command = 0;
    SplitTitle(item.text, title, &command);
    // The box the buttons sit in supervises them and is their group: it keeps one on and passes
    // their commands on to the page.
    auto* radio = new CRadioControl(item.width, item.height, item.h, item.v, title, true, 2, item.enclosure, item.enclosure);
    radio->SetClickCommand(command);
    // The box's item number serves as group number, so buttons in one box share a group.
    // BuildItems has set that ID by now, because the box was made before its buttons.
    radio->SetGroupNumber(short(item.enclosure->GetID()));
    return radio;
}

// Chooses by the first character, or by a name for the group box. Null means no pane, which is the
// answer for an empty text, for '$' and for any text not recognised.
CPane* CPrefPane::MakeSpecialItem(const PrefItem& item, const std::string& text)
{
    if (text.empty() || text[0] == '$')
        return nullptr;
    if (text[0] == '!') {
        // After the '@' is dropped, "!20" is an optional field of at most 20 and "!!20" a required
        // one; the second '!' moves the start of the digits from 1 to 2. Without digits the length
        // is unlimited.
        const bool required = text.size() >= 2 && text[1] == '!';
        std::size_t next = 0;
        const std::string digits = Token(text, required ? 2 : 1, '!', &next);
        const std::int32_t maxLength = digits.empty() ? INT32_MAX : Number(digits);
        auto* field = new CDialogText(item.enclosure, this, item.width, item.height, item.h, item.v, kSizeFixed, kSizeFixed, -1,
                                      false, required, maxLength, true);
        field->SetFontNumber(editTextFont);
        if (editTextSize > 0)
            field->SetFontSize(editTextSize);
        return field;
    }
    if (text[0] == '#') {
        // "#0#100" gives 0 to 100. An omitted limit is left open: "#5" has no upper one, and "##9"
        // runs from INT32_MIN to 9.
        std::size_t next = 0;
        const std::string low = Token(text, 1, '#', &next);
        const std::string high = next < text.size() ? Token(text, next + 1, '#', &next) : std::string();
        auto* field = new CRwIntegerText;
        field->InitIntegerText(item.enclosure, this, item.width, item.height, item.h, item.v, kSizeFixed, kSizeFixed, -1);
        field->SetRange(low.empty() ? INT32_MIN : Number(low), high.empty() ? INT32_MAX : Number(high));
        field->SetFontNumber(editTextFont);
        if (editTextSize > 0)
            field->SetFontSize(editTextSize);
        return field;
    }
    static const std::string kRadioGroup = "radiogrouppane";
    if (text.size() >= kRadioGroup.size()) {
        std::string head = text.substr(0, kRadioGroup.size());
        // The cast through unsigned char matters, since tolower is undefined for negative values
        // such as characters above 127 in a signed char.
        std::transform(head.begin(), head.end(), head.begin(), [](unsigned char c) { return char(std::tolower(c)); });
        if (head == kRadioGroup) {
            // The title is what follows a ';' directly after the name: "RadioGroupPane;Order"
            // gives "Order". Any other continuation still makes a box, with an empty title.
            std::string title;
            if (text.size() > kRadioGroup.size() && text[kRadioGroup.size()] == ';')
                title = text.substr(kRadioGroup.size() + 1);
            auto* box = new RadioGroupBox(item.enclosure, this, item.width, item.height, item.h, item.v, kSizeFixed, kSizeFixed);
            box->SetTitle(title.c_str());
            return box;
        }
    }
    return nullptr;
}

// Erases only the area asked for; without an area nothing is painted.
void CPrefPane::Draw(const Rect* area)
{
    if (area)
        EraseRect(area);
}

// Number fields and controls are read alike. A missing item or one of another class gives 0, which
// a caller cannot tell from a real value of 0.
std::int32_t CPrefPane::ItemValue(std::int32_t item)
{
    if (auto* field = ItemAs<CIntegerText>(item))
        return field->GetValue();
    if (auto* control = ItemAs<CControl>(item))
        return control->GetValue();
    return 0;
}

void CPrefPane::SetItemValue(std::int32_t item, std::int32_t value)
{
    if (auto* field = ItemAs<CIntegerText>(item)) {
        field->SetValue(value);
        return;
    }
    // Control values are 16 bits wide, so the value is clamped rather than wrapped: 40000 becomes
    // 32767, where a bare cast would make it negative.
    if (auto* control = ItemAs<CControl>(item))
        control->SetValue(short(std::clamp<std::int32_t>(value, SHRT_MIN, SHRT_MAX)));
}

// The first text class that matches takes the text, each through its own setter. An item that does
// not exist fails every cast, so the call then does nothing.
void CPrefPane::SetItemText(std::int32_t item, const std::string& text)
{
    CView* view = FindSubviewByID(item);
    if (auto* label = dynamic_cast<CLabelText*>(view))
        label->SetCString(text.c_str());
    else if (auto* carbon = dynamic_cast<CarbonStaticText*>(view))
        carbon->SetText(text);
    else if (auto* plain = dynamic_cast<CAbstractText*>(view)) {
        Str255 pascal;
        StringToPascal(text, pascal);
        plain->SetTextString(pascal);
    }
    if (auto* pane = dynamic_cast<CPane*>(view))
        pane->InvalidateFrame();
}

void CPrefPane::SetItemsActive(std::initializer_list<std::int32_t> items, bool active)
{
    for (const std::int32_t item : items) {
        // Numbers without a view are passed over, so a page may list items that were never made.
        if (CView* view = FindSubviewByID(item)) {
            if (active)
                view->Activate();
            else
                view->Deactivate();
            if (auto* pane = dynamic_cast<CPane*>(view))
                pane->InvalidateFrame();
        }
    }
}

// ---- number fields

bool CRwIntegerText::AcceptsKey(char character)
{
    // Besides digits, these are the Mac character codes for Enter (3), backspace, tab, return, the
    // left and right arrows (28, 29) and forward delete. A minus sign (45) is refused.
    const auto c = static_cast<unsigned char>(character);
    return (c >= '0' && c <= '9') || c == 3 || c == 8 || c == 9 || c == 13 || c == 28 || c == 29 || c == 127;
}

// A refused key is dropped without a sound. A null event counts as the command key not being held,
// so the character alone then decides.
void CRwIntegerText::HandleKeyDown(char character, std::uint8_t keyCode, EventRecord* event)
{
    if ((event && (event->modifiers & cmdKey)) || AcceptsKey(character))
        CIntegerText::HandleKeyDown(character, keyCode, event);
}

// Repeats of a held key arrive here and not in HandleKeyDown, so they need the same filter;
// otherwise holding a letter down would type it into the field.
void CRwIntegerText::HandleAutoKey(char character, std::uint8_t keyCode, EventRecord* event)
{
    if ((event && (event->modifiers & cmdKey)) || AcceptsKey(character))
        CIntegerText::HandleAutoKey(character, keyCode, event);
}
