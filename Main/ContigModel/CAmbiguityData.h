// CAmbiguityData: the in-memory item of one ambiguity set (41 entries of eight bytes, a name and
// the iupacOnly flag) over its stored record. The set editor of the sequence editor edits it
// through CAmbiguityMgr.
#pragma once

#include "Main/ContigModel/CDataItem.h"
#include "Main/ProjectRecords/CDBAmbiguity.h"

#include <array>
#include <cstdint>
#include <string>

class CAmbiguityData : public CDataItem {
public:
    using Entry = std::array<std::uint8_t, 8>;

    // A new unstored set in the database (may be null: an in-memory set) filled from the built-in
    // set with that id.
    CAmbiguityData(CHXNeoDatabase* database, std::int32_t builtInSetId);
    // A new unstored copy of another set, in the given database.
    CAmbiguityData(CHXNeoDatabase* database, const CAmbiguityData& other);
    // The set stored in the database; a new set from built-in set 1001 when it stores none.
    static CAmbiguityData* Load(CHXNeoDatabase& database);

    // The eight bytes of one code's entry; a stored colour 0 reads as 8.
    Entry ReadEntry(std::int32_t code) const;
    // Writes one code's entry; colour 8 is stored as 0.
    void WriteEntry(std::int32_t code, const Entry& entry);
    std::uint8_t GetLetter(std::int32_t code) const;
    std::string GetName() const;
    void SetName(const std::string& name);
    bool IsIupacOnly() const;
    void SetIupacOnly(bool iupacOnly);
    // table[letter] and table[lower-case letter] = code for every enabled code, later codes winning.
    void FillLetterTable(std::uint8_t* table) const;

private:
    CAmbiguityData(CHXNeoDatabase* database, std::unique_ptr<CDBAmbiguity> record);
    CDBAmbiguity& Record() const { return *static_cast<CDBAmbiguity*>(GetRecord()); }
    void FillFromBuiltIn(std::int32_t setId);
};
