// CAmbiguityMgr: converts between letters and base codes under one editable ambiguity set,
// complements codes, and reads or changes the set's entries. Each open project owns one over its
// database; Instance() is one more over a scratch database, for the life of the process; file
// readers and writers make short-lived ones with their format's set id.
//
// Complementing keeps the mark bits 6 and 7; every other operation looks at the low six bits only.
// Unrecognised letters never fail an encoding: they become N and the result is false.
#pragma once

#include "Main/ContigModel/CAmbiguityData.h"

#include <array>
#include <cstdint>
#include <string>

class CAmbiguityMgr {
public:
    CAmbiguityMgr(CHXNeoDatabase* database, std::int32_t setId);
    CAmbiguityMgr(const CAmbiguityMgr& other);
    CAmbiguityMgr& operator=(const CAmbiguityMgr&) = delete;
    ~CAmbiguityMgr();

    // The shared manager over the scratch database, made on first use with set 1001.
    static CAmbiguityMgr* Instance();

    // Binds the set stored in the database (a new set from 1001 when it stores none). Returns 0.
    std::int32_t Reload();
    void ImportSet(CHXNeoDatabase& otherDatabase);
    void AddToDatabase(CHXNeoDatabase& database);
    void GetSetName(unsigned char* buffer256) const;
    bool AllowsExtendedCodes() const;
    bool ValidateSet();
    bool AllCodesSameColour() const;
    CAmbiguityData& GetSet() const { return *fSet; }

    bool EncodeLetters(std::uint8_t* buffer, std::int32_t length) const;
    void DecodeToLetters(std::uint8_t* buffer, std::int32_t length, bool upperCase, bool rna) const;
    void DecodeWithCaseMask(std::uint8_t* buffer, const std::uint8_t* mask, std::int32_t length) const;
    void DecodeWithColours(std::uint8_t* buffer, std::uint8_t* colours, const std::uint8_t* mask, std::int32_t length) const;
    void ComplementCodes(std::uint8_t* buffer, std::int32_t length) const;
    std::uint8_t ComplementOf(std::uint8_t code) const;

    std::uint8_t GetLetterForCode(std::uint8_t code, bool upperCase) const;
    static std::string NameForCode(std::uint8_t code);
    static bool IsDefiniteBase(std::uint8_t code);
    static bool IsAmbiguous(std::uint8_t code) { return !IsDefiniteBase(code); }
    std::uint8_t GetColourIndex(std::uint8_t code) const;
    void SetColourIndex(std::uint8_t code, std::uint8_t index);
    void SetLetterForCode(std::uint8_t code, std::uint8_t letter);
    struct KeyAssignment {
        std::uint8_t character = 0;
        std::uint8_t keyCode = 0;
    };
    KeyAssignment GetKeyAssignment(std::uint8_t code, int slot) const;
    void SetKeyAssignment(std::uint8_t code, int slot, std::uint8_t character, std::uint8_t keyCode);

    static std::int32_t CodeForRow(std::int32_t row);
    static std::string NameForRow(std::int32_t row);

    std::uint8_t CodeForTypedChar(std::uint8_t character, std::uint8_t keyCode) const;
    std::uint8_t LetterForTypedChar(std::uint8_t character, std::uint8_t keyCode, bool upperCase) const;
    std::uint8_t CodeForKey(std::uint8_t character, std::uint8_t keyCode) const;
    std::uint8_t CodeForLetter(std::uint8_t letter) const;
    static std::int32_t FunctionKeyNumber(std::uint8_t keyCode);
    static std::string KeyDisplayName(std::uint8_t character, std::uint8_t keyCode);
    std::uint8_t MapGapChar(std::uint8_t character, std::uint8_t gapCharacter) const;

private:
    bool IsEnabled(const CAmbiguityData::Entry& entry) const;
    void BuildComplementTable();
    std::uint8_t FirstEnabledCodeFor(std::uint8_t character, std::uint8_t keyCode, bool byLetter) const;

    CAmbiguityData* fSet = nullptr; // owned (one reference)
    std::array<std::uint16_t, 41> fComplements{};
    HXCounted<CHXNeoDatabase> fDatabase;
};
