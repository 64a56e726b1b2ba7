// How a command shows a failure of the bridge: one message alert, the tool's name completing the
// sentence of a tool failure. A lost link to CorvantServer (SocketCommFailure) is not shown by the
// command: it is handed on, after the command has ended and its dialogs and monitors are down, to
// the entry point's outermost handler, which says that Readweaver must shut down and runs the quit
// with its save questions.
#pragma once

#include <string>

class VXRException;

// The failure's message, for `toolName` when it is a tool failure and a name is given; a lost
// companion is handed on instead (once, however many calls of the command fail the same way).
void ShowBridgeFailureAlert(const VXRException& failure, const std::string& toolName = {});
// Whether the failure means the companion is gone for good, which the outermost handler answers.
bool EndsReadweaver(const VXRException& failure);
// The outermost handler's quit was refused (a save question cancelled): the program goes on
// without its companion, and the next command that meets the loss hands it on again.
void ForgetLostCompanionHandedOn();
