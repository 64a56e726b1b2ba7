#include "Main/Trimming/CVectorInsertDialog.h"

#include "Main/ContigModel/CAmbiguityMgr.h"
#include "Main/ContigModel/CursorAnimator.h"
#include "Main/Framework/CClipboard.h"
#include "Main/FileFormats/Formats/CodataFile.h"
#include "Main/Framework/CText.h"
#include "Main/Framework/CView.h"
#include "Main/UIExtensions/FileDialogs.h"
#include "Main/Trimming/CVectorEntryDoc.h"
#include "Main/UIExtensions/Alerts.h"
#include "Platform/MacMemory.h"
#include "Main/UIExtensions/FolderHelpers.h"
#include "Main/Preferences/CPreferenceMgr.h"
#include "Platform/Aliases.h"
#include "Main/Trimming/TrimColors.h"
#include "Platform/PascalStrings.h"
#include "Platform/UI/Controls.h"
#include "Platform/UI/Quickdraw.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr Rect kBounds{80, 80, 390, 620};
constexpr Rect kPaneRect{10, 10, 250, 530};
constexpr SInt16 kMonaco = 4;
constexpr SInt16 kSequenceBaseLines[3] = {30, 72, 114};
constexpr RGBColor kGreen{0, 0x8000, 0};

void InitButton(CButton& button, CView* enclosure, CBureaucrat* supervisor, const Rect& rect, const char* title,
                long command)
{
    Str255 pascal;
    StringToPascal(title, pascal);
    button.InitButton(enclosure, supervisor, SInt16(rect.right - rect.left), SInt16(rect.bottom - rect.top), rect.left,
                      rect.top, pascal, true, pushButProc);
    button.SetClickCommand(command);
}

void DrawLine(const std::string& text)
{
    DrawText(text.data(), 0, SInt16(std::min<std::size_t>(text.size(), 255)));
}

} // namespace

CVectorInsertionPane::CVectorInsertionPane(CView* enclosure, CBureaucrat* supervisor, const Rect& rect)
    : CPane(enclosure, supervisor, SInt16(rect.right - rect.left), SInt16(rect.bottom - rect.top), rect.left, rect.top,
            kSizeFixed, kSizeFixed)
{
    SetAcceptsClicks(true);
}

void CVectorInsertionPane::SetVector(const std::string& name, std::vector<VectorSite>* sites,
                                     const std::string& message, std::vector<std::uint8_t>* window)
{
    fSites = sites;
    fWindow = window;
    fName = name.substr(0, 255);
    SortSites(*fSites, fForward);
    fMessage = message;
    if (fSites->empty())
        fMessage += (fMessage.empty() ? "" : "\r") + std::string(VectorSiteTexts::kNoSitesShown);
}

std::int16_t CVectorInsertionPane::CutX(std::int32_t position, std::int16_t left, std::int16_t charWidth) const
{
    return std::int16_t(left - 1 + ((position - 1) % 70 + 1) * charWidth);
}

