// Locations of databases: stored forms, "file://" URLs and FSSpec records, and finding the
// database that lives at a location.
#include "Main/ObjectStore/CNeoLocation.h"

#include "Main/ObjectStore/CException.h"
#include "Main/ObjectStore/CNeoClass.h"
#include "Main/ObjectStore/CNeoDatabase.h"
#include "Main/ObjectStore/CNeoDatabaseAlone.h"
#include "Main/ObjectStore/CNeoFileStream.h"
#include "Main/ObjectStore/CNeoFormat.h"
#include "Main/ObjectStore/CNeoMetaClass.h"
#include "Main/ObjectStore/CNeoStream.h"
#include "Main/ObjectStore/NeoRef.h"
#include "Main/ObjectStore/NeoShortString.h"
#include "Main/ObjectStore/NeoTextCompare.h"

#include "Platform/Aliases.h"
#include "Platform/MacMemory.h"

#include <cstring>
#include <vector>

namespace {

// Describes where a database lives and hands out the database found there. A file location stores
// its place as a URL and works out the file spec from it on first use; the POSIX path made from
// that spec is the key by which a live database is looked up in the ring. A container location
// joins such a database or makes one, opens it on demand, compares its ID with the remembered one,
// and gives up its use when destroyed. The functions at the end let equal locations share one
// stored object.
const NeoRegisterClass kLocation(CNeoLocation::kClassID, [] {
    new CNeoMetaClass(CNeoLocation::kClassID, 1, "CNeoLocation", nullptr, nullptr, kNeoNullTag);
});
const NeoRegisterClass kContainerLocation(CNeoContainerLocation::kClassID, [] {
    new CNeoMetaClass(CNeoContainerLocation::kClassID, CNeoLocation::kClassID, "CNeoContainerLocation", nullptr, nullptr,
                      kNeoNullTag);
});
// The function type expected here picks the Create that makes an object; the Create(uint32_t)
// defined below makes the file on disk.
const NeoRegisterClass kFileLocation(CNeoFileLocation::kClassID, [] {
    new CNeoMetaClass(CNeoFileLocation::kClassID, CNeoContainerLocation::kClassID, "CNeoFileLocation",
                      &CNeoFileLocation::Create, nullptr, kNeoNullTag);
});

// HFS gives the root directory of each volume this ID, so a walk up the parents ends here.
constexpr SInt32 kRootDirectory = 2;

// The colon-separated path of a directory, from its volume's root down, ending with ':'.
// Bounded: a catalogue that loops cannot hold the walk.
std::string DirectoryPath(SInt16 volume, SInt32 directory)
{
    // Names are gathered from the innermost folder outwards and joined in reverse: Data, Neo, Disk
    // becomes "Disk:Neo:Data:".
    std::vector<std::string> names;
    for (int depth = 0; depth < 256; ++depth) {
        Str255 name{};
        CInfoPBRec info{};
        info.dirInfo.ioNamePtr = name;
        info.dirInfo.ioVRefNum = volume;
        // With -1 the catalogue looks up the directory by its ID alone and fills in its name,
        // instead of taking the name as input.
        info.dirInfo.ioFDirIndex = -1;
        info.dirInfo.ioDrDirID = directory;
        ThrowIfOSErr(PBGetCatInfoSync(&info));
        names.emplace_back(reinterpret_cast<const char*>(name + 1), name[0]);
        if (directory == kRootDirectory)
            break;
        directory = info.dirInfo.ioDrParID;
    }
    std::string path;
    for (auto name = names.rbegin(); name != names.rend(); ++name)
        path += *name + ":";
    return path;
}

} // namespace

void CNeoLocation::ReadObject(CNeoStream& stream, NeoTag tag)
{
    CNeoPersist::ReadObject(stream, tag);
    fFileType = stream.ReadUnsignedLong(NeoFourCC("type"));
}

// Fields go out in the order ReadObject takes them in, base class first; the two must change
// together, here and in the derived classes.
void CNeoLocation::WriteObject(CNeoStream& stream, NeoTag tag)
{
    CNeoPersist::WriteObject(stream, tag);
    stream.WriteUnsignedLong(fFileType, NeoFourCC("type"));
}

// An `other` that is not a location leaves the file type as it was.
void CNeoLocation::CopyFrom(const CNeoPersist* other)
{
    CNeoPersist::CopyFrom(other);
    if (const auto* location = dynamic_cast<const CNeoLocation*>(other))
        fFileType = location->fFileType;
}

