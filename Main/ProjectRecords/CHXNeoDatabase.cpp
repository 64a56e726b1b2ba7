// The project database handle: creating, opening (with the upgrade of older kinds), saving and
// closing project files, and the records it makes and finds.
#include "Main/ProjectRecords/CHXNeoDatabase.h"

#include "Main/ObjectStore/CException.h"
#include "Main/ObjectStore/CNeoFileStream.h"
#include "Main/ObjectStore/CNeoMetaClass.h"
#include "Main/ObjectStore/NeoMemory.h"
#include "Main/ProjectRecords/CNeoAlignment.h"
#include "Main/ProjectRecords/CNeoAmbiguity.h"
#include "Main/ProjectRecords/CNeoFeature.h"
#include "Main/ProjectRecords/CNeoParameter.h"
#include "Main/ProjectRecords/CNeoProjectHeader.h"
#include "Main/ProjectRecords/CDBAlignment.h"
#include "Main/ProjectRecords/CRwNeoApp.h"
#include "Main/ProjectRecords/RecordErrors.h"
#include "Platform/PascalStrings.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <unistd.h>

namespace {

// Runs the life of a project file: a new project lives in a temporary file until it is saved to a
// location, an existing one is opened with a fallback to read-only, and older kinds are upgraded
// in memory. One store object does the reading and writing, and it must be made the current
// database before records are used. The upgrade and the attaching of stored alignments are reached
// through two function pointers set from outside. Failures are thrown as CException, a vanished
// network volume as VolumeGone. The factory at the end picks the class and kind to create.
std::string PathOf(const FSSpec& spec)
{
    std::string path;
    const OSErr error = FSSpecToPOSIXPath(&spec, &path);
    // A file that does not exist yet (its folder does) still names a path: new projects go there.
    if (error != noErr && !(error == fnfErr && !path.empty()))
        throw CException(error);
    return path;
}

// Write-permission failures after which a project still opens, read-only.
bool IsPermissionError(std::int16_t code)
{
    // Only these codes lead Open to try again read-only; any other error ends the opening.
    return code == wrPermErr || code == permErr || code == opWrErr || code == vLckdErr || code == fLckdErr
           || code == wPrErr || code == afpAccessDenied;
}

// Gives a project file its type and creator; a file system that keeps no finder information
// changes nothing else, so failures are ignored.
void StampFile(const std::string& path, std::uint32_t fileType, std::uint32_t creator)
{
    FSSpec spec{};
    if (FSSpecFromPOSIXPath(path, &spec) != noErr)
        return;
    // Starts zeroed and is filled from the file where possible, so other finder information
    // survives and a failed read still leaves defined values.
    FInfo info{};
    (void)FSpGetFInfo(&spec, &info);
    info.fdType = fileType;
    info.fdCreator = creator;
    (void)FSpSetFInfo(&spec, &info);
}

[[noreturn]] void ThrowVolumeGone(const FSSpec& file, const unsigned char* volumeName)
{
    std::string text = "The network volume ";
    if (volumeName && volumeName[0] != 0)
        text += PascalToString(volumeName) + " ";
    text += "which contains the project " + PascalToString(file.name)
            + " is no longer available, so your project has been closed.  Re-connect the network volume and try "
              "again.";
    // Limited to 255 characters, the most a Pascal string can hold.
    if (text.size() > 255)
        text.resize(255);
    throw VolumeGone(text);
}

// The volume of the project file must still be there; on a network volume the file itself must
// still open.
void CheckVolume(const FSSpec& file)
{
    Str255 volumeName{};
    HParamBlockRec block{};
    block.volumeParam.ioNamePtr = volumeName;
    block.volumeParam.ioVRefNum = file.vRefNum;
    // Index 0 looks the volume up by its reference number alone; the name buffer only receives the
    // name.
    block.volumeParam.ioVolIndex = 0;
    const OSErr error = PBHGetVInfoSync(&block);
    if (error == nsvErr)
        ThrowVolumeGone(file, volumeName);
    // A file system ID of 0 is taken as a local volume, for which the lookup is enough. Other
    // lookup errors are not treated as a lost volume.
    if (error != noErr || block.volumeParam.ioVFSID == 0)
        return;
    SInt16 reference = 0;
    const OSErr opened = FSpOpenDF(&file, fsRdPerm, &reference);
    // Only a missing file, an I/O error or a missing volume counts as gone. A file that is merely
    // locked or busy passes.
    if (opened == fnfErr || opened == ioErr || opened == nsvErr)
        ThrowVolumeGone(file, volumeName);
    // The fork was opened only as a test and is closed at once, so repeated saves do not use up
    // open files.
    if (opened == noErr)
        (void)FSClose(reference);
}

// Null until SetProjectTreeUpgrade is called. Opening a project that needs the upgrade before then
// throws kNotAProject.
ProjectTreeUpgrade gProjectTreeUpgrade = nullptr;
StoredAlignmentAttach gStoredAlignmentAttach = nullptr;

// The folder for temporary files: TMPDIR, TMP, TEMP or TEMPDIR, else /tmp.
std::string TemporaryFolderPath()
{
    // The first variable that is set and not empty wins; an empty one is passed over.
    for (const char* variable : {"TMPDIR", "TMP", "TEMP", "TEMPDIR"})
        if (const char* value = std::getenv(variable); value && *value)
            return value;
    return "/tmp";
}

} // namespace

