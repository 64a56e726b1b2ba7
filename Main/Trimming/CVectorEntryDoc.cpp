// The vector entry window (see the header).
#include "Main/Trimming/CVectorEntryDoc.h"

#include "Main/ContigModel/CAmbiguityMgr.h"
#include "Main/Framework/CCollaborator.h"
#include "Main/Framework/CDialogText.h"
#include "Main/Framework/CPanorama.h"
#include "Main/Framework/CWindow.h"
#include "Main/ObjectStore/CException.h"
#include "Main/Reports/HelpTopics.h"
#include "Main/Trimming/CVectorInsertDialog.h"
#include "Main/Trimming/CPolyLinkerText.h"
#include "Main/Trimming/CVectorEntryTable.h"
#include "Main/Trimming/CVectorMgr.h"
#include "Main/Trimming/VectorScreen.h"
#include "Main/UIExtensions/Alerts.h"
#include "Main/UIExtensions/FileDialogs.h"
#include "Main/UIExtensions/ValueControls.h"
#include "Main/UIExtensions/WindowPlacement.h"
#include "Platform/PascalStrings.h"
#include "Platform/Resources.h"
#include "Platform/UI/Controls.h"

#include <algorithm>
#include <cctype>
#include <exception>

namespace {

// Kept as a char so that it compares equal to characters taken from a std::string: where char is
// signed both sides are the same negative value, while a plain int 0xA5 would match no character.
constexpr char kSiteBullet = char(0xA5);
// The item numbers run in parallel: setting i is item 7 + i and its arrows are item 12 + i, so the
// third setting is item 9 with its arrows in item 14.
constexpr SInt16 kFirstSettingsItem = 7, kFirstArrowsItem = 12, kNoteItem = 17, kRowsItem = 18;
constexpr SInt16 kVectorEntryStrings = 134, kGenevaFont = 3, kScrollBarWidth = 16;
// The settings' ranges, in the manager's order.
constexpr std::int32_t kSettingsMinimum[5] = {1, 50, 5, 0, 0};
// BuildWindow gives both bounds to the field and to its arrows, and StoreSettings clamps to them
// once more before the manager sees a value.
constexpr std::int32_t kSettingsMaximum[5] = {8, 100, 20, 99, 99};

// The slot itself is returned by reference, so the constructor can enter its object and the
// destructor can empty it. It stays null until a window has been built completely.
CVectorEntryDoc*& TheEntryWindow()
{
    static CVectorEntryDoc* window = nullptr;
    return window;
}

FileTypeFilter VectorSitesFilter()
{
    return FileTypeFilter("Vector Sites", {"vct"});
}

} // namespace

// Decoding overwrites its buffer, so it runs on a copy; the original codes are still needed to
// tell the sites from the bases. Each code gives exactly one character: three codes with a 0 in
// the middle become letter, bullet, letter. A zero or negative count gives an empty text.
std::string PolylinkerText(const std::uint8_t* codes, std::int32_t count)
{
    std::vector<std::uint8_t> letters(codes, codes + std::max(count, 0));
    CAmbiguityMgr::Instance()->DecodeToLetters(letters.data(), std::int32_t(letters.size()), true, false);
    std::string text;
    for (std::int32_t index = 0; index < count; ++index)
        text += codes[index] == 0 ? kSiteBullet : char(letters[std::size_t(index)]);
    return text;
}

// Characters that are not kept take no place in the result, so a position in the text need not be
// the same position in the codes. Sites count toward the limit as bases do: after 249 bases and
// one bullet the rest of the text is ignored.
std::vector<std::uint8_t> PolylinkerCodes(const std::string& text)
{
    std::vector<std::uint8_t> codes;
    for (char c : text) {
        if (codes.size() >= kPolylinkerLimit)
            break;
        if (c == kSiteBullet) {
            codes.push_back(0);
            continue;
        }
        // The character functions are undefined for negative values other than EOF, hence the cast
        // to unsigned char here and in the line that follows.
        if (!std::isalpha(static_cast<unsigned char>(c)))
            continue;
        std::uint8_t code = std::uint8_t(std::toupper(static_cast<unsigned char>(c)));
        // A letter that encodes to 0 is dropped too. In a polylinker 0 means an insertion site, so
        // letting it through would add a site that was not typed.
        if (CAmbiguityMgr::Instance()->EncodeLetters(&code, 1) && code != 0)
            codes.push_back(code);
    }
    return codes;
}

