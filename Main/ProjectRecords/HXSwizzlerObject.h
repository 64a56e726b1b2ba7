// The reference-counted base of projects, database handles, items and item data, and the counted
// pointer through which holders and factories keep them.
#pragma once

#include <cstdint>
#include <utility>

class HXSwizzlerObject {
public:
    HXSwizzlerObject() = default;
    HXSwizzlerObject(const HXSwizzlerObject&) = delete;
    HXSwizzlerObject& operator=(const HXSwizzlerObject&) = delete;
    virtual ~HXSwizzlerObject() = default;

    // Drops one reference; the last one deletes the object.
    virtual void Release()
    {
        if (--fReferenceCount == 0)
            delete this;
    }
    void Retain() { ++fReferenceCount; }
    std::int32_t GetReferenceCount() const { return fReferenceCount; }

private:
    std::int32_t fReferenceCount = 1; // the creator's reference
};

// Holds one reference. Replacing the held object takes the new reference before releasing the old
// one, so that assigning an object to itself is harmless.
template <class T>
class HXCounted {
public:
    HXCounted() = default;
    // Takes over a reference the caller already owns (a new object's first reference).
    static HXCounted Adopt(T* object)
    {
        HXCounted counted;
        counted.fObject = object;
        return counted;
    }
    // Takes a reference of its own.
    static HXCounted Share(T* object)
    {
        if (object)
            object->Retain();
        return Adopt(object);
    }
    HXCounted(const HXCounted& other) : fObject(other.fObject)
    {
        if (fObject)
            fObject->Retain();
    }
    HXCounted(HXCounted&& other) noexcept : fObject(std::exchange(other.fObject, nullptr)) {}
    HXCounted& operator=(const HXCounted& other)
    {
        Reset(other.fObject, true);
        return *this;
    }
    HXCounted& operator=(HXCounted&& other) noexcept
    {
        if (this != &other) {
            T* incoming = std::exchange(other.fObject, nullptr);
            T* old = std::exchange(fObject, incoming);
            if (old)
                old->Release();
        }
        return *this;
    }
    ~HXCounted()
    {
        if (fObject)
            fObject->Release();
    }

    // Holds `object` (taking a reference when `retain`), then releases what was held.
    void Reset(T* object = nullptr, bool retain = true)
    {
        if (object && retain)
            object->Retain();
        T* old = std::exchange(fObject, object);
        if (old)
            old->Release();
    }
    T* Get() const { return fObject; }
    T* operator->() const { return fObject; }
    T& operator*() const { return *fObject; }
    explicit operator bool() const { return fObject != nullptr; }

private:
    T* fObject = nullptr;
};