CNeoContainerLocation::~CNeoContainerLocation()
{
    ForgetDatabase();
}

// The pointer is cleared first, so a second call, or one made while the database closes, finds
// nothing left to give up.
void CNeoContainerLocation::ForgetDatabase()
{
    if (CNeoDatabase* database = fDatabase) {
        fDatabase = nullptr;
        // The database's owner may have destroyed it already; then there is nothing to let go.
        if (!CNeoDatabase::IsInRing(database))
            return;
        try {
            CNeoDatabase::CloseDatabase(database, fCloseMode);
        } catch (const CException&) {
            // Letting go of a database cannot fail for its holder.
        }
    }
}

void CNeoContainerLocation::ReadObject(CNeoStream& stream, NeoTag tag)
{
    CNeoLocation::ReadObject(stream, tag);
    fRequireIdentity = stream.ReadBoolean(NeoFourCC("Requ"));
    fPrompt = stream.ReadBoolean(NeoFourCC("Prom"));
    fCloseMode = static_cast<uint8_t>(stream.ReadChar(NeoFourCC("Clos")));
    fTargetIdentity = stream.ReadLong(NeoFourCC("Targ"));
}

void CNeoContainerLocation::WriteObject(CNeoStream& stream, NeoTag tag)
{
    CNeoLocation::WriteObject(stream, tag);
    stream.WriteBoolean(fRequireIdentity, NeoFourCC("Requ"));
    stream.WriteBoolean(fPrompt, NeoFourCC("Prom"));
    stream.WriteChar(static_cast<char>(fCloseMode), NeoFourCC("Clos"));
    stream.WriteLong(fTargetIdentity, NeoFourCC("Targ"));
}

void CNeoContainerLocation::CopyFrom(const CNeoPersist* other)
{
    CNeoLocation::CopyFrom(other);
    const auto* location = dynamic_cast<const CNeoContainerLocation*>(other);
    if (location == nullptr)
        return;
    fRequireIdentity = location->fRequireIdentity;
    fPrompt = location->fPrompt;
    // The old database must be closed under the mode it was held with, and the next line
    // overwrites that mode.
    const uint8_t previousMode = fCloseMode;
    fCloseMode = location->fCloseMode;
    fTargetIdentity = location->fTargetIdentity;
    CNeoDatabase* previous = fDatabase;
    fDatabase = location->fDatabase;
    // The new use is taken before the old one is given up. When both locations hold the same
    // database, its users go from 2 to 3 and back to 2, never passing through a lower count that
    // could close it.
    if (fDatabase != nullptr)
        fDatabase->AddUser();
    if (previous != nullptr)
        CNeoDatabase::CloseDatabase(previous, previousMode);
}

// A search may open the database, and even create its file, on the way. It finds nothing when the
// identity check yields no database.
CNeoPersist* CNeoContainerLocation::FindObject(NeoClassID classID, CNeoSelect* select, bool subclasses)
{
    CNeoDatabase* database = GetCheckedDatabase();
    return database != nullptr ? database->FindObject(classID, select, subclasses, 0, 0, -1) : nullptr;
}

// Returns the database held, else one in the ring with the same path, else, if `create` is set, a
// new unopened one. The location keeps the use, so callers get a plain pointer.
CNeoDatabase* CNeoContainerLocation::GetDatabase(bool create)
{
    // A pointer no longer in the ring belongs to a destroyed database and is dropped without being
    // touched.
    if (fDatabase != nullptr && !CNeoDatabase::IsInRing(fDatabase))
        fDatabase = nullptr;
    if (fDatabase == nullptr) {
        const std::string path = GetFilePath();
        CNeoDatabase* head = CNeoDatabase::GetRingHead();
        CNeoDatabase* database = head;
        int guard = 0;
        // The walk ends on coming back to the head; the guard bounds it should the ring never
        // close. An empty path matches no database.
        while (database != nullptr && ++guard < 100000) {
            if (database->GetPath() == path && !path.empty()) {
                fDatabase = database;
                database->AddUser();
                break;
            }
            database = database->fNextDatabase;
            if (database == head)
                break;
        }
        if (fDatabase == nullptr && create) {
            // A database made for a location is closed and deleted when the location lets go.
            auto* made = new CNeoDatabaseAlone(fFileType, 0);
            made->SetCloseFlags(CNeoDatabase::kCloseClose | CNeoDatabase::kCloseDelete);
            made->SetFilePath(path);
            fDatabase = made;
        }
    }
    // Overwrites the remembered ID with the database's own, which is why GetCheckedDatabase saves
    // it before calling.
    if (fDatabase != nullptr)
        fTargetIdentity = fDatabase->GetDatabaseID();
    return fDatabase;
}