// The items are built from the constructor's body, where virtual calls already reach this class.
// That is how CreateUserItem below makes the table and leaves it in fTable before GetTable is
// first called.
CDLOGVectorEntry::CDLOGVectorEntry(SInt16 id, CDirector* supervisor)
{
    InitDLOGDialog(id, supervisor);
}

// The flags passed in are ignored: both scroll bars and the size box are refused whatever the
// caller asks for.
void CDLOGVectorEntry::MakeContents(bool, bool, bool)
{
    CDLOGDialog::MakeContents(false, false, false);
}

// Runs while the dialog's items are being built, so GetCurrentItem tells which item is wanted. The
// rows' item and the five arrows items are handled here, and any other number goes to the base
// class.
CPane* CDLOGVectorEntry::CreateUserItem(const Rect* rect, CView* enclosure)
{
    const SInt16 item = GetCurrentItem();
    std::int32_t h = 0, v = 0;
    const SInt16 width = SInt16(rect->right - rect->left), height = SInt16(rect->bottom - rect->top);
    if (item == kRowsItem) {
        placeIn(enclosure, rect, &h, &v);
        // The scroll pane keeps its width and stretches only in height. The table inside is made
        // 16 pixels narrower to leave room for the vertical scroll bar.
        auto* scroller = new CScrollPane(enclosure, this, width, height, h, v, kSizeFixed, kSizeElastic, false, true, true);
        fTable = new CVectorEntryTable(scroller, this, SInt16(width - kScrollBarWidth), height, 0, 0);
        fTable->InitVectorEntryTable();
        scroller->SetPanorama(fTable);
        return scroller;
    }
    if (item < kFirstArrowsItem || item >= kFirstArrowsItem + 5)
        return CDLOGDialog::CreateUserItem(rect, enclosure);
    placeIn(enclosure, rect, &h, &v);
    auto* arrows = new CLittleArrows(enclosure, this, width, height, h, v, kSizeFixed, kSizeFixed);
    // A Pascal string, whose first byte is the length 6. The literal is split because A is a
    // hexadecimal digit: written in one piece, the escape would swallow it and give a wrong length
    // byte.
    static const unsigned char kTitle[] = "\x06" "Arrows";
    // All five arrows start alike here; BuildWindow then gives each its own setting's minimum and
    // maximum.
    arrows->InitLittleArrows(width, height, h, v, kTitle, 10, 0, 100);
    return arrows;
}

// The window enters itself in the slot only after BuildWindow has returned. If that throws, the
// slot is unchanged and GetVectorEntryWindow does not hand out a half-built object.
CVectorEntryDoc::CVectorEntryDoc(CDirectorOwner* application, CVectorMgr& manager)
    : CDialogDirector(application), fManager(manager)
{
    BuildWindow();
    TheEntryWindow() = this;
}

