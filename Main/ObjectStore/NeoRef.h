// Holders of persistent objects: the counted pointer NeoRef and the busy guard.
#pragma once

#include "Main/ObjectStore/CNeoPersist.h"

#include <utility>

// A counted pointer: keeps one reference on the object it holds.
template <class T = CNeoPersist>
class TNeoRef {
public:
    TNeoRef() = default;
    // Takes a new reference on object.
    explicit TNeoRef(T* object) : fObject(object) { if (fObject) fObject->Retain(); }
    TNeoRef(const TNeoRef& other) : TNeoRef(other.fObject) {}
    TNeoRef(TNeoRef&& other) noexcept : fObject(std::exchange(other.fObject, nullptr)) {}
    ~TNeoRef() { Reset(); }
    TNeoRef& operator=(const TNeoRef& other) { Assign(other.fObject); return *this; }
    TNeoRef& operator=(TNeoRef&& other) noexcept
    {
        if (this != &other) {
            Reset();
            fObject = std::exchange(other.fObject, nullptr);
        }
        return *this;
    }

    // Adopts a reference the caller already holds (a Clone, a lookup result).
    static TNeoRef Adopt(T* object)
    {
        TNeoRef ref;
        ref.fObject = object;
        return ref;
    }
    // Retains the new object before releasing the old one, so assigning the same object is safe.
    void Assign(T* object)
    {
        if (object)
            object->Retain();
        T* old = std::exchange(fObject, object);
        if (old)
            old->Release();
    }
    void Reset()
    {
        if (T* old = std::exchange(fObject, nullptr))
            old->Release();
    }
    // Hands the reference to the caller.
    T* Detach() { return std::exchange(fObject, nullptr); }

    T* Get() const { return fObject; }
    T* operator->() const { return fObject; }
    T& operator*() const { return *fObject; }
    explicit operator bool() const { return fObject != nullptr; }

private:
    T* fObject = nullptr;
};

using NeoRef = TNeoRef<CNeoPersist>;

// Sets an object's busy flag for a scope and clears it at the end only when it was not set
// before; a null object counts as already busy. Writers do not write an object that was busy.
class NeoBusyGuard {
public:
    explicit NeoBusyGuard(CNeoPersist* object)
        : fObject(object), fWasBusy(object == nullptr || object->IsBusy())
    {
        if (fObject)
            fObject->SetBusy();
    }
    NeoBusyGuard(const NeoBusyGuard&) = delete;
    NeoBusyGuard& operator=(const NeoBusyGuard&) = delete;
    ~NeoBusyGuard()
    {
        if (fObject && !fWasBusy)
            fObject->ClearBusy();
    }
    bool WasBusy() const { return fWasBusy; }

private:
    CNeoPersist* fObject;
    bool fWasBusy;
};
