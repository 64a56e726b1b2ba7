// The typed operations of CNeoStream, encoding every value big-endian through ReadChunk and
// WriteChunk, so that any stream that moves raw bytes stores the database encoding.
#include "Main/ObjectStore/CNeoStream.h"

#include "Main/ObjectStore/CException.h"
#include "Main/ObjectStore/CNeoFormat.h"
#include "Main/ObjectStore/NeoByteOrder.h"
#include "Main/ObjectStore/NeoMemory.h"

#include <algorithm>
#include <cfloat>
#include <cstdlib>
#include <cstring>

// A platform whose long double has another mantissa, such as 53 bits, fails to build here instead
// of storing bytes that cannot be read back.
static_assert(LDBL_MANT_DIG == 64, "extended values are stored from the 80-bit x87 format");

namespace {

// Big-endian bytes of an n-byte value in host order, and back.
template <size_t n>
void ToBigEndian(const void* value, unsigned char* bytes)
{
    // On a little-endian host the value 0x01020304 lies in memory as 04 03 02 01 and leaves as 01
    // 02 03 04.
    if constexpr (NeoHostIsLittleEndian()) {
        const auto* from = static_cast<const unsigned char*>(value);
        for (size_t i = 0; i < n; ++i)
            bytes[i] = from[n - 1 - i];
    } else {
        std::memcpy(bytes, value, n);
    }
}

template <size_t n>
void FromBigEndian(const unsigned char* bytes, void* value)
{
    // Reversing is its own inverse, and so is a plain copy, so one routine serves both directions.
    ToBigEndian<n>(bytes, static_cast<unsigned char*>(value));
}

// A floating-point value as its big-endian bytes on the stream.
template <class Value>
Value ReadBigEndian(CNeoStream& stream, NeoTag tag)
{
    // The value passes through a byte array, which avoids reading it through a misaligned or
    // wrongly typed pointer. Value must be a type that may be copied byte by byte.
    unsigned char bytes[sizeof(Value)];
    stream.ReadChunk(bytes, sizeof bytes, tag);
    Value value;
    FromBigEndian<sizeof(Value)>(bytes, &value);
    return value;
}

template <class Value>
void WriteBigEndian(CNeoStream& stream, Value value, NeoTag tag)
{
    unsigned char bytes[sizeof(Value)];
    ToBigEndian<sizeof(Value)>(&value, bytes);
    stream.WriteChunk(bytes, sizeof bytes, tag);
}

int32_t MarkWidth(const CNeoFormat* format)
{
    // Without a format, marks take four bytes.
    return format != nullptr ? format->fMarkWidth : 4;
}

} // namespace

void CNeoStream::SetLength(NeoMark length, bool /*physical*/)
{
    // Only the recorded length changes here; the physical flag has no effect in this base version.
    fLength = length;
}

void CNeoStream::ReadBits(void* buffer, size_t count, NeoTag tag)
{
    ReadChunk(buffer, count, tag);
    auto* bytes = static_cast<unsigned char*>(buffer);
    for (size_t i = 0; i < count; ++i)
        bytes[i] = NeoReverseBits(bytes[i]);
}

// Returns a malloc'ed buffer that the caller owns and frees with std::free, or null with size set
// to 0 when there is no blob. The range check adds in 64 bits, because a mark near the 32-bit
// limit plus the size could wrap round to a small number and pass.
void* CNeoStream::ReadBlob(NeoMark mark, int32_t& size, bool /*inHandle*/, NeoTag tag)
{
    if (mark == 0 || size == 0) {
        size = 0;
        return nullptr;
    }
    // A blob reference comes from the file: bound it by the file before trusting it.
    if (size < 0 || uint64_t(mark) + uint64_t(size) > uint64_t(GetPhysicalLength()))
        throw CException(kNeoErrNotDatabase, static_cast<int32_t>(mark));

    // Reserved before allocating, so both failure paths below must give the amount back. On
    // success the reservation is still held when the buffer is returned.
    NeoReserveResident(static_cast<size_t>(size));
    void* buffer = std::malloc(static_cast<size_t>(size));
    if (buffer == nullptr) {
        NeoReleaseResident(static_cast<size_t>(size));
        throw CException(kNeoErrOutOfMemory);
    }
    // The blob lies elsewhere in the file, so the caller's position is put back after the read. If
    // reading throws, the position is not restored.
    const NeoMark savedMark = GetMark();
    try {
        SetMark(mark);
        ReadChunk(buffer, static_cast<size_t>(size), tag);
        if (savedMark <= GetPhysicalLength())
            SetMark(savedMark);
    } catch (...) {
        NeoReleaseResident(static_cast<size_t>(size));
        std::free(buffer);
        throw;
    }
    return buffer;
}

