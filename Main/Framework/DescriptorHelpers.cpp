// Descriptor wrappers, conversions, requested-type coercion and descriptor comparison.
#include "Main/Framework/DescriptorHelpers.h"

#include "Main/ObjectStore/CException.h"
#include "Platform/TextUtils.h"

#include <algorithm>
#include <cstring>
#include <string>

void CheckAEResult(OSErr error)
{
    if (error != noErr)
        throw CException(error, 0);
}

namespace {

void checkDescriptor(OSErr error) { CheckAEResult(error); }

std::string dataOf(const AEDesc* desc)
{
    std::string out(std::size_t(AEGetDescDataSize(desc)), '\0');
    if (!out.empty())
        AEGetDescData(desc, out.data(), Size(out.size()));
    return out;
}

using Owned = COwnedDesc;

std::string textOf(const AEDesc* desc)
{
    if (desc->descriptorType == typeText)
        return dataOf(desc);
    if (desc->descriptorType == typeIntlText) {
        std::string data = dataOf(desc);
        if (data.size() < 4)
            throw CException(errAECorruptData, 0);
        return data.substr(4);  // the script and language header
    }
    Owned text;
    checkDescriptor(AECoerceDesc(desc, typeText, &text.desc));
    return dataOf(&text.desc);
}

double doubleOf(const AEDesc* desc)
{
    Owned number;
    checkDescriptor(AECoerceDesc(desc, typeIEEE64BitFloatingPoint, &number.desc));
    double value = 0;
    std::string data = dataOf(&number.desc);
    if (data.size() != sizeof value)
        throw CException(errAECorruptData, 0);
    std::memcpy(&value, data.data(), sizeof value);
    return value;
}

bool isNumber(DescType t)
{
    for (DescType n : {FOUR_CHAR_CODE("comp"), FOUR_CHAR_CODE("doub"), FOUR_CHAR_CODE("exte"), FOUR_CHAR_CODE("long"), FOUR_CHAR_CODE("magn"), FOUR_CHAR_CODE("shor"), FOUR_CHAR_CODE("sing")})
        if (t == n)
            return true;
    return false;
}

short compareText(const std::string& a, std::size_t aFrom, std::size_t aLength, const std::string& b)
{
    return CompareText(a.data() + aFrom, b.data(), short(std::min<std::size_t>(aLength, 32767)), short(std::min<std::size_t>(b.size(), 32767)), nullptr);
}

bool relational(DescType op, int sign)
{
    if (op == FOUR_CHAR_CODE("<   "))
        return sign < 0;
    if (op == FOUR_CHAR_CODE("<=  "))
        return sign <= 0;
    if (op == FOUR_CHAR_CODE("=   "))
        return sign == 0;
    if (op == FOUR_CHAR_CODE(">   "))
        return sign > 0;
    if (op == FOUR_CHAR_CODE(">=  "))
        return sign >= 0;
    throw CException(errAEEventNotHandled, 0);
}

}  // namespace

void CreateDesc(DescType type, const void* data, Size size, AEDesc* out) { checkDescriptor(AECreateDesc(type, data, size, out)); }

void CreateBooleanDesc(bool value, AEDesc* out)
{
    Boolean byte = value ? 1 : 0;
    CreateDesc(typeBoolean, &byte, 1, out);
}

void CreateList(AEDescList* out) { checkDescriptor(AECreateList(nullptr, 0, false, out)); }
void AppendDesc(AEDescList* list, const AEDesc* desc) { checkDescriptor(AEPutDesc(list, 0, desc)); }
void CountItems(const AEDescList* list, long* count) { checkDescriptor(AECountItems(list, count)); }
void GetNthDesc(const AEDescList* list, long index, DescType type, AEDesc* out) { checkDescriptor(AEGetNthDesc(list, index, type, nullptr, out)); }

DescType GetTypeValue(const AEDesc* desc)
{
    if (desc->descriptorType != typeType)
        throw CException(errAETypeError, 0);
    return GetFourByteValue(desc);
}

std::uint32_t GetFourByteValue(const AEDesc* desc)
{
    std::string data = dataOf(desc);
    if (data.size() != 4)
        throw CException(errAECorruptData, 0);
    std::uint32_t value;
    std::memcpy(&value, data.data(), 4);
    return value;
}

void GetTextParam(const AEDesc* desc, unsigned char* buffer, long maxLength, bool pascal)
{
    std::string text = textOf(desc);
    std::size_t length = std::min<std::size_t>(text.size(), std::size_t(std::max(0L, maxLength)));
    if (pascal) {
        length = std::min<std::size_t>(length, 255);
        buffer[0] = static_cast<unsigned char>(length);
        std::memcpy(buffer + 1, text.data(), length);
    } else {
        std::memcpy(buffer, text.data(), length);
        buffer[length] = 0;
    }
}

void GetPStringParam(const AEDesc* desc, unsigned char* buffer, long maxLength) { GetTextParam(desc, buffer, maxLength, true); }

