// Views: the tree of everything shown inside a window. A view belongs to a chain of command,
// has an enclosure, an ordered list of subviews (later ones lie over earlier ones), visibility
// and activity, and routes mouse clicks, cursor requests and help requests down to the deepest
// view under the mouse. Windows and the desktop are views; everything else is a CPane.
//
// Process-wide state: the last prepared view (whose drawing state the port holds; any change of
// origin, frame, visibility, activity or printing forgets it), and the click-counting state.
#pragma once

#include "Main/Framework/CCollaborator.h"
#include "Main/Framework/FrameworkUtilities.h"
#include "Platform/Events.h"
#include "Platform/UI/Quickdraw.h"

#include <cstdint>
#include <string>

class CVoidPtrArray;
class CWindow;

class CView : public CBureaucrat {
public:
    CView();
    CView(CView* enclosure, CBureaucrat* supervisor);
    ~CView() override;

    // Template records: visible, active, accepts clicks (16-bit each, big-endian) for a view.
    virtual void InitFromTemplateResource(ResType type, SInt16 id, CView* enclosure, CBureaucrat* supervisor);
    virtual void InitFromTemplate(CView* enclosure, CBureaucrat* supervisor, const unsigned char* record);

    virtual bool IsVisible();
    virtual bool IsActive();
    virtual bool IsShown();
    virtual GrafPtr GetPort();
    virtual void GetOrigin(std::int32_t* h, std::int32_t* v);
    virtual void GetFrame(LongRect* frame);
    virtual void GetInterior(LongRect* interior);
    virtual void GetAperture(LongRect* aperture);
    virtual bool ContainsPoint(Point windowPoint);
    virtual void SetAcceptsClicks(bool accepts);
    virtual bool AcceptsClicks();
    virtual void SetTargetOnClick(bool targetOnClick);
    virtual bool CanBecomeTarget();
    // Whether a click here first takes the keyboard target, and so waits until the field that holds
    // it accepts what was typed there.
    virtual bool ClickTakesTarget();
    virtual void SetID(std::int32_t id);
    virtual std::int32_t GetID();
    virtual void SetLongCoordinates(bool on);
    virtual void Show();
    virtual void Hide();
    virtual void Activate();
    virtual void Deactivate();

    // Mouse routing (points in window coordinates unless said otherwise).
    virtual void DispatchMouseNotice(EventRecord* event);
    virtual void HandleMouseNotice(Point drawingPoint, UInt32 when);
    virtual std::string GetHelpText(Point drawingPoint);
    virtual std::string FindHelpText(Point windowPoint);
    virtual void DispatchClick(EventRecord* event);
    virtual void HandleClick(Point drawingPoint, EventModifiers modifiers, UInt32 when);
    virtual bool AcceptsMultiClick(Point previous, Point current);
    virtual void HandleMouseUp(EventRecord* event);
    // The wheel, `delta` notches (positive away from the person). A view without a wheel
    // operation of its own scrolls as the scroll bars' arrow keys would: they go to the target.
    virtual void DoMouseWheel(long delta);
    static void ScrollTargetByArrowKeys(long delta);
    virtual void DispatchCursor(Point windowPoint, RgnHandle mouseRegion);
    virtual void SetViewCursor(Point windowPoint, RgnHandle mouseRegion);
    virtual short GetWindowAttribute();

    virtual void AddSubview(CView* view);
    virtual void RemoveSubview(CView* view);
    virtual CView* FindSubviewAt(Point windowPoint);
    virtual void FrameToWindowLong(std::int32_t* h, std::int32_t* v);
    virtual CView* FindSubviewByID(std::int32_t id);
    virtual CView* FindView(bool (*predicate)(CView* view, void* data), void* data);
    virtual void Prepare();
    virtual void FrameToGlobalRect(const LongRect* frameRect, Rect* globalRect);
    virtual void DrawWithDevices(void (*deviceProc)(CView* view, const Rect* area), const Rect* area);
    virtual void InsertVerticalSpace(std::int32_t at, std::int32_t delta);
    virtual void InvalidateRect(const Rect* rect);
    virtual void InvalidateRegion(RgnHandle region);
    virtual void ValidateRect(const Rect* rect);
    virtual void ValidateRegion(RgnHandle region);
    // Per axis: whether any subview wants its window to change size, and the largest change.
    virtual bool GetZoomDelta(bool* hasH, SInt16* dh, bool* hasV, SInt16* dv);
    virtual bool IsTransparent();

    CView* GetEnclosure() const { return enclosure_; }
    CVoidPtrArray* GetSubviews() const { return subviews_; }
    bool IsLongCoordinates() const { return longCoordinates_; }

    static void ForgetPreparedView();
    static CView* GetLastPreparedView();
    static void SetLastPreparedView(CView* view);
    // Counts the click that view takes: 2 for a double click, 3 for a triple, else 1.
    static void CountClicks(CView* view, const EventRecord* event);

protected:
    // Deletes every subview, then the list.
    void DeleteSubviews();
    // Converts a window point into the view's drawing coordinates (prepared first).
    Point WindowToDrawingPoint(Point windowPoint);

    GrafPtr port_ = nullptr;
    CView* enclosure_ = nullptr;
    CVoidPtrArray* subviews_ = nullptr;
    bool visible_ = false;
    bool active_ = false;
    bool acceptsClicks_ = false;
    bool targetOnClick_ = false;
    std::int32_t id_ = 0;
    bool longCoordinates_ = false;
};

// The click-counting state. The switchboard stores the last mouse-down and mouse-up events.
extern CView* gLastViewHit;
extern short gClickCount;
extern EventRecord gLastMouseDown;
extern EventRecord gLastMouseUp;

// Said by a view while it handles the press its click count made the double-click that opened a
// window (a list's row bringing up its item's editor). The presses that continue that run of
// clicks, a quick third one, were made before the window was there: the switchboard keeps them
// from whatever now lies under the pointer (CSwitchboard::DoMouseDown). Only the view knows that
// its double-click opened something; a window that merely comes up where the last click was (a
// dialog after a dialog) takes its first click as usual.
void NoteClickOpenedWindow();
// Whether a view said so since the last call; taking it clears it.
bool TakeClickOpenedWindow();

// The remainder that keeps the dividend's sign, used for the port origin in long-coordinate mode.
inline std::int32_t LongCoordinateRemainder(std::int32_t value) { return value % 8192; }
