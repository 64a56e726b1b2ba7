/*
 * Serves a window that shows one item's bases: printing, commands, line length, and the calls
 * through which feature editing reaches the pane. Print commands are handled first and need no
 * item; the item's own commands come next, and the rest go to the base document. The pane may be
 * absent, so each use of it is guarded. The fit-to-window preference is compared with the value
 * last seen whenever the window is activated.
 */
#include "Main/SequenceEditor/CEdnaDoc.h"

#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/Framework/CBartender.h"
#include "Main/Framework/CWindow.h"
#include "Main/Preferences/CPreferenceMgr.h"
#include "Main/Preferences/LegacyPreferenceFileRecord.h"
#include "Main/Reports/PrintOptionsDialog.h"
#include "Main/SequenceEditor/CEdna.h"
#include "Main/SequenceEditor/CEdnaHeaderPane.h"
#include "Main/ContigModel/CPersistentAlignmentData.h"
#include "Platform/Resources.h"
#include "Main/UIExtensions/Alerts.h"
#include "Platform/UI/Quickdraw.h"

#include <algorithm>
#include <cstring>
#include <string>

// The right and bottom edges equal the width and height only for an area whose top-left is 0, 0.
void CEdnaDoc::FitPrintedPageSize(SInt16* width, SInt16* height)
{
    Rect area{0, 0, 0, 0};
    GetLayoutPrinting().GetPrintableArea(&area);
    *width = area.right;
    *height = area.bottom;
}

void CEdnaDoc::PrintPage(SInt16 page)
{
    CLayoutPrinting& printing = GetLayoutPrinting();
    // An unnamed item keeps the program's own title.
    if (IsItemAttached() && !GetItem().GetName().empty())
        printing.SetPrintTitle(GetItem().GetName());
    const Rect printable = printing.GetPrimaryRect();
    // The header's first "[Strand]" says which strand the page shows, as the window's header does
    // with nothing selected.
    const std::string header = printing.GetHeaderText();
    const std::size_t strandAt = header.find(kStrandPlaceholder);
    if (strandAt != std::string::npos && IsItemAttached()) {
        Str255 strand{0};
        GetIndString(strand, CEdnaHeaderPane::kStrings, GetItem().GetData()->IsComplemented() ? 2 : 1);
        // The Pascal string's first byte is its length, so the text starts at strand + 1. In "Page
        // [Strand] x" the placeholder is at 5 and the tail resumes at 13.
        printing.SetHeaderText(header.substr(0, strandAt) + std::string(reinterpret_cast<const char*>(strand + 1), strand[0]) +
                               header.substr(strandAt + std::strlen(kStrandPlaceholder)));
    }
    printing.PrintBands(page, CDocument::CountPages(), printable);
    // The placeholder must be back before the next page, which searches the header for it again.
    printing.SetHeaderText(header);
    // The pane prints from its page's top-left: inside the margins, below the header band.
    SetOrigin(SInt16(-printable.left), SInt16(-(printable.top + printing.GetHeaderHeight() / 2)));
    // With a left margin of 36 the origin is -36, so the pane's 0 falls 36 units in.
    CDocument::PrintPage(page);
    SetOrigin(0, 0);
}

void CEdnaDoc::HandleCommand(long command)
{
    if (command == cmdPrint) {
        CDocument::HandleCommand(command);
        return;
    }
    if (command == cmdPrintOptions) {
        DoPrintOptions();
        // The rows a page follow the new margins and bands, and so do the page breaks shown.
        UpdatePageSetup();
        if (window_)
            window_->InvalidateRect(&GetWindowPort(window_->GetMacWindow())->portRect);
        return;
    }
    // GetItem() is reached only past this check.
    if (!IsItemAttached()) {
        CAlignmentDocument::HandleCommand(command);
        return;
    }
    CPersistentAlignment& item = GetItem();
    switch (command) {
    case cmdReadSelectionOneByOne:
        if (edna_)
            edna_->ReadSelectionAloud();
        return;
    case cmdFrequencyHistogram: ShowItemFrequencyReport(true); return;
    case cmdBaseFrequencyReport: ShowItemFrequencyReport(false); return;
    case cmdShuffledCopy: AddShuffledCopyOfItem(); return;
    // The edited item's windows (the project window's commands do not reach a sequence window).
    case cmdItemInfo: item.Windows().ShowInfoWindow(); return;
    case cmdItemComment: item.Windows().ShowNotes(Point{0, 0}); return;
    default: CAlignmentDocument::HandleCommand(command);
    }
}

std::uint8_t CEdnaDoc::FitToWindowSwitch()
{
    CPreferenceMgr* manager = ThePreferenceManager();
    return manager && manager->Record().Byte(LegacyOffset::rulerFlag) != 0 ? 1 : 0;
}

// The flag is the switch's earlier value, not the wanted one. With 0 passed and the preference now
// on, the lines are fitted; equal values leave them alone.
void CEdnaDoc::AdjustLineLength(std::uint8_t flag)
{
    if (!edna_ || flag == FitToWindowSwitch())
        return;
    // Switched off, the lines go back to the page's bases per line rather than stay fitted.
    if (FitToWindowSwitch())
        edna_->FitRightMarginToFrame();
    else
        edna_->UsePreferredLineLength();
}

void CEdnaDoc::Activate()
{
    CAlignmentDocument::Activate();
    // Adjust before storing: stored first, the two values would match and a changed preference
    // would go unnoticed.
    AdjustLineLength(fitToWindowSeen_);
    fitToWindowSeen_ = FitToWindowSwitch();
}

void CEdnaDoc::EnableCommands()
{
    CAlignmentDocument::EnableCommands();
    if (!gBartender)
        return;
    if (!IsItemAttached())
        return;
    for (const long command : {cmdFrequencyHistogram, cmdBaseFrequencyReport, cmdShuffledCopy, cmdItemInfo, cmdItemComment})
        gBartender->EnableCommand(command);
    if (GetItem().GetSelectionEnd() > GetItem().GetSelectionStart())
        gBartender->EnableCommand(cmdReadSelectionOneByOne);
}

// The calls below rely on this for their null check of the pane.
bool CEdnaDoc::HasFeatureEditorPane() const { return edna_ && edna_->IsVisible(); }

bool CEdnaDoc::FeatureEditorPaneShows(std::int32_t first, std::int32_t last) const
{
    if (!HasFeatureEditorPane())
        return false;
    const std::int32_t shownFirst = edna_->GetFirstVisibleRow() * std::max<std::int32_t>(edna_->GetBasesPerLine(), 1);
    const std::int32_t shownEnd = shownFirst + edna_->GetShownLength();
    // The shown end is exclusive, but last is inclusive. With row 10 on top, 60 bases a line and
    // 300 shown, the span is 600 to 900: a range ending at 600 shows, one starting at 900 does
    // not.
    return first < shownEnd && last >= shownFirst;
}

void CEdnaDoc::FeatureEditorPaneSelect(std::int32_t start, std::int32_t end)
{
    if (HasFeatureEditorPane())
        edna_->SelectRange(start, end);
}

void CEdnaDoc::FeatureEditorPaneRecomputeRows()
{
    if (!HasFeatureEditorPane())
        return;
    edna_->UpdateRows();
    edna_->InvalidateFrame();
}

void CEdnaDoc::FeatureEditorPaneRedraw()
{
    if (HasFeatureEditorPane())
        edna_->InvalidateFrame();
}
