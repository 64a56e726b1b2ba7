// ERwString: a text of a stored record, kept in a blob as the text and one terminating zero byte
// (an empty text leaves the blob empty). Setting a text replaces it (appending would make a value
// set twice store both).
#pragma once

#include "Main/ObjectStore/ENeoBlob.h"

#include <cstdint>

class ERwString : public ENeoString {
public:
    explicit ERwString(CNeoPersist* owner = nullptr) : ENeoString(owner) {}

    // Copies the text out as a Pascal string of at most size - 1 characters, or as a C text of
    // at most size - 1 characters and its zero; the blob is held busy while it copies.
    void GetPString(unsigned char* buffer, std::int32_t size);
    void GetCString(char* buffer, std::int32_t size);
    void SetPString(const unsigned char* text);
    void SetCString(const char* text);
    // The blob size: the text's length and its terminating zero, or 0 for an empty text.
    std::int32_t GetLength() const { return GetSize(); }
};
