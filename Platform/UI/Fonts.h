// Font activation: the fonts in a file or a folder made available to this process only (the
// local context), so that text can be drawn in fonts shipped beside the program rather than
// installed for everyone. Activated fonts join the families the real-font drawing can use.
//
// What is activated: a file named directly, whatever its name; in a folder, every regular file
// whose extension is .ttf, .otf, .ttc, .otc, .pfa or .pfb (any case), in name order; other files
// are passed over. Subfolders only with kATSOptionFlagsProcessSubdirectories.
// Not supported: the global context (fonts for every process), font suitcases and data forks
// of other formats, notifications.
// Result codes: paramErr for no reference, an unknown container or the global context; the file
// manager's codes when the file or folder cannot be found or read (fnfErr when it is gone);
// kATSInvalidFontAccess when a font file cannot be read as a font, in which case nothing of that
// call stays active.
#pragma once

#include "Platform/Files.h"
#include "Platform/MacTypes.h"

#include <string>
#include <vector>

using ATSFontContext = UInt32;
using ATSFontFormat = UInt32;
using ATSOptionFlags = UInt32;
using ATSFontContainerRef = UInt32;

enum : ATSFontContext { kATSFontContextUnspecified = 0, kATSFontContextGlobal = 1, kATSFontContextLocal = 2 };
enum : ATSFontFormat { kATSFontFormatUnspecified = 0 };
enum : ATSOptionFlags { kATSOptionFlagsDefault = 0, kATSOptionFlagsProcessSubdirectories = 1u << 6 };
constexpr ATSFontContainerRef kATSFontContainerRefUnspecified = 0;
// Our layer's code for a file that is named as a font but cannot be read as one.
constexpr OSStatus kATSInvalidFontAccess = -986;

// container may be null. refCon and format are not used.
OSStatus ATSFontActivateFromFileReference(const FSRef* fileOrFolder, ATSFontContext context, ATSFontFormat format,
                                          void* refCon, ATSOptionFlags options, ATSFontContainerRef* container);
OSStatus ATSFontDeactivate(ATSFontContainerRef container, void* refCon, ATSOptionFlags options);

namespace Platform {

// The font families a container brought, each once, in the order first met; empty for an unknown
// container.
std::vector<std::string> FontContainerFamilies(ATSFontContainerRef container);
// Every font file active in this process through the calls above, in activation order.
std::vector<std::string> ActivatedFontFiles();
// Whether a font of that family is active in this process through the calls above.
bool FontFamilyActivated(const std::string& family);

}  // namespace Platform
