// The one-line description of a comparison restricted to the ranges of features, which variance
// tables, their exports and the variance and translation reports print: "Unfiltered", or
// "Filtered by" the feature's name, one or several features of a key, and the flanking bases.
// The comparison options keep these fields; this takes them as they are.
#pragma once

#include <cstdint>
#include <string>

struct FeatureFilterFields {
    bool filtered = false;
    // Several features of one key (an indexed group) rather than one feature.
    bool indexedGroup = false;
    // The chosen feature's name; empty when the range names none.
    std::string name;
    // The key's name; none (no key) reads "(null)".
    const char* keyName = nullptr;
    std::int32_t flankingBases = 0;
};

std::string FeatureFilterDescription(const FeatureFilterFields& fields);