// Delivers an open database, or null when the ID is wrong and the user does not accept it. Failure
// to open throws the error code.
CNeoDatabase* CNeoContainerLocation::GetCheckedDatabase()
{
    const int32_t expected = fTargetIdentity;
    CNeoDatabase* database = GetDatabase(true);
    if (database == nullptr)
        return nullptr;
    // With no file there is no stored ID to read, so the database gets a fresh one.
    if (!database->FileExists()) {
        database->NewDatabaseID();
        fTargetIdentity = database->GetDatabaseID();
    }
    // A remembered ID wins over the one just found. With 40 remembered and 51 in the file, 40
    // stays wanted and a required identity fails; with 0 remembered, the database's own ID is
    // adopted.
    int32_t wanted = expected != 0 ? expected : fTargetIdentity;
    if (!database->IsOpen()) {
        NeoDatabaseScope scope(database);
        // Open needs a file to work on, so a missing one is created first.
        if (!database->FileExists())
            database->GetStream()->CreateFile();
        if (const int16_t error = database->Open(CNeoDatabase::kReadWritePermission, true))
            throw CException(error);
        if (wanted == 0)
            wanted = database->GetDatabaseID();
    }
    // Puts the wanted ID back after GetDatabase replaced it, so a mismatch is noticed again on the
    // next call.
    fTargetIdentity = wanted;
    if (fRequireIdentity && fTargetIdentity != database->GetDatabaseID()) {
        // Prompting cannot change the file of a file location: the answer is no database.
        unsigned char name[256];
        GetName(name);
        const std::string message = std::string(reinterpret_cast<char*>(name + 1), name[0]) +
                                    " has an incorrect database ID. Please choose another.";
        if (!fPrompt || !Prompt(message)) {
            ForgetDatabase();
            return nullptr;
        }
    }
    return database;
}

CNeoFileLocation::CNeoFileLocation(uint32_t fileType, uint8_t closeMode) : CNeoContainerLocation(fileType, closeMode)
{
    fURL.Init(this, false);
}

// Must agree with WriteObject: one byte for the flag, then the reference to the URL blob, on top
// of the base class's length.
int32_t CNeoFileLocation::GetFileLength(const CNeoFormat* format) const
{
    return CNeoContainerLocation::GetFileLength(format) + 1 + ENeoBlob::GetReferenceLength(format);
}

void CNeoFileLocation::ReadObject(CNeoStream& stream, NeoTag tag)
{
    CNeoContainerLocation::ReadObject(stream, tag);
    fFlag = static_cast<uint8_t>(stream.ReadChar(tag));
    fURL.ReadFrom(stream, NeoFourCC("blob"));
    // The spec is not stored; the next GetFileSpec derives it from the URL just read.
    fSpecValid = false;
}

void CNeoFileLocation::WriteObject(CNeoStream& stream, NeoTag tag)
{
    CNeoContainerLocation::WriteObject(stream, tag);
    stream.WriteChar(static_cast<char>(fFlag), tag);
    fURL.WriteTo(stream, NeoFourCC("blob"));
}

// The spec travels with its valid flag, so a copy of a resolved location need not resolve the URL
// again.
void CNeoFileLocation::CopyFrom(const CNeoPersist* other)
{
    CNeoContainerLocation::CopyFrom(other);
    auto* location = dynamic_cast<const CNeoFileLocation*>(other);
    if (location == nullptr)
        return;
    fFlag = location->fFlag;
    fURL.CopyFrom(location->fURL);
    fPath = location->fPath;
    fSpec = location->fSpec;
    fSpecValid = location->fSpecValid;
}

bool CNeoFileLocation::Commit(CNeoStream& stream, bool force, bool relocate, bool deep)
{
    // The blob goes first because the object's record holds a reference to it. If the blob moved,
    // the record is forced out too, or it would still point to the old place.
    const bool moved = fURL.Commit(force, relocate);
    return CNeoPersist::Commit(stream, force || moved, relocate, deep) || moved;
}

void CNeoFileLocation::AssignMark()
{
    CNeoPersist::AssignMark();
    fURL.AssignMark();
}

void CNeoFileLocation::DeleteFromFile()
{
    fURL.Lock();
    fURL.DeleteFromFile();
    CNeoPersist::DeleteFromFile();
}

