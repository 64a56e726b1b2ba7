// libFuzzer entry over the scripting socket's reader: arbitrary bytes as one frame's body, and
// a successfully read event flattened and read again.
#include "Platform/UI/AppleEventSocket.h"

#include <cstdint>
#include <string>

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
        AEDisposeDesc(&event);
    }
    return 0;
}