void CVectorInsertionPane::Draw(const Rect* area)
{
    if (area)
        EraseRect(area);
    if (!fWindow || !fSites || fWindow->size() < std::size_t(kVectorWindowLength))
        return;
    TextFont(kMonaco);
    TextSize(9);
    TextFace(normal);
    const SInt16 charWidth = std::max<SInt16>(CharWidth('m'), 1);
    LongRect frame;
    GetFrame(&frame);
    const auto left = std::int16_t((frame.right - frame.left - 70 * charWidth) / 2);

    std::vector<std::uint8_t> letters(fWindow->begin() + kVectorShownStart,
                                      fWindow->begin() + kVectorShownStart + kVectorShownLength);
    for (std::uint8_t& code : letters)
        code &= 0x3F;
    CAmbiguityMgr::Instance()->DecodeToLetters(letters.data(), std::int32_t(letters.size()), true, false);
    RGBForeColor(&kBlack);
    for (int line = 0; line < 3; ++line) {
        MoveTo(left, kSequenceBaseLines[line]);
        DrawText(letters.data(), SInt16(line * 70), 70);
    }

    for (std::size_t i = 0; i < fSites->size(); ++i) {
        VectorSite& site = (*fSites)[i];
        if (site.forwardCut < 0 || site.reverseCut < 0)
            continue;
        const std::int32_t p = std::clamp(site.CutIn(fForward), 1, kVectorShownLength);
        const int line = (p - 1) / 70;
        const std::int16_t x = CutX(p, left, charWidth);
        const bool above = i % 2 == 0;
        const SInt16 sequenceLine = kSequenceBaseLines[line];
        const SInt16 baseLine = SInt16(above ? sequenceLine - 12 : sequenceLine + 12);
        TextFace(site.selected ? bold : normal);
        RGBForeColor(site.selected ? &kGreen : &kBlue);
        const std::string& name = site.enzyme;
        const SInt16 width = TextWidth(name.data(), 0, SInt16(name.size()));
        const auto labelLeft = SInt16(x - width / 2);
        MoveTo(labelLeft, baseLine);
        DrawLine(name);
        PenSize(1, site.selected ? 2 : 1);
        MoveTo(labelLeft, SInt16(baseLine + 1));
        LineTo(SInt16(labelLeft + width), SInt16(baseLine + 1));
        PenSize(1, 1);
        // The stroke runs from the label's line (above) or top (below) to the cut, beside the letters.
        MoveTo(x, SInt16(above ? baseLine + 1 : baseLine - 10));
        LineTo(x, SInt16(above ? sequenceLine - 8 : sequenceLine + 2));
        site.label[0] = SInt16(baseLine - 10);
        site.label[1] = labelLeft;
        site.label[2] = baseLine;
        site.label[3] = SInt16(labelLeft + width);
        if (site.selected) {
            const Rect around{SInt16(site.label[0] - 2), SInt16(site.label[1] - 2), SInt16(site.label[2] + 2),
                              SInt16(site.label[3] + 2)};
            FrameRect(&around);
        }
        TextFace(normal);
    }

    // The vector as a circle, joined to both ends of the bases, its name beside it.
    RGBForeColor(&kBlack);
    const Rect outer{160, 240, 214, 294};
    const Rect inner{163, 243, 211, 291};
    FrameOval(&outer);
    FrameOval(&inner);
    MoveTo(267, 160);
    LineTo(left, SInt16(kSequenceBaseLines[2] + 4));
    MoveTo(267, 160);
    LineTo(SInt16(left + 70 * charWidth), SInt16(kSequenceBaseLines[2] + 4));
    RGBForeColor(&kGreen);
    MoveTo(SInt16(left - 23), kSequenceBaseLines[0]);
    DrawLine("5'");
    MoveTo(SInt16(left + 70 * charWidth + 15), kSequenceBaseLines[2]);
    DrawLine("3'");
    TextFont(0);
    TextSize(12);
    if (!fForward) {
        MoveTo(299, 167);
        DrawLine(VectorSiteTexts::kReversed);
    }
    MoveTo(299, 187);
    DrawLine(fName);

    // What the site search has to report, below the circle's left.
    RGBForeColor(&kBlack);
    TextFont(kMonaco);
    TextSize(9);
    SInt16 v = 170;
    std::size_t from = 0;
    while (from < fMessage.size() && v < frame.bottom - frame.top) {
        std::size_t end = fMessage.find('\r', from);
        if (end == std::string::npos)
            end = fMessage.size();
        // Short lines: the message area is 200 pixels wide.
        const std::size_t perLine = std::size_t(std::max(200 / charWidth, 1));
        for (std::size_t at = from; at < end && v < frame.bottom - frame.top; at += perLine, v = SInt16(v + 11)) {
            MoveTo(4, v);
            DrawLine(fMessage.substr(at, std::min(perLine, end - at)));
        }
        from = end + 1;
    }
}

void CVectorInsertionPane::HandleClick(Point drawingPoint, EventModifiers, UInt32)
{
    if (!fSites)
        return;
    for (VectorSite& site : *fSites) {
        if (drawingPoint.v >= site.label[0] && drawingPoint.v < site.label[2] && drawingPoint.h >= site.label[1]
            && drawingPoint.h < site.label[3]) {
            site.selected = !site.selected;
            InvalidateFrame();
            return;
        }
    }
}