bool CHXDatabase::SupportsFeature(int position) const
{
    // 1st-13th: yes, yes, yes, yes, no, yes x5, no, yes, yes.
    return position >= 1 && position <= 13 && position != 5 && position != 11;
}

CHXNeoDatabase::CHXNeoDatabase(std::int32_t projectKind) : fKind(projectKind)
{
    // The application object must exist before any store object is made.
    CRwNeoApp::EnsureApplication();
}

CHXNeoDatabase::~CHXNeoDatabase()
{
    CHXNeoDatabase::DropDatabase();
}

void CHXNeoDatabase::Create()
{
    // Any earlier database and its temporary file go first, so one handle never holds two.
    DropDatabase();
    fDatabase = std::make_unique<CRwNeoDatabase>();
    fDatabase->SetKind(fKind);
    // A kind outside 1 to 3 creates a file of kind 3.
    fDatabase->SetNewFileKind(static_cast<std::uint32_t>(fKind >= 1 && fKind <= 3 ? fKind : 3));
    fDatabase->SetCreator(ProjectFile::kCreator);
    fDatabase->SetFileType(ProjectFile::FileTypeOfKind(fKind));
    CNeoDatabase::SetCurrent(fDatabase.get());

    static int serial = 0;
    // The process number keeps running programs apart and the serial keeps projects within one
    // program apart: the second project of process 4120 becomes rw-new-project-4120-2.rwp.
    const std::string path = TemporaryFolderPath() + "/rw-new-project-" + std::to_string(::getpid()) + "-"
                             + std::to_string(++serial) + ".rwp";
    fDatabase->SetFilePath(path);
    fDatabase->GetStream()->CreateFile();
    fDatabase->NewDatabaseID();
    if (const std::int16_t result = fDatabase->Open(CNeoDatabase::kReadWritePermission, true); result != 0) {
        // The store object goes before its file is deleted, and the exception leaves the handle
        // without a database.
        fDatabase.reset();
        std::remove(path.c_str());
        throw CException(result);
    }
    // Recorded only after the open succeeded, so the failure path above has to delete the file
    // itself.
    fUnsavedPath = path;
}

void CHXNeoDatabase::ForgetUnsavedFile()
{
    if (fUnsavedPath.empty())
        return;
    std::remove(fUnsavedPath.c_str());
    // The journal beside the project file goes too, or it would be left behind in the temporary
    // folder.
    std::remove((fUnsavedPath + "-journal").c_str());
    fUnsavedPath.clear();
}

