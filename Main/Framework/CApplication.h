// The application: the root of the chain of command and the owner of the framework's services
// (switchboard, menu bar, desktop, decorator, error reporter). It runs the event loop, turning
// every exception that escapes an event into an error alert; computes how long the next event
// wait may sleep; runs idle and urgent chores; keeps the one undoable task; quits by closing
// every window; and answers the application's own Apple events.
//
// Quitting stops at the first document that refuses to close, and also when closing one throws:
// the application then keeps running, so no remaining document is left without its prompt.
#pragma once

#include "Main/Framework/CAppleEventObject.h"
#include "Main/Framework/CArray.h"
#include "Main/Framework/CDirector.h"

#include <exception>
#include "Platform/Files.h"
#include "Platform/UI/AppleEvents.h"

class CAppleEvent;
class CChore;
class CPane;
class CSwitchboard;
class CTask;

struct SystemFeatures {
    std::uint16_t flags = 0;
    std::int16_t scriptCount = 0;
    std::int16_t systemVersion = 0;
};

enum : std::uint16_t { kFeatureAppleEvents = 1 << 3, kFeatureAliases = 1 << 4, kFeatureDeviceLoop = 1 << 10 };

// Shows string index of 'STR#' listID as ^0 of alert 140.
class CError {
public:
    CError() = default;
    CError(const CError&) = delete;
    CError& operator=(const CError&) = delete;
    virtual ~CError() = default;
    virtual void ShowMessage(short listID, short index);
};

// The root of the object model: its elements are the documents (in director-list order) and the
// windows (in desktop order); its specifier is the null descriptor.
class CWindow;

class CDocument;

class CApplication : public CDirectorOwner, public CAppleEventObject {
public:
    CApplication();
    ~CApplication() override;

    // Features, chores and resources, then InitServices. Throws CException -108 when a
    // resource the framework needs is missing.
    void Initialize();

    virtual void ProbeSystemFeatures();
    virtual void InitServices();
    virtual void MakeDesktop();
    // The clipboard with its window (hidden until command 22 shows it), as gClipboard.
    virtual void MakeClipboard();
    virtual void MakeDecorator();
    virtual void MakeSwitchboard();
    virtual void MakeBartender();
    virtual void MakeErrorReporter();
    virtual void InitFileTypes();
    virtual void InitMenus();
    virtual void InitMoreServices() {}
    virtual void UpdateUndoItem();
    virtual void HandleQuitEvent(const AppleEvent* event);
    // Whether user actions go through events sent to ourselves (so that a recorder sees them):
    // never while an event is handled; always in self-send mode 2, while recording in mode 1.
    virtual bool ShouldSendSelfEvents();
    // Whether the application may talk to the user now: always outside an Apple event; inside
    // one, when the platform grants the interaction and the sender allows it (a sender that
    // leaves it open allows it only when the interaction is required). A refused grant raises
    // its code when required, else answers false.
    virtual bool RequestInteraction(bool required);
    // Quit as an event to ourselves, with the save option ('ask ', 'yes ', 'no  ').
    virtual void SendQuitEvent(long saveOption);
    virtual CSwitchboard* GetSwitchboard();
    virtual void RunEventLoop();
    virtual void RunProtected();
    virtual void Run();
    virtual void ReportError(short code, long messageIndex);
    virtual void StartUp() {}
    virtual void ProcessOneEvent();
    virtual void PerformStartupAction();
    virtual void StartupAction(short documentCount);
    virtual void IdleAndSleepTime();
    virtual void ShutDown();
    [[noreturn]] virtual void FailSilently();
    virtual short GetRunPhase();
    virtual void CreateDocument() {}
    // An Option-click in a window's close box: here that window alone closes; an application may
    // close every window of its kind.
    virtual void CloseWindowsOfKind(CWindow* window);
    // A command chosen from the menu bar, with the mouse or a command key, just before it goes to
    // the current target; nothing here (an application may remember it).
    virtual void NoteMenuCommand(long command) { (void)command; }
    // The repeat of the last selection command remembered from the menus, which the editors offer
    // (their command enabling, their space bar) and which an application may keep: here there is
    // none to repeat, the repeat stays off and the space bar does nothing.
    virtual long GetLastSelectCommand() const { return 0; }
    virtual void EnableSelectNext() {}
    virtual void DoSelectNext() {}
    // After a selection command has run: an application may tell the user of the space bar.
    virtual void ShowSelectNextSpacebarTip() {}
    virtual void OpenDocumentFile(const FSSpec* file) { (void)file; }
    // A pane whose layout changed while it drew wants to be drawn whole once this drawing is
    // over. Here its frame is marked at once; an application with a refresher marks it at the next
    // event step instead, and forgets a pane that goes before then.
    virtual void RefreshPaneLater(CPane* pane);
    virtual void ForgetPaneRefresh(CPane* pane) { (void)pane; }
    virtual void OpenOrPrintDocuments(const AppleEvent* event, bool print);
    virtual void AddIdleChore(CChore* chore);
    virtual void RemoveIdleChore(CChore* chore);
    virtual void AddUrgentChore(CChore* chore);
    virtual void RunChores(CPtrArray<CChore>* chores, long* maxSleep);
    // The application's own events: open application, open and print documents, quit,
    // recording on and off. Throws CException -1708 for any other.
    virtual void HandleAppleEvent(const AppleEvent* event, AppleEvent* reply);
    // The event object for the event being handled; the handler families call it, so that a
    // program can supply its own kind.
    virtual CAppleEvent* WrapAppleEvent(const AppleEvent* event, AppleEvent* reply, long refCon);
    // Where edit events go: the selection of the active document's window; null when none.
    virtual CAppleEventObject* GetEditTarget() { return GetSelection(); }
    // 'ascr'/'gdte': the 'aete' resource 0 of the application's file, for the language the
    // direct parameter names (-1708 for another).
    virtual void GetDictionary(CAppleEvent* event, AEDesc* result);
    void SetApplicationName(const unsigned char* pascalName);

