// libFuzzer target over the result XML readers: BLAST XML and Primer-BLAST result XML. Every input
// must end in a list of valid ranges (possibly empty) without a crash or an escaping exception.
#include "DeroraraduvGUI/Searches/SchematicXmlHandlers.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    for (const auto& hit : blastHitsOfXml(text)) {
        if (!hit->isValid() || hit->start() > hit->end())
            __builtin_trap();
    }
    for (const auto& pair : primerPairsOfXml(text)) {
        if (!pair->isValid())
            __builtin_trap();
    }
    return 0;
}
