/*
 * Takes the user from a vector library to a finished polylinker in two modal dialogs. The
 * selection dialog opens a library file, lists its entries and loads the chosen one; in row mode
 * it then runs the insert dialog on the prepared bases and sites. There a pane draws the sites and
 * lets the user flip the vector and select sites, working directly on the dialog's own lists. On
 * OK the selected sites become a polylinker, which goes to the entry window's current row if that
 * window is open. The library's path is remembered for the session and, as an alias, in the
 * preferences.
 */
#include "Main/Trimming/CVectorInsertDialog.h"

#include "Main/ContigModel/CAmbiguityMgr.h"
#include "Main/ContigModel/CursorAnimator.h"
#include "Main/Framework/CBartender.h"
#include "Main/Framework/CClipboard.h"
#include "Main/FileFormats/Formats/CodataFile.h"
#include "Main/Framework/CPanorama.h"
#include "Main/Framework/CText.h"
#include "Main/ObjectStore/CException.h"
#include "Main/UIExtensions/MenuBarAndGroups.h"
#include "Main/Framework/CPaneBorder.h"
#include "Main/UIExtensions/WindowPlacement.h"
#include "Platform/Resources.h"
#include "Platform/UI/Dialogs.h"
#include "Platform/UI/Windows.h"
#include "Main/Framework/CView.h"
#include "Main/UIExtensions/FileDialogs.h"
#include "Main/Trimming/CVectorEntryDoc.h"
#include "Main/UIExtensions/Alerts.h"
#include "Platform/MacMemory.h"
#include "Main/UIExtensions/FolderHelpers.h"
#include "Main/Preferences/CPreferenceMgr.h"
#include "Main/Preferences/LegacyPreferences.h"
#include "Platform/Aliases.h"
#include "Main/Trimming/TrimColors.h"
#include "Platform/PascalStrings.h"
#include "Platform/UI/Controls.h"
#include "Platform/UI/Quickdraw.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr SInt16 kMonaco = 4;
constexpr std::int16_t kPlaceBelowParent = 5;
constexpr SInt16 kVectorLibraryTexts = 2020;
constexpr SInt16 kNoSitesText = 6, kChooseASiteText = 9, kReversedText = 18;
constexpr SInt16 kChooseASiteAlert = 1000;

// An item of the vector library's texts ('STR#' 2020), or the given words where it is missing.
std::string VectorLibraryText(SInt16 index, const char* fallback)
{
    // Cleared first, so a string that cannot be read has length 0 and the fallback is used.
    Str255 text{};
    GetIndString(text, kVectorLibraryTexts, index);
    return text[0] ? std::string(reinterpret_cast<const char*>(text + 1), text[0]) : std::string(fallback);
}
// The lines are 42 pixels apart to leave room for labels on both sides. A label below the first
// line has its baseline at 42, and one above the second line reaches from 50 to 60, so they do not
// meet.
constexpr SInt16 kSequenceBaseLines[3] = {30, 72, 114};
constexpr RGBColor kGreen{0, 0x8000, 0};

// Draws from the pen's position in the current font, and at most the first 255 bytes.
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

// The pane keeps pointers to the caller's two lists, not copies, so both must outlive it. Sorting,
// selecting and flipping therefore change the lists the dialog itself reads on OK.
void CVectorInsertionPane::SetVector(const std::string& name, std::vector<VectorSite>* sites,
                                     const std::string& message, std::vector<std::uint8_t>* window)
{
    fSites = sites;
    fWindow = window;
    fName = name.substr(0, 255);
    SortSites(*fSites, fForward);
    fMessage = message;
    // The notice that there are no sites goes on a line of its own after an earlier message; Draw
    // breaks lines at the carriage return.
    if (fSites->empty())
        fMessage += (fMessage.empty() ? "" : "\r") + VectorLibraryText(kNoSitesText, VectorSiteTexts::kNoSitesShown);
}

