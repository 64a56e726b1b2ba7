/*
 * Turns typed text into local seconds, trying phrases first and a numeric date second, and formats
 * seconds as a short date. ParseRelativeDate reads the clock once; a phrase then either edits
 * today's date record or sets a number of days to subtract after the conversion to seconds.
 * MatchDatePhrase compares the whole text with one pattern at a time, and NormaliseMonth repairs a
 * month that subtraction took below 1. The record starts as the current moment, which is how the
 * time of day reaches the result.
 */
#include "Main/UIExtensions/DateUtilities.h"

#include "Main/UIExtensions/TextUtilities.h"
#include "Platform/DateTimeUtils.h"

#include <array>
#include <cstring>
#include <string>

namespace {

// Sunday comes first to agree with DateTimeRec, whose dayOfWeek is 1 for Sunday; a table index is
// therefore dayOfWeek - 1.
const std::array<const char*, 7> kWeekdays = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                              "Thursday", "Friday", "Saturday"};
const std::array<const char*, 12> kMonthAbbreviations = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

bool IsPhraseSpace(unsigned char c) { return c == '\t' || c == ' ' || c == 0xCA; }
unsigned char UpperLetter(unsigned char c) { return (c >= 'a' && c <= 'z') ? c - 32 : c; }
bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }

const char* OrdinalSuffix(std::int64_t value)
{
    switch (value % 10) {
    case 1: return "ST";
    case 2: return "ND";
    case 3: return "RD";
    default: return "TH";
    }
}

// Brings a month of 0 or less back into 1..12 by borrowing years.
void NormaliseMonth(DateTimeRec& date)
{
    if (date.month > 0)
        return;
    // Month 0 gives back 0, which is December of the year before. Month -13 gives back 13: two
    // years off and month 12 - 1 = 11.
    const int back = -date.month;
    date.year = SInt16(date.year - back / 12 - 1);
    date.month = SInt16(12 - back % 12);
}

bool ParseNumericDate(const std::string& text, DateTimeRec& date)
{
    std::int32_t parts[3] = {0, 0, 0};
    std::size_t firstDigits = 0;
    int count = 0;
    std::size_t i = 0;
    while (i < text.size() && IsPhraseSpace(static_cast<unsigned char>(text[i])))
        ++i;
    while (count < 3 && i < text.size() && IsDigit(static_cast<unsigned char>(text[i]))) {
        std::size_t start = i;
        std::int32_t value = 0;
        // Five digits at most keep value below 100000. A sixth is left unread and fails the
        // separator test or the end-of-text test.
        while (i < text.size() && IsDigit(static_cast<unsigned char>(text[i])) && i - start < 5)
            value = value * 10 + (text[i++] - '0');
        // The count of digits, not the value, decides the order of the parts later, so leading
        // zeros count.
        if (count == 0)
            firstDigits = i - start;
        parts[count++] = value;
        if (count < 3) {
            // Leaving early keeps count below 3, so a date without all three parts, such as 12/25,
            // is refused below.
            if (i >= text.size() || (text[i] != '/' && text[i] != '-' && text[i] != '.'))
                break;
            ++i;
        }
    }
    while (i < text.size() && IsPhraseSpace(static_cast<unsigned char>(text[i])))
        ++i;
    if (count != 3 || i != text.size())
        return false;
    std::int32_t year = parts[2], month = parts[0], day = parts[1];
    if (firstDigits == 4) {
        year = parts[0];
        month = parts[1];
        day = parts[2];
    } else if (year < 100) {
        // Two-digit years split at 40: 39 becomes 2039 and 40 becomes 1940.
        year += year < 40 ? 2000 : 1900;
    }
    if (month < 1 || month > 12 || day < 1 || day > 31 || year < 1904 || year > 2040)
        return false;
    date.year = SInt16(year);
    date.month = SInt16(month);
    date.day = SInt16(day);
    return true;
}

} // namespace

bool MatchDatePhrase(const unsigned char* input, std::size_t inputLength, const char* pattern, std::int32_t* number)
{
    const std::size_t patternLength = std::strlen(pattern);
    std::size_t i = 0, j = 0;
    std::int64_t value = 0;
    // Each pass moves at least one of the two positions forward or returns, so the walk ends. The
    // pattern must account for the whole input, not just its beginning.
    for (;;) {
        if (j == patternLength) {
            while (i < inputLength && IsPhraseSpace(input[i]))
                ++i;
            if (i != inputLength)
                return false;
            break;
        }
        if (i == inputLength) {
            while (j < patternLength && IsPhraseSpace(static_cast<unsigned char>(pattern[j])))
                ++j;
            if (j != patternLength)
                return false;
            break;
        }
        // The whole run of digits goes to one "#", so "12 Days Ago" gives 12.
        if (pattern[j] == '#' && IsDigit(input[i])) {
            while (i < inputLength && IsDigit(input[i])) {
                value = value * 10 + (input[i++] - '0');
                if (value > 100000)
                    return false; // no phrase counts that far; keeps the date arithmetic in range
            }
            ++j;
            if (j < patternLength && pattern[j] == '!') {
                ++j;
                const char* suffix = OrdinalSuffix(value);
                // The suffix is skipped just when it fits the number: "2nd" and "2" both go on to
                // the rest of the pattern, while "2th" stops at the "t".
                if (i + 2 <= inputLength && UpperLetter(input[i]) == suffix[0] && UpperLetter(input[i + 1]) == suffix[1])
                    i += 2;
            }
            continue;
        }
        // "#" is kept out of the literal comparison, so a "#" typed in the input cannot stand for
        // a number.
        if (pattern[j] != '#' && UpperLetter(input[i]) == UpperLetter(static_cast<unsigned char>(pattern[j]))) {
            ++i;
            ++j;
        } else if (IsPhraseSpace(input[i])) {
            ++i;
        } else if (IsPhraseSpace(static_cast<unsigned char>(pattern[j]))) {
            // Spaces in the pattern are optional too: "3daysago" matches "# Days Ago".
            ++j;
        } else {
            return false;
        }
    }
    // Written on success alone; after a failed match the caller's number is unchanged.
    if (number)
        *number = std::int32_t(value);
    return true;
}

