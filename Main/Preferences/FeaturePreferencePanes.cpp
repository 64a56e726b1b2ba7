// The feature and motif page with its drawing example, and the file import page.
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

// ---- the feature and motif page

namespace {

constexpr short kMotifStyleMenu = 3520;
// Box, record field and rememberedTags_ entry are matched by index, so these two arrays must keep
// the same order.
constexpr std::int32_t kTagBoxes[3] = {3, 4, 5}; // complement, RNA, translation
constexpr std::size_t kTagFields[3] = {LegacyOffset::featureTagComplement, LegacyOffset::featureTagRna,
                                       LegacyOffset::featureTagTranslation};
// The page's item numbers for the two panes that MakeUserItem builds itself.
constexpr std::int32_t kStylePopUpItem = 7, kMotifExampleItem = 8;

// 1031 lies inside the range but is not a colour, so a plain range test from 1030 to 1037 would
// accept one command too many.
bool IsMotifColorCommand(long command) { return command == 1030 || (command >= 1032 && command <= 1037); }

// A missing record, or a stored number that is no colour command, such as 0 or 1031, reads as
// 1030, which draws in black. Callers therefore always get a command that IsMotifColorCommand
// accepts.
std::int32_t StoredMotifColor()
{
    LegacyPreferenceFileRecord* record = Record();
    const std::int32_t command = record ? record->Int32(LegacyOffset::motifColorCommand) : 1030;
    return IsMotifColorCommand(command) ? command : 1030;
}

// Any non-zero value counts as on; without a record the switch is off.
bool StoredMotifSwitch(std::size_t field)
{
    LegacyPreferenceFileRecord* record = Record();
    return record && record->Int16(field) != 0;
}

// Menu 3520 with its colour item and switches checked as stored, every item enabled.
void MarkMotifStyleMenu(CEnhancedPopupMenu* popUp)
{
    // Old check marks are cleared from every item first, so that none from an earlier choice
    // survives. Menu items count from 1.
    if (MenuHandle menu = GetMenuHandle(kMotifStyleMenu)) {
        const SInt16 count = SInt16(CountMenuItems(menu));
        for (SInt16 item = 1; item <= count; ++item) {
            CheckMenuItem(menu, item, false);
            EnableMenuItem(menu, MenuItemIndex(item));
        }
    }
    // The stored style is marked through the pop-up's command lookups, so without a pop-up the
    // menu stays enabled but unchecked.
    if (!popUp)
        return;
    popUp->SelectItemByCommand(StoredMotifColor());
    popUp->CheckOnlyCommand(StoredMotifColor());
    // The two switches are independent of the colour and are marked after it, so that up to three
    // items can carry a check at once: one colour, Lower Case and Underline.
    popUp->SetCommandChecked(FeaturePane::cmdLowerCase, StoredMotifSwitch(LegacyOffset::motifLowerCase));
    popUp->SetCommandChecked(FeaturePane::cmdUnderline, StoredMotifSwitch(LegacyOffset::motifUnderline));
}

} // namespace

// Turns a menu command into one of QuickDraw's classic colour constants, as ForeColor expects.
// Command 1030 has no case of its own and falls to black with everything unknown.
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

// Marks the menu from the record again after the base class's pass, so the checks follow the
// stored style.
void CMotifExample::EnableCommands()
{
    CPane::EnableCommands();
    MarkMotifStyleMenu(popUp_);
}

// Prepares the port for an example: white ground, grey frame, then font 4 at 9 points, plain and
// black. The caller draws its text straight afterwards and relies on these settings. A null area
// erases the whole example.
void DrawStyleExampleGround(const Rect& example, const Rect* area)
{
    BackColor(whiteColor);
    EraseRect(area ? area : &example);
    static const Pattern kGray{{0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55}};
    PenPat(&kGray);
    FrameRect(&example);
    // Puts the pen pattern back, so that the grey is used for the frame alone.
    PenNormal();
    TextFont(4);
    TextSize(9);
    TextFace(0);
    ForeColor(blackColor);
}

// Shows the sample between two plain black runs for contrast. The style is read from the record at
// each draw, so after a change it is enough to invalidate the frame.
void CMotifExample::Draw(const Rect* area)
{
    LongRect frame;
    GetFrame(&frame);
    Rect r;
    FrameToDrawingRect(&frame, &r);
    DrawStyleExampleGround(r, area);
    // The only positioning: the three strings follow one another from here as the pen moves on.
    // With left 0 and bottom 20 the baseline starts at 10, 16.
    MoveTo(SInt16(r.left + 10), SInt16(r.bottom - 4));
    DrawStringText("XXXX");
    ForeColor(DrawingColor(StoredMotifColor()));
    TextFace(StoredMotifSwitch(LegacyOffset::motifUnderline) ? underline : 0);
    DrawStringText(SampleText(StoredMotifSwitch(LegacyOffset::motifLowerCase)));
    // Colour and face go back to plain before the closing run, or it would take on the sample's
    // style.
    ForeColor(blackColor);
    TextFace(0);
    DrawStringText("XXXX");
    BackColor(whiteColor);
}

