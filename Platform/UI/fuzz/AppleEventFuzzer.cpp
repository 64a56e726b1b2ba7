// libFuzzer entry over the scripting socket's reader: arbitrary bytes as one frame's body, and
// a successfully read event flattened and read again. An event that reads is then taken apart as
// the program's scripting does: its direct object resolved as an object specifier (each step's key
// coerced to an index, a name or a property code, as the program's containers coerce them), and
// its class, save-option and data parameters read.
#include "Platform/Files.h"
#include "Platform/UI/AppleEventSocket.h"

#include <cstdint>
#include <string>

namespace {

OSErr Accessor(DescType desiredClass, const AEDesc*, DescType, DescType keyForm, const AEDesc* keyData, AEDesc* token, long)
{
    AEDesc coerced{typeNull, nullptr};
    const DescType wanted = keyForm == formAbsolutePosition ? typeSInt16 : keyForm == formName ? typeText : keyForm == formPropertyID ? typeType : 0;
    if (!wanted)
        return errAEWrongDataType;
    if (OSErr err = AECoerceDesc(keyData, wanted, &coerced))
        return err;
    // A name longer than a Pascal string finds nothing, as in the program.
    const Size size = AEGetDescDataSize(&coerced);
    AEDisposeDesc(&coerced);
    if (wanted == typeText && size > 255)
        return errAENoSuchObject;
    return AECreateDesc(desiredClass ? desiredClass : FOUR_CHAR_CODE("tokn"), &desiredClass, sizeof desiredClass, token);
}

OSErr Count(DescType, DescType, const AEDesc*, long* result)
{
    *result = 3;
    return noErr;
}

OSErr Dispose(AEDesc* token) { return AEDisposeDesc(token); }

void TakeApart(const AppleEvent& event)
{
    static const bool installed = [] {
        AEObjectInit();
        AEInstallObjectAccessor(typeWildCard, typeWildCard, Accessor, 0, false);
        AESetObjectCallbacks(nullptr, Count, Dispose, nullptr, nullptr, nullptr, nullptr);
        return true;
    }();
    (void)installed;
    AEDesc direct{typeNull, nullptr};
    if (AEGetParamDesc(&event, keyDirectObject, typeWildCard, &direct) == noErr) {
        if (direct.descriptorType == typeObjectSpecifier) {
            AEDesc token{typeNull, nullptr};
            if (AEResolve(&direct, 0, &token) == noErr)
                AEDisposeToken(&token);
        } else {
            AEDescList files{typeNull, nullptr};
            if (AEGetParamDesc(&event, keyDirectObject, typeAEList, &files) == noErr) {
                long count = 0;
                AECountItems(&files, &count);
                for (long index = 1; index <= count && index <= 64; ++index) {
                    FSSpec spec{};
                    AEKeyword keyword;
                    DescType type;
                    Size size = 0;
                    (void)AEGetNthPtr(&files, index, typeFSS, &keyword, &type, &spec, sizeof spec, &size);
                }
                AEDisposeDesc(&files);
            }
        }
        AEDisposeDesc(&direct);
    }
    DescType type = 0, value = 0;
    Size size = 0;
    (void)AEGetParamPtr(&event, keyAEObjectClass, typeType, &type, &value, sizeof value, &size);
    (void)AEGetParamPtr(&event, keyAESaveOptions, typeEnumerated, &type, &value, sizeof value, &size);
    AEDesc data{typeNull, nullptr};
    if (AEGetParamDesc(&event, keyAEData, typeText, &data) == noErr)
        AEDisposeDesc(&data);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    AppleEvent event;
    if (Platform::ReadAppleEventFrame(data, size, &event) == noErr) {
        std::string again(std::size_t(AESizeOfFlattenedDesc(&event)), '\0');
        Size actual = 0;
        if (AEFlattenDesc(&event, again.data(), Size(again.size()), &actual) == noErr) {
            AppleEvent copy;
            if (Platform::ReadAppleEventFrame(reinterpret_cast<const std::uint8_t*>(again.data()), std::size_t(actual), &copy) == noErr)
                AEDisposeDesc(&copy);
        }
        TakeApart(event);
        AEDisposeDesc(&event);
    }
    return 0;
}
