// Panoramas and scrolling. A panorama is a pane that shows a window onto a larger content,
// measured in units with a pixel scale per axis; its position is the unit at its top-left.
// Scrolling moves the position by whole units and the frame, aperture and origin by the same
// pixels, so content drawn in frame coordinates slides under the pane. A scroll pane encloses
// one panorama with up to two scroll bars and a size box, turns positions into 16-bit bar values
// and back, and handles arrow, page and thumb scrolling with steps and page overlap.
#pragma once

#include "Main/Framework/CControl.h"
#include "Main/Framework/CPane.h"

class CScrollPane;
class CScrollBar;

class CPanorama : public CPane {
public:
    CPanorama() { printClipMode_ = 2; }
    CPanorama(CView* enclosure, CBureaucrat* supervisor, SInt16 width, SInt16 height, std::int32_t h, std::int32_t v, std::int32_t hSizing, std::int32_t vSizing);
    void InitPanorama(CView* enclosure, CBureaucrat* supervisor, SInt16 width, SInt16 height, std::int32_t h, std::int32_t v, std::int32_t hSizing, std::int32_t vSizing);
    // The pane's 22 bytes, then bounds (top, left, bottom, right), scales (h, v) and position
    // (v, h): 16-bit each, 38 bytes in all.
    void InitFromTemplate(CView* enclosure, CBureaucrat* supervisor, const unsigned char* record) override;

    virtual void GetExtent(std::int32_t* h, std::int32_t* v);
    // Relative to the bounds' top-left.
    virtual void GetPosition(std::int32_t* h, std::int32_t* v);
    virtual void GetFrameSpan(SInt16* h, SInt16* v);
    virtual void SetBounds(const LongRect* bounds);
    virtual void GetBounds(LongRect* bounds);
    // Stores the position without moving the frame.
    virtual void SetPosition(const LongPoint* position);
    virtual void GetAbsolutePosition(LongPoint* position);
    // Each kept at least 1.
    virtual void SetScales(SInt16 h, SInt16 v);
    virtual void GetScales(SInt16* h, SInt16* v);
    virtual void SetScrollPane(CScrollPane* scrollPane);
    virtual void GetScrollStep(SInt16* h, SInt16* v);
    virtual void GetBoundsOrigin(LongPoint* origin);
    // Units; not clamped.
    virtual void Scroll(std::int32_t dh, std::int32_t dv, bool redraw);
    virtual void ScrollTo(const LongPoint* position, bool redraw);
    virtual void ScrollToSelection() {}
    // Scrolls one step toward a mouse point (frame coordinates) outside the frame; false when
    // nothing moved.
    virtual bool AutoScroll(const LongPoint* mouse);

    void HandleKeyDown(char character, std::uint8_t keyCode, EventRecord* event) override;
    void DoMouseWheel(long amount) override;
    void InsertVerticalSpace(std::int32_t at, std::int32_t delta) override;
    void GetPixelExtent(std::int32_t* width, std::int32_t* height) override;
    void DoPrint(CPrinter* printer, SInt16 pageWidth, SInt16 pageHeight) override;
    void PrintPage(SInt16 page, SInt16 pageWidth, SInt16 pageHeight, CPrinter* printer) override;
    void PreparePrinting(SInt16* firstPage, SInt16* lastPage) override;
    void FinishPrinting() override;
    void ResizeFrame(const Rect* delta) override;

    CScrollPane* GetScrollPane() const { return scrollPane_; }

protected:
    LongRect bounds_{0, 0, 0, 0};
    SInt16 hScale_ = 1;
    SInt16 vScale_ = 1;
    LongPoint position_{0, 0};
    LongPoint savedPosition_{0, 0};
    CScrollPane* scrollPane_ = nullptr;
};