// Positions count from 1, and a cut falls on the last pixel of its base's cell, that is, behind
// the base. With left 30 and letters 6 wide, position 1 gives 35, position 70 gives 449, and
// position 71 gives 35 again, on the next line.
std::int16_t CVectorInsertionPane::CutX(std::int32_t position, std::int16_t left, std::int16_t charWidth) const
{
    return std::int16_t(left - 1 + ((position - 1) % 70 + 1) * charWidth);
}

// Besides painting, this records where each label stands, which HandleClick relies on. Without a
// vector, or with a window shorter than the full length, the area is only erased.
void CVectorInsertionPane::Draw(const Rect* area)
{
    if (area)
        EraseRect(area);
    if (!fWindow || !fSites || fWindow->size() < std::size_t(kVectorWindowLength))
        return;
    TextFont(kMonaco);
    TextSize(9);
    TextFace(normal);
    // At least 1, because the message's line length is found by dividing by it further down.
    const SInt16 charWidth = std::max<SInt16>(CharWidth('m'), 1);
    LongRect frame;
    GetFrame(&frame);
    // Centres a line of 70 letters: a frame 480 pixels wide with letters of 6 leaves 60, so the
    // text starts at 30.
    const auto left = std::int16_t((frame.right - frame.left - 70 * charWidth) / 2);

    std::vector<std::uint8_t> letters(fWindow->begin() + kVectorShownStart,
                                      fWindow->begin() + kVectorShownStart + kVectorShownLength);
    // Only the low six bits are decoded. The masking is done on a copy, so the bits above them
    // stay in the window's codes.
    for (std::uint8_t& code : letters)
        code &= 0x3F;
    CAmbiguityMgr::Instance()->DecodeToLetters(letters.data(), std::int32_t(letters.size()), true, false);
    RGBForeColor(&kBlack);
    // Each letter in its own cell of the width of "m": the cuts are placed by that width, and a
    // run drawn at the pen advances by the screen font's own (fractional) widths, which left the
    // labels standing over other bases than their cuts.
    for (int line = 0; line < 3; ++line)
        for (int column = 0; column < 70; ++column) {
            MoveTo(SInt16(left + column * charWidth), kSequenceBaseLines[line]);
            DrawText(letters.data(), SInt16(line * 70 + column), 1);
        }

    for (std::size_t i = 0; i < fSites->size(); ++i) {
        VectorSite& site = (*fSites)[i];
        if (site.forwardCut < 0 || site.reverseCut < 0)
            continue;
        // A cut outside the shown bases is drawn at the first or last of them. Position 141 gives
        // line (141 - 1) / 70 = 2, the third line, at its first base.
        const std::int32_t p = std::clamp(site.CutIn(fForward), 1, kVectorShownLength);
        const int line = (p - 1) / 70;
        const std::int16_t x = CutX(p, left, charWidth);
        // Labels alternate above and below in the sorted order, which keeps the names of
        // neighbouring sites apart.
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
        // Stored as top, left, bottom, right in the pane's coordinates. These follow the current
        // direction, so each Draw renews them after a flip.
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
    // The inner oval is 3 pixels inside the outer one. The outer spans 240 to 294, so its top
    // centre is at (240 + 294) / 2 = 267 and 160, where the two joining lines start.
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
        DrawLine(VectorLibraryText(kReversedText, VectorSiteTexts::kReversed));
    }
    MoveTo(299, 187);
    DrawLine(fName);

    // What the site search has to report, below the circle's left.
    RGBForeColor(&kBlack);
    TextFont(kMonaco);
    TextSize(9);
    SInt16 v = 170;
    std::size_t from = 0;
    // Each pass takes the text up to the next carriage return or the end, and drawing stops once
    // the pane's bottom is reached.
    while (from < fMessage.size() && v < frame.bottom - frame.top) {
        std::size_t end = fMessage.find('\r', from);
        if (end == std::string::npos)
            end = fMessage.size();
        // Short lines: the message area is 200 pixels wide.
        const std::size_t perLine = std::size_t(std::max(200 / charWidth, 1));
        // Longer lines are cut by count, not at words: with letters 6 wide, 200 / 6 = 33 fit, so
        // 80 characters become 33, 33 and 14, each 11 pixels lower. An empty line takes no height.
        for (std::size_t at = from; at < end && v < frame.bottom - frame.top; at += perLine, v = SInt16(v + 11)) {
            MoveTo(4, v);
            DrawLine(fMessage.substr(at, std::min(perLine, end - at)));
        }
        from = end + 1;
    }
}

