// A tag directory: a run of entries, each a 12-byte head (tag, number as a 32-bit word holding a
// 16-bit value, data length; native byte order) followed by its data. Entries are found by tag and
// number, the first match winning. Texts are Pascal strings.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace TagDirectoryResult {
constexpr std::int16_t kNotFound = -43;
constexpr std::int16_t kWrongSize = -206;
} // namespace TagDirectoryResult

// Appends an entry and answers where its data goes (length bytes, zero-filled).
char* AppendEntry(std::string& directory, std::uint32_t tag, std::int16_t number, std::uint32_t length);

// The data of the `occurrence`-th entry (0 first) with that tag and number. Entries whose length
// runs past the directory end the walk.
std::optional<std::string_view> FindEntry(std::string_view directory, std::uint32_t tag, std::int16_t number,
                                          int occurrence = 0);

// A Pascal text entry: at most 255 bytes copied and the length byte clamped to what is present.
[[nodiscard]] std::int16_t ReadText(std::string_view directory, std::uint32_t tag, std::int16_t number,
                                    std::string& out);
// A 4-byte entry as it is, or a 2-byte entry sign-extended.
[[nodiscard]] std::int16_t ReadLong(std::string_view directory, std::uint32_t tag, std::int16_t number,
                                    std::int32_t& out, int occurrence = 0);
// A 2-byte entry only.
[[nodiscard]] std::int16_t ReadShort(std::string_view directory, std::uint32_t tag, std::int16_t number,
                                     std::int16_t& out);
