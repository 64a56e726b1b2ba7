// The class registry of the store: 146 slots for class IDs -45 to 100.
#include "Main/ObjectStore/CNeoMetaClass.h"

#include <vector>

namespace {

// Maps class IDs to metaclasses through a fixed table, where ID -45 is slot 0 and ID 100 is slot
// 145. Constructing a metaclass files it there with one reference, and lookups and the ancestor
// walk read the table. Registrars are remembered separately, so classes can be built again after
// the table has been emptied.
CNeoMetaClass* gRegistry[kNeoRegistrySlots] = {};

bool InRange(NeoClassID classID)
{
    return classID >= kNeoFirstClassID && classID <= kNeoLastClassID;
}

struct Registration {
    NeoClassID classID;
    NeoClassRegistrar registrar;
};

// A function-local static is constructed on first use, so registrations from other files' static
// initialisers work in whatever order they run.
std::vector<Registration>& Registrars()
{
    static std::vector<Registration> registrars;
    return registrars;
}

} // namespace

CNeoMetaBase::CNeoMetaBase(NeoClassID classID, NeoClassID superclassID, const char* name, NeoCreator creator)
    : fCreator(creator), fSuperclassCount(superclassID != 0 ? 1 : 0), fClassID(classID),
      fSuperclassID(superclassID != 0 ? superclassID : 0)
{
    ShortStringFromC(fName, name);
}

CNeoMetaClass::CNeoMetaClass(NeoClassID classID, NeoClassID superclassID, const char* name, NeoCreator creator,
                             NeoKeyFactory keyFactory, NeoTag keyType)
    : CNeoMetaBase(classID, superclassID, name, creator)
{
    if (fSuperclassCount == 1 || classID == 1) {
        fKeyCount = 1;
        fKeys[0] = {7, classID, NeoFourCC("ID  "), 1};
    } else {
        // The key type sits in fKeys[0] for GetKeyType, but with a count of 0 FindKey does not see
        // it as a key.
        fKeyFactory = keyFactory;
        fKeyCount = 0;
        fKeys[0].keyTag = keyType;
    }
    if (!InRange(classID))
        return;
    CNeoMetaClass*& slot = gRegistry[classID - kNeoFirstClassID];
    CNeoMetaClass* previous = slot;
    // The slot is changed before the previous metaclass is released. Its destructor clears the
    // slot only if it still finds itself there, so the new entry survives.
    slot = this;
    Retain();
    if (previous != nullptr && previous != this)
        previous->Release();
}

CNeoMetaClass::~CNeoMetaClass()
{
    if (InRange(fClassID) && gRegistry[fClassID - kNeoFirstClassID] == this)
        gRegistry[fClassID - kNeoFirstClassID] = nullptr;
}

void CNeoMetaClass::Release()
{
    // Testing for zero or less also deletes a metaclass that was never registered, whose count
    // goes from 0 to -1.
    if (--fRefCount <= 0)
        delete this;
}

CNeoMetaClass* CNeoMetaClass::GetMetaClass(NeoClassID classID)
{
    return InRange(classID) ? gRegistry[classID - kNeoFirstClassID] : nullptr;
}

CNeoMetaClass* CNeoMetaClass::GetSuperclass(int index)
{
    const NeoClassID superclassID = GetSuperclassID(index);
    if (!IsRegistered(superclassID))
        new CNeoMetaClass(superclassID, 0, "Unknown", nullptr, nullptr, kNeoNullTag);  // registers itself
    return GetMetaClass(superclassID);
}

int CNeoMetaClass::FindKey(NeoClassID indexClassID, NeoTag keyTag) const
{
    for (int i = 0; i < fKeyCount; ++i)
        if (fKeys[i].indexClassID == indexClassID && fKeys[i].keyTag == keyTag)
            return i;
    return -1;
}

void CNeoMetaClass::GetKeyIndexClasses(NeoClassID* out) const
{
    // The caller's array needs room for GetKeyCount() entries.
    for (int i = 0; i < fKeyCount; ++i)
        out[i] = fKeys[i].indexClassID;
}

bool InheritsFrom(CNeoMetaClass* metaClass, NeoClassID classID)
{
    // Bounded walk: a damaged or cyclic chain of registrations cannot loop forever.
    for (int depth = 0; metaClass != nullptr && depth < kNeoRegistrySlots; ++depth) {
        // A class counts as inheriting from itself.
        if (metaClass->fClassID == classID)
            return true;
        if (metaClass->fSuperclassCount == 0)
            return false;
        // An unregistered superclass gives null, which ends the walk with false; no placeholder is
        // made here.
        metaClass = GetMetaClass(metaClass->fSuperclassID);
    }
    return false;
}

CNeoMetaClass* GetMetaClass(NeoClassID classID)
{
    return CNeoMetaClass::GetMetaClass(classID);
}

bool IsRegistered(NeoClassID classID)
{
    // ID 0 means "no class", so it is reported as unregistered whatever its slot holds.
    return classID != 0 && InRange(classID) && gRegistry[classID - kNeoFirstClassID] != nullptr;
}

void ReleaseAllMetaClasses()
{
    for (CNeoMetaClass*& slot : gRegistry) {
        CNeoMetaClass* metaClass = slot;
        // Emptying the slot first keeps lookups from finding a metaclass that is being destroyed.
        // One retained elsewhere lives on, unregistered.
        slot = nullptr;
        if (metaClass != nullptr)
            metaClass->Release();
    }
}

NeoRegisterClass::NeoRegisterClass(NeoClassID classID, NeoClassRegistrar registrar)
{
    Registrars().push_back({classID, registrar});
    registrar();
}

void NeoCompleteClassRegistry()
{
    // Classes still present are skipped, because running their registrar again would replace their
    // metaclass.
    for (const Registration& registration : Registrars())
        if (!IsRegistered(registration.classID))
            registration.registrar();
}
