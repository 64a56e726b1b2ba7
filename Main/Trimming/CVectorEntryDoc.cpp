// The vector entry window (see the header).
#include "Main/Trimming/CVectorEntryDoc.h"

#include "Main/ContigModel/CAmbiguityMgr.h"
#include "Main/Framework/CDialogText.h"
#include "Main/Framework/CWindow.h"
#include "Main/ObjectStore/CException.h"
#include "Main/Reports/HelpTopics.h"
#include "Main/Trimming/CVectorInsertDialog.h"
#include "Main/Trimming/CVectorMgr.h"
#include "Main/Trimming/VectorScreen.h"
#include "Main/UIExtensions/Alerts.h"
#include "Main/UIExtensions/FileDialogs.h"
#include "Main/UIExtensions/ValueControls.h"
#include "Main/UIExtensions/WindowPlacement.h"
#include "Platform/PascalStrings.h"
#include "Platform/UI/Controls.h"

#include <algorithm>
#include <cctype>
#include <exception>

namespace {

constexpr char kSiteBullet = char(0xA5);
constexpr SInt16 kFirstSettingsItem = 7, kFirstArrowsItem = 12, kFirstNameItem = 20, kFirstPolylinkerItem = 25;
// The settings' ranges, in the manager's order.
constexpr std::int32_t kSettingsMinimum[5] = {1, 50, 5, 0, 0};
constexpr std::int32_t kSettingsMaximum[5] = {8, 100, 20, 99, 99};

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

std::string PolylinkerText(const std::uint8_t* codes, std::int32_t count)
{
    std::vector<std::uint8_t> letters(codes, codes + std::max(count, 0));
    CAmbiguityMgr::Instance()->DecodeToLetters(letters.data(), std::int32_t(letters.size()), true, false);
    std::string text;
    for (std::int32_t index = 0; index < count; ++index)
        text += codes[index] == 0 ? kSiteBullet : char(letters[std::size_t(index)]);
    return text;
}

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
        if (!std::isalpha(static_cast<unsigned char>(c)))
            continue;
        std::uint8_t code = std::uint8_t(std::toupper(static_cast<unsigned char>(c)));
        if (CAmbiguityMgr::Instance()->EncodeLetters(&code, 1) && code != 0)
            codes.push_back(code);
    }
    return codes;
}

CDLOGVectorEntry::CDLOGVectorEntry(SInt16 id, CDirector* supervisor)
{
    InitDLOGDialog(id, supervisor);
}

CPane* CDLOGVectorEntry::CreateUserItem(const Rect* rect, CView* enclosure)
{
    const SInt16 item = GetCurrentItem();
    if (item < kFirstArrowsItem || item >= kFirstArrowsItem + 5)
        return CDLOGDialog::CreateUserItem(rect, enclosure);
    std::int32_t h = 0, v = 0;
    placeIn(enclosure, rect, &h, &v);
    const SInt16 width = SInt16(rect->right - rect->left), height = SInt16(rect->bottom - rect->top);
    auto* arrows = new CLittleArrows(enclosure, this, width, height, h, v, kSizeFixed, kSizeFixed);
    static const unsigned char kTitle[] = "\x06" "Arrows";
    arrows->InitLittleArrows(width, height, h, v, kTitle, 10, 0, 100);
    return arrows;
}

