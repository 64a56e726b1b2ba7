// libFuzzer entry over the import side of the trace and assembly formats: CAF and ACE files into
// contigs (with their gap columns removed), SCF chromatograms, MegaBACE and ContigExpress files,
// into project items. The first byte picks the reader, the rest is the file; what reads is written
// as FASTA with a quality file and read again. A CAF file with one long gap must not hang the
// import, which a target's time limit catches.
//
// Seeds: small files made by hand (corpus/assembly/small-*, ace-turned-clipped, caf-long-gap) and
// three real assemblies, each after its reader byte 0x01: real-ace-phrap, real-ace-consed and
// real-ace-cap3 are contig1.ace, consed_sample.ace and seq.cap.ace of Debian's
// python-biopython-doc (Tests/Ace), decompressed.
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    struct Reader {
        std::uint32_t type;
        const char* extension;
    };
    static constexpr Reader kReaders[] = {
        {FourCC("_CAF"), ".caf"}, {FourCC("_ACE"), ".ace"}, {FourCC(".scf"), ".scf"},
        {FourCC("ESD1"), ".esd"}, {FourCC(".cep"), ".cep"},
    };
    const Reader& reader = kReaders[data[0] % (sizeof kReaders / sizeof kReaders[0])];
    const std::string path = FormatFuzz::ScratchPath(reader.extension);
    FormatFuzz::WriteBytes(path, data + 1, size - 1);
    FormatFuzz::ReadWriteRead(path, reader.type, FourCC("PRSQ"), FourCC("PRSN"));
    std::remove(path.c_str());
    return 0;
}
