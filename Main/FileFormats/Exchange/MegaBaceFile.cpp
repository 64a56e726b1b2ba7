// MegaBACE trace files as plain values (see the header).
#include "Main/FileFormats/Exchange/MegaBaceFile.h"

#include <cmath>
#include <cstring>

namespace MegaBace {
namespace {

// Builds the value byte by byte, so the result depends neither on the machine's byte order nor on
// the alignment of p. The caller must have checked that four bytes are there.
std::uint32_t Little32(const std::uint8_t* p)
{
    return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[3]) << 24);
}

float LittleFloat(const std::uint8_t* p)
{
    std::uint32_t bits = Little32(p);
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

} // namespace

std::uint32_t Value::ElementCount() const
{
    // The length field counts bytes, so it is divided by the element width: length 12 means 3
    // elements for type 28 and 6 for type 26.
    if (type == 28 || type == 36 || type == 44)
        return length / 4;
    if (type == 26 || type == 42)
        return length / 2;
    return length;
}

std::int32_t Value::Integer() const
{
    return payload.size() >= 4 ? std::int32_t(Little32(payload.data())) : std::int32_t(length);
}

std::string Value::Text() const
{
    std::string text(payload.begin(), payload.end());
    return text.c_str();
}

bool Recognize(const std::uint8_t* bytes, std::size_t length)
{
    if (length < kTrailerSize)
        return false;
    const std::uint8_t* trailer = bytes + length - kTrailerSize;
    // A version that is not a number fails the comparison and is refused as well.
    return std::memcmp(trailer + 450, "ESD1", 4) == 0 && LittleFloat(trailer + 604) >= 2.0f;
}

std::int16_t Read(const std::uint8_t* bytes, std::size_t length, Trace& out)
{
    if (!Recognize(bytes, length))
        return kNotThisFormat;
    out = Trace{};
    const std::uint8_t* trailer = bytes + length - kTrailerSize;
    out.sampleName = std::string(reinterpret_cast<const char*>(trailer), strnlen(reinterpret_cast<const char*>(trailer), 450));
    out.version = LittleFloat(trailer + 604);
    out.runStart = Little32(trailer + 608);
    out.runEnd = Little32(trailer + 612);
    out.sampleCount = Little32(trailer + 616);
    const std::uint64_t blockOffset = Little32(trailer + 454), blockLength = Little32(trailer + 458);
    // The block's offset is a distance back from the end of the file, so a length no greater than
    // the offset keeps the block inside. With 10000 bytes and offset 1000 it starts at 9000 and
    // may hold up to 1000 bytes.
    if (blockOffset > length || blockLength > blockOffset)
        return kNotThisFormat;
    if (std::uint64_t(out.sampleCount) * 20 > length)
        return kNotThisFormat;

    // The entries of the tag block, in order.
    std::vector<Value> entries;
    const std::uint8_t* block = bytes + (length - blockOffset);
    std::uint64_t at = 0;
    while (at < blockLength) {
        Value entry;
        // The upper six bits are the type, the lower two the number of length bytes: 0x71 is type
        // 28 with one length byte.
        entry.type = block[at] >> 2;
        const int lengthBytes = block[at] & 3;
        ++at;
        if (at + std::uint64_t(lengthBytes) > blockLength)
            return kNotThisFormat;
        for (int i = 0; i < lengthBytes; ++i)
            entry.length |= std::uint32_t(block[at + std::uint64_t(i)]) << (8 * i);
        at += std::uint64_t(lengthBytes);
        if (entry.type == 63)
            break;
        // Type 0 has no payload; its length field is the value, and the next entry follows at
        // once.
        if (entry.type != 0) {
            if (at + entry.length > blockLength)
                return kNotThisFormat;
            entry.payload.assign(block + at, block + at + entry.length);
            at += entry.length;
        }
        entries.push_back(std::move(entry));
    }

    // A type 1 entry is a name and the entry after it the value. The extra step at the end of the
    // body passes over the value, so a value that is itself of type 1 is not taken for a name.
    for (std::size_t i = 0; i + 1 < entries.size(); ++i) {
        if (entries[i].type != 1)
            continue;
        const std::string name = entries[i].Text();
        const Value& value = entries[i + 1];
        out.values.emplace(name, value);
        if (name.size() == 8 && name.compare(0, 7, "CHANNEL") == 0 && name[7] >= '1' && name[7] <= '4') {
            // A group: the value counts the entries that follow; among them "BASE" names the letter.
            const std::size_t end = std::min<std::size_t>(entries.size(), i + 2 + std::size_t(value.length));
            for (std::size_t j = i + 2; j + 1 < end; ++j)
                if (entries[j].type == 1 && entries[j].Text() == "BASE" && !entries[j + 1].payload.empty()) {
                    out.channelLetters[std::size_t(name[7] - '1')] = char(entries[j + 1].payload[0]);
                    break;
                }
        }
        ++i;
    }

    for (auto& channel : out.samples)
        channel.resize(out.sampleCount);
    // The first four bytes of each record are passed over: record 2, channel index 3 is read at 40
    // + 4 + 12 = 56. The earlier check of 20 bytes per sample keeps this in bounds.
    for (std::uint32_t i = 0; i < out.sampleCount; ++i)
        for (int channel = 0; channel < 4; ++channel)
            out.samples[std::size_t(channel)][i] = LittleFloat(bytes + 20 * std::size_t(i) + 4 + 4 * std::size_t(channel));
    return 0;
}

std::uint16_t SampleValue(float value)
{
    // Written as a negation so that NaN also gives 0.
    if (!(value > 0))
        return 0;
    const double scaled = std::trunc(double(value) * 1647.0);
    // Converting a double outside the integer's range is undefined, so large values and infinity
    // end here. Below that the value wraps: 40.0 gives 65880, stored as 344.
    return scaled >= 4294967296.0 ? std::uint16_t(0) : std::uint16_t(std::uint64_t(scaled) & 0xFFFF);
}

std::uint8_t QualityValue(float value)
{
    if (!std::isfinite(value))
        return 0;
    const double whole = std::floor(double(value));
    // Halves go up for negatives too: -2.5 has the floor -3 and becomes -2, which is returned as
    // 254.
    const double rounded = double(value) - whole >= 0.5 ? whole + 1 : whole;
    const std::int64_t integer = rounded > 9e18 || rounded < -9e18 ? 0 : std::int64_t(rounded);
    return std::uint8_t(integer & 0xFF);
}

} // namespace MegaBace
