// CDBAmbiguity: the record interface of a project's base-code set (41 codes, their letters, typing
// keys and the modes in which they may be used).
#pragma once

#include "Main/ProjectRecords/CDBInterface.h"

#include <cstdint>

class CDBAmbiguity : public CDBInterface {
public:
    // Copies the whole Pascal string (length byte and characters) into a 256-byte buffer.
    virtual void GetSetName(unsigned char* name) = 0;
    virtual void SetSetName(const unsigned char* name) = 0;
    virtual std::uint8_t GetCodeMode() = 0;
    virtual void SetCodeMode(std::uint8_t mode) = 0;
    virtual std::uint8_t GetCodeClass(std::int32_t code) = 0;
    virtual void SetCodeClass(std::uint8_t value, std::int32_t code) = 0;
    virtual bool GetAllowedRestricted(std::int32_t code) = 0;
    virtual void SetAllowedRestricted(bool value, std::int32_t code) = 0;
    virtual bool GetAllowedFull(std::int32_t code) = 0;
    virtual void SetAllowedFull(bool value, std::int32_t code) = 0;
    virtual std::uint8_t GetCodeLetter(std::int32_t code) = 0;
    virtual void SetCodeLetter(std::uint8_t value, std::int32_t code) = 0;
    virtual std::uint8_t GetFirstKey(std::int32_t code) = 0;
    virtual void SetFirstKey(std::uint8_t value, std::int32_t code) = 0;
    virtual std::uint8_t GetSecondKey(std::int32_t code) = 0;
    virtual void SetSecondKey(std::uint8_t value, std::int32_t code) = 0;
    virtual std::uint8_t GetFirstLowerKey(std::int32_t code) = 0;
    virtual void SetFirstLowerKey(std::uint8_t value, std::int32_t code) = 0;
    virtual std::uint8_t GetSecondLowerKey(std::int32_t code) = 0;
    virtual void SetSecondLowerKey(std::uint8_t value, std::int32_t code) = 0;
    // Clears the caller's table (callers pass 256 entries) and writes, for each code allowed in
    // the current mode, the code at its letter and at the letter in lower case.
    virtual void BuildLetterIndex(std::uint8_t* table, std::int32_t length) = 0;
    // The display letters and the first keys, 41 bytes each, in code order.
    virtual void GetLetterRows(std::uint8_t* letters, std::uint8_t* firstKeys) = 0;
};
