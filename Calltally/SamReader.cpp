// Reading SAM text fast: the file comes in 1 MiB chunks and every line is parsed where it lies.
#include "Calltally/SamReader.h"

#include "Calltally/CalltallyErrors.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <istream>
#include <new>

namespace Calltally {

SamLineReader::SamLineReader(std::istream& stream, std::size_t chunkBytes)
    : stream_(stream), buffer_(std::max<std::size_t>(chunkBytes, 1))
{
}

bool SamLineReader::refill()
{
    if (inputEnded_)
        return false;
    if (begin_ > 0) {
        std::memmove(buffer_.data(), buffer_.data() + begin_, end_ - begin_);
        end_ -= begin_;
        begin_ = 0;
    }
    if (end_ == buffer_.size())
        buffer_.resize(buffer_.size() * 2); // a line longer than the buffer
    std::streamsize wanted = static_cast<std::streamsize>(buffer_.size() - end_);
    std::streamsize got = stream_.rdbuf()->sgetn(buffer_.data() + end_, wanted);
    if (got <= 0) {
        inputEnded_ = true;
        return false;
    }
    end_ += static_cast<std::size_t>(got);
    return true;
}

int SamLineReader::peek()
{
    if (begin_ == end_ && !refill())
        return -1;
    return static_cast<unsigned char>(buffer_[begin_]);
}

bool SamLineReader::nextLine(std::string_view& line)
{
    std::size_t searchFrom = begin_;
    for (;;) {
        const void* feed = std::memchr(buffer_.data() + searchFrom, '\n', end_ - searchFrom);
        if (feed) {
            std::size_t feedIndex = static_cast<const char*>(feed) - buffer_.data();
            line = std::string_view(buffer_.data() + begin_, feedIndex - begin_);
            begin_ = feedIndex + 1;
            return true;
        }
        std::size_t scanned = end_ - begin_;
        if (!refill()) {
            // A last line without a line feed is still a line and must not be dropped.
            if (begin_ == end_)
                return false;
            line = std::string_view(buffer_.data() + begin_, end_ - begin_);
            begin_ = end_;
            return true;
        }
        searchFrom = begin_ + scanned;
    }
}

void readSamRecords(std::istream& stream, SamRecordSink& sink)
{
    if (!stream)
        throw MissingSamHeader();
    SamLineReader reader(stream);
    int first = reader.peek();
    if (first < 0)
        throw EmptySamFile();
    if (first != '@')
        throw MissingSamHeader();

    std::string_view line;
    while (reader.peek() == '@')
        reader.nextLine(line);

    SamRecord record;
    while (reader.nextLine(line)) {
        SamLineMatch match = SamRecordGrammar::parse(line, record);
        if (match == SamLineMatch::NoMatch) {
            // Users have always seen the bare base-class text as the reason here.
            throw SamLineFailure(line, std::exception().what());
        }
        if (match == SamLineMatch::MappedRecord) {
            try {
                sink.applyCigar(record.position, record.cigar, record.sequence);
            } catch (const std::exception& failure) { // a CIGAR fault, or memory for insertions
                throw SamLineFailure(line, failure.what());
            }
        }
    }
}

} // namespace Calltally
