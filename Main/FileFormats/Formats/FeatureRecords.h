// Feature import records to project features: one feature per simple range, numbered " [01]" ...
// when a record has several ranges (from the far end on the reverse strand); records with a range
// that cannot be placed (holding ':', '(', '^', '<' or '>') are listed for the import log.
//
// The features are made as values first (a format may still move them, as ContigExpress does
// along its edit history), then put on the item with AttachImportedFeatures.
#pragma once

#include "Main/FileFormats/Formats/FeatureImport.h"

#include <string>
#include <utility>
#include <vector>

struct ImportedFeature {
    std::string key;
    std::string name; // the key, with " [nn]" for a part
    std::int32_t part = 0; // the part's number when a record has several ranges, else 0
    std::int32_t start = 0; // 0-based
    std::int32_t end = 0;
    bool complement = false;
    std::vector<std::pair<std::string, std::string>> qualifiers;
    std::string genbankRange; // the record's whole location
    bool operator==(const ImportedFeature&) const = default;
};

struct FeatureImportResult {
    std::vector<ImportedFeature> createdFeatures;
    std::vector<FeatureImportRecord> complexRecords;
    std::int32_t count = 0;
};

class CPersistentAlignmentData;

bool HasComplexRange(const std::string& rangeText);
FeatureImportResult CreateFeaturesFromRecords(const std::vector<FeatureImportRecord>& records);
// The problems of a result as the import log reports them.
FeatureImportProblems ProblemsOf(const FeatureImportResult& result);

// Puts one feature on the item's feature list: keyed by its key's name, styled as the key's
// default style says, its ends as stored (untrimmed) indices, its strand, qualifiers and the
// record's whole location text. A feature that carries only its key for a name is named from the
// key's template (with the part's " [nn]"); another name is kept.
void AddImportedFeature(CPersistentAlignmentData& item, const ImportedFeature& feature);
void AttachImportedFeatures(CPersistentAlignmentData& item, const std::vector<ImportedFeature>& features);
// The records' features made and put on the item, in record order; the result for the import log.
FeatureImportResult AddFeaturesFromRecords(CPersistentAlignmentData& item, const std::vector<FeatureImportRecord>& records);
