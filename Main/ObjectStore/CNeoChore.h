// CNeoChore: a small deferred task that the store application keeps in its queue and performs
// later (additions and removals while the database is busy, releases of file space).
#pragma once

#include <cstdint>

class CNeoDatabase;

class CNeoChore {
public:
    // Reason codes of the store's chores.
    enum : int16_t { kFreeSpace = -5, kAddObject = -13, kRemoveObject = -21 };

    CNeoChore() = default;
    CNeoChore(const CNeoChore&) = delete;
    CNeoChore& operator=(const CNeoChore&) = delete;
    virtual ~CNeoChore() = default;

    virtual int16_t GetReason() const { return 0; }
    // True when the chore is finished; the application then removes and deletes it.
    virtual bool Run(int32_t& /*allowance*/) { return true; }
    // True when the chore carries out a change to the database made since its last commit, which
    // a revert of the database is putting back: the application then deletes it unrun.
    virtual bool AbandonOnRevert(const CNeoDatabase* /*database*/) { return false; }

    bool fBusy = false;  // set by the application while the chore runs
};
