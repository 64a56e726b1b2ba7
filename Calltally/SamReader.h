// One pass over a SAM file: checks its start, passes over the header and hands every mapped
// record to a sink (the consensus tally), turning any failure into the messages users see.
#pragma once

#include "Calltally/SamRecordGrammar.h"

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <string_view>
#include <vector>

namespace Calltally {

// Receives the mapped records of one pass, in file order.
class SamRecordSink {
public:
    // May throw; the reader then fails the pass with the record's line.
    virtual void applyCigar(std::uint32_t position, std::string_view cigar,
                            std::string_view sequence) = 0;

protected:
    ~SamRecordSink() = default;
};

// Reads a stream in large chunks and hands out its lines in place, without their line feed.
// A line lives until the next call. A last line that ends the input without a line feed is
// handed out too; an input that ends with a line feed has no empty line after it.
class SamLineReader {
public:
    explicit SamLineReader(std::istream& stream, std::size_t chunkBytes = 1u << 20);

    // The next character without taking it, or -1 at the end of the input.
    int peek();
    // False at the end of the input.
    bool nextLine(std::string_view& line);

private:
    // Moves the unread bytes to the buffer's front and appends more; false when none came.
    bool refill();

    std::istream& stream_;
    std::vector<char> buffer_;
    std::size_t begin_ = 0; // first unread byte
    std::size_t end_ = 0;   // one past the last byte read
    bool inputEnded_ = false;
};

// Reads `stream` to its end and hands every mapped record to `sink`.
// Throws EmptySamFile when the stream holds nothing, MissingSamHeader when it is not readable or
// does not begin with '@', and SamLineFailure (with the line and the inner message) when a line
// matches no rule of SamRecordGrammar or the sink fails on it. Header lines are recognised only
// before the first alignment line; an '@' line after it is read as an alignment line.
void readSamRecords(std::istream& stream, SamRecordSink& sink);

} // namespace Calltally