void CVectorInsertionPane::HandleCommand(long command)
{
    if (!fSites || !fWindow)
        return;
    switch (command) {
    case cmdSelectAllSites:
    case cmdDeselectAllSites:
        for (VectorSite& site : *fSites)
            site.selected = command == cmdSelectAllSites;
        InvalidateFrame();
        return;
    case cmdCopyVectorPicture: {
        // The pane's frame as a picture on the emptied clipboard; a picture that cannot be made
        // copies nothing.
        CursorAnimator::Spin();
        LongRect frame;
        GetFrame(&frame);
        const Rect area{0, 0, SInt16(frame.bottom - frame.top), SInt16(frame.right - frame.left)};
        Prepare();
        PicHandle picture = CreatePicture(&area);
        CursorAnimator::ShowArrow();
        if (picture && gClipboard)
            gClipboard->PutScrapData(FOUR_CHAR_CODE("PICT"), reinterpret_cast<Handle>(picture));
        if (picture)
            KillPicture(picture);
        return;
    }
    case cmdFlipVector:
        fForward = !fForward;
        FlipVectorWindow(*fWindow);
        SortSites(*fSites, fForward);
        InvalidateFrame();
        return;
    default: return;
    }
}

VectorPolylinker CVectorInsertionPane::MakePolylinker() const
{
    return ::MakePolylinker(fWindow->data() + kVectorShownStart, *fSites, fForward, fName);
}

CVectorInsertDialog::Dlg::Dlg(CDirector* controller)
    : Dialog(controller, kBounds, "Vector Insertion Sites"), pane(GetContents(), this, kPaneRect),
      cancel(GetContents(), this, Rect{270, 350, 290, 430}), ok(GetContents(), this, Rect{270, 440, 290, 520}, "OK")
{
    InitButton(flip, GetContents(), this, Rect{270, 10, 290, 90}, "Flip", cmdFlipVector);
    InitButton(selectAll, GetContents(), this, Rect{270, 100, 290, 180}, "Select All", cmdSelectAllSites);
    InitButton(deselectAll, GetContents(), this, Rect{270, 190, 290, 290}, "Deselect All", cmdDeselectAllSites);
}

CVectorInsertDialog::CVectorInsertDialog(CDirectorOwner* supervisor, const std::string& name,
                                         std::vector<VectorSite> sites, const std::string& message,
                                         std::vector<std::uint8_t> window)
    : DialogController(supervisor), fSites(std::move(sites)), fWindow(std::move(window)), dlg(this)
{
    fWindow.resize(std::size_t(kVectorWindowLength), 0);
    SetWindow(&dlg);
    dlg.pane.SetVector(name, &fSites, message, &fWindow);
}

void CVectorInsertDialog::HandleCommand(long command)
{
    switch (command) {
    case cmdFlipVector:
    case cmdSelectAllSites:
    case cmdDeselectAllSites: dlg.pane.HandleCommand(command); return;
    case kCommandOK:
        if (std::none_of(fSites.begin(), fSites.end(), [](const VectorSite& site) { return site.selected; })) {
            ShowMessageAlertString(VectorSiteTexts::kChooseASite);
            return;
        }
        fResult = dlg.pane.MakePolylinker();
        if (CVectorEntryDoc* entry = GetVectorEntryWindow())
            entry->SetCurrentRow(fResult.name, fResult.codes);
        break;
    default: break;
    }
    DialogController::HandleCommand(command);
}

EnzymeCutFinder& VectorEnzymeFinder()
{
    static EnzymeCutFinder finder;
    return finder;
}

std::string& RememberedVectorLibrary()
{
    static std::string path;
    return path;
}

void StoreVectorLibraryAlias(const std::string& path)
{
    CPreferenceMgr* preferences = ThePreferenceManager();
    FSSpec spec{};
    if (!preferences || FSSpecFromPOSIXPath(path, &spec) != noErr)
        return;
    AliasHandle alias = nullptr;
    if (NewAliasIfAvailable(nullptr, &spec, &alias) != noErr || !alias)
        return;
    (void)preferences->WritePreferenceResource(CPreferenceMgr::kVectorLibraryAliasType, CPreferenceMgr::kVectorLibraryAliasId,
                                               reinterpret_cast<Handle>(alias));
    DisposeHandle(reinterpret_cast<Handle>(alias));
}

