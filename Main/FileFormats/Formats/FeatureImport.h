// One feature as a text format carries it (FeatureImportRecord), the text form of base range lists
// (FormatPositionRangesText) and the feature import log of the user notification window.
//
// Locations are kept as read: complement(...) sets the complement flag, join(...) or order(...) is
// split at every ',' (empty pieces kept), anything else is one range text. Ranges that are not
// simple are recognised when the records become project features.
#pragma once

#include "Main/ContigModel/Positions/CPosition.h"

#include <string>
#include <utility>
#include <vector>

struct FeatureImportRecord {
    std::string itemName;
    std::string key;
    std::vector<std::string> ranges;
    bool complement = false;
    std::vector<std::pair<std::string, std::string>> qualifiers;
    std::string location;

    void SetLocation(const std::string& text);
    void AddQualifier(const std::string& name, const std::string& value) { qualifiers.emplace_back(name, value); }
    bool operator==(const FeatureImportRecord&) const = default;
};

// Adds a qualifier given as "/name=value" (quotes around the value dropped, doubled quotes inside
// read as one); "/name" alone gives an empty value.
void AddQualifierText(FeatureImportRecord& record, const std::string& text);

struct ImportedPositionRange {
    CPosition start;
    CPosition end;
};

struct BaseRangeList {
    std::vector<ImportedPositionRange> ranges;
    bool reversed = false;
};

// Style 0: "12..345 400..410"; style 1: "12 to 345, 400 to 410". A one-base range is its position;
// an empty list "Empty Range"; a reversed list is written last range first, each end first.
std::string FormatPositionRangesText(const BaseRangeList& list, int style, bool thousands);
void ReverseRangeListOrder(BaseRangeList& list);

struct Segment {
    std::int32_t first;
    std::int32_t last;
    bool operator==(const Segment&) const = default;
};
// Joins neighbouring segments (one's first is the previous one's last + 1).
void MergeAdjacentSegments(std::vector<Segment>& segments);

// The records of one item that could not be placed whole, and the features made under the default
// (unrecognised) key, as the log reports them.
struct FeatureImportProblems {
    std::vector<FeatureImportRecord> complexRanges;
    std::vector<std::pair<std::string, BaseRangeList>> unrecognisedKeys; // feature name, its range
};

// Writes the problems, if any, to the user notification window under the file and item headings
// (each heading once, written unless the caller already has).
void LogFeatureImportProblems(const std::string& fileName, const std::string& itemName,
                              const FeatureImportProblems& problems, bool fileHeadingWritten,
                              bool itemHeadingWritten);
