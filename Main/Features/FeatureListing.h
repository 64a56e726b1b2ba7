// The rows of an item's feature listing and their texts: one row per feature that passes the
// list's filter, copied from the feature (drawing and copying never touch the features), the
// header's count, the style words, and the text the Copy command puts on the clipboard.
#pragma once

#include "Main/Features/CFeatureList.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct FeatureListingRow {
    std::string name;
    std::string key;
    std::uint8_t style = 0;
    std::string from; // the position text of the display start
    std::string to;   // and of the display end
    std::vector<std::pair<std::string, std::string>> qualifiers;
    bool complement = false;
    std::string location; // may hold several lines
    bool operator==(const FeatureListingRow&) const = default;
};

// In list order, the features that pass the list's filter.
std::vector<FeatureListingRow> BuildFeatureListingRows(CFeatureList& list);
// "1,204 features".
std::string FeatureCountText(std::size_t count);
// The row's markings joined by ", ": "Invert Case", "Underline", then "Complement", "Protein
// Translation" or "RNA"; empty for a style byte of 7 or less.
std::string ListingStyleText(std::uint8_t style);
// The selected rows (indices into rows, in row order) as the Copy command writes them.
std::string FeatureListingCopyText(const std::vector<FeatureListingRow>& rows, const std::vector<std::size_t>& selected);
// "Feature Listing - " and the item's name, at most 255 characters.
std::string FeatureListingTitle(const std::string& itemName);
