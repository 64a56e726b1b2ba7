// The text report window.
#include "Main/Reports/PrintableTextDoc.h"

#include "Main/ContigModel/ProteinExport.h"
#include "Main/Framework/CApplication.h"
#include "Main/Framework/CBartender.h"
#include "Main/Framework/CPanorama.h"
#include "Main/Framework/CText.h"
#include "Main/Framework/CWindow.h"
#include "Main/Preferences/CentralizedPreferenceManager.h"
#include "Main/UIExtensions/CHXStaticText.h"
#include "Main/UIExtensions/FileDialogs.h"
#include "Main/UIExtensions/MenuBarAndGroups.h"
#include "Main/UIExtensions/SafeSaves.h"
#include "Main/UIExtensions/ToolPanes.h"
#include "Main/UIExtensions/WindowPlacement.h"
#include "Platform/UI/Windows.h"

#include <algorithm>

namespace {

constexpr SInt16 kToolStripHeight = 30;
constexpr SInt16 kMonospacedFont = 4;
constexpr short kButtonRowLayout = 8;

} // namespace

// The cut comes before the replacement, so a long report is never copied whole. Each line feed is
// swapped for one carriage return, so the length stays the same: "a\nb" is three characters before
// and after. Text shorter than the limit passes uncut.
std::string ShownReportText(const std::string& text)
{
    std::string shown = text.substr(0, std::size_t(kShownReportTextLimit));
    std::replace(shown.begin(), shown.end(), '\n', '\r');
    return shown;
}

// text_ keeps the report whole for saving, while the pane gets the shortened copy made further
// down. The views are built from the outside in, window, tool pane, scroll pane, text, because
// each one is constructed inside the one before it.
PrintableTextDoc::PrintableTextDoc(const std::string& title, const std::string& text) : text_(text)
{
    PrepareForPrinting(true);
    PositionDialogResource(FOUR_CHAR_CODE("WIND"), kReportTextWindow, nullptr, 2);
    window_ = new CWindow(kReportTextWindow, false, this);
    // Sized first, so that the panes are made to the window they fill.
    window_->ChangeSize(800, 600);

    toolPane_ = new CToolPane;
    toolPane_->InitToolPane(window_, this, this, cmdReportToolStrip, kToolStripHeight, true, true, true);
    buttons_ = new CButtonGroupPane;
    // Both buttons send their command to this document: Save is answered in HandleCommand, Print
    // falls through to CDocument. The numbers are narrowed to 16 bits here, so a command added to
    // this list must fit in that range.
    buttons_->InitButtonGroup(toolPane_->GetContentArea(), this, kButtonRowLayout, false, false, -1,
                              {{0, kPrintReportButton, std::int16_t(cmdPrint), 0, "Print Report"},
                               {0, kSaveReportButton, std::int16_t(cmdSave), 0, "Save Report to File"}});

    CPane* content = toolPane_->GetCornerPane();
    LongRect frame{};
    content->GetFrame(&frame);
    // The scroll pane takes the full content size, the text pane 16 less each way to leave room
    // for the scroll bars: a width of 600 gives a text width of 584.
    const SInt16 width = SInt16(frame.right - frame.left);
    const SInt16 height = SInt16(frame.bottom - frame.top);
    scrollPane_ = new CScrollPane(content, this, width, height, 0, 0, kSizeElastic, kSizeElastic, true, true, true);
    // Selectable for copying, and printed laid out to the page in whole lines.
    textPane_ = new CHXStaticText(scrollPane_, this, SInt16(width - 16), SInt16(height - 16), 0, 0, kSizeElastic, kSizeElastic, -1);
    scrollPane_->SetPanorama(textPane_);
    textPane_->SetFontNumber(kMonospacedFont);
    const std::string shown = ShownReportText(text_);
    textPane_->SetTextPtr(shown.data(), long(shown.size()));
    // Comes after the font and the text are set, since the extent to scroll over depends on both.
    textPane_->AdjustBounds();
    SetMainPane(textPane_);
    SetRememberedTarget(textPane_);

    // A Pascal string counts its length in one byte, so 255 characters is the most a title can
    // have; SaveReportToFile reads it back in that form.
    std::string shortTitle = title.substr(0, 255);
    window_->SetTitleFromCString(shortTitle.c_str());
    PlaceWindowOnMainScreen(window_, 2);
    window_->Select();
    window_->Show();
}

PrintableTextDoc::~PrintableTextDoc() = default;

void PrintableTextDoc::HandleCommand(long command)
{
    switch (command) {
    case cmdSave:
        SaveReportToFile();
        return;
    case cmdCopy:
        if (textPane_)
            textPane_->HandleCommand(cmdCopy);
        return;
    case cmdSelectAllReportText:
        if (textPane_) {
            // The limit serves as the end of the selection because the shown text cannot be longer
            // than that.
            textPane_->SetSelection(0, kShownReportTextLimit, true);
            textPane_->InvalidateFrame();
        }
        return;
    case cmdSelectNoReportText:
        if (textPane_) {
            textPane_->SetSelection(0, 0, true);
            textPane_->InvalidateFrame();
        }
        // Unlike Select All, this command is also passed on to the inherited handler after the
        // pane has been dealt with.
        CDocument::HandleCommand(command);
        return;
    default:
        CDocument::HandleCommand(command);
    }
}

void PrintableTextDoc::EnableCommands()
{
    // The inherited pass goes first, so that the loop below has the last word on these five
    // commands.
    CDocument::EnableCommands();
    if (!gBartender)
        return;
    for (long command : {long(cmdSave), long(cmdPrint), long(cmdCopy), cmdSelectAllReportText, cmdSelectNoReportText})
        gBartender->EnableCommand(command);
}

void PrintableTextDoc::SaveReportToFile()
{
    std::string title = "Report";
    if (window_) {
        Str255 pascal{};
        // The proposed file name is the window's current title. Byte 0 of the Pascal string is the
        // length and the characters start at byte 1.
        window_->GetTitle(pascal);
        title.assign(reinterpret_cast<const char*>(pascal + 1), pascal[0]);
    }
    Path path = ChooseSaveFile(MakeTextFileFilters(), ThePreferenceTable().GetMRUforForensicExport(), title + ".txt");
    // Without a chosen path, nothing is written and the remembered folder stays as it was.
    if (path.empty())
        return;
    path.ensureExtension(".txt");
    // Remembered before the write, so the next save starts in this folder even if this one fails.
    ThePreferenceTable().SetMRUforForensicExport(path.parent());
    // Not reported when it fails: the command ends normally, as the window's callers expect.
    (void)WriteFileReplacing(path, text_, FOUR_CHAR_CODE("TEXT"), 0);
}
