// A chore: work the application does at idle time, or once after the current event (an urgent
// chore). A chore may lower *maxSleep (ticks) when it needs time again soon.
#pragma once

class CChore {
public:
    CChore() = default;
    CChore(const CChore&) = delete;
    CChore& operator=(const CChore&) = delete;
    virtual ~CChore() = default;
    virtual void Perform(long* maxSleep) = 0;
};

// Where urgent chores go: the application installs its AddUrgentChore here. Without an
// application a chore is performed at once and deleted.
using UrgentChoreSink = void (*)(CChore* chore);
extern UrgentChoreSink gUrgentChoreSink;
void AddUrgentFrameworkChore(CChore* chore);
