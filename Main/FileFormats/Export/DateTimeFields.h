// The broken-down local date and time that exports and reports write, with its pattern formatter
// and the parsers of typed dates and times. A record whose years-since-1900 field is 0 counts as
// unset: formatting fills it from the current local time first.
//
// Parsing: dates as year-month-day or month-day-year (separators '-', ' ', '/' or '.', years
// 1900-2099; the day is not checked against the month's length); times as hours (1-24) ':'
// minutes, optional ':' seconds, optional am or pm. An empty text raises NullDateException, any
// other text that does not match DateFormatException or TimeFormatException.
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
    void ParseDate(const std::string& text);
    void ParseTime(const std::string& text);
    void SetTime(int hours, int minutes, int seconds);
};