FeaturePane::FeaturePane() : CPrefPane(11002, 1205) {}

// Builds the two items the page supplies itself and returns null for any other item number.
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
        // The example takes popUp_ as it is at this moment, so the pop-up's item has to be built
        // first; otherwise the example's EnableCommands could not mark the stored style.
        example_->SetPopUp(popUp_);
        return example_;
    }
    return nullptr;
}

// Fills the boxes and remembers the tag bytes as stored, which Deactivate later compares with the
// record. Without a record all three boxes are off and the remembered bytes are 0.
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
    // The three boxes share one command that does not say which was clicked, so all three fields
    // are written again. The change hook is not called here but in Deactivate.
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

// Takes only choices made in this page's own pop-up; other notices go to the base class. Here info
// points to the chosen command, and without a record the choice is dropped.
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
        // Choosing a switch turns it over: stored 0 becomes 1, and the next choice makes it 0
        // again. One choice must therefore arrive here exactly once.
        record->SetInt16(field, record->Int16(field) != 0 ? 0 : 1);
    } else {
        // A command that is neither a colour nor a switch changes no stored style, so it goes to
        // the example and the marking, redrawing and hook below are skipped.
        if (example_)
            example_->HandleCommand(command);
        return;
    }
    // The record is already written at this point; the menu marks and the example both read it, so
    // neither may be refreshed earlier.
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

