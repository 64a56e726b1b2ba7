// The application levels below CGelApp.
#include "Main/Application/ApplicationLevels.h"

#include "Main/Application/CProcess.h"
#include "Main/Framework/CArray.h"
#include "Main/Framework/CBartender.h"
#include "Main/Framework/CClipboard.h"
#include "Main/Framework/CControl.h"
#include "Main/Framework/CDirector.h"
#include "Main/Framework/CDocument.h"
#include "Main/Framework/CWindow.h"
#include "Main/Framework/CDesktop.h"
#include "Main/Framework/CView.h"
#include "Main/ObjectStore/CException.h"
#include "Main/ToolFrontEnds/VXRException.h"
#include "Main/UIExtensions/Alerts.h"
#include "Main/UIExtensions/ErrorCodes.h"
#include "Main/UIExtensions/MenuBarAndGroups.h"
#include "Main/UIExtensions/TextUtilities.h"
#include "Platform/DateTimeUtils.h"
#include "Platform/Events.h"
#include "Platform/Resources.h"
#include "Platform/Sound.h"
#include "Platform/UI/Menus.h"
#include "Platform/UI/ScreenTrace.h"
#include "Platform/UI/WindowModality.h"

#include <algorithm>
#include <atomic>
#include <set>
#include <utility>
#include <vector>
#include <new>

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

namespace {

constexpr std::int16_t kNoSound = -192, kQueueFull = -2;
// The callback command's first parameter marks the end of a sound started by StartSound.
constexpr SInt16 kSoundEndedMark = -1;

std::atomic<bool> gSoundFinished{false};

// Runs on the channel's thread: only the flag, and the channel told to go quiet.
void SoundFinishedCallback(SndChannelPtr channel, SndCommand* command)
{
    if (!command || command->param1 != kSoundEndedMark)
        return;
    gSoundFinished = true;
    SndCommand quiet{quietCmd, 0, 0};
    (void)SndDoImmediate(channel, &quiet);
}

SInt32& soundVolume()
{
    static SInt32 volume = 0x00070007;
    return volume;
}

Str255 namePascal;

// The named sound of the given file, the current file put back at once.
Handle soundNamed(short file, const std::string& name)
{
    const short previous = CurResFile();
    UseResFile(file);
    StringToPString(name, namePascal);
    Handle sound = Get1NamedResource(FOUR_CHAR_CODE("snd "), namePascal);
    UseResFile(previous);
    return sound;
}

std::int16_t resourceFailure()
{
    const OSErr err = ResError();
    return std::int16_t(err != noErr ? err : kNoSound);
}

} // namespace

CJukeBoxApp::~CJukeBoxApp() { StopAllSounds(); }

std::int16_t CJukeBoxApp::PlaySound(const std::string& name)
{
    if (gSoundFinished)
        (void)PlayNextQueued();
    if (!channel_)
        return StartSound(name);
    if (name.empty())
        return 0;
    // The name must be a sound this application knows before it may wait.
    if (!SoundsAvailable())
        return kNoSound;
    Handle known = soundNamed(soundsResFile_, name);
    if (!known)
        return resourceFailure();
    if (waiting_.size() >= kMostWaitingSounds)
        return kQueueFull;
    try {
        waiting_.push_back(name.substr(0, 255));
    } catch (const std::bad_alloc&) {
        return memFullErr;
    }
    return 0;
}

std::int16_t CJukeBoxApp::StartSound(const std::string& name)
{
    if (channel_)
        StopSound();
    if (name.empty())
        return 0;
    if (!SoundsAvailable())
        return kNoSound;
    Handle sound = soundNamed(soundsResFile_, name);
    if (!sound)
        return resourceFailure();
    SndChannelPtr channel = nullptr;
    if (OSErr err = SndNewChannel(&channel, 0, 0, SoundFinishedCallback))
        return err;
    channel_ = channel;
    playing_ = sound;
    playingState_ = HGetState(sound);
    HLock(sound);
    if (OSErr err = SndPlay(channel_, sound, true)) {
        StopSound();
        return err;
    }
    SndCommand ended{callBackCmd, kSoundEndedMark, 0};
    (void)SndDoCommand(channel_, &ended, false);
    currentName_ = name.substr(0, 255);
    return 0;
}

std::int16_t CJukeBoxApp::PlayNextQueued()
{
    StopSound();
    if (waiting_.empty())
        return 0;
    const std::string next = waiting_.front();
    waiting_.erase(waiting_.begin());
    return StartSound(next);
}

void CJukeBoxApp::StopSound()
{
    if (channel_) {
        (void)SndDisposeChannel(channel_, true);
        channel_ = nullptr;
    }
    if (playing_) {
        HSetState(playing_, playingState_);
        playing_ = nullptr;
    }
    currentName_.clear();
    gSoundFinished = false;
}

