// The motif manager's window and director: the twelve entry rows, the style pop-up, the open and
// save buttons, taking the entries from the controls into the record, the preference text, motif
// files and the patterns other windows add.
#include "Main/Features/Dialogs/MotifManager.h"

#include "Main/Features/Dialogs/HighlighterSettingsDialog.h"
#include "Main/Features/MotifLibrary.h"
#include "Main/Features/MotifSearch.h"
#include "Main/Features/Dialogs/FeatureEditorDialog.h"
#include "Main/Framework/CApplication.h"
#include "Main/Framework/CBartender.h"
#include "Main/Framework/CWindow.h"
#include "Main/Framework/ErrorAlerts.h"
#include "Main/Framework/FrameworkUtilities.h"
#include "Main/ObjectStore/CException.h"
#include "Main/Preferences/CPreferenceMgr.h"
#include "Main/Preferences/CentralizedPreferenceManager.h"
#include "Main/Preferences/LegacyPreferenceFileRecord.h"
#include "Main/Preferences/PreferencePanes.h"
#include "Main/UIExtensions/Alerts.h"
#include "Main/UIExtensions/DocumentTypes.h"
#include "Main/UIExtensions/EnhancedControls.h"
#include "Main/UIExtensions/FileDialogs.h"
#include "Main/UIExtensions/MenuBarAndGroups.h"
#include "Main/UIExtensions/Path.h"
#include "Main/UIExtensions/WindowPlacement.h"
#include "Platform/Events.h"
#include "Platform/UI/Quickdraw.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <exception>

// Keeps the motif window, its controls and one MotifDefinitionRecord in step. Patterns, strand
// boxes and exact choices live in the controls until CollectEntries copies them to the record and
// tells the other directors; styles are written to the record at once by HandleCommand. Focus in a
// pattern field selects its table row, which sets selected_, the entry that style commands act on.
// Closing collects the entries and hides the window, while Deactivate also saves them to the
// preferences. TheMotifManager points to the current manager, and the preference reset listener
// finds it there.
CMotifMgrDoc* TheMotifManager = nullptr;

namespace {

constexpr SInt16 kButtonsItem = 1, kStyleItem = 2, kTableItem = 3, kReminderItem = 4;
constexpr short kButtonRowLayout = 2;
constexpr std::int16_t kErrorContexts = 4001, kSaveContext = 23, kReadContext = 24, kCreateContext = 21;
constexpr const char* kMotifLetters = "ACGTURYKMSWBDHVN";
// A copy of the answer for AnyMotifDefined, renewed by the manager's constructor and by
// CollectEntries. It is false until a manager is built and keeps its last value after the manager
// is gone.
bool anyMotifDefined = false;

// The colour a colour command stands for (index = command - 1030).
void UseEntryColor(std::int32_t command)
{
    // Command 1030 gives index 0, black, and 1037 gives index 7, yellow. The clamp keeps any other
    // number inside the table.
    static constexpr long kColors[8] = {blackColor, whiteColor, redColor,     greenColor,
                                        blueColor,  cyanColor,  magentaColor, yellowColor};
    ForeColor(kColors[std::clamp(command - 1030, 0, 7)]);
}

// Letters taken from the middle (and an ellipsis put there) until the text fits the width.
void ShortenInMiddle(Str255 text, SInt16 width)
{
    if (StringWidth(text) <= width)
        return;
    // The letters are kept apart from the shown text, so the ellipsis is never counted or removed
    // as a letter. ABCDEFGH first becomes ABC, ellipsis, DFGH, and then ABC, ellipsis, FGH. A text
    // of 255 loses one letter and gains the ellipsis, so it still fits a Str255. If no letters
    // fit, the ellipsis alone is left.
    std::string letters(reinterpret_cast<const char*>(text + 1), text[0]);
    while (!letters.empty()) {
        letters.erase(letters.size() / 2, 1);
        std::string shown = letters;
        shown.insert(shown.size() / 2, 1, '\xC9'); // the ellipsis of the Roman character set
        text[0] = std::uint8_t(shown.size());
        std::memcpy(text + 1, shown.data(), shown.size());
        if (StringWidth(text) <= width)
            return;
    }
}

bool IsStyleColorCommand(long command)
{
    // 1031 is left out: in the table of UseEntryColor it is white.
    return command == 1030 || (command >= 1032 && command <= 1037);
}

FileTypeFilterList MotifFileFilters()
{
    return {FileTypeFilter("Motif Files", {"mtf"}, {OSType(0xA44D7432u)}), MakeAllDocumentsFilter()};
}

} // namespace