// Compares the tag bytes with those remembered at set-up. A box turned on and off again before
// leaving counts as no change.
void FeaturePane::Deactivate()
{
    LegacyPreferenceFileRecord* record = Record();
    bool changed = false;
    for (int box = 0; record && box < 3; ++box) {
        const std::uint8_t now = record->Byte(kTagFields[box]);
        changed = changed || now != rememberedTags_[std::size_t(box)];
        // Remembering the new byte keeps a second deactivation from reporting the same change
        // again.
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
// The record has six slots for file kinds, of which the list uses five; AddImportFileKind writes
// zero to the sixth.
constexpr std::int32_t kImportFileKindSlots = 6, kImportFileKindsUsed = 5;
// Shorter fragments than this are "short" for the import trimming.
constexpr std::int32_t kShortFragment = 1500;

} // namespace

CFileImportPane::CFileImportPane() : CPrefPane(11013, 1207) {}

// Creators and types lie in two parallel arrays of four-byte values, so slot 2 is at offset 8 in
// each. The first slot with a zero in either array ends the list, and pairs behind such a gap are
// ignored.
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

// Keeps the kinds in the order they were added, oldest first. A zero creator or type is refused
// because it would end the list for the reader, and a pair already listed keeps its place.
void CFileImportPane::AddImportFileKind(LegacyPreferenceFileRecord& record, OSType creator, OSType type)
{
    if (creator == 0 || type == 0)
        return;
    std::vector<std::pair<OSType, OSType>> kinds = ImportFileKinds(record);
    if (std::find(kinds.begin(), kinds.end(), std::make_pair(creator, type)) != kinds.end())
        return;
    // A full list gives up its oldest pair: A B C D E with F added becomes B C D E F.
    if (std::int32_t(kinds.size()) >= kImportFileKindsUsed)
        kinds.erase(kinds.begin());
    kinds.emplace_back(creator, type);
    // Every slot is rewritten, the unused ones with zeros, so the reader finds its end mark and no
    // old pair remains behind the new list.
    for (std::int32_t slot = 0; slot < kImportFileKindSlots; ++slot) {
        const bool used = slot < std::int32_t(kinds.size());
        record.SetInt32(LegacyOffset::importFileCreators + 4 * std::size_t(slot), used ? std::int32_t(kinds[std::size_t(slot)].first) : 0);
        record.SetInt32(LegacyOffset::importFileTypes + 4 * std::size_t(slot), used ? std::int32_t(kinds[std::size_t(slot)].second) : 0);
    }
}

// "Trim all" decides alone; otherwise any one switched-on condition that applies is enough. With
// only the short switch on, 1499 bases are trimmed and 1500 are not.
bool CFileImportPane::TrimsImportedFragment(const LegacyPreferenceFileRecord& record, std::int32_t baseCount, bool revertible,
                                            bool holdsN)
{
    if (record.Byte(LegacyOffset::importTrimAll) != 0)
        return true;
    return (record.Byte(LegacyOffset::importTrimShort) != 0 && baseCount < kShortFragment)
           || (record.Byte(LegacyOffset::importTrimWithOriginal) != 0 && revertible)
           || (record.Byte(LegacyOffset::importTrimWithN) != 0 && holdsN);
}

// Works from the boxes as shown, not from stored preferences, so the item values must be set
// before it is called.
void CFileImportPane::UpdateActivity()
{
    const bool limited = ItemValue(kLimitLogBox) != 0;
    SetItemsActive({kLogSizeField}, limited);
    // A deactivated text field still took the keyboard when clicked, so a size typed while the
    // log had no limit was kept: without the limit the field takes neither clicks nor keys, and
    // gives up the keys it holds.
    if (CView* field = FindSubviewByID(kLogSizeField)) {
        field->SetAcceptsClicks(limited);
        field->SetTargetOnClick(limited);
        // Only a field that holds the keyboard at this moment hands it over; a target elsewhere is
        // left alone.
        if (!limited && gTarget == field)
            (void)BecomeTarget(true);
    }
    // With "trim all" on, the three narrower conditions decide nothing, so their boxes are
    // inactive but keep their values.
    SetItemsActive({kTrimShortBox, kTrimOriginalBox, kTrimWithNBox}, ItemValue(kTrimAllBox) == 0);
}

void CFileImportPane::SetUpItems()
{
    const bool preview = Preferences().GetFlag("AutoTrimWithPreview");
    SetItemValue(kPreviewRadio, preview ? 1 : 0);
    SetItemValue(kAtOnceRadio, preview ? 0 : 1);
    // Writes back the value just read, so the flag has been set even if the user touches neither
    // radio button.
    Preferences().SetFlag("AutoTrimWithPreview", preview);
    if (LegacyPreferenceFileRecord* record = Record()) {
        SetItemValue(kTrimAllBox, record->Byte(LegacyOffset::importTrimAll) != 0);
        SetItemValue(kTrimShortBox, record->Byte(LegacyOffset::importTrimShort) != 0);
        SetItemValue(kTrimOriginalBox, record->Byte(LegacyOffset::importTrimWithOriginal) != 0);
        SetItemValue(kTrimWithNBox, record->Byte(LegacyOffset::importTrimWithN) != 0);
        // The hook's answer, where one is installed, takes precedence over the flag in the record.
        const bool names = PreferenceHooks().nameItemsAfterFile ? PreferenceHooks().nameItemsAfterFile()
                                                                 : record->Int16(LegacyOffset::fileFormatFlag1) != 0;
        SetItemValue(kFileNamesBox, names ? 1 : 0);
    }
    SetItemValue(kLimitLogBox, Preferences().GetFlag("LimitTrimLogSize") ? 1 : 0);
    SetItemValue(kLogSizeField, std::clamp(Preferences().GetInteger("TrimLogSize"), 1, 1000));
    // Comes last because it reads the limit and "trim all" boxes filled in above.
    UpdateActivity();
}

// Brings the typed size into 1 to 1000, shows the result and stores it: 0 becomes 1 and 2500
// becomes 1000. The field shows what was stored.
void CFileImportPane::StoreTrimLogSize()
{
    const std::int32_t size = std::clamp(ItemValue(kLogSizeField), 1, 1000);
    SetItemValue(kLogSizeField, size);
    Preferences().SetInteger("TrimLogSize", size);
}

// Commands handled here leave the switch by break and so also store the log size, since typing in
// that field has no command of its own here. Commands passed to the base class return before that.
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
    // All check boxes except the log limit share this command, so each click stores the whole
    // group, and the file-name hook is called even when another box was clicked.
    case cmdPrefRadio: // the check boxes' command
        if (record) {
            const bool names = ItemValue(kFileNamesBox) != 0;
            record->SetInt16(LegacyOffset::fileFormatFlag1, names ? 1 : 0);
            if (PreferenceHooks().setNameItemsAfterFile)
                PreferenceHooks().setNameItemsAfterFile(names);
            const std::uint8_t all = ItemValue(kTrimAllBox) != 0 ? 1 : 0;
            // Activity depends on this box alone within the group, so it is updated only when the
            // value differs from the stored byte.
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
            // An empty path means that no file was chosen, and the list stays as it was.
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
    // Catches a size typed after the last command, before the base class deactivates the page.
    StoreTrimLogSize();
    CPrefPane::Deactivate();
}