// Makes the dialog first, then looks up the panes its items became. Fields and arrows that are
// missing, or of another type, end the construction; the ranges are set before LoadSettings fills
// in the values.
void CVectorEntryDoc::BuildWindow()
{
    PositionDialogResource(FOUR_CHAR_CODE("DLOG"), kVectorEntryDialogID, nullptr, 2);
    auto* dialog = new CDLOGVectorEntry(kVectorEntryDialogID, this);
    window_ = dialog;
    fTable = dialog->GetTable();
    bool complete = fTable != nullptr;
    for (int index = 0; complete && index < 5; ++index) {
        fSettings[std::size_t(index)] = dynamic_cast<CIntegerText*>(dialog->FindSubviewByID(kFirstSettingsItem + index));
        auto* arrows = dynamic_cast<CLittleArrows*>(dialog->FindSubviewByID(kFirstArrowsItem + index));
        fNames[std::size_t(index)] = fTable->NameField(index);
        fPolylinkers[std::size_t(index)] = fTable->PolylinkerField(index);
        complete = fSettings[std::size_t(index)] && arrows;
        if (!complete)
            break;
        // The settings change only through their arrows.
        fSettings[std::size_t(index)]->SetEditingMode(false, false, false);
        fSettings[std::size_t(index)]->SetAcceptsClicks(false);
        fSettings[std::size_t(index)]->ShowFrame(false);
        fSettings[std::size_t(index)]->SetRange(kSettingsMinimum[index], kSettingsMaximum[index]);
        arrows->SetMinValue(short(kSettingsMinimum[index]));
        arrows->SetMaxValue(short(kSettingsMaximum[index]));
    }
    // The exception leaves the constructor and so runs the base class's destructor, which must not
    // find a pointer to the deleted dialog in window_.
    if (!complete) {
        delete window_;
        window_ = nullptr;
        throw CException(-108);
    }
    // The note is optional, unlike the settings and arrows: without the item, or with an empty
    // string in the resource, the window opens all the same.
    if (auto* note = dynamic_cast<CEditText*>(dialog->FindSubviewByID(kNoteItem))) {
        note->SetFontNumber(kGenevaFont);
        note->SetFontSize(9);
        Str255 text{};
        GetIndString(text, kVectorEntryStrings, 1);
        if (text[0] != 0)
            note->SetTextString(text);
    }
    LoadSettings();
    for (int index = 0; index < 5; ++index)
        if (auto* arrows = dynamic_cast<CLittleArrows*>(dialog->FindSubviewByID(kFirstArrowsItem + index)))
            arrows->SetLinkedIntegerText(fSettings[std::size_t(index)]);
    LoadRows();
    SizeAndPlaceWindow();
    SetRememberedTarget(fNames[0]);
}

// Measures the panes as they were built instead of using fixed sizes. The smallest height shows
// the first row and the full height all five; as rows are 84 pixels apart, the two differ by 4 *
// 84 = 336 pixels.
void CVectorEntryDoc::SizeAndPlaceWindow()
{
    CWindow* window = GetWindow();
    auto* arrows = dynamic_cast<CPane*>(window->FindSubviewByID(kFirstArrowsItem));
    // The arrows lie in the dialog and the polylinker fields in the scrolled table, so their
    // frames use different coordinates. Converting both to the window's makes them comparable.
    auto windowRect = [](CPane* pane) {
        LongRect frame{};
        pane->GetFrame(&frame);
        Rect inWindow{};
        pane->FrameToWindowRect(&frame, &inWindow);
        return inWindow;
    };
    const SInt16 width = SInt16(windowRect(arrows).right + 62);
    const SInt16 smallest = SInt16(windowRect(fPolylinkers[0]).bottom + 5);
    SInt16 height = SInt16(windowRect(fPolylinkers[4]).bottom + 5);
    Rect screen{};
    bool isMain = false;
    GetScreenBoundsForWindow(window->GetMacWindow(), &screen, &isMain);
    const SInt16 room = SInt16(screen.bottom - screen.top);
    if (room > 0)
        height = std::min(height, room);
    // A Rect is top, left, bottom, right, so this reads as smallest height, smallest width,
    // largest height, largest width. With the same width in both places the window can only be
    // resized vertically.
    window->SetSizeLimits(Rect{smallest, width, std::max(room, smallest), width});
    window->ChangeSize(width, height);
    if (room > 0)
        window->MoveTo(SInt16(screen.left + (screen.right - screen.left - width) / 2),
                       SInt16(screen.top + (room - height) / 2));
    (void)KeepWindowOnScreen(window->GetMacWindow());
}

// Empties the slot only if it still holds this window, so destroying one window cannot unregister
// another.
CVectorEntryDoc::~CVectorEntryDoc()
{
    if (TheEntryWindow() == this)
        TheEntryWindow() = nullptr;
}

