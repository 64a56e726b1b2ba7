// The stored form of the trim phases, packed and unpacked field by field so that the bytes do not
// depend on the compiler's layout or the host's byte order.
#include "Main/Trimming/TrimPhaseSettings.h"

#include "Main/Preferences/CentralizedPreferenceManager.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// Where each field of a phase lives in its 92 bytes: a switch is one byte, a number four.
struct FieldPlace {
    // Bytes from the start of the phase's own block. Numbers sit at offsets such as 2 or 18, which
    // are not multiples of four, so they are moved byte by byte and not through an int pointer.
    std::size_t offset;
    // Exactly one of the two member pointers is set in each entry. Both loops test flag first and
    // take a null flag to mean that number is valid.
    bool TrimPhaseSettings::*flag;
    std::int32_t TrimPhaseSettings::*number;
};

// ToBytes and FromBytes both walk this one table, so they cannot disagree about a place. Moving an
// offset makes values that are already stored read back into the wrong fields.
const std::vector<FieldPlace>& Places()
{
    using S = TrimPhaseSettings;
    static const std::vector<FieldPlace> places = {
        {0, &S::enabled, nullptr},
        {1, &S::trimPrimerBlobs, nullptr},
        {2, nullptr, &S::offScaleRun},
        {6, &S::trim5Ambiguous, nullptr},
        {8, nullptr, &S::window5Ambiguous},
        {12, nullptr, &S::maxAmbiguous5},
        {16, &S::trim5LowConfidence, nullptr},
        {18, nullptr, &S::window5Confidence},
        {22, nullptr, &S::maxLowConfidence5},
        {26, nullptr, &S::confidenceThreshold5},
        {30, &S::trim5AtLeast, nullptr},
        {32, nullptr, &S::atLeast5},
        {36, &S::trim3Peaks, nullptr},
        {38, nullptr, &S::peakRun},
        {42, nullptr, &S::peakPercent},
        {46, &S::trim3AmbiguousAfter5, nullptr},
        {48, nullptr, &S::startAfter5},
        {52, nullptr, &S::windowAfter5},
        {56, nullptr, &S::maxAmbiguousAfter5},
        {60, &S::trim3Ambiguous, nullptr},
        {62, nullptr, &S::window3Ambiguous},
        {66, nullptr, &S::maxAmbiguous3},
        {70, &S::trim3LowConfidence, nullptr},
        {72, nullptr, &S::window3Confidence},
        {76, nullptr, &S::maxLowConfidence3},
        {80, nullptr, &S::confidenceThreshold3},
        {84, &S::limitLength, nullptr},
        {86, nullptr, &S::maxLength},
        {90, &S::trimAmbiguousEnds, nullptr},
    };
    return places;
}

} // namespace

// Leaves enabled alone, which is why the set's constructor clears that separately. A criterion
// switch not listed here would keep its initializer in phases 2 to 5.
void TrimPhaseSettings::ClearCriteria()
{
    trimPrimerBlobs = trim5Ambiguous = trim5LowConfidence = trim5AtLeast = trim3Peaks = false;
    trim3AmbiguousAfter5 = trim3Ambiguous = trim3LowConfidence = limitLength = trimAmbiguousEnds = false;
}

TrimPhaseSet::TrimPhaseSet()
{
    // Starts at index 1 so that the first phase keeps its member initializers.
    for (std::size_t phase = 1; phase < kTrimPhaseCount; ++phase) {
        phases[phase].enabled = false;
        phases[phase].ClearCriteria();
    }
}

std::string TrimPhaseSet::ToBytes() const
{
    // The zero fill is what gives bytes without a table entry, such as 7 and 91, their value.
    std::string bytes(kTrimPhaseSetBytes, '\0');
    for (std::size_t phase = 0; phase < kTrimPhaseCount; ++phase) {
        char* base = bytes.data() + phase * kTrimPhaseBytes;
        for (const FieldPlace& place : Places()) {
            if (place.flag) {
                base[place.offset] = phases[phase].*place.flag ? 1 : 0;
                continue;
            }
            // Unsigned, so that the shifts are well defined for negative numbers: 300 is stored as
            // 2C 01 00 00 and -1 as FF FF FF FF.
            const auto value = static_cast<std::uint32_t>(phases[phase].*place.number);
            for (int i = 0; i < 4; ++i)
                base[place.offset + std::size_t(i)] = char((value >> (8 * i)) & 0xFF);
        }
    }
    return bytes;
}

// Numbers are not range-checked: a negative window or limit arrives as stored, and the code using
// the set has to cope with it.
TrimPhaseSet TrimPhaseSet::FromBytes(std::string_view stored)
{
    TrimPhaseSet set;
    // The defaults' bytes with the stored ones over them: a value shorter than 460 bytes keeps
    // the defaults of the fields it does not reach, half a number included.
    std::string bytes = set.ToBytes();
    // With 94 stored bytes, phase 1 is read whole, phase 2 takes only its first two switches, and
    // the rest stays default.
    std::memcpy(bytes.data(), stored.data(), std::min(stored.size(), bytes.size()));
    for (std::size_t phase = 0; phase < kTrimPhaseCount; ++phase) {
        // Read as unsigned bytes: a signed char of 0x80 or more would widen with ones and
        // overwrite the higher bytes of the number.
        const auto* base = reinterpret_cast<const std::uint8_t*>(bytes.data() + phase * kTrimPhaseBytes);
        for (const FieldPlace& place : Places()) {
            if (place.flag) {
                set.phases[phase].*place.flag = base[place.offset] != 0;
                continue;
            }
            std::uint32_t value = 0;
            for (int i = 0; i < 4; ++i)
                value |= std::uint32_t(base[place.offset + std::size_t(i)]) << (8 * i);
            set.phases[phase].*place.number = static_cast<std::int32_t>(value);
        }
    }
    return set;
}

TrimPhaseSet LoadTrimPhaseSet()
{
    // The record must stay a named local, because the string_view below only points into it. The
    // returned set holds its own values.
    const MultiPhaseTrimEndsSettings record = ThePreferenceTable().GetMultiPhaseTrimEndsSettings();
    return TrimPhaseSet::FromBytes(std::string_view(reinterpret_cast<const char*>(&record), sizeof record));
}

void SaveTrimPhaseSet(const TrimPhaseSet& set)
{
    const std::string bytes = set.ToBytes();
    MultiPhaseTrimEndsSettings record;
    std::memcpy(&record, bytes.data(), std::min(bytes.size(), sizeof record));
    ThePreferenceTable().SetMultiPhaseTrimEndsSettings(&record);
}
