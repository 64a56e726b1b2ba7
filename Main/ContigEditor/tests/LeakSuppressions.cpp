// Fontconfig keeps caches for the life of the process that LeakSanitizer reports when Qt first
// looks up a font; they are the library's, not ours.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig\n";
}
