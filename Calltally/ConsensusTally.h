// The consensus tally: what the aligned reads say about each reference position of the current
// window, and what they insert between positions, with the two output files made from them.
//
// A run goes: construction (allocates the first window) -> writeHeader -> for each window:
// readSam, writeWindow (which moves the window on) -> writeHeader again at offset 0 ->
// writeInserts. Every pass reads the whole SAM file; bases outside the window are passed over, so
// the consensus file comes out the same whatever the window size.
#pragma once

#include "Calltally/BaseCodes.h"
#include "Calltally/SamReader.h"
#include "Model/ConsensusByInclusivity.h"
#include "Model/ConsensusByPlurality.h"

#include <cstdint>
#include <iosfwd>
#include <limits>
#include <map>
#include <string_view>
#include <vector>

namespace Calltally {

// The output code of an item: 1 to 15 for a base code, 16 where no base won.
inline std::uint8_t outputCode(const HXModel::ConsensusByPlurality::ItemWithOutFlags& item) noexcept
{
    std::uint8_t code = item.baseCodeData();
    return code == kGapCode ? kNoBaseOutputCode : code;
}

inline std::uint8_t outputCode(const HXModel::ConsensusByInclusivity::Item& item) noexcept
{
    std::uint8_t code = item.nibbleInterUnion.unionCode();
    return code == kGapCode ? kNoBaseOutputCode : code;
}

// Reads that insert bases before one reference position, and what they insert offset by offset.
template <class Item>
struct InsertRecord {
    std::uint64_t count = 0;  // read insertions recorded here
    std::vector<Item> items;  // one per offset; as long as the longest insertion
};

template <class Item>
class ConsensusTally final : public SamRecordSink {
public:
    using Insertions = std::map<std::uint64_t, InsertRecord<Item>>;

    static constexpr std::uint64_t kNoWindowCeiling = std::numeric_limits<std::uint64_t>::max();

    // Allocates the first window, as large as memory allows up to `referenceLength` positions:
    // when an allocation fails the size shrinks by thirds. Writes the two allocation progress
    // lines to `progress`. `windowCeiling` makes every larger attempt fail as if memory were
    // short, so that tests can force a windowed run.
    // Throws std::bad_alloc for a length of 0 or when the allocation fails at 2 items or fewer, and
    // ReferenceTooLong (before any progress line) for 2^32 positions or more, which the 32-bit
    // positions of the consensus file cannot describe.
    ConsensusTally(std::uint64_t referenceLength, std::ostream& progress,
                   std::uint64_t windowCeiling = kNoWindowCeiling);

    // One pass: reads the whole SAM stream (see readSamRecords for its failures).
    void readSam(std::istream& stream) { readSamRecords(stream, *this); }

    // Applies one mapped record at POS (1-based). Throws MappedRecordAtPositionZero,
    // CigarParseError (the elements before the fault have been applied) and
    // SequenceShorterThanCigar. A record whose SEQ is "*" stores no bases and adds nothing.
    void applyCigar(std::uint32_t position, std::string_view cigar,
                    std::string_view sequence) override;

    // The 8-byte header: first covered position, one past the last, little-endian 32-bit each.
    void writeHeader(std::ostream& output) const;
    // Writes the window's output codes from the first covered position on, then moves the window
    // to the next positions (an empty window ends the run) with every item reset.
    void writeWindow(std::ostream& output);
    // Writes "Inserts.txt": the insertions as a version-9 text archive.
    void writeInserts(std::ostream& output) const;

    bool windowIsEmpty() const noexcept { return window_.empty(); }
    std::size_t windowSize() const noexcept { return window_.size(); }
    std::uint32_t windowStart() const noexcept { return windowStart_; }
    std::uint32_t firstCovered() const noexcept { return firstCovered_; }
    std::uint32_t onePastLastCovered() const noexcept { return onePastLastCovered_; }
    const Insertions& insertions() const noexcept { return insertions_; }

private:
    void applyCigarOperation(std::uint32_t count, char operation);
    std::string_view takeSequence(std::uint32_t count);
    // Accumulate aligned bases, or gaps, from the cursor on and move the cursor past them; only
    // positions inside the window count.
    void addBases(std::string_view bases);
    void addGaps(std::uint32_t count);
    // Accumulates one read's inserted bases before the cursor's position; the cursor stays.
    void recordInsertion(std::string_view inserted);
    bool insertionBelongsToThisWindow(std::uint64_t position) const noexcept;
    static void addInsertedBases(InsertRecord<Item>& record, std::string_view inserted);

    std::vector<Item> window_;
    Insertions insertions_;
    // 64-bit, so that a read running past 2^32 - 1 cannot wrap back onto position 0.
    std::uint64_t cursor_ = 0;
    std::uint32_t windowStart_ = 0;
    std::uint32_t remaining_ = 0;
    std::uint32_t firstCovered_ = 0;
    std::uint32_t onePastLastCovered_ = 0; // 0 while nothing is covered

    // The record being applied: its CIGAR (for messages) and the SEQ characters not yet taken.
    std::string_view cigar_;
    std::string_view sequence_;
    std::string_view unreadSequence_;
};

using PluralityTally = ConsensusTally<HXModel::ConsensusByPlurality::ItemWithOutFlags>;
using InclusivityTally = ConsensusTally<HXModel::ConsensusByInclusivity::Item>;

extern template class ConsensusTally<HXModel::ConsensusByPlurality::ItemWithOutFlags>;
extern template class ConsensusTally<HXModel::ConsensusByInclusivity::Item>;

} // namespace Calltally
