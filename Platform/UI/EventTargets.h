// The application's event target and the Help menu's: a handler installed on a target for an
// event class and kind hears every such event sent there, the last installed first, until one
// answers something other than eventNotHandledErr. An event no handler takes answers
// eventNotHandledErr, and the sender then gives it its own default handling (the switchboard's
// arrow keys for the wheel, say).
//
// The wheel comes to the application's target from the event step, one event a notch, never from
// inside the wait for events; so does the keyboard's Help key, as the command event for the
// application's help. Not supported: any other event class, event parameters beyond the ones
// below, handlers on windows or controls.
#pragma once

#include "Platform/MacTypes.h"

constexpr OSStatus eventNotHandledErr = -9874;

enum : UInt32 {
    kEventClassMouse = FOUR_CHAR_CODE("mous"),
    kEventClassCommand = FOUR_CHAR_CODE("cmds"),
};
enum : UInt32 { kEventMouseWheelMoved = 10, kEventCommandProcess = 1 };
enum : UInt16 { kEventMouseWheelAxisX = 0, kEventMouseWheelAxisY = 1 };
enum : UInt32 {
    kHICommandQuit = FOUR_CHAR_CODE("quit"),
    kHICommandPreferences = FOUR_CHAR_CODE("pref"),
    kHICommandAppHelp = FOUR_CHAR_CODE("ahlp"),
};

enum class EventTarget { Application, HelpMenu };

// How the screen posts a command event into the classic queue: an operating-system event whose
// message has commandEventMessage in its top byte and the command in its low byte (1 quit,
// 2 preferences, 3 application help); 0 for any other command or message.
constexpr UInt32 commandEventMessage = 0xFD;
constexpr UInt32 CommandEventMessage(UInt32 commandID)
{
    const UInt32 which = commandID == kHICommandQuit ? 1 : commandID == kHICommandPreferences ? 2 : commandID == kHICommandAppHelp ? 3 : 0;
    return which == 0 ? 0 : (commandEventMessage << 24) | which;
}
constexpr UInt32 CommandOfEventMessage(UInt32 message)
{
    if (((message >> 24) & 0xFF) != commandEventMessage)
        return 0;
    const UInt32 which = message & 0xFF;
    return which == 1 ? UInt32(kHICommandQuit) : which == 2 ? UInt32(kHICommandPreferences) : which == 3 ? UInt32(kHICommandAppHelp) : 0;
}

// One event and the parameters of its kind: the wheel's axis, its delta (positive when the wheel
// turned away from the person, or to the left), the global mouse location and the modifiers; a
// command event's command identifier.
struct PlatformEvent {
    UInt32 eventClass = 0;
    UInt32 kind = 0;
    UInt16 wheelAxis = kEventMouseWheelAxisY;
    SInt32 wheelDelta = 0;
    Point where{0, 0};
    UInt16 modifiers = 0;
    UInt32 commandID = 0;
};

using EventHandlerProcPtr = OSStatus (*)(const PlatformEvent& event, void* userData);

// paramErr for a null handler; installing the same handler and data for the same event again
// changes nothing.
OSStatus InstallEventHandlerOn(EventTarget target, UInt32 eventClass, UInt32 kind, EventHandlerProcPtr handler, void* userData);
// paramErr when no such handler was installed.
OSStatus RemoveEventHandlerFrom(EventTarget target, UInt32 eventClass, UInt32 kind, EventHandlerProcPtr handler, void* userData);
// What the first handler that took the event answered, or eventNotHandledErr.
OSStatus SendEventToEventTarget(const PlatformEvent& event, EventTarget target);
