// The one look of the main thread's long passes (see LongPassWait.h), installed for the readers'
// cancel checks and for every other cancel check of the pass.
#include "Main/Application/LongPassWait.h"

#include "Main/Assembly/AssemblyCancel.h"
#include "Main/FileFormats/Formats/FormatItems.h"
#include "Main/UIExtensions/TextUtilities.h"

#include <chrono>

namespace {

struct LongPassState {
    int depth = 0;
    bool cancelled = false;
    std::chrono::steady_clock::time_point lastLook{};
    ImportCancelPoll outerPoll = nullptr;
    UserCancelLook outerLook = nullptr;
};

LongPassState& TheLongPassState()
{
    static LongPassState state;
    return state;
}

// The readers' check (ThrowIfImportCancelled) asks this once per record or line, every other
// cancel check of the pass (UserRequestedCancel: a comparison's, per batch of columns) as often.
bool PollLongPass()
{
    LongPassState& state = TheLongPassState();
    if (state.cancelled)
        return true;
    const auto now = std::chrono::steady_clock::now();
    if (now - state.lastLook < std::chrono::milliseconds(50))
        return false;
    state.lastLook = now;
    // The questions are answered first: only queries are, which read the project as it stands
    // between two files (the file being read is not in it yet). Every other event stays queued.
    AnswerQueriesDuringAssembly();
    ResetCancelPolling();
    state.cancelled = UserPressedCancelKey();
    return state.cancelled;
}

} // namespace

LongPassWait::LongPassWait()
{
    LongPassState& state = TheLongPassState();
    if (state.depth++ > 0)
        return;
    state.cancelled = false;
    state.lastLook = std::chrono::steady_clock::now();
    state.outerPoll = SetImportCancelPoll(PollLongPass);
    state.outerLook = SetUserCancelLook(PollLongPass);
}

LongPassWait::~LongPassWait()
{
    LongPassState& state = TheLongPassState();
    if (--state.depth > 0)
        return;
    (void)SetImportCancelPoll(state.outerPoll);
    (void)SetUserCancelLook(state.outerLook);
    state.cancelled = false;
}

bool LongPassWait::Cancelled() { return PollLongPass(); }

bool LongPassWait::Look() { return TheLongPassState().depth > 0 && PollLongPass(); }
