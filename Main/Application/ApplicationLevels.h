// The levels between Readweaver's application object and the framework's CApplication, lowest
// first: CMacApp (the clipboard), CJukeBoxApp (the sounds file and its switch), CMultiProcessApp
// (the processes that run between events), CUsesEditorApp (start-up of the framework's services,
// the deferred start-up step and the run loop without per-event recovery). Each level's Exit
// undoes what it set up and then calls the level below, so CGelApp::Exit tears the whole
// application down in the opposite order of its making.
//
// CUsesEditorApp keeps the one refresher, which draws again the panes whose layout changed while
// they drew; its timer fires at start-up and then every hour.
#pragma once

#include "Main/Framework/CApplication.h"
#include "Main/Framework/CDesktop.h"
#include "Main/Framework/CSwitchboard.h"

#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <set>
#include <string>
#include <vector>

class CButton;
class CDocument;
class CView;
class CRefresherProcess;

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

struct SndChannel;
struct SndCommand;

// The sound level: named 'snd ' resources of the sounds file, played one at a time in the
// background with up to 50 names waiting, or at once and to the end at the application's volume.
// Every call answers a code (0, -192 no sound of that name or no sounds file, -2 queue full,
// -108 no memory); a sound the system cannot sound passes in silence and is no error.
class CJukeBoxApp : public CMacApp {
public:
    static constexpr std::size_t kMostWaitingSounds = 50;
    CJukeBoxApp() = default;
    // No channel outlives the application.
    ~CJukeBoxApp() override;
    CJukeBoxApp(const CJukeBoxApp&) = delete;
    CJukeBoxApp& operator=(const CJukeBoxApp&) = delete;

    // Plays the named sound now, or queues it behind the one that plays.
    virtual std::int16_t PlaySound(const std::string& name);
    std::int16_t StartSound(const std::string& name);
    std::int16_t PlayNextQueued();
    void StopSound();
    void StopAllSounds();
    // Plays a sound to its end, by name (or by resource id when the name is empty), at `volume`
    // (0: the application's sound volume).
    std::int16_t PlaySoundNow(SInt32 volume, const std::string& name, short id);
    // The application's sound volume: two halves of 0..7 (7 full); each half is clamped.
    static SInt32 GetSoundVolume();
    static void SetSoundVolume(SInt32 volume);
    // The volume command's parameter for a volume: each half v as v / 7 of full (0x0100).
    static SInt32 ChannelVolumeOf(SInt32 volume);

    bool SoundsAvailable() const { return soundsResFile_ > 0; }
    // Makes `file` the sounds file (closing the one before unless it is the same); -1 for none.
    void SetSoundsFile(short file);
    short GetSoundsFile() const { return soundsResFile_; }
    const std::string& CurrentSoundName() const { return currentName_; }
    std::size_t WaitingSoundCount() const { return waiting_.size(); }

    // The event machinery's hooks: a finished sound makes way for the next waiting one.
    void AdvanceSounds();
    void Suspend() override;
    void Exit() override;

protected:
    short soundsResFile_ = -1;

private:
    SndChannel* channel_ = nullptr;
    Handle playing_ = nullptr;
    SInt8 playingState_ = 0;
    std::string currentName_;
    std::vector<std::string> waiting_;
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
    // (a companion failure with its own message, others with the framework's error alert) and
    // the loop goes on, except a lost companion (SocketCommFailure), which leaves the loop for
    // the entry point's handler.
    void RunEventLoop() override;
    // Removes the desktop and the menu bar's keeper after the levels below.
    void Exit() override;
    // The application's switchboard (CMultiSwitchboard) and desktop (DesktopWithModalClick).
    void MakeSwitchboard() override;
    void MakeDesktop() override;
    // The event step: the processes due at this step, the autosave timer when due, then the
    // framework's step (the event, urgent chores).
    void ProcessOneEvent() override;
    // The panes go to the refresher, made and started at initialisation and gone at exit.
    void RefreshPaneLater(CPane* pane) override;
    void ForgetPaneRefresh(CPane* pane) override;
    CRefresherProcess* GetRefresher() const { return refresher_.get(); }

    CUsesEditorApp();
    ~CUsesEditorApp() override;

    // The deferred-close set: documents one of whose panes failed to draw. Each is told once (the
    // first failure of the document) and asked to close, with its save question when it has
    // changes, at the start of the next event step that no modal dialog runs in; one that refuses
    // or fails to close is dropped from the set all the same. True when the document was in the
    // set already; a null document is never put there.
    bool InsertIntoRegistry(CDocument* document) override;
    // The failure is told at that event step, outside the drawing it broke.
    void ReportDrawingFailure(const std::exception& failure) override;
    bool IsAwaitingClose(const CDocument* document) const { return deferredClose_.count(const_cast<CDocument*>(document)) != 0; }
    // The first shown subview of `view`, in subview order, that holds the window point; none when
    // no subview does or the view has none.
    CView* FindSubviewFor(CView* view, Point windowPoint) const;
    // Whether the application came back to the front (a resume) at `tick` or later.
    bool ResumedSince(UInt32 tick) const { return std::int32_t(lastResumeTick_ - tick) >= 0; }
    void Resume() override;

    // What a script asks of the user interface. A menu choice and a button click are remembered
    // and carried out once the script has its answer (PerformScriptedActions, after the event);
    // keys go to the current target at once. Each answers false when there is nothing to act on.
    bool SelectMenuItemByText(const std::string& text);
    bool ClickButtonByTitle(const std::string& title);
    bool TypeKeys(const std::string& text);
    void ForgetScriptedActions();
    void PerformScriptedActions();

private:
    // The refresher's timer: due at once, then one period after each firing.
    void FireRefresherTimerIfDue();

    // Closes the deferred documents and tells their failures (see InsertIntoRegistry).
    void CloseDeferredDocuments();

    std::set<CDocument*> deferredClose_;
    std::vector<std::int16_t> drawingFailures_;
    UInt32 lastResumeTick_ = 0;
    std::unique_ptr<CRefresherProcess> refresher_;
    UInt32 refresherTimerDue_ = 0;
    long scriptedCommand_ = 0;
    short scriptedMenu_ = 0;
    CButton* scriptedButton_ = nullptr;
};

// The application's switchboard: its wait ends when the autosave timer is due, and every key and
// click is noted as user activity, which autosave waits to pause.
class CMultiSwitchboard : public CSwitchboard {
public:
    bool GetNextEvent(EventRecord* event) override;
    void RouteEvent(EventRecord* event) override;
};

// The application's desktop: a click on another window while a modal dialog is the top window
// brings the dialog forward (activated when it was not), lets it answer the click (a beep, or a
// find dialog that ends) and is then still handled: the window clicked comes forward as far as
// the place behind the dialog, so that it is the one in front once the dialog ends, and it may be
// dragged, resized or zoomed. Its close box and, unless the dialog let the click go, its content
// take nothing while the dialog runs: either would change the window the dialog may be working
// for. Every modal window hears such clicks (the window system would otherwise swallow them).
class DesktopWithModalClick : public CDesktop {
public:
    using CDesktop::CDesktop;
    void SelectWindow(CWindow* window) override;
    void ShowWindow(CWindow* window) override;

protected:
    bool KeepsClickOutsideModal(CWindow* modal, CWindow* hit, WindowPartCode part, EventRecord* event) override;
};