bool AnyMotifDefined()
{
    return anyMotifDefined;
}

bool ShowMotifsSwitch()
{
    // The same byte Display > Show Motifs toggles and the base displays read before marking.
    CPreferenceMgr* preferences = ThePreferenceManager();
    // Without a preference manager the switch counts as off.
    return preferences && preferences->Record().Byte(LegacyOffset::showOptionB) != 0;
}

MotifDefaultStyle StoredMotifDefaultStyle()
{
    // The values this starts with are the answer when there is no preference manager, and its
    // colour also stands when the stored command is refused.
    MotifDefaultStyle style;
    if (CPreferenceMgr* preferences = ThePreferenceManager()) {
        const LegacyPreferenceFileRecord& record = preferences->Record();
        const std::int32_t command = record.Int32(LegacyOffset::motifColorCommand);
        // A damaged record must not give an entry a colour outside the menu.
        if (IsStyleColorCommand(command))
            style.colorCommand = command;
        style.lowerCase = record.Int16(1102) != 0;
        style.underline = record.Int16(1104) != 0;
    }
    return style;
}

void OpenMotifManager(CDirectorOwner* supervisor)
{
    // With a manager already there, the call does nothing and the supervisor is not used.
    if (!TheMotifManager)
        TheMotifManager = new CMotifMgrDoc(supervisor);
}

void CloseMotifManager()
{
    delete TheMotifManager;
    TheMotifManager = nullptr;
}

// Builds the manager on first use and shows it. If building throws, the global is still null and
// CloseMotifManager deletes nothing; if showing throws, the manager is destroyed, so that the next
// call starts afresh. The cursor is restored on both paths.
void ShowMotifManager(CDirectorOwner* application)
{
    try {
        if (!TheMotifManager) {
            SetCursor(*GetCursor(watchCursor));
            OpenMotifManager(application);
            InitCursor();
        }
        TheMotifManager->ShowManager();
    } catch (const std::exception& failure) {
        InitCursor();
        CloseMotifManager();
        (void)ReportException(&failure, kErrorContexts, kCreateContext);
    }
}

// ---- the pattern field

MotifPatternText::MotifPatternText(CView* enclosure, CBureaucrat* supervisor, SInt16 width, SInt16 height,
                                   std::int32_t h, std::int32_t v)
    : DialogTextLimited(enclosure, supervisor, width, height, h, v, kMotifMaxBases, kSizeFixed, kSizeFixed, -1, false,
                        false, false)
{
    // The row leaves the field 11 pixels: the manager's small type.
    SetFontNumber(3);
    SetFontSize(9);
}

void MotifPatternText::HandleKeyDown(char character, std::uint8_t keyCode, EventRecord* event)
{
    // Made unsigned because toupper is undefined for negative values, which a signed char gives
    // for bytes above 127.
    const auto byte = static_cast<unsigned char>(character);
    const bool editing = byte < 32 || byte == 127;
    // Shortcuts and control codes, the arrows and Backspace among them, pass before the letter
    // test, which would refuse them.
    if ((event && (event->modifiers & cmdKey)) || editing) {
        DialogTextLimited::HandleKeyDown(character, keyCode, event);
        return;
    }
    const char upper = char(std::toupper(byte));
    // A typed a goes in as A, while x is dropped because it is not among the letters. The test for
    // 0 is there because strchr also finds the string's terminating zero.
    if (std::strchr(kMotifLetters, upper) && upper != 0)
        DialogTextLimited::HandleKeyDown(upper, keyCode, event);
}

void MotifPatternText::HandleAutoKey(char character, std::uint8_t keyCode, EventRecord* event)
{
    // Goes through HandleKeyDown, so that a held key meets the same filter and capitals.
    HandleKeyDown(character, keyCode, event);
}

std::string MotifPatternText::Letters()
{
    return GetTextAsString();
}

void MotifPatternText::SetLetters(const std::string& letters)
{
    // Text set from code does not pass the key handler, so it is cut to kMotifMaxBases here.
    const std::string cut = letters.substr(0, std::size_t(kMotifMaxBases));
    SetTextPtr(cut.data(), long(cut.size()));
}