bool CHXNeoDatabase::Save(const FSSpec* location)
{
    // A new project is saved only to a location of its own: answering true here would let the
    // caller close it as saved and lose it with its temporary file.
    if (!location && IsUnsaved())
        throw CException(fnfErr);
    if (location) {
        const std::string path = PathOf(*location);
        // Refused before the path is changed or the target file is created, so the open project
        // stays as it was.
        if (IsOpen() && GetPath() == path)
            throw CException(RecordCodes::kSaveAsOntoSelf);
        fDatabase->SetFilePath(path);
        if (CNeoStream* target = fDatabase->GetTargetStream())
            target->CreateFile();
        // Marks the header as changed so that the commit to the new file has something to write
        // even if the project itself was not edited.
        fDatabase->MarkHeaderDirty();
        if (const std::int16_t result = fDatabase->Open(CNeoDatabase::kReadWritePermission, true); result != 0)
            throw CException(result);
        // Type and creator are set once the file exists and is open. A failure here does not stop
        // the save.
        StampFile(path, fDatabase->GetFileType(), fDatabase->GetCreator());
        CheckVolume(*location);
    } else if (IsOpen()) {
        FSSpec file{};
        GetFileSpec(&file);
        CheckVolume(file);
    }
    // The commit runs with this database as the current one, whichever project was current before.
    NeoDatabaseScope current(fDatabase.get());
    // The store writes nothing to a database opened read-only (an older project kind upgraded in
    // memory, or a locked file), and the save answers true as for any other: such a project
    // reaches a file only through a save with a location.
    if (!fDatabase->Commit(location != nullptr, 1, nullptr) && fDatabase->IsDirty() && !fDatabase->IsReadOnly())
        throw CException(RecordCodes::kWriteError);
    // The temporary file is deleted only after the commit has succeeded. When the save throws, it
    // is still there.
    if (location)
        ForgetUnsavedFile();
    return true;
}

void CHXNeoDatabase::Close()
{
    // The store object is closed but kept, so a later Open can use it again.
    if (fDatabase)
        (void)fDatabase->Close(0);
    ForgetUnsavedFile();
}

void CHXNeoDatabase::Flush()
{
    // A best effort: the result is dropped and nothing is thrown. Callers that must know whether
    // the data was written use Save.
    if (fDatabase && fDatabase->IsOpen() && !fDatabase->IsReadOnly())
        (void)fDatabase->Commit(false, 1, nullptr);
}

void CHXNeoDatabase::GetName(unsigned char* buffer, std::int32_t size) const
{
    // Written before the size is looked at, so the buffer needs at least one byte even when size
    // is 0.
    buffer[0] = 0;
    if (!fDatabase || IsUnsaved() || size <= 0)
        return;
    unsigned char name[256] = {};
    fDatabase->GetName(name);
    // One byte is taken by the length: a size of 32 leaves room for 31 characters.
    const std::size_t length = std::min<std::size_t>(name[0], std::size_t(size) - 1);
    buffer[0] = static_cast<unsigned char>(length);
    std::memcpy(buffer + 1, name + 1, length);
}

void CHXNeoDatabase::CopyName(char* buffer, std::int32_t size) const
{
    if (size <= 0)
        return;
    // The full name is fetched first and cut afterwards: with a size of 10, a name of 14
    // characters gives 9 and a NUL. An unsaved project gives an empty text.
    unsigned char name[256] = {};
    GetName(name, 256);
    const std::size_t length = std::min<std::size_t>(name[0], std::size_t(size) - 1);
    std::memcpy(buffer, name + 1, length);
    buffer[length] = '\0';
}

void CHXNeoDatabase::SetDirty(bool flag)
{
    // Passing false does nothing; this call cannot clear the changed state.
    if (fDatabase && flag)
        fDatabase->MarkHeaderDirty();
}

