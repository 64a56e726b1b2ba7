// The options of a multiplexed run: a tool's own options, whose reads are the multiplexed reads,
// with the barcodes (MID) file beside them. The bins service hands every bin the plain options with
// that bin's reads; the binned options are what the run was started with.
//
// Saving them stores every choice but the viewer: the multiplex forms offer none and pass 0, and a
// later single run should still open its results the way the user last chose.
#pragma once

#include "Main/ToolFrontEnds/Services/MappingOptions.h"
#include "Main/ToolFrontEnds/Services/MaqVelvetServices.h"

#include <functional>
#include <string>

// Runs `save` with the stored viewer put back afterwards (only `save` without a preference store).
void SaveKeepingViewerPreference(const std::function<void()>& save);

template <class ToolOptions>
class BinnedToolOptions : public ToolOptions {
public:
    BinnedToolOptions(const ToolOptions& options, const Path& midFile) : ToolOptions(options), fMidFile(midFile) {}

    void SaveAsDefaults() override
    {
        SaveKeepingViewerPreference([this] { ToolOptions::SaveAsDefaults(); });
    }
    std::string Describe() const override { return ToolOptions::Describe() + "\nMID file: " + fMidFile.utf8() + "\n"; }

    const Path& MidFile() const { return fMidFile; }

private:
    Path fMidFile;
};

class BinnedGsnapOptions : public BinnedToolOptions<GsnapOptions> {
public:
    using BinnedToolOptions::BinnedToolOptions;
};

class BinnedBwaMemOptions : public BinnedToolOptions<BwaMemOptions> {
public:
    using BinnedToolOptions::BinnedToolOptions;
};

class BinnedVelvetOptions : public BinnedToolOptions<VelvetOptions> {
public:
    using BinnedToolOptions::BinnedToolOptions;
};
