// Panes: rectangular views with geometry. A pane keeps its size, its position in its
// enclosure, how it follows the enclosure's resizing and scrolling (the sizing modes), its frame
// and visible part (the aperture) in its own 32-bit frame coordinates, and the origin that maps
// them onto its window's 16-bit coordinates (window = frame - origin). It prepares the port to
// draw (origin, clip, drawing environments), draws itself and then its subviews within an update
// area, dims itself when disabled, carries an optional border, and invalidates parts of itself.
//
// Sizing modes, per axis: 0 keeps the distance to the enclosure's left edge, 1 to its right
// edge; 2 to its top edge, 3 to its bottom edge; 4 fixed (the only mode that moves with the
// content of a scrolling panorama); 5 elastic (follows both edges).
//
// A pane whose frame does not fit the 16-bit window space is treated as not shown: it is not
// drawn, is clipped to nothing and gets no invalidation.
#pragma once

#include "Main/Framework/CArray.h"
#include "Main/Framework/CView.h"

class CEnvirons;
class CMouseTask;
class CPaneBorder;
class CPrinter;
class CTask;
class CWindow;

enum : std::int32_t { kSizeFixedLeft = 0, kSizeFixedRight = 1, kSizeFixedTop = 2, kSizeFixedBottom = 3, kSizeFixed = 4, kSizeElastic = 5 };

class CPane : public CView {
public:
    CPane();
    CPane(CView* enclosure, CBureaucrat* supervisor, SInt16 width, SInt16 height, std::int32_t hPosition, std::int32_t vPosition, std::int32_t hSizing, std::int32_t vSizing);
    ~CPane() override;

    void InitPane(CView* enclosure, CBureaucrat* supervisor, SInt16 width, SInt16 height, std::int32_t hPosition, std::int32_t vPosition, std::int32_t hSizing, std::int32_t vSizing);
    // The view's three fields, then width, height, positions, sizing modes, redraw all on
    // resize and print clip mode: 11 big-endian 16-bit fields, 22 bytes.
    void InitFromTemplate(CView* enclosure, CBureaucrat* supervisor, const unsigned char* record) override;

    bool IsShown() override;
    void GetOrigin(std::int32_t* h, std::int32_t* v) override;
    void GetFrame(LongRect* frame) override;
    void GetAperture(LongRect* aperture) override;
    bool ContainsPoint(Point windowPoint) override;
    void Show() override;
    void Hide() override;
    void Prepare() override;
    void FrameToGlobalRect(const LongRect* frameRect, Rect* globalRect) override;
    void DrawWithDevices(void (*deviceProc)(CView* view, const Rect* area), const Rect* area) override;
    void InsertVerticalSpace(std::int32_t at, std::int32_t delta) override;

    virtual void HiliteRect(const Rect* rect);
    // Draws the pane's own content; area is in drawing coordinates. Nothing here.
    virtual void Draw(const Rect* area);
    virtual void DrawNow(const Rect* area);
    virtual void GetPictureFrame(Rect* frame);
    virtual void GetUnitSize(SInt16* h, SInt16* v);
    virtual void DrawOffsetArea(std::int32_t hOffset, std::int32_t vOffset, const Rect* area);
    // A picture of the pane's drawing within rect; the caller owns it.
    virtual PicHandle CreatePicture(const Rect* rect);
    virtual void SetFrameTopLeft(std::int32_t h, std::int32_t v);
    virtual void GetSize(SInt16* width, SInt16* height);
    virtual void GetPixelExtent(std::int32_t* width, std::int32_t* height);
    virtual void SetPrintClipMode(std::int32_t mode);
    virtual CWindow* GetWindow();
    // The pane owns its border; a replaced one is deleted.
    virtual void SetBorder(CPaneBorder* border);
    // Sets border and gives the one it replaces to the caller.
    virtual CPaneBorder* ReplaceBorder(CPaneBorder* border);
    virtual void SetBorderFromResource(SInt16 id);
    virtual CPaneBorder* GetBorder();
    virtual void SetEnabled(bool enabled);
    virtual bool IsEnabled();
    virtual void PlaceInEnclosure(SInt16 h, SInt16 v, bool redraw);
    virtual void MoveBy(std::int32_t dh, std::int32_t dv, bool redraw);
    // delta holds the change of each edge.
    virtual void ResizeByDelta(const Rect* delta, bool redraw);
    virtual void EnclosureResized(const Rect* delta);
    virtual void ApplyHorizontalSizing(const Rect* delta, Rect* sizeDelta, std::int32_t* hMove, bool* move, bool* size);
    virtual void ApplyVerticalSizing(const Rect* delta, Rect* sizeDelta, std::int32_t* vMove, bool* move, bool* size);
    virtual void MoveWithScroll(std::int32_t dh, std::int32_t dv);
    virtual void FitToEnclosureInterior(bool horizontal, bool vertical);
    virtual void FitToEnclosureFrame(bool horizontal, bool vertical);
    virtual void CenterInEnclosure(bool horizontal, bool vertical);
    virtual void InvalidateLongRectUnclipped(const LongRect* rect);
    // Draws the pane and its subviews within area (window coordinates).
    virtual void DrawWithin(const Rect* area);
    virtual void RefreshArea(const Rect* area);
    virtual void InvalidateFrame();
    // For a pane whose layout changed while it drew: the whole frame is drawn again once the
    // drawing is over (the application's refresher does it at the next event step).
    void RefreshLater();
    virtual void InvalidateQDRect(const Rect* rect);
    virtual void InvalidateLongRect(const LongRect* rect);
    virtual void InvalidateBorder();
    // Lays out the pages with the printer: a plain pane is one page.
    virtual void DoPrint(CPrinter* printer, SInt16 pageWidth, SInt16 pageHeight);
    virtual void PreparePrinting(SInt16* firstPage, SInt16* lastPage);
    // Draws one page into the current (printing) port.
    virtual void PrintPage(SInt16 page, SInt16 pageWidth, SInt16 pageHeight, CPrinter* printer);
    virtual void FinishPrinting();
    virtual void PreparePrintPort();
    virtual void ApplyEnvironment();
    virtual void RestoreEnvironment();
    // The pane owns the chain; Append puts the environment last, Push first.
    virtual void AppendEnvironment(CEnvirons* environment);
    virtual void PushEnvironment(CEnvirons* environment);
    virtual void ComputeFrame();
    virtual void ResizeFrame(const Rect* delta);
    virtual void ComputeAperture();
    // Follows the mouse until the button is released, points pinned into pin.
    virtual void TrackMouse(CMouseTask* task, const LongPoint* start, const LongRect* pin);
    virtual void WindowToFramePoint(Point windowPoint, LongPoint* framePoint);
    virtual void WindowToFrameRect(const Rect* windowRect, LongRect* frameRect);
    virtual void FrameToWindowPoint(const LongPoint* framePoint, Point* windowPoint);
    virtual void FrameToWindowRect(const LongRect* frameRect, Rect* windowRect);
    virtual void EnclosureToFramePoint(LongPoint* point);
    virtual void EnclosureToFrameRect(LongRect* rect);
    virtual void FrameToEnclosurePoint(LongPoint* point);
    virtual void FrameToEnclosureRect(LongRect* rect);
    virtual void DrawingToFramePoint(Point drawingPoint, LongPoint* framePoint);
    virtual void DrawingToFrameRect(const Rect* drawingRect, LongRect* frameRect);
    virtual void FrameToDrawingPoint(const LongPoint* framePoint, Point* drawingPoint);
    virtual void FrameToDrawingRect(const LongRect* frameRect, Rect* drawingRect);
    // The part of rect inside the aperture, in drawing coordinates; false (and 0, 0, 0, 0) when
    // nothing is left.
    virtual bool GetVisibleDrawingRect(const LongRect* rect, Rect* drawingRect);

