// Clicks on a window's items as the mouse gives them to the event loop: the press and the release
// at the middle of the item, in global coordinates, for the desktop to route down the view tree.
// Tests click this way instead of setting a control's value, so that a click that cannot reach
// the control fails them.
#pragma once

#include "Main/Framework/CApplication.h"
#include "Main/Framework/CPane.h"
#include "Main/Framework/CWindow.h"
#include "Platform/DateTimeUtils.h"
#include "Platform/Events.h"

#include <gtest/gtest.h>

#include <cstdint>

// Queues the press and the release; a running modal loop takes them in turn.
inline void PostClick(CPane* pane)
{
    ASSERT_NE(pane, nullptr);
    LongRect frame{};
    pane->GetFrame(&frame);
    Rect global{};
    pane->FrameToGlobalRect(&frame, &global);
    EventRecord event{};
    event.where = Point{SInt16((global.top + global.bottom) / 2), SInt16((global.left + global.right) / 2)};
    for (EventKind what : {mouseDown, mouseUp}) {
        event.what = what;
        event.when = TickCount();
        ASSERT_EQ(Platform::PostEventRecord(event), noErr);
    }
}

// Shows and activates the window (a click on an inactive window only brings it forward), clicks
// the item and lets the application take the events at once.
inline void ClickItem(CWindow* window, std::int32_t item)
{
    auto* pane = dynamic_cast<CPane*>(window->FindSubviewByID(item));
    ASSERT_NE(pane, nullptr) << "item " << item;
    if (!window->IsVisible())
        window->Show();
    EventRecord pending{};
    if (!window->IsActive()) {
        window->Select();
        for (int round = 0; round < 50 && EventAvail(everyEvent, &pending); ++round)
            gApplication->ProcessOneEvent();
    }
    PostClick(pane);
    for (int round = 0; round < 50 && EventAvail(everyEvent, &pending); ++round)
        gApplication->ProcessOneEvent();
}