std::string StoredVectorLibrary()
{
    CPreferenceMgr* preferences = ThePreferenceManager();
    Handle alias = nullptr;
    if (!preferences ||
        preferences->ReadPreferenceResource(CPreferenceMgr::kVectorLibraryAliasType, CPreferenceMgr::kVectorLibraryAliasId, &alias) != noErr ||
        !alias)
        return {};
    FSSpec target{};
    bool updated = false;
    std::string path;
    if (ResolveAliasRecord(false, true, alias, &target, &updated) != noErr || FSSpecToPOSIXPath(&target, &path) != noErr)
        path.clear();
    DisposeHandle(alias);
    // A record that had to be brought up to date is kept in its new form.
    if (updated && !path.empty())
        StoreVectorLibraryAlias(path);
    return path;
}

namespace {
constexpr SInt16 kNameRowHeight = 14;
constexpr Rect kSelectionBounds{80, 120, 400, 470};
constexpr Rect kListRect{30, 10, 270, 340};
} // namespace

CVectorNameList::CVectorNameList(CView* enclosure, CBureaucrat* supervisor, const Rect& rect)
    : CPane(enclosure, supervisor, SInt16(rect.right - rect.left), SInt16(rect.bottom - rect.top), rect.left, rect.top,
            kSizeFixed, kSizeFixed)
{
    SetAcceptsClicks(true);
}

void CVectorNameList::Draw(const Rect* area)
{
    if (area)
        EraseRect(area);
    LongRect frame;
    GetFrame(&frame);
    const Rect border{0, 0, SInt16(frame.bottom - frame.top), SInt16(frame.right - frame.left)};
    RGBForeColor(&kBlack);
    FrameRect(&border);
    TextFont(kMonaco);
    TextSize(9);
    for (std::size_t row = 0; row < names.size(); ++row) {
        const auto top = SInt16(2 + row * kNameRowHeight);
        if (top + kNameRowHeight > border.bottom)
            break;
        if (int(row) == selected) {
            const Rect band{top, 2, SInt16(top + kNameRowHeight), SInt16(border.right - 2)};
            RGBForeColor(&kBlue);
            FrameRect(&band);
            TextFace(bold);
        }
        MoveTo(6, SInt16(top + 10));
        DrawLine(names[row]);
        RGBForeColor(&kBlack);
        TextFace(normal);
    }
}

void CVectorNameList::HandleClick(Point drawingPoint, EventModifiers, UInt32)
{
    const int row = (drawingPoint.v - 2) / kNameRowHeight;
    if (drawingPoint.v < 2 || row >= int(names.size()))
        return;
    selected = row;
    InvalidateFrame();
    if (gClickCount >= 2)
        if (CBureaucrat* next = GetNextHandler())
            next->HandleCommand(kCommandOK);
}

CVectorSelectionDialog::Dlg::Dlg(CDirector* controller)
    : Dialog(controller, kSelectionBounds, "Vector Library"), list(GetContents(), this, kListRect),
      cancel(GetContents(), this, Rect{285, 170, 305, 250}), ok(GetContents(), this, Rect{285, 260, 305, 340}, "OK")
{
    library.InitStaticText(GetContents(), this, 330, 16, 10, 8, kSizeFixed, kSizeFixed, -1);
    InitButton(choose, GetContents(), this, Rect{285, 10, 305, 130}, "Choose Library...", cmdChooseVectorLibrary);
}

CVectorSelectionDialog::CVectorSelectionDialog(CDirectorOwner* supervisor, Mode mode)
    : DialogController(supervisor), dlg(this), fMode(mode)
{
    SetWindow(&dlg);
}

CVectorSelectionDialog::~CVectorSelectionDialog() = default;

