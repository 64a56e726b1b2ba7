#include "Main/ToolFrontEnds/OsErrorAlert.h"

#include "Main/Framework/FrameworkUtilities.h"
#include "Main/ObjectStore/CException.h"
#include "Platform/MacMemory.h"
#include "Platform/Resources.h"
#include "Platform/TextUtils.h"
#include "Platform/UI/Dialogs.h"
#include "Platform/UI/Quickdraw.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr SInt16 kOsErrorAlert = 300;
constexpr SInt16 kUnknownOsErrorText = 300;

// A string resource's Pascal string, its length checked against what the resource holds.
void CopyStringResource(Handle resource, Str255 text)
{
    text[0] = 0;
    if (!resource || !*resource)
        return;
    const long size = GetHandleSize(resource);
    if (size < 1)
        return;
    const auto* bytes = reinterpret_cast<const unsigned char*>(*resource);
    const long length = std::min<long>(bytes[0], size - 1);
    text[0] = static_cast<unsigned char>(length);
    std::memcpy(text + 1, bytes + 1, std::size_t(length));
}

} // namespace

bool ShowOsErrorAlert(OSErr code)
{
    if (code == noErr)
        return true;
    Str255 text{};
    Handle own = GetResource(FOUR_CHAR_CODE("Estr"), code);
    CopyStringResource(own ? own : reinterpret_cast<Handle>(GetString(kUnknownOsErrorText)), text);
    Str255 number{};
    NumToString(code, number);
    const unsigned char empty[1] = {0};
    ParamText(text, number, empty, empty);
    try {
        (void)CenterWindowTemplate(FOUR_CHAR_CODE("ALRT"), kOsErrorAlert);
    } catch (const CException&) {
        // A template that cannot be placed is shown where it lies; Alert reports a missing one.
    }
    InitCursor();
    (void)StopAlert(kOsErrorAlert, nullptr);
    return false;
}
