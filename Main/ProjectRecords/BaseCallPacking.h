// Base calls of the base-only data kinds stored two per byte: base 2k in the high nibble and base
// 2k+1 in the low nibble of byte k; the low nibble of the last byte of an odd count is 0.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The packed bytes, or nothing when some code does not fit in four bits (a flagged or gap code),
// in which case the calls are stored one per byte.
std::optional<std::string> PackBaseCalls(const std::uint8_t* codes, std::size_t count);

// Base `index` of a packed run; 0 past the end of the bytes.
std::uint8_t PackedBaseCallAt(std::string_view packed, std::size_t index);

// Stores base calls into an original-data record's fields, as its WriteBases does: for the
// base-only kinds ('BASE'/'cBAS' and 'CNTG'/'cCTG') the base count is recorded and the calls are
// packed when every code fits in four bits (the kind becomes the packed code of the pair, else
// the plain one); any other kind keeps one byte per call. A count of 0 or less changes nothing.
void StoreBaseCalls(std::uint32_t& kind, std::int32_t& baseCount, bool& hasBaseCount, std::string& stored,
                    const std::uint8_t* codes, std::int32_t count);

// Base calls first .. first + count - 1 as ReadBases gives them (unpacked for the packed kinds);
// calls past the stored ones are 0.
void LoadBaseCalls(std::uint32_t kind, std::string_view stored, std::int32_t first, std::int32_t count,
                   std::uint8_t* out);
