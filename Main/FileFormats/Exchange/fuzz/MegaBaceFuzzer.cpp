// libFuzzer entry over the MegaBACE reader: arbitrary bytes, and the same bytes behind a trailer
// that carries the signature, so that the tag block reader is reached.
#include "Main/FileFormats/Exchange/MegaBaceFile.h"

#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    MegaBace::Trace trace;
    (void)MegaBace::Read(data, size, trace);
    std::vector<std::uint8_t> bytes(data, data + size);
    bytes.resize(bytes.size() + MegaBace::kTrailerSize, 0);
    std::uint8_t* trailer = bytes.data() + bytes.size() - MegaBace::kTrailerSize;
    std::memcpy(trailer + 450, "ESD1", 4);
    const float version = 2.0f;
    std::memcpy(trailer + 604, &version, 4);
    // The tag block is the fuzzer's bytes; its length and the sample count come from their start.
    const std::uint32_t offset = std::uint32_t(bytes.size()), length = std::uint32_t(size);
    std::memcpy(trailer + 454, &offset, 4);
    std::memcpy(trailer + 458, &length, 4);
    if (size >= 2)
        trailer[616] = data[0] % 8;
    // Whatever the reader answers, what it left in the trace must be whole enough to walk.
    [[maybe_unused]] const std::int16_t status = MegaBace::Read(bytes.data(), bytes.size(), trace);
    for (const auto& [name, value] : trace.values)
        (void)value.ElementCount();
    return 0;
}