void CVectorEntryDoc::LoadSettings()
{
    std::int32_t values[5] = {};
    fManager.GetScreenParams(values);
    for (int index = 0; index < 5; ++index)
        fSettings[std::size_t(index)]->SetValue(values[index]);
}

// Starts from the manager's present values, so a field whose text does not parse leaves its
// setting as it was. A parsed value outside the range is pulled to the nearer bound: 45 in the
// second setting becomes 50.
void CVectorEntryDoc::StoreSettings()
{
    std::int32_t values[5] = {};
    fManager.GetScreenParams(values);
    for (int index = 0; index < 5; ++index) {
        std::int32_t value = 0;
        bool valid = false;
        fSettings[std::size_t(index)]->ParseValue(&value, &valid);
        if (valid)
            values[index] = std::clamp(value, kSettingsMinimum[index], kSettingsMaximum[index]);
    }
    fManager.SetScreenParams(values);
}

// Replaces the text of all ten fields. Typing that StoreRows has not yet passed to the manager is
// lost, so store first where it has to be kept.
void CVectorEntryDoc::LoadRows()
{
    for (int row = 0; row < 5; ++row) {
        const VectorEntry& entry = fManager.GetVector(row);
        fNames[std::size_t(row)]->SetTextPtr(entry.name.data(), long(entry.name.size()));
        const std::string text = PolylinkerText(entry.polylinker.data(), entry.length);
        fPolylinkers[std::size_t(row)]->SetTextPtr(text.data(), long(text.size()));
    }
}

// The insertion sites dialog delivers its result here. Only the fields change; the manager gets
// the new row when StoreRows next runs, on deactivating, closing or saving.
void CVectorEntryDoc::SetCurrentRow(const std::string& name, const std::vector<std::uint8_t>& codes)
{
    CDialogText* nameField = fCurrentText ? fCurrentText : fNames[0];
    CPolyLinkerText* polylinker = fCurrentPolylinker ? fCurrentPolylinker : fPolylinkers[0];
    nameField->SetTextPtr(name.data(), long(name.size()));
    const auto count = std::int32_t(std::min(codes.size(), kPolylinkerLimit));
    const std::string text = PolylinkerText(codes.data(), count);
    polylinker->SetTextPtr(text.data(), long(text.size()));
    nameField->InvalidateFrame();
    polylinker->InvalidateFrame();
}

// Sets the name and polylinker fields together, so a result delivered afterwards lands in a single
// row. A row outside 0 to 4 is moved to the nearest one.
void CVectorEntryDoc::SetCurrentRowIndex(int row)
{
    row = std::clamp(row, 0, 4);
    fCurrentText = fNames[std::size_t(row)];
    fCurrentPolylinker = fPolylinkers[std::size_t(row)];
}

// Before a polylinker field has become current the pointer is null, which matches none of the
// five, and the answer is row 0, the same row SetCurrentRow falls back to.
int CVectorEntryDoc::GetCurrentRowIndex() const
{
    const auto found = std::find(fPolylinkers.begin(), fPolylinkers.end(), fCurrentPolylinker);
    return found == fPolylinkers.end() ? 0 : int(found - fPolylinkers.begin());
}

// Follows the typing focus. The polylinker fields are compared first, by address; another text
// field counts as the current name field. The two are remembered separately, so choosing a name
// leaves the current polylinker as it was.
void CVectorEntryDoc::OnSourceChanged(CCollaborator* source, long reason, void* info)
{
    if (reason == kBecameTarget) {
        const auto polylinker = std::find(fPolylinkers.begin(), fPolylinkers.end(), source);
        if (polylinker != fPolylinkers.end())
            fCurrentPolylinker = *polylinker;
        else if (auto* text = dynamic_cast<CDialogText*>(source))
            fCurrentText = text;
    }
    CDialogDirector::OnSourceChanged(source, reason, info);
}

