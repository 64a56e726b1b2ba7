// The frame of every threaded tool-run export: the export copies its arguments into a task and
// starts one thread; the thread runs the task inside its ladder, stores a failure code when the
// run failed, and calls the caller's completion exactly once, last.
//
// What reaches the caller's code (result callbacks, consensus-ready, the completion) is handed to
// Readweaver's main thread when the application has installed a poster (setMainThreadPoster):
// the task thread queues the call, calls the poster, and waits until the application has drained
// the queue (drainMainThreadQueue) on its main thread, so that nothing is added to a project from
// a tool thread and the bytes a callback receives stay valid while it runs. A run's failure code
// is stored on the main thread right before its completion, so the completion's reader sees that
// run's code. Without a poster, everything runs on the task thread, as before.
//
// The runs are not detached for good: at unload every run still active is cancelled (every
// Services::Terminator is cancelled, waiting deliveries are dropped) and joined before the
// library's statics go away.
#pragma once

#include "BridgeGateWay/FailureCodes.h"

#include <boost/function.hpp>

#include <functional>

namespace vxr {

using MainThreadPoster = void (*)(void* context);
// Null removes the poster. Safe from any thread.
void setMainThreadPoster(MainThreadPoster poster, void* context);
// Runs every queued call in order, on the calling thread (the application's main thread).
// Returns how many ran.
int drainMainThreadQueue();
// Runs call on the main thread and waits for it (see above); runs it at once when no poster is
// installed, or when called on a thread that is draining. Returns false when the call was dropped
// because the library is shutting down. What the call throws is thrown again on the calling thread.
bool deliverOnMainThread(const std::function<void()>& call);

// Starts the task on a thread of its own. An empty completion is refused (nothing starts, code 47
// is stored), since nothing could tell the caller the run ended. A failure to start the thread
// is mapped by ladder and stored; the completion is then not called.
void startThreadedRun(Ladder ladder, std::function<void()> task, boost::function<void()> completion);

// Runs still active, and whether the library is shutting down.
int activeThreadedRuns();
// Cancels and joins every active run (what unloading the library does).
void cancelAndJoinAllRuns();

} // namespace vxr
