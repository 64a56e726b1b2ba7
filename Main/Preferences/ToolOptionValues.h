// The choices of the outside tools that the preferences keep, one plain record per tool, as the
// preference table reads them from their keys and stores them back. The option records of the
// tool front ends are built from these and saved through them; what each code means on a tool's
// command line is the front ends' affair. A record made without a table holds the built-in
// defaults and the sample data as its input folder (the report and variant-calling folders stay
// empty: their fallbacks belong to the table).
#pragma once

#include "Main/UIExtensions/Path.h"

#include <cstdint>
#include <string>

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

// Cufflinks and Cuffquant keep only the library type, which Cuffdiff and Cuffnorm share.
struct CufflinksOptionValues {
    Path inputFolder;
    std::int32_t libraryType = 0;
};

// The fraction is kept as the text typed: an empty one is a choice of its own.
struct CuffmergeOptionValues {
    Path inputFolder;
    std::string minimumIsoformFraction = "0.05";
};

struct CuffdiffOptionValues {
    Path inputFolder;
    bool treatAsTimeSeries = false;
    std::int32_t libraryType = 0;
    std::int32_t dispersionMethod = 0;
    std::int32_t normalizationMethod = 0;
};

struct CuffnormOptionValues {
    Path inputFolder;
    std::int32_t libraryType = 0;
    std::int32_t normalizationMethod = 0;
};

struct FastQcOptionValues {
    Path inputFolder;
    Path reportFolder;
    bool viewResultsNow = true;
};

// The depths are kept as the text typed. The folder is the one the dialog's choosers last used;
// the record has no input folder of its own.
struct VariantCallingOptionValues {
    Path folder;
    std::string minimumReadDepth = "2";
    std::string maximumReadDepth = "100";
    std::string minimumAlternateBases = "2";
};
