// The event targets' handler lists: the last handler installed hears an event first, a handler
// that does not take it passes it on, and each target and kind keeps its own handlers.
#include "Platform/UI/EventTargets.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string gEventTargetsHeard;

OSStatus takesWheel(const PlatformEvent&, void* name)
{
    gEventTargetsHeard += static_cast<const char*>(name);
    return noErr;
}

OSStatus passesWheelOn(const PlatformEvent&, void* name)
{
    gEventTargetsHeard += static_cast<const char*>(name);
    return eventNotHandledErr;
}

PlatformEvent wheelEvent()
{
    PlatformEvent event;
    event.eventClass = kEventClassMouse;
    event.kind = kEventMouseWheelMoved;
    event.wheelDelta = 1;
    return event;
}

TEST(EventTargets, TheLastInstalledHearsFirstAndAnUntakenEventGoesOn)
{
    char first[] = "a", second[] = "b";
    gEventTargetsHeard.clear();
    ASSERT_EQ(InstallEventHandlerOn(EventTarget::Application, kEventClassMouse, kEventMouseWheelMoved, &takesWheel, first), noErr);
    ASSERT_EQ(InstallEventHandlerOn(EventTarget::Application, kEventClassMouse, kEventMouseWheelMoved, &passesWheelOn, second), noErr);
    // The same handler and data again changes nothing: it would hear every event twice.
    ASSERT_EQ(InstallEventHandlerOn(EventTarget::Application, kEventClassMouse, kEventMouseWheelMoved, &passesWheelOn, second), noErr);
    EXPECT_EQ(SendEventToEventTarget(wheelEvent(), EventTarget::Application), noErr);
    EXPECT_EQ(gEventTargetsHeard, "ba");

    // Another target and another kind hear nothing of the wheel's handlers.
    gEventTargetsHeard.clear();
    EXPECT_EQ(SendEventToEventTarget(wheelEvent(), EventTarget::HelpMenu), eventNotHandledErr);
    PlatformEvent command;
    command.eventClass = kEventClassCommand;
    command.kind = kEventCommandProcess;
    command.commandID = kHICommandAppHelp;
    EXPECT_EQ(SendEventToEventTarget(command, EventTarget::Application), eventNotHandledErr);
    EXPECT_EQ(gEventTargetsHeard, "");

    // With the taking handler gone, nobody takes the wheel.
    ASSERT_EQ(RemoveEventHandlerFrom(EventTarget::Application, kEventClassMouse, kEventMouseWheelMoved, &takesWheel, first), noErr);
    EXPECT_EQ(RemoveEventHandlerFrom(EventTarget::Application, kEventClassMouse, kEventMouseWheelMoved, &takesWheel, first), paramErr);
    EXPECT_EQ(SendEventToEventTarget(wheelEvent(), EventTarget::Application), eventNotHandledErr);
    EXPECT_EQ(gEventTargetsHeard, "b");
    ASSERT_EQ(RemoveEventHandlerFrom(EventTarget::Application, kEventClassMouse, kEventMouseWheelMoved, &passesWheelOn, second), noErr);
    EXPECT_EQ(InstallEventHandlerOn(EventTarget::Application, kEventClassMouse, kEventMouseWheelMoved, nullptr, nullptr), paramErr);
}

TEST(EventTargets, CommandEventMessagesCarryTheThreeCommands)
{
    for (UInt32 command : {kHICommandQuit, kHICommandPreferences, kHICommandAppHelp})
        EXPECT_EQ(CommandOfEventMessage(CommandEventMessage(command)), command);
    EXPECT_EQ(CommandEventMessage(FOUR_CHAR_CODE("abcd")), 0u);
    EXPECT_EQ(CommandOfEventMessage(0xFB000001), 0u) << "a wheel message is no command";
}

} // namespace
