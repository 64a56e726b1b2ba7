// Two base calls per byte.
#include "Main/ProjectRecords/BaseCallPacking.h"

#include "Main/ProjectRecords/RecordLayouts.h"

// Converts base codes between one per byte and two per byte, and keeps a record's kind in step
// with the form of its bytes. StoreBaseCalls tries PackBaseCalls and falls back to plain bytes;
// LoadBaseCalls looks at the kind to choose between PackedBaseCallAt and a plain byte read.
// Nothing in the bytes tells the two forms apart, so kind and bytes must change together.
std::optional<std::string> PackBaseCalls(const std::uint8_t* codes, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i)
        if (codes[i] > 15)
            return std::nullopt;
    std::string packed((count + 1) / 2, '\0');
    for (std::size_t i = 0; i < count; ++i) {
        const unsigned shift = (i % 2 == 0) ? 4 : 0;
        // Codes 1, 2, 3 give the bytes 0x12 and 0x30; the OR relies on the string starting out as
        // zeros.
        packed[i / 2] = static_cast<char>(std::uint8_t(packed[i / 2]) | (codes[i] << shift));
    }
    return packed;
}

std::uint8_t PackedBaseCallAt(std::string_view packed, std::size_t index)
{
    if (index / 2 >= packed.size())
        return 0;
    const std::uint8_t byte = static_cast<std::uint8_t>(packed[index / 2]);
    return index % 2 == 0 ? std::uint8_t(byte >> 4) : std::uint8_t(byte & 0x0F);
}

void StoreBaseCalls(std::uint32_t& kind, std::int32_t& baseCount, bool& hasBaseCount, std::string& stored,
                    const std::uint8_t* codes, std::int32_t count)
{
    if (count <= 0)
        return;
    std::uint32_t plain = 0;
    std::uint32_t packedKind = 0;
    // Either code of a pair is accepted, so a record can change form in both directions each time
    // it is stored.
    if (kind == DataKind::kBases || kind == DataKind::kPackedBases) {
        plain = DataKind::kBases;
        packedKind = DataKind::kPackedBases;
    } else if (kind == DataKind::kContigBases || kind == DataKind::kPackedContigBases) {
        plain = DataKind::kContigBases;
        packedKind = DataKind::kPackedContigBases;
    } else {
        stored.assign(reinterpret_cast<const char*>(codes), std::size_t(count));
        return;
    }
    baseCount = count;
    hasBaseCount = true;
    if (auto packed = PackBaseCalls(codes, std::size_t(count))) {
        stored = std::move(*packed);
        kind = packedKind;
    } else {
        stored.assign(reinterpret_cast<const char*>(codes), std::size_t(count));
        kind = plain;
    }
}

void LoadBaseCalls(std::uint32_t kind, std::string_view stored, std::int32_t first, std::int32_t count,
                   std::uint8_t* out)
{
    for (std::int32_t i = 0; i < count; ++i) {
        // Added in 64 bits so that a large first plus i cannot overflow before the range checks.
        const std::int64_t index = std::int64_t(first) + i;
        if (index < 0) {
            out[i] = 0;
        } else if (DataKindIsPacked(kind)) {
            out[i] = PackedBaseCallAt(stored, std::size_t(index));
        } else {
            out[i] = std::size_t(index) < stored.size() ? std::uint8_t(stored[std::size_t(index)]) : 0;
        }
    }
}
