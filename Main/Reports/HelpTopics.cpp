// The help book's pages, opened through the platform's help calls.
#include "Main/Reports/HelpTopics.h"

#include "Platform/AppleHelp.h"

std::string HelpBookName() { return std::string("Readweaver ") + kHelpBookVersion + " Help"; }

std::string HelpTopicPagePath(const std::string& topic) { return "Readweaver Help/ind" + topic + ".html"; }

void OpenHelpTopic(const char* topic)
{
    if (CFBundleRef bundle = CFBundleGetMainBundle()) {
        CFURLRef url = CFBundleCopyBundleURL(bundle);
        FSRef reference{};
        if (url && CFURLGetFSRef(url, &reference))
            (void)AHRegisterHelpBook(&reference);
        if (url)
            CFRelease(url);
    }
    const std::string path = HelpTopicPagePath(topic ? topic : "");
    CFStringRef page = CFStringCreateWithCString(nullptr, path.c_str(), kCFStringEncodingMacRoman);
    CFStringRef book = CFStringCreateWithCString(nullptr, HelpBookName().c_str(), kCFStringEncodingMacRoman);
    (void)AHGotoPage(book, page, nullptr);
    CFRelease(page);
    CFRelease(book);
}
