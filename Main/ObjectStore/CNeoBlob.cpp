// CNeoBlob: a persistent object holding one blob.
#include "Main/ObjectStore/CNeoBlob.h"

#include "Main/ObjectStore/CNeoMetaClass.h"

namespace {
// Registers the class during static initialisation and keeps a persistent object in step with its
// one embedded blob, each override pairing the blob's work with that of the base class.
const NeoRegisterClass kRegistration(CNeoBlob::kClassID, [] {
    new CNeoMetaClass(CNeoBlob::kClassID, 1, "CNeoBlob", &CNeoBlob::Create, nullptr, kNeoNullTag);
});
}

int32_t CNeoBlob::GetFileLength(const CNeoFormat* format) const
{
    return CNeoPersist::GetFileLength(format) + ENeoBlob::GetReferenceLength(format);
}

bool CNeoBlob::Commit(CNeoStream& stream, bool force, bool relocate, bool deep)
{
    // The blob goes first because its reference is part of this object's stored form; a true
    // result forces the object to be written as well.
    const bool moved = fBlob.Commit(force, relocate);
    return CNeoPersist::Commit(stream, force || moved, relocate, deep) || moved;
}

void CNeoBlob::ReadObject(CNeoStream& stream, NeoTag tag)
{
    CNeoPersist::ReadObject(stream, tag);
    fBlob.ReadFrom(stream, NeoFourCC("blob"));
}

void CNeoBlob::WriteObject(CNeoStream& stream, NeoTag tag)
{
    CNeoPersist::WriteObject(stream, tag);
    fBlob.WriteTo(stream, NeoFourCC("blob"));
}

void CNeoBlob::AssignMark()
{
    AssignMarkWithBlob(fBlob);
}

void CNeoBlob::DeleteFromFile()
{
    fBlob.Lock();
    DeleteFromFileWithBlob(fBlob);
}

bool CNeoBlob::Revert()
{
    fBlob.Revert();
    return CNeoPersist::Revert();
}

void CNeoBlob::SetID(NeoID id)
{
    if (fMark != 0) {
        ENeoBlob::PinGuard pin(fBlob);
        CNeoPersist::SetID(id);
    } else {
        CNeoPersist::SetID(id);
    }
}

void CNeoBlob::CopyFrom(const CNeoPersist* other)
{
    CNeoPersist::CopyFrom(other);
    // A source of another class has no blob to give, so only the base part is copied.
    if (const auto* blob = dynamic_cast<const CNeoBlob*>(other))
        fBlob.CopyFrom(blob->fBlob);
}

bool CNeoBlob::CanPurge(int32_t& wanted)
{
    // The base class is asked only when the blob's purge returns true, and both work on the same
    // wanted count.
    return fBlob.Purge(wanted) && CNeoPersist::CanPurge(wanted);
}

bool CNeoBlob::Purge(int32_t& wanted)
{
    return fBlob.Purge(wanted) && CNeoPersist::Purge(wanted);
}
