// Where gap columns must go into two base sequences so that they line up for a join: the
// sequences are aligned window by window, 55 bases of each at a time, with gap steps of at most
// three bases, and the first 51 columns of each window are committed before moving on.
//
// Base codes are the low four bits (A 1, C 2, G 4, T 8, N 15); gaps and flags read as 0, as do
// positions past the end of a window. A gap list is a counted-buffer integer list (element 0 the
// count); an entry p asks for one gap column before the sequence's base p (repeated once per gap),
// counting the bases as they were read. Lists come back sorted in descending order, so inserting
// from the first entry to the last never shifts a position still to be used.
//
// Large Gap mode (the caller passes whether the project assembles with the Large Gap algorithm,
// algorithm 2) keeps every equally good move open to the traceback and watches the alignment's
// cost: a stretch that turns bad is cut back and the sequences are brought into register again
// by the first strong local match; a gap not followed by mostly identical columns is dropped.
#pragma once

#include <cstdint>
#include <vector>

// b's base 0 lies against a's base d (negative when b starts first). 0 with both lists filled, or
// the error code of the exception that stopped it (lists then unspecified).
std::int16_t AlignForJoin(const std::vector<std::uint8_t>& a, std::int32_t*& listA,
                          const std::vector<std::uint8_t>& b, std::int32_t d, std::int32_t*& listB,
                          bool largeGap = false);

// Best local score of the first ten codes of two runs (+6 for equal non-N codes, -3 otherwise,
// -10 for a one-base gap); 0 when either run is shorter than ten.
std::int16_t LocalMatchScore(const std::uint8_t* x, std::int32_t xLength, const std::uint8_t* y,
                             std::int32_t yLength);

// Sorts elements 1..count of a counted integer list in descending order.
void SortPositionsDescending(std::int32_t* list);
