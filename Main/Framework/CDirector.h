// Directors: the owners of windows in the chain of command. A director owner keeps a list of
// directors, the most recently activated first (the application and every director are
// owners). A director manages one window and possibly sub-directors: it activates and
// deactivates with its window, remembers which of its panes was the target, registers undo
// tasks with the application, keeps the document's changed flag, and closes itself, its window
// and its sub-directors.
#pragma once

#include "Main/Framework/CArray.h"
#include "Main/Framework/CCollaborator.h"
#include "Platform/UI/AppleEvents.h"

class CDirector;
class CView;
class CWindow;

class CDirectorOwner : public CBureaucrat {
public:
    explicit CDirectorOwner(CBureaucrat* supervisor = nullptr) : CBureaucrat(supervisor) {}
    ~CDirectorOwner() override;

    virtual void AddDirector(CDirector* director);
    virtual void RemoveDirector(CDirector* director);
    virtual void DirectorActivated(CDirector* director);
    virtual void DirectorDeactivated(CDirector* director);
    virtual void Suspend();
    virtual void Resume();
    virtual void Quit();
    // Closes the directors front first; false as soon as one refuses.
    virtual bool RequestClose(bool quitting);

    CPtrArray<CDirector>* GetDirectors() const { return directors_; }
    bool IsOwnerActive() const { return active_; }

protected:
    CPtrArray<CDirector>* directors_ = nullptr;
    bool active_ = false;
};

class CDirector : public CDirectorOwner {
public:
    explicit CDirector(CDirectorOwner* supervisor = nullptr);
    ~CDirector() override;
    void InitDirector(CDirectorOwner* supervisor);

    virtual void Activate();
    virtual void Deactivate();
    virtual void HandleCloseEvent(const AppleEvent* event, AppleEvent* reply);
    virtual void CloseWindow(CView* view);
    virtual void WindowActivated(CWindow* window);
    virtual void WindowDeactivated(CWindow* window);
    virtual bool IsActive();
    virtual bool OwnsWindow(CView* view);
    virtual CWindow* GetWindow();
    virtual CView* FindWindowView(long id);
    virtual void DoCloneWindow(CWindow* window, const AppleEvent* event, AppleEvent* reply);
    virtual void SetWindowTitle(const unsigned char* pascalTitle);
    virtual void DoMouseWheel(long amount);
    virtual void WindowResized(bool optionKey);
    virtual bool TitleClick(EventRecord* event, Point where);

    void HandleCommand(long command) override;
    void EnableCommands() override;
    void PostEditTask(CTask* task) override;
    void SetUndoTask(CTask* task) override;
    bool OwnsUndoTask() override;
    void SetChanged(bool changed) override;
    bool IsChanged() override;
    void SwapChangedState() override;
    void OnSourceChanged(CCollaborator* source, long reason, void* info) override;
    void RemoveDirector(CDirector* director) override;
    void DirectorActivated(CDirector* director) override;
    void DirectorDeactivated(CDirector* director) override;
    void Suspend() override;
    void Resume() override;
    bool RequestClose(bool quitting) override;

    // The window this director manages; the director deletes it when it owns it.
    void SetWindow(CWindow* window) { window_ = window; }
    CBureaucrat* GetRememberedTarget() const { return rememberedTarget_; }
    void SetRememberedTarget(CBureaucrat* target) { rememberedTarget_ = target; }
    bool IsDeactivatedBySuspend() const { return deactivatedBySuspend_; }
    // The desktop marks directors active or deactivated-by-suspend while in the background.
    void MarkForResume(bool active, bool bySuspend)
    {
        active_ = active;
        deactivatedBySuspend_ = bySuspend;
    }

protected:
    CDirectorOwner* supervisor() const { return static_cast<CDirectorOwner*>(nextHandler_); }

    CWindow* window_ = nullptr;
    CBureaucrat* rememberedTarget_;
    bool deactivatedBySuspend_ = false;
    bool closing_ = false;
    bool changed_ = false;
    bool previousChanged_ = false;
};

// The window whose director registered the current undo task.
extern CWindow* gUndoWindow;
