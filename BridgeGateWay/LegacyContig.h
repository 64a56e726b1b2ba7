// Rebuilding one of Readweaver's contigs (single-byte legacy bases) inside the library, so that
// the shared model's evidence-based end trimming can trim it, and the trim limits that the library
// reads from Readweaver's preference domain.
//
// Legacy base byte: bits 0-3 the base code, bit 4 the gap flag (set exactly when the code is 0),
// bit 7 edited; bits 5 and 6 are dropped. Confidence 255 means none.
#pragma once

#include "Model/BaseContainer.h"

#include <string>

namespace LegacyBases {

// The container of n bases from the legacy arrays: confidences and peak indices are used only
// when their counts equal n (see the order of choice in the .cpp). Reports "Invalid Base:
// inconsistent gap definition" for a gap flag that disagrees with its code, and "Inconsistent
// strandedness" when the peaks show the other strand than sequencedStrand.
HXModel::BaseContainer makeFromLegacy(unsigned char const* basesBegin, unsigned char const* basesEnd,
    unsigned char const* confidencesBegin, unsigned char const* confidencesEnd, unsigned short const* peaksBegin,
    unsigned short const* peaksEnd, bool sequencedStrand);

} // namespace LegacyBases

// The trim limits; an unreadable value is replaced by its default in the preference domain.
class ApplicationPreferences {
public:
    int trim5primeMax() const;
    int trim3primeMax() const;
    bool trimIsStrandSensitive() const;

    static std::string defaultStringEvidenceBasedEndsTrim5primeMax() { return "50"; }
    static int defaultEvidenceBasedEndsTrim5primeMax() { return 50; }
    static std::string defaultStringEvidenceBasedEndsTrim3primeMax() { return "50"; }
    static int defaultEvidenceBasedEndsTrim3primeMax() { return 50; }
    static std::string defaultStringEvidenceBasedEndsTrimIsStrandSensitive() { return "0"; }
    static bool defaultEvidenceBasedEndsTrimIsStrandSensitive() { return false; }
};
