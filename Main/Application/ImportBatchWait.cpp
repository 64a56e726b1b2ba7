#include "Main/Application/ImportBatchWait.h"

#include "Main/Assembly/AssemblyCancel.h"
#include "Main/FileFormats/Formats/FormatItems.h"
#include "Main/UIExtensions/TextUtilities.h"

#include <chrono>

namespace {

struct ImportBatchState {
    int depth = 0;
    bool cancelled = false;
    std::chrono::steady_clock::time_point lastLook{};
    ImportCancelPoll outerPoll = nullptr;
    UserCancelLook outerLook = nullptr;
};

ImportBatchState& TheImportBatchState()
{
    static ImportBatchState state;
    return state;
}

// The readers' check (ThrowIfImportCancelled) asks this once per record or line, every other
// cancel check of the pass (UserRequestedCancel: a comparison's, per batch of columns) as often.
bool PollImportBatch()
{
    ImportBatchState& state = TheImportBatchState();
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

ImportBatchWait::ImportBatchWait()
{
    ImportBatchState& state = TheImportBatchState();
    if (state.depth++ > 0)
        return;
    state.cancelled = false;
    state.lastLook = std::chrono::steady_clock::now();
    state.outerPoll = SetImportCancelPoll(PollImportBatch);
    state.outerLook = SetUserCancelLook(PollImportBatch);
}

ImportBatchWait::~ImportBatchWait()
{
    ImportBatchState& state = TheImportBatchState();
    if (--state.depth > 0)
        return;
    (void)SetImportCancelPoll(state.outerPoll);
    (void)SetUserCancelLook(state.outerLook);
    state.cancelled = false;
}

bool ImportBatchWait::Cancelled() { return PollImportBatch(); }

bool ImportBatchWait::Look() { return TheImportBatchState().depth > 0 && PollImportBatch(); }
