// The criteria of multi-phase end trimming as they are stored under the preference key
// "MultiPhaseTrimEndsSettings": five phase records of 92 bytes (460 bytes), flags one byte and a
// zero pad byte, numbers 32-bit in native order, at the offsets the static_asserts pin.
#pragma once

#include <cstddef>
#include <cstdint>

inline constexpr const char kMultiPhaseTrimEndsSettingsKey[] = "MultiPhaseTrimEndsSettings";

#pragma pack(push, 2)
struct TrimEndsPhase {
    std::uint8_t enabled;
    std::uint8_t removePrimerBlobs;
    std::int32_t primerBlobBasesOffScale;
    std::uint8_t fivePrimeByAmbiguities;
    std::uint8_t pad1;
    std::int32_t fivePrimeAmbiguityBases;
    std::int32_t fivePrimeAmbiguityLimit;
    std::uint8_t fivePrimeByConfidence;
    std::uint8_t pad2;
    std::int32_t fivePrimeConfidenceBases;
    std::int32_t fivePrimeConfidenceLimit;
    std::int32_t fivePrimeConfidence;
    std::uint8_t fivePrimeKeepAtLeast;
    std::uint8_t pad3;
    std::int32_t fivePrimeKeepBases;
    std::uint8_t threePrimeAfterPeaks;
    std::uint8_t pad4;
    std::int32_t threePrimePeaksBeyondFirst;
    std::int32_t threePrimePeakPercent;
    std::uint8_t threePrimeAfterFivePrimeTrim;
    std::uint8_t pad5;
    std::int32_t threePrimeStartAfterTrim;
    std::int32_t threePrimeWindowBases;
    std::int32_t threePrimeWindowAmbiguities;
    std::uint8_t threePrimeByAmbiguities;
    std::uint8_t pad6;
    std::int32_t threePrimeAmbiguityBases;
    std::int32_t threePrimeAmbiguityLimit;
    std::uint8_t threePrimeByConfidence;
    std::uint8_t pad7;
    std::int32_t threePrimeConfidenceBases;
    std::int32_t threePrimeConfidenceLimit;
    std::int32_t threePrimeConfidence;
    std::uint8_t limitLength;
    std::uint8_t pad8;
    std::int32_t maximumLength;
    std::uint8_t removeEndAmbiguities;
    std::uint8_t pad9;
};
#pragma pack(pop)
static_assert(sizeof(TrimEndsPhase) == 92);
static_assert(offsetof(TrimEndsPhase, primerBlobBasesOffScale) == 2);
static_assert(offsetof(TrimEndsPhase, fivePrimeKeepAtLeast) == 30);
static_assert(offsetof(TrimEndsPhase, threePrimeAfterPeaks) == 36);
static_assert(offsetof(TrimEndsPhase, threePrimeAfterFivePrimeTrim) == 46);
static_assert(offsetof(TrimEndsPhase, threePrimeByAmbiguities) == 60);
static_assert(offsetof(TrimEndsPhase, threePrimeByConfidence) == 70);
static_assert(offsetof(TrimEndsPhase, limitLength) == 84);
static_assert(offsetof(TrimEndsPhase, removeEndAmbiguities) == 90);

struct MultiPhaseTrimEndsSettings {
    TrimEndsPhase phases[5];
};
static_assert(sizeof(MultiPhaseTrimEndsSettings) == 460);

// The phase-1 defaults, flags included.
void InitTrimEndsPhase(TrimEndsPhase* phase);
// Phase-1 defaults in all five; phases 2 to 5 then have every flag cleared.
void InitMultiPhaseTrimEndsSettings(MultiPhaseTrimEndsSettings* settings);

// The restriction enzyme manager's order: both records start with a NUL-terminated name, compared
// after lower-casing every character, as bytes.
bool NameLess(const char* a, const char* b);