    void HandleAppleEvent(CAppleEvent* event, AEDesc* result) override;
    // 'docu' without an insertion location only; properties given in 'prdt' are set on the new
    // document.
    void DoCreateElement(CAppleEvent* event, AEDesc* result) override;
    // 'vers' and 'pisf' (frontmost), then the base's.
    void GetProperty(DescType propertyID, const AEDesc* requestedTypes, AEDesc* result) override;
    CAppleEventObject* GetSelection() override;
    CAppleEventObject* GetContainer() override { return nullptr; }
    DescType GetClass() override { return cApplication; }
    DescType GetDefaultType() override { return typeObjectSpecifier; }
    void GetName(Str255 name) override;
    void GetElement(DescType desiredClass, const AEDesc* containerToken, DescType containerClass, DescType keyForm, const AEDesc* keyData, AEDesc* result) override;
    // 'docu' and 'cwin'; an index outside 1..count raises -10007.
    void GetElementByIndex(DescType desiredClass, long index, AEDesc* result) override;
    void CountElements(DescType desiredClass, long* count) override;
    void MakeObjectSpecifier(AEDesc* result) override;

    void SetUndoTask(CTask* task) override;
    void HandleCommand(long command) override;
    void EnableCommands() override;
    void HandleKeyDown(char, std::uint8_t, EventRecord*) override {}
    void HandleAutoKey(char, std::uint8_t, EventRecord*) override {}
    void HandleKeyUp(char, std::uint8_t, EventRecord*) override {}
    void AddDirector(CDirector* director) override;
    void Suspend() override;
    void Resume() override;
    void Quit() override;
    // A pane of the document could not draw. InsertIntoRegistry puts the document among those
    // to close at the next event step and answers true when it was there already (its failure
    // told); here, without such a set, it answers false and the failure is told every time.
    // ReportDrawingFailure tells the person, here at once with the framework's error alert.
    virtual bool InsertIntoRegistry(CDocument* document)
    {
        (void)document;
        return false;
    }
    virtual void ReportDrawingFailure(const std::exception& failure);
    // Whether the last Quit closed everything.
    bool QuitAnswer() const { return quitAnswer_; }

    bool IsRunning() const { return running_; }
    void SetRunning(bool running) { running_ = running; }
    CTask* GetUndoTask() const { return undoTask_; }
    bool IsUndone() const { return undone_; }
    CDirector* GetLastDirectorAdded() const { return lastDirector_; }
    void SetNewDocumentAtStartup(bool on) { newDocumentAtStartup_ = on; }
    void SetSelfSendMode(long mode) { selfSendMode_ = mode; }
    // The document file types (at most four; -1 takes every type).
    void SetFileTypes(short count, const OSType* types);
    bool IsDocumentFileType(OSType type) const;

protected:
    CSwitchboard* switchboard_ = nullptr;
    CPtrArray<CChore>* idleChores_ = nullptr;
    CPtrArray<CChore>* urgentChores_ = nullptr;
    bool urgentPending_ = false;
    // When the sleep the last idle pass asked for runs out, in ticks; none before the first pass.
    UInt32 idleDueTick_ = 0;
    bool idleDue_ = false;
    bool running_ = true;
    bool newDocumentAtStartup_ = true;
    short fileTypeCount_ = -1;
    OSType fileTypes_[4]{};
    CTask* undoTask_ = nullptr;
    bool undone_ = false;
    short applicationResFile_ = 0;
    long selfSendMode_ = 1;
    bool recording_ = false;
    CDirector* lastDirector_ = nullptr;
    bool quitAnswer_ = false;
    Str63 name_{};
};

extern CApplication* gApplication;
extern CError* gErrorReporter;
extern SystemFeatures gSystemFeatures;
extern OSType gCreatorSignature;