bool CNeoStream::ReadBoolean(NeoTag tag)
{
    unsigned char byte = 0;
    ReadChunk(&byte, 1, tag);
    // Any nonzero byte counts as true, though WriteBoolean stores 0xFF.
    return byte != 0;
}

char CNeoStream::ReadChar(NeoTag tag)
{
    char value = 0;
    ReadChunk(&value, 1, tag);
    return value;
}

double CNeoStream::ReadDouble(NeoTag tag)
{
    return ReadBigEndian<double>(*this, tag);
}

// Moves the two bytes in host order, unlike ReadUnsignedShort; WriteRaw16 is its counterpart.
uint16_t CNeoStream::ReadRaw16(NeoTag tag)
{
    uint16_t value = 0;
    ReadChunk(&value, 2, tag);
    return value;
}

float CNeoStream::ReadFloat(NeoTag tag)
{
    return ReadBigEndian<float>(*this, tag);
}

int32_t CNeoStream::ReadLong(NeoTag tag)
{
    return static_cast<int32_t>(ReadUnsignedLong(tag));
}

long double CNeoStream::ReadExtended(NeoTag tag)
{
    // The stored form takes 16 bytes whatever size long double has in memory.
    unsigned char bytes[16];
    ReadChunk(bytes, 16, tag);
    long double value = 0;
    unsigned char native[sizeof(long double)] = {};
    Reverse10(bytes, native);
    std::memcpy(&value, native, sizeof value);
    return value;
}

// Reads a length byte and its text into a buffer of max bytes, length byte included. With max 4
// and a stored length of 6, three characters are kept, three are skipped and buffer[0] becomes 3.
// A terminating zero is added only where room is left: a stored length of 2 gets one, a length of
// 3 does not.
void CNeoStream::ReadString(unsigned char* buffer, size_t max, NeoTag tag)
{
    unsigned char storedLength = 0;
    ReadChunk(&storedLength, 1, tag);
    if (max == 0) {
        // No room even for the length byte: consume the text and keep nothing.
        unsigned char skipped[255];
        ReadChunk(skipped, storedLength, tag);
        return;
    }
    const size_t kept = storedLength < max ? storedLength : max - 1;
    ReadChunk(buffer + 1, kept, tag);
    if (kept < storedLength) {
        // The text that did not fit must still be consumed, or the next field would be read from
        // the middle of this string.
        unsigned char skipped[255];
        ReadChunk(skipped, storedLength - kept, tag);
    }
    buffer[0] = static_cast<unsigned char>(kept);
    if (kept < max - 1)
        buffer[1 + kept] = 0;
}

int16_t CNeoStream::ReadShort(NeoTag tag)
{
    return static_cast<int16_t>(ReadUnsignedShort(tag));
}

void CNeoStream::ReadData(void* buffer, size_t count, NeoTag tag)
{
    if (count > 0)
        static_cast<unsigned char*>(buffer)[0] = 0;
    ReadChunk(buffer, count, tag);
}

uint32_t CNeoStream::ReadUnsignedLong(NeoTag tag)
{
    unsigned char bytes[4];
    ReadChunk(bytes, 4, tag);
    // Widened before shifting: a byte promotes to signed int, where 0x80 or more shifted by 24
    // would not fit.
    return (uint32_t(bytes[0]) << 24) | (uint32_t(bytes[1]) << 16) | (uint32_t(bytes[2]) << 8) | bytes[3];
}

uint16_t CNeoStream::ReadUnsignedShort(NeoTag tag)
{
    unsigned char bytes[2];
    ReadChunk(bytes, 2, tag);
    return static_cast<uint16_t>((bytes[0] << 8) | bytes[1]);
}

NeoMark CNeoStream::ReadMark(NeoTag tag)
{
    // The value is in the first four bytes. In a format with wider marks the next four are read
    // only to reach the following field.
    const NeoMark mark = ReadUnsignedLong(tag);
    if (MarkWidth(fReadFormat) > 4)
        (void)ReadUnsignedLong(tag);
    return mark;
}

