/*
 * Presents one ambiguity set as plain entries, a name and a flag, while the data itself stays in
 * the database record that the base class holds. Load wraps the stored record or builds a fresh
 * set from the built-in table. ReadEntry and WriteEntry translate between the record's separate
 * fields and the eight-byte entry, and the filling code goes through the same setters as later
 * edits.
 */
#include "Main/ContigModel/CAmbiguityData.h"

#include "Main/ContigModel/BaseCodes.h"
#include "Main/FileFormats/AmbiguitySets/BuiltInAmbiguitySets.h"
#include "Main/ProjectRecords/CHXNeoDatabase.h"
#include "Main/ProjectRecords/CNeoAmbiguity.h"

#include <cstring>

using namespace AmbiguityEntry;

CAmbiguityData::CAmbiguityData(CHXNeoDatabase* database, std::unique_ptr<CDBAmbiguity> record)
    : CDataItem(database, std::move(record))
{
}

CAmbiguityData::CAmbiguityData(CHXNeoDatabase* database, std::int32_t builtInSetId)
    : CDataItem(database, std::make_unique<CNeoDBAmbiguity>())
{
    // The base class already holds the new record here, which the setters need because they write
    // straight into it.
    FillFromBuiltIn(builtInSetId);
}

CAmbiguityData::CAmbiguityData(CHXNeoDatabase* database, const CAmbiguityData& other)
    : CDataItem(database, std::make_unique<CNeoDBAmbiguity>())
{
    (void)Record().CopyFrom(other.Record(), false);
}

CAmbiguityData* CAmbiguityData::Load(CHXNeoDatabase& database)
{
    auto stored = database.FindAmbiguityRecord();
    // A record that is found but not marked as stored counts as none. Otherwise release hands its
    // ownership to the new item.
    if (stored && stored->IsStored())
        return new CAmbiguityData(&database, std::unique_ptr<CDBAmbiguity>(stored.release()));
    return new CAmbiguityData(&database, kFirstBuiltInAmbiguitySet);
}

void CAmbiguityData::FillFromBuiltIn(std::int32_t setId)
{
    const BuiltInAmbiguitySet& set = BuiltInAmbiguitySets(setId);
    SetName(set.label);
    SetIupacOnly(set.iupacOnly != 0);
    for (std::int32_t code = 0; code < BaseCode::kCodeCount; ++code) {
        // The entry is a copy, so the adjustments below leave the built-in table unchanged.
        Entry entry = set.entries[std::size_t(code)];
        // Whatever the built-in set says, the enabled codes are fixed by the code table.
        const bool named = (code >= 1 && code <= 18) || code == 20 || code == 24 || code == 33 || code == 34
                           || code == 36 || code == 40;
        entry[kEnabledExtended] = named ? 1 : 0;
        // The restricted mode leaves out the graded codes and stops at the gap, 16.
        entry[kEnabledIupacOnly] = (code >= 1 && code <= 16) ? 1 : 0;
        if (code == 0)
            entry[kLetter] = 0xCA;
        WriteEntry(code, entry);
    }
}

CAmbiguityData::Entry CAmbiguityData::ReadEntry(std::int32_t code) const
{
    CDBAmbiguity& record = Record();
    Entry entry{};
    const std::uint8_t colour = record.GetCodeClass(code);
    // WriteEntry reverses this mapping, so an entry read and written back keeps its stored colour
    // 0.
    entry[kColour] = colour == 0 ? 8 : colour;
    entry[kEnabledIupacOnly] = record.GetAllowedRestricted(code) ? 1 : 0;
    entry[kEnabledExtended] = record.GetAllowedFull(code) ? 1 : 0;
    entry[kLetter] = record.GetCodeLetter(code);
    entry[kFirstChar] = record.GetFirstKey(code);
    entry[kSecondChar] = record.GetSecondKey(code);
    entry[kFirstKey] = record.GetFirstLowerKey(code);
    entry[kSecondKey] = record.GetSecondLowerKey(code);
    return entry;
}

void CAmbiguityData::WriteEntry(std::int32_t code, const Entry& entry)
{
    CDBAmbiguity& record = Record();
    record.SetCodeClass(entry[kColour] == 8 ? 0 : entry[kColour], code);
    record.SetAllowedRestricted(entry[kEnabledIupacOnly] != 0, code);
    record.SetAllowedFull(entry[kEnabledExtended] != 0, code);
    record.SetCodeLetter(entry[kLetter], code);
    record.SetFirstKey(entry[kFirstChar], code);
    record.SetSecondKey(entry[kSecondChar], code);
    record.SetFirstLowerKey(entry[kFirstKey], code);
    record.SetSecondLowerKey(entry[kSecondKey], code);
}

std::uint8_t CAmbiguityData::GetLetter(std::int32_t code) const
{
    return Record().GetCodeLetter(code);
}

std::string CAmbiguityData::GetName() const
{
    // The record's name is a length byte followed by up to 255 characters, hence 256 bytes.
    // Building the string from that length needs no terminating zero.
    unsigned char name[256] = {};
    Record().GetSetName(name);
    return std::string(reinterpret_cast<const char*>(name + 1), name[0]);
}

void CAmbiguityData::SetName(const std::string& name)
{
    unsigned char pascal[256] = {};
    // The length must fit in one byte, so a name of 300 characters is cut to its first 255.
    const std::size_t length = std::min<std::size_t>(name.size(), 255);
    pascal[0] = std::uint8_t(length);
    std::memcpy(pascal + 1, name.data(), length);
    Record().SetSetName(pascal);
}

bool CAmbiguityData::IsIupacOnly() const
{
    return Record().GetCodeMode() != 0;
}

void CAmbiguityData::SetIupacOnly(bool iupacOnly)
{
    Record().SetCodeMode(iupacOnly ? 1 : 0);
}

void CAmbiguityData::FillLetterTable(std::uint8_t* table) const
{
    // The caller's table must have room for 256 bytes, one for each possible letter value.
    Record().BuildLetterIndex(table, 256);
}
