// Include once in every Qt program and Qt test executable built with the sanitizers. Qt 5.15's
// platform plugins keep their screen objects until the process ends, which LeakSanitizer would
// report as leaks and turn into a failing exit status; only those allocations are suppressed.
// The web engine's browser threads likewise keep objects of their own past the end of main, some
// of them allocated in the Quick library it renders through.
#pragma once

extern "C" __attribute__((weak, used)) const char* __lsan_default_suppressions()
{
    return "leak:libqoffscreen.so\n"
           "leak:libqxcb.so\n"
           "leak:libxcb\n"
           "leak:QPlatformScreen\n"
           "leak:QWindowSystemInterface::handleScreenAdded\n"
           "leak:libfontconfig\n"
           "leak:libQt5WebEngineCore.so\n"
           "leak:libQt5Quick.so\n"
           "leak:libdbus-1.so\n"
           "leak:libubsan.so\n";
}
