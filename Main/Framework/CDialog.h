// Dialogs: windows whose panes are buttons, check boxes, radio buttons, texts, fields, icons and
// pictures in a contents panorama (scrolling for document-kind dialogs). A dialog has a default
// button that Return and Enter click, tabs between its fields, clicks its Cancel button (command
// 101) on Escape or Command-period, validates its fields before OK, and scrolls a field that
// becomes the target into view.
//
// A dialog director interprets OK (100) and Cancel (101), records the command that dismissed
// the dialog and can run it modally in a nested event loop, all menus disabled meanwhile. When
// the application stops running inside that loop (it was told to quit), the loop ends with
// Cancel and returns, so that the application's own loop shuts down as it always does; an
// exception from outside the framework leaves the loop with the menus and the modal marks put
// back before it travels on.
//
// CDLOGDialog builds the window and its panes from a 'DLOG' and its 'DITL': item texts carry
// command numbers ("OK#100") and special panes ("@!!32" a required field of at most 32
// characters, "@#1#100" a number field from 1 to 100, "@RadioGroupPane").
#pragma once

#include "Main/Framework/CControl.h"
#include "Main/Framework/CDirector.h"
#include "Main/Framework/CPanorama.h"
#include "Main/Framework/CWindow.h"

class CDialogText;

struct TabNeighbours {
    CBureaucrat* current;  // in
    bool found;            // the current target is a tab stop
    CView* first;
    CView* last;
    CView* next;
    CView* previous;
};

class CDialog : public CWindow {
public:
    CDialog() = default;
    CDialog(const Rect* bounds, bool visible, SInt16 procID, bool goAwayBox, CDirector* supervisor);
    void InitDialog(const Rect* bounds, bool visible, SInt16 procID, bool goAwayBox, CView* enclosure, CDirector* supervisor);

    virtual void TabToField(bool forward);
    virtual void FindTabNeighbours(TabNeighbours* neighbours);
    virtual CButton* FindButton(long command);
    virtual void EnableButton(long command, bool enable);
    virtual void SetDefaultButtonByCommand(long command);
    virtual void SetDefaultButton(CButton* button);
    virtual void ScrollToShowPane(CPane* pane);
    virtual bool ValidateFields();
    virtual bool IsInModalLoop();
    virtual void MakeContents(bool hBar, bool vBar, bool sizeBox);

    void HandleKeyDown(char character, std::uint8_t keyCode, EventRecord* event) override;
    void OnSourceChanged(CCollaborator* source, long reason, void* info) override;
    void Close() override;

    void SetInModalLoop(bool on) { inModalLoop_ = on; }
    CButton* GetDefaultButton() const { return defaultButton_; }
    CPanorama* GetContents() const { return contents_; }
    bool Scrolls() const { return scrolls_; }

protected:
    bool inModalLoop_ = false;
    CButton* defaultButton_ = nullptr;
    CPanorama* contents_ = nullptr;
    bool scrolls_ = false;
};

class CDialogDirector : public CDirector {
public:
    explicit CDialogDirector(CDirectorOwner* supervisor = nullptr);
    void InitDialogDirector(CDirectorOwner* supervisor);

    // Answers the dismissing command.
    virtual long RunModal(long defaultCommand);
    virtual long ModalLoop(long defaultCommand, bool keepChanges);
    virtual bool ValidateDialog();
    virtual void MakeWindowModal();
    virtual void BeginDialog();
    // False (and nothing stored) when validation was asked for and failed.
    virtual bool SetDismissCommand(long command, bool validate);
    virtual void DisableMenuBar();
    virtual void RestoreMenuBar();
    // Takes events until a dismissing command is set (or the application stops).
    virtual void WaitForDismiss();

    void HandleCommand(long command) override;
    bool RequestClose(bool quitting) override;

