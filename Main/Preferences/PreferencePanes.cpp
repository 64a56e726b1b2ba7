// The preference page base (items from the page's item list, special item texts, number fields
// that take digits only) and the general pages: settings, autosave, sound, labels and names.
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

constexpr std::uint8_t kUserItem = 0, kButtonItem = 4, kCheckBoxItem = 5, kRadioItem = 6, kControlItem = 7,
                       kStaticTextItem = 8, kEditTextItem = 16, kIconItem = 32, kPictureItem = 64;

SInt16 be16(const unsigned char* p) { return SInt16((p[0] << 8) | p[1]); }

std::string PascalText(ConstStr255Param text) { return std::string(reinterpret_cast<const char*>(text + 1), text[0]); }

// "Title#123": the title before the first '#', the number after it (0 without digits).
void SplitTitle(ConstStr255Param text, Str255 title, long* command)
{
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

LegacyPreferenceFileRecord* Record()
{
    CPreferenceMgr* manager = ThePreferenceManager();
    return manager ? &manager->Record() : nullptr;
}

} // namespace

PreferenceApplicationHooks& PreferenceHooks()
{
    static PreferenceApplicationHooks hooks;
    return hooks;
}

std::int32_t StoredRecentProjectLimit()
{
    if (PreferenceHooks().recentProjectLimit)
        return PreferenceHooks().recentProjectLimit();
    return std::clamp<std::int32_t>(CentralizedPreferenceManager::Instance().GetInteger("MaxNumMRUProjectPaths"), 0, 99);
}

