// The ambiguity record and its interface.
#include "Main/ProjectRecords/CNeoAmbiguity.h"

#include "Main/ObjectStore/CNeoDatabase.h"
#include "Main/ObjectStore/CNeoMetaClass.h"
#include "Main/ProjectRecords/CHXNeoDatabase.h"

#include <cctype>
#include <cstring>
#include <utility>

namespace {
const NeoRegisterClass kRegistration(CNeoAmbiguity::kClassID, [] {
    new CNeoMetaClass(CNeoAmbiguity::kClassID, 1, "Ambiguity Data", &CNeoAmbiguity::Create, nullptr,
                      NeoFourCC("null"));
});
} // namespace

// The base class part is copied for a source of any class, but the scalar fields are taken over
// only from another CNeoAmbiguity; otherwise they keep their values.
void CNeoAmbiguity::CopyFrom(const CNeoPersist* other)
{
    CNeoPersist::CopyFrom(other);
    if (const auto* source = dynamic_cast<const CNeoAmbiguity*>(other))
        static_cast<AmbiguityScalarFields&>(*this) = *source;
}

CNeoDBAmbiguity::CNeoDBAmbiguity() : TNeoDBRecord(nullptr) {}

// When no record is stored, the wrapper keeps the record it already holds.
bool CNeoDBAmbiguity::AttachProjectSet()
{
    auto stored = FindStoredRecord<CNeoAmbiguity>(CNeoDatabase::GetCurrent());
    if (!stored)
        return false;
    fRecord = std::move(stored);
    return true;
}

bool CNeoDBAmbiguity::CopyFrom(CDBInterface& sourceRecord, bool)
{
    // The source is read through the CDBAmbiguity interface, so it need not be backed by a stored
    // record. A source of another kind is refused before anything here has changed.
    auto* source = dynamic_cast<CDBAmbiguity*>(&sourceRecord);
    if (!source)
        return false;
    unsigned char name[256];
    source->GetSetName(name);
    SetSetName(name);
    SetCodeMode(source->GetCodeMode());
    for (std::int32_t code = 0; code < std::int32_t(kAmbiguityCodeCount); ++code) {
        SetCodeClass(source->GetCodeClass(code), code);
        SetAllowedRestricted(source->GetAllowedRestricted(code), code);
        SetAllowedFull(source->GetAllowedFull(code), code);
        SetCodeLetter(source->GetCodeLetter(code), code);
        SetFirstKey(source->GetFirstKey(code), code);
        SetSecondKey(source->GetSecondKey(code), code);
        SetFirstLowerKey(source->GetFirstLowerKey(code), code);
        SetSecondLowerKey(source->GetSecondLowerKey(code), code);
    }
    return true;
}

bool CNeoDBAmbiguity::HasField(std::int32_t field)
{
    return field == 0 || (field >= 6 && field <= 14);
}

// Covers the same fields as HasField and must stay in step with it. For other fields, size is left
// as the caller set it.
void CNeoDBAmbiguity::GetFieldSize(std::int32_t field, std::int32_t& size)
{
    if (field == 0)
        size = 256;
    else if (field >= 6 && field <= 14)
        size = 1;
}

void CNeoDBAmbiguity::Store(CHXNeoDatabase& database)
{
    // A non-zero ID means the record is already filed, so marking it changed is enough.
    if (fRecord->GetID() != 0) {
        fRecord->SetDirty(kNeoChanged);
        return;
    }
    if (CNeoDatabase* current = CNeoDatabase::GetCurrent()) {
        if (CNeoPersist* stored = current->FindObject(CNeoAmbiguity::kClassID, nullptr, false, 0, 0, -1)) {
            // The reference is held until the block ends, so the object stays alive while it is
            // being removed.
            TNeoRef<CNeoPersist> hold = TNeoRef<CNeoPersist>::Adopt(stored);
            current->RemoveObject(stored, false);
        }
    }
    database.StoreObject(fRecord.Get());
}

void CNeoDBAmbiguity::GetSetName(unsigned char* name)
{
    // The first byte is the length, so a name of 5 characters copies 6 bytes; the caller's buffer
    // must have room for up to 256.
    std::memcpy(name, fRecord->fSetName.data(), std::size_t(fRecord->fSetName[0]) + 1);
}

void CNeoDBAmbiguity::SetSetName(const unsigned char* name)
{
    // The length byte is compared too, so names of different length differ at once. Setting an
    // equal name leaves the record unmarked.
    if (std::memcmp(fRecord->fSetName.data(), name, std::size_t(name[0]) + 1) == 0)
        return;
    std::memcpy(fRecord->fSetName.data(), name, std::size_t(name[0]) + 1);
    fRecord->SetDirty(kNeoChanged);
}

// Inverts the code-to-letter row into a table indexed by character. Entry 0 stands both for code 0
// and for a character without an allowed code; if two allowed codes share a letter, the higher
// code wins.
void CNeoDBAmbiguity::BuildLetterIndex(std::uint8_t* table, std::int32_t length)
{
    if (length <= 0)
        return;
    std::memset(table, 0, std::size_t(length));
    const bool restricted = fRecord->fCodeMode != 0;
    for (std::size_t code = 0; code < kAmbiguityCodeCount; ++code) {
        const bool allowed = restricted ? fRecord->fAllowedRestricted[code] : fRecord->fAllowedFull[code];
        if (!allowed)
            continue;
        const std::uint8_t letter = fRecord->fCodeLetter[code];
        const auto lower = static_cast<std::uint8_t>(std::tolower(letter));
        // Each case is checked against the length separately: with length 100, 'R' (82) is entered
        // but 'r' (114) is skipped.
        if (letter < length)
            table[letter] = static_cast<std::uint8_t>(code);
        if (lower < length)
            table[lower] = static_cast<std::uint8_t>(code);
    }
}

// Both buffers need kAmbiguityCodeCount bytes, and the same index in each belongs to the same
// code.
void CNeoDBAmbiguity::GetLetterRows(std::uint8_t* letters, std::uint8_t* firstKeys)
{
    std::memcpy(letters, fRecord->fCodeLetter.data(), kAmbiguityCodeCount);
    std::memcpy(firstKeys, fRecord->fFirstKey.data(), kAmbiguityCodeCount);
}
