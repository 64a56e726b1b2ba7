// Kept apart from the window tests: the format headers and the user-interface headers each declare
// a few names their own way.
#include "Main/FileFormats/Formats/FileFormatSettings.h"
#include "Main/FileFormats/Formats/FormatRegistry.h"
#include "Main/FileFormats/Formats/ImportDriver.h"

void ResetFileFormatsForTests()
{
    ClearFormatLists();
    BuildFileFormatRegistry();
    FileFormatSettings::Instance().Reset();
}
