// The item-level half of the sequence data helpers: reading a fragment's original (experimental)
// bases, confidences and trace parameters out of its stored original data. The naming, shuffle and
// batch revert-ends helpers that need no item live in Main/UIExtensions/SequenceDataHelpers.h; these
// stand on the contig model, which sits above that library.
//
// The stored record keeps one confidence byte per called base; callers get them widened to 16 bits.
// Trace samples are always 16 bits here, so the sample size of traced data is 2 bytes.
#pragma once

#include "Platform/MacTypes.h"

#include <array>
#include <cstdint>

class CPersistentAlignmentData;

// Answered when the item has no original data (or, for the trace reader, no trace).
inline constexpr std::int16_t kNoOriginalData = 10012;
// Reported for a stored trace parameter of 0, and for every parameter of data without stored ones.
inline constexpr std::int16_t kDefaultTraceParameter = 1200;

// Fills sampleSize (bytes a trace sample, 0 for data without a trace) and sampleCount (the trace's
// samples a channel, or the bases of bases-only data). When given, *bases becomes a counted buffer
// (Main/UIExtensions/CountedBuffer.h, the caller frees it) of one byte a called base and
// *confidences one of 16 bits a called base (0 where the record holds fewer confidences than
// bases); both are null for data without called bases. Returns 0, kNoOriginalData, or the error
// code of the exception that stopped it (the buffers are then freed and null).
std::int16_t ReadOriginalBasesAndConfidences(CPersistentAlignmentData& item, std::int32_t& sampleSize,
                                             std::int32_t& sampleCount, std::uint8_t** bases,
                                             std::uint16_t** confidences);

// The trace parameters of original data: the source format byte and five 16-bit display levels
// (the record's signal maximum and minimum, highest, tenth highest and the mean of the first 20
// called peaks). Any pointer may be null.
struct OriginalTraceParameterOutputs {
    std::uint8_t* kind = nullptr;
    std::array<std::int16_t*, 5> values{};
};

// As above for data with a trace, into the caller's movable handles (resized to one byte and two
// bytes a called base, locked while filled); sampleCount is the 16-bit count, cut at 32767. For
// 'cCrm' data the kind byte and the parameters are the record's (a parameter stored as 0 reads
// 1200); for every other trace kind the kind byte is 2 and each parameter 1200. Returns
// kNoOriginalData without original data, or without a trace (after setting the sample size and
// count, leaving the handles and the other outputs as they were). Exceptions pass on.
std::int16_t ReadOriginalTraceInfo(CPersistentAlignmentData& item, std::int32_t& sampleSize, std::int16_t& sampleCount,
                                   Handle bases, Handle confidences, const OriginalTraceParameterOutputs& parameters);
