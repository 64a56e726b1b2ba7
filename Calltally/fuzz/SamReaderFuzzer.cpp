// libFuzzer entry point: arbitrary bytes as a SAM file through every pass of a windowed run of
// both tallies, then the consensus and "Inserts.txt" into memory. Failures must be exceptions
// with a message, never a crash, a hang or a read outside the input.
#include "Calltally/ConsensusTally.h"

#include <cstddef>
#include <cstdint>
#include <exception>
#include <sstream>
#include <string>

namespace {

template <class Tally>
void runWindowed(const std::string& sam)
{
    std::ostringstream progress, consensus, inserts;
    // 64 positions in windows of 7: ten passes, with insertions on every inner boundary possible.
    Tally tally(64, progress, 16);
    try {
        tally.writeHeader(consensus);
        while (!tally.windowIsEmpty()) {
            std::istringstream stream(sam);
            tally.readSam(stream);
            tally.writeWindow(consensus);
        }
        tally.writeHeader(consensus);
        tally.writeInserts(inserts);
    } catch (const std::exception& failure) {
        if (std::string(failure.what()).empty())
            __builtin_trap();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string sam(reinterpret_cast<const char*>(data), size);
    runWindowed<Calltally::PluralityTally>(sam);
    runWindowed<Calltally::InclusivityTally>(sam);
    return 0;
}
