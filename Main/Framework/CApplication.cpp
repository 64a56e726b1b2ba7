/*
 * Runs the application from start-up to quitting and answers as the root of the object model. Run
 * starts the program up once and then handles one event per pass, followed by idle work when it is
 * due and by urgent chores when some are queued. Commands either act at once or, while a script is
 * being recorded, go out as Apple events to the application itself and come back through
 * HandleAppleEvent to the same actions. The globals gTarget, gSleepTime and gInBackground carry
 * the state shared with the rest of the framework. Failures travel as CException up to Run, which
 * reports them and goes on with the next event.
 */
#include "Main/Framework/CApplication.h"

#include "Main/Framework/CAppleEvent.h"
#include "Main/Framework/CBartender.h"
#include "Main/Framework/CChore.h"
#include "Main/Framework/CClipboard.h"
#include "Main/Framework/CDesktop.h"
#include "Main/Framework/CDocument.h"
#include "Main/Framework/CPane.h"
#include "Main/Framework/CSwitchboard.h"
#include "Main/Framework/CTask.h"
#include "Main/Framework/CWindow.h"
#include "Main/Framework/DescriptorHelpers.h"
#include "Main/Framework/ErrorAlerts.h"
#include "Main/Framework/FrameworkUtilities.h"
#include "Main/ObjectStore/CException.h"
#include "Main/ObjectStore/UI/DrawingGlobals.h"
#include "Platform/DateTimeUtils.h"
#include "Platform/MacMemory.h"
#include "Platform/Resources.h"
#include "Platform/UI/Dialogs.h"
#include "Platform/UI/Menus.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>

CApplication* gApplication = nullptr;
CError* gErrorReporter = nullptr;
SystemFeatures gSystemFeatures;
OSType gCreatorSignature = FOUR_CHAR_CODE("????");

namespace {

constexpr long kQuit = 1, kNew = 2, kOpen = 3, kClose = 4, kUndo = 16, kCut = 18, kCopy = 19, kPaste = 20, kClear = 21, kClipboardWindow = 22;
// In ticks of a sixtieth of a second, so the longest idle sleep is ten seconds.
constexpr long kMaxIdleSleep = 600;

struct RequiredResource {
    const char* type;
    SInt16 id;
};
// Loaded and made unpurgeable by InitServices, so that the error alerts (140 among them) can still
// be shown when memory or the resource file fails later. ShutDown walks the same table to release
// them.
constexpr RequiredResource kRequired[] = {{"STR ", 301}, {"STR#", 131}, {"STR#", 129}, {"ALRT", 140}, {"ALRT", 252}, {"ALRT", 251}};

// Packs four characters with the first in the highest byte: "ALRT" gives 0x414C5254. The casts to
// UInt8 keep characters above 127 from extending their sign over the other bytes.
ResType typeOf(const char* t) { return ResType((UInt32(UInt8(t[0])) << 24) | (UInt32(UInt8(t[1])) << 16) | (UInt32(UInt8(t[2])) << 8) | UInt8(t[3])); }

// Takes ownership of the chore in both cases: the application's list deletes it after its run, and
// without an application it is deleted here unperformed.
void urgentSink(CChore* chore)
{
    if (gApplication)
        gApplication->AddUrgentChore(chore);
    else
        delete chore;
}

}  // namespace

void CError::ShowMessage(short listID, short index)
{
    Str255 text;
    GetIndString(text, listID, index);
    SetAlertParamTexts(140, text, nullptr, nullptr, nullptr);
    CenterWindowTemplate(FOUR_CHAR_CODE("ALRT"), 140);
    // Brings back the arrow, since the failure may have come while another cursor was set.
    InitCursor();
    Alert(140, nullptr);
}

CApplication::CApplication()
{
    gApplication = this;
    // Phase 0 is before start-up, 1 the event loop, 2 after the loop has ended; the destructor
    // sets -1. Run starts the program up only in phase 0.
    gRunPhase = 0;
    gInBackground = false;
    gCreatorSignature = FOUR_CHAR_CODE("????");
    gSleepTime = 0;
    gTarget = this;
    gLastViewHit = nullptr;
    gLastMouseUp = EventRecord{};
    gClickCount = 0;
    CaptureDrawingGlobals();
    InitCursor();
    // Kept so that GetDictionary can search this file alone, whatever resource file is current by
    // then.
    applicationResFile_ = CurResFile();
    gUrgentChoreSink = urgentSink;
    // Events the application sends itself go to this process.
    struct {
        UInt32 high, low;
    } self{0, kCurrentProcess};
    AEDisposeDesc(&gSelfAddress);
    AECreateDesc(typeProcessSerialNumber, &self, sizeof self, &gSelfAddress);
    SetApplicationName(nullptr);
}

