// The project files' store application and database.
#include "Main/ProjectRecords/CRwNeoApp.h"

#include "Main/ObjectStore/CNeoStream.h"

// The base class is given the creator and file type of kind 3, so kind 3 is what the application
// stands for by default.
CRwNeoApp::CRwNeoApp() : CNeoAppAlone(ProjectFile::kCreator, ProjectFile::kTypeKind3) {}

CRwNeoApp::~CRwNeoApp() = default;

void CRwNeoApp::Notify(std::int32_t)
{
    // The animated busy cursor belongs to the user interface; headless, the calls are counted.
    ++fBusyNotifications;
}

CNeoFormat* CRwNeoApp::GetFormat(CNeoStream*, bool, std::uint32_t, std::uint32_t kind)
{
    if (kind < 1 || kind > 3)
        return nullptr;
    // Kinds 1 to 3 use slots 0 to 2; the range test above must come first, as kind 0 would wrap to
    // a huge index.
    std::unique_ptr<CNeoFormat>& slot = fProjectFormats[kind - 1];
    if (!slot) {
        const std::uint32_t version = kind == 1 ? 0x501 : 0x502;
        slot = std::make_unique<CNeoFormat>(kind, version, true, true, true, true, 16, 6, 4, 4, 4);
    }
    // Callers get a pointer they can write through, so the kind is set again on a format made
    // earlier.
    slot->fKind = kind;
    return slot.get();
}

std::uint32_t CRwNeoApp::GetFormatKind(const CNeoDatabase* database) const
{
    // The cast gives null for a null pointer and for a database of another class, and both fall
    // through to the current kind.
    if (const auto* project = dynamic_cast<const CRwNeoDatabase*>(database))
        return static_cast<std::uint32_t>(project->GetKind());
    return ProjectFile::kCurrentKind;
}

CRwNeoApp& CRwNeoApp::EnsureApplication()
{
    static CRwNeoApp* application = new CRwNeoApp; // lives to the end of the process
    return *application;
}

std::int16_t CRwNeoDatabase::Open(std::int16_t permission, bool create)
{
    const std::int16_t result = CNeoDatabase::Open(permission, create);
    // The formats are compared only after a successful open.
    if (result == 0) {
        CNeoStream* stream = GetTargetStream();
        const CNeoFormat* read = stream ? stream->GetReadFormat() : nullptr;
        const CNeoFormat* written = stream ? stream->GetWriteFormat() : nullptr;
        if (read && written && read->fKind != written->fKind)
            fNeedsUpgrade = true;
    }
    return result;
}
