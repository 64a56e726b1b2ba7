// The application levels below CGelApp.
#include "Main/Application/ApplicationLevels.h"

#include "Main/Application/CProcess.h"
#include "Main/Framework/CBartender.h"
#include "Main/Framework/CClipboard.h"
#include "Main/Framework/CDesktop.h"
#include "Main/Framework/CView.h"
#include "Main/ObjectStore/CException.h"
#include "Main/UIExtensions/MenuBarAndGroups.h"
#include "Platform/DateTimeUtils.h"
#include "Platform/Events.h"
#include "Platform/UI/Menus.h"

#include <algorithm>

#include <exception>

void CMacApp::MakeClipboard()
{
    if (!gClipboard)
        gClipboard = new CClipboard(this, false);
}

void CMacApp::Exit()
{
    if (exited_)
        return;
    exited_ = true;
    delete gClipboard;
    gClipboard = nullptr;
    ShutDown();
}

void CJukeBoxApp::PlaySound(const std::string&)
{
    // No sounds file is opened on this platform yet, so there is nothing to play.
}

void CJukeBoxApp::Exit()
{
    if (soundsResFile_ != -1) {
        CloseResFile(soundsResFile_);
        soundsResFile_ = -1;
    }
    CMacApp::Exit();
}

void CMultiProcessApp::Exit() { CJukeBoxApp::Exit(); }

void CUsesEditorApp::InitUsesEditorApp() { Initialize(); }

void CUsesEditorApp::RunEventLoop()
{
    // A failed command is reported and the loop goes on: ending the process here would throw
    // away every unsaved change for a failure as small as a refused file (the user's cancel and
    // a silent failure say nothing).
    while (running_) {
        try {
            ProcessOneEvent();
        } catch (const CException& e) {
            if (e.code != 1 && e.code != -128)
                ReportError(e.code, e.detail);
            HiliteMenu(0);
        } catch (const std::exception&) {
            ReportError(-50, 8);
            HiliteMenu(0);
        }
    }
}

void CUsesEditorApp::Exit()
{
    bool first = !HasExited();
    CMultiProcessApp::Exit();
    if (!first)
        return;
    delete gDesktop;
    gDesktop = nullptr;
    // The application's menu-bar manager has its own keeper, which forgets it as it goes.
    if (gBartender && gBartender == gBetterBartender) {
        DisposeMenuBarManager();
    } else {
        delete gBartender;
        gBartender = nullptr;
    }
}

void CUsesEditorApp::MakeSwitchboard()
{
    switchboard_ = new CMultiSwitchboard;
    switchboard_->InitAppleEvents();
}

void CUsesEditorApp::ProcessOneEvent()
{
    // Processes that asked for a step at the next event go before the event, so that what they
    // do (a redraw, a save) is done before the next wait.
    StepNextStepProcesses();
    (void)FireAutoSaveTimerIfDue();
    CApplication::ProcessOneEvent();
}

// ---- CMultiSwitchboard ----

bool CMultiSwitchboard::GetNextEvent(EventRecord* event)
{
    // The wait ends in time for the autosave timer, which has no thread of its own.
    long sleep = std::max(0L, gSleepTime);
    if (const UInt32 due = AutoSaveTimerDueTick()) {
        const UInt32 now = TickCount();
        sleep = due <= now ? 0 : std::min<long>(sleep, long(due - now));
    }
    return WaitNextEvent(everyEvent, event, std::uint32_t(sleep), GetCursorRegion());
}

void CMultiSwitchboard::RouteEvent(EventRecord* event)
{
    CSwitchboard::RouteEvent(event);
    switch (event->what) {
    case mouseDown:
    case keyDown:
    case keyUp:
    case autoKey:
        // The person is at work: autosave waits for a pause.
        if (TickCount() > LastUserActivity())
            NoteUserActivity(TickCount());
        break;
    default: break;
    }
}