// Reads the fields back through PolylinkerCodes, so the manager receives only codes that can be
// shown again. Names are cut to 255 bytes, and an empty field stores a row with no codes.
void CVectorEntryDoc::StoreRows()
{
    for (int row = 0; row < 5; ++row) {
        const std::string name = fNames[std::size_t(row)]->GetTextAsString().substr(0, 255);
        const std::vector<std::uint8_t> codes = PolylinkerCodes(fPolylinkers[std::size_t(row)]->GetTextAsString());
        fManager.SetVector(row, name, codes.data(), std::int32_t(codes.size()));
    }
}

// Stores before the base class acts, while the fields are sure to exist.
void CVectorEntryDoc::Deactivate()
{
    StoreSettings();
    StoreRows();
    CDialogDirector::Deactivate();
}

// The values are stored even if the base class then refuses to close. After it has agreed the
// fields may be gone, so the order matters.
bool CVectorEntryDoc::RequestClose(bool quitting)
{
    StoreSettings();
    StoreRows();
    return CDialogDirector::RequestClose(quitting);
}

// Commands with a case here end here, and the rest go to the base class. Failures in the file and
// library commands are reported to the user and do not leave this method.
void CVectorEntryDoc::HandleCommand(long command)
{
    switch (command) {
    case cmdOpenVectorSites: {
        const Path chosen = ChooseFileToOpen({VectorSitesFilter()}, Path());
        if (chosen.empty())
            return;
        try {
            fManager.ImportSitesFile(chosen.utf8(), kVectorSitesFileType);
        } catch (const std::exception& failure) {
            (void)ReportException(&failure, 4004, 11);
        }
        // Runs after a failed import as well, so the window shows what the manager holds now,
        // whether or not the import changed part of it.
        LoadSettings();
        LoadRows();
        return;
    }
    case cmdSaveVectorSites: {
        // The file is written from the manager, not from the fields, so what is on the screen has
        // to be stored first.
        StoreSettings();
        StoreRows();
        OSErr unusable = noErr;
        Path path = ChooseSaveFile({VectorSitesFilter()}, Path(), "Vector Sites.vct", &unusable);
        try {
            // A place the platform could not hand over (its folder missing) fails as the write would.
            if (unusable != noErr)
                throw CException(unusable);
            // Tested after the error, so a failed choice is reported, while an empty path without
            // an error just ends the command.
            if (path.empty())
                return;
            (void)fManager.SaveSitesFile(path.utf8());
        } catch (const std::exception& failure) {
            (void)ReportException(&failure, 4004, 12);
        }
        return;
    }
    case 10099: OpenHelpTopic("x_trim_vector"); return;
    case cmdFirstVectorLibraryButton:
    case cmdFirstVectorLibraryButton + 1:
    case cmdFirstVectorLibraryButton + 2:
    case cmdFirstVectorLibraryButton + 3:
    case cmdFirstVectorLibraryButton + 4: {
        // Makes the button's row current before the library dialog runs, because the sites dialog
        // it opens delivers to the current row through SetCurrentRow. The command's distance from
        // the first button's command is the row, so the first command + 2 is row 2.
        SetCurrentRowIndex(int(command - cmdFirstVectorLibraryButton));
        try {
            CVectorSelectionDialog library(dynamic_cast<CDirectorOwner*>(GetNextHandler()),
                                           CVectorSelectionDialog::kRowMode,
                                           GetWindow() ? GetWindow()->GetMacWindow() : nullptr);
            (void)library.Run();
        } catch (const std::exception& failure) {
            (void)ReportException(&failure, 4001, 3);
        }
        return;
    }
    case 11601:
    case 11602: return;
    default: CDialogDirector::HandleCommand(command);
    }
}

CVectorEntryDoc* GetVectorEntryWindow()
{
    return TheEntryWindow();
}

// A new window needs no registering here, since its constructor has already done it; the next call
// finds it and brings the same one forward. An exception from building the window passes to the
// caller.
CVectorEntryDoc* ShowVectorEntryWindow(CDirectorOwner* application)
{
    CVectorEntryDoc* window = TheEntryWindow();
    if (!window)
        window = new CVectorEntryDoc(application, TheVectorMgr());
    if (CWindow* shown = window->GetWindow()) {
        shown->Select();
        shown->Show();
    }
    return window;
}
