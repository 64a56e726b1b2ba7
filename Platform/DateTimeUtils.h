// Time: ticks (sixtieths of a second since start-up) on a clock that tests can drive, seconds
// since 1904-01-01 00:00 local time, calendar conversion, and Delay.
//
// The virtual clock: after UseVirtualClock, TickCount and GetDateTime answer a clock that only
// moves when a test advances it (AdvanceVirtualClock) or when Delay and the event queue's waits
// would sleep: they advance it instead, so a test of a timed loop never sleeps.
#pragma once

#include "Platform/MacTypes.h"

#include <ctime>

#pragma pack(push, 2)
struct DateTimeRec {
    SInt16 year;       // 1904 ...
    SInt16 month;      // 1 January ... 12
    SInt16 day;        // 1 ...
    SInt16 hour;       // 0 ... 23
    SInt16 minute;
    SInt16 second;
    SInt16 dayOfWeek;  // 1 Sunday ... 7 Saturday
};
#pragma pack(pop)
static_assert(sizeof(DateTimeRec) == 14);

// Seconds since 1904-01-01 00:00 in local time.
void GetDateTime(UInt32* secs);
// Pure calendar arithmetic on the 1904 epoch: no time zone is applied either way.
void SecondsToDate(UInt32 secs, DateTimeRec* d);
// Fields outside their ranges carry into the next larger unit (month 13 is January of the
// next year, second 60 is the next minute); the result wraps modulo 2^32 as on the toolbox.
void DateToSeconds(const DateTimeRec* d, UInt32* secs);

UInt32 TickCount();
// Waits numTicks sixtieths of a second (or advances the virtual clock) and answers the ticks.
void Delay(UInt32 numTicks, UInt32* finalTicks);

namespace Platform {

// Seconds between 1904-01-01 and 1970-01-01.
constexpr SInt64 kSecondsFrom1904To1970 = 2082844800;

// Converts a POSIX time to local seconds since 1904 and back, using the zone's offset at that
// moment; times outside the 32-bit range are clamped to its ends.
UInt32 MacLocalSecondsFromUnixTime(std::time_t unixTime);
std::time_t UnixTimeFromMacLocalSeconds(UInt32 macSeconds);
// The same without a time zone (UTC).
UInt32 MacUTCSecondsFromUnixTime(std::time_t unixTime);

// Test clock.
void UseVirtualClock(UInt32 startTicks = 0, UInt32 startSeconds = 0);
void UseRealClock();
bool IsVirtualClock();
void AdvanceVirtualClock(UInt32 ticks);

}  // namespace Platform
