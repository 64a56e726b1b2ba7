// Where the horizontal wheel goes: the switchboard hands each movement (Platform/WheelEvents.h)
// to the handler installed here, with the director of the front window; the contig editor installs
// the one that scrolls its rows. Without a handler the movement is dropped.
#pragma once

class CDirector;

using HorizontalWheelHandler = void (*)(CDirector& front, int notches);
// Null removes it; answers the one installed before.
HorizontalWheelHandler InstallHorizontalWheelHandler(HorizontalWheelHandler handler);
HorizontalWheelHandler TheHorizontalWheelHandler();
