/*
 * Keeps two single-instance windows: a notice log that text is appended to, and a tutorial page
 * whose text and title are replaced. Both are built on first use by an Ensure function and found
 * through a global pointer that the document's destructor clears. Notices, including those from
 * the format library's sink, go through AppendNoticeText, which guards the size limit, and the
 * window is then placed and shown. The notice document can also be saved to a file or printed,
 * using a print layout when a maker for one has been set.
 */
#include "Main/UIExtensions/ModelBound/NoticeWindows.h"

#include "Main/FileFormats/Formats/FileFormatSettings.h"
#include "Main/FileFormats/Formats/FormatItems.h"
#include "Main/Framework/CApplication.h"
#include "Main/Framework/CBartender.h"
#include "Main/Framework/CPanorama.h"
#include "Main/Framework/CPicture.h"
#include "Main/Framework/CText.h"
#include "Main/Framework/CWindow.h"
#include "Main/UIExtensions/CHXStaticText.h"
#include "Main/UIExtensions/FileHelpers.h"
#include "Main/UIExtensions/SafeSaves.h"
#include "Main/UIExtensions/SmarterPrinter.h"
#include "Main/UIExtensions/WindowPlacement.h"
#include "Platform/MacMemory.h"
#include "Platform/MacRoman.h"
#include "Platform/PascalStrings.h"
#include "Platform/UI/Dialogs.h"
#include "Platform/UI/Quickdraw.h"

#include <algorithm>
#include <cstring>

// Null while no such window exists. The document's destructor resets it, so use the pointer only
// after the matching Ensure function or a null test, and do not keep a copy.
CUserNoticeDoc* gUserNoticeDoc = nullptr;
CTutorialDoc* gTutorialDoc = nullptr;

namespace {

// Tested against the length before an append, so the text can run past it. At 29,990 characters a
// 255-character line still fits in whole, giving 30,245; the next append adds the warning instead,
// and later ones add nothing.
constexpr long kNoticeTextLimit = 30000;
constexpr char kTooLongWarning[] = "\r\r**** Text too long for window! ****";
constexpr std::size_t kLongestMessage = 255;
constexpr SInt16 kExportingNotice = 1026;
constexpr SInt16 kTutorialWindow = 5000;
constexpr std::size_t kLongestTutorialTitle = 63;
// The line height measured once, for scrolling to the end.
std::int32_t gNoticeLineHeight = 0;

// Selecting and showing come before placement, and the text's bounds are adjusted last, when the
// window stands where it will stay.
void ShowNoticePlaced(std::int16_t code)
{
    EnsureUserNotice();
    CWindow* window = gUserNoticeDoc->GetWindow();
    if (!window)
        return;
    window->Select();
    window->Show();
    PlaceWindowOnMainScreen(window, code);
    if (CStaticText* text = gUserNoticeDoc->GetTextPane()) {
        text->AdjustBounds();
        text->InvalidateFrame();
    }
}

std::string PascalText(ConstStr255Param text) { return text ? PascalToString(text) : std::string(); }

OSType NoticeTextCreator()
{
    // The settings' custom creator when they ask for one, the text editor's otherwise.
    const FileFormatSettings& settings = FileFormatSettings::Instance();
    // A custom creator stored under another choice is ignored: the choice has to be 2 for it to
    // count.
    return settings.GetTextCreatorChoice() == 2 ? OSType(settings.GetCustomCreator()) : kTextCreator;
}

// The import and export notices of the format library below reach this window through its sink.
// Installed by a static initialiser, so a program that links this library gets them here without
// any call at start-up; the library's link options make every such program link this file (see
// the CMakeLists.txt beside it). A line the window cannot take stays in the format library's list.
bool ShowFormatNotice(const std::string& line)
{
    ShowUserNoticeString(line);
    return gUserNoticeDoc != nullptr;
}

[[maybe_unused]] const UserNoticeSink gSinkBefore = SetUserNoticeSink(&ShowFormatNotice);

// Looks without creating, unlike ShowFormatNotice, so asking whether there is a window does not
// bring one up.
bool NoticeWindowExists() { return gUserNoticeDoc != nullptr; }

[[maybe_unused]] const UserNoticeWindowQuery gQueryBefore = SetUserNoticeWindowQuery(&NoticeWindowExists);

// Makes the window; false when it cannot be made, which the notice calls take as nothing to do.
bool NoticeWindowReady()
{
    try {
        EnsureUserNotice();
    } catch (const std::exception&) {
        return false;
    }
    return gUserNoticeDoc != nullptr;
}

} // namespace

