// The store's file layer over the platform's file manager.
#include "Main/ObjectStore/NeoFileSystem.h"

#include "Platform/Files.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

// One open data fork of the platform's file manager. Positioning the fork asks the system for the
// file's size each time, as every read and write did before (and every write asked for the end of
// the file besides): the fork's mark and the end of the file as far as this fork made it are kept
// here, so that a write where the last one ended, or within the file, asks nothing. A read is one
// positioned read, which finds the end of the file by reading (the size it asked for was a
// twentieth of a lookup in a large store); no size is kept for it, so another fork's change to the
// file is seen.
class PlatformFile final : public NeoFile {
public:
    explicit PlatformFile(SInt16 refNum) : fRefNum(refNum) {}
    ~PlatformFile() override { (void)FSClose(fRefNum); }

    int16_t Read(uint64_t offset, void* buffer, size_t count) override
    {
        if (offset + count > 0x7FFFFFFFu)
            return eofErr;
        ByteCount got = 0;
        const OSErr error = FSReadFork(fRefNum, fsFromStart, static_cast<SInt64>(offset), count, buffer, &got);
        fMark = error == noErr ? offset + count : kUnknown;
        if (error == noErr && got != count)
            return eofErr;
        return error;
    }

    int16_t Write(uint64_t offset, const void* buffer, size_t count) override
    {
        if (offset + count > 0x7FFFFFFFu)
            return dskFulErr;  // the file manager's positions are 31-bit
        // Positioning past the end answers eofErr: grow the file first. The end this fork knows
        // may be short of the file's (another fork may have grown it), never past it, so the
        // file's own end is asked for before anything is grown.
        if (fEnd == kUnknown || offset > fEnd) {
            SInt32 endOfFile = 0;
            if (const OSErr error = GetEOF(fRefNum, &endOfFile))
                return error;
            fEnd = static_cast<uint64_t>(endOfFile);
            if (offset > fEnd) {
                if (const OSErr error = SetEOF(fRefNum, static_cast<SInt32>(offset)))
                    return error;
                fEnd = offset;
            }
        }
        if (const OSErr error = MoveTo(offset))
            return error;
        SInt32 written = static_cast<SInt32>(count);
        const OSErr error = FSWrite(fRefNum, &written, buffer);
        fMark = error == noErr ? offset + count : kUnknown;
        if (error == noErr)
            fEnd = std::max(fEnd, offset + count);
        else
            fEnd = kUnknown;
        return error;
    }

    int16_t GetSize(uint64_t& size) override
    {
        SInt32 endOfFile = 0;
        const OSErr error = GetEOF(fRefNum, &endOfFile);
        size = endOfFile > 0 ? static_cast<uint64_t>(endOfFile) : 0;
        fEnd = error == noErr ? size : kUnknown;
        return error;
    }

    int16_t SetSize(uint64_t size) override
    {
        if (size > 0x7FFFFFFFu)
            return dskFulErr;
        // The mark may now lie past the end.
        fMark = kUnknown;
        const OSErr error = SetEOF(fRefNum, static_cast<SInt32>(size));
        fEnd = error == noErr ? size : kUnknown;
        return error;
    }

    int16_t Sync() override { return FlushFile(fRefNum); }

private:
    static constexpr uint64_t kUnknown = UINT64_MAX;

    OSErr MoveTo(uint64_t offset)
    {
        if (offset == fMark)
            return noErr;
        fMark = kUnknown;
        return SetFPos(fRefNum, fsFromStart, static_cast<SInt32>(offset));
    }

    SInt16 fRefNum;
    uint64_t fMark = kUnknown;
    uint64_t fEnd = kUnknown;
};

// Files named by POSIX paths, through the platform's file manager.
class PlatformFileSystem final : public NeoFileSystem {
public:
    std::unique_ptr<NeoFile> Open(const std::string& path, bool writable, int16_t& error) override
    {
        FSSpec spec{};
        error = FSSpecFromPOSIXPath(path, &spec);
        if (error != noErr)
            return nullptr;
        if (IsFolder(path)) {
            error = paramErr;
            return nullptr;
        }
        SInt16 refNum = 0;
        error = FSpOpenDF(&spec, writable ? fsRdWrPerm : fsRdPerm, &refNum);
        if (error != noErr)
            return nullptr;
        return std::make_unique<PlatformFile>(refNum);
    }

    std::unique_ptr<NeoFile> Create(const std::string& path, uint32_t creator, uint32_t fileType, int16_t& error) override
    {
        FSSpec spec{};
        error = FSSpecFromPOSIXPath(path, &spec);
        if (error == noErr)
            error = FSpDelete(&spec);  // an existing file is replaced
        if (error != noErr && error != fnfErr)
            return nullptr;
        error = FSpCreate(&spec, creator, fileType, smSystemScript);
        if (error != noErr)
            return nullptr;
        return Open(path, true, error);
    }

    bool Exists(const std::string& path) override
    {
        FSSpec spec{};
        return FSSpecFromPOSIXPath(path, &spec) == noErr;
    }

    bool IsFolder(const std::string& path) override
    {
        FSSpec spec{};
        if (FSSpecFromPOSIXPath(path, &spec) != noErr)
            return false;
        CInfoPBRec info{};
        Str63 name;
        std::memcpy(name, spec.name, sizeof name);
        info.hFileInfo.ioNamePtr = name;
        info.hFileInfo.ioVRefNum = spec.vRefNum;
        info.hFileInfo.ioDirID = spec.parID;
        info.hFileInfo.ioFDirIndex = 0;
        return PBGetCatInfoSync(&info) == noErr && (info.hFileInfo.ioFlAttrib & kioFlAttribDirMask) != 0;
    }

    int16_t Remove(const std::string& path) override
    {
        FSSpec spec{};
        if (const OSErr error = FSSpecFromPOSIXPath(path, &spec))
            return error;
        return FSpDelete(&spec);
    }

    int16_t SyncFolder(const std::string& path) override
    {
        FSSpec spec{};
        const OSErr error = FSSpecFromPOSIXPath(path, &spec);
        if (error != noErr && error != fnfErr)
            return error;
        return FlushVol(nullptr, spec.vRefNum);
    }
};

NeoFileSystem* gInstalled = nullptr;

} // namespace

NeoFileSystem& NeoFileSystem::Platform()
{
    static PlatformFileSystem platform;
    return platform;
}

NeoFileSystem& NeoFileSystem::Get()
{
    return gInstalled != nullptr ? *gInstalled : Platform();
}

NeoFileSystem* NeoFileSystem::Install(NeoFileSystem* fileSystem)
{
    NeoFileSystem* previous = gInstalled;
    gInstalled = fileSystem;
    return previous;
}
