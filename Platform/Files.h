// The file manager over POSIX: FSSpec records and references, data-fork input and output,
// creation with type and creator, deletion, renaming, catalogue information and volumes, with
// the classic result codes mapped from errno.
//
// Numbers. Each top-level directory of "/" is a volume (vRefNum -1, -2, ... in order of first
// use, named after the directory); its root is directory 2 and the root's parent is 1. Other
// directories get identifiers from 16 up, remembered by path for the life of the process, so
// POSIX path -> FSSpec -> POSIX path is lossless within a process (FSSpecFromPOSIXPath,
// FSSpecToPOSIXPath). The colon path "tmp:run:a.rwp" names /tmp/run/a.rwp.
//
// Names. An FSSpec's name is Mac OS Roman, at most 63 bytes, with ':' and '/' exchanged. A POSIX
// name without such a form gets a stand-in "<start>#<hex id><extension>" that resolves back to
// the real file within the process; FSGetCatalogInfo gives the real name in Unicode. A name
// stored with decomposed accents gets the composed FSSpec name, which leads back to the name on
// disk; where a composed twin already holds that name, the later of the two gets a stand-in.
// Looking up a composed name finds a decomposed file never met before. Remembered names follow
// renames and moves of the file and of every folder above it.
//
// Type and creator. FSpCreate and FSpSetFInfo keep the 16-byte finder information (type,
// creator, flags, ...) big-endian in the extended attribute "user.rw.finfo"; where the file
// system refuses extended attributes, in a hidden sidecar ".<name>.rwfinfo" beside the file.
// Renames, moves and deletes carry every sidecar along, and catalogue enumeration never shows one.
//
// Resource forks: a file's resource part is a resource container in the hidden sidecar
// ".<name>.rwrsrc" (Resources.h opens it); its size is reported as the resource fork's length.
//
// Not supported: opening resource forks as byte streams, working-directory reference numbers,
// asynchronous calls, files of 2 GiB or more through the 32-bit calls (GetEOF answers
// paramErr), and locking ranges.
#pragma once

#include "Platform/MacTypes.h"

#include <string>
#include <string_view>

#pragma pack(push, 2)

struct FSSpec {
    SInt16 vRefNum;
    SInt32 parID;
    Str63 name;
};
using FSSpecPtr = FSSpec*;
static_assert(sizeof(FSSpec) == 70, "an FSSpec record is exchanged as 70 bytes");

struct FInfo {
    OSType fdType;
    OSType fdCreator;
    UInt16 fdFlags;
    Point fdLocation;
    SInt16 fdFldr;
};
static_assert(sizeof(FInfo) == 16);

struct FXInfo {
    SInt16 fdIconID;
    SInt16 fdReserved[3];
    SInt8 fdScript;
    SInt8 fdXFlags;
    SInt16 fdComment;
    SInt32 fdPutAway;
};
static_assert(sizeof(FXInfo) == 16);

struct DInfo {
    Rect frRect;
    UInt16 frFlags;
    Point frLocation;
    SInt16 frView;
};
static_assert(sizeof(DInfo) == 16);

struct DXInfo {
    Point frScroll;
    SInt32 frOpenChain;
    SInt8 frScript;
    SInt8 frXFlags;
    SInt16 frComment;
    SInt32 frPutAway;
};
static_assert(sizeof(DXInfo) == 16);

// An opaque reference to an existing file or folder, valid for the life of the process.
struct FSRef {
    UInt8 hidden[80];
};
static_assert(sizeof(FSRef) == 80);

struct UTCDateTime {
    UInt16 highSeconds;
    UInt32 lowSeconds;
    UInt16 fraction;
};
static_assert(sizeof(UTCDateTime) == 8);

struct HFSUniStr255 {
    UInt16 length;
    UniChar unicode[255];
};
static_assert(sizeof(HFSUniStr255) == 512);

#pragma pack(pop)

