/*
 * Translates between the steps a scroll bar counts and the units its panorama scrolls by.
 * AdjustScrollBars measures the panorama and caches spans, extents, page sizes and maxima;
 * SyncThumbs then derives the bar values from the panorama's position, relying on those cached
 * figures, so it has to run second. User actions go the other way: the bar's value decides how far
 * the panorama scrolls.
 */
#include "Main/Documents/CDiscreteScrollPane.h"

#include "Platform/DateTimeUtils.h"

#include <algorithm>

namespace {

// Steps per page and the bar's maximum on one axis.
void StepsOnAxis(SInt16 span, std::int32_t extent, SInt16 step, SInt16* perPage, std::int32_t* maximum)
{
    // Leaves before the divisions by step below. Otherwise a span of 100, an extent of 1005 and a
    // step of 10 give 10 steps per page and a maximum of 100 - 10 + 1 = 91. A step larger than the
    // span still counts as one per page.
    if (step == 0) {
        *perPage = 1;
        *maximum = 0;
        return;
    }
    *perPage = SInt16(std::max(1, span / step));
    *maximum = extent / step - *perPage + 1;
}

} // namespace

void CDiscreteScrollPane::SetSteps(SInt16 horizontalStep, SInt16 verticalStep)
{
    // Negative steps become 0, so later code has only zero to guard against when it divides.
    hStep_ = std::max<SInt16>(horizontalStep, 0);
    vStep_ = std::max<SInt16>(verticalStep, 0);
    AdjustScrollBars();
    SyncThumbs();
}

void CDiscreteScrollPane::GetSteps(SInt16* horizontalStep, SInt16* verticalStep)
{
    if (horizontalStep)
        *horizontalStep = hStep_;
    if (verticalStep)
        *verticalStep = vStep_;
}

void CDiscreteScrollPane::AdjustScrollBars()
{
    CPanorama* panorama = GetPanorama();
    if (!panorama)
        return;
    panorama->GetFrameSpan(&hSpan_, &vSpan_);
    panorama->GetExtent(&hExtent_, &vExtent_);
    // An extent of 70000 gives 70000 / 32767 + 1 = 3. The factors do not enter into the bar limits
    // below.
    hFactor_ = SInt16(hExtent_ / 32767 + 1);
    vFactor_ = SInt16(vExtent_ / 32767 + 1);
    // The stored maximum may be negative when the content is shorter than a page: an extent of 50
    // with 10 steps of 10 per page gives -4. Only the value given to the bar is clamped to 0.
    StepsOnAxis(hSpan_, hExtent_, hStep_, &hStepsPerPage_, &hMaximum_);
    StepsOnAxis(vSpan_, vExtent_, vStep_, &vStepsPerPage_, &vMaximum_);
    // The bars are 16-bit: a maximum beyond that is cut, never wrapped round to a negative one.
    if (CScrollBar* bar = GetHorizontalBar())
        bar->SetMaxValue(short(std::clamp<std::int32_t>(hMaximum_, 0, 32767)));
    if (CScrollBar* bar = GetVerticalBar())
        bar->SetMaxValue(short(std::clamp<std::int32_t>(vMaximum_, 0, 32767)));
}

void CDiscreteScrollPane::SyncThumbs()
{
    CPanorama* panorama = GetPanorama();
    if (!panorama)
        return;
    std::int32_t h = 0, v = 0;
    panorama->GetPosition(&h, &v);
    if (v >= 2) {
        // After the content shrank the last page may hang below its end: it is pulled back so
        // that the panorama ends where its content does, or back to the top when it all fits.
        const std::int32_t page = std::int32_t(vStepsPerPage_) * vStep_;
        // The page here is whole steps, not the span. With extent 200, span 55 and step 10 it is
        // 50, so a position of 170 is moved by 200 - 170 - 50 = -20 to 150. If less than one step
        // would remain above the last page, as with extent 57, the panorama goes to the top
        // instead.
        std::int32_t delta = 0;
        if (vSpan_ >= vExtent_)
            delta = -v;
        else if (v + page <= vExtent_)
            delta = 0;
        else if (vStep_ > 0 && (vExtent_ - page) / vStep_ == 0)
            delta = -v;
        else
            delta = vExtent_ - v - page;
        if (delta != 0) {
            panorama->Scroll(0, delta, false);
            // Read again because the thumbs below must show the position after the pull.
            panorama->GetPosition(&h, &v);
        }
    }
    // Rounds up: with a step of 10, position 25 gives 3 and so does 30. The callers test for a
    // step above 0 first, since this divides by it.
    const auto stepOf = [](std::int32_t position, SInt16 step) {
        return position / step + (position % step ? 1 : 0);
    };
    if (CScrollBar* bar = GetHorizontalBar(); bar && hStep_ > 0)
        bar->SetValue(short(std::clamp<std::int32_t>(stepOf(h, hStep_), 0, 32767)));
    if (CScrollBar* bar = GetVerticalBar(); bar && vStep_ > 0)
        bar->SetValue(short(std::clamp<std::int32_t>(stepOf(v, vStep_), 0, 32767)));
}

