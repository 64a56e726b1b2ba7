// A scoped marker that holds one blob busy (its locked bit, which purging respects) while any
// shared owner of the marker lives, then puts the bit back as it was.
#pragma once

#include "Main/ObjectStore/ENeoBlob.h"

#include <memory>

class BusyBlob {
public:
    // Marks the blob busy; when the marker cannot be made the bit is restored before the failure
    // goes on.
    static std::shared_ptr<BusyBlob> Make(ENeoBlob& blob);
    ~BusyBlob() { fBlob.SetLocked(fWasBusy); }
    BusyBlob(const BusyBlob&) = delete;
    BusyBlob& operator=(const BusyBlob&) = delete;

private:
    BusyBlob(ENeoBlob& blob, bool wasBusy) : fBlob(blob), fWasBusy(wasBusy) {}

    ENeoBlob& fBlob;
    bool fWasBusy;
};

inline std::shared_ptr<BusyBlob> BusyBlob::Make(ENeoBlob& blob)
{
    const bool wasBusy = blob.SetLocked(true);
    try {
        return std::shared_ptr<BusyBlob>(new BusyBlob(blob, wasBusy));
    } catch (...) {
        blob.SetLocked(wasBusy);
        throw;
    }
}
