// Undoable actions: a task performs its action, undoes and redoes it, and names itself for the
// Undo item ('STR#' 130). The application keeps the one task registered last; Undo alternates
// between undoing and redoing it. A mouse task follows a drag.
#pragma once

#include "Main/Framework/FrameworkUtilities.h"

class CTask {
public:
    explicit CTask(short nameIndex = 0) : nameIndex_(nameIndex) {}
    CTask(const CTask&) = delete;
    CTask& operator=(const CTask&) = delete;
    virtual ~CTask() = default;

    void ResetTask(short nameIndex)
    {
        nameIndex_ = nameIndex;
        undone_ = false;
    }

    virtual short GetNameIndex() { return nameIndex_; }
    virtual void Do() {}
    // Subclasses restore the earlier state and call the base, which flips the undone flag.
    virtual void Undo() { undone_ = !undone_; }
    virtual void Redo() { Undo(); }
    virtual bool IsUndone() { return undone_; }

protected:
    short nameIndex_;
    bool undone_ = false;
};

class CMouseTask : public CTask {
public:
    explicit CMouseTask(short nameIndex = 0) : CTask(nameIndex) {}
    virtual void BeginTracking(LongPoint* start) { (void)start; }
    virtual void KeepTracking(LongPoint* current, LongPoint* previous, LongPoint* start)
    {
        (void)current, (void)previous, (void)start;
    }
    virtual void EndTracking(LongPoint* current, LongPoint* previous, LongPoint* start)
    {
        (void)current, (void)previous, (void)start;
    }
};