CApplication::~CApplication()
{
    AEDisposeDesc(&gSelfAddress);
    // Cleared only when the sink is still this one, so a sink installed by someone else stays in
    // place.
    if (gUrgentChoreSink == urgentSink)
        gUrgentChoreSink = nullptr;
    delete undoTask_;
    undoTask_ = nullptr;
    // Urgent chores belong to their list and are deleted with it. After ShutDown the pointer is
    // null, unless a chore queued since then made a new list.
    if (urgentChores_) {
        urgentChores_->DeleteAllObjects();
        delete urgentChores_;
    }
    delete idleChores_;
    if (gTarget == this)
        gTarget = nullptr;
    if (gApplication == this) {
        gApplication = nullptr;
        gRunPhase = -1;
    }
}

void CApplication::Initialize()
{
    ProbeSystemFeatures();
    idleChores_ = new CPtrArray<CChore>(3);
    urgentChores_ = new CPtrArray<CChore>(3);
    InitServices();
}

void CApplication::ProbeSystemFeatures()
{
    // Apple events, aliases and one script are always there on this platform.
    gSystemFeatures.flags |= 0x587;
    gSystemFeatures.flags |= kFeatureAppleEvents | kFeatureAliases;
    gSystemFeatures.scriptCount = 1;
    gSystemFeatures.systemVersion = 0x1040;
}

// Loads the required resources first, so a program without them fails with -108 before any service
// exists. Run calls this itself when switchboard_ is still null, which is how it tells that
// Initialize was not called.
void CApplication::InitServices()
{
    for (const RequiredResource& r : kRequired) {
        Handle h = GetResource(typeOf(r.type), r.id);
        if (!h)
            throw CException(-108);
        HNoPurge(h);
    }
    MakeSwitchboard();
    MakeErrorReporter();
    MakeDesktop();
    MakeClipboard();
    MakeDecorator();
    InitFileTypes();
    InitMoreServices();
    InitMenus();
}

void CApplication::MakeDesktop() { gDesktop = new CDesktop(this); }
// Answers whether a dialog may be shown now. Without an Apple event in progress the user is at
// work and the answer is yes. During one, the event has to allow it: a refusal raises the error
// when the interaction is required and answers false when it is optional.
bool CApplication::RequestInteraction(bool required)
{
    CAppleEvent* event = CAppleEvent::Current();
    if (!event)
        return true;
    if (const OSErr error = event->InteractWithUser(0x7FFFFFFF); error != noErr) {
        if (required)
            throw CException(error);
        return false;
    }
    return event->CanInteract(required);
}

void CApplication::MakeClipboard()
{
    // The clipboard is one of this application's directors, deleted with it.
    if (!gClipboard)
        (void)new CClipboard(this, true);
}
void CApplication::MakeDecorator() { gDecorator = new CDecorator; }

void CApplication::MakeSwitchboard()
{
    switchboard_ = new CSwitchboard;
    switchboard_->InitAppleEvents();
}

void CApplication::MakeBartender() { gBartender = new CBartender(1); }
void CApplication::MakeErrorReporter() { gErrorReporter = new CError; }

void CApplication::InitFileTypes()
{
    // A negative count means that no list was set, and IsDocumentFileType then accepts every type.
    fileTypeCount_ = -1;
    fileTypes_[0] = FOUR_CHAR_CODE("????");
}

void CApplication::InitMenus()
{
    MakeBartender();
    // Menu 1 stands for the whole menu bar here: if it was not installed, start-up ends with -108.
    if (!GetMenuHandle(1))
        throw CException(-108);
    gBartender->SetDimmingMode(1, 0);
}

// Builds the item's text from a prefix in list 128 (string 3 when the task can be undone, 4 when
// it can be redone) and the task's name from list 130. Without a task, or while the application is
// not active, the plain string 3 is shown.
void CApplication::UpdateUndoItem()
{
    if (!gBartender)
        return;
    Str255 text;
    if (active_ && undoTask_) {
        GetIndString(text, 128, undone_ ? 4 : 3);
        Str255 name;
        GetIndString(name, 130, undoTask_->GetNameIndex());
        AppendPString(text, name);
    } else {
        GetIndString(text, 128, 3);
    }
    gBartender->SetCommandText(kUndo, text);
}

