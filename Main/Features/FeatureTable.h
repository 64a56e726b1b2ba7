// Reading the feature tables of GenBank and EMBL entries: each feature's key, its location (as
// written and parsed into parts), and its qualifiers in file order.
//
// Lines: GenBank features follow "FEATURES" with the key in columns 6-21 and everything else
// from column 22; EMBL features are the "FT" lines laid out the same way. A location runs on
// over lines ending in a comma or with brackets still open. A qualifier is "/name", "/name=" or
// "/name=value"; a quoted value runs on until a line ends with a quote, the enclosing quotes go
// and a doubled quote reads as one. Continuation lines join with a blank, except in /translation,
// whose letters run on without any.
//
// Locations: single bases, ranges with < and > ends, "n^m" sites, one-of(...) and (n.m) ends,
// complement, join, order and bond, nested, and parts on other entries ("X00001.1:5..10", kept as
// remote parts). A range that runs past the end of a circular entry is split at its origin.
// Parts are 0-based, end exclusive, in the order the location reads them (a complemented group's
// parts reversed), as other tools list them.
//
// Outside input is bounded and checked: a location of more than 100,000 characters (so at most
// 50,000 parts), nested more than 64 deep, a number beyond 2^31 - 1, and any local part
// outside the entry's bases are refused; the entry keeps the feature with a message saying why,
// so nothing is silently placed elsewhere. Not supported: the old "n.m" single-base form and
// gap() locations (both refused with a message).
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

struct FeatureLocationPart {
    std::int64_t start = 0; // 0-based
    std::int64_t end = 0;   // exclusive
    bool reverse = false;
    bool fuzzyStart = false;
    bool fuzzyEnd = false;
    std::string remote; // the other entry's accession, empty for this entry
    bool operator==(const FeatureLocationPart&) const = default;
};

struct FeatureLocation {
    // "join", "order" or "bond" for a location of several parts; empty otherwise.
    std::string groupOperator;
    std::vector<FeatureLocationPart> parts;
    bool IsReverse() const;
    // The first and last local base (0-based, inclusive) over all local parts; false when none.
    bool LocalExtent(std::int64_t& first, std::int64_t& last) const;
};

class FeatureLocationError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Parses a location for an entry of `length` bases; FeatureLocationError says what is wrong.
FeatureLocation ParseFeatureLocation(const std::string& text, std::int64_t length, bool circular);

struct FeatureTableEntry {
    std::string key;
    std::string locationText;
    FeatureLocation location;
    std::vector<std::pair<std::string, std::string>> qualifiers;
    // Why the location was refused (then `location` is empty); empty for a sound feature.
    std::string problem;
};

struct FeatureTableRecord {
    std::string name;
    std::int64_t length = 0; // the bases after ORIGIN or SQ
    bool circular = false;
    std::vector<FeatureTableEntry> features;
};

enum class FeatureTableFormat { kGenBank, kEmbl };

// Every entry of the text. Never throws for bad input: refused locations carry their message.
std::vector<FeatureTableRecord> ReadFeatureTables(const std::string& text, FeatureTableFormat format);