void CNeoStream::WriteBits(const void* buffer, size_t count, NeoTag tag)
{
    // Reversed a piece at a time and written a chunk a piece, as ReadBits reads them in one: a
    // chunk a byte made every object written out two writes into the file stream for its flags.
    const auto* bytes = static_cast<const unsigned char*>(buffer);
    // A count of 100 goes out as chunks of 64 and 36 bytes; a count of 0 writes none. The caller's
    // buffer stays unchanged.
    unsigned char reversed[64];
    for (size_t done = 0; done < count;) {
        const size_t take = std::min(count - done, sizeof reversed);
        for (size_t i = 0; i < take; ++i)
            reversed[i] = NeoReverseBits(bytes[done + i]);
        WriteChunk(reversed, take, tag);
        done += take;
    }
}

void CNeoStream::WriteChunkAt(const void* buffer, NeoMark position, size_t count, NeoTag tag)
{
    // A null buffer writes nothing and does not move the mark.
    if (buffer == nullptr)
        return;
    const NeoMark savedMark = GetMark();
    SetMark(position);
    WriteChunk(buffer, count, tag);
    SetMark(savedMark);
}

void CNeoStream::WriteBoolean(bool value, NeoTag tag)
{
    const unsigned char byte = value ? 0xFF : 0x00;
    WriteChunk(&byte, 1, tag);
}

void CNeoStream::WriteChar(char value, NeoTag tag)
{
    WriteChunk(&value, 1, tag);
}

void CNeoStream::WriteDouble(double value, NeoTag tag)
{
    WriteBigEndian(*this, value, tag);
}

void CNeoStream::WriteRaw16(uint16_t value, NeoTag tag)
{
    WriteChunk(&value, 2, tag);
}

void CNeoStream::WriteFloat(float value, NeoTag tag)
{
    WriteBigEndian(*this, value, tag);
}

void CNeoStream::WriteLong(int32_t value, NeoTag tag)
{
    WriteUnsignedLong(static_cast<uint32_t>(value), tag);
}

void CNeoStream::WriteExtended(long double value, NeoTag tag)
{
    // Zeroed first so that the bytes of the array have definite values before the copy.
    unsigned char native[sizeof(long double)] = {};
    std::memcpy(native, &value, sizeof value);
    unsigned char bytes[16] = {};
    Reverse10(native, bytes);
    WriteChunk(bytes, 16, tag);
}

// Here max limits the bytes written, length byte included, and shorter strings are not padded.
// With max 4, a string of length 6 is stored as length 3 and three characters; one of length 2
// takes three bytes.
void CNeoStream::WriteString(const unsigned char* string, size_t max, NeoTag tag)
{
    if (max == 0)
        return;
    const size_t length = string[0];
    if (length + 1 <= max) {
        WriteChunk(string, length + 1, tag);
        return;
    }
    // The cast loses nothing: a length is at most 255, so this point is reached only with max of
    // 255 or less.
    const unsigned char cutLength = static_cast<unsigned char>(max - 1);
    WriteChunk(&cutLength, 1, tag);
    WriteChunk(string + 1, cutLength, tag);
}

void CNeoStream::WriteShort(int16_t value, NeoTag tag)
{
    WriteUnsignedShort(static_cast<uint16_t>(value), tag);
}

void CNeoStream::WriteUnsignedLong(uint32_t value, NeoTag tag)
{
    const unsigned char bytes[4] = {static_cast<unsigned char>(value >> 24), static_cast<unsigned char>(value >> 16),
                                    static_cast<unsigned char>(value >> 8), static_cast<unsigned char>(value)};
    WriteChunk(bytes, 4, tag);
}

void CNeoStream::WriteUnsignedShort(uint16_t value, NeoTag tag)
{
    const unsigned char bytes[2] = {static_cast<unsigned char>(value >> 8), static_cast<unsigned char>(value)};
    WriteChunk(bytes, 2, tag);
}

// Must stay in step with ReadMark: value first, then four zero bytes for wide marks. The width
// comes from the write format, which is held apart from the read format.
void CNeoStream::WriteMark(NeoMark mark, NeoTag tag)
{
    WriteUnsignedLong(mark, tag);
    if (MarkWidth(fWriteFormat) > 4)
        WriteUnsignedLong(0, tag);
}
