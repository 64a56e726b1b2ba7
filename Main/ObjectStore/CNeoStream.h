// CNeoStream: the positioned, typed byte stream through which every stored object, node, blob
// reference and database header is read and written. Every multi-byte value is big-endian on
// disk whatever the processor; the tag argument names the value and file streams ignore it.
//
// Encoding: boolean 1 byte (0xFF true, any non-zero reads true); short 2; long, tag 4; float 4
// (IEEE); double 8; extended 16 (10 bytes of the 80-bit value, sign and exponent first, then 6
// zero bytes); bits n bytes each with its bit order reversed; string a length byte and its text;
// mark 4 bytes, and 4 zero bytes more when the format's mark width exceeds 4.
#pragma once

#include "Main/ObjectStore/NeoTypes.h"

#include <cstddef>
#include <cstdint>
#include <exception>

class CNeoFormat;
class CNeoPersist;

class CNeoStream {
public:
    CNeoStream() = default;
    CNeoStream(const CNeoStream&) = delete;
    CNeoStream& operator=(const CNeoStream&) = delete;
    virtual ~CNeoStream() = default;

    virtual uint32_t GetCreator() const { return 0; }
    virtual NeoMark GetLength() const { return fLength; }
    virtual NeoMark GetMark() const { return fMark; }
    virtual NeoTag GetStreamKind() const = 0;
    virtual uint32_t GetFileType() const { return 0; }
    // Container streams store blobs by reference (mark and size) instead of inline bytes.
    virtual bool IsContainer() const { return false; }
    virtual bool IsOpen() const { return true; }
    // No stream of the program omits marks; a reader of one would use 0 instead of reading.
    virtual bool OmitsMarks() const { return false; }
    virtual void SetCreator(uint32_t) {}
    virtual void SetLength(NeoMark length, bool physical);
    virtual void SetMark(NeoMark mark) { fMark = mark; }
    virtual void SetFileType(uint32_t) {}
    virtual void Close() {}
    virtual void CreateFile() {}
    virtual void Flush(bool /*toDisk*/) {}
    virtual void Open(int16_t /*permission*/) {}

    // Counted lists and select headers; file streams give them behaviour.
    virtual void EndSelect() {}
    virtual void BeginList() {}
    virtual void EndList() {}
    virtual int16_t GetListCount() const { return 0; }
    virtual bool ListHasItems() const { return false; }
    virtual bool NextListItem() { return false; }
    virtual NeoTag TranslateTag(NeoTag tag) const { return tag; }
    virtual NeoTag GetListTag() const { return kNeoNullTag; }
    virtual NeoTag PeekTag() { return kNeoNullTag; }
    // The header of a stored select: its kind code, accepted-relations mask and type, then an
    // open list whose first item is the match-any flag. The select passes its own fields so
    // that the stream does not depend on the select family.
    virtual void BeginSelect(int32_t /*kindCode*/, int32_t /*mask*/, NeoTag /*type*/, bool /*matchAny*/) {}
    virtual void BeginElement(int32_t /*kindCode*/) {}
    // Reads a select header written by BeginSelect and opens its list; false when the stream
    // keeps no selects.
    virtual bool ReadSelectHeader(int32_t& /*kindCode*/, int32_t& /*mask*/, NeoTag& /*type*/) { return false; }

    // Raw bytes: the two primitives every stream implements.
    virtual void ReadChunk(void* buffer, size_t count, NeoTag tag = kNeoNullTag) = 0;
    virtual void WriteChunk(const void* buffer, size_t count, NeoTag tag = kNeoNullTag) = 0;
    virtual NeoMark GetPhysicalLength() const = 0;

