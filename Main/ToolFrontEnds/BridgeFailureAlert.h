// How a command shows a failure of the bridge: one message alert, the tool's name completing the
// sentence of a tool failure. A failure that leaves Readweaver without its companion (the link to
// CorvantServer lost, or CorvantServer unable to start) says that Readweaver must shut down: after
// the alert the application's quit runs, with its save questions, once the command has ended.
#pragma once

#include <string>

class VXRException;

// The failure's message, for `toolName` when it is a tool failure and a name is given.
void ShowBridgeFailureAlert(const VXRException& failure, const std::string& toolName = {});
// Whether the failure means the companion is gone for good (its message says Readweaver must
// shut down).
bool EndsReadweaver(const VXRException& failure);
