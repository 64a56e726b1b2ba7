// The ambiguity record (class 23, "Ambiguity Data"): a project's base-code set; and
// CNeoDBAmbiguity, its record interface. One layout for every version: the 256-byte set name (a
// Pascal string in a fixed field), the mode byte and 41 entries of 8 bytes (class, allowed in
// restricted mode, allowed in full mode, letter, two keys, two lower-case keys).
#pragma once

#include "Main/ObjectStore/NeoRef.h"
#include "Main/ProjectRecords/CDBAmbiguity.h"
#include "Main/ProjectRecords/NeoDBRecord.h"
#include "Main/ProjectRecords/NeoRecord.h"

class CNeoAmbiguity : public TNeoRecord<CNeoAmbiguity>, public AmbiguityScalarFields {
public:
    static constexpr NeoClassID kClassID = RecordClass::kAmbiguity;
    static CNeoPersist* Create() { return new CNeoAmbiguity; }

    NeoClassID GetClassID() const override { return kClassID; }
    void CopyFrom(const CNeoPersist* other) override;

    template <class Io> void Transfer(Io& io, int version) { TransferAmbiguity(io, *this, version); }
    template <class F> void ForEachBlob(F) {}
};

class CNeoDBAmbiguity : public TNeoDBRecord<CDBAmbiguity, CNeoAmbiguity> {
public:
    CNeoDBAmbiguity();
    // Holds the current database's first stored set in place of the new one.
    bool AttachProjectSet();

    bool CopyFrom(CDBInterface& source, bool flag) override;
    bool HasField(std::int32_t field) override;
    void GetFieldSize(std::int32_t field, std::int32_t& size) override;
    void CountRelated(std::int32_t, std::int32_t&) override {}
    void GetRelated(std::int32_t, std::int32_t, CDBInterface*& record) override { record = nullptr; }
    void AddRelated(std::int32_t, CDBInterface*) override {}
    void NewRelated(std::int32_t, CDBInterface**) override {}
    // A new set replaces the project's stored one, whose file space is released first.
    void Store(CHXNeoDatabase& database) override;

    void GetSetName(unsigned char* name) override;
    // Marks the record changed: left unmarked, the new name would never reach the file.
    void SetSetName(const unsigned char* name) override;
    std::uint8_t GetCodeMode() override { return fRecord->fCodeMode; }
    void SetCodeMode(std::uint8_t mode) override { Set(fRecord->fCodeMode, mode); }
    std::uint8_t GetCodeClass(std::int32_t code) override { return fRecord->fCodeClass[Index(code)]; }
    void SetCodeClass(std::uint8_t v, std::int32_t code) override { Set(fRecord->fCodeClass[Index(code)], v); }
    bool GetAllowedRestricted(std::int32_t code) override { return fRecord->fAllowedRestricted[Index(code)]; }
    void SetAllowedRestricted(bool v, std::int32_t code) override { Set(fRecord->fAllowedRestricted[Index(code)], v); }
    bool GetAllowedFull(std::int32_t code) override { return fRecord->fAllowedFull[Index(code)]; }
    void SetAllowedFull(bool v, std::int32_t code) override { Set(fRecord->fAllowedFull[Index(code)], v); }
    std::uint8_t GetCodeLetter(std::int32_t code) override { return fRecord->fCodeLetter[Index(code)]; }
    void SetCodeLetter(std::uint8_t v, std::int32_t code) override { Set(fRecord->fCodeLetter[Index(code)], v); }
    std::uint8_t GetFirstKey(std::int32_t code) override { return fRecord->fFirstKey[Index(code)]; }
    void SetFirstKey(std::uint8_t v, std::int32_t code) override { Set(fRecord->fFirstKey[Index(code)], v); }
    std::uint8_t GetSecondKey(std::int32_t code) override { return fRecord->fSecondKey[Index(code)]; }
    void SetSecondKey(std::uint8_t v, std::int32_t code) override { Set(fRecord->fSecondKey[Index(code)], v); }
    std::uint8_t GetFirstLowerKey(std::int32_t code) override { return fRecord->fFirstLowerKey[Index(code)]; }
    void SetFirstLowerKey(std::uint8_t v, std::int32_t code) override { Set(fRecord->fFirstLowerKey[Index(code)], v); }
    std::uint8_t GetSecondLowerKey(std::int32_t code) override { return fRecord->fSecondLowerKey[Index(code)]; }
    void SetSecondLowerKey(std::uint8_t v, std::int32_t code) override { Set(fRecord->fSecondLowerKey[Index(code)], v); }
    void BuildLetterIndex(std::uint8_t* table, std::int32_t length) override;
    void GetLetterRows(std::uint8_t* letters, std::uint8_t* firstKeys) override;

private:
    // A code outside 0 to 40 is a caller's mistake; it is clamped rather than read out of bounds.
    static std::size_t Index(std::int32_t code)
    {
        return code < 0 ? 0 : code >= std::int32_t(kAmbiguityCodeCount) ? kAmbiguityCodeCount - 1 : std::size_t(code);
    }
    // Every setter of a set marks it changed, equal value or not.
    template <class T> void Set(T& field, T value)
    {
        field = value;
        fRecord->SetDirty(kNeoChanged);
    }
};
