// CABIFileFormat: imports one fragment from an ABIF chromatogram file (chosen by the file type
// "ABI1" or the secondary type "ABIF", never by contents). The bytes are read by
// Main/FileFormats/Exchange/AbiFile.h; this file puts the bases, confidences, peaks, the four
// channels and the run information into the fragment and its original data.
//
// Failures are CException codes: -128 cancelled, -108 no original data or no memory, 10000 the dye
// order does not name A, C, G and T (or the file is otherwise inconsistent, see AbiFile.h), 10005 a
// part of the file the reader needs lies beyond its end. A failed file adds nothing to the list.
// Not supported: writing ABIF files.
#pragma once

#include "Main/FileFormats/Formats/FormatRegistry.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>

class CPersistentAlignmentData;
struct SignalExtremes;
class EncodedTraceArray;
namespace Abi {
class Source;
}

class CABIFileFormat final : public CTableFileFormat {
public:
    using CTableFileFormat::CTableFileFormat;
    ~CABIFileFormat() override = default;
    void ImportToDataList(StdFile& file, CAlignmentDataList& items) override;
    void WriteItem(StdFile&, CPersistentAlignmentData&) override {}

    // Reads the open file from its start into the fragment; returns 0 or a code (above).
    [[nodiscard]] static std::int16_t ParseFile(StdFile& file, CPersistentAlignmentData& item);
};

// The reader over any byte source (the fuzz target and the benchmark read from memory). The file
// name is the last component of the path, stored as the source file name when not empty.
// `cancelled` (may be empty) is asked at each point where the import polls for a cancel.
[[nodiscard]] std::int16_t ParseABIFile(Abi::Source& source, const std::string& fileName,
                                        CPersistentAlignmentData& item, const std::function<bool()>& cancelled);

// Stores the called bases, their peak positions and the four channels as the item's original
// chromatogram, with the trace statistics that scale the trace displays. Any of bases, peaks and
// channels may be null; peaks, when given, has one entry per base and every entry below the sample
// count. The channels are halved once, all four alike, when any sample reaches 32768. Returns 0 or a
// code (-108 when the original data cannot be made). `encodedChannels`, when given, are the four
// channels (as halved) already encoded as the record stores them, whose blocks the record then keeps;
// `extremes`, when given, the channels' extremes over a region, used when it is the called one.
[[nodiscard]] std::int16_t StoreChromatogramData(CPersistentAlignmentData& item, std::uint8_t sourceFormat,
                                                 std::int32_t baseCount, const std::uint8_t* bases,
                                                 const std::uint16_t* peaks, std::int32_t sampleCount,
                                                 std::uint16_t* a, std::uint16_t* c, std::uint16_t* g,
                                                 std::uint16_t* t,
                                                 std::array<EncodedTraceArray, 4>* encodedChannels = nullptr,
                                                 const SignalExtremes* extremes = nullptr);

// The run start or stop text for the file's date and time words: the abbreviated date, two spaces
// and the time without seconds. `seconds` (when given) receives the moment in the platform's
// seconds since 1904.
std::string FormatABIRunTime(std::uint32_t dateWord, std::uint32_t timeWord, std::uint32_t* seconds = nullptr);