bool CNeoFileLocation::Revert()
{
    fURL.Revert();
    return CNeoPersist::Revert();
}

bool CNeoFileLocation::CanPurge(int32_t& wanted)
{
    return fURL.Purge(wanted) && CNeoPersist::CanPurge(wanted);
}

// The URL text goes first; if it cannot be purged, `&&` stops there and the object stays.
bool CNeoFileLocation::Purge(int32_t& wanted)
{
    return fURL.Purge(wanted) && CNeoPersist::Purge(wanted);
}

void CNeoFileLocation::SetFileSpec(const FSSpec& fsSpec)
{
    fSpec = fsSpec;
    fSpecValid = true;
    const std::string fileName(reinterpret_cast<const char*>(fsSpec.name + 1), fsSpec.name[0]);
    fPath = DirectoryPath(fsSpec.vRefNum, fsSpec.parID) + fileName;
    std::string url = "file:///";
    for (char c : fPath)
        url += c == ':' ? '/' : c;
    fURL.Assign(url.c_str());
}

void CNeoFileLocation::SetFileName(ConstStr255Param name)
{
    FSSpec fsSpec = GetFileSpec();
    // An FSSpec name holds at most 63 characters after its length byte, so a name of 70 is cut to
    // 63. The folder stays the same.
    const size_t length = name[0] <= 63 ? name[0] : 63;
    fsSpec.name[0] = static_cast<unsigned char>(length);
    std::memcpy(fsSpec.name + 1, name + 1, length);
    SetFileSpec(fsSpec);
}

// The URL is not examined here; a malformed one throws from the first call that needs the spec.
void CNeoFileLocation::SetURL(const std::string& url)
{
    fURL.Assign(url.c_str());
    fSpecValid = false;
}

std::string CNeoFileLocation::GetURL()
{
    return fURL.CString();
}

// Turns the URL into a colon path and lets the Alias Manager find the file. The spec is marked
// valid only at the very end, so after a throw the next GetFileSpec tries again.
void CNeoFileLocation::SpecFromURL()
{
    const std::string url = fURL.CString();
    if (url.compare(0, 7, "file://") != 0)
        throw CException(kNeoErrNotDatabase);
    size_t start = 7;
    std::string path;
    if (url.size() > 7 && url[7] == '/')
        start = 8;
    else
        path = ":";
    for (size_t i = start; i < url.size(); ++i) {
        // A colon would act as a separator in the path being built, so those in the URL are left
        // out.
        if (url[i] == ':')
            continue;
        path += url[i] == '/' ? ':' : url[i];
    }
    if (!path.empty() && path[0] == ':') {
        SInt16 volume = 0;
        SInt32 directory = 0;
        ThrowIfOSErr(HGetVol(nullptr, &volume, &directory));
        std::string folder = DirectoryPath(volume, directory);
        // The relative path brings its own leading colon: "Disk:Work" and ":Neo:Data" join as
        // "Disk:Work:Neo:Data".
        folder.pop_back();  // without its trailing ':'
        path = folder + path;
    }
    fPath = path;
    // The alias call takes the length as a signed 16-bit number.
    if (path.size() > 32767)
        throw CException(kNeoErrNotDatabase);
    AliasHandle alias = nullptr;
    ThrowIfOSErr(NewAliasMinimalFromFullPath(static_cast<SInt16>(path.size()), path.data(), nullptr, nullptr, &alias));
    FSSpec fsSpec{};
    Boolean changed = false;
    const OSErr resolved = ResolveAlias(nullptr, alias, &fsSpec, &changed);
    // Released before the result is examined, so that no throw below leaks the handle.
    DisposeHandle(alias);
    // A file not found is accepted, because a location may name a database still to be created.
    if (resolved != noErr && resolved != fnfErr)
        ThrowIfOSErr(resolved);
    if (resolved == noErr) {
        Boolean isFolder = false;
        Boolean wasAliased = false;
        // If the file is itself a Finder alias, the spec is moved on to its target; a folder
        // cannot be a database.
        const OSErr chased = ResolveAliasFile(&fsSpec, true, &isFolder, &wasAliased);
        if (chased != noErr && chased != fnfErr)
            ThrowIfOSErr(chased);
        if (isFolder)
            throw CException(kNeoErrNotDatabase);
    }
    fSpec = fsSpec;
    fSpecValid = true;
}

// Resolves the URL on first use and may throw then. The reference is to the member, so it shows
// later changes to the location.
const FSSpec& CNeoFileLocation::GetFileSpec()
{
    if (!fSpecValid)
        SpecFromURL();
    return fSpec;
}

