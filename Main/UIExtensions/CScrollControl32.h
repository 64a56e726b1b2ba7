// CScrollControl32: a framework scroll bar whose minimum, maximum and value are 32-bit cell
// numbers, mapped onto the platform's 16-bit scroll bar (scaled when the range passes 32,767),
// that drives a group of cell panes together: every bound pane shows the same first row
// (vertical) or first column (horizontal), and dependent panes (rulers) are redrawn whenever the
// group scrolls. The lead pane supplies the extent, frame span and position the control is
// calibrated from.
//
// Arrow and page clicks arrive through the platform control's action procedure (DoScrollPart),
// thumb drags through HandleClick, which tracks the thumb from queued mouse events. The control
// owns neither its panes nor its dependents; destroying it unbinds its panes. The value is
// always within minimum..maximum; the minimum stays 0.
//
// CScrollBindingPane: a scroll pane that tells listeners when it scrolls (with the delta) and
// when it is calibrated (with the new position), so header strips can follow a table.
#pragma once

#include "Main/Framework/CArray.h"
#include "Main/Framework/CPanorama.h"

#include <cstdint>
#include <functional>
#include <vector>

class CScrollingCells;

class CScrollControl32 : public CScrollBar {
public:
    // orientation 1 vertical, 0 horizontal; length in pixels; h, v its place in the enclosure.
    CScrollControl32(CView* enclosure, CBureaucrat* supervisor, std::int32_t orientation, SInt16 length,
                     std::int32_t h, std::int32_t v);
    ~CScrollControl32() override;

    // Stretches the bar along the enclosure's right (vertical) or bottom (horizontal) edge,
    // leaving the corner to a size box when there is one.
    virtual void AttachToEnclosureEdge(bool hasSizeBox);
    virtual void BindCells(CScrollingCells* pane, bool makeLead);
    virtual void AddDependentPane(CPane* pane);
    virtual void ClampDelta(std::int32_t* delta);
    virtual void DoScrollPart(ControlPartCode part);
    virtual void ScrollBy(std::int32_t delta, bool redraw);
    virtual void ScrollTo(std::int32_t position, bool refreshDependents);

    // The platform control's own value is never the position: always 0.
    short GetValue() override { return 0; }
    void DoThumbDragged(short controlDelta) override;
    // Arrows and page areas track with the action procedure; the thumb is tracked here while the
    // button stays down.
    void HandleClick(Point drawingPoint, EventModifiers modifiers, UInt32 when) override;
    void ResizeByDelta(const Rect* delta, bool redraw) override;

    void Calibrate();
    void ComputeValue();
    void UpdateControl();
    void RefreshAll();
    void SetCellSizeAll(SInt16 size);
    void SetPositionAll(std::int32_t position);
    void SetBoundsAll(std::int32_t low, std::int32_t high);

    // The group position for a thumb moved by mouseDelta pixels from where it was pressed.
    std::int32_t ThumbPositionFor(std::int32_t startPosition, std::int32_t mouseDelta);

    bool IsVertical() const { return GetOrientation() != 0; }
    ControlHandle Control() const { return macControl_; }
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
    // After a horizontal scroll by delta over a pane that shows a contig (its lead answers
    // ContigRowCount): scrolls the vertical control so that rows whose fragments left the view
    // give way to rows whose fragments came into it.
    void KeepContigRowsInView(std::int32_t delta);
    void MovePanes(std::int32_t delta, bool redraw);
    void DrawDependents();
    void PrepareControl();

    CPtrArray<CScrollingCells>* boundPanes_ = nullptr;
    CPtrArray<CPane>* dependentPanes_ = nullptr;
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
    std::int32_t viewSize_ = 0; // the page in platform-control units
};

class CScrollBindingPane : public CScrollPane {
public:
    using Listener = std::function<void(const LongPoint&)>;
    using CScrollPane::CScrollPane;

    // Scrolled: v and h are the deltas. Calibrated: v and h are the panorama's new position.
    void OnScrolled(Listener listener) { scrolled_.push_back(std::move(listener)); }
    void OnCalibrated(Listener listener) { calibrated_.push_back(std::move(listener)); }

    void ScrollPanorama(std::int32_t dh, std::int32_t dv) override;
    void Calibrate() override;

private:
    std::vector<Listener> scrolled_;
    std::vector<Listener> calibrated_;
};
