// libFuzzer entry over the readseq text reader (GenBank with its feature table, EMBL, GCG, NBRF,
// IG and the rest, chosen by the recognizer): what reads is written as GenBank, or EMBL when the
// first byte is odd, and read again.
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::uint32_t exportType = data[0] % 2 ? FourCC("EMBL") : FourCC("GNBK");
    const std::string path = FormatFuzz::ScratchPath(".txt");
    FormatFuzz::WriteBytes(path, data + 1, size - 1);
    FormatFuzz::ReadWriteRead(path, FourCC("RDSQ"), exportType, FourCC("RDSQ"));
    std::remove(path.c_str());
    return 0;
}
