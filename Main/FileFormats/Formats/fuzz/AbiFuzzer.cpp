// libFuzzer entry over the ABI chromatogram import: arbitrary bytes are read into a fragment from
// memory. Bad input must end in a code, never in a crash or a read past a buffer; what imports must
// hold together: one stored peak per base, each inside the stored samples.
#include "Main/ContigModel/COriginalData.h"
#include "Main/ContigModel/CPersistentAlignmentData.h"
#include "Main/FileFormats/Exchange/AbiFile.h"
#include "Main/FileFormats/Formats/ABIFileFormat.h"
#include "Main/ProjectRecords/CDBOriginalData.h"

#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    auto fragment = HXCounted<CPersistentAlignmentData>::Adopt(CPersistentAlignmentData::NewForKind(nullptr, 3, false));
    Abi::MemorySource source(data, size);
    if (ParseABIFile(source, "fuzz.ab1", *fragment, {}) != 0)
        return 0;
    COriginalData* original = fragment->GetOriginalData();
    if (!original)
        std::abort();
    const std::int32_t samples = original->GetSamplesPerChannel();
    const std::int32_t bases = fragment->GetLength(true);
    if (samples > 0 && fragment->HasTracePositions())
        for (std::int32_t i = 0; i < bases; ++i)
            if (fragment->GetTracePositionAt(i, true) >= samples)
                std::abort();
    std::vector<std::uint16_t> channel(static_cast<std::size_t>(samples));
    for (std::int32_t c = 0; c < 4 && samples > 0; ++c)
        if (original->GetDBRecord()->ReadTrace(c, 0, samples, channel.data()) != samples)
            std::abort();
    return 0;
}