    long GetDismissCommand() const { return dismissCommand_; }
    CDialog* GetDialog() const { return dynamic_cast<CDialog*>(window_); }
    // Names the field that takes the keys when the dialog starts (RunModal, ModalLoop,
    // BeginDialog), in place of the first stop of the tab order; null goes back to the tab order.
    // The field is one of this dialog's own; while it is hidden or disabled the tab order holds.
    void SetFirstField(CBureaucrat* field) { firstField_ = field; }

protected:
    // The first field (the one named, else the first tab stop, else the window) becomes the
    // remembered target, its text selected.
    void targetFirstField();

    long dismissCommand_ = 0;
    long savedMenuMask_ = 0;
    CBureaucrat* firstField_ = nullptr;
};

class CDLOGDialog : public CDialog {
public:
    CDLOGDialog() = default;
    // Throws CException with the resource error (-108 when none) for a missing 'DLOG', the
    // resource error (-192 when none) for a missing 'DITL'.
    CDLOGDialog(SInt16 dlogID, CDirector* supervisor);
    void InitDLOGDialog(SInt16 dlogID, CDirector* supervisor);

    virtual void CreateItemsFromDITL(SInt16 ditlID, SInt16 offset);
    virtual CView* GetItemEnclosure(const Rect* rect);
    virtual CPane* CreateButtonItem(const Rect* rect, ConstStr255Param text, CView* enclosure);
    virtual CPane* CreateRadioItem(const Rect* rect, ConstStr255Param text, CView* enclosure);
    virtual CPane* CreateCheckBoxItem(const Rect* rect, ConstStr255Param text, CView* enclosure);
    virtual CPane* CreateControlItem(const Rect* rect, SInt16 id, CView* enclosure);
    virtual CPane* CreateStaticTextItem(const Rect* rect, ConstStr255Param text, CView* enclosure);
    virtual CPane* CreateEditTextItem(const Rect* rect, ConstStr255Param text, CView* enclosure);
    virtual CPane* CreateIconItem(const Rect* rect, SInt16 id, CView* enclosure);
    virtual CPane* CreatePictureItem(const Rect* rect, SInt16 id, CView* enclosure);
    virtual CPane* CreateUserItem(const Rect* rect, CView* enclosure);
    // text is what follows '@'.
    virtual CPane* CreateSpecialItem(const Rect* rect, ConstStr255Param text, CView* enclosure);

    void SetStaticTextFont(SInt16 font, SInt16 size)
    {
        staticFont_ = font;
        staticSize_ = size;
    }
    void SetEditTextFont(SInt16 font, SInt16 size)
    {
        editFont_ = font;
        editSize_ = size;
    }
    void SetUserItemFrameWidth(SInt16 width) { userItemFrameWidth_ = width; }
    SInt16 GetCurrentItem() const { return currentItem_; }

protected:
    // The position of a window rectangle in enclosure's frame coordinates.
    void placeIn(CView* enclosure, const Rect* rect, std::int32_t* h, std::int32_t* v);
    void applyEditFont(CDialogText* field);
    // A text item that starts with '@' names a special pane (made into *pane, none for "@").
    bool makeSpecialItem(const Rect* rect, ConstStr255Param text, CView* enclosure, CPane** pane);

    SInt16 staticFont_ = 0;
    SInt16 staticSize_ = 0;
    SInt16 editFont_ = 0;
    SInt16 editSize_ = 0;
    SInt16 userItemFrameWidth_ = 1;
    SInt16 currentItem_ = 0;
};

class CDLOGDirector : public CDialogDirector {
public:
    CDLOGDirector() = default;
    CDLOGDirector(SInt16 dlogID, CDirectorOwner* supervisor);
    void InitDLOGDirector(SInt16 dlogID, CDirectorOwner* supervisor);
    virtual void MakeDialog(SInt16 dlogID);
};

// Takes events one at a time until *flag is not 0 (or the application stops running).
void SpinUntilSet(const volatile unsigned char* flag);
void BeginModalWait();
void EndModalWait();
