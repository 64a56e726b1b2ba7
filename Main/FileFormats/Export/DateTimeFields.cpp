#include "Main/FileFormats/Export/DateTimeFields.h"

#include <boost/regex.hpp>

#include <cstdio>
#include <cstring>

namespace {

const char* const kMonthNames[12] = {"January", "February", "March",     "April",   "May",      "June",
                                     "July",    "August",   "September", "October", "November", "December"};

bool IsLeapYear(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int year, int month)
{
    static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

std::string Number(int value, bool twoDigits)
{
    char text[16];
    std::snprintf(text, sizeof text, twoDigits ? "%02d" : "%d", value);
    return text;
}

} // namespace

void DateTimeFields::SetToNow()
{
    const std::time_t now = std::time(nullptr);
    localtime_r(&now, this);
}

std::string DateTimeFields::FormatWithPattern(const char* pattern)
{
    if (!pattern)
        return {};
    if (!IsSet())
        SetToNow();
    const int hour12 = tm_hour % 12 == 0 ? 12 : tm_hour % 12;
    std::string out;
    for (const char* p = pattern; *p;) {
        auto starts = [&](const char* token) { return std::strncmp(p, token, std::strlen(token)) == 0; };
        struct Token {
            const char* text;
            std::string value;
        };
        const Token tokens[] = {
            {"YYYY", std::to_string(tm_year + 1900)},
            {"YY", std::to_string(tm_year + 1900).substr(std::min<std::size_t>(2, std::to_string(tm_year + 1900).size()))},
            {"MMMM", tm_mon >= 0 && tm_mon < 12 ? kMonthNames[tm_mon] : ""},
            {"MM", Number(tm_mon + 1, true)},
            {"M", Number(tm_mon + 1, false)},
            {"DD", Number(tm_mday, true)},
            {"D", Number(tm_mday, false)},
            {"HH", Number(tm_hour, true)},
            {"H", Number(tm_hour, false)},
            {"hh", Number(hour12, true)},
            {"h", Number(hour12, false)},
            {"mm", Number(tm_min, true)},
            {"m", Number(tm_min, false)},
            {"ss", Number(tm_sec, true)},
            {"s", Number(tm_sec, false)},
            {"tt", tm_hour < 12 ? "am" : "pm"},
            {"TT", tm_hour < 12 ? "AM" : "PM"},
        };
        bool matched = false;
        for (const Token& token : tokens)
            if (starts(token.text)) {
                out += token.value;
                p += std::strlen(token.text);
                matched = true;
                break;
            }
        if (!matched)
            out += *p++;
    }
    return out;
}

std::string DateTimeFields::FormatDate()
{
    return FormatWithPattern("MMMM D, YYYY");
}

std::string DateTimeFields::FormatDateTime()
{
    return FormatWithPattern("MMMM D, YYYY H:m:s");
}

std::string DateTimeFields::FormatCompactDate()
{
    return FormatWithPattern("MMDDYYYY");
}

std::string FormatTimeWithPattern(std::time_t value, const char* pattern)
{
    if (!pattern)
        return {};
    std::tm local{};
    localtime_r(&value, &local);
    char text[256];
    const std::size_t length = std::strftime(text, sizeof text, pattern, &local);
    return std::string(text, length);
}

void DateTimeFields::ParseDate(const std::string& text)
{
    if (text.empty())
        throw NullDateException();
    static const boost::regex yearFirst(
        "((19|20)\\d\\d)[- /.](0[1-9]|1[012]|[1-9])[- /.](0[1-9]|[12][0-9]|3[01]|[1-9])");
    static const boost::regex yearLast(
        "(0[1-9]|1[012]|[1-9])[- /.](0[1-9]|[12][0-9]|3[01]|[1-9])[- /.]((19|20)\\d\\d)");
    boost::smatch match;
    int year = 0, month = 0, day = 0;
    if (boost::regex_match(text, match, yearFirst)) {
        year = std::stoi(match[1]);
        month = std::stoi(match[3]);
        day = std::stoi(match[4]);
    } else if (boost::regex_match(text, match, yearLast)) {
        month = std::stoi(match[1]);
        day = std::stoi(match[2]);
        year = std::stoi(match[3]);
    } else {
        throw DateFormatException(text);
    }
    // A day past the month's end (31 February) would otherwise be stored as typed and written
    // into exported records as a date that never was; it is refused like any other bad date.
    if (day > DaysInMonth(year, month))
        throw DateFormatException(text);
    tm_year = year - 1900;
    tm_mon = month - 1;
    tm_mday = day;
    tm_hour = tm_min = tm_sec = 0;
}

void DateTimeFields::ParseTime(const std::string& text)
{
    if (text.empty())
        throw NullDateException();
    // Hour 0 is the first hour of the 24-hour day: the fields are stored and filled in as "HH:mm:ss",
    // so without it a record made between midnight and one o'clock refused its own time.
    static const boost::regex time("(0[0-9]|1[0-9]|2[0-4]|[0-9]):([0-5][0-9])((:)([0-5][0-9]))?\\s*([aApP][mM])?");
    boost::smatch match;
    if (!boost::regex_match(text, match, time))
        throw TimeFormatException(text);
    int hours = std::stoi(match[1]);
    const int minutes = std::stoi(match[2]);
    const int seconds = match[5].matched ? std::stoi(match[5]) : 0;
    // The pattern lets hour 24 through; as a time of day it does not exist (it is the next day's
    // 00:00), so it is refused rather than stored as an hour field of 24.
    if (hours > 23)
        throw TimeFormatException(text);
    if (match[6].matched) {
        const bool afternoon = match[6].str()[0] == 'p' || match[6].str()[0] == 'P';
        // On a 12-hour clock 12 am is the first hour of the day; 0, and 13 or later, take no suffix.
        if (hours == 0 || hours > 12)
            throw TimeFormatException(text);
        if (afternoon && hours <= 11)
            hours += 12;
        else if (!afternoon && hours == 12)
            hours = 0;
    }
    SetTime(hours, minutes, seconds);
}

void DateTimeFields::SetTime(int hours, int minutes, int seconds)
{
    if (!IsSet())
        SetToNow();
    tm_hour = hours;
    tm_min = minutes;
    tm_sec = seconds;
}
