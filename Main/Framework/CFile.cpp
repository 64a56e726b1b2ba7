#include "Main/Framework/CFile.h"

#include "Main/Framework/CApplication.h"
#include "Main/ObjectStore/CException.h"
#include "Platform/Aliases.h"
#include "Platform/MacMemory.h"
#include "Platform/Resources.h"

#include <algorithm>
#include <cstring>

namespace {

void checkFile(OSErr error)
{
    if (error != noErr)
        throw CException(error);
}

void checkResource()
{
    checkFile(ResError());
}

}  // namespace

// ---- names

void CFile::SpecifyName(ConstStr255Param name, SInt16 volume)
{
    std::size_t length = std::min<std::size_t>(name ? name[0] : 0, 63);
    name_[0] = static_cast<unsigned char>(length);
    if (length)
        std::memcpy(name_ + 1, name + 1, length);
    volume_ = volume;
    directory_ = 0;
    if (Exists())
        ResolveAlias();
}

void CFile::SpecifyNameInDirectory(ConstStr255Param name, SInt16 volume, SInt32 directory)
{
    FSSpec spec{volume, directory, {0}};
    std::size_t length = std::min<std::size_t>(name ? name[0] : 0, 63);
    spec.name[0] = static_cast<unsigned char>(length);
    if (length)
        std::memcpy(spec.name + 1, name + 1, length);
    SpecifyFileSpec(&spec);
}

void CFile::SpecifyFromReply(const SFReply* reply)
{
    if (reply)
        SpecifyNameInDirectory(reply->fName, reply->vRefNum, reply->parID);
}

void CFile::SpecifyFileSpec(const FSSpec* spec)
{
    if (!spec)
        return;
    volume_ = spec->vRefNum;
    directory_ = spec->parID;
    std::memcpy(name_, spec->name, sizeof name_);
    name_[0] = std::min<unsigned char>(name_[0], 63);
    if (Exists())
        ResolveAlias();
}

void CFile::ResolveAlias()
{
    if (!(gSystemFeatures.flags & kFeatureAliases))
        return;
    FSSpec spec;
    GetFileSpec(&spec);
    Boolean folder = false, aliased = false;
    checkFile(ResolveAliasFile(&spec, true, &folder, &aliased));
    if (folder)
        throw CException(-50, 0);
    if (aliased) {
        volume_ = spec.vRefNum;
        directory_ = spec.parID;
        std::memcpy(name_, spec.name, sizeof name_);
    }
}

bool CFile::Exists()
{
    FSSpec spec;
    GetFileSpec(&spec);
    FInfo info;
    return FSpGetFInfo(&spec, &info) == noErr;
}

void CFile::GetName(Str63 name) { std::memcpy(name, name_, std::size_t(name_[0]) + 1); }

void CFile::GetFinderInfo(FInfo* info)
{
    FSSpec spec;
    GetFileSpec(&spec);
    checkFile(FSpGetFInfo(&spec, info));
}

void CFile::GetFileSpec(FSSpec* spec)
{
    spec->vRefNum = volume_;
    spec->parID = directory_;
    std::memcpy(spec->name, name_, sizeof name_);
}

void CFile::CreateNew(OSType creator, OSType type)
{
    FSSpec spec;
    GetFileSpec(&spec);
    checkFile(FSpCreate(&spec, creator, type, smSystemScript));
}

void CFile::Delete()
{
    Close();
    FSSpec spec;
    GetFileSpec(&spec);
    checkFile(FSpDelete(&spec));
}

void CFile::Rename(ConstStr255Param newName)
{
    FSSpec spec;
    GetFileSpec(&spec);
    checkFile(FSpRename(&spec, newName));
    std::size_t length = std::min<std::size_t>(newName[0], 63);
    name_[0] = static_cast<unsigned char>(length);
    std::memcpy(name_ + 1, newName + 1, length);
}

// ---- data forks

CDataFile::~CDataFile()
{
    try {
        CloseFile(false);
    } catch (...) {
    }
}

