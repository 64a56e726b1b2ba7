/*
 * Both overloads end in one path: the Pascal form converts its text and calls the string form,
 * which wraps the bytes in a CFString, puts that in a help record and hands the record to the
 * control.
 */
#include "Main/UIExtensions/HelpTags.h"

#include "Platform/CFString.h"
#include "Platform/PascalStrings.h"
#include "Platform/UI/Help.h"

OSStatus SetControlHelpTag(ControlHandle control, const std::string& text)
{
    if (!control)
        return paramErr;
    CFStringRef tag = CFStringCreateWithBytes(nullptr, reinterpret_cast<const UInt8*>(text.data()),
                                              CFIndex(text.size()), kCFStringEncodingMacRoman, false);
    if (!tag)
        return paramErr;
    HMHelpContentRec content{};
    content.version = kMacHelpVersion;
    content.absHotRect = Rect{0, 0, 0, 0};
    content.tagSide = kHMDefaultSide;
    content.content[0].contentType = kHMCFStringContent;
    content.content[0].tagCFString = tag;
    content.content[1].contentType = kHMNoContent;
    // The control keeps its own reference.
    const OSStatus result = HMSetControlHelpContent(control, &content);
    // Balances the create above whether or not the control took the content.
    CFRelease(tag);
    return result;
}

OSStatus SetControlHelpTag(ControlHandle control, ConstStr255Param text)
{
    // A null text is treated as an empty one, so it too sets an empty tag.
    return SetControlHelpTag(control, text ? PascalToString(text) : std::string());
}
