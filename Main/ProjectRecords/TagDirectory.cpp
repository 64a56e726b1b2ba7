// Tag directories of the flat transfer form.
#include "Main/ProjectRecords/TagDirectory.h"

#include <algorithm>
#include <cstring>

namespace {

// Builds and reads a flat byte string of tagged entries. AppendEntry grows the string by one entry
// and leaves the data for the caller to fill, while FindEntry walks the heads from the front and
// the Read functions turn what it finds into text or integers. Nothing is cached, so every lookup
// starts at the first head.
constexpr std::size_t kHeadSize = 12;

// Copies the bytes because a head can start at any address: after an entry with 3 bytes of data
// the next one begins at offset 15.
template <class T> T Native(const char* at)
{
    T value;
    std::memcpy(&value, at, sizeof value);
    return value;
}

} // namespace

// The answer points into the string's own buffer, so the data must be filled in before the next
// append, which may move it.
char* AppendEntry(std::string& directory, std::uint32_t tag, std::int16_t number, std::uint32_t length)
{
    const std::size_t at = directory.size();
    directory.resize(at + kHeadSize + length, '\0');
    // The cast through 16 bits keeps the upper half zero: -1 is stored as 0x0000FFFF, and
    // FindEntry narrows it back to -1.
    const std::uint32_t head[3] = {tag, std::uint32_t(std::uint16_t(number)), length};
    std::memcpy(directory.data() + at, head, kHeadSize);
    return directory.data() + at + kHeadSize;
}

std::optional<std::string_view> FindEntry(std::string_view directory, std::uint32_t tag, std::int16_t number,
                                          int occurrence)
{
    std::size_t at = 0;
    while (directory.size() - at >= kHeadSize) {
        const auto entryTag = Native<std::uint32_t>(directory.data() + at);
        const auto entryNumber = std::int16_t(Native<std::uint32_t>(directory.data() + at + 4));
        const auto length = Native<std::uint32_t>(directory.data() + at + 8);
        if (length > directory.size() - at - kHeadSize)
            return std::nullopt; // a damaged length ends the walk
        // The count drops only on a matching entry, so occurrence 1 skips the first match and
        // returns the second.
        if (entryTag == tag && entryNumber == number && occurrence-- == 0)
            return directory.substr(at + kHeadSize, length);
        at += kHeadSize + length;
    }
    return std::nullopt;
}

std::int16_t ReadText(std::string_view directory, std::uint32_t tag, std::int16_t number, std::string& out)
{
    const auto entry = FindEntry(directory, tag, number);
    if (!entry)
        return TagDirectoryResult::kNotFound;
    const std::string_view data = entry->substr(0, 256);
    if (data.empty()) {
        out.clear();
        return 0;
    }
    // A length byte of 5 followed by only two characters gives a text of two.
    const std::size_t length = std::min<std::size_t>(std::uint8_t(data[0]), data.size() - 1);
    out.assign(data.substr(1, length));
    return 0;
}

std::int16_t ReadLong(std::string_view directory, std::uint32_t tag, std::int16_t number, std::int32_t& out,
                      int occurrence)
{
    const auto entry = FindEntry(directory, tag, number, occurrence);
    if (!entry)
        return TagDirectoryResult::kNotFound;
    if (entry->size() == 4)
        out = Native<std::int32_t>(entry->data());
    else if (entry->size() == 2)
        out = Native<std::int16_t>(entry->data());
    else
        return TagDirectoryResult::kWrongSize;
    return 0;
}

std::int16_t ReadShort(std::string_view directory, std::uint32_t tag, std::int16_t number, std::int16_t& out)
{
    const auto entry = FindEntry(directory, tag, number);
    if (!entry)
        return TagDirectoryResult::kNotFound;
    if (entry->size() != 2)
        return TagDirectoryResult::kWrongSize;
    out = Native<std::int16_t>(entry->data());
    return 0;
}