    virtual void ReadBits(void* buffer, size_t count, NeoTag tag = kNeoNullTag);
    // Reads size bytes at mark into a new heap block counted against the resident budget, and
    // returns to the previous mark. A mark or size of 0 stores 0 in size and returns null. A
    // size that reaches past the physical end of the stream is refused with 28787 before any
    // allocation, so a damaged blob reference cannot ask for gigabytes.
    virtual void* ReadBlob(NeoMark mark, int32_t& size, bool inHandle, NeoTag tag = kNeoNullTag);
    virtual bool ReadBoolean(NeoTag tag = kNeoNullTag);
    virtual char ReadChar(NeoTag tag = kNeoNullTag);
    virtual double ReadDouble(NeoTag tag = kNeoNullTag);
    virtual uint16_t ReadRaw16(NeoTag tag = kNeoNullTag);
    virtual float ReadFloat(NeoTag tag = kNeoNullTag);
    virtual int32_t ReadInteger(NeoTag tag = kNeoNullTag) { return ReadLong(tag); }
    virtual int32_t ReadLong(NeoTag tag = kNeoNullTag);
    virtual long double ReadExtended(NeoTag tag = kNeoNullTag);
    // Keeps at most max - 1 characters; consumes the whole stored string.
    virtual void ReadString(unsigned char* buffer, size_t max, NeoTag tag = kNeoNullTag);
    virtual void Prefetch(CNeoPersist* /*object*/, NeoTag /*tag*/ = kNeoNullTag) {}
    virtual int16_t ReadShort(NeoTag tag = kNeoNullTag);
    virtual void ReadData(void* buffer, size_t count, NeoTag tag = kNeoNullTag);
    virtual NeoTag ReadTag(NeoTag tag = kNeoNullTag) { return ReadUnsignedLong(tag); }
    virtual uint32_t ReadUnsignedLong(NeoTag tag = kNeoNullTag);
    virtual uint16_t ReadUnsignedShort(NeoTag tag = kNeoNullTag);
    // 4 bytes, then 4 more skipped when the read format's mark width exceeds 4.
    virtual NeoMark ReadMark(NeoTag tag = kNeoNullTag);

    virtual void WriteBits(const void* buffer, size_t count, NeoTag tag = kNeoNullTag);
    virtual void WriteChunkAt(const void* buffer, NeoMark position, size_t count, NeoTag tag = kNeoNullTag);
    virtual void WriteBoolean(bool value, NeoTag tag = kNeoNullTag);
    virtual void WriteChar(char value, NeoTag tag = kNeoNullTag);
    virtual void WriteDouble(double value, NeoTag tag = kNeoNullTag);
    virtual void WriteRaw16(uint16_t value, NeoTag tag = kNeoNullTag);
    virtual void WriteFloat(float value, NeoTag tag = kNeoNullTag);
    virtual void WriteInteger(int32_t value, NeoTag tag = kNeoNullTag) { WriteLong(value, tag); }
    virtual void WriteLong(int32_t value, NeoTag tag = kNeoNullTag);
    virtual void WriteExtended(long double value, NeoTag tag = kNeoNullTag);
    // Writes the Pascal string whole when it fits max bytes, else max - 1 characters.
    virtual void WriteString(const unsigned char* string, size_t max, NeoTag tag = kNeoNullTag);
    virtual void SeekObject(CNeoPersist* /*object*/, NeoTag /*tag*/ = kNeoNullTag) {}
    virtual void WriteShort(int16_t value, NeoTag tag = kNeoNullTag);
    virtual void WriteData(const void* buffer, size_t count, NeoTag tag = kNeoNullTag) { WriteChunk(buffer, count, tag); }
    virtual void WriteTag(NeoTag value, NeoTag tag = kNeoNullTag) { WriteUnsignedLong(value, tag); }
    virtual void WriteUnsignedLong(uint32_t value, NeoTag tag = kNeoNullTag);
    virtual void WriteUnsignedShort(uint16_t value, NeoTag tag = kNeoNullTag);
    virtual void WriteMark(NeoMark mark, NeoTag tag = kNeoNullTag);

    CNeoFormat* GetReadFormat() const { return fReadFormat; }
    CNeoFormat* GetWriteFormat() const { return fWriteFormat; }
    void SetReadFormat(CNeoFormat* format) { fReadFormat = format; }
    void SetWriteFormat(CNeoFormat* format) { fWriteFormat = format; }

protected:
    NeoMark fMark = 0;
    NeoMark fLength = 0;
    CNeoFormat* fReadFormat = nullptr;   // not owned; selects the mark width of reads
    CNeoFormat* fWriteFormat = nullptr;  // not owned
};

// Ends a list the caller has begun when the scope is left by an exception, so that a failed
// read or write leaves the stream's list nesting as it found it. A container stream lives as
// long as its database: one list left open would make every later list on it fail. The normal
// path ends the list itself, where an error in doing so can still be reported.
class NeoListGuard {
public:
    explicit NeoListGuard(CNeoStream& stream) : fStream(stream), fPending(std::uncaught_exceptions()) {}
    ~NeoListGuard()
    {
        if (std::uncaught_exceptions() > fPending) {
            try {
                fStream.EndList();
            } catch (...) {
                // the error already on its way out is the one to report
            }
        }
    }
    NeoListGuard(const NeoListGuard&) = delete;
    NeoListGuard& operator=(const NeoListGuard&) = delete;

private:
    CNeoStream& fStream;
    int fPending;
};