// Quits with the save option the sender gave, or 'ask ' when there is none. The option is shared
// by all documents through CDocument, so it is put back to 'ask ' on success and failure alike;
// otherwise a later close by the user would follow the script's choice.
void CApplication::HandleQuitEvent(const AppleEvent* event)
{
    OSType option = FOUR_CHAR_CODE("ask ");
    if (event) {
        DescType type;
        Size size;
        // Only a missing parameter falls back to asking. Any other error leaves here before the
        // close option is touched.
        OSErr err = AEGetParamPtr(event, keyAESaveOptions, typeEnumerated, &type, &option, sizeof option, &size);
        if (err == errAEDescNotFound)
            option = FOUR_CHAR_CODE("ask ");
        else if (err != noErr)
            throw CException(err);
    }
    CDocument::SetCloseOption(option);
    try {
        Quit();
    } catch (...) {
        CDocument::SetCloseOption(FOUR_CHAR_CODE("ask "));
        throw;
    }
    CDocument::SetCloseOption(FOUR_CHAR_CODE("ask "));
    // A refused close tells the sender the event failed.
    if (running_)
        throw CException(-1708, 7);
}

bool CApplication::ShouldSendSelfEvents()
{
    // While an event is handled its actions are the script's own, not the user's to record.
    if (!(gSystemFeatures.flags & kFeatureAppleEvents) || CAppleEvent::Current())
        return false;
    // Mode 2 sends events at all times, mode 1 only between 'rec1' and 'rec0', and any other mode
    // not at all.
    return selfSendMode_ == 2 || (selfSendMode_ == 1 && recording_);
}

// The event comes back through HandleAppleEvent to HandleQuitEvent, which calls Quit directly and
// so does not send another one.
void CApplication::SendQuitEvent(long saveOption)
{
    AppleEvent event{typeNull, nullptr};
    MakeAppleEvent(kCoreEventClass, kAEQuitApplication, false, &event);
    CWatchDesc watch(&event);
    OSType option = OSType(saveOption);
    if (OSErr err = AEPutParamPtr(&event, keyAESaveOptions, typeEnumerated, &option, sizeof option))
        throw CException(err);
    Send(&event, kAEAlwaysInteract);
}

CSwitchboard* CApplication::GetSwitchboard() { return switchboard_; }

void CApplication::RunEventLoop()
{
    // Run comes back early when something other than a CException is thrown. As long as running_
    // is set it is entered again, and the phase keeps it from repeating a finished start-up.
    do {
        RunProtected();
    } while (running_);
}

// The last stop for exceptions that are not CException, which Run itself does not catch. They
// carry no result code, so -50 with message 8 is reported for all of them.
void CApplication::RunProtected()
{
    try {
        Run();
    } catch (...) {
        ReportError(-50, 8);
        HiliteMenu(0);
    }
}

// A CException during start-up is reported and ends it before running_ is set, so the loop below
// is skipped and the program goes straight to phase 2. In the loop, a CException costs only the
// rest of its own pass.
void CApplication::Run()
{
    if (gRunPhase == 0) {
        try {
            if (!switchboard_)
                InitServices();
            StartUp();
            PerformStartupAction();
            running_ = true;
        } catch (const CException& e) {
            // Code 1 is what FailSilently raises: it abandons the action without telling the user.
            if (e.code != 1)
                ReportError(e.code, e.detail);
            // A command that failed may have left its menu title highlighted; 0 clears it.
            HiliteMenu(0);
        }
        gRunPhase = 1;
    }
    while (running_) {
        try {
            ProcessOneEvent();
        } catch (const CException& e) {
            if (e.code != 1)
                ReportError(e.code, e.detail);
            HiliteMenu(0);
        }
    }
    gRunPhase = 2;
}

// In the background an alert would wait for a user who is working elsewhere, so a beep takes its
// place.
void CApplication::ReportError(short code, long messageIndex)
{
    if (gInBackground) {
        SysBeep(3);
        return;
    }
    ::ReportError(code, messageIndex);
}

// Only a CException carries a result code. Anything else, such as std::bad_alloc, is reported as
// -108.
void CApplication::ReportDrawingFailure(const std::exception& failure)
{
    const auto* framework = dynamic_cast<const CException*>(&failure);
    ReportError(short(framework ? framework->code : -108), 0);
}

