// The values of the legacy preference record that the contig model reads: the three revert
// criteria, the contig name template, and whether fragments are named after their experimental
// data. Process-wide; the preference store sets them when it loads or the user changes them.
#pragma once

#include <cstdint>
#include <string>

struct LegacyPreferenceValues {
    std::uint8_t revertAmbiguityOnly = 0; // only ambiguity codes may be written by a re-call
    std::uint8_t revertMarkedBases = 0;   // bases already marked (bit 7) may be changed
    std::uint8_t revertNBases = 0;        // N bases may be changed
    std::string contigNameTemplate = "Contig[*]";
    bool nameFragmentsAfterData = false;
    std::uint8_t lowConfidence = 20;
    std::uint8_t highConfidence = 40;
    bool usePrimaryConfidences = true; // quality classes from the confidences, else the secondary ones
    std::int16_t aminoAcidNameStyle = 1; // 1 and 2 one-letter codes, anything else three-letter names
};

LegacyPreferenceValues& LegacyPreferenceRecord();
inline std::uint8_t GetRevertAmbiguityOnly() { return LegacyPreferenceRecord().revertAmbiguityOnly; }
inline std::uint8_t GetRevertMarkedBases() { return LegacyPreferenceRecord().revertMarkedBases; }
inline std::uint8_t GetRevertNBases() { return LegacyPreferenceRecord().revertNBases; }
inline std::uint8_t GetDefaultLowConfidence() { return LegacyPreferenceRecord().lowConfidence; }
inline std::uint8_t GetDefaultHighConfidence() { return LegacyPreferenceRecord().highConfidence; }
inline std::int16_t GetAminoAcidNameStyle() { return LegacyPreferenceRecord().aminoAcidNameStyle; }