std::string CVectorSelectionDialog::ErrorText(int error)
{
    switch (error) {
    case 1: return "The file is not a vector library that can be read.";
    case 2: return "The vector library holds no entries.";
    case 3: return "The entry has no sequence, or one shorter than 250 bases.";
    case 4: return "The entry has no POLYLINKER list.";
    default: return "The vector could not be used.";
    }
}

std::int32_t CVectorSelectionDialog::OpenLibrary(const std::string& path, bool alert)
{
    fLibrary = std::make_unique<CCodataFile>(path);
    dlg.list.names.clear();
    dlg.list.selected = -1;
    if (!fLibrary->BuildIndex(true)) {
        if (alert)
            ShowMessageAlertString(ErrorText(1));
    } else {
        for (std::int32_t index = 1; index <= fLibrary->GetEntryCount(); ++index) {
            std::string name;
            if (!fLibrary->GetEntryName(index, name))
                continue;
            // The name field is padded with blanks on either side.
            const std::size_t first = name.find_first_not_of(' ');
            name = first == std::string::npos ? std::string() : name.substr(first, name.find_last_not_of(' ') - first + 1);
            dlg.list.names.push_back(name);
        }
    }
    const std::string shown = path.substr(path.find_last_of('/') == std::string::npos ? 0 : path.find_last_of('/') + 1);
    dlg.library.SetTextPtr(shown.data(), long(shown.size()));
    dlg.list.InvalidateFrame();
    return std::int32_t(dlg.list.names.size());
}

bool CVectorSelectionDialog::ChooseLibraryFile()
{
    const Path chosen = ChooseFileToOpen({FileTypeFilter("Text", {"txt"}, {FOUR_CHAR_CODE("TEXT")})}, Path());
    if (chosen.empty())
        return false;
    if (OpenLibrary(chosen.utf8(), true) > 0) {
        RememberedVectorLibrary() = chosen.utf8();
        StoreVectorLibraryAlias(chosen.utf8());
    }
    return true;
}

long CVectorSelectionDialog::Run()
{
    // This session's library, else the one the preferences name from an earlier session.
    std::string remembered = RememberedVectorLibrary();
    if (remembered.empty())
        remembered = StoredVectorLibrary();
    if (remembered.empty() || OpenLibrary(remembered, false) == 0)
        if (!ChooseLibraryFile())
            return kCommandCancel;
    return RunModal(kCommandOK);
}

int CVectorSelectionDialog::LoadVector(std::int32_t index)
{
    if (!fLibrary || fLibrary->GetEntryCount() == 0)
        return 2;
    const std::optional<std::string> entry = fLibrary->LoadEntry(index);
    if (!entry)
        return 3;
    const std::optional<std::vector<std::uint8_t>> sequence = fLibrary->ExtractSequence(*entry);
    if (fMode == kImportMode) {
        fSequence = sequence.value_or(std::vector<std::uint8_t>{});
        return 0;
    }
    fPrepared = PrepareVector(sequence, fLibrary->ExtractPolylinker(*entry), VectorEnzymeFinder());
    return fPrepared.error;
}

void CVectorSelectionDialog::HandleCommand(long command)
{
    if (command == cmdChooseVectorLibrary) {
        (void)ChooseLibraryFile();
        return;
    }
    if (command != kCommandOK) {
        DialogController::HandleCommand(command);
        return;
    }
    const int row = dlg.list.selected;
    if (row < 0 || row >= int(dlg.list.names.size()))
        return;
    fName = dlg.list.names[std::size_t(row)];
    fName.erase(fName.find_last_not_of(' ') + 1);
    if (const int error = LoadVector(row + 1); error != 0) {
        ShowMessageAlertString(ErrorText(error));
        return;
    }
    if (fMode == kRowMode) {
        try {
            CVectorInsertDialog sites(dynamic_cast<CDirectorOwner*>(GetNextHandler()), fName,
                                      fPrepared.sites, fPrepared.message, fPrepared.window);
            if (sites.RunModal(kCommandOK) != kCommandOK)
                return;
        } catch (const std::exception& failure) {
            (void)ReportException(&failure, 4001, 2);
            return;
        }
    }
    DialogController::HandleCommand(kCommandOK);
}