// Tests the rectangles the last Draw recorded, so what counts is what the user sees. Where labels
// overlap, the first site in the list takes the click and the search ends there.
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

// Changes the lists the dialog shares with the pane, then asks for a redraw where the view has
// changed. Commands it does not know are ignored and not passed on, so the dialog sends just those
// meant for the pane.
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
        // The picture starts at the origin whatever the frame's own position: a frame from 20 to
        // 320 down and 10 to 510 across gives the area 0, 0, 300, 500.
        LongRect frame;
        GetFrame(&frame);
        const Rect area{0, 0, SInt16(frame.bottom - frame.top), SInt16(frame.right - frame.left)};
        Prepare();
        PicHandle picture = CreatePicture(&area);
        CursorAnimator::ShowArrow();
        if (picture && gClipboard)
            gClipboard->PutScrapData(FOUR_CHAR_CODE("PICT"), reinterpret_cast<Handle>(picture));
        // Disposed of even when there is no clipboard to put it on, so the handle is not leaked.
        if (picture)
            KillPicture(picture);
        return;
    }
    case cmdFlipVector:
        // The direction changes before the sorting, which orders the sites by their cuts in the
        // new direction. Bases, order and direction must change together, or the cuts would be
        // drawn at the wrong bases.
        fForward = !fForward;
        FlipVectorWindow(*fWindow);
        SortSites(*fSites, fForward);
        InvalidateFrame();
        return;
    default: return;
    }
}

// Needs SetVector to have run, since both lists are used without a test. The leading :: picks the
// free function; without it the name would mean this method.
VectorPolylinker CVectorInsertionPane::MakePolylinker() const
{
    return ::MakePolylinker(fWindow->data() + kVectorShownStart, *fSites, fForward, fName);
}

CDLOGVectorInsert::CDLOGVectorInsert(CDirector* supervisor)
{
    InitDLOGDialog(kDialogID, supervisor);
}

// Called while the constructor builds the items. The tools and the pane are kept in fTools and
// fPane, where the dialog's director looks for them afterwards.
CPane* CDLOGVectorInsert::CreateUserItem(const Rect* rect, CView* enclosure)
{
    const SInt16 item = GetCurrentItem();
    std::int32_t h = 0, v = 0;
    placeIn(enclosure, rect, &h, &v);
    const SInt16 width = SInt16(rect->right - rect->left), height = SInt16(rect->bottom - rect->top);
    switch (item) {
    case kToolsItem: {
        auto* holder = new CPane(enclosure, this, width, height, h, v, kSizeFixed, kSizeFixed);
        fTools = new CButtonGroupPane;
        fTools->InitButtonGroup(holder, GetContents(), 2, false, false, -1,
                                {{0, 2581, std::int16_t(cmdFlipVector), 3302, "Shows the other strand."},
                                 {0, 2582, std::int16_t(cmdSelectAllSites), 0, "Chooses every site."},
                                 {0, 2583, std::int16_t(cmdDeselectAllSites), 0, "Drops every site."}});
        return holder;
    }
    case kPaneItem:
        // The pane's constructor takes a Rect in the order top, left, bottom, right, so v comes
        // before h here.
        fPane = new CVectorInsertionPane(enclosure, this,
                                         Rect{SInt16(v), SInt16(h), SInt16(v + height), SInt16(h + width)});
        return fPane;
    default: return CDLOGDialog::CreateUserItem(rect, enclosure);
    }
}

