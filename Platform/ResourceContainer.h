// The resource container: the file the resource manager reads, written at build time by the
// resource compiler from the readable sources in Main/Resources/. Our own format, big-endian:
//
//   offset 0   "RWRF"                      magic
//          4   version (16 bits, 1)        readers refuse any other
//          6   0 (16 bits)
//          8   entry count n (32 bits)
//         12   n entries of 20 bytes: type (32), id (signed 16), attributes (8),
//              name length (8), name offset (32), data offset (32), data length (32)
//   then the names (Mac OS Roman, no terminator) and the data, at the offsets the entries give.
//
// Every offset and length is checked against the file's size when a container is parsed; a
// container that fails a check is refused whole (mapReadErr), never read in part. Two entries
// with the same type and id are refused too.
#pragma once

#include "Platform/MacTypes.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

struct ResourceEntry {
    ResType type = 0;
    SInt16 id = 0;
    UInt8 attributes = 0;
    std::string name;       // Mac OS Roman
    std::string data;       // the payload bytes
};

// Writes a container; entries keep their order.
std::string WriteResourceContainer(const std::vector<ResourceEntry>& entries);
// Parses a container; nothing when it is malformed (why, in *problem when given).
std::optional<std::vector<ResourceEntry>> ParseResourceContainer(std::string_view bytes, std::string* problem = nullptr);

// A fault in a resource source, with its place: "Strings.rwr:12: unterminated string".
class ResourceSourceError : public std::runtime_error {
public:
    ResourceSourceError(const std::string& file, int line, const std::string& message);
    const std::string file;
    const int line;
};

// Compiles one readable resource source (UTF-8 text; grammar in tools/README.md) into
// entries. Throws ResourceSourceError on the first fault.
std::vector<ResourceEntry> CompileResourceSource(std::string_view text, const std::string& fileName);

}  // namespace Platform