// Calling this does nothing. A link-time reference to its unmangled name is enough to pull in this
// object file, and with it the static initialisers above.
extern "C" void RwUserNoticeWindowLinked() {}

bool UserNoticeWindowIsFormatSink() { return GetUserNoticeSink() == &ShowFormatNotice; }

CUserNoticeDoc::CUserNoticeDoc() = default;

namespace {
DocumentPrintLayoutMaker gPrintLayoutMaker = nullptr;
}

// Returns the previous maker so that a caller can put it back. The maker is consulted while a
// window is being built, so a change does not reach a notice window that already exists.
DocumentPrintLayoutMaker SetDocumentPrintLayoutMaker(DocumentPrintLayoutMaker maker)
{
    DocumentPrintLayoutMaker before = gPrintLayoutMaker;
    gPrintLayoutMaker = maker;
    return before;
}

DocumentPrintLayoutMaker GetDocumentPrintLayoutMaker() { return gPrintLayoutMaker; }

// The document owns its print layout. The global is compared first because a document other than
// the current one may be the one going away.
CUserNoticeDoc::~CUserNoticeDoc()
{
    delete printLayout_;
    printLayout_ = nullptr;
    if (gUserNoticeDoc == this)
        gUserNoticeDoc = nullptr;
}

// The settings are stored first because BuildWindow takes the window id, title, font and icon from
// them.
void CUserNoticeDoc::InitUserNoticeDoc(const Settings& settings)
{
    settings_ = settings;
    PrepareForPrinting(true);
    BuildWindow();
}

void CUserNoticeDoc::BuildWindow()
{
    PositionDialogResource(FOUR_CHAR_CODE("WIND"), settings_.windId, settings_.parent, settings_.positionCode);
    window_ = new CWindow(settings_.windId, false, this);
    if (!settings_.title.empty())
        window_->SetTitleFromCString(settings_.title.c_str());
    LongRect interior{};
    window_->GetInterior(&interior);
    const SInt16 width = SInt16(interior.right - interior.left);
    const SInt16 height = SInt16(interior.bottom - interior.top);
    // The inset leaves a column for the icon. In a window 400 wide with an icon, the scroll pane
    // gets 400 - 38 = 362 and the text 362 - 16 = 346, the 16 being room for the scroll bar;
    // without an icon they get 396 and 380.
    const SInt16 inset = settings_.showIcon ? 38 : 4;
    scrollPane_ = new CScrollPane(window_, this, SInt16(width - inset), height, inset, 0, kSizeElastic, kSizeElastic,
                                  false, true, true);
    // The notice can be selected and copied from, never edited, and prints to the page's width.
    text_ = new CHXStaticText(scrollPane_, this, SInt16(width - inset - 16), height, 0, 0, kSizeElastic, kSizeElastic, -1);
    if (settings_.showIcon)
        icon_ = new CIconPane(window_, this, 3, 3, kSizeFixed, kSizeFixed, settings_.iconId, false);
    scrollPane_->SetPanorama(text_);
    text_->SetFontNumber(settings_.font);
    text_->SetFontSize(settings_.size);
    SetMainPane(text_);
    // Comes last because the layout is made for the finished text pane, with its font and size
    // already set. With no maker, printLayout_ stays null and the printing methods below fall back
    // to CDocument.
    if (gPrintLayoutMaker && !printLayout_)
        printLayout_ = gPrintLayoutMaker(this, text_);
}

