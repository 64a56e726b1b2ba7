/*
 * Tests the date conversions and the string helpers against literal expected values. The date
 * tests share a fixture that fixes the time zone, and the display format is checked through a
 * table of named cases.
 */
#include "UI/Widgets/DateTimeText.h"

#include <boost/date_time/posix_time/posix_time.hpp>

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

namespace {

using namespace boost::posix_time;
using boost::gregorian::date;

// Local time depends on the process's zone, so it is set to UTC before each test; the expected
// texts then equal the UTC input on any machine. tzset makes the C library take up the changed
// variable.
class DateTimeTextTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ::setenv("TZ", "UTC", 1);
        ::tzset();
    }
};

struct FormatCase {
    const char* name;
    ptime time;
    const char* expected;
};

// Joins the fixed time zone with the case parameter, so each row of the table runs under UTC.
class FormatTest : public DateTimeTextTest, public ::testing::WithParamInterface<FormatCase> { };

TEST_P(FormatTest, ShowsLocalTime)
{
    EXPECT_EQ(formatDateTime(GetParam().time).toStdString(), GetParam().expected);
}

// The cases cover both sides of each limit: the epoch itself is shown, one microsecond earlier is
// not. In the first case 9500 ms after 14:07 is 14:07:09.5, shown as 09. Names become part of the
// test names, so they must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Times, FormatTest,
    ::testing::Values(
        FormatCase {"afternoonWithFraction", ptime(date(2015, 3, 3), hours(14) + minutes(7) + millisec(9500)),
                    "Tue, Mar 03, 2015, 02:07:09 PM"},
        FormatCase {"epoch", ptime(date(1970, 1, 1)), "Thu, Jan 01, 1970, 12:00:00 AM"},
        FormatCase {"halfPastNoon", ptime(date(2020, 6, 1), hours(12) + minutes(30)), "Mon, Jun 01, 2020, 12:30:00 PM"},
        FormatCase {"after2038", ptime(date(2040, 2, 29), hours(23)), "Wed, Feb 29, 2040, 11:00:00 PM"},
        FormatCase {"notADateTime", ptime(not_a_date_time), "--"},
        FormatCase {"beforeTheEpoch", ptime(date(1970, 1, 1)) - microseconds(1), "--"},
        FormatCase {"minusInfinity", ptime(neg_infin), "--"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DateTimeTextTest, SecondsRoundTowardZeroAndPassThe32BitLimit)
{
    const ptime epoch(date(1970, 1, 1));
    EXPECT_EQ(secondsSinceEpoch(epoch + millisec(1900)), 1);
    // Tells truncation from flooring, which would give -2.
    EXPECT_EQ(secondsSinceEpoch(epoch - millisec(1900)), -1);
    const ptime late(date(2100, 1, 1));
    // Well above 2147483647, the largest signed 32-bit value, so a narrowing anywhere on the way
    // would show.
    EXPECT_EQ(secondsSinceEpoch(late), 4102444800LL);
    // The round trip is exact only because this time has no fraction; the conversion to QDateTime
    // keeps whole seconds.
    EXPECT_EQ(ptimeFromQDateTime(qDateTimeFromPtime(late)), late);
    EXPECT_EQ(qDateTimeFromPtime(late).toUTC().date(), QDate(2100, 1, 1));
    EXPECT_FALSE(qDateTimeFromPtime(ptime(not_a_date_time)).isValid());
    EXPECT_EQ(dateTimeSizingText().size(), 30);
}

} // namespace

#include "UI/Widgets/TextHelpers.h"

namespace {

TEST(TextHelpersTest, RowsStringsAndDurations)
{
    EXPECT_EQ(htmlTableRow("Name", "").toStdString(), "<tr><th align=\"right\">Name</th><td> : </td><td></td></tr>");
    // Five bytes but three characters, so a conversion that took each byte for a character would
    // give size 5.
    const std::string utf8 = "\xc3\xa9t\xc3\xa9";
    EXPECT_EQ(qStringFromStdString(utf8).size(), 3);
    EXPECT_EQ(qStringToStdString(qStringFromStdString(utf8)), utf8);
    using namespace boost::posix_time;
    EXPECT_EQ(qStringFromDuration(hours(1) + minutes(2) + seconds(3)).toStdString(), "01:02:03");
    // Fractions appear with six digits, and only when they are not zero, as the line above shows.
    EXPECT_EQ(qStringFromDuration(-milliseconds(1500)).toStdString(), "-00:00:01.500000");
    // Hours run past 24 and are not carried into days.
    EXPECT_EQ(qStringFromDuration(hours(123)).toStdString(), "123:00:00");
    EXPECT_EQ(qStringFromDuration(time_duration(not_a_date_time)).toStdString(), "not-a-date-time");
    EXPECT_EQ(qStringFromDuration(time_duration(pos_infin)).toStdString(), "+infinity");
}

} // namespace
