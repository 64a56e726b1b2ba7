// libFuzzer entry over the SCF reader: arbitrary bytes are read, and what reads is written in both
// versions and read again, which must give the same letters, peaks and samples.
#include "Main/FileFormats/Exchange/ScfFile.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Scf::Chromatogram chromatogram;
    if (Scf::Read(data, size, Scf::kAll, chromatogram) != 0)
        return 0;
    (void)Scf::ParseComments(chromatogram.commentBlock);
    for (int version : {2, 3}) {
        std::vector<std::uint8_t> bytes;
        if (Scf::Write(chromatogram, version, bytes) != 0)
            std::abort();
        Scf::Chromatogram back;
        if (Scf::Read(bytes.data(), bytes.size(), Scf::kAll, back) != 0 || back.letters != chromatogram.letters ||
            back.peaks != chromatogram.peaks || back.channels != chromatogram.channels)
            std::abort();
    }
    return 0;
}