void CDataFile::Open(SInt8 permission)
{
    FSSpec spec;
    GetFileSpec(&spec);
    SInt16 refNum = 0;
    checkFile(FSpOpenDF(&spec, permission, &refNum));
    refNum_ = refNum;
}

void CDataFile::CloseFile(bool reportErrors)
{
    if (refNum_ <= 0)
        return;
    SInt16 refNum = refNum_;
    refNum_ = 0;
    OSErr error = FSClose(refNum);
    if (error == noErr)
        error = FlushVol(nullptr, volume_);
    if (reportErrors)
        checkFile(error);
}

void CDataFile::SetLength(SInt32 length) { checkFile(SetEOF(refNum_, length)); }

SInt32 CDataFile::GetLength()
{
    SInt32 length = 0;
    checkFile(GetEOF(refNum_, &length));
    return length;
}

void CDataFile::SetMark(SInt32 offset, SInt16 mode) { checkFile(SetFPos(refNum_, mode, offset)); }

SInt32 CDataFile::GetMark()
{
    SInt32 mark = 0;
    checkFile(GetFPos(refNum_, &mark));
    return mark;
}

Handle CDataFile::ReadAll()
{
    SInt32 length = GetLength();
    Handle block = NewHandle(length);
    if (!block)
        throw CException(-108);
    OSErr error = SetFPos(refNum_, fsFromStart, 0);
    SInt32 count = length;
    if (error == noErr && length > 0)
        error = FSRead(refNum_, &count, *block);
    if (error != noErr) {
        DisposeHandle(block);
        throw CException(error);
    }
    return block;
}

void CDataFile::ReadSome(void* buffer, SInt32 count) { checkFile(FSRead(refNum_, &count, buffer)); }

void CDataFile::WriteAll(Handle block)
{
    SInt32 size = block ? SInt32(GetHandleSize(block)) : 0;
    checkFile(SetFPos(refNum_, fsFromStart, 0));
    SInt32 count = size;
    if (size > 0)
        checkFile(FSWrite(refNum_, &count, *block));
    checkFile(SetEOF(refNum_, size));
    checkFile(FlushVol(nullptr, volume_));
}

void CDataFile::WriteSome(const void* buffer, SInt32 count) { checkFile(FSWrite(refNum_, &count, buffer)); }

// ---- resource forks

CResFile::~CResFile()
{
    try {
        CloseFile(false);
    } catch (...) {
    }
}

void CResFile::Open(SInt8 permission)
{
    FSSpec spec;
    GetFileSpec(&spec);
    ResFileRefNum refNum = FSpOpenResFile(&spec, permission);
    if (refNum == -1) {
        refNum_ = 0;
        OSErr error = ResError();
        if (error != noErr)
            throw CException(error);
        return;
    }
    refNum_ = refNum;
}

void CResFile::CreateNew(OSType creator, OSType type)
{
    if (!Exists())
        CFile::CreateNew(creator, type);
    FSSpec spec;
    GetFileSpec(&spec);
    FSpCreateResFile(&spec, creator, type, smSystemScript);
    checkResource();
}

void CResFile::CloseFile(bool reportErrors)
{
    if (refNum_ == 0)
        return;
    CloseResFile(refNum_);
    refNum_ = 0;
    OSErr error = FlushVol(nullptr, volume_);
    if (reportErrors)
        checkFile(error);
}

void CResFile::MakeCurrent()
{
    UseResFile(refNum_);
    checkResource();
}

bool CResFile::HasResourceFork()
{
    HParamBlockRec pb{};
    pb.fileParam.ioNamePtr = name_;
    pb.fileParam.ioVRefNum = volume_;
    pb.fileParam.ioDirID = directory_;
    pb.fileParam.ioFDirIndex = 0;
    checkFile(PBHGetFInfoSync(&pb));
    return pb.fileParam.ioFlRLgLen != 0;
}

void CResFile::Update()
{
    UpdateResFile(refNum_);
    checkResource();
    checkFile(FlushVol(nullptr, volume_));
}