// An exception from the event skips the idle work and the urgent chores of this pass. Both stay
// due, because idleDue_ and urgentPending_ are not changed, and are taken up on the next one.
void CApplication::ProcessOneEvent()
{
    if (switchboard_) {
        switchboard_->ProcessEvent();
        // The idle time a wait owes: events that each came before the sleep ran out kept every
        // wait from timing out, and the idle chores (the project window's watch of RW Zerodivovav's
        // exchange folder among them, due every 3 seconds) waited for as long as the events kept
        // coming; RW Zerodivovav gave up on primers a script's polling kept it from taking. The
        // sleep that the last pass asked for counts from that pass, events or not.
        if (idleDue_ && std::int32_t(TickCount() - idleDueTick_) >= 0)
            IdleAndSleepTime();
    }
    if (urgentPending_ && urgentChores_) {
        // The chores are taken off the list first, so that one that throws is still deleted
        // and never runs again after every later event.
        CPtrArray<CChore>* due = urgentChores_;
        // A chore that queues another one while it runs adds it to this new list and sets
        // urgentPending_ again, so the addition waits for the next pass and does not change the
        // list being walked.
        urgentChores_ = new CPtrArray<CChore>(3);
        urgentPending_ = false;
        // Urgent chores run once, so the sleep they ask for has no effect.
        long ignored = LONG_MAX;
        try {
            RunChores(due, &ignored);
        } catch (...) {
            due->DeleteAllObjects();
            delete due;
            throw;
        }
        due->DeleteAllObjects();
        delete due;
    }
    CView::ForgetPreparedView();
}

void CApplication::PerformStartupAction() { StartupAction(0); }

void CApplication::RefreshPaneLater(CPane* pane)
{
    if (pane)
        pane->InvalidateFrame();
}

// Discards the events that piled up during launch, except disk insertions. With Apple events
// present it stops there: the 'oapp' event makes the first document, and making one here as well
// would give two.
void CApplication::StartupAction(short documentCount)
{
    FlushEvents(EventMask(everyEvent & ~diskMask), 0);
    if (documentCount != 0 || (gSystemFeatures.flags & kFeatureAppleEvents))
        return;
    if (newDocumentAtStartup_ && gTarget)
        gTarget->HandleCommand(kNew);
}

void CApplication::CloseWindowsOfKind(CWindow* window)
{
    if (window)
        window->DoCloseBox();
}

// Gives idle time to the target and each handler above it, then to the idle chores, and sleeps for
// the shortest time any of them asks for. With one handler asking for 180 ticks and a chore asking
// for 30, gSleepTime becomes 30; when nobody asks, it is 600.
void CApplication::IdleAndSleepTime()
{
    // Read before the work, so that time spent idling counts towards the next due time.
    const UInt32 now = TickCount();
    long limit = kMaxIdleSleep;
    for (CBureaucrat* b = gTarget; b; b = b->GetNextHandler()) {
        long value = LONG_MAX;
        b->Idle(&value);
        limit = std::min(limit, value);
    }
    if (idleChores_ && idleChores_->GetCount() > 0)
        RunChores(idleChores_, &limit);
    gSleepTime = limit;
    // Tick arithmetic is unsigned and may wrap; ProcessOneEvent compares by signed difference,
    // which stays right across the wrap. From tick 1000 with a limit of 30, idling is due at 1030,
    // and at tick 1035 the difference is 5. A negative limit counts as due at once.
    idleDueTick_ = now + UInt32(std::max(0L, limit));
    idleDue_ = true;
}

// Lowers maxSleep to the smallest wish among the chores and never raises it, so the caller sets
// the upper bound beforehand. A chore that leaves its value alone asks for nothing.
void CApplication::RunChores(CPtrArray<CChore>* chores, long* maxSleep)
{
    if (!chores)
        return;
    CPtrArrayIterator<CChore> walk(chores);
    CChore* chore = nullptr;
    while (walk.Next(chore)) {
        if (!chore)
            continue;
        long value = LONG_MAX;
        chore->Perform(&value);
        *maxSleep = std::min(*maxSleep, value);
    }
}

// The chore stays the caller's: neither the destructor nor ShutDown deletes it, so the caller has
// to remove it from the list before deleting it.
void CApplication::AddIdleChore(CChore* chore)
{
    if (!idleChores_)
        idleChores_ = new CPtrArray<CChore>(3);
    idleChores_->Append(chore);
    // The sleep asked for earlier did not take this chore into account, so the next wait should
    // not last that long.
    gSleepTime = 0;
}

void CApplication::RemoveIdleChore(CChore* chore)
{
    if (idleChores_)
        idleChores_->Remove(chore);
}

// Takes ownership. The chore is performed once, in the next pass that gets as far as the urgent
// chores, and then deleted even if it or one before it throws.
void CApplication::AddUrgentChore(CChore* chore)
{
    if (!urgentChores_)
        urgentChores_ = new CPtrArray<CChore>(3);
    urgentChores_->Append(chore);
    urgentPending_ = true;
}

