// The text pieces of the population report's group tables: each group of samples that share one
// set of variants, its frequency among the participating samples (computed in single precision,
// which decides the last printed digit), and the title, frequency, variants and samples cells.
// Texts are plain; the report escapes them for HTML.
#pragma once

#include "Main/Variance/CDifference.h"

#include <cstdint>
#include <string>
#include <vector>

// The variant's position (without thousands separators, "n" or "n.m"), a blank and the upper-case
// letter of the sample's base.
std::string FormatVariantText(const CDifference& variant);

// The variants are the comparison's differences of the group's representative sample, in table
// order; the comparison owns them.
struct PopulationGroup {
    std::vector<std::string> sampleNames;
    std::vector<const CDifference*> variants;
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
