// Framework windows: the view that owns one platform window. It is made from a 'WIND' template
// or from bounds, joins the desktop, activates and deactivates with its director, handles the
// close box, dragging, growing and zooming, can be moved off the screen and back instead of
// being hidden, draws its update events, and converts mouse events and cursor requests into
// window coordinates before they enter its view tree. Every window is a group-button enclosure.
// CDecorator places new windows.
//
// Its enclosure is the desktop and its next handler its director. The platform window's kind is
// 1001 and its reference constant a registered serial (FindWindowObject). A destroyed window's
// class tag reads "BADBAD".
#pragma once

#include "Main/Framework/CAppleEventObject.h"
#include "Main/Framework/CControl.h"
#include "Main/Framework/CView.h"
#include "Platform/CFString.h"

class CDirector;

// As an object-model object a window is element 'cwin' of the application; its properties are
// those of its platform window (close box, floating, zoomable, modal, resizable, titled, visible,
// zoomed, bounds, position, index, name, selection).
class CWindow : public CView, public CAppleEventObject, public CGroupButtonEnclosure {
public:
    CWindow();
    // From a 'WIND' template. Throws CException with the resource error (or -192) when it is
    // missing, -108 when no platform window can be made.
    CWindow(SInt16 windID, bool floating, CDirector* director);
    CWindow(const Rect* bounds, bool visible, SInt16 procID, bool floating, bool goAwayBox, CDirector* director);
    ~CWindow() override;

    void InitFromWIND(SInt16 windID, bool floating, CView* enclosure, CDirector* director);
    void InitFromParams(const Rect* bounds, bool visible, SInt16 procID, bool floating, bool goAwayBox, CView* enclosure, CDirector* director);

    virtual void CreateFromTemplate(SInt16 windID, bool floating);
    virtual void CreateFromBounds(const Rect* bounds, SInt16 procID, bool goAwayBox);
    virtual void DoCloseBox();
    virtual void Close();
    virtual void GetContentBounds(Rect* bounds);
    virtual bool IsFloating();
    virtual bool IsModal();
    virtual void SetModal(bool modal);
    virtual void SetTitle(const unsigned char* title);
    virtual void GetTitle(unsigned char* title);
    virtual void SetClickThrough(bool on);
    virtual bool GetClickThrough();
    virtual void SetStandardStateFrom(const Rect* rect);
    virtual void SetWindowAttribute(short attribute);
    void Select() override;
    virtual void BringBack();
    virtual void MoveAway();
    virtual void SetShown(bool shown);
    virtual void ShowFloating();
    virtual void HideFloating();
    virtual void SetFloatingPosition(Point where);
    virtual void DoDrag(EventRecord* event);
    virtual void Drag(EventRecord* event);
    virtual void DoGrow(EventRecord* event);
    virtual void Grow(EventRecord* event);
    virtual void DoZoom(short part);
    virtual void Zoom(short part);
    virtual void MoveTo(short h, short v);
    virtual void ChangeSize(short width, short height);
    virtual void MoveOffscreen();
    virtual void Update();
    virtual void DrawContents(const Rect* area);
    virtual void EraseArea(const Rect* area);
    virtual void Beep();
    // A mouse-down in another window while this one is the modal window. The plain window beeps
    // and the click goes no further (false); a window that answers it otherwise says whether the
    // click then goes on to the other window.
    virtual bool ClickOutsideModal(EventRecord* event);
    virtual bool IsCollapsed();
    virtual void Collapse(bool collapse);
    virtual void SetTitleCF(CFStringRef title);
    // A new string the caller releases.
    virtual CFStringRef CopyTitleCF();

    void GetFrame(LongRect* frame) override;
    void GetInterior(LongRect* interior) override;
    void GetAperture(LongRect* aperture) override;
    // A global point in the content.
    bool ContainsPoint(Point globalPoint) override;
    void Show() override;
    void Hide() override;
    void Activate() override;
    void Deactivate() override;
    // Both convert the event's point into window coordinates in place before routing it.
    void DispatchMouseNotice(EventRecord* event) override;
    void DispatchClick(EventRecord* event) override;
    void DoMouseWheel(long delta) override;
    // The point is global.
    void DispatchCursor(Point globalPoint, RgnHandle mouseRegion) override;
    short GetWindowAttribute() override;
    void Prepare() override;
    void FrameToGlobalRect(const LongRect* frameRect, Rect* globalRect) override;
    void DrawWithDevices(void (*deviceProc)(CView* view, const Rect* area), const Rect* area) override;

    // 'getd' answers the specifier, 'clos' closes through the director.
    void HandleAppleEvent(CAppleEvent* event, AEDesc* result) override;
    void DoClone(CAppleEvent* event, AEDesc* result) override;
    virtual void CloseFromEvent(CAppleEvent* event, AEDesc* result);
    void GetElement(DescType desiredClass, const AEDesc* containerToken, DescType containerClass, DescType keyForm, const AEDesc* keyData, AEDesc* result) override;
    void GetProperty(DescType propertyID, const AEDesc* requestedTypes, AEDesc* result) override;
    void SetProperty(DescType propertyID, const AEDesc* data) override;
    CAppleEventObject* GetSelection() override;
    CAppleEventObject* GetContainer() override;
    DescType GetClass() override { return cWindow; }
    DescType GetDefaultType() override { return typeObjectSpecifier; }
    void GetName(Str255 name) override { GetTitle(name); }

    void SetTitleFromCString(const char* title);
    // Fits the content to the screen; true when anything changed.
    bool MoveOntoScreen();
    WindowPtr GetMacWindow() const { return macWindow_; }
    SInt16 GetWindowDefinition() const { return windowDefinition_; }
    const char* GetClassTag() const { return classTag_; }
    void SetSizeLimits(const Rect& limits) { sizeLimits_ = limits; }
    Rect GetSizeLimits() const { return sizeLimits_; }
    Point GetMovedAwayPosition() const { return movedAway_; }

private:
    void finishCreation(bool visible);
    CDirector* director() const;

    WindowPtr macWindow_ = nullptr;
    SInt16 windowDefinition_ = 0;
    Rect sizeLimits_{100, 100, 0, 0};  // min height, min width, max height, max width
    bool floating_ = false;
    bool modal_ = false;
    bool clickThrough_ = false;
    Point movedAway_{0x7fff, 0x7fff};
    Point floatingPosition_{40, 40};
    short windowAttribute_ = 128;
    char classTag_[8] = "CWindow";
};

// The screen the window mostly lies on, as the bounds windows may be placed in.
void GetZoomScreenBounds(GrafPtr windowPort, Rect* bounds);

extern CWindow* gActiveWindow;

class CDecorator {
public:
    CDecorator();
    CDecorator(const CDecorator&) = delete;
    CDecorator& operator=(const CDecorator&) = delete;
    virtual ~CDecorator() = default;

    // Staggers the window, then gives it the default size.
    virtual void PlaceNewWindow(CWindow* window);
    virtual void StaggerWindow(CWindow* window);
    // Centred horizontally on the main screen, a third (modal and dialog windows) or half of
    // the free height down.
    virtual void CenterWindow(CWindow* window);
    virtual short GetPlacedCount();

    short GetDefaultWidth() const { return defaultWidth_; }
    short GetDefaultHeight() const { return defaultHeight_; }

private:
    void restart();

    short placed_ = 0;
    short step_ = 1;
    short defaultWidth_ = 0;
    short defaultHeight_ = 0;
    short nextLeft_ = 4;
    short nextTop_ = 0;
};

extern CDecorator* gDecorator;
