// Consensus by confidence over a range of contig columns. Every fragment covering a column raises
// the score of the code it shows there (forward or reverse strand apart) to its confidence; the
// column then shows the code with the best score, how far that score leads the runner-up (at most
// 90), and agreement flags: 0 when every vote names one base (or all are gaps), 0x40 when the
// votes overlap but differ (A with N), 0xC0 when they conflict. Ties give the union of the tied
// bases (a gap tied with bases drops out) at confidence 0.
//
// Base bytes: bits 0-3 the base as a set of A=1 C=2 G=4 T=8, bit 4 gap, bit 5 the long-gap-run
// mark (set by the caller on gaps of runs of ten or more followed by a base: such gaps raise the
// gap's score but do not vote), bit 7 edited by the user (counts confidence 99).
//
// Nothing here writes the contig: Store hands back the codes and confidences and the caller writes
// both at once, so a failure (a stored code of 18 or more is refused with std::out_of_range
// "bitset::set") leaves the stored consensus as it was.
#pragma once

#include "Main/ContigEditor/Consensus/FragmentBaseIterator.h"

#include <bitset>
#include <cstdint>
#include <vector>

// The best confidence seen for one code on each strand.
struct BaseScore {
    std::uint8_t forward = 0;
    std::uint8_t reverse = 0;

    void RaiseForward(std::uint8_t confidence) { forward = confidence > forward ? confidence : forward; }
    void RaiseReverse(std::uint8_t confidence) { reverse = confidence > reverse ? confidence : reverse; }
    std::uint8_t Best() const { return forward > reverse ? forward : reverse; }
    std::uint8_t Combined() const { return unsigned(forward) + reverse >= 256 ? 255 : std::uint8_t(forward + reverse); }
};

// The votes of one column.
class ConsensusBase {
public:
    static constexpr int kCodes = 18;
    static constexpr std::uint8_t kGapCode = 16;
    static constexpr std::uint8_t kConfidenceCap = 90;

    void AddForward(const FragmentBaseAndConfidence& value) { Add(value, false); }
    void AddReverse(const FragmentBaseAndConfidence& value) { Add(value, true); }
    void SetFillCode(std::uint8_t code) { fFillCode = code; }
    std::uint8_t FillCode() const { return fFillCode; }

    // The column's code in the low byte and its confidence in the high byte.
    std::uint16_t Resolve() const;
    std::uint8_t Flags() const;
    std::uint8_t FlagsWithReference(std::uint8_t referenceCode) const;

    const BaseScore& Score(int code) const { return fScores[code]; }
    bool IsPresent(int code) const { return fPresent.test(std::size_t(code)); }

private:
    void Add(const FragmentBaseAndConfidence& value, bool reverse);
    std::uint8_t FlagsFrom(std::uint8_t intersection, std::uint8_t unionOfCodes) const;

    BaseScore fScores[kCodes];
    std::bitset<kCodes> fPresent;
    std::uint8_t fFillCode = kGapCode;
};

// A column's votes where the reference sequence reaches, with the reference's code there and
// whether that reference byte lies in a long gap run. It resolves as the votes do; its flags
// compare the votes with the reference's code, except in a long gap run of the reference, which
// stands for no base to compare with.
class ConsensusBaseWithReference {
public:
    ConsensusBaseWithReference(const ConsensusBase& votes, std::uint8_t referenceByte)
        : fVotes(votes), fReferenceCode(std::uint8_t(referenceByte & 0x1F)),
          fReferenceInLongGapRun((referenceByte & FragmentBaseAndConfidence::kLongGapRunBit) ? 1 : 0)
    {
    }

    std::uint16_t Resolve() const { return fVotes.Resolve(); }
    std::uint8_t Flags() const { return fReferenceInLongGapRun ? fVotes.Flags() : fVotes.FlagsWithReference(fReferenceCode); }

private:
    ConsensusBase fVotes;
    std::uint8_t fReferenceCode;
    std::uint8_t fReferenceInLongGapRun;
};

// One fragment as the range reads it: its kept bases, where they start in the contig, and how it
// votes.
struct ConsensusFragment {
    FragmentBasesView bases;
    std::int32_t offset = 0; // contig column of the first kept base
    bool complemented = false;
    bool referenceSequence = false;
};

class ConsensusRange {
public:
    // The columns [begin, end); an empty or inverted interval holds no columns.
    ConsensusRange(std::int32_t begin, std::int32_t end);

    void AddFragment(const ConsensusFragment& fragment);
    void AddReferenceFill(const ConsensusFragment& reference);
    // Resolves and flags every column (against the reference where it reaches, unless null) into
    // `codes` and `confidences`, one per column of the range.
    void Store(const ConsensusFragment* reference, std::vector<std::uint8_t>& codes, std::vector<std::uint8_t>& confidences) const;

    std::int32_t Begin() const { return fBegin; }
    std::int32_t End() const { return fEnd; }
    const ConsensusBase& At(std::int32_t column) const { return fColumns[std::size_t(column - fBegin)]; }

private:
    // The columns of the range that the fragment's kept bases cover, as [from, to).
    bool Overlap(const ConsensusFragment& fragment, std::int32_t& from, std::int32_t& to) const;

    std::int32_t fBegin;
    std::int32_t fEnd;
    std::vector<ConsensusBase> fColumns;
};
