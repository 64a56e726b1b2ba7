// The record layouts over the object store's streams: a reader and a writer with the operations
// the layout transfer functions call, each value written with the tag 'null' (the original-data
// link with 'ID  '), blobs as the store's blob references and part lists in the store's form.
#pragma once

#include "Main/ObjectStore/CNeoStream.h"
#include "Main/ObjectStore/ENeoBlob.h"
#include "Main/ProjectRecords/RecordErrors.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace NeoRecordIo {

inline constexpr NeoTag kNull = NeoFourCC("null");
inline constexpr NeoTag kID = NeoFourCC("ID  ");

class Writer {
public:
    explicit Writer(CNeoStream& stream) : fStream(stream) {}
    static constexpr bool Reading() { return false; }

    void Boolean(const bool& v) { fStream.WriteBoolean(v, kNull); }
    void Byte(const std::uint8_t& v) { fStream.WriteChar(static_cast<char>(v), kNull); }
    void Short(const std::int16_t& v) { fStream.WriteShort(v, kNull); }
    void Long(const std::int32_t& v) { fStream.WriteLong(v, kNull); }
    void UnsignedLong(const std::uint32_t& v) { fStream.WriteUnsignedLong(v, kNull); }
    void Float(const float& v) { fStream.WriteFloat(v, kNull); }
    void FloatCount(const std::int32_t& v) { fStream.WriteFloat(static_cast<float>(v), kNull); }
    void ObjectID(const std::int32_t& v) { fStream.WriteLong(v, kID); }
    void Chunk(const std::uint8_t* data, std::size_t count) { fStream.WriteChunk(data, count, kNull); }
    // An inline text of a fixed field: a Pascal string (length byte first) or a NUL-padded C text,
    // cut to the field less one byte.
    void FixedText(const std::string& text, std::size_t fieldSize, bool pascal)
    {
        std::vector<std::uint8_t> field(fieldSize, 0);
        const std::size_t length = std::min(text.size(), fieldSize - 1);
        if (pascal)
            field[0] = static_cast<std::uint8_t>(length);
        std::memcpy(field.data() + (pascal ? 1 : 0), text.data(), length);
        fStream.WriteChunk(field.data(), field.size(), kNull);
    }
    void Blob(ENeoBlob& blob) { blob.WriteTo(fStream, kNull); }
    template <class List> void PartList(List& list) { list.Write(fStream); }

private:
    CNeoStream& fStream;
};

class Reader {
public:
    explicit Reader(CNeoStream& stream) : fStream(stream) {}
    static constexpr bool Reading() { return true; }

    void Boolean(bool& v) { v = fStream.ReadBoolean(kNull); }
    void Byte(std::uint8_t& v) { v = static_cast<std::uint8_t>(fStream.ReadChar(kNull)); }
    void Short(std::int16_t& v) { v = fStream.ReadShort(kNull); }
    void Long(std::int32_t& v) { v = fStream.ReadLong(kNull); }
    void UnsignedLong(std::uint32_t& v) { v = fStream.ReadUnsignedLong(kNull); }
    void Float(float& v) { v = fStream.ReadFloat(kNull); }
    // A count stored as a float: truncated, and anything that is not a count a file could hold
    // (negative, not finite, beyond 32 bits) reads as 0.
    void FloatCount(std::int32_t& v)
    {
        const float f = fStream.ReadFloat(kNull);
        v = (std::isfinite(f) && f >= 0 && f < 2147483520.0f) ? static_cast<std::int32_t>(f) : 0;
    }
    void ObjectID(std::int32_t& v) { v = fStream.ReadLong(kID); }
    void Chunk(std::uint8_t* data, std::size_t count) { fStream.ReadChunk(data, count, kNull); }
    void FixedText(std::string& text, std::size_t fieldSize, bool pascal)
    {
        std::vector<char> field(fieldSize, 0);
        fStream.ReadChunk(field.data(), field.size(), kNull);
        if (pascal) {
            const std::size_t length = std::min<std::size_t>(static_cast<std::uint8_t>(field[0]), fieldSize - 1);
            text.assign(field.data() + 1, length);
        } else {
            text.assign(field.data(), strnlen(field.data(), fieldSize - 1));
        }
    }
    void Blob(ENeoBlob& blob) { blob.ReadFrom(fStream, kNull); }
    template <class List> void PartList(List& list) { list.Read(fStream); }

private:
    CNeoStream& fStream;
};

} // namespace NeoRecordIo