// Each pointer is cleared after its object is deleted, because the destructor runs later and
// deletes whatever is still set.
void CApplication::ShutDown()
{
    delete switchboard_;
    switchboard_ = nullptr;
    if (urgentChores_) {
        urgentChores_->DeleteAllObjects();
        delete urgentChores_;
        urgentChores_ = nullptr;
    }
    delete idleChores_;  // idle chores belong to whoever added them
    idleChores_ = nullptr;
    delete gDecorator;
    gDecorator = nullptr;
    delete gErrorReporter;
    gErrorReporter = nullptr;
    for (const RequiredResource& r : kRequired)
        if (Handle h = GetResource(typeOf(r.type), r.id))
            ReleaseResource(h);
}

void CApplication::FailSilently() { throw CException(1); }
short CApplication::GetRunPhase() { return gRunPhase; }

// Asking for a list also covers a sender that names a single file, which the Apple Event Manager
// turns into a list of one. The first file that fails ends the loop; documents opened before it
// stay open.
void CApplication::OpenOrPrintDocuments(const AppleEvent* event, bool print)
{
    AEDescList files{};
    if (OSErr err = AEGetParamDesc(event, keyDirectObject, typeAEList, &files))
        throw CException(err);
    long count = 0;
    AECountItems(&files, &count);
    try {
        for (long i = 1; i <= count; ++i) {
            FSSpec spec{};
            AEKeyword keyword;
            DescType type;
            Size size = 0;
            if (OSErr err = AEGetNthPtr(&files, i, typeFSS, &keyword, &type, &spec, sizeof spec, &size))
                throw CException(err);
            FInfo info;
            // Reading the Finder information first makes a missing file raise its own error before
            // a document is begun for it.
            if (OSErr err = FSpGetFInfo(&spec, &info))
                throw CException(err);
            OpenDocumentFile(&spec);
            // The commands go to whatever is the target once the file has been opened. Without a
            // target the document is neither printed nor closed.
            if (print && gTarget) {
                if (gDesktop)
                    gDesktop->UpdateAllWindows();
                gTarget->HandleCommand(9);
                gTarget->HandleCommand(kClose);
            }
        }
    } catch (...) {
        AEDisposeDesc(&files);
        throw;
    }
    AEDisposeDesc(&files);
}

void CApplication::HandleAppleEvent(const AppleEvent* event, AppleEvent*)
{
    DescType type;
    Size size;
    // Zero matches no known class, so an event whose attributes cannot be read ends in -1708.
    AEEventClass eventClass = 0;
    AEEventID eventID = 0;
    AEGetAttributePtr(event, keyEventClassAttr, typeType, &type, &eventClass, sizeof eventClass, &size);
    AEGetAttributePtr(event, keyEventIDAttr, typeType, &type, &eventID, sizeof eventID, &size);
    if (eventClass != FOUR_CHAR_CODE("aevt"))
        throw CException(-1708);
    if (eventID == FOUR_CHAR_CODE("oapp")) {
        if (newDocumentAtStartup_ && gTarget)
            gTarget->HandleCommand(kNew);
    } else if (eventID == FOUR_CHAR_CODE("odoc") || eventID == FOUR_CHAR_CODE("pdoc")) {
        OpenOrPrintDocuments(event, eventID == FOUR_CHAR_CODE("pdoc"));
    } else if (eventID == FOUR_CHAR_CODE("quit")) {
        HandleQuitEvent(event);
    } else if (eventID == FOUR_CHAR_CODE("rec0")) {
        recording_ = false;
    } else if (eventID == FOUR_CHAR_CODE("rec1")) {
        recording_ = true;
    } else {
        throw CException(-1708);
    }
}

// Takes ownership of the task and deletes the one before; null just drops it. Passing the current
// task again keeps it and only marks it as done, not undone.
void CApplication::SetUndoTask(CTask* task)
{
    if (task != undoTask_)
        delete undoTask_;
    undoTask_ = task;
    undone_ = false;
}

void CApplication::HandleCommand(long command)
{
    switch (command) {
    case kQuit:
        // With self-sent events the work is done when the event returns: quitting through
        // HandleQuitEvent, a new document through DoCreateElement. A recorder can then see the
        // action as a script would state it.
        if (ShouldSendSelfEvents())
            SendQuitEvent(FOUR_CHAR_CODE("ask "));
        else
            Quit();
        break;
    case kNew:
        if (ShouldSendSelfEvents())
            SendCreateElement(cDocument);
        else
            CreateDocument();
        break;
    case kUndo:
        if (!undoTask_)
            break;
        undone_ ? undoTask_->Redo() : undoTask_->Undo();
        if (gTarget)
            gTarget->SwapChangedState();
        // Turned over only after the task has succeeded. If Undo or Redo throws, the next choice
        // of the command tries the same direction again.
        undone_ = !undone_;
        break;
    case kClipboardWindow:
        // Shows the clipboard window, or hides it when it is showing.
        if (!gClipboard)
            break;
        if (gClipboard->IsWindowShown())
            (void)gClipboard->RequestClose(false);
        else
            gClipboard->ShowClipboard();
        break;
    default: break;
    }
}