CVectorEntryDoc::CVectorEntryDoc(CDirectorOwner* application, CVectorMgr& manager)
    : CDialogDirector(application), fManager(manager)
{
    PositionDialogResource(FOUR_CHAR_CODE("DLOG"), kVectorEntryDialogID, nullptr, 2);
    auto* dialog = new CDLOGVectorEntry(kVectorEntryDialogID, this);
    window_ = dialog;
    bool complete = true;
    for (int index = 0; index < 5; ++index) {
        fSettings[std::size_t(index)] = dynamic_cast<CIntegerText*>(dialog->FindSubviewByID(kFirstSettingsItem + index));
        fNames[std::size_t(index)] = dynamic_cast<CDialogText*>(dialog->FindSubviewByID(kFirstNameItem + index));
        fPolylinkers[std::size_t(index)] = dynamic_cast<CDialogText*>(dialog->FindSubviewByID(kFirstPolylinkerItem + index));
        auto* arrows = dynamic_cast<CLittleArrows*>(dialog->FindSubviewByID(kFirstArrowsItem + index));
        complete = complete && fSettings[std::size_t(index)] && fNames[std::size_t(index)] &&
                   fPolylinkers[std::size_t(index)] && arrows;
        if (!complete)
            break;
        // The settings change only through their arrows.
        fSettings[std::size_t(index)]->SetEditingMode(false, false, false);
        fSettings[std::size_t(index)]->SetRange(kSettingsMinimum[index], kSettingsMaximum[index]);
        arrows->SetMinValue(short(kSettingsMinimum[index]));
        arrows->SetMaxValue(short(kSettingsMaximum[index]));
        fPolylinkers[std::size_t(index)]->SetConstraints(false, std::int32_t(kPolylinkerLimit));
    }
    if (!complete) {
        delete window_;
        window_ = nullptr;
        throw CException(-108);
    }
    // Each row's library button sits under the row's labels, left of its polylinker field.
    for (int row = 0; row < 5; ++row) {
        CDialogText* name = fNames[std::size_t(row)];
        LongRect frame;
        name->GetFrame(&frame);
        name->FrameToEnclosureRect(&frame);
        auto* button = new CButton;
        Str255 title;
        StringToPascal("Library...", title);
        button->InitButton(name->GetEnclosure(), this, 76, 16, std::max<std::int32_t>(frame.left - 84, 0), frame.top + 44,
                           title, true, pushButProc);
        button->SetClickCommand(cmdFirstVectorLibraryButton + row);
    }
    LoadSettings();
    for (int index = 0; index < 5; ++index)
        if (auto* arrows = dynamic_cast<CLittleArrows*>(dialog->FindSubviewByID(kFirstArrowsItem + index)))
            arrows->SetLinkedIntegerText(fSettings[std::size_t(index)]);
    LoadRows();
    SetRememberedTarget(fNames[0]);
    TheEntryWindow() = this;
}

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

void CVectorEntryDoc::LoadRows()
{
    for (int row = 0; row < 5; ++row) {
        const VectorEntry& entry = fManager.GetVector(row);
        fNames[std::size_t(row)]->SetTextPtr(entry.name.data(), long(entry.name.size()));
        const std::string text = PolylinkerText(entry.polylinker.data(), entry.length);
        fPolylinkers[std::size_t(row)]->SetTextPtr(text.data(), long(text.size()));
    }
}

void CVectorEntryDoc::SetCurrentRow(const std::string& name, const std::vector<std::uint8_t>& codes)
{
    const auto row = std::size_t(fCurrentRow);
    fNames[row]->SetTextPtr(name.data(), long(name.size()));
    const auto count = std::int32_t(std::min(codes.size(), kPolylinkerLimit));
    const std::string text = PolylinkerText(codes.data(), count);
    fPolylinkers[row]->SetTextPtr(text.data(), long(text.size()));
}

void CVectorEntryDoc::StoreRows()
{
    for (int row = 0; row < 5; ++row) {
        const std::string name = fNames[std::size_t(row)]->GetTextAsString().substr(0, 255);
        const std::vector<std::uint8_t> codes = PolylinkerCodes(fPolylinkers[std::size_t(row)]->GetTextAsString());
        fManager.SetVector(row, name, codes.data(), std::int32_t(codes.size()));
    }
}

void CVectorEntryDoc::Deactivate()
{
    StoreSettings();
    StoreRows();
    CDialogDirector::Deactivate();
}

bool CVectorEntryDoc::RequestClose(bool quitting)
{
    StoreSettings();
    StoreRows();
    return CDialogDirector::RequestClose(quitting);
}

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
        LoadSettings();
        LoadRows();
        return;
    }
    case cmdSaveVectorSites: {
        StoreSettings();
        StoreRows();
        Path path = ChooseSaveFile({VectorSitesFilter()}, Path(), "Vector Sites.vct");
        if (path.empty())
            return;
        try {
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
        SetCurrentRowIndex(int(command - cmdFirstVectorLibraryButton));
        try {
            CVectorSelectionDialog library(dynamic_cast<CDirectorOwner*>(GetNextHandler()),
                                           CVectorSelectionDialog::kRowMode);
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