// Writes a Pascal string followed by a zero byte: a name of 8 takes 10 bytes, the longest of 63
// takes 65. The cast is needed because asking for the spec may resolve it first.
void CNeoFileLocation::GetName(unsigned char* name) const
{
    const FSSpec& fsSpec = const_cast<CNeoFileLocation*>(this)->GetFileSpec();
    std::memcpy(name, fsSpec.name, fsSpec.name[0] + 1u);
    name[fsSpec.name[0] + 1] = 0;
}

void CNeoFileLocation::GetPathName(unsigned char* buffer)
{
    GetName(buffer);
}

std::string CNeoFileLocation::GetFilePath()
{
    std::string path;
    const FSSpec& fsSpec = GetFileSpec();
    const OSErr error = FSSpecToPOSIXPath(&fsSpec, &path);
    // A missing file is no error, as GetDatabase needs the path before the file exists.
    if (error != noErr && error != fnfErr)
        ThrowIfOSErr(error);
    return path;
}

bool CNeoFileLocation::IsSame(CNeoLocation* other)
{
    auto* location = dynamic_cast<CNeoFileLocation*>(other);
    // The class must match exactly; a derived location is not the same as its base.
    if (location == nullptr || other->GetClassID() != GetClassID())
        return false;
    // Only this side's requirement counts, so swapping the two locations can change the answer.
    // Without a requirement, or with ID 0, the paths alone decide.
    if (fRequireIdentity && fTargetIdentity != 0 && location->fTargetIdentity != fTargetIdentity)
        return false;
    const std::string mine = GetFilePath();
    const std::string theirs = location->GetFilePath();
    return mine.size() == theirs.size() && NeoCompareText(mine.data(), mine.size(), theirs.data(), theirs.size()) == 0;
}

// Replaces a file already there. The result of the delete is ignored, since a file that stayed
// makes FSpCreate fail, and that throws.
void CNeoFileLocation::Create(uint32_t creator)
{
    const FSSpec& fsSpec = GetFileSpec();
    if (Exists())
        (void)FSpDelete(&fsSpec);
    ThrowIfOSErr(FSpCreate(&fsSpec, creator, fFileType, smSystemScript));
}

// Any error from the file system counts as absent, but a URL that cannot be resolved throws.
bool CNeoFileLocation::Exists()
{
    FInfo info{};
    const FSSpec& fsSpec = GetFileSpec();
    return FSpGetFInfo(&fsSpec, &info) == noErr;
}

// Hands back the system's error code instead of throwing it; the location keeps its URL and spec.
int16_t CNeoFileLocation::Delete()
{
    const FSSpec& fsSpec = GetFileSpec();
    return FSpDelete(&fsSpec);
}

// Finds the stored equal of `location` in `database`, or null. The caller owns one reference to
// the result on either path.
CNeoLocation* FindStoredLocation(CNeoLocation* location, CNeoDatabase* database)
{
    if (database == nullptr)
        return nullptr;
    // A location already stored in this database is its own answer and needs no search.
    if (location->fMark != 0 && location->GetDatabase() == database) {
        location->Retain();
        return location;
    }
    NeoDatabaseScope scope(database);
    std::vector<CNeoPersist*> stored;
    CNeoClass::FindObjects(CNeoLocation::kClassID, nullptr, true, nullptr, nullptr, &stored, -1);
    CNeoLocation* found = nullptr;
    // Each object found carries a reference. The first match keeps its own for the caller; the
    // rest, later matches included, are released here.
    for (CNeoPersist* object : stored) {
        auto* candidate = dynamic_cast<CNeoLocation*>(object);
        if (found == nullptr && candidate != nullptr && candidate->IsSame(location)) {
            found = candidate;  // keeps the reference the search gave
            continue;
        }
        object->Release();
    }
    return found;
}

// Returns the stored equal if there is one, else a clone added to the database. With a null
// database the clone is returned without being stored.
CNeoLocation* InternLocation(CNeoLocation* location, CNeoDatabase* database)
{
    if (CNeoLocation* stored = FindStoredLocation(location, database))
        return stored;
    auto* clone = static_cast<CNeoLocation*>(location->Clone());
    if (clone == nullptr)
        throw CException(kNeoErrParam);
    if (database != nullptr) {
        NeoDatabaseScope scope(database);
        database->AddObject(clone, false, nullptr);
    }
    return clone;
}
