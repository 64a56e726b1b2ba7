// A typed stream over a byte vector, for tests of the stored encoding.
#pragma once

#include "Main/ObjectStore/CException.h"
#include "Main/ObjectStore/CNeoStream.h"

#include <cstring>
#include <vector>

// Keeps a stream's bytes in a vector, so that a test can write typed values and inspect the
// result, or supply bytes and read them back. Reads and writes share the one mark.
class NeoMemoryStream : public CNeoStream {
public:
    NeoMemoryStream() = default;
    explicit NeoMemoryStream(std::vector<unsigned char> bytes) : fBytes(std::move(bytes)) { fLength = static_cast<NeoMark>(fBytes.size()); }

    NeoTag GetStreamKind() const override { return NeoFourCC("memo"); }
    NeoMark GetPhysicalLength() const override { return static_cast<NeoMark>(fBytes.size()); }
    void ReadChunk(void* buffer, size_t count, NeoTag = kNeoNullTag) override
    {
        // Checked before copying, so a failed read leaves the mark alone: 3 bytes at mark 2 of 4
        // throws.
        if (fMark + count > fBytes.size())
            throw CException(-39);
        if (count > 0)
            std::memcpy(buffer, fBytes.data() + fMark, count);
        fMark += static_cast<NeoMark>(count);
    }
    void WriteChunk(const void* buffer, size_t count, NeoTag = kNeoNullTag) override
    {
        // Grows only past the end; writing over earlier bytes keeps the size.
        if (fMark + count > fBytes.size())
            fBytes.resize(fMark + count);
        if (count > 0)
            std::memcpy(fBytes.data() + fMark, buffer, count);
        fMark += static_cast<NeoMark>(count);
        fLength = static_cast<NeoMark>(fBytes.size());
    }

    std::vector<unsigned char> fBytes;
};
