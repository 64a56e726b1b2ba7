// A subject that tells its watchers when it is deleted. A watcher sees its subject pointer cleared
// before its notification runs.
#pragma once

#include <vector>

class CDeleteSubject;

class CDeleteWatcher {
public:
    CDeleteWatcher() = default;
    CDeleteWatcher(const CDeleteWatcher&) = delete;
    CDeleteWatcher& operator=(const CDeleteWatcher&) = delete;
    virtual ~CDeleteWatcher();

    CDeleteSubject* GetSubject() const { return fSubject; }
    // Called once the subject is going away; GetSubject already answers none.
    virtual void SubjectDeleted() = 0;

private:
    friend class CDeleteSubject;
    CDeleteSubject* fSubject = nullptr;
};

class CDeleteSubject {
public:
    CDeleteSubject() = default;
    CDeleteSubject(const CDeleteSubject&) = delete;
    CDeleteSubject& operator=(const CDeleteSubject&) = delete;
    virtual ~CDeleteSubject();

    void AddWatcher(CDeleteWatcher* watcher);
    void RemoveWatcher(CDeleteWatcher* watcher);

private:
    std::vector<CDeleteWatcher*> fWatchers;
};
