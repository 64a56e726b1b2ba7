// Allocation and release of file space in 8-byte blocks.
#include "Main/ObjectStore/CNeoFreeSpace.h"

#include "Main/ObjectStore/CException.h"
#include "Main/ObjectStore/CNeoApp.h"
#include "Main/ObjectStore/CNeoDatabase.h"

namespace {

bool gFreeSpaceBusy = false;

CNeoDatabase& CurrentDatabase()
{
    CNeoDatabase* database = CNeoDatabase::GetCurrent();
    if (database == nullptr)
        throw CException(kNeoErrParam);
    return *database;
}

} // namespace

NeoMark AllocateFileSpace(int32_t n)
{
    if (n <= 0)
        return 0;
    CNeoDatabase& database = CurrentDatabase();
    if (database.GetChoreDepth() == 0) {
        if (const NeoMark mark = FindFreeSpace(n, 0, true))
            return mark;
        if (const NeoMark mark = FindFreeSpace(n, 0, false))
            return mark;
    }
    const NeoMark mark = database.GetLength();
    const uint64_t end = uint64_t(mark) + NeoBlockLength(n);
    if (end > 0xFFFFFFF0u)
        throw CException(-34);  // marks are 32-bit: the file cannot grow further
    database.SetLength(static_cast<NeoMark>(end));
    return mark;
}

NeoMark FindFreeSpace(int32_t n, NeoMark, bool)
{
    if (n <= 0 || gFreeSpaceBusy)
        return 0;
    return 0;
}

void FreeFileSpace(NeoMark mark, int32_t n)
{
    if (n < 1 || mark == 0)
        return;
    CNeoDatabase& database = CurrentDatabase();
    if (gFreeSpaceBusy) {
        QueueFreeSpace(&database, mark, n);
        return;
    }
    const NeoMark length = NeoBlockLength(n);
    if (uint64_t(mark) + length >= database.GetLength())
        database.SetLength(mark);
}

void QueueFreeSpace(CNeoDatabase* database, NeoMark mark, int32_t n)
{
    CNeoAppAlone* app = NeoGetAppAlone();
    if (app == nullptr)
        throw CException(kNeoErrParam);
    app->AddChore(new CNeoFreeSpace(database, mark, n));
}

CNeoFreeSpace::CNeoFreeSpace(CNeoDatabase* database, NeoMark mark, int32_t length)
    : fLength(length), fMark(mark), fDatabase(database)
{
    database->AdjustPendingFrees(1);
}

bool CNeoFreeSpace::Run(int32_t&)
{
    NeoDatabaseScope scope(fDatabase);
    fDatabase->Free(fMark, fLength);
    fDatabase->AdjustPendingFrees(-1);
    return true;
}
