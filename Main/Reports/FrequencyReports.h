// The two frequency reports of the selected items: the base frequency report (per item, a header
// and tables of nucleotide, dinucleotide and trinucleotide counts with percentages) and the
// frequency histogram report (per item the five single-base counts, as a payload the viewer draws
// as a column chart). Both are report XML files in the temporary folder (ReportXml.h).
//
// Counted bases are an item's kept bases as stored, gaps removed first (so the bases on the two
// sides of a gap are neighbours); nothing is complemented. A pair or triplet holding an ambiguity
// code is not counted, but counting slides over it.
//
// Limits: the base frequency report takes the first 500 items (with an alert when there are more),
// the histogram the first 10 (without one). An empty list gives a report with no item section.
#pragma once

#include "Main/Assembly/BaseComposition.h"
#include "Main/Reports/ReportProjectName.h"
#include "Main/UIExtensions/Path.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>

class CAlignmentList;
class CPersistentAlignment;

inline constexpr std::int32_t kBaseFrequencyReportLimit = 500;
inline constexpr std::int32_t kFrequencyHistogramLimit = 10;

struct ItemBaseFrequencies {
    std::string name;
    BaseComposition counts;
};

struct ItemBaseCounts {
    std::string name;
    std::array<std::uint32_t, 5> counts{}; // A, C, G, T, Ambiguity
};

ItemBaseFrequencies ComputeItemBaseFrequencies(const CPersistentAlignment& item);
ItemBaseCounts ComputeItemBaseCounts(const CPersistentAlignment& item);

// The histogram payload before escaping: " <count>" then per entry " <name length> <name> A C G T
// Ambiguity"; lengths count the name's bytes.
std::string FrequencyHistogramPayload(const std::vector<ItemBaseCounts>& entries);

// Each writes its report, stores the path into out before anything is counted, and returns it.
// A file that cannot be written leaves no file (and no partial one) under the path; the path is
// still returned. A temporary folder that is not a directory raises the file system error.
Path WriteBaseFrequencyReport(Path& out, const CAlignmentList& items);
Path WriteFrequencyHistogramReport(Path& out, const CAlignmentList& items);