class CScrollBar : public CControl {
public:
    using ThumbCallback = void (*)(CScrollBar* bar, short change);
    // orientation 0 horizontal, 1 vertical. Throws CException -108 when no platform scroll bar
    // can be made.
    CScrollBar(CView* enclosure, CBureaucrat* supervisor, std::int32_t orientation, SInt16 length, std::int32_t h, std::int32_t v);

    virtual void SetThumbCallback(ThumbCallback callback) { thumbCallback_ = callback; }
    void DoThumbDragged(short change) override;
    void HandleClick(Point drawingPoint, EventModifiers modifiers, UInt32 when) override;
    std::int32_t GetOrientation() const { return orientation_; }

private:
    std::int32_t orientation_;
    ThumbCallback thumbCallback_ = nullptr;
};

class CSizeBox : public CPane {
public:
    CSizeBox() = default;
    CSizeBox(CView* enclosure, CBureaucrat* supervisor);
    void InitSizeBox(CView* enclosure, CBureaucrat* supervisor);
    void Draw(const Rect* area) override;
    void Activate() override;
    void Deactivate() override;
    void SetUseSmallIcon(bool on) { useSmallIcon_ = on; }

private:
    bool useSmallIcon_ = false;
};

class CScrollPane : public CPane {
public:
    CScrollPane() { SetAcceptsClicks(true); }
    CScrollPane(CView* enclosure, CBureaucrat* supervisor, SInt16 width, SInt16 height, std::int32_t h, std::int32_t v, std::int32_t hSizing, std::int32_t vSizing, bool hasHBar, bool hasVBar, bool hasSizeBox);
    void InitScrollPane(CView* enclosure, CBureaucrat* supervisor, SInt16 width, SInt16 height, std::int32_t h, std::int32_t v, std::int32_t hSizing, std::int32_t vSizing, bool hasHBar, bool hasVBar, bool hasSizeBox);
    // The pane's 22 bytes, then steps (h, v), overlaps (h, v) and has horizontal bar, vertical
    // bar, size box: 16-bit each.
    void InitFromTemplate(CView* enclosure, CBureaucrat* supervisor, const unsigned char* record) override;

    virtual void SetPanorama(CPanorama* panorama);
    virtual void SetSteps(SInt16 h, SInt16 v);
    virtual void GetSteps(SInt16* h, SInt16* v);
    virtual void SetOverlap(SInt16 h, SInt16 v);
    virtual void Calibrate();
    virtual void UpdateThumbs();
    virtual void DoHorizontalPart(short part);
    virtual void DoVerticalPart(short part);
    virtual void ThumbMoved(short hChange, short vChange);
    virtual void ScrollPanorama(std::int32_t dh, std::int32_t dv);

    void GetInterior(LongRect* interior) override;
    void ResizeByDelta(const Rect* delta, bool redraw) override;

    CPanorama* GetPanorama() const { return panorama_; }
    CScrollBar* GetHorizontalBar() const { return hBar_; }
    CScrollBar* GetVerticalBar() const { return vBar_; }
    CSizeBox* GetSizeBox() const { return sizeBox_; }
    void GetFactors(SInt16* h, SInt16* v) const
    {
        *h = hFactor_;
        *v = vFactor_;
    }

private:
    void makeParts(bool hasHBar, bool hasVBar, bool hasSizeBox);
    // The clamped amount for a part on one axis.
    std::int32_t amountFor(short part, SInt16 step, SInt16 span, SInt16 overlap, std::int32_t position, std::int32_t extent);

    CPanorama* panorama_ = nullptr;
    CScrollBar* hBar_ = nullptr;
    CScrollBar* vBar_ = nullptr;
    CSizeBox* sizeBox_ = nullptr;
    std::int32_t hExtent_ = 0, vExtent_ = 0;
    SInt16 hFactor_ = 1, vFactor_ = 1;
    SInt16 hSpan_ = 0, vSpan_ = 0;
    SInt16 hStep_ = 1, vStep_ = 1;
    SInt16 hOverlap_ = 1, vOverlap_ = 1;
};
