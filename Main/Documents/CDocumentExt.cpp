/*
 * Manages a document's window and the single tool pane attached to it, and chooses between two
 * inherited ways of printing. The pane held here decides which of the hide and show commands is
 * enabled, and those commands collapse or expand that same pane. Printing forks on one flag: when
 * it is set, calls go straight to CDocument and skip the CPrintableDocument layer that otherwise
 * handles them. The window tests at the start of the methods that show, raise or place it let them
 * do nothing before a window exists.
 */
#include "Main/Documents/CDocumentExt.h"

#include "Main/Framework/CBartender.h"
#include "Main/Framework/CCollaborator.h"
#include "Main/Framework/CDesktop.h"
#include "Main/Framework/CWindow.h"
#include "Main/Reports/PrintOptionsDialog.h"
#include "Main/UIExtensions/ToolPanes.h"
#include "Main/UIExtensions/WindowPlacement.h"
#include "Platform/UI/Windows.h"

void CDocumentExt::InitDocumentExt() { toolPane_ = nullptr; }

void CDocumentExt::BringForward()
{
    // Select expands a collapsed window as it brings it forward.
    if (window_)
        window_->Select();
}

// In the background the window is shown without being selected, so it does not take the front
// position.
void CDocumentExt::ShowDocumentWindow()
{
    if (!window_)
        return;
    if (!gInBackground)
        BringForward();
    window_->Show();
}

void CDocumentExt::SetToolPane(CToolPane* pane)
{
    if (pane == toolPane_)
        return;
    if (toolPane_)
        toolPane_->DetachFromWindow();
    // Cleared before the null test, so that passing null leaves no pointer to the pane just
    // detached.
    toolPane_ = nullptr;
    if (!pane)
        return;
    // A pane made inside the window is attached already; adding it again would list it twice.
    void* clientData = pane->IsDetached() ? pane->AttachToWindow(window_) : pane->GetClientData();
    toolPane_ = pane;
    // A pane without client data is its own command target.
    CBureaucrat* target = clientData ? static_cast<CBureaucrat*>(clientData) : pane;
    SetRememberedTarget(target);
    gTarget = target;
    pane->InvalidateFrame();
}

void CDocumentExt::PositionWindow(CWindow* reference, std::int16_t positionCode)
{
    if (!window_ || !window_->GetMacWindow())
        return;
    WindowPtr mac = window_->GetMacWindow();
    Rect structure{}, content{};
    if (GetWindowBounds(mac, kWindowStructureRgn, &structure) != noErr || GetWindowBounds(mac, kWindowContentRgn, &content) != noErr)
        return;
    // MoveWindow places the content, which sits this far inside the frame.
    const SInt16 contentH = SInt16(content.left - structure.left), contentV = SInt16(content.top - structure.top);
    // The frame rectangle is what gets placed, and the content offset is added back for
    // MoveWindow. With the frame's left at 100 and the content's at 106 the offset is 6, so a
    // frame placed at 20 moves the content to 26.
    Rect placed = structure;
    InsetRect(&placed, 1, 1);
    (void)PlaceRectByCode(&placed, reference ? reference->GetMacWindow() : nullptr, positionCode);
    MoveWindow(mac, SInt16(placed.left + contentH), SInt16(placed.top + contentV), false);
}

void CDocumentExt::HandleCommand(long command)
{
    switch (command) {
    case cmdHideToolPane:
        if (toolPane_)
            toolPane_->ToggleCollapsed(false);
        return;
    case cmdShowToolPane:
        if (toolPane_)
            toolPane_->ToggleCollapsed(true);
        return;
    case cmdBringWindowForward: BringForward(); return;
    case cmdPrint:
    case cmdPrintOptions:
        if (plainPrinting_) {
            // The qualified call passes over CPrintableDocument's handling of both print commands.
            CDocument::HandleCommand(command);
            return;
        }
        CPrintableDocument::HandleCommand(command);
        return;
    default: CPrintableDocument::HandleCommand(command);
    }
}

// This and the three overrides below test the same flag, so it has to stay unchanged through a
// print job, or pages counted one way would be drawn the other.
long CDocumentExt::CountPages() { return plainPrinting_ ? CDocument::CountPages() : CPrintableDocument::CountPages(); }

void CDocumentExt::CheckPageRange(SInt16* first, SInt16* last)
{
    if (plainPrinting_)
        CDocument::CheckPageRange(first, last);
    else
        CPrintableDocument::CheckPageRange(first, last);
}

void CDocumentExt::PrintPage(SInt16 page)
{
    if (plainPrinting_)
        CDocument::PrintPage(page);
    else
        CPrintableDocument::PrintPage(page);
}

void CDocumentExt::FinishPrinting()
{
    if (plainPrinting_)
        CDocument::FinishPrinting();
    else
        CPrintableDocument::FinishPrinting();
}

void CDocumentExt::EnableCommands()
{
    // The inherited enabling comes first, so that the disabling of Print Options below has the
    // last word.
    CPrintableDocument::EnableCommands();
    if (!gBartender)
        return;
    gBartender->EnableCommand(cmdBringWindowForward);
    // The print options edit the layouts' margins and bands, which plain printing has not.
    if (plainPrinting_)
        gBartender->DisableCommand(cmdPrintOptions);
    if (toolPane_)
        gBartender->EnableCommand(toolPane_->IsCollapsed() ? cmdShowToolPane : cmdHideToolPane);
}
