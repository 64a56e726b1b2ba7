// Raising wrappers around the Apple Event Manager's descriptors, the conversions the object
// model needs, the coercion of a result to the types a script asked for, and the comparison of
// two plain descriptors. Every platform result other than 0 becomes CException with that code
// (string selector 0); only CoerceToRequestedType answers false instead of raising.
#pragma once

#include "Platform/UI/AppleEvents.h"

#include <cstdint>

// Throws CException with the platform's code when it is not 0.
void CheckAEResult(OSErr error);
void CreateDesc(DescType type, const void* data, Size size, AEDesc* out);
void CreateBooleanDesc(bool value, AEDesc* out);
void CreateList(AEDescList* out);
void AppendDesc(AEDescList* list, const AEDesc* desc);
void CountItems(const AEDescList* list, long* count);
void GetNthDesc(const AEDescList* list, long index, DescType type, AEDesc* out);
DescType GetTypeValue(const AEDesc* desc);
std::uint32_t GetFourByteValue(const AEDesc* desc);
// Text of a 'TEXT' or 'itxt' descriptor (others are coerced to 'TEXT'), at most maxLength
// characters: a Pascal string when pascal is set, else characters and a zero byte.
void GetTextParam(const AEDesc* desc, unsigned char* buffer, long maxLength, bool pascal);
void GetPStringParam(const AEDesc* desc, unsigned char* buffer, long maxLength);
bool DescToBoolean(const AEDesc* desc);
void DescToPoint(const AEDesc* desc, Point* point);
void DescToRect(const AEDesc* desc, Rect* rect);
void ResolveSpecifier(const AEDesc* specifier, AEDesc* token);
bool CoerceToRequestedType(const AEDesc* requestedTypes, AEDesc* result);
// Operators: 'bgwt', 'ends', 'cont', '<   ', '<=  ', '=   ', '>   ', '>=  '.
void CompareDescriptors(DescType comparisonOperator, const AEDesc* first, const AEDesc* second, bool* result);

// Disposes of one descriptor when it goes out of scope, unless released first.
class CWatchDesc {
public:
    explicit CWatchDesc(AEDesc* descriptor) : descriptor_(descriptor) {}
    CWatchDesc(const CWatchDesc&) = delete;
    CWatchDesc& operator=(const CWatchDesc&) = delete;
    ~CWatchDesc()
    {
        if (descriptor_)
            AEDisposeDesc(descriptor_);
    }
    void Release() { descriptor_ = nullptr; }

private:
    AEDesc* descriptor_;
};

// A descriptor owned by a scope: disposed of on every path out of it.
struct COwnedDesc {
    AEDesc desc{typeNull, nullptr};
    COwnedDesc() = default;
    COwnedDesc(const COwnedDesc&) = delete;
    COwnedDesc& operator=(const COwnedDesc&) = delete;
    ~COwnedDesc() { AEDisposeDesc(&desc); }
};