void MotifPatternText::SetBases(const std::uint8_t* codes, std::int32_t count)
{
    std::string letters;
    // Null codes or a count of zero or less give an empty pattern, which clears the field.
    for (std::int32_t i = 0; codes && i < std::min(count, kMotifMaxBases); ++i)
        letters += MotifLetterForCode(codes[i]);
    SetLetters(letters);
}

// ---- the entry rows

CMotifEntryTable::ExactAmbiguousButtons::ExactAmbiguousButtons(CView* enclosure, CBureaucrat* supervisor,
                                                               std::int32_t h, std::int32_t v)
    : CPane(enclosure, supervisor, 90, 17, h, v, kSizeFixed, kSizeFixed)
{
    SetAcceptsClicks(true);
    const unsigned char untitled[1] = {0};
    exact_ = new CRadioControl(17, 16, 0, 0, untitled, true, 2, this, this);
    ambiguous_ = new CRadioControl(17, 16, 47, 0, untitled, true, 2, this, this);
    // Both buttons send the same command; the director answers it by redrawing the selected
    // entry's example, and the choice itself is read later through IsExact.
    exact_->SetClickCommand(kExactAmbiguousCommand);
    ambiguous_->SetClickCommand(kExactAmbiguousCommand);
    exact_->SetValue(1);
}

// Sets just the chosen button and counts on its sibling going off, since IsExact looks at exact_
// alone.
void CMotifEntryTable::ExactAmbiguousButtons::SetExact(bool exact)
{
    (exact ? exact_ : ambiguous_)->SetValue(1);
}

bool CMotifEntryTable::ExactAmbiguousButtons::IsExact()
{
    return exact_->GetValue() != 0;
}

CMotifEntryTable::~CMotifEntryTable()
{
    // The table and the director may be destroyed in either order. The first to go tells the
    // other, so that neither calls through a dead pointer.
    if (manager_)
        manager_->ForgetEntryTable(this);
}

CMotifEntryTable::CMotifEntryTable(CView* enclosure, CMotifMgrDoc* manager, SInt16 width, SInt16 height,
                                   std::int32_t h, std::int32_t v)
    : CTable(enclosure, manager, width, height, h, v, kSizeFixed, kSizeFixed), manager_(manager)
{
    SetDefaultCellSize(width, kRowHeight);
    InsertColumns(1, 0);
    SetColumnWidth(0, width);
    InsertRows(kMotifEntryCount, 0);
    // One cell at most can be selected, so SelectedRow has a single answer.
    SetSelectionFlags(kTableOneCellOnly);
    const unsigned char untitled[1] = {0};
    for (std::int32_t row = 0; row < kMotifEntryCount; ++row) {
        // The controls are children of the table, placed by the same row height as the cells, so
        // the field, box and buttons of a row line up with its drawn example.
        const std::int32_t top = row * kRowHeight;
        // The manager is both supervisor and observer: commands go up to it, and it hears of
        // changes of focus and text.
        fields[std::size_t(row)] = new MotifPatternText(this, manager, 120, 14, 10, top + 2);
        fields[std::size_t(row)]->AddObserver(manager);
        strands[std::size_t(row)] = new CCheckBox(16, 16, 162, top, untitled, true, this, manager);
        exacts[std::size_t(row)] = new ExactAmbiguousButtons(this, manager, 210, top - 1);
    }
    AddObserver(manager);
}

std::int32_t CMotifEntryTable::SelectedRow()
{
    Cell cell{0, 0};
    // The search starts at the first cell; -1 stands for no selection.
    return FindSelectedCell(true, &cell) && cell.v >= 0 ? cell.v : -1;
}

// Left empty on purpose in place of the usual highlight: DrawCell marks the selected row with a
// gray frame.
void CMotifEntryTable::HiliteCell(const Rect*, bool) {}

void CMotifEntryTable::InvalidateExample(std::int32_t row)
{
    // Callers may pass selected_ without a test, since -1 is ignored here.
    if (row < 0 || row >= kMotifEntryCount)
        return;
    // Only the example's strip of the row: the row's field and buttons draw themselves. The strip
    // is given in the table's own frame, so that the update draws it wherever the table lies in
    // its window.
    LongRect frame{};
    GetCellRect(Cell{SInt16(row), 0}, &frame);
    // Saved first, because frame.left is overwritten before the right edge is computed from it.
    const std::int32_t left = frame.left;
    frame.left = left + kExampleLeft;
    frame.right = left + kExampleRight;
    InvalidateLongRect(&frame);
}

