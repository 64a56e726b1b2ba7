#include "Main/Framework/CDirector.h"

#include "Main/Framework/CBartender.h"
#include "Main/Framework/CDesktop.h"
#include "Main/Framework/CPane.h"
#include "Main/Framework/CWindow.h"

#include <algorithm>
#include <vector>

CWindow* gUndoWindow = nullptr;

namespace {

constexpr long kCloseCommand = 4;

// The application: the bureaucrat at the top of the chain.
CBureaucrat* topOf(CBureaucrat* b)
{
    while (b && b->GetNextHandler())
        b = b->GetNextHandler();
    return b;
}

}  // namespace

CDirectorOwner::~CDirectorOwner()
{
    // One director at a time, taken off the list before it is deleted: deleting one may delete
    // others of this owner (a window that lets go of the last hold on an item closes the item's
    // other windows), and those leave the list through RemoveDirector as they go, so none is
    // deleted twice. RemoveDirector frees the list once it is empty.
    while (directors_ && directors_->GetCount() > 0) {
        CDirector* director = directors_->First();
        directors_->Remove(director);
        delete director;
    }
    delete directors_;
    directors_ = nullptr;
}

void CDirectorOwner::AddDirector(CDirector* director)
{
    if (!director)
        return;
    if (!directors_)
        directors_ = new CPtrArray<CDirector>(3);
    directors_->Append(director);
}

void CDirectorOwner::RemoveDirector(CDirector* director)
{
    if (!directors_)
        return;
    directors_->Remove(director);
    if (directors_->GetCount() == 0) {
        delete directors_;
        directors_ = nullptr;
    }
}

void CDirectorOwner::DirectorActivated(CDirector* director)
{
    if (directors_ && directors_->Contains(director))
        directors_->MoveTo(director, 1);
    active_ = true;
}

void CDirectorOwner::DirectorDeactivated(CDirector*) { active_ = false; }

void CDirectorOwner::Suspend()
{
    if (!directors_)
        return;
    bool wasLocked = directors_->SetLocked(true);
    for (long i = 1; i <= directors_->GetCount(); ++i)
        if (CDirector* d = directors_->GetItem(i))
            d->Suspend();
    directors_->SetLocked(wasLocked);
}

void CDirectorOwner::Resume()
{
    if (!directors_)
        return;
    bool wasLocked = directors_->SetLocked(true);
    for (long i = 1; i <= directors_->GetCount(); ++i)
        if (CDirector* d = directors_->GetItem(i))
            d->Resume();
    directors_->SetLocked(wasLocked);
}

void CDirectorOwner::Quit() { RequestClose(true); }

bool CDirectorOwner::RequestClose(bool quitting)
{
    // Each director that closes removes itself; the list is gone when all have. One that agrees
    // but stays (a dialog in its modal loop: the loop's caller deletes it once the loop ends) is
    // not asked again, since asking it again would never end.
    std::vector<CDirector*> staying;
    while (directors_ && directors_->GetCount() > 0) {
        CDirector* next = nullptr;
        for (long i = 1; i <= directors_->GetCount() && !next; ++i)
            if (CDirector* d = directors_->GetItem(i); std::find(staying.begin(), staying.end(), d) == staying.end())
                next = d;
        if (!next)
            return true;
        if (!next->RequestClose(quitting))
            return false;
        if (directors_ && directors_->Contains(next))
            staying.push_back(next);
    }
    return true;
}

CDirector::CDirector(CDirectorOwner* supervisor) : CDirectorOwner(nullptr), rememberedTarget_(this)
{
    InitDirector(supervisor);
}

void CDirector::InitDirector(CDirectorOwner* supervisor)
{
    if (!supervisor)
        return;
    SetNextHandler(supervisor);
    supervisor->AddDirector(this);
}

CDirector::~CDirector()
{
    if (window_ && window_->GetNextHandler() == this) {
        CWindow* w = window_;
        window_ = nullptr;
        delete w;
    }
    window_ = nullptr;
    SetUndoTask(nullptr);
    if (CDirectorOwner* up = supervisor())
        up->RemoveDirector(this);
}

void CDirector::Activate()
{
    if (!active_) {
        active_ = true;
        if (window_ && !window_->IsFloating() && rememberedTarget_) {
            if (!rememberedTarget_->BecomeTarget(true))
                return;
            gSleepTime = 0;
        }
    }
    if (CDirectorOwner* up = supervisor())
        up->DirectorActivated(this);
}

void CDirector::Deactivate()
{
    if (!active_)
        return;
    active_ = false;
    if (gTarget == this && nextHandler_ && !nextHandler_->BecomeTarget(true))
        return;
    if (CDirectorOwner* up = supervisor())
        up->DirectorDeactivated(this);
}

void CDirector::HandleCloseEvent(const AppleEvent*, AppleEvent*) { CloseWindow(window_); }

void CDirector::CloseWindow(CView* view)
{
    if (view && view == window_) {
        RequestClose(false);
        return;
    }
    delete view;
    if (!window_ && !directors_)
        RequestClose(false);
}

