// Deletion notices from a subject to its watchers.
#include "Main/ProjectRecords/CDeleteSubject.h"

#include <algorithm>

CDeleteWatcher::~CDeleteWatcher()
{
    if (fSubject)
        fSubject->RemoveWatcher(this);
}

CDeleteSubject::~CDeleteSubject()
{
    // Taken one at a time from the list, so that a watcher that removes (or deletes) another
    // while being told leaves no stale pointer behind.
    while (!fWatchers.empty()) {
        CDeleteWatcher* watcher = fWatchers.front();
        fWatchers.erase(fWatchers.begin());
        watcher->fSubject = nullptr;
        watcher->SubjectDeleted();
    }
}

void CDeleteSubject::AddWatcher(CDeleteWatcher* watcher)
{
    if (watcher->fSubject && watcher->fSubject != this)
        watcher->fSubject->RemoveWatcher(watcher);
    watcher->fSubject = this;
    if (std::find(fWatchers.begin(), fWatchers.end(), watcher) == fWatchers.end())
        fWatchers.push_back(watcher);
}

void CDeleteSubject::RemoveWatcher(CDeleteWatcher* watcher)
{
    fWatchers.erase(std::remove(fWatchers.begin(), fWatchers.end(), watcher), fWatchers.end());
    if (watcher->fSubject == this)
        watcher->fSubject = nullptr;
}