// Draws a row's example: the pattern in its style between two plain runs of X. The letters come
// from the field and the style from the record, so the example follows the typing before
// CollectEntries has run.
void CMotifEntryTable::DrawCell(Cell cell, const Rect* rect)
{
    if (!rect || cell.v < 0 || cell.v >= kMotifEntryCount)
        return;
    const std::int32_t row = cell.v;
    const MotifDefinitionRecord& record = manager_->GetRecord();
    TextFont(3);
    TextSize(9);
    Rect example{SInt16(rect->top + 1), SInt16(rect->left + kExampleLeft), SInt16(rect->bottom - 1),
                 SInt16(rect->left + kExampleRight)};
    EraseRect(&example);
    if (row == manager_->GetSelectedEntry()) {
        Pattern gray{};
        PenPat(GetQDGlobalsGray(&gray));
        FrameRect(&example);
        PenNormal();
    }
    FontInfo info{};
    GetFontInfo(&info);
    // Centres the text in the row. With a height of 18, an ascent of 9 and a descent of 2, the
    // baseline lies (18 + 9 - 2) / 2 = 12 pixels below the top.
    const SInt16 baseline = SInt16(rect->top + (rect->bottom - rect->top + info.ascent - info.descent) / 2);
    ForeColor(blackColor);
    TextFace(normal);
    MoveTo(SInt16(rect->left + 304), baseline);
    DrawString(reinterpret_cast<const unsigned char*>("\x04XXXX"));
    std::string letters = fields[std::size_t(row)]->Letters();
    // The lower case is for show; the field keeps its capitals.
    if (record.GetLowerCase(row))
        std::transform(letters.begin(), letters.end(), letters.begin(),
                       [](char c) { return char(std::tolower(static_cast<unsigned char>(c))); });
    UseEntryColor(record.GetColorCommand(row));
    TextFace(record.GetUnderline(row) ? underline : normal);
    Str255 text{};
    // A Str255 holds its length in one byte, so longer text is cut to 255 before copying.
    text[0] = std::uint8_t(std::min<std::size_t>(letters.size(), 255));
    std::memcpy(text + 1, letters.data(), text[0]);
    ShortenInMiddle(text, 100);
    DrawString(text);
    // Colour and face are reset, so that the closing run of X is plain and the style does not leak
    // into later drawing.
    ForeColor(blackColor);
    TextFace(normal);
    DrawString(reinterpret_cast<const unsigned char*>("\x04XXXX"));
}

// ---- the window

CDLOGMotifMgr::CDLOGMotifMgr(CMotifMgrDoc* manager) : manager_(manager)
{
    // The font and manager_ must be set before InitDLOGDialog, since building the items calls
    // CreateUserItem, which goes through manager_.
    SetStaticTextFont(3, 9);
    InitDLOGDialog(kMotifManagerDialogID, manager);
}

CPane* CDLOGMotifMgr::CreateUserItem(const Rect* rect, CView* enclosure)
{
    std::int32_t h = 0, v = 0;
    placeIn(enclosure, rect, &h, &v);
    // The same size as the template's rectangle, moved to the position placeIn worked out. A Rect
    // lists top, left, bottom, right.
    const Rect placed{SInt16(v), SInt16(h), SInt16(v + rect->bottom - rect->top), SInt16(h + rect->right - rect->left)};
    return manager_->MakeDialogItem(GetCurrentItem(), &placed, enclosure);
}

// ---- the director

CMotifMgrDoc::CMotifMgrDoc(CDirectorOwner* supervisor) : CDialogDirector(supervisor)
{
    std::string message;
    // The record is loaded before the window is built, because drawing and ShowRecord read it.
    record_ = std::make_unique<MotifDefinitionRecord>(LoadMotifDefinitions(
        ThePreferenceTable().GetDefaultMotifDefs(), StoredMotifDefaultStyle(), &message));
    if (!message.empty())
        ShowMessageAlert(message.c_str());
    anyMotifDefined = ::AnyMotifDefined(*record_);
    // The list outlives any one manager: the callback finds the current one.
    static bool registered = false;
    if (CPreferenceMgr* preferences = ThePreferenceManager(); preferences && !registered) {
        registered = true;
        preferences->AddResetListener([] {
            if (TheMotifManager)
                TheMotifManager->ResetToDefaults();
        });
    }
    PositionDialogResource(FOUR_CHAR_CODE("DLOG"), kMotifManagerDialogID, nullptr, 2);
    dialog_ = new CDLOGMotifMgr(this);
    window_ = dialog_;
    // MakeDialogItem sets both pointers while the dialog is built, so a null one means that the
    // template has no such item. The window is deleted here because this class's destructor does
    // not run after a throw.
    if (!table_ || !popup_) {
        delete window_;
        window_ = nullptr;
        dialog_ = nullptr;
        throw CException(kMissingDialogItem);
    }
    ShowReminder();
    ShowRecord();
}

