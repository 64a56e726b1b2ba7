// Trace arrays: how a trace channel or a list of peak positions (16-bit samples) is kept in a blob.
// The encoding begins with three big-endian 32-bit words: method, raw byte length (2 x count) and
// total byte length; method 'NONE' follows with the samples as big-endian 16-bit values.
//
// Not supported here: the difference-coded methods 'DnFx', 'dnfx' and the fixed-step form. This
// writer always uses 'NONE' (which every reader accepts), and a blob in another method delivers no
// samples.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

std::string TraceArrayEncode(const std::uint16_t* samples, std::int32_t count);

// Decodes samples first .. first + count - 1 into host order; answers how many it delivered (no
// more than the array holds, none for a damaged or unknown encoding).
std::int32_t TraceArrayDecode(std::string_view encoded, std::int32_t first, std::int32_t count,
                              std::uint16_t* out);

// The total byte length an encoding announces in its third word (0 when it is too short).
std::uint32_t TraceArrayTotalLength(std::string_view encoded);
