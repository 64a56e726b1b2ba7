// CScrollControl32: a scroll bar whose minimum, maximum and value are 32-bit cell numbers, mapped
// onto the platform's 16-bit scroll bar (scaled when the range passes 32,767), that drives a group
// of cell panes together: every bound pane shows the same first row (vertical) or first column
// (horizontal), and dependent panes (rulers) are redrawn whenever the group scrolls. The lead pane
// supplies the extent, frame span and position the control is calibrated from.
//
// The platform scroll bar lives in the window of the first bound pane's port; arrow and page
// clicks arrive through its action procedure (DoScrollPart), thumb drags through TrackThumb.
// The control owns neither its panes nor its dependents. The value is always within
// minimum..maximum; the minimum stays 0.
#pragma once

#include "Main/Framework/CArray.h"
#include "Platform/UI/Controls.h"

#include <cstdint>
#include <map>

class CPane;
class CScrollingCells;

class CScrollControl32;

// Live controls by serial number: the platform control's reference holds the serial, so its
// action procedure never follows an address to a control that is gone.
struct CScrollControl32Registry {
    static std::map<SInt32, CScrollControl32*>& Table();
    static CScrollControl32* Find(SInt32 serial);
};

class CScrollControl32 {
public:
    // vertical: 1, horizontal: 0. bounds in the window's coordinates.
    CScrollControl32(WindowPtr window, std::int16_t vertical, const Rect& bounds);
    virtual ~CScrollControl32();
    CScrollControl32(const CScrollControl32&) = delete;
    CScrollControl32& operator=(const CScrollControl32&) = delete;

    virtual void BindCells(CScrollingCells* pane, bool makeLead);
    virtual void AddDependentPane(CPane* pane);
    virtual void ClampDelta(std::int32_t* delta);
    virtual void DoScrollPart(ControlPartCode part);
    virtual void ScrollBy(std::int32_t delta, bool redraw);
    virtual void ScrollTo(std::int32_t position, bool refreshDependents);
    // The platform control's own value is never the position: always 0.
    virtual SInt16 GetValue() { return 0; }
    virtual void DoThumbDragged(SInt16 controlDelta);

    void Calibrate();
    void ComputeValue();
    void UpdateControl();
    void RefreshAll();
    void SetCellSizeAll(SInt16 size);
    void SetPositionAll(std::int32_t position);
    void SetBoundsAll(std::int32_t low, std::int32_t high);

    // A click at a window point: arrows and page areas track with the action procedure; the
    // thumb is tracked here while the button stays down (from queued mouse events).
    void HandleClick(Point windowPoint);
    // The group position for a thumb moved by mouseDelta pixels from where it was pressed.
    std::int32_t ThumbPositionFor(std::int32_t startPosition, std::int32_t mouseDelta);

    bool IsVertical() const { return vertical_ != 0; }
    ControlHandle Control() const { return control_; }
    CScrollingCells* LeadPane() const { return lead_; }
    std::int32_t Value() const { return value_; }
    std::int32_t Minimum() const { return minimum_; }
    std::int32_t Maximum() const { return maximum_; }
    double Scale() const { return scale_; }
    std::int16_t PageSize() const { return pageSize_; }
    std::int32_t ViewSize() const { return viewSize_; }
    void SetArrowStep(std::int16_t step) { arrowStep_ = step; }
    void SetPageOverlap(std::int16_t overlap) { pageOverlap_ = overlap; }

private:
    void MovePanes(std::int32_t delta, bool redraw);
    void DrawDependents();
    void PrepareControl();

    std::int16_t vertical_;
    SInt32 serial_ = 0;
    std::int32_t viewSize_ = 0; // the page in platform-control units
    ControlHandle control_ = nullptr;
    CPtrArray<CScrollingCells> boundPanes_;
    CPtrArray<CPane> dependentPanes_;
    std::int32_t boundCount_ = 0;
    CScrollingCells* lead_ = nullptr;
    std::int32_t minimum_ = 0;
    std::int32_t maximum_ = 0;
    std::int32_t value_ = 0;
    double scale_ = 1.0;
    std::int32_t range_ = 0;
    std::int16_t arrowStep_ = 1;
    std::int16_t pageOverlap_ = 0;
    std::int16_t pageSize_ = 0;
};