CMotifMgrDoc::~CMotifMgrDoc()
{
    // The table must drop its pointer now: if the window is destroyed later, the table's
    // destructor would otherwise call into a director that is already gone.
    if (table_)
        table_->ForgetManager();
    // Cleared only if it points here, so that destroying one manager cannot hide another.
    if (TheMotifManager == this)
        TheMotifManager = nullptr;
}

// Creates the custom items for the dialog's CreateUserItem and keeps pointers to them. An unknown
// item gives null.
CPane* CMotifMgrDoc::MakeDialogItem(SInt16 item, const Rect* rect, CView* enclosure)
{
    const SInt16 width = SInt16(rect->right - rect->left), height = SInt16(rect->bottom - rect->top);
    switch (item) {
    case kButtonsItem: {
        // The tool area the two buttons are laid out in.
        auto* area = new CPane(enclosure, this, width, height, rect->left, rect->top, kSizeFixed, kSizeFixed);
        buttons_ = new CButtonGroupPane;
        buttons_->InitButtonGroup(area, this, kButtonRowLayout, false, false, -1,
                                  {ButtonDescriptor{0, kOpenMotifsControl, std::int16_t(kOpenMotifFileCommand), 990, {}},
                                   ButtonDescriptor{0, kSaveMotifsControl, std::int16_t(kSaveMotifFileCommand), 991, {}}});
        return area;
    }
    case kStyleItem:
        popup_ = new CEnhancedPopupMenu;
        popup_->InitPopupMenu(enclosure, this, width, height, rect->left, rect->top, kSizeFixed, kSizeFixed,
                              CEnhancedPopupMenu::kPullDown, kMotifStyleMenuID, nullptr);
        return popup_;
    case kTableItem:
        table_ = new CMotifEntryTable(enclosure, this, width, height, rect->left, rect->top);
        return table_;
    default: return nullptr;
    }
}

// Marks by the record, so letters typed since the last CollectEntries do not count yet. The
// leading colons in this and the next two methods select the free function; without them the
// member would call itself.
void CMotifMgrDoc::MarkMotifs(const std::uint8_t* run, std::uint8_t* colorIndices, std::uint8_t* textFaces,
                              std::uint8_t* letterCases, std::int32_t length) const
{
    ::MarkMotifs(*record_, run, colorIndices, textFaces, letterCases, length);
}

void CMotifMgrDoc::MarkMotifAttributes(const std::uint8_t* run, std::uint8_t* attributes, std::int32_t length) const
{
    ::MarkMotifAttributes(*record_, run, attributes, length);
}

bool CMotifMgrDoc::MarkMotifColours(const std::uint8_t* run, std::int32_t length, std::uint8_t* colours) const
{
    return ::MarkMotifColours(*record_, run, length, colours);
}

void CMotifMgrDoc::ShowReminder()
{
    if (CView* reminder = dialog_ ? dialog_->FindSubviewByID(kReminderItem) : nullptr) {
        // The reminder is visible while the switch for showing motifs is off.
        if (ShowMotifsSwitch())
            reminder->Hide();
        else
            reminder->Show();
    }
}

// Copies the record into the controls, the reverse of CollectEntries, and overwrites whatever they
// held. The styles have no controls in the rows and appear when the table is redrawn.
void CMotifMgrDoc::ShowRecord()
{
    for (std::int32_t i = 0; i < kMotifEntryCount; ++i) {
        table_->fields[std::size_t(i)]->SetBases(record_->GetPattern(i), record_->GetLength(i));
        table_->exacts[std::size_t(i)]->SetExact(record_->GetExact(i));
        table_->strands[std::size_t(i)]->SetValue(record_->GetBothStrands(i) ? 1 : 0);
    }
}

void CMotifMgrDoc::RedrawAll()
{
    for (MotifPatternText* field : table_->fields)
        field->InvalidateFrame();
    table_->InvalidateFrame();
}