void CDiscreteScrollPane::ScrollOnAxis(CScrollBar* bar, short part, bool horizontal)
{
    CPanorama* panorama = GetPanorama();
    if (!bar || !panorama)
        return;
    const SInt16 perPage = horizontal ? hStepsPerPage_ : vStepsPerPage_;
    const SInt16 step = horizontal ? hStep_ : vStep_;
    std::int32_t change = 0;
    UInt32 ignored = 0;
    switch (part) {
    case kArrowTowardsStart: change = -1; break;
    case kArrowTowardsEnd: change = 1; break;
    case kPageTowardsStart:
        // Blocks for 10 ticks, about a sixth of a second, before each page move, which limits how
        // fast pages can follow one another.
        Delay(kPageWaitTicks, &ignored);
        change = -perPage;
        break;
    case kPageTowardsEnd:
        Delay(kPageWaitTicks, &ignored);
        change = perPage;
        break;
    default: break;
    }
    const std::int32_t value = bar->GetValue();
    // The change is cut to what the bar can still take, and the panorama scrolls by that same cut
    // amount, so the two stay in step: at 88 of 91, a page of 10 moves 3. An unknown part leaves
    // the change at 0 and ends below.
    change = std::clamp<std::int32_t>(value + change, bar->GetMinValue(), bar->GetMaxValue()) - value;
    if (change == 0)
        return;
    bar->SetValue(short(value + change));
    if (horizontal)
        panorama->Scroll(change * step, 0, true);
    else
        panorama->Scroll(0, change * step, true);
    bar->Prepare();
    bar->Draw(nullptr);
}

void CDiscreteScrollPane::DoHorizontalScroll(short part) { ScrollOnAxis(GetHorizontalBar(), part, true); }

void CDiscreteScrollPane::DoVerticalScroll(short part) { ScrollOnAxis(GetVerticalBar(), part, false); }

void CDiscreteScrollPane::ScrollBySteps(std::int32_t horizontalSteps, std::int32_t verticalSteps)
{
    // Steps are turned into units without regard to the bars' range; negative counts go towards
    // the start.
    if (CPanorama* panorama = GetPanorama())
        panorama->Scroll(horizontalSteps * hStep_, verticalSteps * vStep_, true);
}

void CDiscreteScrollPane::ThumbMoved(short horizontalChange, short verticalChange)
{
    // A dragged thumb lands on a step: the panorama goes to that step's position.
    CPanorama* panorama = GetPanorama();
    if (!panorama)
        return;
    std::int32_t h = 0, v = 0;
    panorama->GetPosition(&h, &v);
    std::int32_t dh = 0, dv = 0;
    // The change only tells that this axis moved; the distance comes from the bar's value. At
    // value 7, step 10 and position 63 the panorama moves by 7, which also brings an unaligned
    // position back onto a step.
    if (CScrollBar* bar = GetHorizontalBar(); bar && horizontalChange != 0)
        dh = std::int32_t(bar->GetValue()) * hStep_ - h;
    if (CScrollBar* bar = GetVerticalBar(); bar && verticalChange != 0)
        dv = std::int32_t(bar->GetValue()) * vStep_ - v;
    if (dh != 0 || dv != 0)
        panorama->Scroll(dh, dv, true);
}
