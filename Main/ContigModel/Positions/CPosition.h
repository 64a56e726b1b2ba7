// CPosition: a column of a contig or fragment as the user sees it. A base number (negative before
// base 1, skipping zero), a gap index counting the columns inserted after that base (stored
// negated for a negative base number) and a wrap length for circular sequences (0: no wrap).
// Printed as "%ld" or "%ld.%ld"; a negative base with a gap index prints as "-5.2", which the
// position reader turns back into (-5, -2).
#pragma once

#include <cstdint>
#include <ostream>
#include <string>

struct CPosition {
    std::int32_t baseIndex = 0;
    std::int32_t gapIndex = 0;
    std::int32_t wrapLength = 0;

    // The base number wrapped into 1..wrapLength; unchanged when wrapLength is 0 or less.
    std::int32_t GetWrappedBase() const;

    bool operator<(const CPosition& other) const;
    bool operator<=(const CPosition& other) const { return !(other < *this) ; }
    bool operator>(const CPosition& other) const { return other < *this; }
    bool operator>=(const CPosition& other) const { return !(*this < other); }
    bool operator==(const CPosition& other) const;
    bool operator!=(const CPosition& other) const { return !(*this == other); }

    static std::ostream& Print(std::ostream& stream, const CPosition& position);

private:
    // The two base numbers to compare: as stored when both wrap, else each wrapped by its own.
    static void ComparableBases(const CPosition& p, const CPosition& q, std::int64_t& pBase, std::int64_t& qBase);
};

// The wrapped base number, and the gap index after a point when it is not 0; with separators a
// comma between every group of three digits of the integer part.
std::string FormatBasePosition(const CPosition& position, bool useSeparators);

// Puts commas between the groups of three digits of a number's integer part; never directly after
// a leading minus sign.
std::string InsertThousandsSeparators(const std::string& number);
