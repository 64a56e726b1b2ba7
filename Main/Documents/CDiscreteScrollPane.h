// CDiscreteScrollPane: a scroll pane whose bars count whole steps of its panorama (cells, bases,
// trace rows) rather than single units. A bar's maximum is the last step at which the panorama's
// last page is whole, its value the step the panorama's position falls in (rounded up), and its
// arrows and page areas move by one step or by the steps a page holds.
//
// A step of 0 on an axis gives one step per page and a maximum of 0; it is meant for an axis
// without a bar, and SyncThumbs leaves such a bar where it is.
#pragma once

#include "Main/Framework/CPanorama.h"

#include <cstdint>

class CDiscreteScrollPane : public CScrollPane {
public:
    // Part codes of the bars' arrows and page areas.
    static constexpr short kArrowTowardsStart = 20, kArrowTowardsEnd = 21, kPageTowardsStart = 22, kPageTowardsEnd = 23;
    static constexpr UInt32 kPageWaitTicks = 10;

    using CScrollPane::CScrollPane;

    // Panorama units per step; the bars are recomputed and synchronised at once.
    void SetSteps(SInt16 horizontalStep, SInt16 verticalStep) override;
    void GetSteps(SInt16* horizontalStep, SInt16* verticalStep) override;
    virtual void AdjustScrollBars();
    virtual void SyncThumbs();
    virtual void DoHorizontalScroll(short part);
    virtual void DoVerticalScroll(short part);
    virtual void ScrollBySteps(std::int32_t horizontalSteps, std::int32_t verticalSteps);

    // The framework's words for the same operations.
    void Calibrate() override { AdjustScrollBars(); }
    void UpdateThumbs() override { SyncThumbs(); }
    void DoHorizontalPart(short part) override { DoHorizontalScroll(part); }
    void DoVerticalPart(short part) override { DoVerticalScroll(part); }
    void ThumbMoved(short horizontalChange, short verticalChange) override;

    SInt16 GetHorizontalStepsPerPage() const { return hStepsPerPage_; }
    SInt16 GetVerticalStepsPerPage() const { return vStepsPerPage_; }
    std::int32_t GetHorizontalMaximum() const { return hMaximum_; }
    std::int32_t GetVerticalMaximum() const { return vMaximum_; }
    SInt16 GetHorizontalControlFactor() const { return hFactor_; }
    SInt16 GetVerticalControlFactor() const { return vFactor_; }

private:
    void ScrollOnAxis(CScrollBar* bar, short part, bool horizontal);

    std::int32_t hExtent_ = 0, vExtent_ = 0;
    SInt16 hSpan_ = 0, vSpan_ = 0;
    SInt16 hFactor_ = 1, vFactor_ = 1;
    SInt16 hStep_ = 1, vStep_ = 1;
    SInt16 hStepsPerPage_ = 1, vStepsPerPage_ = 1;
    std::int32_t hMaximum_ = 0, vMaximum_ = 0;
};
