// Dates typed as phrases ("Today", "3 Days Ago", "2nd Of Last Month", "Last Friday") or as
// numeric dates, and the abbreviated date form. Seconds are the platform's local seconds since
// 1904, as GetDateTime gives them. Phrases are English only; numeric dates are month/day/year
// (or year-month-day when the first number has four digits).
#pragma once

#include "Platform/MacTypes.h"

#include <cstdint>

// Walks the input and the pattern together, letters without case: "#" takes a run of digits,
// "#!" digits and then, optionally, their ordinal suffix; whitespace on either side is skipped
// where the two differ. True on a match, with the number (0 when none) in *number.
bool MatchDatePhrase(const unsigned char* input, std::size_t inputLength, const char* pattern, std::int32_t* number);

// True when the text names a date; *seconds (when given) receives it with today's time of day,
// and *flag (when given) becomes -1 when a phrase matched.
bool ParseRelativeDate(ConstStr255Param text, UInt32* seconds, std::int16_t* flag);

// "Thu, Dec 17, 2026".
void FormatAbbreviatedDate(UInt32 seconds, Str255 out);
