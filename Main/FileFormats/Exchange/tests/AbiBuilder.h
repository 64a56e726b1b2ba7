// Builds small ABIF files inside the tests from a readable list of entries, so that each damaged or
// unusual case shows exactly what differs from a sound file. Layout: a 128-byte header region, the
// data blocks of the entries larger than 4 bytes, then the directory.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace abi_test {

struct Entry {
    std::string tag;
    std::int32_t number = 1;
    std::int16_t elementType = 2;
    std::int16_t elementSize = 1;
    std::vector<std::uint8_t> data;
};

inline void Put16(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t value)
{
    out[at] = std::uint8_t(value >> 8);
    out[at + 1] = std::uint8_t(value);
}

inline void Put32(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t value)
{
    Put16(out, at, value >> 16);
    Put16(out, at + 2, value & 0xFFFF);
}

inline std::vector<std::uint8_t> BigShorts(const std::vector<std::uint16_t>& values)
{
    std::vector<std::uint8_t> bytes(values.size() * 2);
    for (std::size_t i = 0; i < values.size(); ++i)
        Put16(bytes, 2 * i, values[i]);
    return bytes;
}

class Builder {
public:
    std::vector<Entry> entries;

    Builder& Chars(const std::string& tag, std::int32_t number, const std::string& text)
    {
        entries.push_back({tag, number, 2, 1, {text.begin(), text.end()}});
        return *this;
    }
    Builder& Bytes(const std::string& tag, std::int32_t number, const std::vector<std::uint8_t>& bytes)
    {
        entries.push_back({tag, number, 1, 1, bytes});
        return *this;
    }
    Builder& Shorts(const std::string& tag, std::int32_t number, const std::vector<std::uint16_t>& values)
    {
        entries.push_back({tag, number, 4, 2, BigShorts(values)});
        return *this;
    }
    // A length-prefixed string (element type 18).
    Builder& PString(const std::string& tag, std::int32_t number, const std::string& text)
    {
        std::vector<std::uint8_t> bytes{std::uint8_t(text.size())};
        bytes.insert(bytes.end(), text.begin(), text.end());
        entries.push_back({tag, number, 18, 1, bytes});
        return *this;
    }
    // Four bytes kept in the entry itself.
    Builder& Word(const std::string& tag, std::int32_t number, std::uint32_t value, std::int16_t type = 5)
    {
        std::vector<std::uint8_t> bytes(4);
        Put32(bytes, 0, value);
        entries.push_back({tag, number, type, 4, bytes});
        return *this;
    }
    Builder& Remove(const std::string& tag, std::int32_t number)
    {
        std::erase_if(entries, [&](const Entry& e) { return e.tag == tag && e.number == number; });
        return *this;
    }

    // The file; `directoryOffset` and `entryOffsets` (when given) receive where the directory and
    // each entry's directory record were put.
    std::vector<std::uint8_t> Build(std::size_t* directoryOffset = nullptr) const
    {
        std::vector<std::uint8_t> out(128, 0);
        std::vector<std::uint32_t> offsets;
        for (const Entry& entry : entries) {
            offsets.push_back(std::uint32_t(out.size()));
            if (entry.data.size() > 4)
                out.insert(out.end(), entry.data.begin(), entry.data.end());
        }
        const std::size_t directory = out.size();
        out.resize(directory + 28 * entries.size(), 0);
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const Entry& entry = entries[i];
            const std::size_t at = directory + 28 * i;
            for (std::size_t c = 0; c < 4; ++c)
                out[at + c] = std::uint8_t(entry.tag[c]);
            Put32(out, at + 4, std::uint32_t(entry.number));
            Put16(out, at + 8, std::uint16_t(entry.elementType));
            Put16(out, at + 10, std::uint16_t(entry.elementSize));
            Put32(out, at + 12, std::uint32_t(entry.data.size() / std::size_t(entry.elementSize)));
            Put32(out, at + 16, std::uint32_t(entry.data.size()));
            if (entry.data.size() > 4)
                Put32(out, at + 20, offsets[i]);
            else
                for (std::size_t c = 0; c < entry.data.size(); ++c)
                    out[at + 20 + c] = entry.data[c];
        }
        out[0] = 'A', out[1] = 'B', out[2] = 'I', out[3] = 'F';
        Put16(out, 4, 101);
        const char root[] = "tdir";
        for (std::size_t c = 0; c < 4; ++c)
            out[6 + c] = std::uint8_t(root[c]);
        Put32(out, 10, 1);
        Put16(out, 14, 1023);
        Put16(out, 16, 28);
        Put32(out, 18, std::uint32_t(entries.size()));
        Put32(out, 22, std::uint32_t(28 * entries.size()));
        Put32(out, 26, std::uint32_t(directory));
        if (directoryOffset)
            *directoryOffset = directory;
        return out;
    }
};

// A sound little trace: bases ACGTA on peaks 2, 6, 10, 14, 18 over 24 samples per channel, dye
// order GATC, each called base peaking in its own channel at 100 + 10 × its index.
inline Builder SmallTrace()
{
    const std::string letters = "ACGTA";
    const std::vector<std::uint16_t> peaks{2, 6, 10, 14, 18};
    std::vector<std::vector<std::uint16_t>> channel(4, std::vector<std::uint16_t>(24, 1)); // A C G T
    for (std::size_t i = 0; i < letters.size(); ++i) {
        const std::size_t index = std::string("ACGT").find(letters[i]);
        channel[index][peaks[i]] = std::uint16_t(100 + 10 * i);
    }
    Builder builder;
    builder.Chars("PBAS", 1, letters)
        .Chars("FWO_", 1, "GATC")
        .Shorts("PLOC", 1, peaks)
        .Shorts("DATA", 9, channel[2])
        .Shorts("DATA", 10, channel[0])
        .Shorts("DATA", 11, channel[3])
        .Shorts("DATA", 12, channel[1])
        .Shorts("S/N%", 1, {11, 22, 33, 44})
        .Bytes("PCON", 1, {20, 30, 40, 50, 60});
    return builder;
}

} // namespace abi_test