// Catalogue information of FSGetCatalogInfo. Dates are UTC seconds since 1904 in lowSeconds.
struct FSCatalogInfo {
    UInt16 nodeFlags;  // kFSNodeIsDirectoryMask for folders
    SInt16 volume;
    UInt32 parentDirID;
    UInt32 nodeID;
    UTCDateTime createDate;
    UTCDateTime contentModDate;
    UInt8 finderInfo[16];     // FInfo or DInfo, big-endian as stored
    UInt8 extFinderInfo[16];  // FXInfo or DXInfo
    UInt64 dataLogicalSize;
    UInt64 dataPhysicalSize;
    UInt64 rsrcLogicalSize;   // the resource part's container (Resources.h), 0 when none
    UInt64 rsrcPhysicalSize;
    UInt32 valence;           // entries of a folder
};
using FSCatalogInfoBitmap = UInt32;
enum : FSCatalogInfoBitmap {
    kFSCatInfoNone = 0,
    kFSCatInfoNodeFlags = 0x00000002,
    kFSCatInfoVolume = 0x00000004,
    kFSCatInfoParentDirID = 0x00000008,
    kFSCatInfoNodeID = 0x00000010,
    kFSCatInfoCreateDate = 0x00000020,
    kFSCatInfoContentMod = 0x00000040,
    kFSCatInfoFinderInfo = 0x00000800,
    kFSCatInfoFinderXInfo = 0x00001000,
    kFSCatInfoValence = 0x00002000,
    kFSCatInfoDataSizes = 0x00004000,
    kFSCatInfoRsrcSizes = 0x00008000,
    kFSCatInfoGettableInfo = 0x0003FFFF,
};
constexpr UInt16 kFSNodeIsDirectoryMask = 0x0010;

// Catalogue parameter blocks. hFileInfo and dirInfo overlay one another as on the toolbox: the
// fields up to ioACUser are common, and ioDirID/ioDrDirID, the dates and ioFlParID/ioDrParID
// sit at the same offsets (checked below).
struct HFileInfo {
    OSErr ioResult;
    StringPtr ioNamePtr;  // in: name (or null); out: the node's name when ioFDirIndex != 0
    SInt16 ioVRefNum;
    SInt16 ioFRefNum;
    SInt16 ioFDirIndex;   // 0: by name; > 0: the n-th entry of ioDirID; < 0: ioDirID itself
    SInt8 ioFlAttrib;     // kioFlAttribDirMask for a folder, kioFlAttribLockedMask when locked
    SInt8 ioACUser;
    FInfo ioFlFndrInfo;
    SInt32 ioDirID;       // in: the directory; out: the file's node identifier
    SInt32 ioFlLgLen;
    SInt32 ioFlPyLen;
    SInt32 ioFlRLgLen;
    SInt32 ioFlRPyLen;
    UInt32 ioFlCrDat;     // local seconds since 1904
    UInt32 ioFlMdDat;
    UInt32 ioFlBkDat;
    FXInfo ioFlXFndrInfo;
    SInt32 ioFlParID;
};
struct DirInfo {
    OSErr ioResult;
    StringPtr ioNamePtr;
    SInt16 ioVRefNum;
    SInt16 ioFRefNum;
    SInt16 ioFDirIndex;
    SInt8 ioFlAttrib;
    SInt8 ioACUser;
    DInfo ioDrUsrWds;
    SInt32 ioDrDirID;     // in: the directory; out: the folder's own identifier
    UInt16 ioDrNmFls;     // entries in the folder
    UInt16 filler3[7];
    UInt32 ioDrCrDat;
    UInt32 ioDrMdDat;
    UInt32 ioDrBkDat;
    DXInfo ioDrFndrInfo;
    SInt32 ioDrParID;
};
union CInfoPBRec {
    HFileInfo hFileInfo;
    DirInfo dirInfo;
};
using CInfoPBPtr = CInfoPBRec*;
static_assert(offsetof(HFileInfo, ioDirID) == offsetof(DirInfo, ioDrDirID));
static_assert(offsetof(HFileInfo, ioFlCrDat) == offsetof(DirInfo, ioDrCrDat));
static_assert(offsetof(HFileInfo, ioFlParID) == offsetof(DirInfo, ioDrParID));
constexpr SInt8 kioFlAttribLockedMask = 0x01;
constexpr SInt8 kioFlAttribDirMask = 0x10;

struct HFileParam {
    OSErr ioResult;
    StringPtr ioNamePtr;
    SInt16 ioVRefNum;
    SInt16 ioFRefNum;
    SInt16 ioFDirIndex;
    SInt8 ioFlAttrib;
    SInt8 ioFlVersNum;
    FInfo ioFlFndrInfo;
    SInt32 ioDirID;
    SInt32 ioFlLgLen;
    SInt32 ioFlPyLen;
    SInt32 ioFlRLgLen;
    SInt32 ioFlRPyLen;
    UInt32 ioFlCrDat;
    UInt32 ioFlMdDat;
};
struct HVolumeParam {
    OSErr ioResult;
    StringPtr ioNamePtr;  // out: the volume's name when not null
    SInt16 ioVRefNum;
    SInt16 ioVolIndex;    // > 0: the n-th volume; 0: by name, else ioVRefNum; < 0: ioVRefNum
    UInt32 ioVCrDate;
    UInt32 ioVLsMod;
    SInt16 ioVAtrb;       // bit 15 (0x8000) set when the volume is read-only
    UInt16 ioVNmFls;
    UInt32 ioVAlBlkSiz;
    UInt16 ioVNmAlBlks;
    UInt16 ioVFrBlk;
    UInt32 ioVFreeBytes;  // capped at 0xFFFFFFFF
    SInt16 ioVFSID;       // 0 for a local file system; non-zero for a network file system
};
union HParamBlockRec {
    HFileParam fileParam;
    HVolumeParam volumeParam;
};
using HParmBlkPtr = HParamBlockRec*;

