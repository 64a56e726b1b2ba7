// libFuzzer entry over the open-and-walk path of database files: arbitrary bytes are opened as
// a database, its header, class index and free list are walked with every node loaded, and the
// objects the walk reaches are read. Bad input must end in an exception the program reports when
// it opens a project (any std::exception), never in a crash, a hang or an out-of-bounds access.
#include "Main/ObjectStore/CException.h"
#include "Main/ObjectStore/CNeoApp.h"
#include "Main/ObjectStore/CNeoBlob.h"
#include "Main/ObjectStore/CNeoClass.h"
#include "Main/ObjectStore/CNeoCollection.h"
#include "Main/ObjectStore/CNeoDatabase.h"
#include "Main/ObjectStore/CNeoFileStream.h"
#include "Main/ObjectStore/ENeoPartMgr.h"
#include "Main/ObjectStore/NeoMemory.h"
#include "Main/ObjectStore/NeoRef.h"
#include "TestSupport/FuzzScratch.h"

#include <cstdint>
#include <cstdio>
#include <exception>
#include <string>

namespace {

int32_t VisitObject(CNeoPersist* object, void* data, int16_t, int16_t)
{
    ++*static_cast<int64_t*>(data);
    (void)object->GetClassID();
    return 0;
}

// Reads every object an index entry leads to, with its blob bytes and its part list.
int32_t VisitEntry(CNeoCollection* node, int16_t index, int16_t, void* data)
{
    ++*static_cast<int64_t*>(data);
    CNeoPersist* object = node->GetEntryObject(index);
    if (object == nullptr)
        return 0;
    if (auto* blob = dynamic_cast<CNeoBlob*>(object))
        (void)blob->GetBlob().Lock();
    if (auto* manager = dynamic_cast<CNeoPartMgr*>(object)) {
        int64_t parts = 0;
        (void)manager->GetParts().ForEach(&VisitObject, &parts, true, 0);
    }
    return 0;
}

std::string InputPath()
{
    static const std::string path = FuzzScratch::Path("input.rwp");
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static CNeoAppAlone* app = new CNeoAppAlone(0xA447454C, 0xA4365072);
    (void)app;
    NeoSetMemoryBudget(1 << 20);  // keep purging in play

    const std::string path = InputPath();
    if (FILE* file = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, file);
        std::fclose(file);
    } else {
        return 0;
    }
    std::remove(CNeoFileStream::JournalPath(path).c_str());

    try {
        CNeoDatabase database;
        database.SetFilePath(path);
        if (database.Open(CNeoDatabase::kReadPermission, false) != 0)
            return 0;
        NeoDatabaseScope scope(&database);
        int64_t visited = 0;
        (void)database.ForEach(&VisitObject, &visited, true, 0);
        (void)database.CountObjects(1, true);
        // Every object of every class through the ID indexes of the class index.
        (void)CNeoClass::ScanClass(nullptr, 1, 0, true, &VisitEntry, &visited);

        // Read the first object after the header as a blob, as a record would read itself.
        if (database.GetLength() > 256 + 6) {
            NeoRef blob = NeoRef::Adopt(new CNeoBlob);
            blob->fMark = 256;
            blob->ReadObject(*database.GetStream(), NeoFourCC("obj "));
            (void)static_cast<CNeoBlob*>(blob.Get())->GetBlob().Lock();
        }
    } catch (const std::exception&) {
        // Damaged input is reported as an error: that is the expected outcome.
    }
    return 0;
}
