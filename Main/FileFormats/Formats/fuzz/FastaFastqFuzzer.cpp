// libFuzzer entry over the FASTA, FASTA-with-qualities, aligned FASTA, PHD and FASTQ readers: the
// first byte picks the reader, the rest is the file; what reads is written as FASTA with a quality
// file and read again.
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    static constexpr std::uint32_t kTypes[] = {FourCC("PRSN"), FourCC("fast"), FourCC(".afa"), FourCC("_PHD")};
    const std::uint32_t type = kTypes[data[0] % 4];
    const std::string path = FormatFuzz::ScratchPath(".seq");
    FormatFuzz::WriteBytes(path, data + 1, size - 1);
    FormatFuzz::ReadWriteRead(path, type, FourCC("PRSQ"), FourCC("PRSN"));
    std::remove(path.c_str());
    return 0;
}
