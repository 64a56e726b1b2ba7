// What the ABI import takes from a trace prefetch (TracePrefetch.h): for the ABI format's use only.
#pragma once

#include "Main/FileFormats/Exchange/AbiFile.h"

#include <array>
#include <memory>
#include <string>

struct PrefetchedTrace {
    // The trace as Abi::Read gave it, its channels halved as StoreChromatogramData halves them
    // (which changes nothing when done again).
    Abi::Trace trace;
    // The channels encoded as the original data record stores them (TraceArrayEncode of
    // trace.SampleCount() samples each); empty when the trace has no channels to store.
    std::array<std::string, 4> encodedChannels;
};

// The trace of `path` read ahead by the live prefetch of the main thread, waiting for it when a
// worker is reading it and reading it here when none has started it; null when no prefetch is
// alive, the path is not the next of its files (nor among the later ones), or the file could not
// be read as a trace. The files before the one taken are dropped: the import does not go back.
std::unique_ptr<PrefetchedTrace> TakePrefetchedTrace(const std::string& path);
