// A person's choice from the menu bar in a test: a press on the title of the menu holding a
// command, the pointer moved to its item and released there, posted as real events for the
// application's next steps to handle (with whatever the caller posts after them).
#pragma once

#include "Main/Framework/CBartender.h"
#include "Platform/Events.h"
#include "Platform/UI/Menus.h"

#include <gtest/gtest.h>

// A fatal test failure when no menu holds the command or an event cannot be posted.
inline void PostMenuBarChoice(long command)
{
    short menuID = 0, item = 0;
    MenuHandle menu = nullptr;
    gBartender->FindCommand(command, &menuID, &menu, &item);
    ASSERT_NE(menu, nullptr) << "no menu item for " << command;
    const auto centre = [](const Rect& r) { return Point{SInt16((r.top + r.bottom) / 2), SInt16((r.left + r.right) / 2)}; };
    const Point title = centre(Platform::MenuTitleRect(menuID)), at = centre(Platform::MenuItemRect(menuID, item));
    EventRecord down{};
    down.what = mouseDown;
    down.where = title;
    EventRecord move{};
    move.what = osEvt;
    move.message = UInt32(mouseMovedMessage) << 24;
    move.where = at;
    EventRecord up{};
    up.what = mouseUp;
    up.where = at;
    Platform::SetMouseLocation(title);
    for (const EventRecord& event : {down, move, up})
        ASSERT_EQ(Platform::PostEventRecord(event), noErr);
}

// Whether the menu bar offers the command (its menu and item enabled) after an enabling pass.
inline bool MenuBarOffers(long command)
{
    gBartender->PrepareMenusForUpdate();
    short menuID = 0, item = 0;
    MenuHandle menu = nullptr;
    gBartender->FindCommand(command, &menuID, &menu, &item);
    return menu && IsMenuItemEnabled(menu, 0) && IsMenuItemEnabled(menu, item);
}
