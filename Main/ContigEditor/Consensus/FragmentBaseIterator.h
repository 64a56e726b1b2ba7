// Walks one fragment's kept bases column by column and hands out each stored byte with the
// confidence it votes with: a base its own confidence (10 for every base of a fragment that holds
// none), a gap the average, rounded down, of the nearest bases before and after it, a missing side
// counting 0. Each gap run is scanned once, when the walk enters it, so a walk costs the columns
// plus the gap runs, not columns times run length.
//
// The iterator reads a view of the bases; the caller keeps them alive for the iterator's lifetime.
// Positions are 0-based within the kept bases. Not supported: walking backwards.
#pragma once

#include <cstdint>

// The kept bases of one fragment and, when it has them, their confidences (one per base).
struct FragmentBasesView {
    const std::uint8_t* bases = nullptr;
    const std::uint8_t* confidences = nullptr; // null: the fragment holds no confidence values
    std::int32_t length = 0;
};

// One stored byte with its confidence and the position it belongs to.
struct FragmentBaseAndConfidence {
    std::uint8_t base = 0;
    std::uint8_t confidence = 0;
    std::int32_t position = -1;

    static constexpr std::uint8_t kEditedBit = 0x80;
    static constexpr std::uint8_t kLongGapRunBit = 0x20;

    std::uint8_t Code() const { return base & 0x1F; }
    // A base the user edited counts as sure as a hand-checked call, whatever was stored for it.
    std::uint8_t Confidence() const { return (base & kEditedBit) ? 99 : confidence; }
    bool InLongGapRun() const { return (base & kLongGapRunBit) != 0; }
};

class FragmentBaseIterator {
public:
    static constexpr std::uint8_t kConfidenceWithoutValues = 10;

    FragmentBaseIterator(const FragmentBasesView& item, std::int32_t startPosition);

    FragmentBaseAndConfidence Current();
    void Advance() { ++fPosition; }
    std::int32_t Position() const { return fPosition; }

private:
    static bool IsGap(std::uint8_t byte) { return (byte & 0x10) != 0; }
    std::uint8_t ConfidenceAt(std::int32_t position) const;
    FragmentBaseAndConfidence ScanBack(std::int32_t from) const;
    FragmentBaseAndConfidence ScanForward(std::int32_t from) const;
    std::uint8_t GapConfidence() const { return std::uint8_t((unsigned(fPrevious.confidence) + fNext.confidence) / 2); }

    FragmentBasesView fItem;
    std::int32_t fPosition;
    FragmentBaseAndConfidence fPrevious;
    FragmentBaseAndConfidence fNext;
    FragmentBaseAndConfidence fCurrent;
};