long CUserNoticeDoc::CountPages() { return printLayout_ ? printLayout_->CountPages() : CDocument::CountPages(); }

// This is where a print layout's run begins: StartPrinting may be given the range to adjust,
// PrintPage follows for the pages, and FinishPrinting closes the run. All of them test the same
// pointer, so one run does not mix the two ways of printing.
void CUserNoticeDoc::CheckPageRange(SInt16* first, SInt16* last)
{
    if (printLayout_)
        printLayout_->StartPrinting(first, last);
    else
        CDocument::CheckPageRange(first, last);
}

void CUserNoticeDoc::PrintPage(SInt16 page)
{
    if (printLayout_)
        printLayout_->PrintPage(page);
    else
        CDocument::PrintPage(page);
}

void CUserNoticeDoc::FinishPrinting()
{
    if (printLayout_)
        printLayout_->FinishPrinting();
    else
        CDocument::FinishPrinting();
}

void CUserNoticeDoc::MakePrinter() { printer_ = new CSmarterPrinter(this); }

void CUserNoticeDoc::HandleCommand(long command)
{
    if (command == cmdSaveNoticeText) {
        (void)SaveNoticeText();
        return;
    }
    // Without a layout the print command falls through to CDocument, like any other command not
    // handled here.
    if (command == cmdPrint && printLayout_) {
        printLayout_->DoPrintCommand();
        return;
    }
    CDocument::HandleCommand(command);
}

void CUserNoticeDoc::EnableCommands()
{
    // The base class goes first, so the states set below are the ones that stand.
    CDocument::EnableCommands();
    if (!gBartender)
        return;
    // Saving is offered only when there is text to write.
    if (text_ && text_->GetLength() > 0)
        gBartender->EnableCommand(cmdSaveNoticeText);
    gBartender->CheckCommand(cmdNoticeCheckedCommand, false);
}

void EnsureUserNotice()
{
    if (gUserNoticeDoc)
        return;
    auto* document = new CUserNoticeDoc;
    // Set before the window is built, so a notice raised during building finds this document and
    // does not start a second one.
    gUserNoticeDoc = document;
    try {
        document->InitUserNoticeDoc(CUserNoticeDoc::Settings{});
    } catch (...) {
        // A half-built document must not stay reachable: left in place, the pointer would make
        // later calls return early and use a deleted object. Clearing it also lets a later call
        // try again.
        gUserNoticeDoc = nullptr;
        delete document;
        throw;
    }
}

void AppendNoticeText(long length, const char* characters)
{
    // The window is made even when the arguments turn out to be empty, though it is not shown
    // here.
    EnsureUserNotice();
    CStaticText* text = gUserNoticeDoc->GetTextPane();
    if (!text || length <= 0 || !characters)
        return;
    text->Prepare();
    const long end = text->GetLength();
    // Insertion happens at the selection, and the user may have selected text to copy, so the
    // selection is first moved to the end. Otherwise the new text would replace what was selected.
    text->SetSelection(end, end, false);
    if (end > kNoticeTextLimit) {
        if (gUserNoticeDoc->TooLongWarned())
            return;
        gUserNoticeDoc->SetTooLongWarned();
        text->InsertTextPtr(kTooLongWarning, long(sizeof kTooLongWarning - 1), false);
    } else {
        text->InsertTextPtr(characters, length, false);
    }
    // The text has grown, so its bounds are recomputed to let scrolling reach the new end.
    text->AdjustBounds();
}

void AppendNoticeReturn() { AppendNoticeText(1, "\r"); }

void AppendNoticePStrings(ConstStr255Param a, ConstStr255Param b, ConstStr255Param c, ConstStr255Param d,
                          ConstStr255Param e)
{
    // Null and empty parts are skipped. The parts are appended one by one, so the size limit can
    // fall between two of them and leave a line incomplete.
    for (ConstStr255Param part : {a, b, c, d, e}) {
        const std::string text = PascalText(part);
        if (!text.empty())
            AppendNoticeText(long(text.size()), text.data());
    }
}

