// Sources and observers, and the chain of command's default behaviour.
#include "Main/Framework/CCollaborator.h"

#include "Main/Framework/CArray.h"

// The bureaucrat that is the current target, or null. BecomeTarget moves it, and the CBureaucrat
// destructor makes sure it does not keep pointing to a deleted object.
CBureaucrat* gTarget = nullptr;
long gSleepTime = 0;

CCollaborator::~CCollaborator()
{
    if (observers_) {
        CCollaboratorList* list = observers_;
        // The list is detached before the walk. Any call back into RemoveObserver then finds no
        // list and returns, instead of changing or deleting the one being walked.
        observers_ = nullptr;
        {
            // The inner block ends the iterator's life before its list is deleted.
            CPtrArrayIterator<CCollaborator> it(list);
            CCollaborator* observer = nullptr;
            while (it.Next(observer))
                if (observer)
                    observer->RemoveSource(this);
        }
        delete list;
    }
    if (sources_) {
        CCollaboratorList* list = sources_;
        sources_ = nullptr;
        {
            CPtrArrayIterator<CCollaborator> it(list);
            CCollaborator* source = nullptr;
            while (it.Next(source))
                if (source)
                    source->RemoveObserver(this);
        }
        delete list;
    }
}

CCollaborator* CCollaborator::Clone() { return new CCollaborator; }

// Links both sides: the source enters this object's list and this object enters the source's.
// Watching the same source twice adds nothing, so each change is reported once per observer.
void CCollaborator::WatchSource(CCollaborator* source)
{
    if (!source || (sources_ && sources_->Contains(source)))
        return;
    AddSource(source);
    source->AddObserver(this);
}

void CCollaborator::UnwatchSource(CCollaborator* source)
{
    if (!source)
        return;
    RemoveSource(source);
    source->RemoveObserver(this);
}

void CCollaborator::NotifyObserversOnly(long reason, void* info)
{
    SInt32 zero = 0;
    // Observers get a pointer to a 32-bit zero in place of null. It lives on this stack frame, so
    // an observer must not keep it after the call.
    if (!info)
        info = &zero;
    if (!observers_)
        return;
    CPtrArrayIterator<CCollaborator> it(observers_);
    CCollaborator* observer = nullptr;
    // The iterator follows removals made by the observers themselves; if the list is deleted
    // (the last observer left), the iterator is detached and the walk ends.
    while (it.Next(observer))
        if (observer)
            observer->OnSourceChanged(this, reason, info);
}

void CCollaborator::NotifyObservers(long reason, void* info) { NotifyObserversOnly(reason, info); }

void CCollaborator::OnSourceChanged(CCollaborator*, long, void*) {}

void CCollaborator::AddObserver(CCollaborator* observer)
{
    if (!observers_)
        observers_ = new CCollaboratorList(3);
    observers_->Append(observer);
}

void CCollaborator::RemoveObserver(CCollaborator* observer)
{
    if (!observers_)
        return;
    observers_->Remove(observer);
    // An empty list is deleted, so a null pointer means no observers. The field is cleared before
    // the delete so that it never points to a freed list.
    if (observers_->IsEmpty()) {
        CCollaboratorList* list = observers_;
        observers_ = nullptr;
        delete list;
    }
}

void CCollaborator::AddSource(CCollaborator* source)
{
    if (!sources_)
        sources_ = new CCollaboratorList(3);
    sources_->Append(source);
}

void CCollaborator::RemoveSource(CCollaborator* source)
{
    if (!sources_)
        return;
    sources_->Remove(source);
    if (sources_->IsEmpty()) {
        CCollaboratorList* list = sources_;
        sources_ = nullptr;
        delete list;
    }
}

// ---- the chain of command