// Enables what the application itself offers. A modal window in front withholds New, Open and the
// clipboard window, while Quit is always enabled. In the background the editing commands are
// enabled without asking a target.
void CApplication::EnableCommands()
{
    if (!gBartender)
        return;
    CWindow* top = gDesktop ? gDesktop->GetTopWindow() : nullptr;
    bool modal = top && top->IsModal();
    gBartender->EnableCommand(kQuit);
    if (gInBackground) {
        for (long c : {kClose, kUndo, kCut, kCopy, kPaste, kClear})
            gBartender->EnableCommand(c);
        if (!modal) {
            gBartender->EnableCommand(kNew);
            gBartender->EnableCommand(kOpen);
        }
    } else if (!modal) {
        gBartender->EnableCommand(kClipboardWindow);
        gBartender->EnableCommand(kNew);
        gBartender->EnableCommand(kOpen);
    }
    Str255 undoText;
    GetIndString(undoText, 128, 3);
    // Resets the text to the plain wording first, since the target may not own the undo task;
    // UpdateUndoItem then adds the name when it does.
    gBartender->SetCommandText(kUndo, undoText);
    if (undoTask_ && gTarget && gTarget->OwnsUndoTask()) {
        gBartender->EnableCommand(kUndo);
        UpdateUndoItem();
    }
}

void CApplication::AddDirector(CDirector* director)
{
    CDirectorOwner::AddDirector(director);
    // CreateDocument hands nothing back, so DoCreateElement finds the new document here.
    lastDirector_ = director;
}

void CApplication::Suspend()
{
    // A second suspend without a resume between them does nothing, so the directors are not
    // suspended twice. Resume has the matching test.
    if (gInBackground)
        return;
    CDirectorOwner::Suspend();
    gInBackground = true;
    BecomeTarget(true);
}

void CApplication::Resume()
{
    CView::ForgetPreparedView();
    if (!gInBackground)
        return;
    gInBackground = false;
    CDirectorOwner::Resume();
}

// Closes the windows from the front by asking the director behind each one. Any refusal sets
// running_ again and stops there; windows already closed stay closed. quitAnswer_ becomes true
// only when no window is left.
void CApplication::Quit()
{
    running_ = false;
    quitAnswer_ = false;
    try {
        while (gDesktop) {
            CWindow* top = gDesktop->GetTopWindow();
            if (!top)
                break;
            // A window whose handler is not a director has nobody who could close it, so it counts
            // as a refusal.
            auto* director = dynamic_cast<CDirectorOwner*>(top->GetNextHandler());
            if (!director) {
                running_ = true;
                return;
            }
            // A director that answers yes but leaves its window would be asked for ever.
            if (!director->RequestClose(true) || gDesktop->GetTopWindow() == top) {
                running_ = true;
                return;
            }
        }
    } catch (...) {
        // A window that fails to close keeps the application running, so the remaining
        // documents are still asked about their changes.
        running_ = true;
        throw;
    }
    quitAnswer_ = true;
}

void CApplication::SetFileTypes(short count, const OSType* types)
{
    // Only four types are kept: a count of 6 stores the first four. A count of 0 is a real, empty
    // list that accepts no type, unlike a negative count, which accepts all.
    fileTypeCount_ = count < 0 ? -1 : std::min<short>(count, 4);
    for (short i = 0; i < fileTypeCount_; ++i)
        fileTypes_[i] = types[i];
}

bool CApplication::IsDocumentFileType(OSType type) const
{
    if (fileTypeCount_ < 0)
        return true;
    return std::find(fileTypes_, fileTypes_ + fileTypeCount_, type) != fileTypes_ + fileTypeCount_;
}

// ---- the object model's root

CAppleEvent* CApplication::WrapAppleEvent(const AppleEvent* event, AppleEvent* reply, long refCon) { return new CAppleEvent(event, reply, refCon); }

void CApplication::SetApplicationName(const unsigned char* pascalName)
{
    if (pascalName) {
        std::memcpy(name_, pascalName, std::size_t(std::min<int>(pascalName[0], 63)) + 1);
        // The copy above brought the original length byte along. For a name of 80 characters, 63
        // are copied and the length has to be corrected from 80 to 63.
        name_[0] = std::min<unsigned char>(pascalName[0], 63);
        return;
    }
    // The program's own file name until the program names itself.
    const char* own = program_invocation_short_name;
    std::size_t length = std::min<std::size_t>(std::strlen(own), 63);
    name_[0] = static_cast<unsigned char>(length);
    std::memcpy(name_ + 1, own, length);
}