void CJukeBoxApp::StopAllSounds()
{
    StopSound();
    waiting_.clear();
    waiting_.shrink_to_fit();
}

std::int16_t CJukeBoxApp::PlaySoundNow(SInt32 volume, const std::string& name, short id)
{
    if (!SoundsAvailable())
        return kNoSound;
    const short previous = CurResFile();
    UseResFile(soundsResFile_);
    Handle sound = nullptr;
    if (!name.empty()) {
        StringToPString(name, namePascal);
        sound = Get1NamedResource(FOUR_CHAR_CODE("snd "), namePascal);
    } else {
        sound = Get1Resource(FOUR_CHAR_CODE("snd "), id);
    }
    std::int16_t code = 0;
    if (!sound) {
        code = resourceFailure();
    } else {
        SndChannelPtr channel = nullptr;
        const bool ownChannel = SndNewChannel(&channel, 0, 0, nullptr) == noErr;
        if (ownChannel) {
            SndCommand level{volumeCmd, 0, ChannelVolumeOf(volume != 0 ? volume : GetSoundVolume())};
            (void)SndDoImmediate(channel, &level);
        }
        code = SndPlay(ownChannel ? channel : nullptr, sound, false);
        if (ownChannel)
            (void)SndDisposeChannel(channel, false);
        // Nobody hears a run on a display without speakers: the on-screen trace names the sound.
        if (code == noErr && !name.empty())
            Platform::ScreenTraceLine("sound played \"" + name + "\"");
    }
    UseResFile(previous);
    return code;
}

SInt32 CJukeBoxApp::GetSoundVolume() { return soundVolume(); }

void CJukeBoxApp::SetSoundVolume(SInt32 volume)
{
    auto clampHalf = [](SInt16 half) { return SInt32(std::clamp<SInt16>(half, 0, 7)); };
    soundVolume() = (clampHalf(SInt16(UInt32(volume) >> 16)) << 16) | clampHalf(SInt16(volume & 0xFFFF));
}

SInt32 CJukeBoxApp::ChannelVolumeOf(SInt32 volume)
{
    auto fixed = [](UInt32 half) { return UInt32(double(half) / 7.0 * 256.0 + 0.5); };
    return SInt32((fixed((UInt32(volume) >> 16) & 0xFFFF) << 16) | fixed(UInt32(volume) & 0xFFFF));
}

void CJukeBoxApp::SetSoundsFile(short file)
{
    if (soundsResFile_ > 0 && soundsResFile_ != file) {
        StopAllSounds();
        CloseResFile(soundsResFile_);
    }
    soundsResFile_ = file;
}

void CJukeBoxApp::AdvanceSounds()
{
    if (gSoundFinished)
        (void)PlayNextQueued();
}

void CJukeBoxApp::Suspend()
{
    StopAllSounds();
    CMacApp::Suspend();
}

void CJukeBoxApp::Exit()
{
    StopAllSounds();
    if (soundsResFile_ > 0)
        CloseResFile(soundsResFile_);
    soundsResFile_ = -1;
    CMacApp::Exit();
}

void CMultiProcessApp::Exit() { CJukeBoxApp::Exit(); }

CUsesEditorApp::CUsesEditorApp() = default;
CUsesEditorApp::~CUsesEditorApp() = default;

void CUsesEditorApp::InitUsesEditorApp()
{
    Initialize();
    refresher_ = std::make_unique<CRefresherProcess>(this);
    refresher_->Start();
    refresherTimerDue_ = TickCount();
}

void CUsesEditorApp::RefreshPaneLater(CPane* pane)
{
    // The refresher marks the frame once the drawing is over, before the next wait, and once
    // however often the pane asked during it.
    if (refresher_)
        refresher_->QueuePane(pane);
    else
        CMultiProcessApp::RefreshPaneLater(pane);
}

void CUsesEditorApp::ForgetPaneRefresh(CPane* pane)
{
    if (refresher_)
        refresher_->ForgetPane(pane);
}

void CUsesEditorApp::FireRefresherTimerIfDue()
{
    if (!refresher_)
        return;
    const UInt32 now = TickCount();
    if (std::int32_t(refresherTimerDue_ - now) > 0)
        return;
    refresher_->Step();
    refresherTimerDue_ = now + CRefresherProcess::kPeriod;
}