CBureaucrat::~CBureaucrat()
{
    if (gTarget == this) {
        // The next handler's BecomeTarget calls this object's BecomeTarget(false) in turn. During
        // destruction that runs the version in this class, not an override of a derived class, and
        // it always agrees to resign.
        if (nextHandler_)
            nextHandler_->BecomeTarget(true);
        // A target that cannot hand over leaves no dangling current target behind.
        if (gTarget == this)
            gTarget = nextHandler_;
    }
}

// The requests below pass up the chain; at the top (no next handler) they end quietly.
void CBureaucrat::PostEditTask(CTask* task)
{
    if (nextHandler_)
        nextHandler_->PostEditTask(task);
}

void CBureaucrat::SetUndoTask(CTask* task)
{
    if (nextHandler_)
        nextHandler_->SetUndoTask(task);
}

// Questions travel up the chain like requests do; if no handler overrides the answer, the top
// gives false.
bool CBureaucrat::OwnsUndoTask() { return nextHandler_ ? nextHandler_->OwnsUndoTask() : false; }

void CBureaucrat::SetChanged(bool changed)
{
    if (nextHandler_)
        nextHandler_->SetChanged(changed);
}

bool CBureaucrat::IsChanged() { return nextHandler_ ? nextHandler_->IsChanged() : false; }

void CBureaucrat::SwapChangedState()
{
    if (nextHandler_)
        nextHandler_->SwapChangedState();
}

void CBureaucrat::HandleKeyDown(char character, std::uint8_t keyCode, EventRecord* event)
{
    if (nextHandler_)
        nextHandler_->HandleKeyDown(character, keyCode, event);
}

void CBureaucrat::HandleAutoKey(char character, std::uint8_t keyCode, EventRecord* event)
{
    if (nextHandler_)
        nextHandler_->HandleAutoKey(character, keyCode, event);
}

void CBureaucrat::HandleKeyUp(char character, std::uint8_t keyCode, EventRecord* event)
{
    if (nextHandler_)
        nextHandler_->HandleKeyUp(character, keyCode, event);
}

// An override handles the commands it knows and calls this version for the rest, or handlers
// further up never see them.
void CBureaucrat::HandleCommand(long command)
{
    if (nextHandler_)
        nextHandler_->HandleCommand(command);
}

void CBureaucrat::PassRequest(long request, long argument)
{
    if (nextHandler_)
        nextHandler_->PassRequest(request, argument);
}

// Unlike the requests above, idle time is not passed up the chain.
void CBureaucrat::Idle(long*) {}

void CBureaucrat::EnableCommands()
{
    if (nextHandler_)
        nextHandler_->EnableCommands();
}

// With A as target, B.BecomeTarget(true) sets gTarget to B and then asks A to resign, so A's
// observers already see B as the target. If an override in A refuses, gTarget returns to A, the
// result is false and B announces nothing. Becoming target again while already the target succeeds
// without notices.
bool CBureaucrat::BecomeTarget(bool become)
{
    gSleepTime = 0;
    if (!become) {
        NotifyObservers(kResignedTarget, nullptr);
        return true;
    }
    if (gTarget == this)
        return true;
    CBureaucrat* previous = gTarget;
    gTarget = this;
    if (previous && !previous->BecomeTarget(false)) {
        gTarget = previous;
        return false;
    }
    NotifyObservers(kBecameTarget, nullptr);
    return true;
}

bool CBureaucrat::IsSpecialDocument() { return false; }

// The next handler hears of the change first, then the registered observers. A handler that also
// watches this object is therefore told twice.
void CBureaucrat::NotifyObservers(long reason, void* info)
{
    if (nextHandler_)
        nextHandler_->OnSourceChanged(this, reason, info);
    NotifyObserversOnly(reason, info);
}

// The source is passed on unchanged, so a handler several levels up still learns which object
// raised the notice. An override that does not call this version stops the notice there.
void CBureaucrat::OnSourceChanged(CCollaborator* source, long reason, void* info)
{
    if (nextHandler_)
        nextHandler_->OnSourceChanged(source, reason, info);
}