// Copies the length byte and that many characters. The result is a Pascal string without a closing
// zero.
void CApplication::GetName(Str255 name) { std::memcpy(name, name_, std::size_t(name_[0]) + 1); }

// Sends the dictionary request and the six application-level core events to their own handlers.
// Everything else goes to the base class, which dispatches to the Do operations such as
// DoCreateElement.
void CApplication::HandleAppleEvent(CAppleEvent* event, AEDesc* result)
{
    AEEventClass eventClass = event->GetEventClass();
    if (eventClass == FOUR_CHAR_CODE("ascr") && event->GetEventID() == FOUR_CHAR_CODE("gdte"))
        return GetDictionary(event, result);
    if (eventClass != kCoreEventClass)
        return CAppleEventObject::HandleAppleEvent(event, result);
    switch (event->GetEventID()) {
    case kAEOpenApplication:
    case kAEOpenDocuments:
    case kAEPrintDocuments:
    case kAEQuitApplication:
    case FOUR_CHAR_CODE("rec0"):
    case FOUR_CHAR_CODE("rec1"):
        return HandleAppleEvent(event->GetEvent(), event->GetReply());
    default:
        return CAppleEventObject::HandleAppleEvent(event, result);
    }
}

void CApplication::GetDictionary(CAppleEvent* event, AEDesc* result)
{
    SInt32 language = 0;
    event->GetParamExact(keyDirectObject, typeSInt32, sizeof language, &language);
    event->CheckRequiredParams();
    ResFileRefNum previous = CurResFile();
    // Only the application's own file is searched, so a dictionary in some other open resource
    // file is not returned by mistake.
    UseResFile(applicationResFile_);
    Handle aete = Get1Resource(FOUR_CHAR_CODE("aete"), 0);
    // Read before UseResFile, which sets the error anew. It can be noErr although nothing was
    // found, hence the resNotFound below.
    OSErr err = ResError();
    UseResFile(previous);
    if (!aete)
        throw CException(err != noErr ? err : resNotFound);
    try {
        Size size = GetHandleSize(aete);
        SInt32 stored = 0;
        // Two leading bytes and the four that hold the language make 6, the least that the copy
        // from offset 2 may read.
        if (size < 6)
            throw CException(errAECorruptData);
        std::memcpy(&stored, *aete + 2, sizeof stored);
        if (stored != language)
            throw CException(errAEEventNotHandled);
        // The result is replaced only after every check has passed, so a refused request leaves it
        // as it was.
        AEDisposeDesc(result);
        CreateDesc(FOUR_CHAR_CODE("aete"), *aete, size, result);
    } catch (...) {
        ReleaseResource(aete);
        throw;
    }
    ReleaseResource(aete);
}

// Makes only documents, and only directly in the application, whose token is the null descriptor.
// The document is made as by the New command and then given the properties in the order of the
// record. A property that fails ends the request, but the document remains.
void CApplication::DoCreateElement(CAppleEvent* event, AEDesc* result)
{
    DescType objectClass = 0;
    event->GetParamExact(keyAEObjectClass, typeType, sizeof objectClass, &objectClass);
    AEDesc target;
    DescType position = 0;
    event->GetInsertionLocation(false, &target, &position);
    // The properties are read before anything is made, so a malformed record creates nothing.
    AEDesc properties{typeNull, nullptr};
    CWatchDesc watch(&properties);
    event->GetOptionalParamDesc(keyAEPropData, typeAERecord, &properties);
    event->CheckRequiredParams();
    if (objectClass != cDocument || target.descriptorType != typeNull)
        throw CException(errAEEventNotHandled);
    // Cleared first, so that a CreateDocument that adds no director is noticed as a failure
    // instead of passing off an older document as the new one.
    lastDirector_ = nullptr;
    CreateDocument();
    auto* document = dynamic_cast<CDocument*>(lastDirector_);
    if (!document)
        throw CException(errAEEventFailed);
    long count = 0;
    if (properties.descriptorType != typeNull)
        CountItems(&properties, &count);
    for (long i = 1; i <= count; ++i) {
        AEKeyword property = 0;
        AEDesc value{typeNull, nullptr};
        if (OSErr err = AEGetNthDesc(&properties, i, typeWildCard, &property, &value))
            throw CException(err);
        CWatchDesc valueWatch(&value);
        document->SetProperty(property, &value);
    }
    // Made last, so that it describes the document as the properties have left it.
    document->MakeObjectSpecifier(result);
}

