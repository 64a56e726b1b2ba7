// The resource manager over our own container (ResourceContainer.h): open resource files form
// a chain, newest on top; the current file and the files below it are searched by GetResource,
// only the current file by the Get1 calls. The application's container sits at the bottom of
// the chain and also answers for the system file (refNum 0).
//
// A file's resource part is the container in its sidecar ".<name>.rwrsrc" (Files.h); a file
// that is itself a container (the compiled application resources) is opened as it is, read-only.
// A resource is read once into a handle with the resource bit set; asking again for the same
// resource answers the same handle until ReleaseResource disposes it or its file is closed.
//
// Changes (AddResource, ChangedResource, RemoveResource, SetResInfo, SetResAttrs) are kept in
// memory and written by WriteResource, UpdateResFile and CloseResFile, each time as a whole new
// container that replaces the old one atomically (temporary file, sync, rename), so a crash
// leaves the old resources or the new ones, never a mix. Releasing a changed resource keeps its
// changes for the next update. One (type, id) appears at most once per file: adding a duplicate
// answers addResFailed.
#pragma once

#include "Platform/Files.h"

#include <string>

using ResID = SInt16;
using ResAttributes = SInt16;
using ResFileRefNum = SInt16;

enum : ResAttributes {
    resSysHeap = 64,
    resPurgeable = 32,
    resLocked = 16,
    resProtected = 8,
    resPreload = 4,
    resChanged = 2,
};

// The result of the last resource manager call on this thread (noErr, resNotFound,
// resFNotFound, mapReadErr, ...).
OSErr ResError();

Handle GetResource(ResType theType, ResID theID);
Handle Get1Resource(ResType theType, ResID theID);
Handle GetNamedResource(ResType theType, ConstStr255Param name);
Handle Get1NamedResource(ResType theType, ConstStr255Param name);
// Indexed from 1 over the resources of a type (all open files, or the current one).
Handle GetIndResource(ResType theType, short index);
Handle Get1IndResource(ResType theType, short index);
short CountResources(ResType theType);
short Count1Resources(ResType theType);

// Entry index (from 1) of the 'STR#' list strListID; an empty string when the list or entry is
// missing (ResError says which).
void GetIndString(Str255 theString, short strListID, short index);
// The 'STR ' resource as a handle to a Pascal string.
StringHandle GetString(short stringID);

// Disposes a resource handle (it must be one: resNotFound otherwise).
void ReleaseResource(Handle theResource);
// Leaves the handle to the caller as an ordinary handle.
void DetachResource(Handle theResource);
void LoadResource(Handle theResource);
void GetResInfo(Handle theResource, ResID* theID, ResType* theType, Str255 name);
ResAttributes GetResAttrs(Handle theResource);
long GetResourceSizeOnDisk(Handle theResource);
long GetMaxResourceSize(Handle theResource);
ResFileRefNum HomeResFile(Handle theResource);

// Changing resources of a file opened with write permission (resAttrErr otherwise; ResError).
void AddResource(Handle theData, ResType theType, ResID theID, ConstStr255Param name);
void ChangedResource(Handle theResource);
void RemoveResource(Handle theResource);
void WriteResource(Handle theResource);
void SetResInfo(Handle theResource, ResID theID, ConstStr255Param name);
void SetResAttrs(Handle theResource, ResAttributes attrs);
// An id of the type (128 or above) that no open file (or the current file) uses yet.
ResID UniqueID(ResType theType);
ResID Unique1ID(ResType theType);

// Files. Opening a file that is already open answers its refNum and makes it current.
// A file without a resource part answers -1 with ResError eofErr.
ResFileRefNum FSpOpenResFile(const FSSpec* spec, SInt8 permission);
// Gives a file a resource part, creating the file (with type and creator) when it is missing;
// dupFNErr (in ResError) when it has one already.
void FSpCreateResFile(const FSSpec* spec, OSType creator, OSType fileType, ScriptCode scriptTag);
void UpdateResFile(ResFileRefNum refNum);
void CloseResFile(ResFileRefNum refNum);
ResFileRefNum CurResFile();
void UseResFile(ResFileRefNum refNum);

namespace Platform {

// Opens the application's container (the bottom of the chain; also answers for refNum 0) and
// makes it current; answers its refNum, or 0 with ResError set.
ResFileRefNum OpenApplicationResources(const std::string& containerPath);
// The application's container by the usual search: $RW_RESOURCE_FILE, then Readweaver.rwres
// beside the running executable, then in ../Resources/ from it. Empty when none is found.
std::string FindApplicationResources();
// Closes every resource file (for tests and shut-down).
void CloseAllResourceFiles();

}  // namespace Platform
