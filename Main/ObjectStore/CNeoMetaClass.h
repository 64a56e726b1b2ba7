// Metaclasses and the class registry: for every class ID from -45 to 100 the store finds how to
// create an empty object of the class, its superclass, its keys and (for index classes) its key
// factory. Metaclasses are registered at static initialisation and released by the application.
#pragma once

#include "Main/ObjectStore/NeoShortString.h"
#include "Main/ObjectStore/NeoTypes.h"

#include <cstdint>

class CNeoPersist;

// Makes a new, empty object of a class with one reference.
using NeoCreator = CNeoPersist* (*)();
// Answers key requests of an index class: 'ngky' makes a key select from the object passed as
// subject (the select, owned by the caller, or null); 'ncsp' tells whether the select passed as
// subject fits the index (non-null for yes).
using NeoKeyFactory = void* (*)(NeoTag request, void* subject, void* argument1, void* argument2);

inline constexpr NeoClassID kNeoFirstClassID = -45;
inline constexpr NeoClassID kNeoLastClassID = 100;
inline constexpr int kNeoRegistrySlots = 146;
inline constexpr int kNeoMaxKeys = 6;

class CNeoMetaBase {
public:
    CNeoMetaBase(NeoClassID classID, NeoClassID superclassID, const char* name, NeoCreator creator);
    CNeoMetaBase(const CNeoMetaBase&) = delete;
    CNeoMetaBase& operator=(const CNeoMetaBase&) = delete;
    virtual ~CNeoMetaBase() = default;

    NeoCreator fCreator;
    int16_t fSuperclassCount;
    NeoClassID fClassID;
    NeoClassID fSuperclassID;
    NeoShortString fName;
};

struct NeoKeyEntry {
    NeoClassID indexClassID;
    NeoClassID classID;
    NeoTag keyTag;
    int16_t flag;
};

class CNeoMetaClass : public CNeoMetaBase {
public:
    // Registers itself in its class's slot (releasing a metaclass that held it). A class with a
    // superclass, and class 1, get one key: {7 (ID index), own class ID, 'ID  ', 1}; a root
    // class keeps the key factory and the key type instead. A class ID outside -45..100 is
    // never registered.
    CNeoMetaClass(NeoClassID classID, NeoClassID superclassID, const char* name, NeoCreator creator,
                  NeoKeyFactory keyFactory, NeoTag keyType);
    // Empties its registry slot when it still holds this metaclass.
    ~CNeoMetaClass() override;

    static CNeoMetaClass* GetMetaClass(NeoClassID classID);
    // The superclass's metaclass; an unregistered superclass gets an "Unknown" placeholder.
    virtual CNeoMetaClass* GetSuperclass(int index);
    virtual NeoTag GetKeyType() const { return fKeys[0].keyTag; }

    NeoClassID GetSuperclassID(int index) const { return index < fSuperclassCount ? fSuperclassID : 0; }
    int FindKey(NeoClassID indexClassID, NeoTag keyTag) const;
    void GetKeyIndexClasses(NeoClassID* out) const;
    int16_t GetKeyCount() const { return fKeyCount; }
    const NeoKeyEntry& GetKey(int index) const { return fKeys[index]; }
    NeoKeyFactory GetKeyFactory() const { return fKeyFactory; }
    NeoCreator GetCreator() const { return fCreator; }
    NeoClassID GetClassID() const { return fClassID; }
    const unsigned char* GetName() const { return fName; }
    bool IsMultiKey() const { return fMultiKey; }
    bool GetClassEntryFlag() const { return fClassEntryFlag; }

    void Retain() { ++fRefCount; }
    void Release();

    NeoKeyFactory fKeyFactory = nullptr;
    bool fMultiKey = false;
    bool fClassEntryFlag = false;
    int16_t fRefCount = 0;
    int16_t fKeyCount = 0;
    NeoKeyEntry fKeys[kNeoMaxKeys] = {};
};

// True when classID is the metaclass's own or one of its ancestors'.
bool InheritsFrom(CNeoMetaClass* metaClass, NeoClassID classID);
CNeoMetaClass* GetMetaClass(NeoClassID classID);
bool IsRegistered(NeoClassID classID);
// Releases every registered metaclass (the store application does it when it ends).
void ReleaseAllMetaClasses();

// Static registration that survives an application's shut-down: the registrar (which constructs
// the class's metaclass) runs at static initialisation, and again for a class found missing
// when a new application completes the registry.
using NeoClassRegistrar = void (*)();
struct NeoRegisterClass {
    NeoRegisterClass(NeoClassID classID, NeoClassRegistrar registrar);
};
// Runs the registrar of every class missing from the registry (called by the application).
void NeoCompleteClassRegistry();
