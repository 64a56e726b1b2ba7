// The object-store application: formats of the seven versions, the chore queue and the memory
// policy of the store.
#include "Main/ObjectStore/CNeoApp.h"

#include "Main/ObjectStore/CException.h"
#include "Main/ObjectStore/CNeoChore.h"
#include "Main/ObjectStore/CNeoDatabase.h"
#include "Main/ObjectStore/CNeoFormat.h"
#include "Main/ObjectStore/CNeoMetaClass.h"
#include "Main/ObjectStore/NeoMemory.h"
#include "Main/ObjectStore/NeoShortString.h"

#include "Platform/Events.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>

namespace {

CNeoApp* gCurrentApp = nullptr;
uint32_t gCreatorCode = 0;
uint32_t gDefaultFileType = 0;
std::new_handler gPreviousNewHandler = nullptr;
bool gStartedUp = false;

// Runs when a standard allocation fails: purge up to five times and let the allocation retry
// as soon as the store freed something. The standard requires a new-handler to throw
// std::bad_alloc; callers map that to -108 as they do a CException -108.
void NeoNewHandler()
{
    // A purge allocates too; should that fail as well, it fails outright instead of purging
    // from inside the purge.
    static bool running = false;
    if (running)
        throw std::bad_alloc();
    struct Running {
        Running() { running = true; }
        ~Running() { running = false; }
    } scope;
    for (int round = 0; round < 5; ++round) {
        const size_t before = NeoBytesInUse();
        try {
            (void)NeoMakeRoom(1);
        } catch (const CException&) {
            // a purge that failed (say, its commit first) freed nothing this round
        }
        if (NeoBytesInUse() != before)
            return;
    }
    if (gPreviousNewHandler != nullptr) {
        gPreviousNewHandler();
        return;
    }
    throw std::bad_alloc();
}

struct FormatRow {
    bool partKeyTags;
    bool partOrder;
    uint16_t keySlots;
};

// Values by version, in the order of kNeoFormatVersions; every version stores object versions
// and part classes, has 16 entries per node and 4-byte marks, IDs and tags.
constexpr FormatRow kFormatRows[7] = {
    {false, false, 4}, {false, false, 4}, {false, true, 4}, {true, true, 6},
    {true, true, 6},   {true, true, 6},   {true, true, 6},
};

} // namespace

CNeoApp::CNeoApp() = default;

CNeoApp::~CNeoApp()
{
    ReleaseAllMetaClasses();
    if (gCurrentApp == this)
        gCurrentApp = nullptr;
}

CNeoApp* CNeoApp::GetCurrent()
{
    return gCurrentApp;
}

void CNeoApp::GetAppName(unsigned char* buffer) const
{
    ShortStringFromC(buffer, program_invocation_short_name);
}

int16_t CNeoApp::GetVersionResource(void*) const
{
    // No version resource is bundled with the store's programs.
    return 0;
}

CNeoFormat* CNeoApp::GetFormat(CNeoStream*, bool, uint32_t version, uint32_t kind)
{
    for (int slot = 0; slot < 7; ++slot) {
        if (kNeoFormatVersions[slot] != version)
            continue;
        if (!fFormats[slot]) {
            const FormatRow& row = kFormatRows[slot];
            fFormats[slot] = std::make_unique<CNeoFormat>(kind, version, true, true, row.partKeyTags, row.partOrder,
                                                          16, row.keySlots, 4, 4, 4);
        }
        return fFormats[slot].get();
    }
    return nullptr;
}

CNeoAppAlone::CNeoAppAlone(uint32_t creator, uint32_t defaultFileType)
{
    gCreatorCode = creator;
    gDefaultFileType = defaultFileType;
    NeoCompleteClassRegistry();
    if (!gStartedUp) {
        gStartedUp = true;
        gPreviousNewHandler = std::set_new_handler(NeoNewHandler);
    }
    gCurrentApp = this;
}

CNeoAppAlone::~CNeoAppAlone()
{
    if (fChores)
        for (CNeoChore* chore : *fChores)
            delete chore;
}

uint32_t CNeoAppAlone::GetCreatorCode() { return gCreatorCode; }
uint32_t CNeoAppAlone::GetDefaultFileType() { return gDefaultFileType; }

void CNeoAppAlone::AddChore(CNeoChore* chore)
{
    if (!fChores) {
        fChores = std::make_unique<std::deque<CNeoChore*>>();
    }
    fChores->push_back(chore);
}

void CNeoAppAlone::RunChores(int16_t reason)
{
    if (!fChores)
        return;
    for (size_t index = 0; fChores && index < fChores->size();) {
        CNeoChore* chore = (*fChores)[index];
        if (chore->fBusy || (reason != 0 && reason != chore->GetReason())) {
            ++index;
            continue;
        }
        chore->fBusy = true;
        int32_t allowance = 10;
        bool finished = false;
        try {
            finished = chore->Run(allowance);
        } catch (...) {
            chore->fBusy = false;
            throw;
        }
        chore->fBusy = false;
        if (!finished) {
            ++index;
            continue;
        }
        // A chore may have queued or removed others while it ran: find it again by identity
        // (most likely still where it was).
        auto found = std::find(fChores->begin() + static_cast<std::ptrdiff_t>(std::min(index, fChores->size())),
                               fChores->end(), chore);
        if (found == fChores->end())
            found = std::find(fChores->begin(), fChores->end(), chore);
        if (found != fChores->end()) {
            index = static_cast<size_t>(found - fChores->begin());
            fChores->erase(found);
        }
        delete chore;
    }
    if (fChores && fChores->empty())
        fChores.reset();
}

void CNeoAppAlone::RemoveChore(CNeoChore* chore)
{
    if (!fChores)
        return;
    for (auto entry = fChores->rbegin(); entry != fChores->rend(); ++entry) {
        if (*entry == chore) {
            fChores->erase(std::next(entry).base());
            delete chore;
            return;
        }
    }
}

void CNeoAppAlone::AbandonChoresOnRevert(const CNeoDatabase* database)
{
    if (!fChores)
        return;
    std::erase_if(*fChores, [database](CNeoChore* chore) {
        if (chore->fBusy || !chore->AbandonOnRevert(database))
            return false;
        delete chore;
        return true;
    });
    if (fChores->empty())
        fChores.reset();
}

bool CNeoAppAlone::PurgeBytes(int32_t bytes)
{
    return CNeoDatabase::PurgeAll(bytes);
}

int32_t CNeoAppAlone::ShrinkCurrentDatabase(int32_t bytes)
{
    if (CNeoDatabase* database = CNeoDatabase::GetCurrent()) {
        int32_t wanted = bytes;
        (void)database->Purge(wanted);
    }
    return 0;
}

void CNeoAppAlone::Run()
{
    for (;;) {
        EventRecord event{};
        (void)WaitNextEvent(everyEvent, &event, 0, nullptr);
        RunChores(0);
    }
}

CNeoAppAlone* NeoGetAppAlone()
{
    return gCurrentApp ? gCurrentApp->AsAppAlone() : nullptr;
}
