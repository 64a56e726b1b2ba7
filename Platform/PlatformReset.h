// One reset for tests: puts every process-wide table of the platform back to what a new process
// sees, so test cases cannot leak state into each other.
//
// Covered here: the event queue and its input state, the open resource files, the preferences
// cache, simulated volumes, the file-number registry (volumes, directory and node identifiers,
// mangled names, FSRef indexes) and the clock (back to the real one). Higher levels (the user
// interface's windows, menus, scrap, responder ...) add their own tables with AddResetHook when
// they first create them, so this level need not know them.
//
// Rule for the managers' last results (MemError, ResError, QDError and the others): each is
// per-thread, the result of the last call of that manager made on the calling thread. A reset
// clears only the calling thread's results.
#pragma once

namespace Platform {

void ResetPlatformForTests();

// Hooks run by ResetPlatformForTests, in the order added, before the core's own tables are
// cleared (a window may still close its resource file). Adding the same hook twice runs it once.
using ResetHook = void (*)();
void AddResetHook(ResetHook hook);

}  // namespace Platform