void CMotifMgrDoc::ShowManager()
{
    if (!window_)
        return;
    window_->Show();
    // Giving the first field the focus also selects row 0, by way of OnSourceChanged.
    window_->Select();
    (void)table_->fields[0]->BecomeTarget(true);
}

// Copies the controls into the record and renews the shared flag, then tells the other directors.
// The record must be complete before they are told, since they may mark motifs from it at once.
void CMotifMgrDoc::CollectEntries()
{
    std::array<MotifEntryFields, kMotifEntryCount> fields;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        fields[i].letters = table_->fields[i]->Letters();
        fields[i].exact = table_->exacts[i]->IsExact();
        fields[i].bothStrands = table_->strands[i]->GetValue() != 0;
    }
    CollectMotifEntries(*record_, fields);
    anyMotifDefined = ::AnyMotifDefined(*record_);
    table_->InvalidateFrame();
    // Every other window marks motifs afresh.
    if (!gApplication || !gApplication->GetDirectors())
        return;
    std::vector<CDirector*> each;
    CPtrArrayIterator<CDirector> walk(gApplication->GetDirectors());
    CDirector* director = nullptr;
    // This director is skipped; its table has just been invalidated above.
    while (walk.Next(director))
        if (director && director != this)
            each.push_back(director);
    // The pointers were copied first, and each is checked against the live list before use,
    // because handling the command may close windows.
    for (CDirector* one : each)
        if (gApplication->GetDirectors()->Contains(one))
            one->HandleCommand(kMotifsChangedCommand);
}

// Fills a copy, so saving alone does not alter record_ or notify other windows.
void CMotifMgrDoc::SaveDefinitionsToPreferences()
{
    // The controls hold the patterns and choices; the record holds the styles.
    MotifDefinitionRecord shown = *record_;
    std::array<MotifEntryFields, kMotifEntryCount> fields;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        fields[i].letters = table_->fields[i]->Letters();
        fields[i].exact = table_->exacts[i]->IsExact();
        fields[i].bothStrands = table_->strands[i]->GetValue() != 0;
    }
    CollectMotifEntries(shown, fields);
    ThePreferenceTable().SetDefaultMotifDefs(FormatMotifDefinitions(shown));
}

void CMotifMgrDoc::AddMotifText(const std::uint8_t* codes, std::int32_t count)
{
    // The first row with an empty field takes the pattern, and CollectEntries passes it on to the
    // other windows at once. With no empty row nothing changes and the alert appears.
    for (std::int32_t i = 0; i < kMotifEntryCount; ++i) {
        MotifPatternText* field = table_->fields[std::size_t(i)];
        if (!field->Letters().empty())
            continue;
        field->SetBases(codes, count);
        table_->InvalidateExample(i);
        CollectEntries();
        return;
    }
    // The text is split in two because a hexadecimal escape takes in every hex digit after it;
    // written together, the digits of 12 would become part of the length byte.
    SetAlertParamTexts(kMotifsFullAlert, reinterpret_cast<const unsigned char*>("\x02" "12"),
                       reinterpret_cast<const unsigned char*>(""), reinterpret_cast<const unsigned char*>(""),
                       reinterpret_cast<const unsigned char*>(""));
    (void)CenterWindowTemplate(FOUR_CHAR_CODE("ALRT"), kMotifsFullAlert);
    InitCursor();
    (void)Alert(kMotifsFullAlert, nullptr);
}

// The record is assigned after the whole file has been read, so a failed read leaves it and the
// controls as they were. Other windows hear of the new motifs at the next CollectEntries.
void CMotifMgrDoc::ReadMotifFile(const std::string& path)
{
    try {
        *record_ = ::ReadMotifFile(path);
    } catch (const UserMotifs::UnsupportedMotifFormatException&) {
        ShowMessageAlertString(kUnsupportedMotifFileMessage);
        return;
    } catch (const std::exception& failure) {
        (void)ReportException(&failure, kErrorContexts, kReadContext);
        return;
    }
    ShowRecord();
    table_->InvalidateFrame();
}

