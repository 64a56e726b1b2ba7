// Ticks, 1904-epoch seconds, calendar conversion and the virtual clock.
#include "Platform/DateTimeUtils.h"

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

namespace {

// The fields below are read and written only with mutex held. The mutex is not recursive, so a
// function holding it must not call another that locks it.
struct VirtualClockState {
    std::mutex mutex;
    bool enabled = false;
    UInt64 ticks = 0;         // ticks since the virtual start
    UInt32 startTicks = 0;
    UInt32 startSeconds = 0;  // GetDateTime at the virtual start
};

// A function-local static is built on first use, so static initialisers elsewhere can ask for the
// time before this file's own have run.
VirtualClockState& virtualClock()
{
    static VirtualClockState state;
    return state;
}

std::chrono::steady_clock::time_point processStart()
{
    static const auto start = std::chrono::steady_clock::now();
    return start;
}
// Fix the origin of the ticks when the library loads, not at the first call.
const auto kOriginTouched = processStart();

// Days from 1970-01-01 to a proleptic Gregorian date (month 1-12), and back.
constexpr SInt64 daysFromCivil(SInt64 year, SInt64 month, SInt64 day)
{
    // Years are counted from March, which puts the leap day last: January and February belong to
    // the year before.
    year -= month <= 2;
    // Division truncates toward zero, so 399 is subtracted first to round negative years down to
    // their 400-year era.
    const SInt64 era = (year >= 0 ? year : year - 399) / 400;
    const SInt64 yearOfEra = year - era * 400;
    // 153 days is the length of five months from March, and the integer division spreads the 30
    // and 31 day months correctly. 1 January gives (153 * 10 + 2) / 5 = 306 days after 1 March.
    const SInt64 dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const SInt64 dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

void civilFromDays(SInt64 z, SInt64& year, SInt64& month, SInt64& day)
{
    z += 719468;
    const SInt64 era = (z >= 0 ? z : z - 146096) / 146097;
    const SInt64 dayOfEra = z - era * 146097;
    // Removes the leap days gathered so far, so that dividing by 365 does not run into the next
    // year near an era's or a leap year's end.
    const SInt64 yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const SInt64 dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const SInt64 mp = (5 * dayOfYear + 2) / 153;
    day = dayOfYear - (153 * mp + 2) / 5 + 1;
    month = mp < 10 ? mp + 3 : mp - 9;
    year = yearOfEra + era * 400 + (month <= 2);
}

// Comes to -24107: 4 * 146097 + 110973 - 719468.
constexpr SInt64 kEpochDays1904 = daysFromCivil(1904, 1, 1);
static_assert(-kEpochDays1904 * 86400 == Platform::kSecondsFrom1904To1970);

// Takes a 64-bit value so that callers can add offsets without wrapping before the limits are
// applied.
UInt32 clampToUInt32(SInt64 value)
{
    if (value < 0)
        return 0;
    if (value > SInt64(UINT32_MAX))
        return UINT32_MAX;
    return static_cast<UInt32>(value);
}

}  // namespace

namespace Platform {

UInt32 MacUTCSecondsFromUnixTime(std::time_t unixTime)
{
    return clampToUInt32(SInt64(unixTime) + kSecondsFrom1904To1970);
}

UInt32 MacLocalSecondsFromUnixTime(std::time_t unixTime)
{
    std::tm local{};
    ::localtime_r(&unixTime, &local);
    // tm_gmtoff is positive east of Greenwich and includes summer time. At one hour east, Unix
    // time 0 gives 2082844800 + 3600.
    return clampToUInt32(SInt64(unixTime) + local.tm_gmtoff + kSecondsFrom1904To1970);
}

std::time_t UnixTimeFromMacLocalSeconds(UInt32 macSeconds)
{
    // Interpret the calendar fields as local time, as mktime does, so that the zone's offset
    // of that date (summer time included) is the one removed.
    DateTimeRec d;
    SecondsToDate(macSeconds, &d);
    std::tm local{};
    local.tm_year = d.year - 1900;
    local.tm_mon = d.month - 1;
    local.tm_mday = d.day;
    local.tm_hour = d.hour;
    local.tm_min = d.minute;
    local.tm_sec = d.second;
    // A negative value makes mktime work out for itself whether summer time applied on that date.
    local.tm_isdst = -1;
    return std::mktime(&local);
}

// Each call starts afresh from the given values, dropping what an earlier virtual run had counted.
void UseVirtualClock(UInt32 startTicks, UInt32 startSeconds)
{
    VirtualClockState& clock = virtualClock();
    std::lock_guard lock(clock.mutex);
    clock.enabled = true;
    clock.ticks = 0;
    clock.startTicks = startTicks;
    clock.startSeconds = startSeconds;
}

void UseRealClock()
{
    VirtualClockState& clock = virtualClock();
    std::lock_guard lock(clock.mutex);
    clock.enabled = false;
}

bool IsVirtualClock()
{
    VirtualClockState& clock = virtualClock();
    std::lock_guard lock(clock.mutex);
    return clock.enabled;
}

// Counts even while the real clock is in use, but UseVirtualClock zeroes the count when it next
// switches over.
void AdvanceVirtualClock(UInt32 ticks)
{
    VirtualClockState& clock = virtualClock();
    std::lock_guard lock(clock.mutex);
    clock.ticks += ticks;
}

}  // namespace Platform

UInt32 TickCount()
{
    // The lock covers the virtual branch only and is released before the steady clock is read.
    VirtualClockState& clock = virtualClock();
    {
        std::lock_guard lock(clock.mutex);
        if (clock.enabled)
            return static_cast<UInt32>(clock.startTicks + clock.ticks);
    }
    auto elapsed = std::chrono::steady_clock::now() - processStart();
    auto ticks = std::chrono::duration_cast<std::chrono::microseconds>(elapsed).count() * 60 / 1000000;
    // Keeps the low 32 bits, so the count wraps to 0 after 4294967295; callers should compare
    // ticks by their difference.
    return static_cast<UInt32>(ticks);
}

void GetDateTime(UInt32* secs)
{
    if (!secs)
        return;
    VirtualClockState& clock = virtualClock();
    {
        std::lock_guard lock(clock.mutex);
        if (clock.enabled) {
            *secs = static_cast<UInt32>(clock.startSeconds + clock.ticks / 60);
            return;
        }
    }
    *secs = Platform::MacLocalSecondsFromUnixTime(std::time(nullptr));
}

// Takes no lock itself, since the clock functions it calls each lock the mutex.
void Delay(UInt32 numTicks, UInt32* finalTicks)
{
    if (Platform::IsVirtualClock()) {
        Platform::AdvanceVirtualClock(numTicks);
    } else if (numTicks > 0) {
        UInt32 until = TickCount() + numTicks;
        // Whole microseconds fall slightly short: one tick sleeps 16666, not 16666.67. The loop
        // below waits out the remainder.
        std::this_thread::sleep_for(std::chrono::microseconds(SInt64(numTicks) * 1000000 / 60));
        // The signed difference stays right across the wrap: from 4294967290, a delay of 10 ends
        // at 4, and 4 - 4294967290 is still 10. Comparing the two counts directly would end the
        // wait at once.
        while (SInt32(until - TickCount()) > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (finalTicks)
        *finalTicks = TickCount();
}

// 90061 seconds is one day and 3661 seconds, hence 2 January 1904, 01:01:01, a Saturday (7).
void SecondsToDate(UInt32 secs, DateTimeRec* d)
{
    if (!d)
        return;
    SInt64 days = SInt64(secs / 86400) + kEpochDays1904;
    SInt64 rest = secs % 86400;
    SInt64 year, month, day;
    civilFromDays(days, year, month, day);
    d->year = SInt16(year);
    d->month = SInt16(month);
    d->day = SInt16(day);
    d->hour = SInt16(rest / 3600);
    d->minute = SInt16(rest / 60 % 60);
    d->second = SInt16(rest % 60);
    // 1904-01-01 was a Friday (6).
    d->dayOfWeek = SInt16((secs / 86400 + 5) % 7 + 1);
}

// Ignores dayOfWeek. A date before 1904 wraps rather than clamps: one second before the epoch
// gives 4294967295.
void DateToSeconds(const DateTimeRec* d, UInt32* secs)
{
    if (!d || !secs)
        return;
    SInt64 month0 = SInt64(d->month) - 1;
    // Rounds down for months below 1: month 0 has month0 -1, so the year drops by one and the next
    // line makes it 11, December.
    SInt64 year = SInt64(d->year) + (month0 >= 0 ? month0 / 12 : (month0 - 11) / 12);
    month0 = ((month0 % 12) + 12) % 12;
    // The day is added as a plain offset from the first of the month, so day 0 is the last day of
    // the month before.
    SInt64 days = daysFromCivil(year, month0 + 1, 1) + SInt64(d->day) - 1 - kEpochDays1904;
    SInt64 total = days * 86400 + SInt64(d->hour) * 3600 + SInt64(d->minute) * 60 + d->second;
    *secs = static_cast<UInt32>(static_cast<UInt64>(total));
}
