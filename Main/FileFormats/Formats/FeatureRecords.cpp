// Feature import records to features.
#include "Main/FileFormats/Formats/FeatureRecords.h"

#include "Main/ContigModel/CPersistentAlignmentData.h"
#include "Main/Features/CFeatureList.h"
#include "Main/Features/CFeatureManager.h"
#include "Main/ObjectStore/CException.h"

#include <cstdio>
#include <cstdlib>

// Turns the records a text format has read into feature values and then into features on an item.
// CreateFeaturesFromRecords tests each range with HasComplexRange and ReadRange: a range that
// passes both becomes one ImportedFeature, and a record with a range that fails goes to the list
// for the import log. AttachImportedFeatures hands the values one by one to AddImportedFeature,
// which stores them and picks name and style. AddFeaturesFromRecords runs both steps in a row; a
// caller that must move the features runs them itself and changes the values in between.
bool HasComplexRange(const std::string& rangeText)
{
    return rangeText.find_first_of(":(^<>") != std::string::npos;
}

namespace {

// The 1-based numbers of a simple range text; false when they cannot be read (then the record is
// listed with the complex ones rather than placed somewhere undetermined).
bool ReadRange(const std::string& text, long& first, long& second)
{
    const char* p = text.c_str();
    char* end = nullptr;
    first = std::strtol(p, &end, 10);
    // strtol leaves end at p when it finds no number, so an empty piece kept from a join(...) is
    // refused here.
    if (end == p)
        return false;
    const std::size_t dots = text.find("..");
    if (dots == std::string::npos) {
        second = first;
        return true;
    }
    // In "12..345" the dots stand at index 2, so reading goes on at index 4 and gives 345; "12.."
    // has nothing there and is refused.
    const char* q = text.c_str() + dots + 2;
    second = std::strtol(q, &end, 10);
    return end != q;
}

std::string PartSuffix(std::int32_t part)
{
    char suffix[32];
    // The remainder holds the number to two digits: part 7 gives " [07]", part 112 gives " [12]".
    std::snprintf(suffix, sizeof suffix, " [%02u]", unsigned(part % 100));
    return suffix;
}

} // namespace

FeatureImportResult CreateFeaturesFromRecords(const std::vector<FeatureImportRecord>& records)
{
    FeatureImportResult result;
    for (const FeatureImportRecord& record : records) {
        const std::size_t n = record.ranges.size();
        bool listed = false;
        for (std::size_t i = 1; i <= n; ++i) {
            const std::string& text = record.ranges[i - 1];
            long first = 0, second = 0;
            if (HasComplexRange(text) || !ReadRange(text, first, second)) {
                // A record is listed once however many of its ranges fail, and its other ranges
                // still become features.
                if (!listed)
                    result.complexRecords.push_back(record);
                listed = true;
                continue;
            }
            // With three ranges on the reverse strand i = 1, 2, 3 gives parts 3, 2, 1. The number
            // follows the place in the record, so a range that was skipped leaves a gap in the
            // numbering. A single range gets 0, which means no suffix.
            const std::size_t part = n < 2 ? 0 : (record.complement ? n + 1 - i : i);
            ImportedFeature feature;
            feature.key = record.key;
            feature.name = record.key;
            feature.part = std::int32_t(part);
            if (part > 0)
                feature.name += PartSuffix(std::int32_t(part));
            // Both ends stay inclusive: 12..345 is stored as 11 and 344.
            feature.start = std::int32_t(first - 1);
            feature.end = std::int32_t(second - 1);
            feature.complement = record.complement;
            feature.qualifiers = record.qualifiers;
            feature.genbankRange = record.location;
            result.createdFeatures.push_back(std::move(feature));
        }
    }
    return result;
}

FeatureImportProblems ProblemsOf(const FeatureImportResult& result)
{
    FeatureImportProblems problems;
    problems.complexRanges = result.complexRecords;
    return problems;
}

void AddImportedFeature(CPersistentAlignmentData& item, const ImportedFeature& imported)
{
    CFeatureList* list = item.GetFeatureList();
    if (!list)
        throw CException(-108);
    HXCounted<CFeature> feature = list->NewFeature();
    feature->SetName(imported.name);
    feature->SetKeyByName(imported.key);
    feature->SetStart(imported.start, true);
    feature->SetEnd(imported.end, true);
    feature->SetComplement(imported.complement);
    feature->SetQualifiers(imported.qualifiers);
    feature->SetLocationText(imported.genbankRange);
    // What was set above holds in either case; the manager's instance is asked for only after
    // Available() has said yes.
    if (!list->GetDatabase() || !CFeatureManager::Available()) {
        // Outside a project (a file read for a dump or a conversion), or in a process without
        // preferences, there are no key styles to take: the feature is shown under its key.
        feature->SetShown(true);
        return;
    }
    const CFeatureManager& keys = CFeatureManager::Instance();
    const std::string suffix = imported.part > 0 ? PartSuffix(imported.part) : std::string();
    // Key "exon" with part 2 matches the name "exon [02]"; a name the format chose itself does not
    // match and takes the other branch.
    if (imported.name == imported.key + suffix) {
        // Named by the format only after its key: the key's template names it, a label first.
        feature->SetName(imported.key);
        keys.AssignKeyByName(*feature, imported.key);
        // The suffix goes on last, because assigning the key may have replaced the whole name.
        if (!suffix.empty())
            feature->SetName(feature->GetName() + suffix);
    } else {
        keys.ApplyDefaultStyle(*feature, keys.FindKey(imported.key), false, true, true);
    }
}

void AttachImportedFeatures(CPersistentAlignmentData& item, const std::vector<ImportedFeature>& features)
{
    for (const ImportedFeature& feature : features)
        AddImportedFeature(item, feature);
}

FeatureImportResult AddFeaturesFromRecords(CPersistentAlignmentData& item, const std::vector<FeatureImportRecord>& records)
{
    FeatureImportResult result = CreateFeaturesFromRecords(records);
    AttachImportedFeatures(item, result.createdFeatures);
    return result;
}