void CMotifMgrDoc::WriteMotifFile(const std::string& path)
{
    // A copy brings the styles along, and the loop puts in the patterns and choices now in the
    // controls. The record itself stays unchanged, and a failure to write goes up to
    // SaveFileCommand.
    MotifDefinitionRecord written = *record_;
    for (std::int32_t i = 0; i < kMotifEntryCount; ++i) {
        // The bytes past the length stay as they were: no filling with N in a file.
        std::vector<std::uint8_t> codes;
        for (char letter : table_->fields[std::size_t(i)]->Letters())
            codes.push_back(MotifCodeForLetter(letter));
        written.SetPattern(i, codes.data(), std::int32_t(codes.size()));
        written.SetExact(i, table_->exacts[std::size_t(i)]->IsExact());
        written.SetBothStrands(i, table_->strands[std::size_t(i)]->GetValue() != 0);
    }
    ::WriteMotifFile(path, written);
}

void CMotifMgrDoc::ApplyDefaultStyleToEmptyEntries()
{
    const MotifDefaultStyle defaults = StoredMotifDefaultStyle();
    for (std::int32_t i = 0; i < kMotifEntryCount; ++i) {
        // Emptiness is judged by the field, not the record, so a pattern just typed keeps the
        // style it was given.
        if (!table_->fields[std::size_t(i)]->Letters().empty())
            continue;
        record_->SetColorCommand(i, defaults.colorCommand);
        record_->SetLowerCase(i, defaults.lowerCase);
        record_->SetUnderline(i, defaults.underline);
    }
    table_->InvalidateFrame();
}

// Clears the stored text and rebuilds the record from the stored default style, then shows it. It
// sends no command to other windows.
void CMotifMgrDoc::ResetToDefaults()
{
    ThePreferenceTable().SetDefaultMotifDefs("");
    *record_ = MakeDefaultMotifRecord(StoredMotifDefaultStyle());
    ShowRecord();
    table_->InvalidateFrame();
}

// Needs a valid selected_, which HandleCommand has checked. AACG becomes CGTT in the field; the
// record follows at the next CollectEntries.
void CMotifMgrDoc::ReverseComplementSelected()
{
    MotifPatternText* field = table_->fields[std::size_t(selected_)];
    field->SetLetters(ReverseComplementLetters(field->Letters()));
    (void)field->BecomeTarget(true);
    table_->InvalidateExample(selected_);
}

void CMotifMgrDoc::ConfirmReset()
{
    PositionDialogResource(FOUR_CHAR_CODE("ALRT"), kResetMotifsAlert, window_ ? window_->GetMacWindow() : nullptr, 2);
    // Alert returns the number of the item clicked; anything but item 1 leaves the motifs alone.
    if (Alert(kResetMotifsAlert, nullptr) != 1)
        return;
    // The fields are emptied and collected first, because CollectEntries is what tells the other
    // windows that the motifs are gone. ResetToDefaults then replaces the record.
    for (MotifPatternText* field : table_->fields)
        field->SetLetters("");
    (void)table_->fields[0]->BecomeTarget(true);
    CollectEntries();
    ResetToDefaults();
}

void CMotifMgrDoc::OpenFileCommand()
{
    const Path chosen = ChooseFileToOpen(MotifFileFilters(), ApplicationFolderPath());
    // An empty path means that nothing was chosen.
    if (!chosen.empty())
        ReadMotifFile(chosen.utf8());
}

void CMotifMgrDoc::SaveFileCommand()
{
    // The try covers both the choice and the writing, so a failure in either is reported as a
    // failed save.
    try {
        Path chosen = ChooseSaveFile(MotifFileFilters(), ApplicationFolderPath(), "Motifs.mtf");
        if (chosen.empty())
            return;
        chosen.ensureExtension(".mtf");
        WriteMotifFile(chosen.utf8());
    } catch (const std::exception& failure) {
        (void)ReportException(&failure, kErrorContexts, kSaveContext);
    }
}