    std::int32_t GetHSizing() const { return hSizing_; }
    std::int32_t GetVSizing() const { return vSizing_; }
    void GetPosition(std::int32_t* h, std::int32_t* v) const
    {
        *h = hPosition_;
        *v = vPosition_;
    }
    void SetRedrawAllOnResize(bool on) { redrawAll_ = on; }
    bool IsPrinting() const { return printing_; }
    CEnvirons* GetEnvironment() const { return environment_; }
    // The undo task the pane registered through the chain of command, withdrawn on destruction.
    void SetRegisteredTask(CTask* task) { registeredTask_ = task; }
    CTask* GetRegisteredTask() const { return registeredTask_; }

    // Draws each shown pane of subviews within area (window coordinates): its border, dimmed
    // when the pane is disabled, then the pane within its aperture; later ones over earlier ones.
    static void DrawSubviewsWithin(CVoidPtrArray* subviews, const Rect* area, bool printing);

    // The page rectangle (window coordinates) that print clip mode 2 clips to.
    static Rect gPageRect;

    // Records what the pane draws over windowArea (window coordinates) as a page's picture, the
    // area being the page rectangle meanwhile. It draws in scratch, a port the caller opened whose
    // canvas throws the drawing away, and closes it; printPort is current again afterwards,
    // whether the drawing succeeds or throws. Null when no picture could be opened.
    PicHandle RecordPageArea(const Rect& windowArea, GrafPort& scratch, GrafPtr printPort);

protected:
    // Joins the enclosure, takes its port and computes frame and aperture.
    void JoinEnclosure();
    // The window's port with origin (0, 0), for drawing borders and invalidating around frames.
    void PrepareWindow();
    void SetPortOriginForDrawing();
    // Prints the area (frame coordinates) onto the current page from its top-left, clipped to the
    // page; while it draws, the area in window coordinates is the page rectangle.
    void PrintAreaOnPage(const LongRect* area);
    // The frame in window coordinates, grown by the border.
    Rect BorderArea();

    bool drawingPicture_ = false;
    SInt16 width_ = 0;
    SInt16 height_ = 0;
    std::int32_t hPosition_ = 0;
    std::int32_t vPosition_ = 0;
    std::int32_t hSizing_ = kSizeFixed;
    std::int32_t vSizing_ = kSizeFixed;
    bool redrawAll_ = true;
    LongRect frame_{0, 0, 0, 0};
    LongRect aperture_{0, 0, 0, 0};
    std::int32_t hOrigin_ = 0;
    std::int32_t vOrigin_ = 0;
    CEnvirons* environment_ = nullptr;
    std::int32_t printClipMode_ = 1;
    bool printing_ = false;
    CPaneBorder* border_ = nullptr;
    bool enabled_ = true;
    CTask* registeredTask_ = nullptr;
};


// Calls f on every subview in subviews that is a pane, in list order.
template <typename F>
void ForEachSubpane(CVoidPtrArray* subviews, F f)
{
    if (!subviews)
        return;
    for (long i = 1; i <= subviews->GetCount(); ++i)
        if (auto* pane = dynamic_cast<CPane*>(static_cast<CView*>(subviews->GetItem(i))))
            f(pane);
}

// Framework clamps QuickDraw coordinates to this range.
constexpr std::int32_t kMinQDCoordinate = -32768;
constexpr std::int32_t kMaxQDCoordinate = 32767;
