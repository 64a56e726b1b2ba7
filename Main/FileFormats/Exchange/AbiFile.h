// ABIF chromatogram files as plain values: the called bases, their confidences and peak positions,
// the four trace channels and the run information, read the way the ABI import takes them. The
// import puts these values into a fragment; nothing here touches the project.
//
// Layout facts the code relies on: every number is big-endian. The first 30 bytes hold the root
// entry, whose element count is the number of directory entries and whose data offset is where the
// directory starts. Each directory entry is 28 bytes: tag, number, element type, element size,
// element count, data size, data offset (or, for data of 4 bytes or less, the data itself,
// left-aligned) and a handle. The reader looks tags up by tag and number, first match wins.
//
// Tags that the bases and traces need are looked up in the order PBAS 1, FWO_ 1, PLOC 1, DATA 9 to
// 12, S/N% 1, stopping at the first absent one: the ones after it count as empty. The i-th
// character of FWO_ names the dye of DATA 8 + i.
//
// Every count, offset and size taken from the file is checked against the file's length before
// anything is allocated or read, so a damaged file gives a code, never a crash or a huge buffer:
//   10005  the header, the directory, or the data of PBAS, FWO_, PCON, PLOC, DATA or S/N% lies
//          (partly) beyond the end of the file; a directory claiming more entries than fit
//   10000  FWO_ does not name all of A, C, G and T (so also a file without PBAS or FWO_); a
//          directory holding one tag and number twice; trace channels of unequal length; a peak
//          position at or beyond the sample count
//   -128   the cancel callback answered true
// Not supported: the signature and version are not checked; strings are length-prefixed only (a
// string that cannot be read counts as absent); no tag beyond those listed in Trace is kept.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Abi {

constexpr std::int16_t kMalformed = 10000;
constexpr std::int16_t kShortRead = 10005;
constexpr std::int16_t kCancelled = -128;

constexpr std::size_t kHeaderSize = 30;
constexpr std::size_t kEntrySize = 28;

// The bytes of a file, read at absolute offsets. ReadAt answers how many bytes it delivered.
class Source {
public:
    virtual ~Source() = default;
    virtual std::uint64_t Size() = 0;
    virtual std::size_t ReadAt(std::uint64_t offset, void* buffer, std::size_t count) = 0;
};

// A file already in memory (the fuzz target, the benchmark and the tests).
class MemorySource final : public Source {
public:
    MemorySource(const std::uint8_t* bytes, std::size_t length) : fBytes(bytes), fLength(length) {}
    std::uint64_t Size() override { return fLength; }
    std::size_t ReadAt(std::uint64_t offset, void* buffer, std::size_t count) override;

private:
    const std::uint8_t* fBytes;
    std::size_t fLength;
};

struct DirectoryEntry {
    std::uint32_t tag = 0; // first character in the high byte
    std::int32_t number = 0;
    std::int16_t elementType = 0;
    std::int16_t elementSize = 0;
    std::int32_t elementCount = 0;
    std::int32_t dataSize = 0;
    std::uint32_t dataOffset = 0;       // the offset field as a number
    std::array<std::uint8_t, 4> inlineData{}; // the offset field as the file holds it
};

// The run start or stop as the file gives it: the date word holds the year in its high 16 bits,
// then the month and the day; the time word holds the hour and the minute in its two high bytes.
struct RunTime {
    std::uint32_t dateWord = 0;
    std::uint32_t timeWord = 0;
};

struct Trace {
    std::vector<std::uint8_t> letters;      // PBAS 1, as stored
    bool confidencesAccepted = false;
    std::vector<std::uint8_t> confidences;  // PCON 1, one per letter when accepted
    std::vector<std::uint16_t> peaks;       // PLOC 1 (empty when it was not read)
    std::array<std::vector<std::uint16_t>, 4> channels; // A, C, G, T; empty when DATA was not read
    std::array<char, 4> dyeOrder{};         // FWO_ 1
    bool signalRead = false;                // S/N% 1 read from the file
    std::int32_t signalDataSize = 0;
    std::array<std::int16_t, 4> signal{};   // S/N% values in file order, 0 where not read

    std::optional<std::string> sampleName, comment, gelName, mobilityFile, combFile, machineName, matrixFile,
        collectionSoftware, analysisSoftware; // SMPL, CMNT, GELN, PDMF, CMBF, MCHN, MTXF, SVER 1, SVER 2
    std::optional<RunTime> runStart, runStop; // RUND and RUNT 1, 2 (only when both are present)
    std::optional<float> spacing;             // SPAC
    std::optional<std::int16_t> lane, navg, analysisEnd, analysisStart, firstBasePoint, peakPosition; // LANE
                                                                     // NAVG AEPt ASPt B1Pt PPOS
    std::optional<std::array<std::int16_t, 5>> limits; // LIMC, when its 10 bytes could be read

    std::int32_t SampleCount() const { return std::int32_t(channels[0].size()); }
};

// Four characters as the tag code ("PBAS" -> 'PBAS').
constexpr std::uint32_t Tag(const char (&text)[5])
{
    return (std::uint32_t(std::uint8_t(text[0])) << 24) | (std::uint32_t(std::uint8_t(text[1])) << 16) |
           (std::uint32_t(std::uint8_t(text[2])) << 8) | std::uint32_t(std::uint8_t(text[3]));
}

// Reads the file into `out`. Returns 0 or one of the codes above. `cancelled` (may be empty) is
// asked at the start, before the bases are read and before the channels are assigned.
[[nodiscard]] std::int16_t Read(Source& source, Trace& out, const std::function<bool()>& cancelled = {});

// Merges bases that share a peak position, walking from the last pair to the first: the earlier
// base stays, taking the union of both codes' four base bits when the codes differ (other bits
// dropped), and the lower confidence; the later base, its peak and its confidence go. A run of k
// bases on one position becomes one base. `confidences` may be null; when not, it has one entry per
// base. Does nothing unless there is one peak per base.
void MergeSharedPeaks(std::vector<std::uint8_t>& codes, std::vector<std::uint16_t>& peaks,
                      std::vector<std::uint8_t>* confidences);

} // namespace Abi
