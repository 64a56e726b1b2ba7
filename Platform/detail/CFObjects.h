// Internal to Platform: the object classes behind the Core Foundation style references.
#pragma once

#include "Platform/CFBase.h"

#include <atomic>
#include <string>
#include <vector>

namespace Platform::detail {

// Gives every reference-counted object a common base with a type tag, so an untyped CFTypeRef can
// be checked at run time before it is used as a concrete type. Each subclass passes its own tag to
// the CFObject constructor, and as() compares that tag before casting. Containers hold their
// elements as counted references.
enum : CFTypeID {
    kBooleanTypeID = 21,
    kNumberTypeID = 22,
    kDataTypeID = 20,
    kArrayTypeID = 19,
    kStringTypeID = 7,
    kURLTypeID = 29,
    kDictionaryTypeID = 18,
};

struct CFObject {
    explicit CFObject(CFTypeID id, bool immortal = false) : typeID(id), isImmortal(immortal) {}
    // Virtual, so deleting through a CFObject pointer also runs the subclass's cleanup.
    virtual ~CFObject() = default;
    CFObject(const CFObject&) = delete;
    CFObject& operator=(const CFObject&) = delete;

    const CFTypeID typeID;
    const bool isImmortal;
    // Starts at 1, the creator's own reference. It is mutable so that the count can change through
    // a const object.
    mutable std::atomic<CFIndex> retainCount{1};
};

struct CFBooleanObject : CFObject {
    explicit CFBooleanObject(bool v) : CFObject(kBooleanTypeID, true), value(v) {}
    const bool value;
};

struct CFNumberObject : CFObject {
    CFNumberObject() : CFObject(kNumberTypeID) {}
    bool isFloat = false;
    SInt64 integer = 0;
    double real = 0;
};

struct CFDataObject : CFObject {
    CFDataObject() : CFObject(kDataTypeID) {}
    std::vector<UInt8> bytes;
};

struct CFArrayObject : CFObject {
    CFArrayObject() : CFObject(kArrayTypeID) {}
    // The vector holds plain pointers and would not release them by itself, hence a destructor of
    // its own.
    ~CFArrayObject() override;
    std::vector<CFTypeRef> values;  // each retained
};

struct CFDictionaryObject : CFObject {
    CFDictionaryObject() : CFObject(kDictionaryTypeID) {}
    ~CFDictionaryObject() override;
    std::vector<std::pair<CFTypeRef, CFTypeRef>> entries;  // keys and values retained
};

struct CFStringObject : CFObject {
    explicit CFStringObject(bool immortal = false) : CFObject(kStringTypeID, immortal) {}
    std::u16string text;
    std::string utf8;  // the same text in UTF-8, kept for CFStringGetCStringPtr
};

struct CFURLObject : CFObject {
    CFURLObject() : CFObject(kURLTypeID) {}
    ~CFURLObject() override;
    CFTypeRef string = nullptr;  // the URL text as a CFString (retained)
    std::string text;            // the same, ASCII
};

// Returns null for a null object or a differing tag. The cast itself is unchecked, so T and id
// must name the same class.
template <typename T>
const T* as(CFTypeRef object, CFTypeID id)
{
    return object && object->typeID == id ? static_cast<const T*>(object) : nullptr;
}

}  // namespace Platform::detail