bool ParseRelativeDate(ConstStr255Param text, UInt32* seconds, std::int16_t* flag)
{
    UInt32 now = 0;
    GetDateTime(&now);
    DateTimeRec date;
    SecondsToDate(now, &date);
    const unsigned char* input = text + 1;
    const std::size_t length = text[0];
    std::int32_t n = 0;
    // Tries the patterns in turn and stops at the first match, which leaves its number in n.
    // Singular and plural need separate patterns because letters must match one for one.
    const auto matches = [&](std::initializer_list<const char*> patterns) {
        for (const char* pattern : patterns)
            if (MatchDatePhrase(input, length, pattern, &n))
                return true;
        return false;
    };

    bool matched = true;
    // Day and week offsets move whole days of local seconds, so the time of day stays.
    std::int64_t dayOffset = 0;
    if (matches({"Today"}))
        dayOffset = 0;
    else if (matches({"Yesterday"}))
        dayOffset = 1;
    else if (matches({"Day Before Yesterday"}))
        dayOffset = 2;
    else if (matches({"# Day Ago", "# Days Ago"}))
        dayOffset = n;
    else if (matches({"# Week Ago", "# Weeks Ago"}))
        dayOffset = 7 * std::int64_t(n);
    else if (matches({"# Month Ago", "# Months Ago"})) {
        // "3 Months Ago" in February 2026 gives month -1, which NormaliseMonth turns into November
        // 2025.
        date.month = SInt16(date.month - n);
        NormaliseMonth(date);
    } else if (matches({"#! Of This Month", "#! Day This Month", "#! Day Of This Month"}))
        date.day = SInt16(n);
    else if (matches({"#! Of Last Month", "#! Day Last Month", "#! Day Of Last Month"})) {
        date.day = SInt16(n);
        date.month = SInt16(date.month - 1);
        NormaliseMonth(date);
    } else if (matches({"Beginning Of This Month", "First Of This Month"}))
        date.day = 1;
    else if (matches({"Beginning Of Last Month", "First Of Last Month"})) {
        date.day = 1;
        date.month = SInt16(date.month - 1);
        NormaliseMonth(date);
    } else {
        matched = false;
        for (std::size_t weekday = 0; weekday < kWeekdays.size() && !matched; ++weekday) {
            const std::string phrase = std::string("Last ") + kWeekdays[weekday];
            if (MatchDatePhrase(input, length, phrase.c_str(), nullptr)) {
                // Days back to that weekday, with 7 added so the remainder cannot be negative. On
                // a Wednesday (dayOfWeek 4) "Last Friday" (weekday 5) gives (4 - 1 - 5 + 7) % 7 =
                // 5. The same weekday gives 0, which is taken as a full week.
                const int back = (date.dayOfWeek - 1 - int(weekday) + 7) % 7;
                dayOffset = back == 0 ? 7 : back;
                matched = true;
            }
        }
    }

    if (matched) {
        if (seconds) {
            UInt32 result = 0;
            DateToSeconds(&date, &result);
            *seconds = UInt32(std::int64_t(result) - dayOffset * 86400);
        }
        // Numeric dates leave the flag alone, so a caller that tests it must set it beforehand.
        if (flag)
            *flag = -1;
        return true;
    }

    // No phrase matched, so date still holds the current moment; the copy passes its time of day
    // on to the numeric date.
    DateTimeRec parsed = date;
    if (!ParseNumericDate(PStringToString(text), parsed))
        return false;
    if (seconds)
        DateToSeconds(&parsed, seconds);
    return parsed.year != 0 || parsed.month != 0 || parsed.day != 0;
}

void FormatAbbreviatedDate(UInt32 seconds, Str255 out)
{
    DateTimeRec date;
    SecondsToDate(seconds, &date);
    // Adding 6 is subtracting 1 modulo 7: Sunday's 1 becomes 0 and Saturday's 7 becomes 6. The
    // month does the same with 11 and 12. The remainder keeps positive values inside the tables.
    const std::string weekday = std::string(kWeekdays[std::size_t((date.dayOfWeek + 6) % 7)]).substr(0, 3);
    StringToPString(weekday + ", " + kMonthAbbreviations[std::size_t((date.month + 11) % 12)] + " " +
                        std::to_string(date.day) + ", " + std::to_string(date.year),
                    out);
}
