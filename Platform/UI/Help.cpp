/*
 * Keeps two process-wide tables, help content by control and content callbacks by window, and
 * turns them into the text for a mouse position. A lookup finds the window and then the control
 * under the point; a control's entry wins, otherwise the window's callback is asked to supply
 * content and then to dispose of it. Strings in control entries are retained when stored and
 * released when the entry is replaced, forgotten or cleared by the platform's reset.
 */
#include "Platform/UI/Help.h"

#include "Platform/PlatformReset.h"
#include "Platform/UI/detail/HelpState.h"

#include <map>

namespace {

struct HelpTables {
    std::map<UInt32, HMWindowContentUPP> windows;  // by window serial: a disposed window's never matches
    std::map<ControlHandle, HMHelpContentRec> controls;
};

// Gives up the table's own references in both content slots. The pointer is nulled, so a second
// pass over the same record releases nothing.
void releaseContent(HMHelpContentRec* content)
{
    for (HMHelpContent& c : content->content)
        if (c.contentType == kHMCFStringContent && c.tagCFString) {
            CFRelease(c.tagCFString);
            c.tagCFString = nullptr;
        }
}

void clear(HelpTables& t)
{
    // Only control entries own anything; the window table holds plain function pointers.
    for (auto& [control, content] : t.controls)
        releaseContent(&content);
    t.controls.clear();
    t.windows.clear();
}

HelpTables& tables()
{
    static HelpTables* t = [] {
        Platform::AddResetHook([] { clear(tables()); });
        return new HelpTables;
    }();
    return *t;
}

std::string textOf(const HMHelpContent& content)
{
    if (content.contentType == kHMCFStringContent && content.tagCFString)
        return Platform::StringFromCF(content.tagCFString);
    if (content.contentType == kHMPascalStrContent) {
        // Pascal text is read as Mac Roman and goes through a temporary CF string, which is
        // released here once its text has been copied.
        CFStringRef s = CFStringCreateWithPascalString(nullptr, content.tagString, kCFStringEncodingMacRoman);
        std::string text = s ? Platform::StringFromCF(s) : std::string();
        if (s)
            CFRelease(s);
        return text;
    }
    return {};
}

}  // namespace

OSStatus HMInstallWindowContentCallback(WindowRef window, HMWindowContentUPP callback)
{
    if (!window)
        return paramErr;
    // A null callback uninstalls the window's callback and succeeds even if there was none.
    if (callback)
        tables().windows[window->serial] = callback;
    else
        tables().windows.erase(window->serial);
    return noErr;
}

OSStatus HMSetControlHelpContent(ControlRef control, const HMHelpContentRec* content)
{
    if (!control || !content)
        return paramErr;
    auto& controls = tables().controls;
    if (auto it = controls.find(control); it != controls.end()) {
        releaseContent(&it->second);
        controls.erase(it);
    }
    // The record is copied with its string pointers; the retains below give the table its own
    // references, so the caller may release its strings afterwards.
    HMHelpContentRec copy = *content;
    for (HMHelpContent& c : copy.content)
        if (c.contentType == kHMCFStringContent && c.tagCFString)
            CFRetain(c.tagCFString);
    controls[control] = copy;
    return noErr;
}

OSStatus HMGetControlHelpContent(ControlRef control, HMHelpContentRec* content)
{
    if (!control || !content)
        return paramErr;
    auto it = tables().controls.find(control);
    // A control without content is no error: the caller gets a cleared record with both slots
    // marked as having none.
    if (it == tables().controls.end()) {
        *content = HMHelpContentRec{};
        content->content[0].contentType = content->content[1].contentType = kHMNoContent;
        return noErr;
    }
    *content = it->second;
    // The strings are handed out without a retain and still belong to the table, so a caller that
    // keeps them beyond the entry's life must retain them.
    return noErr;
}

namespace Platform::detail {

// Entries are keyed by handle, so one left behind could show its tag on a later control that gets
// the same handle. Without an entry this does nothing.
void ForgetControlHelp(ControlHandle control)
{
    auto& controls = tables().controls;
    if (auto it = controls.find(control); it != controls.end()) {
        releaseContent(&it->second);
        controls.erase(it);
    }
}

}  // namespace Platform::detail

namespace Platform {

std::string HelpTagAt(Point globalMouse)
{
    WindowPtr window = nullptr;
    if (FindWindow(globalMouse, &window) != inContent || !window)
        return {};
    // A control's own tag comes first. Controls lie in the window's coordinates from its content's
    // corner, whatever origin the pane drawn last left the port at.
    Rect contentBounds{0, 0, 0, 0};
    GetWindowBounds(window, kWindowContentRgn, &contentBounds);
    Point local{SInt16(globalMouse.v - contentBounds.top), SInt16(globalMouse.h - contentBounds.left)};
    ControlHandle control = nullptr;
    if (FindControl(local, window, &control) != kControlNoPart && control) {
        auto it = tables().controls.find(control);
        // A control's entry settles the answer even when its main content gives empty text; the
        // window's callback is then not asked.
        if (it != tables().controls.end())
            return textOf(it->second.content[0]);
    }
    auto it = tables().windows.find(window->serial);
    if (it == tables().windows.end())
        return {};
    // A provider that answers "provided" without filling the record keeps the tag it gave last.
    static std::string shown;
    HMHelpContentRec content{};
    // Starts as not provided, so a callback that returns noErr without setting it yields no tag.
    // The record starts zeroed in the same way, which shows below whether it was filled.
    HMContentProvidedType provided = kHMContentNotProvided;
    if (it->second(window, globalMouse, kHMSupplyContent, &provided, &content) != noErr || provided != kHMContentProvided)
        return {};
    // The text is copied out before the dispose request, after which the callback may have freed
    // its string.
    if (content.content[0].contentType == kHMCFStringContent || content.content[0].contentType == kHMPascalStrContent)
        shown = textOf(content.content[0]);
    it->second(window, globalMouse, kHMDisposeContent, &provided, &content);
    return shown;
}

}  // namespace Platform