void StoreRecentProjectLimit(std::int32_t limit)
{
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

void CPrefPane::InitPrefPane(CView* enclosure, CBureaucrat* supervisor)
{
    InitPane(enclosure, supervisor, 0, 0, 0, 0, kSizeElastic, kSizeElastic);
    FitToEnclosureFrame(true, true);
    SetAcceptsClicks(true);
    // The page's icon shows only when its image exists; a page without one is still whole.
    if (iconId != 0 && GetResource(FOUR_CHAR_CODE("ICON"), iconId))
        new CIconPane(this, this, 10, 10, kSizeFixed, kSizeFixed, iconId, true);
    if (ditlId != 0)
        BuildItems();
    SetUpItems();
    ShowValues();
}

CView* CPrefPane::FindItemEnclosure(const Rect& rect, Rect* enclosureRect)
{
    auto contains = [&](const Rect& outer) {
        return rect.top >= outer.top && rect.left >= outer.left && rect.bottom <= outer.bottom && rect.right <= outer.right;
    };
    CView* level = this;
    *enclosureRect = Rect{0, 0, 0, 0};
    for (bool deeper = true; deeper;) {
        deeper = false;
        for (const Built& built : built_) {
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

void CPrefPane::BuildItems()
{
    Handle ditl = GetResource(FOUR_CHAR_CODE("DITL"), ditlId);
    if (!ditl) {
        const OSErr error = ResError();
        throw CException(error != noErr ? error : -192);
    }
    const auto* p = reinterpret_cast<const unsigned char*>(*ditl);
    const Size size = GetHandleSize(ditl);
    if (size < 2)
        throw CException(-192);
    const long count = be16(p) + 1;
    Size at = 2;
    for (long n = 1; n <= count; ++n) {
        if (at + 14 > size)
            throw CException(-192);
        PrefItem item;
        item.rect = Rect{be16(p + at + 4), be16(p + at + 6), be16(p + at + 8), be16(p + at + 10)};
        item.type = p[at + 12];
        const std::uint8_t length = p[at + 13];
        if (at + 14 + length > size)
            throw CException(-192);
        item.text[0] = length;
        std::memcpy(item.text + 1, p + at + 14, length);
        item.resourceId = length >= 2 ? be16(p + at + 14) : 0;
        at += 14 + length + (length & 1);

        Rect enclosureRect;
        item.enclosure = FindItemEnclosure(item.rect, &enclosureRect);
        PlaceItemInEnclosure(item);
        item.width = SInt16(item.rect.right - item.rect.left);
        item.height = SInt16(item.rect.bottom - item.rect.top);
        currentItem = SInt16(n);

        CPane* pane = nullptr;
        const std::uint8_t kind = item.type & 0x7F;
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
            pane->SetID(std::int32_t(n));
            if (!(item.type & 0x80))
                pane->SetAcceptsClicks(true);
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
    if (!enclosure || enclosure == this) {
        item.h = item.rect.left;
        item.v = item.rect.top;
        return;
    }
    LongRect frame, enclosureFrame;
    enclosure->WindowToFrameRect(&inWindow, &frame);
    enclosure->GetFrame(&enclosureFrame);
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

CPane* CPrefPane::MakeCheckBoxItem(const PrefItem& item)
{
    Str255 title;
    long command = 0;
    SplitTitle(item.text, title, &command);
    auto* box = new CCheckBox(item.width, item.height, item.h, item.v, title, true, item.enclosure, this);
    box->SetClickCommand(command);
    return box;
}

CPane* CPrefPane::MakeControlItem(const PrefItem&) { return nullptr; }

CPane* CPrefPane::MakeStaticTextItem(const PrefItem& item)
{
    if (item.text[0] > 0 && item.text[1] == '@')
        return MakeSpecialItem(item, PascalText(item.text).substr(1));
    auto* text = new CEditText(item.enclosure, this, item.width, item.height, item.h, item.v, kSizeFixed, kSizeFixed, -1, false);
    text->SetEditingMode(false, false, false);
    text->SetFontNumber(staticTextFont);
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
    radio->SetGroupNumber(short(item.enclosure->GetID()));
    return radio;
}

CPane* CPrefPane::MakeSpecialItem(const PrefItem& item, const std::string& text)
{
    if (text.empty() || text[0] == '$')
        return nullptr;
    if (text[0] == '!') {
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
        std::transform(head.begin(), head.end(), head.begin(), [](unsigned char c) { return char(std::tolower(c)); });
        if (head == kRadioGroup) {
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

void CPrefPane::Draw(const Rect* area)
{
    if (area)
        EraseRect(area);
}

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
    if (auto* control = ItemAs<CControl>(item))
        control->SetValue(short(std::clamp<std::int32_t>(value, SHRT_MIN, SHRT_MAX)));
}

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
    const auto c = static_cast<unsigned char>(character);
    return (c >= '0' && c <= '9') || c == 3 || c == 8 || c == 9 || c == 13 || c == 28 || c == 29 || c == 127;
}

void CRwIntegerText::HandleKeyDown(char character, std::uint8_t keyCode, EventRecord* event)
{
    if ((event && (event->modifiers & cmdKey)) || AcceptsKey(character))
        CIntegerText::HandleKeyDown(character, keyCode, event);
}

void CRwIntegerText::HandleAutoKey(char character, std::uint8_t keyCode, EventRecord* event)
{
    if ((event && (event->modifiers & cmdKey)) || AcceptsKey(character))
        CIntegerText::HandleAutoKey(character, keyCode, event);
}

// ---- settings

namespace {
constexpr std::int32_t kRecentField = 4, kRecentArrows = 5;
}

CSettingsPane::CSettingsPane() : CPrefPane(11016, 1201) {}

CPane* CSettingsPane::MakeStaticTextItem(const PrefItem& item)
{
    if (currentItem != 3 && currentItem != 6)
        return CPrefPane::MakeStaticTextItem(item);
    auto* text = new CarbonStaticText(item.enclosure, this, item.width, item.height, item.h, item.v, kSizeFixed, kSizeFixed);
    text->SetText(PascalText(item.text));
    return text;
}

CPane* CSettingsPane::MakeUserItem(const PrefItem& item)
{
    if (currentItem == kRecentLengthsItem) {
        auto* lengths = new CEnhancedPopupMenu;
        lengths->InitPopupMenu(item.enclosure, this, item.width, item.height, item.h, item.v, kSizeFixed, kSizeFixed,
                               CEnhancedPopupMenu::kPullDown, kRecentLengthsMenu, nullptr);
        Str255 title;
        StringToPascal("Lengths", title);
        lengths->SetTitle(title);
        return lengths;
    }
    if (currentItem != kRecentArrows)
        return CPrefPane::MakeUserItem(item);
    auto* arrows = new CLittleArrows(item.enclosure, this, item.width, item.height, item.h, item.v, kSizeFixed, kSizeFixed);
    arrows->InitLittleArrows(item.width, item.height, item.h, item.v,
                             reinterpret_cast<const unsigned char*>("\x10OpenRecentArrows"), 0, 0, 99);
    return arrows;
}

void CSettingsPane::SetUpItems()
{
    if (auto* arrows = ItemAs<CLittleArrows>(kRecentArrows))
        arrows->SetLinkedIntegerText(ItemAs<CIntegerText>(kRecentField));
}

void CSettingsPane::ShowValues()
{
    SetItemValue(kRecentField, StoredRecentProjectLimit());
    if (auto* arrows = ItemAs<CLittleArrows>(kRecentArrows))
        arrows->SetLinkedIntegerText(ItemAs<CIntegerText>(kRecentField));
}

void CSettingsPane::Activate()
{
    CPrefPane::Activate();
    ShowValues();
    if (PreferenceHooks().updateAllDirectors)
        PreferenceHooks().updateAllDirectors();
}

void CSettingsPane::Deactivate()
{
    CPrefPane::Deactivate();
    if (ItemAs<CIntegerText>(kRecentField))
        StoreRecentProjectLimit(ItemValue(kRecentField));
}

void CSettingsPane::EnableCommands()
{
    CPrefPane::EnableCommands();
    MenuHandle menu = GetMenuHandle(kRecentLengthsMenu);
    if (!menu)
        return;
    for (SInt16 item = SInt16(CountMenuItems(menu)); item >= 1; --item) {
        CheckMenuItem(menu, item, false);
        Str255 text{};
        GetMenuItemText(menu, item, text);
        if (text[0] != 0)
            EnableMenuItem(menu, MenuItemIndex(item));
        else
            DisableMenuItem(menu, MenuItemIndex(item));
    }
}

void CSettingsPane::HandleCommand(long command)
{
    if (command == kLittleArrowsStepped)
        return;
    // The length is the chosen item's leading number ("None" and other words give 0), so that
    // the menu's texts alone decide the lengths offered.
    if (command >= cmdFirstRecentLength && command <= cmdLastRecentLength) {
        MenuHandle menu = GetMenuHandle(kRecentLengthsMenu);
        const SInt16 item = SInt16(command - cmdFirstRecentLength + 1);
        if (menu && item <= SInt16(CountMenuItems(menu))) {
            Str255 text{};
            GetMenuItemText(menu, item, text);
            std::int32_t length = 0;
            for (unsigned char k = 1; k <= text[0] && text[k] >= '0' && text[k] <= '9'; ++k)
                length = std::min<std::int32_t>(99, length * 10 + (text[k] - '0'));
            SetItemValue(kRecentField, length);
            if (auto* arrows = ItemAs<CLittleArrows>(kRecentArrows))
                arrows->SetLinkedIntegerText(ItemAs<CIntegerText>(kRecentField));
        }
        return;
    }
    if (command != cmdPrefReset) {
        CPrefPane::HandleCommand(command);
        return;
    }
    Reset();
}

void CSettingsPane::Reset()
{
    const bool reset = ConfirmAlertWithButtons(
        "Warning: Resetting will cause you to immediately lose all of your Readweaver preferences. This is not Undo-able.",
        "Reset", "Cancel", true, kAlertStopAlert);
    if (reset) {
        if (CPreferenceMgr* manager = ThePreferenceManager())
            manager->ResetToDefaults();
        if (PreferenceHooks().afterReset)
            PreferenceHooks().afterReset();
    }
    ShowValues();
    if (PreferenceHooks().updateAllDirectors)
        PreferenceHooks().updateAllDirectors();
}

// ---- autosave

namespace {
constexpr std::int32_t kAutoSaveOnBox = 1, kAskBox = 2, kIntervalSlider = 4, kIdleSlider = 6, kIntervalText = 7, kIdleText = 8;
constexpr std::int32_t kTicksPerMinute = 3600;

CPane* CentredText(const PrefItem& item, CBureaucrat* supervisor)
{
    auto* text = new CLabelText;
    text->InitTextPane(item.enclosure, supervisor, item.width, item.height, item.h, item.v, kSizeFixed, kSizeFixed, false,
                       kFontIDGeneva, 9, false, false);
    text->SetTextStyle(kFontIDGeneva, 9, 0, 1);
    return text;
}
} // namespace

CAutoSavePane::CAutoSavePane() : CPrefPane(11000, 1202) {}

CPane* CAutoSavePane::MakeUserItem(const PrefItem& item)
{
    switch (currentItem) {
    case kIntervalSlider:
    case kIdleSlider: {
        const bool interval = currentItem == kIntervalSlider;
        auto* slider = new CPrefSlider(item.enclosure, this, item.width, item.height, item.h, item.v, nullptr,
                                       short(interval ? 6 : 4), short(interval ? 1 : 0), short(interval ? 30 : 15), true, 0x32);
        slider->SetClickCommand(cmdPrefSlider);
        return slider;
    }
    case kIntervalText:
    case kIdleText: return CentredText(item, this);
    default: return CPrefPane::MakeUserItem(item);
    }
}

void CAutoSavePane::SetUpItems()
{
    LegacyPreferenceFileRecord* record = Record();
    if (!record)
        return;
    SetItemValue(kAutoSaveOnBox, record->Int16(LegacyOffset::autoSaveOn) != 0);
    SetItemValue(kAskBox, record->Int16(LegacyOffset::autoSaveAsk) != 0);
    record->SetInt16(LegacyOffset::autoSaveMode, 1);
    if (record->Int32(LegacyOffset::autoSaveIntervalTicks) == 0)
        record->SetInt32(LegacyOffset::autoSaveIntervalTicks, 36000);
    if (record->Int32(LegacyOffset::autoSaveIdleTicks) < 0)
        record->SetInt32(LegacyOffset::autoSaveIdleTicks, 7200);
    SetItemValue(kIntervalSlider, record->Int32(LegacyOffset::autoSaveIntervalTicks) / kTicksPerMinute);
    SetItemValue(kIdleSlider, record->Int32(LegacyOffset::autoSaveIdleTicks) / kTicksPerMinute);
    for (auto* slider : {ItemAs<CPrefSlider>(kIntervalSlider), ItemAs<CPrefSlider>(kIdleSlider)})
        if (slider)
            slider->Unmark();
    SetItemText(kIntervalText, std::to_string(ItemValue(kIntervalSlider)));
    SetItemText(kIdleText, std::to_string(ItemValue(kIdleSlider)));
    SetItemsActive({2, 3, 5}, record->Int16(LegacyOffset::autoSaveOn) != 0);
}

void CAutoSavePane::HandleCommand(long command)
{
    LegacyPreferenceFileRecord* record = Record();
    if ((command != cmdPrefSlider && command != cmdPrefCheckBox) || !record) {
        CPrefPane::HandleCommand(command);
        return;
    }
    if (command == cmdPrefSlider) {
        auto* interval = ItemAs<CPrefSlider>(kIntervalSlider);
        auto* idle = ItemAs<CPrefSlider>(kIdleSlider);
        if (interval && interval->ChangedWhileTracking()) {
            interval->Unmark();
            record->SetInt32(LegacyOffset::autoSaveIntervalTicks, interval->GetValue() * kTicksPerMinute);
            SetItemText(kIntervalText, std::to_string(interval->GetValue()));
        } else if (idle && idle->ChangedWhileTracking()) {
            idle->Unmark();
            record->SetInt32(LegacyOffset::autoSaveIdleTicks, idle->GetValue() * kTicksPerMinute);
            SetItemText(kIdleText, std::to_string(idle->GetValue()));
        }
    } else {
        const bool on = ItemValue(kAutoSaveOnBox) != 0;
        if (on != (record->Int16(LegacyOffset::autoSaveOn) != 0)) {
            record->SetInt16(LegacyOffset::autoSaveOn, on ? 1 : 0);
            SetItemsActive({2, 3, 5}, on);
        }
        record->SetInt16(LegacyOffset::autoSaveAsk, ItemValue(kAskBox) != 0 ? 1 : 0);
    }
    ApplyTimer();
}

void CAutoSavePane::ApplyTimer()
{
    LegacyPreferenceFileRecord* record = Record();
    if (record->Int16(LegacyOffset::autoSaveOn) != 0 && record->Int16(LegacyOffset::autoSaveMode) != 0) {
        if (PreferenceHooks().startAutoSave)
            PreferenceHooks().startAutoSave(record->Int32(LegacyOffset::autoSaveIntervalTicks), record->Int32(LegacyOffset::autoSaveIdleTicks),
                                            record->Int16(LegacyOffset::autoSaveAsk) != 0);
    } else if (PreferenceHooks().stopAutoSave) {
        PreferenceHooks().stopAutoSave();
    }
}

// ---- sound

namespace {
constexpr std::int32_t kSpeedSlider = 2, kWelcomeBox = 3, kSpeedText = 4;
}

CSoundPane::CSoundPane() : CPrefPane(11008, 1212) {}

CPane* CSoundPane::MakeUserItem(const PrefItem& item)
{
    if (currentItem == kSpeedText)
        return CentredText(item, this);
    if (currentItem != kSpeedSlider)
        return CPrefPane::MakeUserItem(item);
    auto* slider = new CPrefSlider(item.enclosure, this, item.width, item.height, item.h, item.v, nullptr, 4, 1, 4, true, 0x32);
    slider->SetClickCommand(cmdPrefSlider);
    return slider;
}

void CSoundPane::SetUpItems()
{
    LegacyPreferenceFileRecord* record = Record();
    if (!record)
        return;
    if (record->Int16(LegacyOffset::speakTicksPerBase) == 0)
        record->SetInt16(LegacyOffset::speakTicksPerBase, 60);
    SetItemValue(kSpeedSlider, 60 / record->Int16(LegacyOffset::speakTicksPerBase));
    if (auto* slider = ItemAs<CPrefSlider>(kSpeedSlider))
        slider->Unmark();
    SetItemValue(kWelcomeBox, record->Int16(LegacyOffset::playWelcomeSound) != 0);
    SetItemText(kSpeedText, std::to_string(ItemValue(kSpeedSlider)));
}

void CSoundPane::HandleCommand(long command)
{
    LegacyPreferenceFileRecord* record = Record();
    if (command == cmdPrefSlider && record) {
        auto* slider = ItemAs<CPrefSlider>(kSpeedSlider);
        if (slider && slider->ChangedWhileTracking() && slider->GetValue() > 0) {
            slider->Unmark();
            record->SetInt16(LegacyOffset::speakTicksPerBase, std::int16_t(60 / slider->GetValue()));
            SetItemText(kSpeedText, std::to_string(slider->GetValue()));
        }
        return;
    }
    if (command == cmdPrefCheckBox && record) {
        record->SetInt16(LegacyOffset::playWelcomeSound, record->Int16(LegacyOffset::playWelcomeSound) != 0 ? 0 : 1);
        return;
    }
    CPrefPane::HandleCommand(command);
}

// ---- labels and names

std::string LabelMenuText(const std::string& typed)
{
    if (typed.empty())
        return "unused";
    std::string text = typed;
    if (text[0] == '-')
        text[0] = char(208);
    return text;
}

namespace {

CEditText* SmallField(CView* enclosure, CBureaucrat* supervisor, SInt16 width, std::int32_t h, std::int32_t v, const std::string& text,
                      std::int32_t maxLength)
{
    auto* field = new CDialogText(enclosure, supervisor, width, 14, h, v, kSizeFixed, kSizeFixed, -1, false, false, maxLength, true);
    field->SetFontNumber(kFontIDGeneva);
    field->SetFontSize(9);
    Str255 pascal;
    StringToPascal(text, pascal);
    field->SetTextString(pascal);
    return field;
}

CPane* SmallLabel(CView* enclosure, CBureaucrat* supervisor, SInt16 width, std::int32_t h, std::int32_t v, const std::string& text)
{
    auto* label = new CLabelText;
    label->InitTextPane(enclosure, supervisor, width, 14, h, v, kSizeFixed, kSizeFixed, false, kFontIDGeneva, 9, false, false);
    label->SetCString(text.c_str());
    return label;
}

} // namespace

CLabelAndNamePane::CLabelAndNamePane() : CPrefPane(11017, 1209)
{
    staticTextFont = editTextFont = kFontIDGeneva;
    staticTextSize = editTextSize = 9;
}

void CLabelAndNamePane::SetUpItems()
{
    auto* labels = dynamic_cast<CPane*>(FindSubviewByID(1));
    auto* names = dynamic_cast<CPane*>(FindSubviewByID(2));
    MenuHandle menu = GetMenuHandle(120);
    if (labels) {
        const LegacyPreferenceValues& values = LegacyPreferenceRecord();
        for (int row = 0; row < 7; ++row) {
            const std::int32_t v = 23 + 20 * row;
            auto* clicker = new CColorClicker;
            clicker->InitColorClicker(labels, this, 48, 16, 8, v - 2);
            clicker->SetColorIndex(values.labelColors[std::size_t(row)]);
            std::string name;
            if (menu && CountMenuItems(menu) >= std::size_t(4 + row)) {
                Str255 text;
                GetMenuItemText(menu, SInt16(4 + row), text);
                name = PascalText(text);
            }
            clickers_[std::size_t(row)] = clicker;
            labelFields_[std::size_t(row)] = SmallField(labels, this, 150, 64, v, name, 255);
        }
    }
    if (names) {
        LegacyPreferenceFileRecord* record = Record();
        SInt16 width = 0, height = 0;
        names->GetSize(&width, &height);
        const std::int32_t fieldLeft = 64 + 58; // past the icons and the longer name
        const SInt16 fieldWidth = SInt16(std::max(40, width - 12 - fieldLeft));
        // Each name beside the small icon of the items it names.
        for (const auto& [v, icon] : {std::pair<std::int32_t, std::int32_t>{23, kContigIcon}, {43, kOtherFragmentIcon}}) {
            auto* label = new CIconLabel;
            label->InitIconLabel(names, this, 16, 16, 10, v - 2, kSizeFixed, kSizeFixed, FOUR_CHAR_CODE("SICN"), icon);
        }
        SmallLabel(names, this, 90, 30, 23, "Contigs");
        contigField_ = SmallField(names, this, fieldWidth, fieldLeft, 23,
                                  record ? record->Text(LegacyOffset::contigName, 31) : std::string(), 31);
        SmallLabel(names, this, 90, 30, 43, "Other Fragments");
        otherField_ = SmallField(names, this, fieldWidth, fieldLeft, 43,
                                 record ? record->Text(LegacyOffset::otherFragmentName, 31) : std::string(), 31);
        std::string note;
        for (short index = 16; index <= 20; ++index) {
            Str255 text{};
            GetIndString(text, 4000, index);
            note += PascalText(text);
        }
        if (height > 62 + 10) {
            auto* explanation = new SimpleStaticText(names, this, SInt16(width - 20), SInt16(height - 62 - 4), 10, 62, kSizeFixed,
                                                     kSizeFixed);
            explanation->SetStyle(kFontIDGeneva, 9, 0);
            explanation->SetText(note);
        }
    }
}

void CLabelAndNamePane::StoreLabels()
{
    if (MenuHandle menu = GetMenuHandle(120)) {
        LegacyPreferenceValues& values = LegacyPreferenceRecord();
        for (std::size_t row = 0; row < 7; ++row) {
            if (!labelFields_[row])
                continue;
            const std::string text = LabelMenuText(labelFields_[row]->GetTextAsString());
            Str255 pascal;
            StringToPascal(text.substr(0, 255), pascal);
            if (CountMenuItems(menu) >= 4 + row)
                SetMenuItemText(menu, SInt16(4 + row), pascal);
            values.labelNames[row] = text.substr(0, kLabelTextLimit);
            values.labelColors[row] = clickers_[row] ? clickers_[row]->GetColorIndex() : 0;
        }
    }
    if (CPreferenceMgr* manager = ThePreferenceManager())
        manager->ApplyLabelMenu();
}

void CLabelAndNamePane::HandleCommand(long command)
{
    if (command == cmdPrefRadio)
        return;
    CPrefPane::HandleCommand(command);
}

void CLabelAndNamePane::EnableCommands()
{
    CPrefPane::EnableCommands();
    StoreLabels();
    if (gBartender)
        gBartender->EnableCommand(10140);
}

void CLabelAndNamePane::Deactivate()
{
    StoreLabels();
    if (LegacyPreferenceFileRecord* record = Record()) {
        if (otherField_)
            record->SetText(LegacyOffset::otherFragmentName, 31, otherField_->GetTextAsString());
        if (contigField_)
            record->SetText(LegacyOffset::contigName, 31, contigField_->GetTextAsString());
    }
    CPrefPane::Deactivate();
}

// ---- confidence

namespace {


constexpr std::int32_t kLowField = 2, kHighField = 3, kGraph = 4, kLowArrows = 17, kHighArrows = 18;

// The thresholds live in the values the rest of the program reads; the record takes them back
// when it is saved, and is kept in step here so that both say the same meanwhile.
void StoreThresholds(std::int32_t low, std::int32_t high)
{
    LegacyPreferenceValues& values = LegacyPreferenceRecord();
    values.lowConfidence = std::uint8_t(low);
    values.highConfidence = std::uint8_t(high);
    if (LegacyPreferenceFileRecord* record = Record()) {
        record->SetByte(LegacyOffset::lowConfidence, std::uint8_t(low));
        record->SetByte(LegacyOffset::highConfidence, std::uint8_t(high));
        if (record->Byte(LegacyOffset::confidenceRedrawFlag) != 0 && PreferenceHooks().updateAllDirectors)
            PreferenceHooks().updateAllDirectors();
    }
}
} // namespace

CConfidencePane::CConfidencePane() : CPrefPane(0, 1215) {}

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
        auto* graph = new CConfidenceGraph(item.enclosure, this, item.width, item.height, item.h, item.v, kSizeFixed, kSizeFixed);
        graph->SetAcceptsClicks(true);
        return graph;
    }
    case kLowArrows:
    case kHighArrows: {
        auto* arrows = new CLittleArrows(item.enclosure, this, item.width, item.height, item.h, item.v, kSizeFixed, kSizeFixed);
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
            if (valid && value >= 0 && value <= 100) {
                StoreThresholds(item == kLowField ? value : values.lowConfidence, item == kHighField ? value : values.highConfidence);
            } else {
                field->SetValue(item == kLowField ? values.lowConfidence : values.highConfidence);
                SysBeep(1);
            }
        }
    }
    CPrefPane::OnSourceChanged(source, reason, info);
}

void CConfidencePane::HandleCommand(long command)
{
    if (command == kLittleArrowsStepped)
        StoreThresholds(std::clamp(ItemValue(kLowField), 0, 100), std::clamp(ItemValue(kHighField), 0, 100));
    CPrefPane::HandleCommand(command);
}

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
    lowField->FrameToWindowRect(&lowFrame, &lowWindow);
    highField->FrameToWindowRect(&highFrame, &highWindow);
    LongRect mineLow, mineHigh;
    WindowToFrameRect(&lowWindow, &mineLow);
    WindowToFrameRect(&highWindow, &mineHigh);
    *low = mineLow.right + 2;
    *high = mineHigh.left - 3;
    return true;
}

void CConfidenceGraph::Draw(const Rect*)
{
    LongRect frame;
    GetFrame(&frame);
    Rect r;
    FrameToDrawingRect(&frame, &r);
    std::int32_t low = frame.left, high = frame.right;
    const bool placed = Boundaries(&low, &high);
    LongPoint lowPoint{0, low}, highPoint{0, high};
    Point lowDrawn{0, 0}, highDrawn{0, 0};
    FrameToDrawingPoint(&lowPoint, &lowDrawn);
    FrameToDrawingPoint(&highPoint, &highDrawn);
    RGBColor saved;
    GetForeColor(&saved);
    const CentralizedPreferenceManager& table = CentralizedPreferenceManager::Instance();
    const RGBColor colours[3] = {table.GetLowConfidenceColor(), table.GetMediumConfidenceColor(), table.GetHighConfidenceColor()};
    // The wedge rises from nothing at the left to 15 pixels below the top at the right; it is
    // painted one column at a time in the colour of the band the column lies in.
    const int width = std::max(1, r.right - r.left);
    const int rise = std::max(0, (r.bottom - r.top) - 15);
    for (SInt16 x = r.left; x < r.right; ++x) {
        const int band = !placed ? 1 : x < lowDrawn.h ? 0 : x < highDrawn.h ? 1 : 2;
        RGBForeColor(&colours[band]);
        const SInt16 top = SInt16(r.bottom - 1 - (rise * (x - r.left)) / width);
        MoveTo(x, SInt16(r.bottom - 1));
        LineTo(x, top);
    }
    RGBForeColor(&saved);
    MoveTo(r.left, SInt16(r.bottom - 1));
    LineTo(SInt16(r.right - 1), SInt16(r.bottom - 1));
    LineTo(SInt16(r.right - 1), SInt16(r.top + 15));
    LineTo(r.left, SInt16(r.bottom - 1));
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
    CGrafPtr savedPort = nullptr;
    GDHandle savedDevice = nullptr;
    GetGWorld(&savedPort, &savedDevice);
    const Rect bounds{0, 0, 24, 24};
    GWorldPtr world = nullptr;
    if (NewGWorld(&world, 1, &bounds, nullptr, nullptr, 0) != noErr || !world)
        return false;
    SetGWorld(world, nullptr);
    EraseRect(&bounds);
    TextFont(family);
    TextSize(12);
    MoveTo(4, 16);
    DrawChar(SInt16(202));
    bool blank = true;
    for (SInt16 v = 0; v < 24 && blank; ++v)
        for (SInt16 h = 0; h < 24 && blank; ++h)
            blank = !GetPixel(h, v);
    SetGWorld(savedPort, savedDevice);
    DisposeGWorld(world);
    return blank;
}

} // namespace

MenuHandle FontPopUp::SharedFontMenu()
{
    static MenuHandle shared = nullptr;
    if (shared)
        return shared;
    MenuID id = 20000;
    while (GetMenuHandle(id) && id < 32000)
        ++id;
    shared = NewMenu(id, reinterpret_cast<const unsigned char*>("\x04" "FONT"));
    MenuHandle installed = NewMenu(MenuID(id + 1), reinterpret_cast<const unsigned char*>("\x00"));
    if (!shared || !installed)
        throw CException(-108);
    AppendResMenu(installed, FOUR_CHAR_CODE("FONT"));
    for (short item = 1; item <= short(CountMenuItems(installed)); ++item) {
        Str255 name;
        GetMenuItemText(installed, item, name);
        if (name[0] == 0 || name[1] > 127)
            continue;
        SInt16 family = 0;
        GetFNum(name, &family);
        if (family == 0 || family == -1)
            continue;
        // Only faces that show the whole of Mac Roman: the editors' text is kept in it.
        TextEncoding encoding = kTextEncodingUnicodeDefault;
        if (FMGetFontFamilyTextEncoding(family, &encoding) != noErr || GetTextEncodingBase(encoding) != kTextEncodingMacRoman)
            continue;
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

std::int16_t FontSizePopUp::SizeOfItem(short item)
{
    MenuHandle menu = GetMenu();
    if (!menu || item < GetMinValue() || item > GetMaxValue() || item > short(CountMenuItems(menu)))
        return 12;
    Str255 text;
    GetMenuItemText(menu, item, text);
    const std::string digits = PascalText(text);
    if (digits.empty() || digits.size() > 3 || digits.find_first_not_of("0123456789") != std::string::npos)
        return 12;
    const int size = std::stoi(digits);
    return size >= 4 && size <= 32 ? std::int16_t(size) : std::int16_t(12);
}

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
    StoreFont(true);
}

void ContigPane::StoreFont(bool showSample)
{
    LegacyPreferenceFileRecord* record = Record();
    auto* font = ItemAs<FontPopUp>(kFontMenu);
    auto* size = ItemAs<FontSizePopUp>(kSizeMenu);
    if (!record || !font || !size)
        return;
    const std::string name = font->SelectedName();
    const std::int16_t points = size->SelectedSize();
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
        StringToPascal(name + " " + std::to_string(points) + " ACGT acgt", pascal);
        sample->SetTextString(pascal);
        InvalidateFrame();
    }
}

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
        if (record && order >= 0)
            record->SetByte(LegacyOffset::contigFragmentOrder, std::uint8_t(order));
        return;
    }
    StoreFont(true);
    CPrefPane::HandleCommand(command);
    if (record && PreferenceHooks().applyEditorFont)
        PreferenceHooks().applyEditorFont(record->Text(LegacyOffset::editorFontName, 63), record->Int16(LegacyOffset::editorFontSize));
    if (CWindow* window = GetWindow())
        window->Select();
}

