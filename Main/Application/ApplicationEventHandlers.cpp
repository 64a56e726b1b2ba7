// The application's handlers on the platform's event targets: the wheel and the application
// menu's commands (CGelApp::HandleMouseWheelEvent, CGelApp::HandleCommandEvent).
#include "Main/Application/CGelApp.h"

#include "Main/ContigEditor/CConcensusDoc.h"
#include "Main/Framework/CBartender.h"
#include "Main/Framework/CCollaborator.h"
#include "Main/Framework/CWindow.h"
#include "Main/Framework/FrameworkUtilities.h"
#include "Platform/UI/EventTargets.h"
#include "Platform/UI/Windows.h"

namespace {

// These two numbers are what the framework's HandleCommand receives in place of the platform's
// command IDs.
constexpr long kApplicationHelpCommand = 10099;
constexpr long kPreferencesCommand = 2000;

} // namespace

// Returning noErr claims the event, while eventNotHandledErr leaves it to the platform's other
// handlers.
OSStatus CGelApp::HandleMouseWheelEvent(const PlatformEvent& event, void*)
{
    CWindow* front = FindWindowObject(FrontNonFloatingWindow());
    if (!front)
        return eventNotHandledErr;
    // With a front window present, a zero delta is claimed on either axis and nothing scrolls.
    if (event.wheelDelta == 0)
        return noErr;
    if (event.wheelAxis == kEventMouseWheelAxisY) {
        front->DoMouseWheel(event.wheelDelta);
        return noErr;
    }
    if (event.wheelAxis == kEventMouseWheelAxisX) {
        // Only a window whose next handler is a CConcensusDoc scrolls sideways. For a null or
        // different handler the cast gives null, and the event falls through as not handled.
        if (auto* editor = dynamic_cast<CConcensusDoc*>(front->GetNextHandler())) {
            editor->HorizontalWheel(event.wheelDelta);
            return noErr;
        }
    }
    return eventNotHandledErr;
}

// Serves both the application and the help menu targets, so the choice rests on the command ID
// alone.
OSStatus CGelApp::HandleCommandEvent(const PlatformEvent& event, void*)
{
    switch (event.commandID) {
    case kHICommandAppHelp:
        // Help goes to the current target, whereas quit and preferences go straight to the
        // application object, whatever the target is.
        if (!gTarget)
            return eventNotHandledErr;
        gTarget->HandleCommand(kApplicationHelpCommand);
        return noErr;
    case kHICommandQuit:
        if (!gApplication)
            return eventNotHandledErr;
        gApplication->HandleCommand(cmdQuit);
        return noErr;
    case kHICommandPreferences:
        if (!gApplication)
            return eventNotHandledErr;
        gApplication->HandleCommand(kPreferencesCommand);
        return noErr;
    default: return eventNotHandledErr;
    }
}

// Each registration here needs its twin in RemoveEventTargetHandlers, with the same target, class,
// kind, handler and object. Failures are ignored.
void CGelApp::InstallEventTargetHandlers()
{
    (void)InstallEventHandlerOn(EventTarget::Application, kEventClassMouse, kEventMouseWheelMoved, &CGelApp::HandleMouseWheelEvent, this);
    (void)InstallEventHandlerOn(EventTarget::Application, kEventClassCommand, kEventCommandProcess, &CGelApp::HandleCommandEvent, this);
    (void)InstallEventHandlerOn(EventTarget::HelpMenu, kEventClassCommand, kEventCommandProcess, &CGelApp::HandleCommandEvent, this);
}

void CGelApp::RemoveEventTargetHandlers()
{
    (void)RemoveEventHandlerFrom(EventTarget::Application, kEventClassMouse, kEventMouseWheelMoved, &CGelApp::HandleMouseWheelEvent, this);
    (void)RemoveEventHandlerFrom(EventTarget::Application, kEventClassCommand, kEventCommandProcess, &CGelApp::HandleCommandEvent, this);
    (void)RemoveEventHandlerFrom(EventTarget::HelpMenu, kEventClassCommand, kEventCommandProcess, &CGelApp::HandleCommandEvent, this);
}
