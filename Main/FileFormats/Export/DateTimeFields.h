// The broken-down local date and time that exports and reports write, with its pattern formatter
// and the parsers of typed dates and times. A record whose years-since-1900 field is 0 counts as
// unset: formatting fills it from the current local time first.
//
// Parsing: dates as year-month-day or month-day-year (separators '-', ' ', '/' or '.', years
// 1900-2099; a day past the month's end, such as 31 February, is refused); times as hours (1-23)
// ':' minutes, optional ':' seconds, optional am or pm (then hours 1-12, and 12 am is 00).
// An empty text raises NullDateException, any other text that does not match or names no real
// date or time DateFormatException or TimeFormatException.
#pragma once

#include <ctime>
#include <stdexcept>
#include <string>

class NullDateException {};

class DateFormatException : public std::runtime_error {
public:
    explicit DateFormatException(const std::string& text) : std::runtime_error(text + " is not a valid date.") {}
};

class TimeFormatException : public std::runtime_error {
public:
    explicit TimeFormatException(const std::string& text) : std::runtime_error(text + " is not a valid time.") {}
};

class DateTimeFields : public std::tm {
public:
    DateTimeFields() : std::tm{} {}
    explicit DateTimeFields(const std::tm& fields) : std::tm(fields) {}

    void Clear() { static_cast<std::tm&>(*this) = std::tm{}; }
    void SetToNow();
    bool IsSet() const { return tm_year != 0; }

    // Tokens YYYY YY MMMM MM M DD D HH H hh h mm m ss s tt TT, matched greedily in that order;
    // every other character is copied.
    std::string FormatWithPattern(const char* pattern);
    // "March 5, 2009"; with the time "March 5, 2009 14:3:7" (numbers without leading zeros).
    std::string FormatDate();
    std::string FormatDateTime();
    // "03052009": month, day, four-digit year.
    std::string FormatCompactDate();
    void ParseDate(const std::string& text);
    void ParseTime(const std::string& text);
    void SetTime(int hours, int minutes, int seconds);
};

// The C library's strftime of the local time of the value, at most 255 characters; an empty
// text for a null pattern.
std::string FormatTimeWithPattern(std::time_t value, const char* pattern);