// Permissions of the open calls.
enum : SInt8 {
    fsCurPerm = 0,
    fsRdPerm = 1,
    fsWrPerm = 2,
    fsRdWrPerm = 3,
    fsRdWrShPerm = 4,
};

// Position modes of SetFPos.
enum : SInt16 {
    fsAtMark = 0,
    fsFromStart = 1,
    fsFromLEOF = 2,
    fsFromMark = 3,
};

constexpr SInt32 fsRtParID = 1;
constexpr SInt32 fsRtDirID = 2;

// The finder flag of an alias file.
constexpr UInt16 kIsAlias = 0x8000;

// FSSpec records. FSMakeFSSpec takes a leaf name, a partial path (":Docs:a", "::up"), a full
// path ("tmp:Docs:a") or an empty name (the directory dirID itself); vRefNum 0 with dirID 0 is
// the default directory (the working directory). It answers noErr when the object exists,
// fnfErr when only its parent does (the fsSpec is still filled in, for creating it),
// dirNFErr when a directory on the way is missing, nsvErr for an unknown volume and bdNamErr
// for a name that cannot be a component.
OSErr FSMakeFSSpec(SInt16 vRefNum, SInt32 dirID, ConstStr255Param fileName, FSSpec* spec);
// The default directory, as HGetVol answers it; volName (if not null) gets the volume's name.
OSErr HGetVol(StringPtr volName, SInt16* vRefNum, SInt32* dirID);

// Data fork input and output. Opening a file that this process already holds open for writing
// with write permission answers opWrErr (fsRdWrShPerm excepted) and the existing refNum. Only a
// plain file opens: a folder, a pipe or a device answers notAFileErr at once (a pipe would wait
// for a writer, and the caller with it).
OSErr FSpOpenDF(const FSSpec* spec, SInt8 permission, SInt16* refNum);
OSErr HOpenDF(SInt16 vRefNum, SInt32 dirID, ConstStr255Param fileName, SInt8 permission, SInt16* refNum);
// Reads *count bytes at the mark; at the end of file answers eofErr with *count the bytes read.
OSErr FSRead(SInt16 refNum, SInt32* count, void* buffer);
// Writes *count bytes at the mark; on failure *count is what was written (dskFulErr when full).
OSErr FSWrite(SInt16 refNum, SInt32* count, const void* buffer);
// Beyond the end of file answers eofErr and leaves the mark at the end; before 0, posErr.
OSErr SetFPos(SInt16 refNum, SInt16 posMode, SInt32 posOff);
// Reads requestCount bytes at a position (a SetFPos mode and offset) in one call and leaves the
// mark after them; *actualCount (if not null) gets the bytes read. A read that reaches the end of
// file answers eofErr with the bytes it got, one beyond the end eofErr with none and the mark at
// the end, one before 0 posErr. Unlike SetFPos, a read inside the file does not ask the system
// for the file's size.
OSErr FSReadFork(SInt16 forkRefNum, UInt16 positionMode, SInt64 positionOffset, ByteCount requestCount, void* buffer,
                 ByteCount* actualCount);
// Writes requestCount bytes at a position (a SetFPos mode and offset) in one call and leaves the
// mark after them; *actualCount (if not null) gets the bytes written. Unlike SetFPos with FSWrite,
// it does not ask the system for the file's size (but from the end of file); a position past the
// end grows the file, the bytes between reading as zeros. Before 0 answers posErr.
OSErr FSWriteFork(SInt16 forkRefNum, UInt16 positionMode, SInt64 positionOffset, ByteCount requestCount,
                  const void* buffer, ByteCount* actualCount);
