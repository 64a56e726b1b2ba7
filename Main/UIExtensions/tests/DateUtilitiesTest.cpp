// Dates typed as phrases, against a clock set to Friday, 13 February 2026, 10:30:00.
#include "Main/UIExtensions/DateUtilities.h"

#include "Main/UIExtensions/TextUtilities.h"
#include "Platform/DateTimeUtils.h"
#include "Platform/PlatformReset.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// The default time equals the virtual clock's 10:30, so an expected value built from a date alone
// also checks that the parser keeps today's time of day.
UInt32 Seconds(int year, int month, int day, int hour = 10, int minute = 30)
{
    DateTimeRec date{SInt16(year), SInt16(month), SInt16(day), SInt16(hour), SInt16(minute), 0, 0};
    UInt32 seconds = 0;
    DateToSeconds(&date, &seconds);
    return seconds;
}

struct PhraseCase {
    const char* name;
    const char* text;
    int year, month, day;
};

class RelativeDates : public testing::TestWithParam<PhraseCase> {
protected:
    void SetUp() override
    {
        Platform::ResetPlatformForTests();
        // The clock is fixed after the reset, which would otherwise undo it. The reset in TearDown
        // keeps the fixed date from reaching later tests.
        Platform::UseVirtualClock(0, Seconds(2026, 2, 13));
    }
    void TearDown() override { Platform::ResetPlatformForTests(); }
};

TEST_P(RelativeDates, NameTheDayWithTodaysTime)
{
    Str255 text;
    StringToPString(GetParam().text, text);
    UInt32 seconds = 0;
    std::int16_t flag = 0;
    ASSERT_TRUE(ParseRelativeDate(text, &seconds, &flag)) << GetParam().text;
    EXPECT_EQ(seconds, Seconds(GetParam().year, GetParam().month, GetParam().day));
    // The flag is -1 when a phrase matched; a numeric date gives 0.
    EXPECT_EQ(flag, -1);
}

// Each expected date is counted from Friday, 13 February 2026. Twenty days back is 13 to reach 31
// January and 7 more to reach the 24th. "Last Friday" on a Friday goes back a full week to the
// 6th, while "Last Saturday" goes back six days to the 7th. The first field becomes part of the
// test's name, so it must be unique and hold no spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, RelativeDates,
    testing::Values(PhraseCase{"Today", "today", 2026, 2, 13}, PhraseCase{"Yesterday", "Yesterday", 2026, 2, 12},
                    PhraseCase{"DayBefore", "Day before yesterday", 2026, 2, 11},
                    PhraseCase{"DaysAgo", "3 days ago", 2026, 2, 10},
                    PhraseCase{"DaysAgoSqueezed", "3days  ago", 2026, 2, 10},
                    PhraseCase{"DaysAgoSpread", "3 D A Y S A G O", 2026, 2, 10},
                    PhraseCase{"OneDayAgo", "1 Day Ago", 2026, 2, 12},
                    PhraseCase{"AcrossMonths", "20 days ago", 2026, 1, 24},
                    PhraseCase{"WeeksAgo", "2 Weeks Ago", 2026, 1, 30},
                    PhraseCase{"MonthsIntoLastYear", "2 Months Ago", 2025, 12, 13},
                    PhraseCase{"TwelveMonths", "14 months ago", 2024, 12, 13},
                    PhraseCase{"OrdinalThisMonth", "2nd Of This Month", 2026, 2, 2},
                    PhraseCase{"ElevenTakesSt", "11st of this month", 2026, 2, 11},
                    PhraseCase{"WithoutSuffix", "5 day this month", 2026, 2, 5},
                    PhraseCase{"OrdinalLastMonth", "21st Day Of Last Month", 2026, 1, 21},
                    PhraseCase{"BeginningOfThisMonth", "Beginning Of This Month", 2026, 2, 1},
                    PhraseCase{"FirstOfLastMonth", "First of last month", 2026, 1, 1},
                    PhraseCase{"LastFridayOnAFriday", "Last Friday", 2026, 2, 6},
                    PhraseCase{"LastMonday", "last monday", 2026, 2, 9},
                    PhraseCase{"LastSaturday", "Last Saturday", 2026, 2, 7}),
    [](const auto& info) { return std::string(info.param.name); });

// This runs once, outside the parameter list, so GetParam must not be called here; only the
// fixture's clock is shared.
TEST_F(RelativeDates, OrdinalsAndNumericDates)
{
    Str255 text;
    StringToPString("11th Of This Month", text);
    std::int16_t flag = 0;
    // 11 takes the suffix of numbers ending in 1, so "th" is left over and nothing matches.
    EXPECT_FALSE(ParseRelativeDate(text, nullptr, &flag));
    EXPECT_EQ(flag, 0);

    UInt32 seconds = 0;
    // Slashed dates are read month first, so 3/4/2025 is 4 March; the dashed form below puts the
    // year first.
    StringToPString("3/4/2025", text);
    ASSERT_TRUE(ParseRelativeDate(text, &seconds, &flag));
    EXPECT_EQ(seconds, Seconds(2025, 3, 4));
    EXPECT_EQ(flag, 0);
    StringToPString("2024-12-31", text);
    ASSERT_TRUE(ParseRelativeDate(text, &seconds, nullptr));
    EXPECT_EQ(seconds, Seconds(2024, 12, 31));
    // One input for each way to fail: empty text, an unknown word, a month and day out of range, a
    // phrase that stops early, and an unknown weekday.
    for (const char* bad : {"", "someday", "13/40/2020", "3 days", "Last Funday"}) {
        StringToPString(bad, text);
        EXPECT_FALSE(ParseRelativeDate(text, &seconds, nullptr)) << bad;
    }
}

TEST(DatePhrases, NumbersAndWhitespace)
{
    // The matcher takes plain bytes and a length, not a Pascal string with its length in the first
    // byte.
    const auto match = [](const char* input, const char* pattern, std::int32_t* n) {
        return MatchDatePhrase(reinterpret_cast<const unsigned char*>(input), std::strlen(input), pattern, n);
    };
    std::int32_t n = -1;
    EXPECT_TRUE(match("  42 weeks ago  ", "# Weeks Ago", &n));
    EXPECT_EQ(n, 42);
    // A pattern without "#" still writes the number: the 42 left by the previous match becomes 0.
    EXPECT_TRUE(match("today", "Today", &n));
    EXPECT_EQ(n, 0);
    EXPECT_FALSE(match("weeks ago", "# Weeks Ago", &n));
    EXPECT_FALSE(match("todayx", "Today", &n));
    EXPECT_TRUE(match("22nd of this month", "#! Of This Month", &n));
    // "#" takes the digits and "!" the suffix chosen by the last digit alone: 22 takes "nd" and 13
    // takes "rd", so "13th" fails.
    EXPECT_EQ(n, 22);
    EXPECT_TRUE(match("13rd of this month", "#! Of This Month", &n));
    EXPECT_FALSE(match("13th of this month", "#! Of This Month", &n));
}

TEST(DateFormats, AbbreviatedDate)
{
    Str255 text;
    // Only seconds are passed in, so the weekday "Fri" is worked out from them; Seconds leaves the
    // record's weekday field at 0.
    FormatAbbreviatedDate(Seconds(2026, 2, 13), text);
    EXPECT_EQ(PStringToString(text), "Fri, Feb 13, 2026");
}

} // namespace
