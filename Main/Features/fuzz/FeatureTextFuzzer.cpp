// Arbitrary bytes through the readers of outside text this folder holds: GenBank and EMBL
// feature tables (first byte even or odd), locations, motif definition texts, and key and style
// records. Bad input must end in a refusal or a parse error, never a crash, a hang or an
// out-of-bounds access; every placed part lies within its entry and no motif pattern is longer
// than its slot.
#include "Main/Features/CDisplayStyle.h"
#include "Main/Features/CFeatureKey.h"
#include "Main/Features/FeatureTable.h"
#include "Main/Features/MotifDefinitions.h"
#include "Main/Features/MotifSearch.h"

#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    const FeatureTableFormat format = data[0] & 1 ? FeatureTableFormat::kEmbl : FeatureTableFormat::kGenBank;
    for (const FeatureTableRecord& record : ReadFeatureTables(text, format))
        for (const FeatureTableEntry& feature : record.features)
            for (const FeatureLocationPart& part : feature.location.parts)
                if (part.remote.empty() && (part.start < 0 || part.end > record.length || part.start > part.end))
                    std::abort();
    try {
        (void)ParseFeatureLocation(text, 1000, data[0] & 2);
    } catch (const FeatureLocationError&) {
    }
    try {
        const MotifDefinitionRecord record = ParseMotifDefinitions(text);
        const std::string again = FormatMotifDefinitions(record);
        const MotifDefinitionRecord reread = ParseMotifDefinitions(again);
        std::uint8_t marks[64] = {};
        std::uint8_t run[64];
        for (std::size_t i = 0; i < sizeof run; ++i)
            run[i] = i + 1 < size ? data[i + 1] : 15;
        MarkMotifAttributes(reread, run, marks, 64);
        for (std::int32_t entry = 0; entry < kMotifEntryCount; ++entry)
            if (record.GetLength(entry) > kMotifMaxBases || reread.GetLength(entry) != record.GetLength(entry))
                std::abort();
    } catch (const std::exception&) {
    }
    std::istringstream records(text);
    try {
        while (records) {
            CFeatureKey key(records);
            CDisplayStyle style(records);
        }
    } catch (const FeatureRecordParseError&) {
    }
    return 0;
}
