// The text pieces of the population report's group tables: each group of samples that share one
// set of variants, its frequency among the participating samples (computed in single precision,
// which decides the last printed digit), and the title, frequency, variants and samples cells.
// Texts are plain; the report escapes them for HTML.
//
// The population model itself belongs to the variance reports, which do not exist yet: the group
// and variant types here are the least the report's tables read.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct CDifference {
    std::int32_t position = 0;
    char base = 'N';
};
// The variant's position, a blank and its base letter.
std::string FormatVariantText(const CDifference& variant);

struct PopulationGroup {
    std::vector<std::string> sampleNames;
    std::vector<CDifference> variants;
};

struct PopulationGroupEntry {
    const PopulationGroup* group = nullptr;
    float frequency = 0;
};

std::vector<PopulationGroupEntry> BuildPopulationGroupEntries(const std::vector<const PopulationGroup*>& groups,
                                                              std::int32_t participatingSamples);
std::string PopulationGroupTitle(const PopulationGroupEntry& entry);
std::string PopulationGroupFrequencyText(const PopulationGroupEntry& entry);
std::string PopulationGroupVariantsText(const PopulationGroupEntry& entry);
std::string PopulationGroupSamplesText(const PopulationGroupEntry& entry);
