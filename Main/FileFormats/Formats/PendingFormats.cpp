// Factories of the formats whose readers and writers are not in this build yet: they register with
// their answers and refuse to read or write with a message. A format that lands defines its factory
// beside its class and leaves this list.
#include "Main/FileFormats/Formats/FormatFactories.h"

#define RW_PENDING_FORMAT(name) \
    RW_FORMAT_FACTORY(name) { return std::make_unique<CPendingFileFormat>(answers); }

RW_PENDING_FORMAT(ProjectFileFormat)
// Formats of this half that follow in later commits.