void CUsesEditorApp::RunEventLoop()
{
    // A failed command is reported and the loop goes on: ending the process here would throw
    // away every unsaved change for a failure as small as a refused file (the user's cancel and
    // a silent failure say nothing). Only a lost companion leaves the loop: the entry point says
    // that Readweaver must shut down and quits with the save questions.
    while (running_) {
        try {
            ProcessOneEvent();
        } catch (const SocketCommFailure&) {
            HiliteMenu(0);
            throw;
        } catch (const VXRException& failure) {
            // A companion failure no command caught: its own message, not the generic one.
            HiliteMenu(0);
            ShowMessageAlertString(failure.exceptionMessage());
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
    // The panes still queued go with their windows below; nothing is to draw them now.
    refresher_.reset();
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

void CUsesEditorApp::MakeDesktop() { gDesktop = new DesktopWithModalClick(this); }

bool CUsesEditorApp::InsertIntoRegistry(CDocument* document)
{
    if (!document)
        return false;
    return !deferredClose_.insert(document).second;
}

void CUsesEditorApp::ReportDrawingFailure(const std::exception& failure)
{
    drawingFailures_.push_back(ErrorCodeFromException(&failure));
}

namespace {

// The document still among the application's directors (it may have closed on its own since).
bool StillOpen(CApplication& application, CDocument* document)
{
    CPtrArray<CDirector>* directors = application.GetDirectors();
    for (long index = 1; directors && index <= directors->GetCount(); ++index)
        if (directors->GetItem(index) == document)
            return true;
    return false;
}

constexpr std::int16_t kOperationContexts = 4002, kDrawingContext = 26;

} // namespace

void CUsesEditorApp::CloseDeferredDocuments()
{
    if ((deferredClose_.empty() && drawingFailures_.empty()) || QuitCommandDimmed())
        return;
    const std::vector<std::int16_t> failures = std::exchange(drawingFailures_, {});
    for (const std::int16_t code : failures) {
        const CException told(code);
        (void)ReportException(&told, kOperationContexts, kDrawingContext);
    }
    // In address order, as the set keeps them. Each stays in the set while it closes: its close
    // question is a modal loop in which its window is asked to draw again, and fails again, which
    // must not be told a second time. It leaves the set however its close ended.
    const std::vector<CDocument*> closing(deferredClose_.begin(), deferredClose_.end());
    for (CDocument* document : closing) {
        if (StillOpen(*this, document)) {
            try {
                (void)document->RequestClose(false);
            } catch (const std::exception&) {
                // Dropped from the set all the same: it is not asked again.
            }
        }
        deferredClose_.erase(document);
    }
}

CView* CUsesEditorApp::FindSubviewFor(CView* view, Point windowPoint) const
{
    CVoidPtrArray* subviews = view ? view->GetSubviews() : nullptr;
    for (long index = 1; subviews && index <= subviews->GetCount(); ++index) {
        auto* subview = static_cast<CView*>(subviews->GetItem(index));
        if (subview && subview->IsShown() && subview->ContainsPoint(windowPoint))
            return subview;
    }
    return nullptr;
}

void CUsesEditorApp::Resume()
{
    CMultiProcessApp::Resume();
    lastResumeTick_ = TickCount();
}

void CUsesEditorApp::ProcessOneEvent()
{
    // Documents whose drawing failed close before anything else happens (their windows would
    // fail again at the next update).
    CloseDeferredDocuments();
    // Processes that asked for a step at the next event go before the event, so that what they
    // do (a redraw, a save) is done before the next wait.
    StepNextStepProcesses();
    FireRefresherTimerIfDue();
    (void)FireAutoSaveTimerIfDue();
    AdvanceSounds();
    CApplication::ProcessOneEvent();
    AdvanceSounds();
}

// ---- scripted user-interface actions ----

namespace {

std::string pascalText(const unsigned char* p) { return std::string(reinterpret_cast<const char*>(p + 1), p[0]); }

// The first shown framework button with exactly this title, depth first in pane order.
CButton* findButtonByTitle(CView* view, const std::string& title)
{
    if (!view || !view->IsShown())
        return nullptr;
    if (auto* button = dynamic_cast<CButton*>(view)) {
        Str255 text{};
        button->GetTitle(text);
        if (pascalText(text) == title)
            return button;
    }
    if (CVoidPtrArray* subviews = view->GetSubviews())
        for (long i = 1; i <= subviews->GetCount(); ++i)
            if (CButton* found = findButtonByTitle(static_cast<CView*>(subviews->GetItem(i)), title))
                return found;
    return nullptr;
}

} // namespace

bool CUsesEditorApp::SelectMenuItemByText(const std::string& text)
{
    if (!gBartender || !gTarget)
        return false;
    gBartender->PrepareMenusForUpdate();
    for (MenuHandle menu : Platform::MenuBarMenus()) {
        const short count = short(CountMenuItems(menu));
        for (short item = 1; item <= count; ++item) {
            Str255 itemText{};
            GetMenuItemText(menu, item, itemText);
            if (pascalText(itemText) != text)
                continue;
            if (!IsMenuItemEnabled(menu, 0) || !IsMenuItemEnabled(menu, MenuItemIndex(item)))
                return false;
            scriptedMenu_ = (**menu).menuID;
            scriptedCommand_ = gBartender->GetCommandForItem(scriptedMenu_, item);
            return scriptedCommand_ != 0;
        }
    }
    return false;
}

bool CUsesEditorApp::ClickButtonByTitle(const std::string& title)
{
    for (CBureaucrat* link = gTarget; link; link = link->GetNextHandler()) {
        if (auto* director = dynamic_cast<CDirector*>(link)) {
            scriptedButton_ = findButtonByTitle(director->GetWindow(), title);
            return scriptedButton_ != nullptr;
        }
    }
    return false;
}

bool CUsesEditorApp::TypeKeys(const std::string& text)
{
    if (!gTarget)
        return false;
    for (const char character : text) {
        // The target is taken afresh: a key may move it (Tab to the next field).
        if (!gTarget)
            return false;
        EventRecord event{};
        event.what = keyDown;
        event.message = UInt32(static_cast<unsigned char>(character));
        event.when = TickCount();
        gTarget->HandleKeyDown(character, 0, &event);
    }
    return true;
}

void CUsesEditorApp::ForgetScriptedActions()
{
    scriptedCommand_ = 0;
    scriptedMenu_ = 0;
    scriptedButton_ = nullptr;
}

void CUsesEditorApp::PerformScriptedActions()
{
    // Taken and forgotten first: the action may run a modal loop that handles further scripts.
    const long command = scriptedCommand_;
    const short menu = scriptedMenu_;
    CButton* button = scriptedButton_;
    ForgetScriptedActions();
    if (command != 0 && gTarget) {
        HiliteMenu(menu);
        gTarget->HandleCommand(command);
        HiliteMenu(0);
    } else if (button) {
        button->SimulateClick();
    }
}

// ---- CMultiSwitchboard ----

bool CMultiSwitchboard::GetNextEvent(EventRecord* event)
{
    // The wait ends in time for the autosave timer, which has no thread of its own.
    long sleep = std::max(0L, gSleepTime);
    // A process waiting for the next event step (a pane to draw again) must not wait for an event.
    if (!NextStepProcesses().empty())
        sleep = 0;
    if (const UInt32 due = AutoSaveTimerDueTick()) {
        const UInt32 now = TickCount();
        sleep = due <= now ? 0 : std::min<long>(sleep, long(due - now));
    }
    return WaitNextEvent(everyEvent, event, std::uint32_t(sleep), GetCursorRegion());
}

void CMultiSwitchboard::RouteEvent(EventRecord* event)
{
    if (event->what == kHighLevelEvent) {
        // A script's menu choice or button click is carried out after the script has its answer.
        auto* app = dynamic_cast<CUsesEditorApp*>(gApplication);
        if (app)
            app->ForgetScriptedActions();
        CSwitchboard::RouteEvent(event);
        if (app)
            app->PerformScriptedActions();
        return;
    }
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

// ---- DesktopWithModalClick ----

namespace {

// Read by the screen when the window shows: a modal window shown or selected here hears the
// clicks on other windows, which this desktop then routes.
void hearClicksOutsideWhenModal(CWindow* window)
{
    if (window && window->IsModal() && window->GetMacWindow())
        (void)SetWindowHearsClicksOutside(window->GetMacWindow(), true);
}

} // namespace

void DesktopWithModalClick::SelectWindow(CWindow* window)
{
    hearClicksOutsideWhenModal(window);
    CDesktop::SelectWindow(window);
}

void DesktopWithModalClick::ShowWindow(CWindow* window)
{
    hearClicksOutsideWhenModal(window);
    CDesktop::ShowWindow(window);
}

bool DesktopWithModalClick::KeepsClickOutsideModal(CWindow* modal, CWindow* hit, WindowPartCode part, EventRecord* event)
{
    if (WindowPtr modalWindow = modal->GetMacWindow())
        ::BringToFront(modalWindow);
    if (!modal->IsActive())
        modal->Activate();
    const bool letGo = modal->ClickOutsideModal(event);
    switch (part) {
    case inContent:
        if (letGo)
            return false;
        // Selected behind the running dialog, it stays inactive (CDesktop::SelectWindow).
        hit->Select();
        return true;
    case inDrag:
    case inGrow:
    case inZoomIn:
    case inZoomOut: return false;
    default: return true;
    }
}
