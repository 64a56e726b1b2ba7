// The tally's accumulation rules, the consensus file and "Inserts.txt".
#include "Calltally/ConsensusTally.h"

#include "Calltally/CalltallyErrors.h"
#include "Utilities/TextArchive.h"

#include <algorithm>
#include <array>
#include <new>
#include <ostream>
#include <sstream>
#include <string>

#include <boost/serialization/string.hpp>

namespace Calltally {

namespace {

// One entry of "Inserts.txt", made from an insertion record when it is written.
struct Inserted {
    std::uint64_t position = 0;
    std::uint64_t count = 0;
    std::string codes; // output codes 1 to 16, one per offset

    template <class Archive>
    void serialize(Archive& archive, unsigned /*version*/)
    {
        archive & position & count & codes;
    }
};

constexpr bool isCigarOperation(char character) noexcept
{
    switch (character) {
    case 'M': case 'I': case 'D': case 'N': case 'S': case 'H': case 'P': case '=': case 'X':
        return true;
    default:
        return false;
    }
}

// Calls `apply(count, operation)` for each element of `cigar`, left to right, as soon as it has
// been read; throws CigarParseError when the elements do not take up the whole text.
template <class Apply>
void forEachCigarElement(std::string_view cigar, Apply&& apply)
{
    std::string_view rest = cigar;
    do {
        std::uint32_t count = 0;
        std::size_t digits = parseUnsigned32(rest, count);
        if (digits == 0 || digits == rest.size() || !isCigarOperation(rest[digits]))
            throw CigarParseError(cigar);
        apply(count, rest[digits]);
        rest.remove_prefix(digits + 1);
    } while (!rest.empty());
}

void writeLittleEndian32(std::ostream& output, std::uint32_t value)
{
    const char bytes[4] = {static_cast<char>(value & 0xFF), static_cast<char>((value >> 8) & 0xFF),
                           static_cast<char>((value >> 16) & 0xFF),
                           static_cast<char>((value >> 24) & 0xFF)};
    output.write(bytes, sizeof bytes);
}

} // namespace

template <class Item>
ConsensusTally<Item>::ConsensusTally(std::uint64_t referenceLength, std::ostream& progress,
                                     std::uint64_t windowCeiling)
{
    if (referenceLength > std::numeric_limits<std::uint32_t>::max())
        throw ReferenceTooLong(referenceLength);
    progress << '\n' << std::flush << "Attempt to allocate space for consensus...\n"
             << std::flush << '\n' << std::flush;
    if (referenceLength == 0)
        throw std::bad_alloc();

    std::uint64_t size = referenceLength;
    for (;;) {
        try {
            if (size > windowCeiling)
                throw std::bad_alloc();
            window_.assign(size, Item{});
            break;
        } catch (const std::bad_alloc&) {
            if (size <= 2)
                throw;
            size /= 3;
        }
    }
    remaining_ = static_cast<std::uint32_t>(referenceLength);

    progress << "\nAllocated space for " << std::flush << size << " consensus items.\n"
             << std::flush << '\n' << std::flush << '\n' << std::flush;
}

template <class Item>
void ConsensusTally<Item>::applyCigar(std::uint32_t position, std::string_view cigar,
                                      std::string_view sequence)
{
    if (position == 0)
        throw MappedRecordAtPositionZero();
    if (sequence == "*") {
        // SAM's "no bases stored", as bwa writes for secondary alignments: the CIGAR still has to
        // be well formed, but there is nothing to tally.
        forEachCigarElement(cigar, [](std::uint32_t, char) {});
        return;
    }
    cursor_ = position - 1;
    cigar_ = cigar;
    sequence_ = sequence;
    unreadSequence_ = sequence;
    forEachCigarElement(cigar, [this](std::uint32_t count, char operation) {
        applyCigarOperation(count, operation);
    });
}

template <class Item>
void ConsensusTally<Item>::applyCigarOperation(std::uint32_t count, char operation)
{
    if (count == 0)
        return; // not even an empty insertion is recorded
    switch (operation) {
    case 'M':
    case '=':
    case 'X':
        addBases(takeSequence(count));
        break;
    case 'D':
    case 'N':
        addGaps(count);
        break;
    case 'I':
        recordInsertion(takeSequence(count));
        break;
    case 'S':
        takeSequence(count);
        break;
    default: // 'H' and 'P' touch neither the read nor the reference
        break;
    }
}

template <class Item>
std::string_view ConsensusTally<Item>::takeSequence(std::uint32_t count)
{
    if (count > unreadSequence_.size())
        throw SequenceShorterThanCigar(cigar_, sequence_.size());
    std::string_view taken = unreadSequence_.substr(0, count);
    unreadSequence_.remove_prefix(count);
    return taken;
}

// The window test is done once for the whole run of bases.
template <class Item>
void ConsensusTally<Item>::addBases(std::string_view bases)
{
    const std::uint64_t first = std::max<std::uint64_t>(cursor_, windowStart_);
    const std::uint64_t last =
        std::min<std::uint64_t>(cursor_ + bases.size(), windowStart_ + window_.size());
    for (std::uint64_t position = first; position < last; ++position)
        window_[position - windowStart_].accumulate(baseCode(bases[position - cursor_]));
    cursor_ += bases.size();
}

template <class Item>
void ConsensusTally<Item>::addGaps(std::uint32_t count)
{
    const std::uint64_t first = std::max<std::uint64_t>(cursor_, windowStart_);
    const std::uint64_t last =
        std::min<std::uint64_t>(cursor_ + count, windowStart_ + window_.size());
    for (std::uint64_t position = first; position < last; ++position)
        window_[position - windowStart_].accumulate(kGapCode);
    cursor_ += count;
}

template <class Item>
void ConsensusTally<Item>::recordInsertion(std::string_view inserted)
{
    const std::uint64_t position = cursor_;
    if (insertionBelongsToThisWindow(position))
        addInsertedBases(insertions_[position], inserted);
}

// An insertion belongs to the position of the base after it. The position just past a window is
// taken only in the last window (an insertion after the reference's last base); past any other
// window it is the next window's first position, and taking it twice would count it twice.
template <class Item>
bool ConsensusTally<Item>::insertionBelongsToThisWindow(std::uint64_t position) const noexcept
{
    const std::uint64_t windowEnd = std::uint64_t{windowStart_} + window_.size();
    const bool lastWindow = window_.size() == remaining_;
    return position >= windowStart_ &&
           (position < windowEnd || (position == windowEnd && lastWindow));
}

template <class Item>
void ConsensusTally<Item>::addInsertedBases(InsertRecord<Item>& record, std::string_view inserted)
{
    ++record.count;
    if (record.items.size() < inserted.size())
        record.items.resize(inserted.size());
    for (std::size_t offset = 0; offset < inserted.size(); ++offset)
        record.items[offset].accumulate(baseCode(inserted[offset]));
}

template <class Item>
void ConsensusTally<Item>::writeHeader(std::ostream& output) const
{
    writeLittleEndian32(output, firstCovered_);
    writeLittleEndian32(output, onePastLastCovered_);
}

template <class Item>
void ConsensusTally<Item>::writeWindow(std::ostream& output)
{
    std::array<char, 1 << 16> chunk;
    std::size_t used = 0;
    std::uint32_t position = windowStart_;
    for (const Item& item : window_) {
        const std::uint8_t code = outputCode(item);
        if (code != kNoBaseOutputCode) {
            if (onePastLastCovered_ == 0)
                firstCovered_ = position;
            onePastLastCovered_ = position + 1;
        }
        // Nothing is written before the first covered position; from there on every position is.
        if (onePastLastCovered_ != 0) {
            chunk[used++] = static_cast<char>(code);
            if (used == chunk.size()) {
                output.write(chunk.data(), static_cast<std::streamsize>(used));
                used = 0;
            }
        }
        ++position;
    }
    output.write(chunk.data(), static_cast<std::streamsize>(used));

    const auto size = static_cast<std::uint32_t>(window_.size());
    windowStart_ += size;
    remaining_ -= size;
    window_.assign(std::min(size, remaining_), Item{}); // never grows, so never reallocates
}

template <class Item>
void ConsensusTally<Item>::writeInserts(std::ostream& output) const
{
    // The archive writes its closing line feed from its destructor, where a failing file stream
    // could only end the program; so it writes to memory and the file gets the finished text.
    std::ostringstream text;
    {
        HXUtilities::TextOutputArchive archive(text);
        archive << static_cast<std::uint64_t>(insertions_.size());
        for (const auto& [position, record] : insertions_) {
            Inserted inserted{position, record.count, std::string(record.items.size(), '\0')};
            std::transform(record.items.begin(), record.items.end(), inserted.codes.begin(),
                           [](const Item& item) { return static_cast<char>(outputCode(item)); });
            archive << static_cast<const Inserted&>(inserted);
        }
    }
    output << text.view();
}

template class ConsensusTally<HXModel::ConsensusByPlurality::ItemWithOutFlags>;
template class ConsensusTally<HXModel::ConsensusByInclusivity::Item>;

} // namespace Calltally
