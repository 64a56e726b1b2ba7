// CNeoApp: the object store's application object. It hands out the formats of the seven file
// versions and owns the store's start-up and shut-down; CNeoAppAlone adds the chore queue and
// the memory policy. Exactly one application is current; databases need it to exist.
#pragma once

#include "Main/ObjectStore/NeoTypes.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

class CNeoAppAlone;
class CNeoChore;
class CNeoDatabase;
class CNeoFormat;
class CNeoStream;

class CNeoApp {
public:
    CNeoApp();
    CNeoApp(const CNeoApp&) = delete;
    CNeoApp& operator=(const CNeoApp&) = delete;
    // Releases every registered metaclass and deletes the formats it made.
    virtual ~CNeoApp();

    // The running program's name as a Pascal string (256-byte buffer).
    virtual void GetAppName(unsigned char* buffer) const;
    // Length of the application's version resource copied into buffer; 0 when there is none.
    virtual int16_t GetVersionResource(void* buffer) const;
    // 512 before and 513 after a long operation on a database (256/257 around conversions).
    virtual void Notify(int32_t /*code*/) {}
    // The format of one of the seven versions, made on first use with the kind given then;
    // null for any other version. The stream and flag are not used.
    virtual CNeoFormat* GetFormat(CNeoStream* stream, bool flag, uint32_t version, uint32_t kind);
    virtual uint32_t GetFormatKind(const CNeoDatabase* /*database*/) const { return 3; }
    // The application as the store's own event loop, or null (NeoGetAppAlone asks it at every
    // release of file space, where a dynamic_cast compared type names).
    virtual CNeoAppAlone* AsAppAlone() { return nullptr; }

    // The current application, or null before one is made.
    static CNeoApp* GetCurrent();

protected:
    std::unique_ptr<CNeoFormat> fFormats[7];  // one per version, 0x200 ... 0x502
};

// The chores of the stand-alone application.
class CNeoAppAlone : public CNeoApp {
public:
    CNeoAppAlone* AsAppAlone() override { return this; }
    // The first application made completes the class registry and installs the allocation
    // failure handler.
    CNeoAppAlone(uint32_t creator, uint32_t defaultFileType);
    // Disposes the queue and deletes the chores still in it (the queue owns them; leaving them
    // behind only leaked them).
    ~CNeoAppAlone() override;

    virtual void AddChore(CNeoChore* chore);
    // Runs every queued chore whose reason matches (0: all), removing and deleting those that
    // finish. A chore already running is skipped.
    virtual void RunChores(int16_t reason);
    // Removes the last queued entry that is the chore, and deletes the chore.
    virtual void RemoveChore(CNeoChore* chore);
    // Deletes, unrun, the chores that carry out changes to the database a revert drops.
    void AbandonChoresOnRevert(const CNeoDatabase* database);
    virtual bool PurgeBytes(int32_t bytes);
    virtual int32_t ShrinkCurrentDatabase(int32_t bytes);
    // Waits for events and runs chores, forever.
    [[noreturn]] virtual void Run();

    // Number of chores in the queue (0 when there is no queue), and whether a queue exists.
    int32_t GetChoreCount() const { return fChores ? static_cast<int32_t>(fChores->size()) : 0; }
    bool HasChoreQueue() const { return fChores != nullptr; }

    static uint32_t GetCreatorCode();
    static uint32_t GetDefaultFileType();

private:
    // A queue: the chores that finish first are taken from its front (a commit runs thousands).
    std::unique_ptr<std::deque<CNeoChore*>> fChores;
};

// The current stand-alone application, or null.
CNeoAppAlone* NeoGetAppAlone();