// The sites and bases are taken over by value and belong to this dialog. They are moved in before
// the pane gets pointers to them.
CVectorInsertDialog::CVectorInsertDialog(CDirectorOwner* supervisor, const std::string& name,
                                         std::vector<VectorSite> sites, const std::string& message,
                                         std::vector<std::uint8_t> window, WindowPtr parent)
    : CDialogDirector(supervisor), fSites(std::move(sites)), fWindow(std::move(window))
{
    // Brings the bases to exactly the length the pane requires, since Draw shows nothing for less:
    // missing ones are filled with 0 and surplus ones cut off.
    fWindow.resize(std::size_t(kVectorWindowLength), 0);
    PositionDialogResource(FOUR_CHAR_CODE("DLOG"), CDLOGVectorInsert::kDialogID, parent ? parent : FrontWindow(),
                           kPlaceBelowParent);
    auto* dialog = new CDLOGVectorInsert(this);
    window_ = dialog;
    fPane = dialog->GetPane();
    if (!fPane || !dialog->GetTools() || !dialog->FindButton(kCommandOK)) {
        delete window_;
        window_ = nullptr;
        throw CException(-192);
    }
    fPane->SetVector(name, &fSites, message, &fWindow);
}

// Pane commands are handed over and end there. OK goes on to the base class only with at least one
// site selected; otherwise the alert appears and the dialog stays open with its state unchanged.
void CVectorInsertDialog::HandleCommand(long command)
{
    switch (command) {
    case cmdFlipVector:
    case cmdSelectAllSites:
    case cmdDeselectAllSites:
    case cmdCopyVectorPicture: fPane->HandleCommand(command); return;
    case kCommandOK:
        if (std::none_of(fSites.begin(), fSites.end(), [](const VectorSite& site) { return site.selected; })) {
            (void)ShowParamAlertNearWindow(VectorLibraryText(kChooseASiteText, VectorSiteTexts::kChooseASite),
                                           kChooseASiteAlert, window_ ? window_->GetMacWindow() : nullptr);
            return;
        }
        // Kept in fResult in any case, so the polylinker is made even when no entry window is open
        // to receive it.
        fResult = fPane->MakePolylinker();
        if (CVectorEntryDoc* entry = GetVectorEntryWindow())
            entry->SetCurrentRow(fResult.name, fResult.codes);
        break;
    default: break;
    }
    CDialogDirector::HandleCommand(command);
}

void CVectorInsertDialog::EnableCommands()
{
    CDialogDirector::EnableCommands();
    if (gBartender)
        for (long command : {cmdCopyVectorPicture, cmdSelectAllSites, cmdDeselectAllSites})
            gBartender->EnableCommand(command);
}

// One finder serves the whole process and is made at the first call, so every vector loaded later
// uses the same object.
EnzymeCutFinder& VectorEnzymeFinder()
{
    static EnzymeCutFinder finder;
    return finder;
}

// Empty until a library with at least one entry has been chosen in this session. ChooseLibraryFile
// writes through the returned reference.
std::string& RememberedVectorLibrary()
{
    static std::string path;
    return path;
}

// Does nothing, without telling the user, if there is no preference manager or no alias can be
// made for the path; the record stored earlier then stays in place.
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

// Any failure gives an empty path, which RunModal takes to mean that there is no stored library.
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
    // The old record is released before the new one is written; from here on only the path is
    // needed.
    DisposeHandle(alias);
    // A record that had to be brought up to date is kept in its new form.
    if (updated && !path.empty())
        StoreVectorLibraryAlias(path);
    return path;
}

