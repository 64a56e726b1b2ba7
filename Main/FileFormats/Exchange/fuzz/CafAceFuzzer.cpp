// libFuzzer entry over the CAF and ACE reader: arbitrary text is parsed in both modes, and every
// record and child is walked.
#include "Main/FileFormats/Exchange/CafAceReader.h"

#include <cstdlib>

namespace {

std::size_t Walk(const CafSequence& record, int depth)
{
    if (depth > 100000)
        std::abort(); // a cycle
    std::size_t total = record.Bases().size() + record.Qualities().size() + record.Segments().size();
    for (const CafSequence* child : record.Children())
        total += Walk(*child, depth + 1);
    return total;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string_view text(reinterpret_cast<const char*>(data), size);
    for (bool caf : {true, false}) {
        auto assembly = ParseCafText(text, caf);
        for (const CafSequence* record : assembly->TopLevel())
            (void)Walk(*record, 0);
    }
    return 0;
}
