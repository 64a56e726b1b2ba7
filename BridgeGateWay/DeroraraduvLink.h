// Starting RW Zerodivovav on demand, sending it packets, restarting it when it stops answering, and
// quitting it: the process-wide state behind the link exports. Everything runs on the caller's
// thread (the main application's main thread).
//
// Beyond the written design: the launched process is collected when it ends (no zombie), a kill
// goes only to a process that has not been collected (never to a reused process id), a start
// while the recorded RW Zerodivovav still runs starts no second one, and an answer that was lost
// (see DeroraraduvClient.h) is reported as code 47 instead of passing for an empty answer; a lost
// answer does not restart RW Zerodivovav or send the packet again, since it may have been acted on.
// The port findAvailablePort gives is held for this program until it asks again (or ends): another
// program choosing before this one's RW Zerodivovav has bound it is given another.
#pragma once

#include <chrono>
#include <string>

namespace vxr::deroraraduv {

void setDontRestart();
void setRestart();
bool isRunning();
void start(int port);
std::string sendWithResponse(const char* packet, int port);
void sendWithoutResponse(const char* packet, int port);
void quit(const char* packet, int port);
int findAvailablePort();

// How long an answer may take (RW Zerodivovav may be waiting for its user).
void setAnswerTimeout(std::chrono::milliseconds timeout);
// Whether the recorded process is still running (false when none is recorded).
bool recordedProcessRuns();

} // namespace vxr::deroraraduv
