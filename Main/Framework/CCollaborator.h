// CCollaborator and CBureaucrat: objects that watch one another (sources broadcast change
// notices, a four-character reason and an optional pointer, to their observers) and the chain
// of command, in which keys, commands, menu enabling, undo registration, the changed state and
// idle time climb from the current target (gTarget) through next handlers to the top.
//
// Observers may add or remove observers, themselves included, while being notified: the walk
// uses a registered iterator that follows the list's changes (CArray.h). Destroying a
// collaborator makes every observer and source forget it; no notice is sent.
#pragma once

#include <cstdint>

class CCollaboratorList;
class CTask;
struct EventRecord;

class CCollaborator {
public:
    CCollaborator() = default;
    CCollaborator(const CCollaborator&) = delete;
    CCollaborator& operator=(const CCollaborator&) = delete;
    virtual ~CCollaborator();

    virtual CCollaborator* Clone();
    virtual void WatchSource(CCollaborator* source);
    virtual void UnwatchSource(CCollaborator* source);
    virtual void NotifyObservers(long reason, void* info);
    virtual void OnSourceChanged(CCollaborator* source, long reason, void* info);
    virtual void AddObserver(CCollaborator* observer);
    virtual void RemoveObserver(CCollaborator* observer);
    virtual void AddSource(CCollaborator* source);
    virtual void RemoveSource(CCollaborator* source);

    // For tests and walks: the lists (null while empty).
    CCollaboratorList* GetObservers() const { return observers_; }
    CCollaboratorList* GetSources() const { return sources_; }

protected:
    // Walks the observers with a registered iterator, telling each OnSourceChanged.
    void NotifyObserversOnly(long reason, void* info);

private:
    CCollaboratorList* sources_ = nullptr;
    CCollaboratorList* observers_ = nullptr;
};

// Reason codes are four characters read big-endian: 'BUR0' is FourCharReason("BUR0").
constexpr long FourCharReason(const char (&code)[5])
{
    return long((std::uint32_t(std::uint8_t(code[0])) << 24) | (std::uint32_t(std::uint8_t(code[1])) << 16)
                | (std::uint32_t(std::uint8_t(code[2])) << 8) | std::uint32_t(std::uint8_t(code[3])));
}

constexpr long kBecameTarget = FourCharReason("BUR0");
constexpr long kResignedTarget = FourCharReason("BUR1");

class CBureaucrat : public CCollaborator {
public:
    explicit CBureaucrat(CBureaucrat* nextHandler = nullptr) : nextHandler_(nextHandler) {}
    ~CBureaucrat() override;

    virtual void PostEditTask(CTask* task);
    virtual void SetUndoTask(CTask* task);
    virtual bool OwnsUndoTask();
    virtual void SetChanged(bool changed);
    virtual bool IsChanged();
    virtual void SwapChangedState();
    virtual void HandleKeyDown(char character, std::uint8_t keyCode, EventRecord* event);
    virtual void HandleAutoKey(char character, std::uint8_t keyCode, EventRecord* event);
    virtual void HandleKeyUp(char character, std::uint8_t keyCode, EventRecord* event);
    virtual void HandleCommand(long command);
    virtual void PassRequest(long request, long argument);
    virtual void Idle(long* maxSleep);
    virtual void EnableCommands();
    virtual bool BecomeTarget(bool become);
    virtual bool IsSpecialDocument();
    // Whether the item views under this handler keep their context menus to themselves. Only the
    // refrigerator window answers true: its commands are its own buttons and menu items.
    virtual bool SuppressesContextMenu() const { return false; }

    // Sends the notice to the next handler first, then to the observers.
    void NotifyObservers(long reason, void* info) override;
    // Passes the notice up the chain.
    void OnSourceChanged(CCollaborator* source, long reason, void* info) override;

    void SetNextHandler(CBureaucrat* nextHandler) { nextHandler_ = nextHandler; }
    CBureaucrat* GetNextHandler() const { return nextHandler_; }

protected:
    CBureaucrat* nextHandler_;
};

// The current target: there is always one while the application runs (the application itself
// first). gSleepTime is how many ticks the next event wait may sleep.
extern CBureaucrat* gTarget;
extern long gSleepTime;
