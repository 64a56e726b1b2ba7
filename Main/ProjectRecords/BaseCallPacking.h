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
