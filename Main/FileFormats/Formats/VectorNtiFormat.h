// Vector NTI molecule files (".ma4"): the line reader that fills one record per "212" line with its
// name, bases, comment, topology, exclusion flag and feature blocks ("45" ... "50"), and the feature
// key names of the numeric codes that Vector NTI and ContigExpress files store.
#pragma once

#include "Main/FileFormats/Formats/FeatureImport.h"

#include <cstdint>
#include <string>
#include <vector>

// The GenBank feature key of a Vector NTI key code; "Unknown" for a code without one.
std::string VectorNtiFeatureKeyName(std::uint32_t code);

struct VectorNtiFeature {
    std::vector<std::string> qualifiers;
    std::string name;
    std::string key;
    std::string location;
    std::int32_t complement = 0;
    std::int32_t start = 0;
    std::int32_t end = 0;

    // Cuts text at every '|' and appends the non-empty pieces.
    void AppendQualifiers(const std::string& text);
    void Reset();
    // "complement(" start [".." end] ")" from the strand and the ends.
    std::string BuildLocation() const;
};

struct VectorNtiSequenceRecord {
    std::string sequence;
    std::string name;
    std::int32_t value33 = 0;
    std::string comment;
    std::int32_t linear = 1;
    bool excludeFromImport = false;
    std::vector<VectorNtiFeature> features;
    bool reverseComplementMark = false;
};

// Appends one record per "212" line; unrecognised lines are skipped, a NUL ends the text.
void ParseVectorNtiText(const char* text, std::vector<VectorNtiSequenceRecord>& records);
std::vector<FeatureImportRecord> MakeFeatureImportRecords(const std::string& itemName,
                                                          const std::vector<VectorNtiFeature>& features);
