// The find and select dialogs' window (see the header).
#include "Main/Translation/Dialogs/FindDialogWindow.h"

#include "Main/Framework/CControl.h"
#include "Main/Framework/CWindow.h"
#include "Main/Framework/FrameworkUtilities.h"
#include "Platform/UI/WindowModality.h"
#include "Platform/UI/Windows.h"

// Adjusts windows around a modal run and turns the usual ways of leaving into button presses. The
// window is deleted here only while the given director is still its next handler, and the caller's
// pointer is cleared before the delete so that nothing reached from the destructor finds it.
// WindowBoxesWhileFinding works as a scope: its constructor changes the window attributes and its
// destructor sets them again.
void DeleteDialogWindowFirst(CWindow*& window, const CBureaucrat* director)
{
    if (window && window->GetNextHandler() == director) {
        CWindow* gone = window;
        window = nullptr;
        delete gone;
    }
}

WindowBoxesWhileFinding::WindowBoxesWhileFinding(const CWindow* dialog)
{
    constexpr UInt32 boxes = kWindowCloseBoxAttribute | kWindowCollapseBoxAttribute;
    // With no dialog window, own is null and every listed window loses its boxes.
    const WindowPtr own = dialog ? dialog->GetMacWindow() : nullptr;
    for (WindowPtr window = GetWindowList(); window; window = GetNextWindow(window))
        if (window != own)
            (void)ChangeWindowAttributes(window, kWindowNoAttributes, boxes);
    if (own)
        (void)ChangeWindowAttributes(own, kWindowCloseBoxAttribute, kWindowNoAttributes);
}

WindowBoxesWhileFinding::~WindowBoxesWhileFinding()
{
    // The list is walked afresh instead of being remembered, so a window closed during the run is
    // not touched and one opened meanwhile is included.
    for (WindowPtr window = GetWindowList(); window; window = GetNextWindow(window))
        (void)ChangeWindowAttributes(window, kWindowCloseBoxAttribute | kWindowCollapseBoxAttribute, kWindowNoAttributes);
}

void CDLOGFindWindow::InitFindWindow(SInt16 dlogID, CDirector* supervisor)
{
    InitDLOGDialog(dlogID, supervisor);
    if (WindowPtr window = GetMacWindow())
        (void)SetWindowHearsClicksOutside(window, true);
}

void CDLOGFindWindow::HandleKeyDown(char character, std::uint8_t keyCode, EventRecord* event)
{
    constexpr std::uint8_t kEscapeKey = 53;
    // If item 100 is not found as a button, the key falls through to the base class.
    if (keyCode == kEscapeKey || (event && IsCommandPeriod(event)))
        if (CButton* done = FindButton(100)) {
            done->SimulateClick();
            return;
        }
    CDLOGDialog::HandleKeyDown(character, keyCode, event);
}

bool CDLOGFindWindow::ClickOutsideModal(EventRecord*)
{
    auto* first = dynamic_cast<CButton*>(FindSubviewByID(1));
    if (!first)
        return CDLOGDialog::ClickOutsideModal(nullptr);
    first->SimulateClick();
    return true;
}
