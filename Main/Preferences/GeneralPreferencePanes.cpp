// The general preference pages: settings, autosave, sound, labels and names.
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

// ---- settings

namespace {
// Item numbers on this page. They are compared with currentItem while the page is built and handed
// to ItemAs, ItemValue and SetItemValue afterwards.
constexpr std::int32_t kRecentField = 4, kRecentArrows = 5;
}

CSettingsPane::CSettingsPane() : CPrefPane(11016, 1201) {}

// Items 3 and 6 become CarbonStaticText views; the others are left to the base class. The choice
// goes by currentItem, since the item itself is read here only for its place, size and text.
CPane* CSettingsPane::MakeStaticTextItem(const PrefItem& item)
{
    if (currentItem != 3 && currentItem != 6)
        return CPrefPane::MakeStaticTextItem(item);
    auto* text = new CarbonStaticText(item.enclosure, this, item.width, item.height, item.h, item.v, kSizeFixed, kSizeFixed);
    text->SetText(PascalText(item.text));
    return text;
}

// Builds the two items the base class does not make for this page, the pull-down of ready lengths
// and the little arrows. Anything else falls through to CPrefPane.
CPane* CSettingsPane::MakeUserItem(const PrefItem& item)
{
    if (currentItem == kRecentLengthsItem) {
        auto* lengths = new CEnhancedPopupMenu;
        // The popup is built on kRecentLengthsMenu, the same id that EnableCommands and
        // HandleCommand pass to GetMenuHandle, so the three have to change together.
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
    // The name is a Pascal string written by hand: \x10 is the length byte, 16 for the sixteen
    // letters of OpenRecentArrows. The hex escape ends at the O because that is not a hex digit; a
    // name starting with a digit or A to F would be drawn into it. The closing 99 agrees with the
    // cap HandleCommand puts on a length.
    arrows->InitLittleArrows(item.width, item.height, item.h, item.v,
                             reinterpret_cast<const unsigned char*>("\x10OpenRecentArrows"), 0, 0, 99);
    return arrows;
}

// The arrows and the number field are separate items, so they are tied together here by item
// number and not in MakeUserItem, which handles one item at a time.
void CSettingsPane::SetUpItems()
{
    if (auto* arrows = ItemAs<CLittleArrows>(kRecentArrows))
        arrows->SetLinkedIntegerText(ItemAs<CIntegerText>(kRecentField));
}

// Puts the stored limit into the field and then links the arrows to it again, the same order
// HandleCommand uses after a menu choice. Whatever was typed in the field is overwritten.
void CSettingsPane::ShowValues()
{
    SetItemValue(kRecentField, StoredRecentProjectLimit());
    if (auto* arrows = ItemAs<CLittleArrows>(kRecentArrows))
        arrows->SetLinkedIntegerText(ItemAs<CIntegerText>(kRecentField));
}

// Reads the stored limit afresh each time the page becomes active, so a change made elsewhere in
// the meantime shows. A number typed earlier is not lost by this, because Deactivate has already
// stored it.
void CSettingsPane::Activate()
{
    CPrefPane::Activate();
    ShowValues();
    if (PreferenceHooks().updateAllDirectors)
        PreferenceHooks().updateAllDirectors();
}

// This is where an edited limit is stored; the Lengths menu and typing change only the field until
// then. The test keeps a page without the field from storing a value that no item supplied.
void CSettingsPane::Deactivate()
{
    CPrefPane::Deactivate();
    if (ItemAs<CIntegerText>(kRecentField))
        StoreRecentProjectLimit(ItemValue(kRecentField));
}

// Clears the check marks of the Lengths menu and enables the items that have text. With no such
// menu loaded, only the base class's work is done.
void CSettingsPane::EnableCommands()
{
    CPrefPane::EnableCommands();
    MenuHandle menu = GetMenuHandle(kRecentLengthsMenu);
    if (!menu)
        return;
    for (SInt16 item = SInt16(CountMenuItems(menu)); item >= 1; --item) {
        CheckMenuItem(menu, item, false);
        // Starting from zeros makes text[0], the Pascal length byte, read as 0 if no text is
        // delivered, and such an item is then disabled.
        Str255 text{};
        GetMenuItemText(menu, item, text);
        if (text[0] != 0)
            EnableMenuItem(menu, MenuItemIndex(item));
        else
            DisableMenuItem(menu, MenuItemIndex(item));
    }
}

// Steps of the arrows are swallowed, a command from the Lengths menu fills the field, and
// cmdPrefReset goes to Reset; other commands pass to the base class. A length command counts as
// handled even when the menu or the item is not there.
void CSettingsPane::HandleCommand(long command)
{
    if (command == kLittleArrowsStepped)
        return;
    // The length is the chosen item's leading number ("None" and other words give 0), so that
    // the menu's texts alone decide the lengths offered.
    if (command >= cmdFirstRecentLength && command <= cmdLastRecentLength) {
        MenuHandle menu = GetMenuHandle(kRecentLengthsMenu);
        // Menu items count from 1, so cmdFirstRecentLength is item 1 and the command four above it
        // is item 5. The test against the item count drops commands for which the menu has no
        // item.
        const SInt16 item = SInt16(command - cmdFirstRecentLength + 1);
        if (menu && item <= SInt16(CountMenuItems(menu))) {
            Str255 text{};
            GetMenuItemText(menu, item, text);
            std::int32_t length = 0;
            // Reads digits up to the first other character: "25 files" gives 2, then 25, and stops
            // at the space. The cap applies at each digit, so "150" goes 1, 15, 99, and a long run
            // of digits cannot overflow.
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

// Both answers to the alert end in ShowValues, so after Cancel too the field goes back to the
// stored limit.
void CSettingsPane::Reset()
{
    const bool reset = ConfirmAlertWithButtons(
        "Warning: Resetting will cause you to immediately lose all of your Readweaver preferences. This is not Undo-able.",
        "Reset", "Cancel", true, kAlertStopAlert);
    if (reset) {
        // The manager restores the defaults before afterReset runs, so the hook already finds the
        // new values. Either may be absent and is then skipped.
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
// Slider 4 is echoed as a number in text 7, and slider 6 in text 8.
constexpr std::int32_t kAutoSaveOnBox = 1, kAskBox = 2, kIntervalSlider = 4, kIdleSlider = 6, kIntervalText = 7, kIdleText = 8;
// The record keeps times in ticks, sixty to the second, while the sliders work in minutes: 36000
// ticks are 10 minutes.
constexpr std::int32_t kTicksPerMinute = 3600;

// Makes the small number text that stands with a slider, for both the autosave and the sound page.
// It starts without text; the page's SetUpItems fills it in.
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

// Both sliders send the same cmdPrefSlider, so the command alone does not tell which one moved;
// HandleCommand finds out by asking each slider.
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

// Fills the page from the record and also writes to it: an interval of 0 becomes 36000 ticks (10
// minutes) and a negative idle time 7200 (2 minutes). An idle time of 0 is a valid setting and
// stays. Without a record the items keep the state they were built with.
void CAutoSavePane::SetUpItems()
{
    LegacyPreferenceFileRecord* record = Record();
    if (!record)
        return;
    SetItemValue(kAutoSaveOnBox, record->Int16(LegacyOffset::autoSaveOn) != 0);
    SetItemValue(kAskBox, record->Int16(LegacyOffset::autoSaveAsk) != 0);
    // ApplyTimer starts the timer only when the mode is non-zero as well as the switch, so opening
    // the page makes the switch alone decide.
    record->SetInt16(LegacyOffset::autoSaveMode, 1);
    if (record->Int32(LegacyOffset::autoSaveIntervalTicks) == 0)
        record->SetInt32(LegacyOffset::autoSaveIntervalTicks, 36000);
    if (record->Int32(LegacyOffset::autoSaveIdleTicks) < 0)
        record->SetInt32(LegacyOffset::autoSaveIdleTicks, 7200);
    // The division drops part minutes: 9000 ticks show as 2. The record keeps its 9000 until the
    // slider is moved.
    SetItemValue(kIntervalSlider, record->Int32(LegacyOffset::autoSaveIntervalTicks) / kTicksPerMinute);
    SetItemValue(kIdleSlider, record->Int32(LegacyOffset::autoSaveIdleTicks) / kTicksPerMinute);
    // Clears the sliders' marks once their values are set, so that a later ChangedWhileTracking
    // answers for the user's drag and not for this set-up.
    for (auto* slider : {ItemAs<CPrefSlider>(kIntervalSlider), ItemAs<CPrefSlider>(kIdleSlider)})
        if (slider)
            slider->Unmark();
    // The numbers are read back from the sliders, not worked out again from the record, so each
    // text agrees with what its slider holds.
    SetItemText(kIntervalText, std::to_string(ItemValue(kIntervalSlider)));
    SetItemText(kIdleText, std::to_string(ItemValue(kIdleSlider)));
    SetItemsActive({2, 3, 5}, record->Int16(LegacyOffset::autoSaveOn) != 0);
}

// Handles slider and check box commands while there is a record; the rest goes to the base class.
// The record test here also covers ApplyTimer, which uses the record without asking.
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
        // At most one slider is taken per command, the interval first. The mark is cleared as the
        // value is taken, so the next command does not count the same move again.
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
        // A check box command does not say which box was clicked, so both are read. The dependent
        // items 2, 3 and 5 are switched only when the main box differs from the record.
        const bool on = ItemValue(kAutoSaveOnBox) != 0;
        if (on != (record->Int16(LegacyOffset::autoSaveOn) != 0)) {
            record->SetInt16(LegacyOffset::autoSaveOn, on ? 1 : 0);
            SetItemsActive({2, 3, 5}, on);
        }
        record->SetInt16(LegacyOffset::autoSaveAsk, ItemValue(kAskBox) != 0 ? 1 : 0);
    }
    ApplyTimer();
}

// Passes the record's present state to the autosave timer, so it must run after the record is
// updated. The times go out in ticks as stored. With autosave on but no start hook, nothing
// happens; the stop hook is for the off state alone. The record must exist.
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

// The record holds ticks per base, the slider bases per second, hence 60 divided by the stored
// value: 20 ticks show as 3. A stored 0 is replaced by 60 before the division, which would
// otherwise divide by zero, and shows as 1.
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
        // The value must be above 0 because it is the divisor below. Slider values 1 to 4 are
        // stored as 60, 30, 20 and 15 ticks, and SetUpItems turns each back into the same number.
        if (slider && slider->ChangedWhileTracking() && slider->GetValue() > 0) {
            slider->Unmark();
            record->SetInt16(LegacyOffset::speakTicksPerBase, std::int16_t(60 / slider->GetValue()));
            SetItemText(kSpeedText, std::to_string(slider->GetValue()));
        }
        return;
    }
    if (command == cmdPrefCheckBox && record) {
        // Flips the stored flag without reading the box. This relies on SetUpItems having set the
        // box from the same flag and on the welcome box being the one that sends the command.
        record->SetInt16(LegacyOffset::playWelcomeSound, record->Int16(LegacyOffset::playWelcomeSound) != 0 ? 0 : 1);
        return;
    }
    CPrefPane::HandleCommand(command);
}

// ---- labels and names

std::string LabelMenuText(const std::string& typed)
{
    // An emptied label still needs a text to show in the menu. StoreLabels writes this word back
    // to the menu, so it also appears in the field when the page is next built.
    if (typed.empty())
        return "unused";
    std::string text = typed;
    // The Menu Manager draws an item that begins with a hyphen as a dividing line. The first
    // character is therefore changed to 208, the en dash in Mac Roman, which looks alike; later
    // hyphens stay.
    if (text[0] == '-')
        text[0] = char(208);
    return text;
}

namespace {

// One-line Geneva 9 entry field, 14 pixels high, already holding the given text. The callers pass
// as maxLength what the destination can take: 255 for a menu item, 31 for a name in the record.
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

// The fonts are set in the constructor so that they are in place before any item of the page is
// built.
CLabelAndNamePane::CLabelAndNamePane() : CPrefPane(11017, 1209)
{
    staticTextFont = editTextFont = kFontIDGeneva;
    staticTextSize = editTextSize = 9;
}

// Builds the contents of subviews 1 and 2 by hand; a missing one is skipped and its fields stay
// unset, which StoreLabels and Deactivate allow for. Label names come from menu 120, label colours
// from the shared values, and the two default names from the record.
void CLabelAndNamePane::SetUpItems()
{
    auto* labels = dynamic_cast<CPane*>(FindSubviewByID(1));
    auto* names = dynamic_cast<CPane*>(FindSubviewByID(2));
    MenuHandle menu = GetMenuHandle(120);
    if (labels) {
        const LegacyPreferenceValues& values = LegacyPreferenceRecord();
        for (int row = 0; row < 7; ++row) {
            // Rows stand 20 pixels apart, from 23 for the first to 143 for the seventh, with the
            // colour box 2 pixels higher than its field.
            const std::int32_t v = 23 + 20 * row;
            auto* clicker = new CColorClicker;
            clicker->InitColorClicker(labels, this, 48, 16, 8, v - 2);
            clicker->SetColorIndex(values.labelColors[std::size_t(row)]);
            std::string name;
            // The seven labels are items 4 to 10 of the menu, the same offset StoreLabels writes
            // to. If the menu is shorter, the field starts empty.
            if (menu && CountMenuItems(menu) >= std::size_t(4 + row)) {
                Str255 text;
                GetMenuItemText(menu, SInt16(4 + row), text);
                name = PascalText(text);
            }
            // The colour box and the field are kept under the same row number, which is how
            // StoreLabels pairs them.
            clickers_[std::size_t(row)] = clicker;
            labelFields_[std::size_t(row)] = SmallField(labels, this, 150, 64, v, name, 255);
        }
    }
    if (names) {
        LegacyPreferenceFileRecord* record = Record();
        SInt16 width = 0, height = 0;
        names->GetSize(&width, &height);
        const std::int32_t fieldLeft = 64 + 58; // past the icons and the longer name
        // A group 300 pixels wide leaves 300 - 12 - 122 = 166 for the field; below 174 the width
        // stays at 40.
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
        // The five strings are joined with nothing between them, so each has to carry its own
        // spacing. The zeroed buffer lets a string that is not found add nothing.
        for (short index = 16; index <= 20; ++index) {
            Str255 text{};
            GetIndString(text, 4000, index);
            note += PascalText(text);
        }
        // The explanation is left out unless more than 10 pixels remain below 62. A group 100 high
        // gives it 34.
        if (height > 62 + 10) {
            auto* explanation = new SimpleStaticText(names, this, SInt16(width - 20), SInt16(height - 62 - 4), 10, 62, kSizeFixed,
                                                     kSizeFixed);
            explanation->SetStyle(kFontIDGeneva, 9, 0);
            explanation->SetText(note);
        }
    }
}

// Copies the fields to the label menu and the shared values, then has the manager apply the menu.
// It runs often, from EnableCommands as well as Deactivate, and repeating it with unchanged fields
// gives the same result. Rows without a field are passed over, so a call before SetUpItems
// overwrites no label.
void CLabelAndNamePane::StoreLabels()
{
    if (MenuHandle menu = GetMenuHandle(120)) {
        LegacyPreferenceValues& values = LegacyPreferenceRecord();
        for (std::size_t row = 0; row < 7; ++row) {
            if (!labelFields_[row])
                continue;
            // The menu takes up to 255 characters of this text, while the stored name is cut to
            // kLabelTextLimit, so a long label can be fuller in the menu than in the preferences.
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

// Storing here lets label edits reach the menu while the page is still open. The contig and
// fragment names are not part of this and wait for Deactivate.
void CLabelAndNamePane::EnableCommands()
{
    CPrefPane::EnableCommands();
    StoreLabels();
    if (gBartender)
        gBartender->EnableCommand(10140);
}

// The fields are read before the base class deactivates the page. Each name is stored only if its
// field was built, so a page that was never filled leaves the record's names alone.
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