bool DescToBoolean(const AEDesc* desc)
{
    if (desc->descriptorType == typeTrue)
        return true;
    if (desc->descriptorType == typeFalse)
        return false;
    if (desc->descriptorType != typeBoolean)
        throw CException(errAETypeError, 0);
    std::string data = dataOf(desc);
    if (data.size() != 1)
        throw CException(errAECorruptData, 0);
    return data[0] != 0;
}

void DescToPoint(const AEDesc* desc, Point* point)
{
    Owned coerced;
    checkDescriptor(AECoerceDesc(desc, typeQDPoint, &coerced.desc));
    std::string data = dataOf(&coerced.desc);
    if (data.size() != sizeof(Point))
        throw CException(errAECorruptData, 0);
    std::memcpy(point, data.data(), sizeof(Point));
}

void DescToRect(const AEDesc* desc, Rect* rect)
{
    Owned coerced;
    checkDescriptor(AECoerceDesc(desc, typeQDRectangle, &coerced.desc));
    if (coerced.desc.descriptorType != typeQDRectangle)
        throw CException(errAETypeError, 0);
    std::string data = dataOf(&coerced.desc);
    if (data.size() != sizeof(Rect))
        throw CException(errAECorruptData, 0);
    std::memcpy(rect, data.data(), sizeof(Rect));
}

void ResolveSpecifier(const AEDesc* specifier, AEDesc* token)
{
    OSErr error = AEResolve(specifier, 0, token);
    if (error != noErr) {
        AEInitializeDesc(token);
        throw CException(error, 0);
    }
}

namespace {

bool coerceToType(DescType wanted, AEDesc* result)
{
    if (wanted == typeBest)
        wanted = typeWildCard;
    if (wanted == typeWildCard || result->descriptorType == wanted)
        return true;
    AEDesc coerced;
    if (AECoerceDesc(result, wanted, &coerced) != noErr)
        return false;
    AEDisposeDesc(result);
    *result = coerced;
    return true;
}

}  // namespace

bool CoerceToRequestedType(const AEDesc* requestedTypes, AEDesc* result)
{
    if (requestedTypes->descriptorType == typeNull)
        return true;
    if (requestedTypes->descriptorType == typeType)
        return coerceToType(GetTypeValue(requestedTypes), result);
    if (requestedTypes->descriptorType != typeAEList)
        throw CException(errAETypeError, 0);
    long count = 0;
    CountItems(requestedTypes, &count);
    for (long i = 1; i <= count; ++i) {
        Owned item;
        GetNthDesc(requestedTypes, i, typeType, &item.desc);
        if (coerceToType(GetTypeValue(&item.desc), result))
            return true;
    }
    return false;
}

void CompareDescriptors(DescType op, const AEDesc* first, const AEDesc* second, bool* result)
{
    *result = false;
    bool firstText = first->descriptorType == typeText || first->descriptorType == typeIntlText;
    bool secondText = second->descriptorType == typeText || second->descriptorType == typeIntlText;
    if (firstText || secondText) {
        std::string a = textOf(first), b = textOf(second);
        if (op == FOUR_CHAR_CODE("bgwt")) {
            *result = a.size() >= b.size() && compareText(a, 0, b.size(), b) == 0;
        } else if (op == FOUR_CHAR_CODE("ends")) {
            *result = a.size() >= b.size() && compareText(a, a.size() - b.size(), b.size(), b) == 0;
        } else if (op == FOUR_CHAR_CODE("cont")) {
            // Single-byte text: every position is a character boundary.
            if (a.size() >= b.size())
                for (std::size_t at = 0; at + b.size() <= a.size() && !*result; ++at)
                    *result = compareText(a, at, b.size(), b) == 0;
        } else {
            *result = relational(op, compareText(a, 0, a.size(), b));
        }
        return;
    }
    if (isNumber(first->descriptorType) || isNumber(second->descriptorType)) {
        double a = doubleOf(first), b = doubleOf(second);
        *result = relational(op, a < b ? -1 : a > b ? 1 : 0);
        return;
    }
    if (first->descriptorType == typeBoolean || second->descriptorType == typeBoolean) {
        Owned a, b;
        checkDescriptor(AECoerceDesc(first, typeBoolean, &a.desc));
        checkDescriptor(AECoerceDesc(second, typeBoolean, &b.desc));
        if (op != FOUR_CHAR_CODE("=   "))
            throw CException(errAEEventNotHandled, 0);
        *result = dataOf(&a.desc).substr(0, 1) == dataOf(&b.desc).substr(0, 1);
        return;
    }
    if (op != FOUR_CHAR_CODE("=   "))
        throw CException(errAEEventNotHandled, 0);
    Owned coercedFirst, coercedSecond;
    const AEDesc* a = first;
    const AEDesc* b = second;
    if (a->descriptorType != b->descriptorType) {
        if (AECoerceDesc(second, first->descriptorType, &coercedSecond.desc) == noErr)
            b = &coercedSecond.desc;
        else if (AECoerceDesc(first, second->descriptorType, &coercedFirst.desc) == noErr)
            a = &coercedFirst.desc;
        if (a->descriptorType != b->descriptorType)
            throw CException(errAEEventNotHandled, 0);
    }
    if (a->descriptorType == typeNull) {
        *result = true;
        return;
    }
    *result = dataOf(a) == dataOf(b);
}
