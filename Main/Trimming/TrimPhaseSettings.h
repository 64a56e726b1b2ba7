// The settings of multi-phase end trimming: one phase of up to ten criteria, five phases to a set,
// and their stored form, 460 bytes under the preference "MultiPhaseTrimEndsSettings".
//
// Stored form of a phase (92 bytes): one-byte switches (0 off, anything else on), a zero pad byte
// after each switch that is followed by a number, and 32-bit signed numbers, little-endian, at
// 2-byte alignment. Phase n (1 to 5) starts at byte 92 * (n - 1). Reading starts from the defaults
// and copies the stored bytes over them, so a short value keeps the defaults of what it lacks; pad
// bytes are ignored when read and written as 0.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

struct TrimPhaseSettings {
    bool enabled = true;
    bool trimPrimerBlobs = false;
    std::int32_t offScaleRun = 3;
    bool trim5Ambiguous = true;
    std::int32_t window5Ambiguous = 25;
    std::int32_t maxAmbiguous5 = 3;
    bool trim5LowConfidence = true;
    std::int32_t window5Confidence = 25;
    std::int32_t maxLowConfidence5 = 3;
    std::int32_t confidenceThreshold5 = 25;
    bool trim5AtLeast = false;
    std::int32_t atLeast5 = 0;
    bool trim3Peaks = false;
    std::int32_t peakRun = 20;
    std::int32_t peakPercent = 25;
    bool trim3AmbiguousAfter5 = true;
    std::int32_t startAfter5 = 100;
    std::int32_t windowAfter5 = 25;
    std::int32_t maxAmbiguousAfter5 = 3;
    bool trim3Ambiguous = true;
    std::int32_t window3Ambiguous = 25;
    std::int32_t maxAmbiguous3 = 3;
    bool trim3LowConfidence = true;
    std::int32_t window3Confidence = 25;
    std::int32_t maxLowConfidence3 = 3;
    std::int32_t confidenceThreshold3 = 25;
    bool limitLength = false;
    std::int32_t maxLength = 0;
    bool trimAmbiguousEnds = true;

    bool operator==(const TrimPhaseSettings&) const = default;

    // Turns every criterion switch off (the numbers stay).
    void ClearCriteria();
};

constexpr std::size_t kTrimPhaseBytes = 92;
constexpr std::size_t kTrimPhaseCount = 5;
constexpr std::size_t kTrimPhaseSetBytes = kTrimPhaseBytes * kTrimPhaseCount;
inline constexpr const char kTrimPhaseSetKey[] = "MultiPhaseTrimEndsSettings";

struct TrimPhaseSet {
    std::array<TrimPhaseSettings, kTrimPhaseCount> phases;

    // Every phase with the defaults; phase 1 enabled, phases 2 to 5 off with every criterion off.
    TrimPhaseSet();
    bool operator==(const TrimPhaseSet&) const = default;

    // The 460 stored bytes.
    std::string ToBytes() const;
    // The defaults with the bytes copied over them (at most 460; extra bytes are ignored).
    static TrimPhaseSet FromBytes(std::string_view bytes);
};

// The phase set of the preferences, read each time so that a change counts at the next run.
TrimPhaseSet LoadTrimPhaseSet();
void SaveTrimPhaseSet(const TrimPhaseSet& set);
