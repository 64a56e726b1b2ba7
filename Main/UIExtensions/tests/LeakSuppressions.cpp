// Drawing text into an off-screen bitmap makes Qt look up a font: fontconfig then keeps caches
// for the life of the process, which LeakSanitizer would report. They are the library's.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig\n";
}
