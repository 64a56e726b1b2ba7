// The parameter record and its interface.
#include "Main/ProjectRecords/CNeoParameter.h"

#include "Main/ObjectStore/CNeoDatabase.h"
#include "Main/ObjectStore/CNeoMetaClass.h"
#include "Main/ProjectRecords/CHXNeoDatabase.h"
#include "Main/ProjectRecords/RecordAttributes.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace {
// Registers the parameter class with the object store and implements the record and its interface.
// Values are copied along two routes: record to record, field by field, or interface to interface
// through the setters, which mark the record changed only where a value differs. Store and
// AttachStored both work against the current database and assume a single parameter record in it:
// the first replaces that record, the second points the wrapper at it.
const NeoRegisterClass kRegistration(CNeoParameter::kClassID, [] {
    new CNeoMetaClass(CNeoParameter::kClassID, 1, "Parameter Data", &CNeoParameter::Create, nullptr,
                      NeoFourCC("null"));
});
} // namespace

void CNeoParameter::CopyFrom(const CNeoPersist* other)
{
    // The base part is copied before the type is tested, so a source of another class still passes
    // on its base part while the settings here stay as they were.
    CNeoPersist::CopyFrom(other);
    const auto* source = dynamic_cast<const CNeoParameter*>(other);
    if (!source)
        return;
    // Fields 2 to 9 and the attribute text; the four spare fields stay.
    fSettingsBlock = source->fSettingsBlock;
    fAlgorithm = source->fAlgorithm;
    fMaxLoopSize = source->fMaxLoopSize;
    fMinOverlap = source->fMinOverlap;
    fMinMatchPercentage = source->fMinMatchPercentage;
    fAssembleToReference = source->fAssembleToReference;
    fUseRealigner = source->fUseRealigner;
    fSpareSetting = source->fSpareSetting;
    fAttributeText.CopyFrom(source->fAttributeText);
}

CNeoDBParameter::CNeoDBParameter() : TNeoDBRecord(nullptr) {}

bool CNeoDBParameter::CopyFrom(CDBInterface& sourceRecord, bool)
{
    // Casting to the interface lets any implementation be the source. On a mismatch nothing has
    // been changed yet. The attribute text is not carried over by this route, unlike the record's
    // own CopyFrom.
    auto* source = dynamic_cast<CDBParameter*>(&sourceRecord);
    if (!source)
        return false;
    std::uint8_t block[kSettingsBlockSize];
    source->GetSettingsBlock(block, sizeof block);
    SetSettingsBlock(block, sizeof block);
    SetAlgorithm(source->GetAlgorithm());
    SetMaxLoopSize(source->GetMaxLoopSize());
    SetMinOverlap(source->GetMinOverlap());
    SetMinMatchPercentage(source->GetMinMatchPercentage());
    SetAssembleToReference(source->GetAssembleToReference());
    SetUseRealigner(source->GetUseRealigner());
    SetSpareSetting(source->GetSpareSetting());
    return true;
}

bool CNeoDBParameter::HasField(std::int32_t field)
{
    return field == 0 || (field >= 6 && field <= 12);
}

void CNeoDBParameter::GetFieldSize(std::int32_t field, std::int32_t& size)
{
    // Covers the same numbers as HasField. For any other number size keeps the caller's value, so
    // initialise it before the call.
    if (field == 0)
        size = 256;
    else if ((field >= 6 && field <= 9) || field == 12)
        size = 2;
    else if (field == 10 || field == 11)
        size = 1;
}

void CNeoDBParameter::LoadAttributes()
{
    LoadRecordAttributes(*this, fRecord->fAttributeText);
}

void CNeoDBParameter::SaveAttributes()
{
    SaveRecordAttributes(*this, fRecord->fAttributeText);
}

void CNeoDBParameter::Store(CHXNeoDatabase& database)
{
    // A nonzero ID means the record is already in the store, and marking it is enough.
    if (fRecord->GetID() != 0) {
        fRecord->SetDirty(kNeoChanged);
        return;
    }
    // One parameter record per project: the stored one gives up its file space first.
    if (CNeoDatabase* current = CNeoDatabase::GetCurrent()) {
        if (CNeoPersist* stored = current->FindObject(CNeoParameter::kClassID, nullptr, false, 0, 0, -1)) {
            // Takes over the reference from FindObject, keeping the object alive until
            // DeleteFromFile, which still needs it after RemoveObject.
            TNeoRef<CNeoPersist> hold = TNeoRef<CNeoPersist>::Adopt(stored);
            current->RemoveObject(stored, false);
            stored->DeleteFromFile();
        }
    }
    database.StoreObject(fRecord.Get());
}

bool CNeoDBParameter::AttachStored()
{
    auto stored = FindStoredRecord<CNeoParameter>(CNeoDatabase::GetCurrent());
    if (!stored)
        return false;
    fRecord = std::move(stored);
    // The cached attributes belong to the record just replaced; kept, they would be taken for
    // those of the new one.
    fAttributes.reset();
    return true;
}

void CNeoDBParameter::GetSettingsBlock(void* buffer, std::int32_t size)
{
    // A size of -5 copies nothing and 1000 copies only the block's 256 bytes, leaving the rest of
    // the buffer untouched.
    const auto count = static_cast<std::size_t>(std::clamp<std::int32_t>(size, 0, kSettingsBlockSize));
    std::memcpy(buffer, fRecord->fSettingsBlock.data(), count);
}

void CNeoDBParameter::SetSettingsBlock(const void* bytes, std::int32_t size)
{
    const auto count = static_cast<std::size_t>(std::clamp<std::int32_t>(size, 0, kSettingsBlockSize));
    // Also the way out for size 0, as comparing no bytes gives equality. A short size replaces
    // only the leading bytes: with 16, the bytes from offset 16 on remain.
    if (std::memcmp(fRecord->fSettingsBlock.data(), bytes, count) == 0)
        return;
    std::memcpy(fRecord->fSettingsBlock.data(), bytes, count);
    fRecord->SetDirty(kNeoChanged);
}
