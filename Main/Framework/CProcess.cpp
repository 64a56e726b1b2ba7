#include "Main/Framework/CProcess.h"

#include "Platform/DateTimeUtils.h"

#include <algorithm>
#include <cstdint>

namespace {

std::vector<CProcess*>& ProcessList()
{
    static std::vector<CProcess*> processes;
    return processes;
}

std::vector<CProcess*>& NextStepList()
{
    static std::vector<CProcess*> processes;
    return processes;
}

// The processes of the next-step list being stepped now; a process deleted by an earlier one's
// step leaves it, so it is never stepped from freed memory.
std::vector<CProcess*>& SteppingList()
{
    static std::vector<CProcess*> processes;
    return processes;
}

// Tick counts wrap after 2^32 ticks (about two years): compare by signed distance.
bool IsLater(UInt32 tick, UInt32 than)
{
    return std::int32_t(tick - than) > 0;
}

} // namespace

// ---- CProcess ----

CProcess::CProcess(CApplication* owner) : owner_(owner) {}

CProcess::~CProcess()
{
    CProcess::Unregister();
}

void CProcess::Unregister()
{
    if (started_) {
        std::erase(ProcessList(), this);
        started_ = false;
    }
    std::erase(NextStepList(), this);
    std::erase(SteppingList(), this);
}

void CProcess::Start()
{
    if (started_)
        return;
    ProcessList().push_back(this);
    dueTick_ = TickCount();
    started_ = true;
}

void CProcess::Stop()
{
    if (!started_)
        return;
    std::erase(ProcessList(), this);
    started_ = false;
}

void CProcess::StepAtNextEvent()
{
    std::vector<CProcess*>& list = NextStepList();
    if (std::find(list.begin(), list.end(), this) == list.end())
        list.push_back(this);
}

const std::vector<CProcess*>& RunningProcesses()
{
    return ProcessList();
}

const std::vector<CProcess*>& NextStepProcesses()
{
    return NextStepList();
}

void StepProcessIfDue(CProcess& process)
{
    const UInt32 now = TickCount();
    if (IsLater(process.GetDueTick(), now))
        return;
    const UInt32 due = process.GetDueTick();
    process.Step();
    if (!IsLater(process.GetDueTick(), due))
        process.SetDueTick(now + process.GetPeriod());
}

void StepNextStepProcesses()
{
    // Taken first: a step may ask for another step, which comes at the next event step.
    std::vector<CProcess*>& stepping = SteppingList();
    stepping.insert(stepping.end(), NextStepList().begin(), NextStepList().end());
    NextStepList().clear();
    while (!stepping.empty()) {
        CProcess* process = stepping.front();
        stepping.erase(stepping.begin());
        StepProcessIfDue(*process);
    }
}
