// The window of the find and select dialogs: they have nothing to cancel, so Escape and
// Command-period press Done, and a click on another window presses item 1 (Done) and then goes on
// to that window, so that the person can leave the dialog by simply working elsewhere.
#pragma once

#include "Main/Framework/CDialog.h"

class CWindow;

// Deletes the window of a dialog director that still has it, before the menus that its pop-ups
// show without owning them go.
void DeleteDialogWindowFirst(CWindow*& window, const CBureaucrat* director);

// While a find or select dialog runs no other window offers its close box or collapse box, and
// the dialog's own window has a close box; when it ends every open window has both, also one that
// had none before.
class WindowBoxesWhileFinding {
public:
    explicit WindowBoxesWhileFinding(const CWindow* dialog);
    ~WindowBoxesWhileFinding();
    WindowBoxesWhileFinding(const WindowBoxesWhileFinding&) = delete;
    WindowBoxesWhileFinding& operator=(const WindowBoxesWhileFinding&) = delete;
};

class CDLOGFindWindow : public CDLOGDialog {
public:
    void HandleKeyDown(char character, std::uint8_t keyCode, EventRecord* event) override;
    bool ClickOutsideModal(EventRecord* event) override;

protected:
    // The dialog's window from its resource, told to the screen as one that hears clicks outside.
    void InitFindWindow(SInt16 dlogID, CDirector* supervisor);
};