void CMotifMgrDoc::HandleCommand(long command)
{
    // Nothing is selected when selected_ is -1, and the commands that act on an entry then do
    // nothing.
    const bool hasEntry = selected_ >= 0 && selected_ < kMotifEntryCount;
    // Style changes go straight into the record and redraw one example. Other windows learn of
    // them when CollectEntries next runs.
    if (IsStyleColorCommand(command)) {
        if (hasEntry) {
            record_->SetColorCommand(selected_, std::int32_t(command));
            table_->InvalidateExample(selected_);
        }
        return;
    }
    switch (command) {
    case kMotifLowerCaseCommand:
    case kMotifUnderlineCommand:
        if (hasEntry) {
            if (command == kMotifLowerCaseCommand)
                record_->SetLowerCase(selected_, !record_->GetLowerCase(selected_));
            else
                record_->SetUnderline(selected_, !record_->GetUnderline(selected_));
            table_->InvalidateExample(selected_);
        }
        return;
    case kExactAmbiguousCommand: table_->InvalidateExample(selected_); return;
    case kMotifReverseComplementCommand:
        if (hasEntry)
            ReverseComplementSelected();
        return;
    case kResetMotifsCommand: ConfirmReset(); return;
    case kHighlighterSettingsCommand: (void)RunHighlighterSettingsDialog(gApplication); return;
    case 10099:
        if (PreferenceHooks().openHelpTopic)
            PreferenceHooks().openHelpTopic("x_motif_definitions");
        return;
    case kOpenMotifFileCommand: OpenFileCommand(); return;
    case kSaveMotifFileCommand: SaveFileCommand(); return;
    case kMotifsChangedCommand: RedrawAll(); return;
    case kMotifRedrawCommand:
        // The switch for showing motifs may have changed, so the reminder is checked as well as
        // the rows redrawn.
        ShowReminder();
        RedrawAll();
        return;
    default: CDialogDirector::HandleCommand(command); return;
    }
}

void CMotifMgrDoc::EnableCommands()
{
    CDialogDirector::EnableCommands();
    if (!gBartender)
        return;
    gBartender->EnableCommand(kResetMotifsCommand);
    gBartender->EnableCommand(kHighlighterSettingsCommand);
    // Check marks left from the previous selection are cleared first; the marks of the selected
    // entry are set below.
    for (long command : {1030L, 1032L, 1033L, 1034L, 1035L, 1036L, 1037L, kMotifLowerCaseCommand,
                         kMotifUnderlineCommand}) {
        gBartender->EnableCommand(command);
        gBartender->CheckCommand(command, false);
    }
    // Without a selected entry there is no style to check, and the reverse complement command is
    // not enabled here.
    if (selected_ < 0 || selected_ >= kMotifEntryCount)
        return;
    gBartender->EnableCommand(kMotifReverseComplementCommand);
    gBartender->CheckCommand(record_->GetColorCommand(selected_), true);
    if (record_->GetLowerCase(selected_))
        gBartender->CheckCommand(kMotifLowerCaseCommand, true);
    if (record_->GetUnderline(selected_))
        gBartender->CheckCommand(kMotifUnderlineCommand, true);
}

void CMotifMgrDoc::OnSourceChanged(CCollaborator* source, long reason, void* info)
{
    // Still null while the table's own constructor runs, when its fields may already send notices.
    if (table_) {
        const auto found = std::find(table_->fields.begin(), table_->fields.end(), source);
        const std::int32_t row = found == table_->fields.end() ? -1 : std::int32_t(found - table_->fields.begin());
        // Moving from field 2 to field 5 selects row 5, and the table's own notice then moves
        // selected_ in the last branch. That way selected_ has one source, whether the change
        // began in a field or in the table.
        if (reason == kBecameTarget && row >= 0) {
            table_->SelectCell(Cell{SInt16(row), 0}, false, true);
        } else if (reason == kResignedTarget && row >= 0) {
            table_->DeselectAll(true);
        } else if (reason == kDialogTextChanged && row >= 0) {
            table_->InvalidateExample(selected_);
        } else if (reason == kTableSelectionChanged && source == table_) {
            // The old row is handled before selected_ changes: its text selection is collapsed and
            // its example redrawn, or the gray frame would stay behind.
            if (selected_ >= 0) {
                MotifPatternText* field = table_->fields[std::size_t(selected_)];
                field->SetSelection(0, 0, true);
                table_->InvalidateExample(selected_);
            }
            // Becomes -1 when the row was deselected, which InvalidateExample ignores.
            selected_ = table_->SelectedRow();
            table_->InvalidateExample(selected_);
        }
    }
    CDirector::OnSourceChanged(source, reason, info);
}

// Hides the window instead of destroying it, so the record goes on marking motifs and ShowManager
// can bring the same window back. CloseMotifManager is what destroys the manager.
bool CMotifMgrDoc::RequestClose(bool)
{
    CollectEntries();
    if (window_)
        window_->Hide();
    return true;
}

void CMotifMgrDoc::Deactivate()
{
    if (table_) {
        // Collecting on leaving the window lets the others show the edits, and saving afterwards
        // keeps the stored text in line with the record.
        CollectEntries();
        SaveDefinitionsToPreferences();
    }
    CDirector::Deactivate();
}