namespace {

constexpr std::int16_t kPlaceOverParent = 4;
constexpr SInt16 kGeneva = 3;
constexpr SInt16 kHintFont = 20;
constexpr SInt16 kHintText = 3006;

// Removes blanks only, not tabs or other spacing. In two blanks, ABC and one blank, the first kept
// position is 2 and the last is 4, so 4 - 2 + 1 = 3 characters remain. Text made only of blanks
// becomes empty.
std::string Trimmed(const std::string& text)
{
    const std::size_t first = text.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::string IndexedText(SInt16 list, SInt16 index)
{
    Str255 text{};
    GetIndString(text, list, index);
    return std::string(reinterpret_cast<const char*>(text + 1), text[0]);
}

} // namespace

// Table rows count from 0 and array items from 1, hence the + 1. An item is a Pascal string, of
// which only the length byte and the characters in use are copied; a row without an item gives an
// empty text.
void CVectorTable::GetCellText(Cell cell, SInt16, Str255 text)
{
    text[0] = 0;
    CArray* names = GetArray();
    if (!names || cell.v < 0 || cell.v >= names->GetCount())
        return;
    unsigned char element[kElementSize]{};
    names->ReadItem(element, cell.v + 1);
    std::memcpy(text, element, std::size_t(std::min<int>(element[0], kElementSize - 1)) + 1);
}

// The font is set before InitDLOGDialog, because that call creates the static text items.
CDLOGVectorSelection::CDLOGVectorSelection(CDirector* supervisor)
{
    SetStaticTextFont(kGeneva, 9);
    InitDLOGDialog(kDialogID, supervisor);
}

CPane* CDLOGVectorSelection::CreateUserItem(const Rect* rect, CView* enclosure)
{
    const SInt16 item = GetCurrentItem();
    std::int32_t h = 0, v = 0;
    placeIn(enclosure, rect, &h, &v);
    const SInt16 width = SInt16(rect->right - rect->left), height = SInt16(rect->bottom - rect->top);
    switch (item) {
    case kTableItem: {
        auto* scroller = new CScrollPane(enclosure, this, width, height, h, v, kSizeFixed, kSizeFixed, false, true, false);
        fTable = new CVectorTable;
        fTable->InitArrayPane(scroller, this, SInt16(width - 16), height, 0, 0, kSizeFixed, kSizeFixed);
        fTable->SetSelectionFlags(kTableOneCellOnly);
        // A double click sends the same command as the OK button, so both go through the checks in
        // HandleCommand.
        fTable->SetDoubleClickCommand(kCommandOK);
        fTable->SetColumnWidth(0, SInt16(width - 16));
        scroller->SetPanorama(fTable);
        scroller->SetBorder(new CPaneBorder(15));
        return scroller;
    }
    case kHintItem: {
        fHint = new CStaticText(enclosure, this, width, height, h, v, kSizeFixed, kSizeFixed, -1);
        fHint->SetFontNumber(kHintFont);
        fHint->SetFontSize(9);
        // A missing text resource is no failure: the hint item is still made, without this text.
        if (Handle text = GetResource(FOUR_CHAR_CODE("TEXT"), kHintText)) {
            fHint->SetTextPtr(*text, GetHandleSize(text));
            ReleaseResource(text);
        }
        return fHint;
    }
    case kToolsItem: {
        auto* holder = new CPane(enclosure, this, width, height, h, v, kSizeFixed, kSizeFixed);
        fTools = new CButtonGroupPane;
        fTools->InitButtonGroup(holder, this, 2, false, false, -1,
                                {{0, 2604, std::int16_t(cmdChooseVectorLibrary), 3202, "Chooses another vector library."}});
        return holder;
    }
    default: return CDLOGDialog::CreateUserItem(rect, enclosure);
    }
}

// The array exists before the body runs, so the table can be attached to it. No library is open
// yet; the closing FollowSelection puts the buttons into the state for an empty list.
CVectorSelectionDialog::CVectorSelectionDialog(CDirectorOwner* supervisor, Mode mode, WindowPtr parent)
    : CDialogDirector(supervisor), fMode(mode),
      fNames(std::make_unique<CArray>(CVectorTable::kElementSize, 3))
{
    PositionDialogResource(FOUR_CHAR_CODE("DLOG"), CDLOGVectorSelection::kDialogID, parent ? parent : FrontWindow(),
                           kPlaceOverParent);
    auto* dialog = new CDLOGVectorSelection(this);
    window_ = dialog;
    fTable = dialog->GetTable();
    fHint = dialog->GetHint();
    fLibraryName = dynamic_cast<CEditText*>(dialog->FindSubviewByID(CDLOGVectorSelection::kLibraryNameItem));
    if (!fTable || !fHint || !fLibraryName || !dialog->FindButton(kCommandOK)) {
        delete window_;
        window_ = nullptr;
        throw CException(-192);
    }
    // The table shows the array without owning it: the dialog empties and refills it.
    fTable->SetArray(fNames.get(), false);
    fTable->AddObserver(this);
    FollowSelection();
}

// The members, fNames among them, are destroyed before the base class and its window. The table is
// therefore detached first, or it would be left pointing to a deleted array and observer.
CVectorSelectionDialog::~CVectorSelectionDialog()
{
    if (fTable) {
        fTable->RemoveObserver(this);
        fTable->SetArray(nullptr, false);
    }
}

// Keeps the order of the table: element 0 is row 0, though the array itself counts from 1.
std::vector<std::string> CVectorSelectionDialog::Names() const
{
    std::vector<std::string> names;
    for (long index = 1; index <= fNames->GetCount(); ++index) {
        unsigned char element[CVectorTable::kElementSize]{};
        fNames->ReadItem(element, index);
        names.push_back(Trimmed(std::string(reinterpret_cast<const char*>(element + 1), element[0])));
    }
    return names;
}

// The fault number is the index of its text in the string list, so the numbers LoadVector returns
// must match that list's order.
void CVectorSelectionDialog::TellFault(int fault)
{
    (void)ShowParamAlertNearWindow(IndexedText(kFaultTexts, SInt16(fault)), kFaultAlert,
                                   window_ ? window_->GetMacWindow() : nullptr);
}

// Rebuilds the list from the library now open and returns the number of names. The old names go
// first, so after a failure the table is empty and does not show entries of another file.
std::int32_t CVectorSelectionDialog::LoadVectorNames(bool alerts)
{
    fNames->RemoveAll();
    fEntryCount = 0;
    Str255 reading{};
    GetIndString(reading, kLibraryTexts, 1);
    ParamText(reading, nullptr, nullptr, nullptr);
    OpenWaitNotice(kReadingNotice);
    CursorAnimator::Spin();
    if (fLibrary && fLibrary->BuildIndex(true)) {
        // The dialog counts its entries in 16 bits.
        const std::int32_t count = std::min<std::int32_t>(fLibrary->GetEntryCount(), 32767);
        for (std::int32_t index = 1; index <= count; ++index) {
            std::string name;
            // An entry whose name cannot be read still gets a row, with an empty name. Skipping it
            // would shift the rows after it, and HandleCommand, which loads entry row + 1, would
            // fetch the wrong vector.
            if (!fLibrary->GetEntryName(index, name))
                name.clear();
            // The name field is padded with blanks on either side; a row holds 32 characters.
            name = Trimmed(name).substr(0, CVectorTable::kElementSize - 1);
            unsigned char element[CVectorTable::kElementSize]{};
            element[0] = static_cast<unsigned char>(name.size());
            std::memcpy(element + 1, name.data(), name.size());
            fNames->AppendItem(element);
            CursorAnimator::Spin();
        }
        fEntryCount = std::int16_t(count);
    } else if (alerts) {
        // The notice is closed before the alert comes up, so the two are not on the screen
        // together.
        CloseWaitNotice();
        TellFault(1);
    }
    CloseWaitNotice();
    CursorAnimator::ShowArrow();
    fTable->SetArray(fNames.get(), false);
    fTable->DeselectAll(true);
    const std::string& path = fLibraryPath;
    // Shows only what follows the last slash, so /data/list.txt becomes list.txt. A path without a
    // slash is shown whole.
    const std::string shown = path.substr(path.find_last_of('/') == std::string::npos ? 0 : path.find_last_of('/') + 1);
    fLibraryName->SetTextPtr(shown.data(), long(shown.size()));
    fLibraryName->InvalidateFrame();
    FollowSelection();
    return std::int32_t(fNames->GetCount());
}

// Replaces the open library even if the new one cannot be read. The path is set first because
// LoadVectorNames displays its file name.
std::int32_t CVectorSelectionDialog::OpenLibrary(const std::string& path, bool alerts)
{
    fLibrary = std::make_unique<CCodataFile>(path);
    fLibraryPath = path;
    return LoadVectorNames(alerts);
}

// False means only that no file was chosen. A file without entries still gives true, but it is not
// remembered, so an unusable library does not come back in the next session.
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

// The known library is tried without alerts; if it gives no names the user is asked for a file,
// and cancelling there ends everything before the dialog runs. A chosen file without entries still
// leads to the dialog, where another can be picked.
long CVectorSelectionDialog::RunModal(long defaultCommand)
{
    // This session's library, else the one the preferences name from an earlier session.
    std::string remembered = RememberedVectorLibrary();
    if (remembered.empty())
        remembered = StoredVectorLibrary();
    if (remembered.empty() || OpenLibrary(remembered, false) == 0)
        if (!ChooseLibraryFile())
            return kCommandCancel;
    return CDialogDirector::RunModal(defaultCommand);
}

// Counts from 0, with -1 when nothing is selected; the search starts at the first cell.
long CVectorSelectionDialog::SelectedRow() const
{
    Cell cell{0, 0};
    return fTable->FindSelectedCell(true, &cell) ? cell.v : -1;
}

// Return should always have a button that works. With entries OK is the default, enabled only
// while a row is selected; without them OK is disabled and Cancel takes its place.
void CVectorSelectionDialog::FollowSelection()
{
    CDialog* dialog = GetDialog();
    if (!dialog)
        return;
    if (fEntryCount > 0) {
        fHint->Show();
        dialog->SetDefaultButtonByCommand(kCommandOK);
        dialog->EnableButton(kCommandOK, SelectedRow() >= 0);
    } else {
        fHint->Hide();
        dialog->EnableButton(kCommandOK, false);
        dialog->SetDefaultButtonByCommand(kCommandCancel);
    }
}

void CVectorSelectionDialog::OnSourceChanged(CCollaborator* source, long reason, void* info)
{
    if (source == fTable && reason == kTableSelectionChanged)
        FollowSelection();
    CDialogDirector::OnSourceChanged(source, reason, info);
}

// Takes the entry's number counting from 1 and returns 0 or the number of a fault text. Import
// mode stops at the raw sequence and accepts a missing one as empty; row mode also prepares the
// bases and sites, and there the preparation decides on the fault.
int CVectorSelectionDialog::LoadVector(std::int32_t index)
{
    if (!fLibrary || fEntryCount == 0)
        return 2;
    CursorAnimator::Spin();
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
        CDialogDirector::HandleCommand(command);
        return;
    }
    // A double click on a row, Return, or the button: only with a name selected.
    const long row = SelectedRow();
    if (row < 0 || row >= fNames->GetCount())
        return;
    fName = Names()[std::size_t(row)];
    // After a fault the dialog stays open, so another entry can be chosen.
    if (const int fault = LoadVector(std::int32_t(row + 1)); fault != 0) {
        TellFault(fault);
        return;
    }
    if (fMode == kRowMode) {
        try {
            // The sites dialog works on copies, so its flips and selections do not reach
            // fPrepared. Cancelling it returns to the list, and nothing is delivered or
            // remembered.
            CVectorInsertDialog sites(dynamic_cast<CDirectorOwner*>(GetNextHandler()), fName, fPrepared.sites,
                                      fPrepared.message, fPrepared.window, window_ ? window_->GetMacWindow() : nullptr);
            if (sites.RunModal(kCommandOK) != kCommandOK)
                return;
            // Kept in the preference record, which the preference file carries to the next session.
            LegacyPreferenceRecord().lastVectorName = fName.substr(0, kVectorNameLimit);
        } catch (const std::exception& failure) {
            (void)ReportException(&failure, 4001, 2);
            return;
        }
    }
    // Reached in import mode directly, and in row mode only after the sites dialog ended with OK;
    // by then its own OK handling has filled the entry window's row.
    CDialogDirector::HandleCommand(kCommandOK);
}