// Answers the version and whether the application is in front, which is simply the opposite of
// gInBackground. The remaining properties are left to the base class.
void CApplication::GetProperty(DescType propertyID, const AEDesc* requestedTypes, AEDesc* result)
{
    if (propertyID == FOUR_CHAR_CODE("vers")) {
        Handle vers = GetResource(FOUR_CHAR_CODE("vers"), 1);
        if (!vers)
            throw CException(-108);
        AEDisposeDesc(result);
        CreateDesc(FOUR_CHAR_CODE("vers"), *vers, GetHandleSize(vers), result);
        return;
    }
    if (propertyID == FOUR_CHAR_CODE("pisf")) {
        AEDisposeDesc(result);
        CreateBooleanDesc(!gInBackground, result);
        return;
    }
    CAppleEventObject::GetProperty(propertyID, requestedTypes, result);
}

// The selection belongs to the first active director that is a document. If that one has no window
// there is no selection, and the others are not tried.
CAppleEventObject* CApplication::GetSelection()
{
    if (!directors_)
        return nullptr;
    for (long i = 1; i <= directors_->GetCount(); ++i) {
        CDirector* director = directors_->GetItem(i);
        if (director->IsActive() && dynamic_cast<CDocument*>(director))
            return director->GetWindow() ? director->GetWindow()->GetSelection() : nullptr;
    }
    return nullptr;
}

void CApplication::GetElement(DescType desiredClass, const AEDesc* containerToken, DescType containerClass, DescType keyForm, const AEDesc* keyData, AEDesc* result)
{
    // A key that is not a 'type' descriptor cannot hold a property id and goes to the base class.
    if (IsPropertyRequest(desiredClass, keyForm) && keyData->descriptorType == typeType) {
        DescType id = GetTypeValue(keyData);
        switch (id) {
        case FOUR_CHAR_CODE("pcli"):
            if (!gClipboard)
                throw CException(-10008);
            // The clipboard is an object of its own, so its token is given instead of a property
            // token.
            return gClipboard->MakeToken(result);
        case FOUR_CHAR_CODE("pins"):
        case FOUR_CHAR_CODE("pusl"):
            return GetSelectionElement(desiredClass, containerToken, containerClass, keyForm, keyData, result);
        case FOUR_CHAR_CODE("pisf"):
            return MakePropertyToken(this, id, typeBoolean, result);
        case FOUR_CHAR_CODE("pnam"):
            return MakePropertyToken(this, id, typeIntlText, result);
        case FOUR_CHAR_CODE("vers"):
            return MakePropertyToken(this, id, typeSInt32, result);
        default:
            break;
        }
    }
    CAppleEventObject::GetElement(desiredClass, containerToken, containerClass, keyForm, keyData, result);
}

namespace {

// Counts and finds in one walk. Directors that are not documents, such as the clipboard, take no
// number: with the clipboard, A and B in the list, index 2 gives B. The walk goes on after the
// match because count must be the total.
CDocument* documentAt(CPtrArray<CDirector>* directors, long index, long* count)
{
    *count = 0;
    CDocument* found = nullptr;
    for (long i = 1; directors && i <= directors->GetCount(); ++i)
        if (auto* document = dynamic_cast<CDocument*>(directors->GetItem(i)))
            if (++*count == index)
                found = document;
    return found;
}

}  // namespace

void CApplication::GetElementByIndex(DescType desiredClass, long index, AEDesc* result)
{
    long count = 0;
    CAppleEventObject* element = nullptr;
    if (desiredClass == cDocument) {
        element = documentAt(directors_, index, &count);
    } else if (desiredClass == cWindow) {
        count = gDesktop ? gDesktop->CountWindows() : 0;
        if (index >= 1 && index <= count)
            element = gDesktop->GetWindowByIndex(index);
    } else {
        return CAppleEventObject::GetElementByIndex(desiredClass, index, result);
    }
    // Indexes start at 1. Zero and negative ones raise the same error as those past the end.
    if (index < 1 || index > count || !element)
        throw CException(errAEIndexTooLarge);
    element->MakeToken(result);
}

void CApplication::CountElements(DescType desiredClass, long* count)
{
    if (desiredClass == cDocument)
        documentAt(directors_, 0, count);
    else if (desiredClass == cWindow)
        *count = gDesktop ? gDesktop->CountWindows() : 0;
    else
        CAppleEventObject::CountElements(desiredClass, count);
}

// The application is the root that every specifier ends in, and a null descriptor is how a
// specifier names it.
void CApplication::MakeObjectSpecifier(AEDesc* result)
{
    AEDisposeDesc(result);
    AEInitializeDesc(result);
}
