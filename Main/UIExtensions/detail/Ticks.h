// Pauses measured in ticks (1/60 s) on the platform's clock, which tests drive.
#pragma once

#include "Platform/DateTimeUtils.h"

inline void WaitTicks(UInt32 ticks)
{
    UInt32 finalTicks = 0;
    Delay(ticks, &finalTicks);
}
