// The port a control pane makes its platform control in: the window's own, origin (0, 0), since
// controls live in window coordinates whatever the enclosure's origin.
#pragma once

#include "Platform/UI/Quickdraw.h"
#include "Platform/UI/Windows.h"

// Makes the port current with its origin at (0, 0); answers its window, or null without a port.
inline WindowPtr PrepareWindowPort(GrafPtr port)
{
    if (!port)
        return nullptr;
    SetPort(port);
    SetOrigin(0, 0);
    return GetWindowFromPort(port);
}
