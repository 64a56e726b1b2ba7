// The tracking loop the editor's cell panes share: the pressed mouse followed until the button
// comes up, the pane scrolling towards it at every step.
#pragma once

#include "Main/UIExtensions/CScrollingCells.h"
#include "Platform/Events.h"
#include "Platform/UI/Quickdraw.h"

namespace ContigEditorDetail {

// Each step the pane is made ready for drawing, scrolls towards the mouse, and `step` gets the
// mouse in the pane's drawing and frame coordinates; the last step comes with the release.
template <typename Step>
void FollowMouseWhileDown(CScrollingCells& pane, Step&& step)
{
    Point global = Platform::MouseLocation();
    auto follow = [&](Point mouse) {
        pane.Prepare();
        Point local = mouse;
        GlobalToLocal(&local);
        LongPoint framePoint;
        pane.DrawingToFramePoint(local, &framePoint);
        (void)pane.AutoScrollCells(framePoint);
        step(local, framePoint);
    };
    while (Platform::StillDownStep(&global))
        follow(global);
    follow(global);
}

} // namespace ContigEditorDetail