void CHXNeoDatabase::GetFileSpec(FSSpec* out) const
{
    *out = FSSpec{};
    const std::string path = GetPath();
    // Without a project file, or when the path cannot be converted, the answer is an empty spec
    // and not an error, so callers must check it.
    if (path.empty() || FSSpecFromPOSIXPath(path, out) != noErr) {
        out->vRefNum = 0;
        out->parID = 0;
        out->name[0] = 0;
    }
}

void CHXNeoDatabase::SetFileSpec(const FSSpec& spec)
{
    if (fDatabase)
        fDatabase->SetFilePath(PathOf(spec));
}

bool CHXNeoDatabase::Purge(std::int32_t budget)
{
    if (!fDatabase)
        return false;
    std::int32_t wanted = budget;
    return fDatabase->Purge(wanted);
}

void CHXNeoDatabase::DropDatabase()
{
    // Cleared before the object is destroyed, or the current pointer would refer to a deleted
    // database. It is left alone when another project is current.
    if (fDatabase && CNeoDatabase::GetCurrent() == fDatabase.get())
        CNeoDatabase::SetCurrent(nullptr);
    fDatabase.reset();
    // Comes after the reset, so the temporary file is no longer in use by the store when it is
    // deleted.
    ForgetUnsavedFile();
}

bool CHXNeoDatabase::IsDirty() const
{
    return fDatabase && fDatabase->IsDirty();
}

bool CHXNeoDatabase::IsOpen() const
{
    // False for a new project that has no location yet, even though its temporary file is open in
    // the store.
    return fDatabase && !IsUnsaved() && fDatabase->IsOpen();
}

bool CHXNeoDatabase::IsReadOnly() const
{
    // A database without a project file counts as read-only.
    return fDatabase && (IsUnsaved() || fDatabase->IsReadOnly());
}

bool CHXNeoDatabase::WritesLaterFormat() const
{
    if (!fDatabase)
        return true;
    CNeoStream* stream = fDatabase->GetTargetStream();
    const CNeoFormat* format = stream ? stream->GetWriteFormat() : nullptr;
    // The format of the target stream decides when there is one, and the kind of this handle
    // otherwise. Only kind 1 counts as the earlier format.
    return format ? format->fKind != 1 : fKind != 1;
}

void CHXNeoDatabase::MakeCurrent()
{
    CNeoDatabase::SetCurrent(fDatabase.get());
}

std::string CHXNeoDatabase::GetPath() const
{
    return fDatabase && !IsUnsaved() ? fDatabase->GetPath() : std::string();
}

