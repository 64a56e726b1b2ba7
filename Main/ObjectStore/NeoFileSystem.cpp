// The store's file layer over the platform's file manager.
#include "Main/ObjectStore/NeoFileSystem.h"

#include "Platform/Files.h"

#include <cstdint>
#include <cstring>

namespace {

// One open data fork of the platform's file manager. Reads and writes are positioned calls of
// their own: positioning the fork asks the system for the file's size, which every read and write
// away from the last one's end did before (the size a read asked for was a twentieth of a lookup
// in a large store, and spilling changed index nodes makes hundreds of thousands of scattered
// writes). A read finds the end of the file by reading and a write past the end grows the file,
// so no size is kept here and another fork's change to the file is seen.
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
        if (error == noErr && got != count)
            return eofErr;
        return error;
    }

    int16_t Write(uint64_t offset, const void* buffer, size_t count) override
    {
        if (offset + count > 0x7FFFFFFFu)
            return dskFulErr;  // the file manager's positions are 31-bit
        ByteCount written = 0;
        return FSWriteFork(fRefNum, fsFromStart, static_cast<SInt64>(offset), count, buffer, &written);
    }

    int16_t GetSize(uint64_t& size) override
    {
        SInt32 endOfFile = 0;
        const OSErr error = GetEOF(fRefNum, &endOfFile);
        size = endOfFile > 0 ? static_cast<uint64_t>(endOfFile) : 0;
        return error;
    }

    int16_t SetSize(uint64_t size) override
    {
        if (size > 0x7FFFFFFFu)
            return dskFulErr;
        return SetEOF(fRefNum, static_cast<SInt32>(size));
    }

    int16_t Sync() override { return FlushFile(fRefNum); }

    bool IsFileAt(const std::string& path) override
    {
        Boolean same = false;
        // A file whose place cannot be looked at counts as still there: the save then goes into
        // it as before.
        return FSForkIsFileAtPath(fRefNum, path, &same) != noErr || same;
    }

private:
    SInt16 fRefNum;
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
        // A large store reads index nodes back hundreds of thousands of times, and the system
        // looked at each read whether the file's access time was due. Where it refuses (a file of
        // another user's) reads go on as before.
        (void)FSSetForkKeepsAccessTime(refNum);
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

    int16_t Replace(const std::string& path, const std::string& with) override { return FSReplaceFileWith(path, with); }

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
