// The choices of the read-mapping and assembly tools that the preferences keep, one plain record
// per tool, as the preference table reads them from their keys and stores them back. The option
// records of the tool front ends are built from these and saved through them; what each code
// means on a tool's command line is the front ends' affair. A record made without a table holds
// the built-in defaults and the sample data as its input folder.
#pragma once

#include "Main/UIExtensions/Path.h"

#include <cstdint>

struct GsnapOptionValues {
    Path inputFolder;
    std::int32_t viewer = 1;
    std::int32_t qualityEncoding = 2;
    std::int32_t analysisType = 0;
    std::int32_t unalignedReadsOption = 0;
    std::int32_t insertThreshold = 10;
};

struct BwaMemOptionValues {
    Path inputFolder;
    std::int32_t matchScore = 1;
    std::int32_t mismatchPenalty = 4;
    std::int32_t gapOpenPenalty = 6;
    std::int32_t gapExtensionPenalty = 1;
    std::int32_t insertThreshold = 10;
    std::int32_t viewer = 1;
};

struct MaqOptionValues {
    Path inputFolder;
    std::int32_t viewer = 1;
    std::int32_t analysisType = 0;
};

struct VelvetOptionValues {
    Path inputFolder;
    std::int32_t hashLength = 35;
    bool strandSpecific = false;
    std::int32_t viewer = 1;
};