void CDirector::WindowActivated(CWindow*) { Activate(); }
void CDirector::WindowDeactivated(CWindow*) { Deactivate(); }
bool CDirector::IsActive() { return active_; }
bool CDirector::OwnsWindow(CView* view) { return view && view->GetNextHandler() == this; }
CWindow* CDirector::GetWindow() { return window_; }
CView* CDirector::FindWindowView(long id) { return window_ ? window_->FindSubviewByID(std::int32_t(id)) : nullptr; }

void CDirector::DoCloneWindow(CWindow* window, const AppleEvent* event, AppleEvent* reply)
{
    // Windows are not cloned: the request climbs the directors and stops below the application.
    if (auto* up = dynamic_cast<CDirector*>(nextHandler_))
        up->DoCloneWindow(window, event, reply);
}

void CDirector::SetWindowTitle(const unsigned char* pascalTitle)
{
    if (window_ && pascalTitle)
        window_->SetTitle(pascalTitle);
}

void CDirector::DoMouseWheel(long amount) { CView::ScrollTargetByArrowKeys(amount); }
void CDirector::WindowResized(bool) {}
bool CDirector::TitleClick(EventRecord*, Point) { return false; }

void CDirector::HandleCommand(long command)
{
    if (command == kCloseCommand && window_) {
        window_->DoCloseBox();
        return;
    }
    CBureaucrat::HandleCommand(command);
}

void CDirector::EnableCommands()
{
    CBureaucrat::EnableCommands();
    if ((window_ || directors_) && gBartender)
        gBartender->EnableCommand(kCloseCommand);
}

void CDirector::PostEditTask(CTask* task)
{
    if (task) {
        gUndoWindow = window_;
        SetChanged(true);
    } else {
        gUndoWindow = nullptr;
    }
    if (CBureaucrat* application = topOf(this); application && application != this)
        application->SetUndoTask(task);
}

void CDirector::SetUndoTask(CTask* task)
{
    gUndoWindow = task ? window_ : nullptr;
    if (CBureaucrat* application = topOf(this); application && application != this)
        application->SetUndoTask(task);
}

bool CDirector::OwnsUndoTask()
{
    return window_ && gDesktop && gDesktop->GetTopWindow() == window_ && gUndoWindow == window_ && window_->IsShown();
}

void CDirector::SetChanged(bool changed)
{
    previousChanged_ = changed_;
    changed_ = changed;
    CBureaucrat::SetChanged(changed);
}

bool CDirector::IsChanged() { return changed_ || CBureaucrat::IsChanged(); }

void CDirector::SwapChangedState()
{
    SetChanged(previousChanged_);
    CBureaucrat::SwapChangedState();
}

void CDirector::OnSourceChanged(CCollaborator* source, long reason, void* info)
{
    if (active_ && reason == kBecameTarget) {
        if (dynamic_cast<CDirector*>(source))
            return;
        if (auto* pane = dynamic_cast<CPane*>(source)) {
            if (OwnsWindow(pane->GetWindow()))
                rememberedTarget_ = pane;
            return;
        }
        rememberedTarget_ = static_cast<CBureaucrat*>(source);
        return;
    }
    CBureaucrat::OnSourceChanged(source, reason, info);
}

void CDirector::RemoveDirector(CDirector* director)
{
    CDirectorOwner::RemoveDirector(director);
    if (!window_ && !directors_)
        RequestClose(false);
}

void CDirector::DirectorActivated(CDirector* director)
{
    CDirectorOwner::DirectorActivated(director);
    if (CDirectorOwner* up = supervisor())
        up->DirectorActivated(this);
}

void CDirector::DirectorDeactivated(CDirector* director)
{
    CDirectorOwner::DirectorDeactivated(director);
    if (CDirectorOwner* up = supervisor())
        up->DirectorDeactivated(this);
}

void CDirector::Suspend()
{
    CDirectorOwner::Suspend();
    if (active_ && window_ && OwnsWindow(window_) && window_->IsActive()) {
        window_->Deactivate();
        deactivatedBySuspend_ = true;
        active_ = true;
    }
}

void CDirector::Resume()
{
    CDirectorOwner::Resume();
    if (active_ && window_ && OwnsWindow(window_) && deactivatedBySuspend_) {
        active_ = false;
        window_->Activate();
        deactivatedBySuspend_ = false;
    }
}

bool CDirector::RequestClose(bool quitting)
{
    if (closing_)
        return false;
    closing_ = true;
    try {
        if (!CDirectorOwner::RequestClose(quitting)) {
            closing_ = false;
            return false;
        }
    } catch (...) {
        closing_ = false;
        throw;
    }
    if (directors_ && directors_->GetCount() > 0) {
        // A sub-director still runs its modal loop (it agreed and ends as cancelled when the loop
        // gets control back): deleting this now would delete it under its own loop, so this close
        // does not happen; the next one finds the dialog gone.
        closing_ = false;
        return false;
    }
    delete this;
    return true;
}
