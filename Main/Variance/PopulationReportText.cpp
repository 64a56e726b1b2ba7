/*
 * Builds the plain text for the cells of a group table, starting from entries that pair each group
 * with its percentage. The entries point to the caller's groups, which must stay alive as long as
 * the entries are used.
 */
#include "Main/Variance/PopulationReportText.h"

#include "Main/ContigModel/CAmbiguityMgr.h"

#include <cstdio>

std::string FormatVariantText(const CDifference& variant)
{
    const char letter = char(CAmbiguityMgr::Instance()->GetLetterForCode(variant.GetSequenceBase(), true));
    // PopulationGroups also compares samples by this text, so a change to its format can change
    // which samples are grouped together.
    return FormatBasePosition(variant.GetPosition(), false) + " " + std::string(1, letter);
}

std::vector<PopulationGroupEntry> BuildPopulationGroupEntries(const std::vector<const PopulationGroup*>& groups,
                                                              std::int32_t participatingSamples)
{
    std::vector<PopulationGroupEntry> entries;
    const float total = static_cast<float>(participatingSamples);
    // With no groups the loop does not run, so a participating count of 0 leads to no division in
    // that case. One sample of three gives about 33.33.
    for (const PopulationGroup* group : groups) {
        // Each step rounded to single precision: divide first, multiply second.
        const float share = static_cast<float>(group->sampleNames.size()) / total;
        const float frequency = share * 100.0f;
        entries.push_back({group, frequency});
    }
    return entries;
}

std::string PopulationGroupTitle(const PopulationGroupEntry& entry)
{
    return entry.group->sampleNames.front() + " - Like";
}

std::string PopulationGroupFrequencyText(const PopulationGroupEntry& entry)
{
    char text[64];
    // Even the largest float, with 39 digits before the point, fits the buffer. The caller adds
    // the percent sign.
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(entry.frequency));
    return text;
}

std::string PopulationGroupVariantsText(const PopulationGroupEntry& entry)
{
    const std::vector<const CDifference*>& variants = entry.group->variants;
    // Has to come first, because front() below needs at least one variant.
    if (variants.empty())
        return "No Variants";
    std::string text = FormatVariantText(*variants.front());
    for (std::size_t i = 1; i < variants.size(); ++i)
        text += ", " + FormatVariantText(*variants[i]);
    return text;
}

std::string PopulationGroupSamplesText(const PopulationGroupEntry& entry)
{
    const std::vector<std::string>& names = entry.group->sampleNames;
    // Needs at least one name in the group, as there is no text for an empty list.
    std::string text = names.front();
    for (std::size_t i = 1; i < names.size(); ++i)
        text += ", " + names[i];
    return text;
}