void CHXNeoDatabase::Open(const FSSpec& file, bool& readOnlyAnswer, bool readOnlyRequested)
{
    // Starts as what the caller asked for and turns true below if the file can only be read.
    readOnlyAnswer = readOnlyRequested;
    // An unsaved project is dropped together with its temporary file, so that its store object is
    // not reused for the opened file.
    if (IsUnsaved())
        DropDatabase();
    if (!fDatabase) {
        fDatabase = std::make_unique<CRwNeoDatabase>();
        fDatabase->SetKind(fKind);
        fDatabase->SetCreator(ProjectFile::kCreator);
        fDatabase->SetFileType(ProjectFile::FileTypeOfKind(fKind));
    }
    MakeCurrent();
    fDatabase->SetFilePath(PathOf(file));

    std::int32_t olderKind = 0;
    // The kind is tested from the newest down. olderKind stays 0 both for a current file and for
    // one that is no known project, but only the second case enters this block.
    if (!fDatabase->IsFileKind(3)) {
        if (fDatabase->IsFileKind(2))
            olderKind = 2;
        else if (fDatabase->IsFileKind(1))
            olderKind = 1;
        // An older project is never opened for writing. The caller gets this code before the file
        // is opened and can ask again with readOnlyRequested.
        if (olderKind != 0 && !readOnlyRequested)
            throw CException(RecordCodes::kOlderKindNeedsReadOnly);
        if (olderKind == 0) {
            // The file is no known kind; it is opened only to learn why. A negative result is a
            // system error and is passed on, anything else becomes kNotAProject.
            const std::int16_t result = fDatabase->Open(CNeoDatabase::kReadPermission, false);
            if (result == 0)
                (void)fDatabase->Close(0);
            fDatabase.reset();
            throw CException(result < 0 ? result : RecordCodes::kNotAProject);
        }
    }

    try {
        try {
            if (readOnlyAnswer) {
                if (const std::int16_t result = fDatabase->Open(CNeoDatabase::kReadPermission, false); result != 0)
                    throw CException(result);
            } else {
                // Asking for the file information first reports a missing or unreachable file with
                // its own error code.
                FInfo info{};
                if (const OSErr error = FSpGetFInfo(&file, &info); error != noErr)
                    throw CException(error);
                if (const std::int16_t result = fDatabase->Open(CNeoDatabase::kReadWritePermission, false); result != 0)
                    throw CException(result);
            }
        } catch (const CException& failure) {
            if (!IsPermissionError(failure.code))
                throw;
            // A locked file or a write-protected volume: the project opens read-only.
            if (const std::int16_t result = fDatabase->Open(CNeoDatabase::kReadPermission, false); result != 0)
                throw CException(result);
            // Tells the caller that the project was opened with fewer rights than requested.
            readOnlyAnswer = true;
        }
    } catch (...) {
        // A handle whose open failed keeps no half-opened database. The exception goes on
        // unchanged.
        fDatabase.reset();
        throw;
    }

    MakeCurrent();
    if (fDatabase->NeedsUpgrade()) {
        CRwNeoApp& application = CRwNeoApp::EnsureApplication();
        application.SpinBusyCursor(256);
        if (!gProjectTreeUpgrade)
            throw CException(RecordCodes::kNotAProject);
        // The second argument is 2 or 1 for an older file, and 0 when a file of the current kind
        // needs the upgrade.
        gProjectTreeUpgrade(*this, olderKind);
        fDatabase->MarkHeaderDirty();
        // An older kind is open read-only here, so its upgrade stays in memory and the file is not
        // changed.
        if (!fDatabase->IsReadOnly())
            (void)fDatabase->Commit(false, 1, nullptr);
        application.SpinBusyCursor(257);
        // Cleared last, so an upgrade that throws leaves the database marked as still needing it.
        fDatabase->ClearNeedsUpgrade();
    }
}

void SetProjectTreeUpgrade(ProjectTreeUpgrade upgrade)
{
    gProjectTreeUpgrade = upgrade;
}

void SetStoredAlignmentAttach(StoredAlignmentAttach attach)
{
    gStoredAlignmentAttach = attach;
}

std::unique_ptr<CDBAlignment> AttachStoredAlignment(std::int32_t itemKind, std::int32_t id)
{
    // An ID of 0 stands for no record. Null is also the answer when no attach function has been
    // set, so callers must test the result.
    if (!gStoredAlignmentAttach || id == 0)
        return nullptr;
    return gStoredAlignmentAttach(itemKind, id);
}

std::unique_ptr<CNeoDBProjectHeader> CHXNeoDatabase::NewProjectHeaderRecord()
{
    return std::make_unique<CNeoDBProjectHeader>();
}

std::unique_ptr<CNeoDBAlignment> CHXNeoDatabase::NewAlignmentRecord(std::int32_t itemKind)
{
    return std::make_unique<CNeoDBAlignment>(itemKind);
}

void CHXNeoDatabase::StoreItemRecord(CDBInterface& record)
{
    record.Store(*this);
}

// Measures the file on disk, so changes not yet committed are not included. A new project without
// a location and a failed query both answer 0.
std::int64_t CHXNeoDatabase::GetLocationExtent() const
{
    const std::string path = GetPath();
    if (path.empty())
        return 0;
    std::error_code error;
    const std::uintmax_t bytes = std::filesystem::file_size(path, error);
    return error ? 0 : std::int64_t(bytes);
}