void AppendNoticeCStrings(const char* a, const char* b, const char* c, const char* d, const char* e)
{
    for (const char* part : {a, b, c, d, e})
        if (part && *part)
            AppendNoticeText(long(std::strlen(part)), part);
}

void ShowUserNotice(const char* message, bool placeAtTop)
{
    if (!NoticeWindowReady())
        return;
    const std::string text = message ? std::string(message).substr(0, kLongestMessage) : std::string();
    // A null or empty message adds nothing here, but the return below still adds a blank line and
    // the window still appears. A 300-character message is cut to 255.
    AppendNoticeText(long(text.size()), text.data());
    AppendNoticeReturn();
    if (placeAtTop)
        ShowNoticeAtTop();
    else
        ShowNoticeCentred();
}

void ShowUserNoticeString(const std::string& text)
{
    if (!NoticeWindowReady())
        return;
    // Cut like the C-text form: one over-long line never pushes the lines after it out of view.
    const std::string line = text.substr(0, kLongestMessage);
    AppendNoticeText(long(line.size()), line.data());
    AppendNoticeReturn();
    ShowNoticeCentred();
}

void ShowNoticeCentred() { ShowNoticePlaced(2); }
void ShowNoticeAtTop() { ShowNoticePlaced(1); }

// Does not create the window: with no window or no text there is nothing to scroll.
void ScrollNoticeToEnd()
{
    if (!gUserNoticeDoc || !gUserNoticeDoc->GetTextPane())
        return;
    CStaticText* text = gUserNoticeDoc->GetTextPane();
    if (text->GetLength() == 0)
        return;
    if (gNoticeLineHeight == 0)
        gNoticeLineHeight = text->GetLineHeight(1);
    const long lines = text->GetNumLines();
    std::int32_t h = 0, v = 0;
    text->GetPosition(&h, &v);
    // Brings the last line to the top: with 40 lines of height 12 the vertical target is 39 * 12 =
    // 468. The horizontal position is carried over unchanged.
    const LongPoint position{std::int32_t((lines - 1) * gNoticeLineHeight), h};
    text->ScrollTo(&position, true);
}

// Answers 0 both when there is no notice text pane and when the user cancels the prompt; otherwise
// the result of writing the file is passed on.
std::int32_t SaveNoticeText()
{
    if (!gUserNoticeDoc || !gUserNoticeDoc->GetTextPane())
        return 0;
    Str255 title{};
    if (CWindow* window = gUserNoticeDoc->GetWindow())
        window->GetTitle(title);
    FSSpec spec{};
    if (!LegacySaveFilePrompt(&spec, PascalToString(title)))
        return 0;
    const Path path(spec);

    // A short notice while the text is written: drawn once and put away at once.
    Str255 exporting{}, fileName{};
    StringToPascal("Exporting...", exporting);
    StringToPascal(path.fileName().substr(0, 255), fileName);
    // ParamText supplies the texts that replace a dialog's placeholders when it is drawn, so it
    // has to be called before DrawDialog.
    ParamText(exporting, fileName, nullptr, nullptr);
    PositionDialogResource(FOUR_CHAR_CODE("DLOG"), kExportingNotice, nullptr, 2);
    if (DialogPtr notice = GetNewDialog(kExportingNotice, nullptr, reinterpret_cast<WindowPtr>(-1))) {
        DrawDialog(notice);
        DisposeDialog(notice);
    }
    // Deleting the file before the new one is written would lose it to a failed write, so the new
    // text is written beside it and replaces it only when complete.
    const std::string text = MacRomanToUTF8(gUserNoticeDoc->GetTextPane()->GetTextAsString());
    return SaveNoticeTextToFile(path, text, NoticeTextCreator());
}

CTutorialTitlePane::CTutorialTitlePane(CView* enclosure, CBureaucrat* supervisor)
    : CPane(enclosure, supervisor, 100, 20, 0, 0, kSizeFixed, kSizeFixed)
{
    // Only the width follows the window; the height stays 20, the strip that
    // CTutorialDoc::BuildWindow keeps free above the text.
    FitToEnclosureInterior(true, false);
    SetAcceptsClicks(true);
}