OSErr GetFPos(SInt16 refNum, SInt32* filePos);
OSErr GetEOF(SInt16 refNum, SInt32* logEOF);
OSErr SetEOF(SInt16 refNum, SInt32 logEOF);
OSErr FSClose(SInt16 refNum);
// Whether the file open as refNum is still the one utf8Path names (the same device and inode):
// *same is false once another program has deleted it or put another file in its place.
OSErr FSForkIsFileAtPath(SInt16 refNum, std::string_view utf8Path, Boolean* same);
// Puts the file at withPath in place of whatever utf8Path names, in one step: utf8Path then names
// it, with its finder information, and what it named before is gone.
OSErr FSReplaceFileWith(std::string_view utf8Path, std::string_view withPath);
// Makes the file's data durable (fsync).
OSErr FlushFile(SInt16 refNum);
// Reads of the file open as refNum leave its access time as it was from now on. Only the file's
// owner (or a privileged process) may ask it: anyone else gets permErr and reads as before.
OSErr FSSetForkKeepsAccessTime(SInt16 refNum);
OSErr FSFlushFork(SInt16 refNum);
// Makes the directory entries of the volume durable: every directory of the volume in which
// this process created, renamed, moved or deleted an entry since the last flush, and the
// directories of the files it holds open there, are synced. vRefNum 0 flushes every volume.
OSErr FlushVol(ConstStr63Param volName, SInt16 vRefNum);

// Creation, deletion and naming.
OSErr FSpCreate(const FSSpec* spec, OSType creator, OSType fileType, ScriptCode scriptTag);
OSErr FSpDirCreate(const FSSpec* spec, ScriptCode scriptTag, SInt32* createdDirID);
// Deletes a file or an empty folder: fBsyErr when the file is open or the folder not empty. A
// folder whose only entries are sidecars left without their files counts as empty.
OSErr FSpDelete(const FSSpec* spec);
// Renames in place; dupFNErr when the new name is taken.
OSErr FSpRename(const FSSpec* spec, ConstStr255Param newName);
// Moves a file or folder into the folder dest names (same volume only: diffVolErr otherwise).
OSErr FSpCatMove(const FSSpec* source, const FSSpec* dest);
OSErr FSpGetFInfo(const FSSpec* spec, FInfo* fndrInfo);
// Locking: a locked file has no write permission bits. Opening it for writing answers permErr,
// deleting or renaming it fLckdErr, whoever asks.
OSErr FSpSetFLock(const FSSpec* spec);
OSErr FSpRstFLock(const FSSpec* spec);
OSErr FSpSetFInfo(const FSSpec* spec, const FInfo* fndrInfo);

// Catalogue.
OSErr PBGetCatInfoSync(CInfoPBPtr paramBlock);
OSErr PBHGetFInfoSync(HParmBlkPtr paramBlock);
OSErr PBHGetVInfoSync(HParmBlkPtr paramBlock);

// References.
OSErr FSpMakeFSRef(const FSSpec* source, FSRef* newRef);
OSErr FSPathMakeRef(const UInt8* path, FSRef* ref, Boolean* isDirectory);
OSErr FSRefMakePath(const FSRef* ref, UInt8* path, UInt32 maxPathSize);
OSErr FSGetCatalogInfo(const FSRef* ref, FSCatalogInfoBitmap whichInfo, FSCatalogInfo* catalogInfo,
                       HFSUniStr255* outName, FSSpec* fsSpec, FSRef* parentRef);
OSErr FSCompareFSRefs(const FSRef* ref1, const FSRef* ref2);

// Our own bridges between the classic numbers and POSIX paths (UTF-8).
// FSSpecFromPOSIXPath answers like FSMakeFSSpec: noErr, fnfErr (only the parent exists) or
// dirNFErr. A relative path is taken from the working directory.
OSErr FSSpecFromPOSIXPath(std::string_view utf8Path, FSSpec* spec);
OSErr FSSpecToPOSIXPath(const FSSpec* spec, std::string* utf8Path);
// For tests: make a volume look like another kind of disk. fileSystemID (non-zero: a network
// volume) is what PBHGetVInfoSync reports; volumeInfoError, when not noErr, is what it answers
// instead (nsvErr: the volume has gone); openError, when not noErr, is what FSpOpenDF answers
// for every file on the volume. ClearVolumeSimulations restores the real disks.
struct VolumeSimulation {
    SInt16 fileSystemID = 0;
    OSErr volumeInfoError = noErr;
    OSErr openError = noErr;
};
namespace Platform {
void SimulateVolume(SInt16 vRefNum, const VolumeSimulation& simulation);
void ClearVolumeSimulations();
}  // namespace Platform

// The classic result code for an errno value (ENOENT fnfErr, EEXIST dupFNErr, ENOSPC
// dskFulErr, EIO ioErr, ENAMETOOLONG bdNamErr, EACCES permErr, EROFS wPrErr, EBUSY fBsyErr,
// ENOMEM memFullErr, ...); anything unlisted is ioErr.
OSErr OSErrFromErrno(int errnoValue);