std::unique_ptr<CDBAlignment> CHXNeoDatabase::FindRootAlignmentRecord(CDBProjectHeader& header)
{
    CDBInterface* related = nullptr;
    // The pointer starts as null, so a header without a root folder gives an empty result. The
    // caller owns the returned record.
    header.GetRelated(RecordRelation::kRootFolder, 0, related);
    return std::unique_ptr<CDBAlignment>(dynamic_cast<CDBAlignment*>(related));
}

std::unique_ptr<CNeoDBProjectHeader> CHXNeoDatabase::FindProjectHeaderRecord()
{
    // The answer of AttachStored is dropped, so a record object comes back even when none is
    // stored. Callers cannot take a non-null result as proof of a stored header.
    auto header = std::make_unique<CNeoDBProjectHeader>();
    (void)header->AttachStored();
    return header;
}

std::unique_ptr<CNeoDBAmbiguity> CHXNeoDatabase::NewAmbiguityRecord()
{
    return std::make_unique<CNeoDBAmbiguity>();
}

std::unique_ptr<CNeoDBParameter> CHXNeoDatabase::NewParameterRecord()
{
    return std::make_unique<CNeoDBParameter>();
}

std::unique_ptr<CNeoDBFeature> CHXNeoDatabase::NewFeatureRecord()
{
    return std::make_unique<CNeoDBFeature>();
}

std::unique_ptr<CNeoDBAmbiguity> CHXNeoDatabase::FindAmbiguityRecord()
{
    // As with the header, the object is returned whether or not a stored set was attached.
    auto set = std::make_unique<CNeoDBAmbiguity>();
    (void)set->AttachProjectSet();
    return set;
}

std::unique_ptr<CNeoDBParameter> CHXNeoDatabase::FindParameterRecord()
{
    // Also returned when the project has no stored parameters.
    auto parameters = std::make_unique<CNeoDBParameter>();
    (void)parameters->AttachStored();
    return parameters;
}

CNeoDatabaseFactory::CNeoDatabaseFactory()
{
    EnsureApplication();
}

void CNeoDatabaseFactory::MakeDatabase(HXCounted<CHXDatabase>& slot, std::int32_t factoryKind)
{
    EnsureApplication();
    switch (factoryKind) {
    // Kind 0 is the default and gives the same database as kind 3.
    case 0: case 3: slot = HXCounted<CHXDatabase>::Adopt(new CHXNeoDatabase(3)); break;
    case 1: slot = HXCounted<CHXDatabase>::Adopt(new CHXNeoDatabase(1)); break;
    case 2: slot = HXCounted<CHXDatabase>::Adopt(new CHXNeoDatabase(2)); break;
    case 6: slot = HXCounted<CHXDatabase>::Adopt(new CHXNeoTempDatabase); break;
    // Thrown before the slot is assigned, so the caller's earlier database stays in place.
    default: throw CException(RecordCodes::kNoFactory);
    }
}

bool CNeoDatabaseFactory::SupportsKind(std::int32_t factoryKind) const
{
    // Must list the same kinds as the switch in MakeDatabase, or callers would be promised a kind
    // that throws.
    return factoryKind == 0 || factoryKind == 1 || factoryKind == 2 || factoryKind == 3 || factoryKind == 6;
}

void CNeoDatabaseFactory::EnsureApplication()
{
    CRwNeoApp::EnsureApplication();
}

void CNeoDatabaseFactory::SetMemoryBudget(std::int32_t bytes)
{
    EnsureApplication();
    // Negative budgets become 0 first, since converting -1 to an unsigned size would ask for an
    // enormous amount.
    NeoSetMemoryBudget(static_cast<std::size_t>(std::max(bytes, 0)));
}
