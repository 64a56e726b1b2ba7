// What the ABI import takes from a trace prefetch (TracePrefetch.h): for the ABI format's use only.
#pragma once

#include "Main/FileFormats/Exchange/AbiFile.h"
#include "Main/ProjectRecords/TraceArray.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

// The largest and the smallest sample of the four channels over samples first .. last - 1 (0
// and 65535 when there are none, or all are zero, since zero samples are passed over): the trace
// statistics' signal range over the called region.
struct SignalExtremes {
    std::int32_t first = 0;
    std::int32_t last = 0;
    std::uint16_t maximum = 0;
    std::uint16_t minimum = 65535;
};
SignalExtremes CalledRegionExtremes(const std::array<const std::uint16_t*, 4>& channels, std::int32_t first,
                                    std::int32_t last);

struct PrefetchedTrace {
    // The trace as Abi::Read gave it, its channels halved as StoreChromatogramData halves them
    // (which changes nothing when done again).
    Abi::Trace trace;
    // The channels encoded as the original data record stores them (TraceArrayEncode of
    // trace.SampleCount() samples each); empty when the trace has no channels to store.
    std::array<EncodedTraceArray, 4> encodedChannels;
    // The extremes over the called region (from the first base's peak to the last's, as the
    // import stores them), reckoned here so that the import need not read the channels again;
    // none when the trace has no bases, too few peaks or no channels.
    std::optional<SignalExtremes> extremes;
};

// The trace of `path` read ahead by the live prefetch of the main thread, waiting for it when a
// worker is reading it and reading it here when none has started it; null when no prefetch is
// alive, the path is not the next of its files (nor among the later ones), or the file could not
// be read as a trace. The files before the one taken are dropped: the import does not go back.
std::unique_ptr<PrefetchedTrace> TakePrefetchedTrace(const std::string& path);
