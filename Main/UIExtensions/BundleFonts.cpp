/*
 * Takes the folder that holds the application's resource container and activates its fonts for
 * this process; a missing container or folder ends the work quietly, whereas a failed system call
 * throws its result code.
 */
#include "Main/UIExtensions/BundleFonts.h"

#include "Main/ObjectStore/CException.h"
#include "Platform/Files.h"
#include "Platform/Resources.h"
#include "Platform/UI/Fonts.h"

#include <filesystem>
#include <string>
#include <system_error>

void ActivateBundleFonts()
{
    const std::string container = Platform::FindApplicationResources();
    if (container.empty())
        return;
    const std::filesystem::path folder = std::filesystem::path(container).parent_path();
    // With an error_code, is_directory answers false instead of throwing, so a folder that cannot
    // be examined is treated as missing.
    std::error_code error;
    if (folder.empty() || !std::filesystem::is_directory(folder, error))
        return;
    FSRef reference{};
    Boolean isFolder = false;
    if (OSErr lookup = FSPathMakeRef(reinterpret_cast<const UInt8*>(folder.c_str()), &reference, &isFolder);
        lookup != noErr)
        throw CException(lookup);
    ATSFontContainerRef activated = kATSFontContainerRefUnspecified;
    if (OSStatus status = ATSFontActivateFromFileReference(&reference, kATSFontContextLocal, kATSFontFormatUnspecified,
                                                           nullptr, kATSOptionFlagsDefault, &activated);
        status != noErr)
        throw CException(status);
}
