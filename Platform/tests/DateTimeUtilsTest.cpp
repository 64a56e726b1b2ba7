// 1904-epoch calendar conversion, local time, ticks and the virtual clock.
#include "Platform/DateTimeUtils.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// Checks conversion between seconds counted from 1 January 1904 and calendar fields, the
// local-time offset of Unix times, and the tick clock in its real and virtual forms. Each DateCase
// row is run both ways, from seconds to fields and back, so one table pins down both functions.
// Time zone and clock mode are process-wide state, so the tests that change them put them back at
// the end.
struct DateCase {
    const char* name;
    UInt32 seconds;
    DateTimeRec date;
};

class CalendarConversion : public testing::TestWithParam<DateCase> {};

TEST_P(CalendarConversion, BothWays)
{
    // Weekdays count from Sunday as 1. The epoch was a Friday, hence 6, and 59 days later (31 +
    // 28) comes Monday 29 February, hence 2.
    const DateCase& row = GetParam();
    DateTimeRec d{};
    SecondsToDate(row.seconds, &d);
    EXPECT_EQ(d.year, row.date.year);
    EXPECT_EQ(d.month, row.date.month);
    EXPECT_EQ(d.day, row.date.day);
    EXPECT_EQ(d.hour, row.date.hour);
    EXPECT_EQ(d.minute, row.date.minute);
    EXPECT_EQ(d.second, row.date.second);
    EXPECT_EQ(d.dayOfWeek, row.date.dayOfWeek);
    UInt32 back = 0;
    DateToSeconds(&row.date, &back);
    EXPECT_EQ(back, row.seconds);
}

INSTANTIATE_TEST_SUITE_P(Dates, CalendarConversion,
    testing::Values(DateCase{"Epoch", 0, {1904, 1, 1, 0, 0, 0, 6}},
                    DateCase{"LeapDay1904", 59 * 86400, {1904, 2, 29, 0, 0, 0, 2}},
                    DateCase{"UnixEpoch", 2082844800u, {1970, 1, 1, 0, 0, 0, 5}},
                    DateCase{"Y2000LeapDay", 3034627200u, {2000, 2, 29, 0, 0, 0, 3}},
                    DateCase{"AfternoonIn2025", 3848663045u, {2025, 12, 15, 17, 4, 5, 2}},
                    DateCase{"LastSecond", 0xFFFFFFFFu, {2040, 2, 6, 6, 28, 15, 2}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CalendarConversion, OutOfRangeFieldsCarry)
{
    // Each row pairs fields outside their range with the normal date they must equal, so no
    // seconds have to be worked out by hand.
    struct {
        const char* name;
        DateTimeRec given;
        DateTimeRec same;
    } const table[] = {
        {"Month13", {2001, 13, 1, 0, 0, 0, 0}, {2002, 1, 1, 0, 0, 0, 0}},
        {"Month0", {2001, 0, 15, 0, 0, 0, 0}, {2000, 12, 15, 0, 0, 0, 0}},
        {"Second60", {2001, 3, 1, 10, 59, 60, 0}, {2001, 3, 1, 11, 0, 0, 0}},
        {"Day0", {2001, 3, 0, 0, 0, 0, 0}, {2001, 2, 28, 0, 0, 0, 0}},
        {"Hour25", {1999, 12, 31, 25, 0, 0, 0}, {2000, 1, 1, 1, 0, 0, 0}},
    };
    for (const auto& row : table) {
        // The two start out different, so a conversion that wrote nothing to either could not pass
        // as equal.
        UInt32 a = 0, b = 1;
        DateToSeconds(&row.given, &a);
        DateToSeconds(&row.same, &b);
        EXPECT_EQ(a, b) << row.name;
    }
}

TEST(LocalTime, FollowsTheTimeZone)
{
    const char* saved = std::getenv("TZ");
    // The text is copied because a later setenv may invalidate the pointer from getenv; afterwards
    // the pointer only tells whether TZ was set at all.
    std::string savedValue = saved ? saved : "";
    ::setenv("TZ", "UTC", 1);
    ::tzset();
    // From 1904 to 1970 there are 66 years with 17 leap days: 24107 days of 86400 seconds.
    EXPECT_EQ(Platform::MacLocalSecondsFromUnixTime(0), 2082844800u);
    ::setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
    ::tzset();
    EXPECT_EQ(Platform::MacLocalSecondsFromUnixTime(0), 2082844800u + 3600);
    // 2021-07-01 12:00 UTC is 14:00 in summer time.
    std::time_t summer = 1625140800;
    UInt32 local = Platform::MacLocalSecondsFromUnixTime(summer);
    DateTimeRec d;
    SecondsToDate(local, &d);
    EXPECT_EQ(d.hour, 14);
    // The way back must take off the same two hours, so it has to run while the summer-time zone
    // is still set.
    EXPECT_EQ(Platform::UnixTimeFromMacLocalSeconds(local), summer);
    if (saved)
        ::setenv("TZ", savedValue.c_str(), 1);
    else
        ::unsetenv("TZ");
    ::tzset();

    EXPECT_EQ(Platform::MacUTCSecondsFromUnixTime(-5000000000LL), 0u) << "clamped below 1904";
}

TEST(Clock, RealTicksAdvance)
{
    Platform::UseRealClock();
    UInt32 before = TickCount();
    UInt32 after = 0;
    Delay(2, &after);
    // Unsigned subtraction gives the right distance even if the tick count wraps between the two
    // readings.
    EXPECT_GE(after - before, 2u);
    UInt32 now = 0;
    GetDateTime(&now);
    EXPECT_GT(now, 3'700'000'000u) << "a date after 2021";
}

TEST(Clock, VirtualClockMovesOnlyWhenDriven)
{
    Platform::UseVirtualClock(1000, 3'000'000'000u);
    EXPECT_EQ(TickCount(), 1000u);
    UInt32 seconds = 0;
    GetDateTime(&seconds);
    EXPECT_EQ(seconds, 3'000'000'000u);

    // Sixty ticks make a second, so 59 leave the date alone. The 61 that follow bring the sum to
    // 120: tick 1120 and two seconds more.
    Platform::AdvanceVirtualClock(59);
    GetDateTime(&seconds);
    EXPECT_EQ(seconds, 3'000'000'000u);
    UInt32 final = 0;
    Delay(61, &final);  // advances instead of sleeping
    EXPECT_EQ(final, 1120u);
    GetDateTime(&seconds);
    EXPECT_EQ(seconds, 3'000'000'002u);
    Platform::UseRealClock();
    EXPECT_FALSE(Platform::IsVirtualClock());
}

}  // namespace
