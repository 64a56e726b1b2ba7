// libFuzzer entry over the readers of single-sequence and library files of older programs: Vector
// NTI, Strider DNA and DGN, UW project lists, GeneJockey, Genentech, GeneWorks and MacVector files,
// unknown text, the automatic choice (where the Genentech content test decides), and the CODATA
// library index. The first byte picks the reader, the rest is the file; what reads is written as
// FASTA with a quality file and read again.
#include "FuzzSupport.h"

#include "Main/FileFormats/Formats/CodataFile.h"

namespace {

void WalkCodataLibrary(const std::string& path)
{
    CCodataFile library(path);
    if (!library.BuildIndex())
        return;
    for (std::int32_t index = 0; index <= library.GetEntryCount() + 1; ++index) {
        std::string name;
        (void)library.GetEntryName(index, name);
        if (const std::optional<std::string> entry = library.LoadEntry(index)) {
            (void)library.ExtractSequence(*entry);
            (void)library.ExtractPolylinker(*entry);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    // The file's name ends as each reader's files do, so that recognition by name is fuzzed too.
    struct Reader {
        std::uint32_t type;
        const char* extension;
    };
    static constexpr Reader kReaders[] = {
        {FourCC("VNTI"), ".ma4"}, {FourCC("xDNA"), ".dna"}, {FourCC("xDGN"), ".dgn"}, {FourCC("UWPR"), ".fil"},
        {FourCC("SEQ_"), ".seq"}, {FourCC("GTCH"), ".txt"}, {FourCC("DNA "), ".gw"},  {FourCC("NUCL"), ".mcv"},
        {FourCC("!FMT"), ".txt"}, {0, ".txt"},                {FourCC("STRD"), ".txt"}, {0, ".cod"},
    };
    constexpr std::size_t kReaderCount = sizeof kReaders / sizeof kReaders[0];
    const std::size_t choice = data[0] % kReaderCount;
    const std::string path = FormatFuzz::ScratchPath(kReaders[choice].extension);
    FormatFuzz::WriteBytes(path, data + 1, size - 1);
    if (choice == kReaderCount - 1) {
        try {
            WalkCodataLibrary(path);
        } catch (const std::exception&) {
        }
    } else {
        FormatFuzz::ReadWriteRead(path, kReaders[choice].type, FourCC("PRSQ"), FourCC("PRSN"));
    }
    std::remove(path.c_str());
    return 0;
}
