// Ambiguity set files: the set editor saves a project's base-code set to a file and loads one back.
// The file is a resource file whose resource 'AMBI' 1001 holds the set: the set's name is the
// resource's name and its data is a fixed 452-byte image (below); the data fork stays empty.
//
// Image, every byte unsigned: 0-7 zero; 8 the standard-codes flag; 9-41 zero; then ten bytes for
// each code 0 to 40 at 42 + 10 * code: colour as stored (black 0), valid in standard mode, valid in
// extended mode, letter, key 1 character, key 2 character, 0, key 1 function key, key 2 function
// key, 0. Reserved bytes are written 0 and ignored on reading.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

class CAmbiguityData;
class CAmbiguityMgr;

namespace AmbiguitySetFile {

constexpr std::size_t kImageSize = 452;
constexpr std::int16_t kResourceId = 1001;
// 'AMBI', and the file type '§Amb' (bytes A4 41 6D 62) of a new file.
constexpr std::uint32_t kResourceType = 0x414D4249u;
constexpr std::uint32_t kFileType = 0xA4416D62u;

std::string MakeImage(const CAmbiguityData& set);
// Loads an image into the set, name included; false (the set untouched) unless it is exactly
// kImageSize bytes.
bool ApplyImage(CAmbiguityData& set, std::string_view image, const std::string& name);

// Throwing forms: CException with the file manager's or resource manager's code, the message
// naming the file. Loading a file without a 452-byte 'AMBI' 1001 leaves the set as it was and is
// not an error; answers whether the set was loaded.
bool LoadFromFile(CAmbiguityData& set, const std::string& path);
void StoreToFile(const CAmbiguityData& set, const std::string& path);

} // namespace AmbiguitySetFile

// What the set editor calls: load the manager's set from, or store it into, an ambiguity set file.
// Failures are shown with the exception alert (context 'STR#' 4003 item 20 when reading, 13 when
// writing) and the set stays as it was; nothing is thrown.
void ReadAmbiguitySetFile(CAmbiguityMgr& manager, const std::string& path);
void WriteAmbiguitySetFile(CAmbiguityMgr& manager, const std::string& path);