void CTutorialTitlePane::Draw(const Rect*)
{
    // An empty title leaves the strip blank, without the separator.
    if (title_.empty())
        return;
    LongRect frame{};
    GetFrame(&frame);
    Rect drawing{};
    FrameToDrawingRect(&frame, &drawing);
    TextFont(3);
    TextSize(9);
    TextFace(normal);
    // A grey separator one pixel above the bottom edge.
    static const Pattern kSeparator = {{0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55}};
    PenPat(&kSeparator);
    MoveTo(drawing.left, SInt16(drawing.bottom - 2));
    LineTo(drawing.right, SInt16(drawing.bottom - 2));
    // The pattern set for the separator belongs to the port, so it is undone before anything else
    // is drawn.
    PenNormal();
    TextFace(bold);
    // In a strip starting at 0 and 20 high, the title's baseline is at 14 and the separator at 18,
    // which leaves room for descenders between them.
    MoveTo(SInt16(drawing.left + 6), SInt16(drawing.top + 14));
    Str255 shown{};
    StringToPascal(title_.substr(0, kLongestTutorialTitle), shown);
    DrawString(shown);
    TextFace(normal);
}

CTutorialDoc::CTutorialDoc() = default;

CTutorialDoc::~CTutorialDoc()
{
    if (gTutorialDoc == this)
        gTutorialDoc = nullptr;
}

void CTutorialDoc::BuildWindow()
{
    PositionDialogResource(FOUR_CHAR_CODE("WIND"), kTutorialWindow, nullptr, 9);
    window_ = new CWindow(kTutorialWindow, true, this);
    text_ = new CStaticText(window_, this, 100, 100, 0, 0, kSizeElastic, kSizeElastic, -1);
    text_->FitToEnclosureInterior(true, true);
    // A Rect lists top, left, bottom, right, so this takes 20 off the height and 14 off the width.
    // A 300 by 200 window gives a text pane of 286 by 180; moved by 10 and 20, it clears the title
    // strip, ends at the bottom edge and leaves 4 free on the right.
    const Rect smaller{0, 0, -20, -14};
    text_->ResizeByDelta(&smaller, false);
    text_->MoveBy(10, 20, false);
    text_->SetFontNumber(3);
    text_->SetFontSize(9);
    SetMainPane(text_);
    title_ = new CTutorialTitlePane(window_, this);
}

void EnsureTutorialDoc()
{
    if (gTutorialDoc)
        return;
    auto* document = new CTutorialDoc;
    // The same pattern as EnsureUserNotice: published before building, withdrawn and deleted if
    // building throws, with the exception passed on to the caller.
    gTutorialDoc = document;
    try {
        document->BuildWindow();
    } catch (...) {
        gTutorialDoc = nullptr;
        delete document;
        throw;
    }
}

// Replaces the whole page and does not bring the window forward; ShowTutorialWindow does that, so
// a page can be set before the window is first shown.
void SetTutorialPage(const std::string& text, const std::string& title)
{
    EnsureTutorialDoc();
    gTutorialDoc->GetTextPane()->SetTextPtr(text.data(), long(text.size()));
    gTutorialDoc->GetTitlePane()->SetTitle(title);
    // Both panes are marked for redrawing because text and title change together; otherwise an
    // open window could show the old title over the new text.
    gTutorialDoc->GetTextPane()->InvalidateFrame();
    gTutorialDoc->GetTitlePane()->InvalidateFrame();
}

void ShowTutorialWindow()
{
    EnsureTutorialDoc();
    CWindow* window = gTutorialDoc->GetWindow();
    window->Select();
    window->Show();
    PlaceWindowOnMainScreen(window, 2);
    gTutorialDoc->GetTextPane()->InvalidateFrame();
    gTutorialDoc->GetTitlePane()->InvalidateFrame();
}
