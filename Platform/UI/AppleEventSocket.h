// Scripting from outside: Apple events arrive on a local Unix socket and enter the run loop as
// high-level events (kHighLevelEvent, whose message names the waiting event), which the
// program hands to AEProcessAppleEvent; the reply goes back on the same connection.
//
// Frames: a 4-byte big-endian length, then that many bytes of a flattened Apple event
// (AEFlattenDesc). Frames over kMaxAppleEventFrame bytes, and bytes that do not unflatten to an
// Apple event, are answered with an 'ansr' event carrying errAECorruptData and the connection
// is closed. The socket file is created with owner-only permissions; only local processes of
// the same user can send. An event that carries an FSSpec ('fss ', 'fsrf') is answered
// with errAEWrongDataType and not handled: another process names files by file URL or path. A send
// from outside names the socket with a target descriptor of type 'sock' whose data is the socket's
// path.
//
// Long requests: a sender that puts keySilenceLimitAttr (its limit of silence, in ticks) into its
// event gets a still-working frame ('aevt' 'wait', its direct object 'queu' while the request waits
// for the program's run loop, 'work' once the program handles it) at least every third of that
// limit until the answer comes, so it can tell a program busy with its request (an assembly, an
// import of thousands of files) from one that has gone silent. A sender without the attribute gets
// the answer alone, as before.
//
// Connections: at most kMaxScriptingConnections at once. A connection that sends nothing for
// kScriptingIdleSeconds (between requests, or in the middle of a frame) is closed; one waiting for
// the answer to its request never is. A newcomer past the limit takes the place of the connection
// that has been idle longest; when every connection has a request open it is answered with
// errAEEventFailed and the text kTooManyConnectionsText (as 'errs') and closed.
#pragma once

#include "Platform/UI/AppleEvents.h"

#include <cstddef>
#include <string>

constexpr DescType typeScriptingSocket = FOUR_CHAR_CODE("sock");
constexpr UInt32 kMaxAppleEventFrame = 16u << 20;
constexpr AEKeyword keySilenceLimitAttr = FOUR_CHAR_CODE("timo");
constexpr AEEventID kAEStillWorking = FOUR_CHAR_CODE("wait");
constexpr DescType kStillWaitingForTheRunLoop = FOUR_CHAR_CODE("queu");
constexpr DescType kStillBeingHandled = FOUR_CHAR_CODE("work");
constexpr std::size_t kMaxScriptingConnections = 64;
constexpr int kScriptingIdleSeconds = 60;
constexpr const char* kTooManyConnectionsText = "Too many scripting connections are open; try again once one has closed.";

namespace Platform {

// Where a program listens by default: <runtime folder>/<programName>.sock, the runtime folder
// being $XDG_RUNTIME_DIR, else /tmp/<programName>-<uid> (made when missing). The folder must be
// a directory of this user with mode 0700; otherwise the answer is empty and error says why.
std::string DefaultAppleEventSocketPath(const std::string& programName, std::string* error);
// Listens at path (replacing a stale socket file); false with errno's meaning on failure.
bool StartAppleEventSocket(const std::string& path, std::string* error);
void StopAppleEventSocket();
// The event that a high-level event's message names (a copy), or false.
bool PendingAppleEvent(UInt32 message, AppleEvent* event);
// True when the event is a still-working frame; *state is then its 'queu' or 'work'.
bool IsStillWorkingFrame(const AppleEvent& event, DescType* state);
// Reads one frame's body: an Apple event, or errAECorruptData. The fuzz target's entry.
OSErr ReadAppleEventFrame(const unsigned char* bytes, std::size_t size, AppleEvent* event);

}  // namespace Platform
