// Help tags: a window asks its content callback for the tag at a mouse position; a control may
// carry its own tag. Nothing is drawn on this level: Platform::HelpTagAt asks the way the
// on-screen level does when the mouse rests, and answers the text a tag would show.
#pragma once

#include "Platform/CFString.h"
#include "Platform/UI/Controls.h"
#include "Platform/UI/Windows.h"

#include <string>

using HMContentType = OSType;
constexpr HMContentType kHMNoContent = FOUR_CHAR_CODE("none");
constexpr HMContentType kHMCFStringContent = FOUR_CHAR_CODE("cfst");
constexpr HMContentType kHMPascalStrContent = FOUR_CHAR_CODE("pstr");

using HMContentRequest = SInt16;
constexpr HMContentRequest kHMSupplyContent = 0;
constexpr HMContentRequest kHMDisposeContent = 1;

using HMContentProvidedType = SInt16;
constexpr HMContentProvidedType kHMContentProvided = 0;
constexpr HMContentProvidedType kHMContentNotProvided = 1;
constexpr HMContentProvidedType kHMContentNotProvidedDontPropagate = 2;

using HMTagDisplaySide = SInt16;
constexpr HMTagDisplaySide kHMDefaultSide = 0;
constexpr SInt32 kMacHelpVersion = 3;

struct HMHelpContent {
    HMContentType contentType;
    CFStringRef tagCFString;  // kHMCFStringContent
    Str255 tagString;         // kHMPascalStrContent
};

struct HMHelpContentRec {
    SInt32 version;
    Rect absHotRect;
    HMTagDisplaySide tagSide;
    HMHelpContent content[2];  // the main content, then the extended one
};

using HMWindowContentProcPtr = OSStatus (*)(WindowRef window, Point globalMouse, HMContentRequest request, HMContentProvidedType* outContentProvided, HMHelpContentRec* ioHelpContent);
using HMWindowContentUPP = HMWindowContentProcPtr;

OSStatus HMInstallWindowContentCallback(WindowRef window, HMWindowContentUPP callback);
// The control keeps a copy (its CF strings retained) until it is disposed of or given another.
OSStatus HMSetControlHelpContent(ControlRef control, const HMHelpContentRec* content);
OSStatus HMGetControlHelpContent(ControlRef control, HMHelpContentRec* content);

namespace Platform {

// The tag text (UTF-8) at a global point: the tag of a control under it, else what the window's
// content callback supplies (asked to supply, then to dispose of its content); empty when none.
std::string HelpTagAt(Point globalMouse);

}  // namespace Platform
