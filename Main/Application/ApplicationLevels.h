// The levels between Readweaver's application object and the framework's CApplication, lowest
// first: CMacApp (the clipboard), CJukeBoxApp (the sounds file and its switch), CMultiProcessApp
// (the processes that run between events), CUsesEditorApp (start-up of the framework's services,
// the deferred start-up step and the run loop without per-event recovery). Each level's Exit
// undoes what it set up and then calls the level below, so CGelApp::Exit tears the whole
// application down in the opposite order of its making.
//
// Not here yet: sound playback (no sounds file is looked for: sounds are unavailable), the
// refresher process and its timer.
#pragma once

#include "Main/Framework/CApplication.h"
#include "Main/Framework/CSwitchboard.h"

#include <string>

class CMacApp : public CApplication {
public:
    // The clipboard director (without a window of its own until Show Clipboard).
    void MakeClipboard() override;
    // Deletes the clipboard, then the framework's services (CApplication::ShutDown).
    virtual void Exit();
    bool HasExited() const { return exited_; }

private:
    bool exited_ = false;
};

class CJukeBoxApp : public CMacApp {
public:
    // Plays a named sound when sounds are available; a missing sound is no error.
    virtual void PlaySound(const std::string& name);
    bool SoundsAvailable() const { return soundsResFile_ != -1; }
    void Exit() override;

protected:
    short soundsResFile_ = -1;
};

class CMultiProcessApp : public CJukeBoxApp {
public:
    void Exit() override;
};

class CUsesEditorApp : public CMultiProcessApp {
public:
    // The framework's initialisation (resources, switchboard, desktop, clipboard, menus).
    void InitUsesEditorApp();
    // The deferred start-up step, run once before the first Apple event is handled.
    virtual void FinishStartUp() {}
    // Event steps while the running flag is set; an exception that escapes a step is reported
    // with the framework's error alert and the loop goes on.
    void RunEventLoop() override;
    // Removes the desktop and the menu bar's keeper after the levels below.
    void Exit() override;
    // The application's switchboard (CMultiSwitchboard).
    void MakeSwitchboard() override;
    // The event step: the processes due at this step, the autosave timer when due, then the
    // framework's step (the event, urgent chores).
    void ProcessOneEvent() override;
};

// The application's switchboard: its wait ends when the autosave timer is due, and every key and
// click is noted as user activity, which autosave waits to pause.
class CMultiSwitchboard : public CSwitchboard {
public:
    bool GetNextEvent(EventRecord* event) override;
    void RouteEvent(EventRecord* event) override;
};
