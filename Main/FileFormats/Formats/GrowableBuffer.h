// GrowableBuffer: bytes, or elements of a fixed size, in one block that grows in steps of at least
// the growth step. A plain value: the owner calls Free. Running out of memory raises CException
// -108. Not supported: shrinking the block.
#pragma once

#include <cstdint>

struct GrowableBuffer {
    std::int32_t byteCount;
    std::int32_t capacity;
    std::int32_t growthStep;
    std::int32_t elementSize;
    std::uint8_t* data;

    void Init(std::int32_t step);
    void Free();
    void Reserve(std::int32_t n);
    void InsertAt(const void* source, std::int32_t position, std::int32_t n);
    void AppendByte(std::uint8_t value) { InsertAt(&value, byteCount, 1); }
    void AppendBytes(const void* source, std::int32_t n) { InsertAt(source, byteCount, n); }
    void AssignBytes(const void* source, std::int32_t n);
    void AppendElement(const void* source) { InsertAt(source, byteCount, elementSize); }
    void PrependElement(const void* source) { InsertAt(source, 0, elementSize); }
    void AssignElements(const void* source, std::int32_t count);
    void SetElementSize(std::int32_t size) { elementSize = size; }
    std::int32_t ElementCount() const { return elementSize > 0 ? byteCount / elementSize : 0; }
    std::int32_t ByteCount() const { return byteCount; }
    void Clear() { byteCount = 0; }
    std::uint8_t* Data() const { return data; }
};
