// The POSIX file layer of the store, with errno mapped to file-manager codes.
#include "Main/ObjectStore/NeoFileSystem.h"

#include "Platform/MacTypes.h"

#include <cerrno>
#include <fcntl.h>
#include <libgen.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

namespace {

OSErr ErrorFromErrno(int error)
{
    switch (error) {
    case 0: return noErr;
    case ENOENT: return fnfErr;
    case EEXIST: return dupFNErr;
    case ENOSPC: case EDQUOT: case EFBIG: return dskFulErr;
    case ENAMETOOLONG: return bdNamErr;
    case EACCES: case EPERM: return permErr;
    case EROFS: return wPrErr;
    case EBUSY: return fBsyErr;
    case ENOMEM: return mFulErr;
    case EISDIR: return notAFileErr;
    case ENOTDIR: return dirNFErr;
    case EMFILE: case ENFILE: return tmfoErr;
    default: return ioErr;
    }
}

class PosixFile final : public NeoFile {
public:
    explicit PosixFile(int descriptor) : fDescriptor(descriptor) {}
    ~PosixFile() override { ::close(fDescriptor); }

    int16_t Read(uint64_t offset, void* buffer, size_t count) override
    {
        auto* bytes = static_cast<unsigned char*>(buffer);
        while (count > 0) {
            const ssize_t done = ::pread(fDescriptor, bytes, count, static_cast<off_t>(offset));
            if (done < 0) {
                if (errno == EINTR)
                    continue;
                return ErrorFromErrno(errno);
            }
            if (done == 0)
                return eofErr;
            bytes += done;
            offset += static_cast<uint64_t>(done);
            count -= static_cast<size_t>(done);
        }
        return noErr;
    }

    int16_t Write(uint64_t offset, const void* buffer, size_t count) override
    {
        const auto* bytes = static_cast<const unsigned char*>(buffer);
        while (count > 0) {
            const ssize_t done = ::pwrite(fDescriptor, bytes, count, static_cast<off_t>(offset));
            if (done < 0) {
                if (errno == EINTR)
                    continue;
                return ErrorFromErrno(errno);
            }
            bytes += done;
            offset += static_cast<uint64_t>(done);
            count -= static_cast<size_t>(done);
        }
        return noErr;
    }

    int16_t GetSize(uint64_t& size) override
    {
        struct stat status {};
        if (::fstat(fDescriptor, &status) != 0)
            return ErrorFromErrno(errno);
        size = static_cast<uint64_t>(status.st_size);
        return noErr;
    }

    int16_t SetSize(uint64_t size) override
    {
        return ::ftruncate(fDescriptor, static_cast<off_t>(size)) == 0 ? OSErr(noErr) : ErrorFromErrno(errno);
    }

    int16_t Sync() override { return ::fsync(fDescriptor) == 0 ? OSErr(noErr) : ErrorFromErrno(errno); }

private:
    int fDescriptor;
};

class PosixFileSystem final : public NeoFileSystem {
public:
    std::unique_ptr<NeoFile> Open(const std::string& path, bool writable, int16_t& error) override
    {
        if (IsFolder(path)) {
            error = notAFileErr;
            return nullptr;
        }
        const int descriptor = ::open(path.c_str(), (writable ? O_RDWR : O_RDONLY) | O_CLOEXEC);
        if (descriptor < 0) {
            error = ErrorFromErrno(errno);
            return nullptr;
        }
        error = noErr;
        return std::make_unique<PosixFile>(descriptor);
    }

    std::unique_ptr<NeoFile> Create(const std::string& path, int16_t& error) override
    {
        const int descriptor = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (descriptor < 0) {
            error = ErrorFromErrno(errno);
            return nullptr;
        }
        error = noErr;
        return std::make_unique<PosixFile>(descriptor);
    }

    bool Exists(const std::string& path) override
    {
        struct stat status {};
        return ::stat(path.c_str(), &status) == 0;
    }

    bool IsFolder(const std::string& path) override
    {
        struct stat status {};
        return ::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
    }

    int16_t Remove(const std::string& path) override
    {
        return ::unlink(path.c_str()) == 0 ? OSErr(noErr) : ErrorFromErrno(errno);
    }

    int16_t SyncFolder(const std::string& path) override
    {
        std::vector<char> copy(path.begin(), path.end());
        copy.push_back('\0');
        const int descriptor = ::open(::dirname(copy.data()), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (descriptor < 0)
            return ErrorFromErrno(errno);
        const int result = ::fsync(descriptor);
        const int savedErrno = errno;
        ::close(descriptor);
        return result == 0 ? OSErr(noErr) : ErrorFromErrno(savedErrno);
    }
};

NeoFileSystem* gInstalled = nullptr;

} // namespace

NeoFileSystem& NeoFileSystem::Posix()
{
    static PosixFileSystem posix;
    return posix;
}

NeoFileSystem& NeoFileSystem::Get()
{
    return gInstalled != nullptr ? *gInstalled : Posix();
}

NeoFileSystem* NeoFileSystem::Install(NeoFileSystem* fileSystem)
{
    NeoFileSystem* previous = gInstalled;
    gInstalled = fileSystem;
    return previous;
}
