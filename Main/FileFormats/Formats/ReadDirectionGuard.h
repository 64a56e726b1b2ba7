// Turns an item to the strand it was read in for the length of a write, and back afterwards, also
// when the write fails, so that the stored item keeps its orientation. The SCF, CAF and AFDIL
// writers use it.
#pragma once

#include "Main/ContigModel/CAmbiguityMgr.h"
#include "Main/ContigModel/CPersistentAlignmentData.h"

class ReadDirectionGuard {
public:
    // Turns the item when turn is true.
    ReadDirectionGuard(CPersistentAlignmentData& item, const CAmbiguityMgr& ambiguities, bool turn)
        : fItem(item), fAmbiguities(ambiguities), fTurned(turn)
    {
        if (fTurned)
            fItem.ReverseComplementAll(fAmbiguities);
    }
    ReadDirectionGuard(const ReadDirectionGuard&) = delete;
    ReadDirectionGuard& operator=(const ReadDirectionGuard&) = delete;
    ~ReadDirectionGuard()
    {
        if (fTurned)
            fItem.ReverseComplementAll(fAmbiguities);
    }

private:
    CPersistentAlignmentData& fItem;
    const CAmbiguityMgr& fAmbiguities;
    bool fTurned;
};