void ContigPane::Deactivate()
{
    StoreFont(false);
    CPrefPane::Deactivate();
}

// ---- the variance table page

namespace {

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

void CVarianceTablePane::Activate()
{
    CPrefPane::Activate();
    HandleCommand(cmdAllAmbiguities);
}

void CVarianceTablePane::HandleCommand(long command)
{
    if (command < cmdAllAmbiguities || command > cmdPopulateAllCells) {
        CPrefPane::HandleCommand(command);
        return;
    }
    const int a = ItemValue(kVarianceBoxes[0]) != 0, b = ItemValue(kVarianceBoxes[1]) != 0, c = ItemValue(kVarianceBoxes[2]) != 0;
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
    if (PreferenceHooks().varianceOptionsChanged)
        PreferenceHooks().varianceOptionsChanged();
    CPrefPane::Deactivate();
}

std::vector<std::vector<std::string>> CVarianceExample::Cells(std::int16_t number)
{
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
    const Column columns[] = {
        {"101", "A", "R", allAmbiguities, false}, {"102", "C", "C", false, false}, {"103", "G", "T", true, false},
        {"104", "T", "T", false, false},          {"104.1", "-", "+12", true, true}, {"105", "A", "A", false, false},
    };
    std::vector<std::vector<std::string>> rows(3);
    rows[0].push_back("Position");
    rows[1].push_back("Reference");
    rows[2].push_back("Sample 1");
    for (const Column& column : columns) {
        if (column.largeGap && hideLargeGaps)
            continue;
        rows[0].push_back(column.position);
        rows[1].push_back(column.reference);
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
    if (area)
        EraseRect(area);
    TextFont(3);
    TextSize(9);
    const std::vector<std::vector<std::string>> rows = Cells(number_);
    constexpr SInt16 kNameWidth = 70, kCellWidth = 44, kRowHeight = 16;
    for (std::size_t row = 0; row < rows.size(); ++row) {
        const SInt16 baseline = SInt16(r.top + 14 + kRowHeight * SInt16(row));
        for (std::size_t cell = 0; cell < rows[row].size(); ++cell) {
            const SInt16 left = SInt16(r.left + 6 + (cell == 0 ? 0 : kNameWidth + kCellWidth * SInt16(cell - 1)));
            TextFace(row == 0 || cell == 0 ? 1 : 0);
            MoveTo(left, baseline);
            DrawStringText(rows[row][cell]);
        }
        // The differences of the sample row are the table's point: they sit on a rule.
        MoveTo(SInt16(r.left + 4), SInt16(baseline + 3));
        LineTo(SInt16(r.right - 4), SInt16(baseline + 3));
    }
    TextFace(0);
}

// ---- the menu page

namespace {

constexpr char kSetterDigits[5] = {'6', '7', '8', '9', '0'};
constexpr std::int32_t kOpenKeyGroup = 1;
constexpr std::int32_t kFirstSetterItem = 5;
constexpr SInt16 kSetterWidth = 335, kSetterHeight = 35;

std::string SelectedPopUpText(CPopUpMenuExt& popUp)
{
    Str255 text{};
    if (MenuHandle menu = popUp.GetMenu(); menu && popUp.GetValue() > 0)
        GetMenuItemText(menu, SInt16(popUp.GetValue()), text);
    return PascalText(text);
}

} // namespace

std::array<std::int32_t, 5>& CCommandKeySetter::SelectionTable()
{
    static std::array<std::int32_t, 5> table{-1, -1, -1, -1, -1};
    return table;
}

int CCommandKeySetter::DigitIndex(char digit)
{
    for (int index = 0; index < 5; ++index)
        if (kSetterDigits[index] == digit)
            return index;
    return 0;
}

std::string CCommandKeySetter::CommandText(const std::string& itemText)
{
    const std::size_t marker = itemText.rfind("\xA5 ");
    return marker == std::string::npos ? itemText : itemText.substr(marker + 2);
}

long CCommandKeySetter::CommandWithText(const std::string& text)
{
    auto* better = dynamic_cast<CBetterBartender*>(gBartender);
    if (!better || text.empty())
        return 0;
    Str255 pascal;
    StringToPascal(text, pascal);
    short menuID = 0;
    bool enabled = false;
    return better->FindCommandByItemText(pascal, &menuID, &enabled);
}

void CCommandKeySetter::Store(const std::string& text)
{
    itemText = text;
    CPrefPane::Preferences().SetUserDefinedCommandKey(text, keyChar - '0');
}

void CCommandKeySetter::InitCommandKeySetter(char digit, short menu)
{
    SetAcceptsClicks(true);
    keyChar = digit;
    menuId = menu;
    itemText = CPrefPane::Preferences().GetUserDefinedCommandKey(digit - '0').substr(0, 254);
    if (itemText.empty())
        itemText = "None";
    // The pop-up's items carry their commands ("None" is 11567) only through the menu bar
    // manager, which must know the menu for that.
    if (gBartender && gBartender->FindMenuIndex(menuId) < 0)
        gBartender->AddMenuByID(menuId, false, 0);
    popUp = new CPopUpMenuExt(this, this, 290, 23, 20, 11, menuId);
    Str255 wanted;
    StringToPascal(itemText, wanted);
    popUp->SelectItemByText(wanted, true);
    if (CommandText(SelectedPopUpText(*popUp)) != itemText)
        popUp->SetValue(1);
    SelectionTable()[std::size_t(DigitIndex(digit))] = popUp->GetValue();
    popUp->SetMaxValue(popUp->CountItems());
    const long command = gBartender ? gBartender->GetCommandForItem(menuId, SInt16(popUp->GetValue())) : 0;
    HandleCommand(command == cmdNoCommand ? cmdNoCommand : -(long(menuId) * 65536 + popUp->GetValue()));
}

void CCommandKeySetter::HandleCommand(long command)
{
    // A click in the pop-up sends whatever number the menu bar manager gives its item: the items
    // name commands of other menus and carry none of their own, so the number is the bar's
    // placeholder for the item (zero for a menu it loaded without numbers), never the command
    // the text names. Whatever it is, it means "the item now shown was chosen".
    if (popUp && gBartender && command != cmdNoCommand &&
        command == gBartender->GetCommandForItem(menuId, SInt16(popUp->GetValue())))
        command = -(long(menuId) * 65536 + popUp->GetValue());
    std::int32_t& entry = SelectionTable()[std::size_t(DigitIndex(keyChar))];
    const bool menuExists = GetMenuHandle(menuId) != nullptr || (popUp && popUp->GetMenu());
    if (command == cmdNoCommand) {
        if (menuExists && gBartender) {
            if (const long holder = CommandWithText(itemText); holder != 0) {
                gBartender->SetCommandKey(holder, 0);
                Store({});
                // A built-in item may answer the digit as well: none may, once the key is freed.
                for (int guard = 0; guard < 100; ++guard) {
                    const long found = MenuKey(SInt16(keyChar));
                    HiliteMenu(0);
                    if (found == 0)
                        break;
                    SetItemCmd(GetMenuHandle(SInt16(found >> 16)), SInt16(found & 0xFFFF), 0);
                }
            }
        }
        entry = -1;
    } else if (command < 0) {
        const long menuPart = (-command) >> 16;
        if (menuPart != menuId || !menuExists || !gBartender || !popUp) {
            UpdateSetterMenus();
            return;
        }
        if (const long holder = CommandWithText(itemText); holder != 0) {
            gBartender->SetCommandKey(holder, 0);
            Store({});
        }
        const std::string text = CommandText(SelectedPopUpText(*popUp));
        if (const long chosen = CommandWithText(text); chosen != 0) {
            gBartender->SetCommandKey(chosen, keyChar);
            entry = popUp->GetValue();
            Store(text);
        }
    } else {
        CPane::HandleCommand(command);
    }
    UpdateSetterMenus();
}

void CCommandKeySetter::EnableCommands()
{
    CPane::EnableCommands();
    UpdateSetterMenus();
}

void CCommandKeySetter::UpdateSetterMenus()
{
    if (gBartender)
        gBartender->EnableCommand(cmdNoCommand);
    const std::array<std::int32_t, 5>& table = SelectionTable();
    for (int own = 0; own < 5; ++own) {
        MenuHandle menu = GetMenuHandle(SInt16(kFirstMenu + own));
        if (!menu)
            continue;
        const SInt16 count = SInt16(CountMenuItems(menu));
        for (SInt16 item = 1; item <= count; ++item) {
            EnableMenuItem(menu, MenuItemIndex(item));
            SetItemCmd(menu, item, 0);
        }
        for (int digit = 0; digit < 5; ++digit) {
            if (table[std::size_t(digit)] < 1 || table[std::size_t(digit)] > count)
                continue;
            SetItemCmd(menu, SInt16(table[std::size_t(digit)]), kSetterDigits[digit]);
            // Chosen for another digit: not to be chosen here.
            if (digit != own)
                DisableMenuItem(menu, MenuItemIndex(table[std::size_t(digit)]));
        }
        CalcMenuSize(menu);
    }
    InvalidateFrame();
}

void CCommandKeySetter::Draw(const Rect* area)
{
    if (area)
        EraseRect(area);
    LongRect frame;
    GetFrame(&frame);
    Rect r;
    FrameToDrawingRect(&frame, &r);
    TextFont(0);
    TextSize(10);
    // "Use", the command key, the digit and " For :". The command key is Ctrl here, and the
    // screen fonts have no glyph for the toolbox's command-key character (17), so it is named.
    MoveTo(SInt16(r.left + 10), SInt16(r.top + 9));
    DrawStringText(std::string("Use Ctrl+") + keyChar + " For :");
}

CMenuPane::CMenuPane() : CPrefPane(11003, 1210) {}

CPane* CMenuPane::MakeUserItem(const PrefItem& item)
{
    const int index = currentItem - kFirstSetterItem;
    if (index < 0 || index >= 5)
        return nullptr;
    auto* setter = new CCommandKeySetter(item.enclosure, this, kSetterWidth, kSetterHeight, item.h, item.v, kSizeFixed, kSizeFixed);
    setter->InitCommandKeySetter(kSetterDigits[index], SInt16(CCommandKeySetter::kFirstMenu + index));
    setters_[std::size_t(index)] = setter;
    return setter;
}

void CMenuPane::SetUpItems()
{
    LegacyPreferenceFileRecord* record = Record();
    if (auto* group = ItemAs<RadioGroupBox>(kOpenKeyGroup); group && record)
        group->SelectButton(record->Int16(LegacyOffset::openKeyOnCommand10071) != 0 ? 2 : 3);
}

void CMenuPane::HandleCommand(long command)
{
    if (command != cmdPrefRadio) {
        CPrefPane::HandleCommand(command);
        return;
    }
    auto* group = ItemAs<RadioGroupBox>(kOpenKeyGroup);
    LegacyPreferenceFileRecord* record = Record();
    if (!group || !record)
        return;
    record->SetInt16(LegacyOffset::openKeyOnCommand10071, group->GetSelectedId() == 2 ? 1 : 0);
    if (CPreferenceMgr* manager = ThePreferenceManager())
        manager->ApplyMenuShortcuts(false);
}

// ---- the feature and motif page

namespace {

constexpr short kMotifStyleMenu = 3520;
constexpr std::int32_t kTagBoxes[3] = {3, 4, 5}; // complement, RNA, translation
constexpr std::size_t kTagFields[3] = {LegacyOffset::featureTagComplement, LegacyOffset::featureTagRna,
                                       LegacyOffset::featureTagTranslation};
constexpr std::int32_t kStylePopUpItem = 7, kMotifExampleItem = 8;

bool IsMotifColorCommand(long command) { return command == 1030 || (command >= 1032 && command <= 1037); }

std::int32_t StoredMotifColor()
{
    LegacyPreferenceFileRecord* record = Record();
    const std::int32_t command = record ? record->Int32(LegacyOffset::motifColorCommand) : 1030;
    return IsMotifColorCommand(command) ? command : 1030;
}

bool StoredMotifSwitch(std::size_t field)
{
    LegacyPreferenceFileRecord* record = Record();
    return record && record->Int16(field) != 0;
}

// Menu 3520 with its colour item and switches checked as stored, every item enabled.
void MarkMotifStyleMenu(CEnhancedPopupMenu* popUp)
{
    if (MenuHandle menu = GetMenuHandle(kMotifStyleMenu)) {
        const SInt16 count = SInt16(CountMenuItems(menu));
        for (SInt16 item = 1; item <= count; ++item) {
            CheckMenuItem(menu, item, false);
            EnableMenuItem(menu, MenuItemIndex(item));
        }
    }
    if (!popUp)
        return;
    popUp->SelectItemByCommand(StoredMotifColor());
    popUp->CheckOnlyCommand(StoredMotifColor());
    popUp->SetCommandChecked(FeaturePane::cmdLowerCase, StoredMotifSwitch(LegacyOffset::motifLowerCase));
    popUp->SetCommandChecked(FeaturePane::cmdUnderline, StoredMotifSwitch(LegacyOffset::motifUnderline));
}

} // namespace

long CMotifExample::DrawingColor(std::int32_t colorCommand)
{
    switch (colorCommand) {
    case 1032: return redColor;
    case 1033: return greenColor;
    case 1034: return blueColor;
    case 1035: return cyanColor;
    case 1036: return magentaColor;
    case 1037: return yellowColor;
    default: return blackColor;
    }
}

void CMotifExample::EnableCommands()
{
    CPane::EnableCommands();
    MarkMotifStyleMenu(popUp_);
}

void DrawStyleExampleGround(const Rect& example, const Rect* area)
{
    BackColor(whiteColor);
    EraseRect(area ? area : &example);
    static const Pattern kGray{{0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55}};
    PenPat(&kGray);
    FrameRect(&example);
    PenNormal();
    TextFont(4);
    TextSize(9);
    TextFace(0);
    ForeColor(blackColor);
}

void CMotifExample::Draw(const Rect* area)
{
    LongRect frame;
    GetFrame(&frame);
    Rect r;
    FrameToDrawingRect(&frame, &r);
    DrawStyleExampleGround(r, area);
    MoveTo(SInt16(r.left + 10), SInt16(r.bottom - 4));
    DrawStringText("XXXX");
    ForeColor(DrawingColor(StoredMotifColor()));
    TextFace(StoredMotifSwitch(LegacyOffset::motifUnderline) ? underline : 0);
    DrawStringText(SampleText(StoredMotifSwitch(LegacyOffset::motifLowerCase)));
    ForeColor(blackColor);
    TextFace(0);
    DrawStringText("XXXX");
    BackColor(whiteColor);
}

FeaturePane::FeaturePane() : CPrefPane(11002, 1205) {}

CPane* FeaturePane::MakeUserItem(const PrefItem& item)
{
    if (currentItem == kStylePopUpItem) {
        popUp_ = new CEnhancedPopupMenu;
        popUp_->InitPopupMenu(item.enclosure, this, item.width, item.height, item.h, item.v, kSizeFixed, kSizeFixed,
                              CEnhancedPopupMenu::kLabelLeft, kMotifStyleMenu, nullptr);
        Str255 title;
        StringToPascal("Default Style", title);
        popUp_->SetTitle(title);
        // The page is the pop-up's supervisor and so hears each choice already; as an observer
        // too it heard every choice twice, and Lower Case and Underline turned back at once.
        return popUp_;
    }
    if (currentItem == kMotifExampleItem) {
        example_ = new CMotifExample(item.enclosure, this, item.width, item.height, item.h, item.v, kSizeFixed, kSizeFixed);
        example_->SetPopUp(popUp_);
        return example_;
    }
    return nullptr;
}

void FeaturePane::SetUpItems()
{
    LegacyPreferenceFileRecord* record = Record();
    for (int box = 0; box < 3; ++box) {
        rememberedTags_[std::size_t(box)] = record ? record->Byte(kTagFields[box]) : 0;
        SetItemValue(kTagBoxes[box], rememberedTags_[std::size_t(box)] != 0 ? 1 : 0);
    }
    MarkStyleItems();
}

void FeaturePane::MarkStyleItems() { MarkMotifStyleMenu(popUp_); }

void FeaturePane::HandleCommand(long command)
{
    LegacyPreferenceFileRecord* record = Record();
    if (command == cmdPrefCheckBox) {
        for (int box = 0; record && box < 3; ++box)
            record->SetByte(kTagFields[box], ItemValue(kTagBoxes[box]) != 0 ? 1 : 0);
        return;
    }
    if (command == cmdDefaultFeatureStyles) {
        if (PreferenceHooks().openDefaultFeatureStyles)
            PreferenceHooks().openDefaultFeatureStyles();
        return;
    }
    CPrefPane::HandleCommand(command);
}

void FeaturePane::OnSourceChanged(CCollaborator* source, long reason, void* info)
{
    if (reason != kPopupChoiceMade || source != popUp_ || !info) {
        CPrefPane::OnSourceChanged(source, reason, info);
        return;
    }
    const long command = *static_cast<const long*>(info);
    LegacyPreferenceFileRecord* record = Record();
    if (!record)
        return;
    if (IsMotifColorCommand(command)) {
        record->SetInt32(LegacyOffset::motifColorCommand, std::int32_t(command));
    } else if (command == cmdLowerCase || command == cmdUnderline) {
        const std::size_t field = command == cmdLowerCase ? LegacyOffset::motifLowerCase : LegacyOffset::motifUnderline;
        record->SetInt16(field, record->Int16(field) != 0 ? 0 : 1);
    } else {
        if (example_)
            example_->HandleCommand(command);
        return;
    }
    MarkStyleItems();
    if (example_)
        example_->InvalidateFrame();
    if (PreferenceHooks().motifDefaultStyleChanged)
        PreferenceHooks().motifDefaultStyleChanged();
}

void FeaturePane::EnableCommands()
{
    CPrefPane::EnableCommands();
    MarkStyleItems();
}

void FeaturePane::Deactivate()
{
    LegacyPreferenceFileRecord* record = Record();
    bool changed = false;
    for (int box = 0; record && box < 3; ++box) {
        const std::uint8_t now = record->Byte(kTagFields[box]);
        changed = changed || now != rememberedTags_[std::size_t(box)];
        rememberedTags_[std::size_t(box)] = now;
    }
    // Windows that show features redraw only when a tag flag really changed.
    if (changed && PreferenceHooks().featureTagsChanged)
        PreferenceHooks().featureTagsChanged();
    CPrefPane::Deactivate();
}

// ---- the file import page

namespace {

constexpr std::int32_t kPreviewRadio = 2, kAtOnceRadio = 3, kTrimAllBox = 5, kTrimShortBox = 7, kTrimOriginalBox = 8,
                       kTrimWithNBox = 9, kFileNamesBox = 11, kLimitLogBox = 13, kLogSizeField = 14;
constexpr std::int32_t kImportFileKindSlots = 6, kImportFileKindsUsed = 5;
// Shorter fragments than this are "short" for the import trimming.
constexpr std::int32_t kShortFragment = 1500;

} // namespace

CFileImportPane::CFileImportPane() : CPrefPane(11013, 1207) {}

std::vector<std::pair<OSType, OSType>> CFileImportPane::ImportFileKinds(const LegacyPreferenceFileRecord& record)
{
    std::vector<std::pair<OSType, OSType>> kinds;
    for (std::int32_t slot = 0; slot < kImportFileKindsUsed; ++slot) {
        const OSType creator = OSType(record.Int32(LegacyOffset::importFileCreators + 4 * std::size_t(slot)));
        const OSType type = OSType(record.Int32(LegacyOffset::importFileTypes + 4 * std::size_t(slot)));
        if (creator == 0 || type == 0)
            break;
        kinds.emplace_back(creator, type);
    }
    return kinds;
}

void CFileImportPane::AddImportFileKind(LegacyPreferenceFileRecord& record, OSType creator, OSType type)
{
    if (creator == 0 || type == 0)
        return;
    std::vector<std::pair<OSType, OSType>> kinds = ImportFileKinds(record);
    if (std::find(kinds.begin(), kinds.end(), std::make_pair(creator, type)) != kinds.end())
        return;
    if (std::int32_t(kinds.size()) >= kImportFileKindsUsed)
        kinds.erase(kinds.begin());
    kinds.emplace_back(creator, type);
    for (std::int32_t slot = 0; slot < kImportFileKindSlots; ++slot) {
        const bool used = slot < std::int32_t(kinds.size());
        record.SetInt32(LegacyOffset::importFileCreators + 4 * std::size_t(slot), used ? std::int32_t(kinds[std::size_t(slot)].first) : 0);
        record.SetInt32(LegacyOffset::importFileTypes + 4 * std::size_t(slot), used ? std::int32_t(kinds[std::size_t(slot)].second) : 0);
    }
}

bool CFileImportPane::TrimsImportedFragment(const LegacyPreferenceFileRecord& record, std::int32_t baseCount, bool revertible,
                                            bool holdsN)
{
    if (record.Byte(LegacyOffset::importTrimAll) != 0)
        return true;
    return (record.Byte(LegacyOffset::importTrimShort) != 0 && baseCount < kShortFragment)
           || (record.Byte(LegacyOffset::importTrimWithOriginal) != 0 && revertible)
           || (record.Byte(LegacyOffset::importTrimWithN) != 0 && holdsN);
}

void CFileImportPane::UpdateActivity()
{
    SetItemsActive({kLogSizeField}, ItemValue(kLimitLogBox) != 0);
    SetItemsActive({kTrimShortBox, kTrimOriginalBox, kTrimWithNBox}, ItemValue(kTrimAllBox) == 0);
}

void CFileImportPane::SetUpItems()
{
    const bool preview = Preferences().GetFlag("AutoTrimWithPreview");
    SetItemValue(kPreviewRadio, preview ? 1 : 0);
    SetItemValue(kAtOnceRadio, preview ? 0 : 1);
    Preferences().SetFlag("AutoTrimWithPreview", preview);
    if (LegacyPreferenceFileRecord* record = Record()) {
        SetItemValue(kTrimAllBox, record->Byte(LegacyOffset::importTrimAll) != 0);
        SetItemValue(kTrimShortBox, record->Byte(LegacyOffset::importTrimShort) != 0);
        SetItemValue(kTrimOriginalBox, record->Byte(LegacyOffset::importTrimWithOriginal) != 0);
        SetItemValue(kTrimWithNBox, record->Byte(LegacyOffset::importTrimWithN) != 0);
        const bool names = PreferenceHooks().nameItemsAfterFile ? PreferenceHooks().nameItemsAfterFile()
                                                                 : record->Int16(LegacyOffset::fileFormatFlag1) != 0;
        SetItemValue(kFileNamesBox, names ? 1 : 0);
    }
    SetItemValue(kLimitLogBox, Preferences().GetFlag("LimitTrimLogSize") ? 1 : 0);
    SetItemValue(kLogSizeField, std::clamp(Preferences().GetInteger("TrimLogSize"), 1, 1000));
    UpdateActivity();
}

void CFileImportPane::StoreTrimLogSize()
{
    const std::int32_t size = std::clamp(ItemValue(kLogSizeField), 1, 1000);
    SetItemValue(kLogSizeField, size);
    Preferences().SetInteger("TrimLogSize", size);
}

void CFileImportPane::HandleCommand(long command)
{
    LegacyPreferenceFileRecord* record = Record();
    switch (command) {
    case cmdTrimWithPreview:
    case cmdTrimAtOnce:
        SetItemValue(kPreviewRadio, command == cmdTrimWithPreview ? 1 : 0);
        SetItemValue(kAtOnceRadio, command == cmdTrimWithPreview ? 0 : 1);
        Preferences().SetFlag("AutoTrimWithPreview", command == cmdTrimWithPreview);
        break;
    case cmdPrefRadio: // the check boxes' command
        if (record) {
            const bool names = ItemValue(kFileNamesBox) != 0;
            record->SetInt16(LegacyOffset::fileFormatFlag1, names ? 1 : 0);
            if (PreferenceHooks().setNameItemsAfterFile)
                PreferenceHooks().setNameItemsAfterFile(names);
            const std::uint8_t all = ItemValue(kTrimAllBox) != 0 ? 1 : 0;
            if (all != record->Byte(LegacyOffset::importTrimAll)) {
                record->SetByte(LegacyOffset::importTrimAll, all);
                UpdateActivity();
            }
            record->SetByte(LegacyOffset::importTrimWithOriginal, ItemValue(kTrimOriginalBox) != 0 ? 1 : 0);
            record->SetByte(LegacyOffset::importTrimShort, ItemValue(kTrimShortBox) != 0 ? 1 : 0);
            record->SetByte(LegacyOffset::importTrimWithN, ItemValue(kTrimWithNBox) != 0 ? 1 : 0);
        }
        break;
    case cmdLimitTrimLog:
        Preferences().SetFlag("LimitTrimLogSize", ItemValue(kLimitLogBox) != 0);
        UpdateActivity();
        break;
    case cmdAddFileKind:
        if (record) {
            const Path chosen = ChooseFileToOpen({}, Path());
            if (!chosen.empty())
                AddImportFileKind(*record, chosen.fileCreator(), chosen.fileType());
        }
        break;
    case cmdTrimSettings:
        if (PreferenceHooks().openTrimSettings)
            PreferenceHooks().openTrimSettings();
        break;
    default:
        CPrefPane::HandleCommand(command);
        return;
    }
    StoreTrimLogSize();
}

void CFileImportPane::Deactivate()
{
    StoreTrimLogSize();
    CPrefPane::Deactivate();
}
