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
#pragma once

#include "Platform/UI/AppleEvents.h"

#include <string>

constexpr DescType typeScriptingSocket = FOUR_CHAR_CODE("sock");
constexpr UInt32 kMaxAppleEventFrame = 16u << 20;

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
// Reads one frame's body: an Apple event, or errAECorruptData. The fuzz target's entry.
OSErr ReadAppleEventFrame(const unsigned char* bytes, std::size_t size, AppleEvent* event);

}  // namespace Platform
