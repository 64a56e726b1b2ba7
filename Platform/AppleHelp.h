// Help books: AHRegisterHelpBook takes the folder of an application bundle (the folder that holds
// the program here), AHGotoPage opens a page of a registered book with the desktop's opener
// (`xdg-open`, found on PATH, given the page file as one argument of an argument vector). A page
// path is relative to a registered folder ("Readweaver Help/indx_default.html"); the first
// registered folder that holds it wins. The main bundle (CFBundleGetMainBundle) is the folder of
// the running program's executable.
//
// Not supported: anchors (accepted, not used), help book names (recorded, not used to find the
// book), searching and the help viewer's own window.
#pragma once

#include "Platform/CFString.h"
#include "Platform/CFURL.h"
#include "Platform/Files.h"

#include <string>
#include <vector>

using CFBundleRef = const Platform::detail::CFObject*;

// The running program's bundle; lent (never released), null when its folder cannot be named.
CFBundleRef CFBundleGetMainBundle();
// A new URL of the bundle's folder; the caller releases it.
CFURLRef CFBundleCopyBundleURL(CFBundleRef bundle);

// noErr, or paramErr for a reference that names no folder.
OSStatus AHRegisterHelpBook(const FSRef* appBundleRef);
// noErr once the opener has been started; fnfErr when no registered folder holds the page (or no
// opener is installed), paramErr for a null path.
OSStatus AHGotoPage(CFStringRef bookName, CFStringRef path, CFStringRef anchor);

namespace Platform {
// The registered book folders, in registration order (each once), for tests.
std::vector<std::string> RegisteredHelpFolders();
void ForgetHelpBooks();
}  // namespace Platform
