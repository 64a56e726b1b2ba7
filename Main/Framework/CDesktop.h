// The desktop: the root view that encloses every framework window, keeps the windows front to
// back, decides which window is the active top window (a modal window in front blocks clicks in
// all others), routes each mouse-down by the window part it hits and chooses the cursor outside
// the active window. One per process (gDesktop).
//
// Floating windows are listed in a list of their own (AddWindow puts them there), so that
// showing, hiding, activating and the cursor region treat them as floating windows.
#pragma once

#include "Main/Framework/CView.h"
#include "Platform/UI/Windows.h"

template <typename T>
class CList;
class CWindow;

class CDesktop : public CView {
public:
    // Throws CException -108 when no port can be made.
    explicit CDesktop(CBureaucrat* supervisor);
    ~CDesktop() override;

    virtual void AddWindow(CWindow* window);
    virtual void RemoveWindow(CWindow* window);
    virtual void SelectWindow(CWindow* window);
    virtual void ShowWindow(CWindow* window);
    virtual void HideWindow(CWindow* window);
    virtual void DragWindow(CWindow* window, EventRecord* event);
    virtual void UpdateAllWindows();
    virtual CWindow* GetTopWindow();
    virtual void GetBounds(Rect* bounds);
    virtual CWindow* FindFrontModalWindow(bool* anyShown);
    virtual CWindow* UpdateTopFloatingWindow();
    virtual CWindow* GetWindowByIndex(long index);
    virtual long GetWindowIndex(CWindow* window);
    virtual long CountWindows();
    virtual void ForEachWindowWithData(void (*function)(CWindow* window, void* data), void* data);
    virtual CWindow* FindWindowWithData(bool (*function)(CWindow* window, void* data), void* data);
    virtual bool SetWindowIndex(CWindow* window, long index);

    bool IsShown() override;
    void GetAperture(LongRect* aperture) override;
    bool ContainsPoint(Point point) override;
    void Show() override;
    void Hide() override;
    void Activate() override;
    void Deactivate() override;
    // The mouse-down router: the event's point is global.
    void DispatchClick(EventRecord* event) override;
    bool AcceptsMultiClick(Point previous, Point current) override;
    void HandleMouseUp(EventRecord* event) override;
    void DispatchCursor(Point globalPoint, RgnHandle mouseRegion) override;
    void SetViewCursor(Point point, RgnHandle mouseRegion) override;
    void Prepare() override;

    CWindow* GetTopFloatingWindow() const { return topFloating_; }

protected:
    // Asked for a click on another framework window (not in the menu bar) while `modal` is the
    // top window: true ends the click there. This desktop lets the modal window answer it
    // (ClickOutsideModal: a beep, or a find dialog that ends) and lets only the content click of
    // a window that answered go on.
    virtual bool KeepsClickOutsideModal(CWindow* modal, CWindow* hit, WindowPartCode part, EventRecord* event);

private:
    void activateTop(CWindow* newTop);
    CWindow* firstVisible();

    Rect bounds_{0, 0, 0, 0};
    CList<CWindow>* windows_ = nullptr;
    CWindow* top_ = nullptr;
    CList<CWindow>* floating_ = nullptr;
    CWindow* topFloating_ = nullptr;
    GrafPort desktopPort_{};
};

extern CDesktop* gDesktop;
// Set while the application is in the background.
extern bool gInBackground;
