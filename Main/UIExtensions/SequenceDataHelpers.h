// Helpers for newly read sequences: naming a sequence from its header line (FASTA headers also
// give notes), the settings record of the batch revert-ends command, and a random shuffle of
// base codes. The item-level calls of the contig model use these on the item's data.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

inline constexpr std::int32_t kFastaFormatCode = 8;

struct BatchRevertEndsSettings {
    std::int32_t fivePrimeEnabled = 1;
    std::int32_t fivePrimeSize = 10;
    std::int32_t threePrimeEnabled = 1;
    std::int32_t threePrimeSize = 10;
    bool operator==(const BatchRevertEndsSettings&) const = default;
};

inline constexpr const char* kBatchRevertKeys[4] = {"BatchRevertFivePrimeEndEnabled", "BatchRevertFivePrimeEndSize",
                                                    "BatchRevertThreePrimeEndEnabled", "BatchRevertThreePrimeEndSize"};

struct SequenceNameAndNotes {
    std::string name;
    std::string notes;
    bool hasNotes = false;
};

// For FASTA (format 8) the header is cut at its first whitespace, or at a comma followed by
// whitespace, and what follows becomes the notes. The name is the (cut) header as a Pascal
// string of at most 255 characters with repeated whitespace collapsed and trailing whitespace
// removed, or the file name for the first sequence when useFileName is set.
SequenceNameAndNotes NameAndNotesFromHeader(const std::string& fileName, std::int32_t formatCode,
                                            const std::string& header, std::int32_t sequenceNumber,
                                            bool useFileName);

// The non-zero low four bits of every byte, in random order (a process-wide MT19937 seeded once
// with the time).
std::vector<std::uint8_t> ShuffledBaseCodes(const std::uint8_t* begin, const std::uint8_t* end);
