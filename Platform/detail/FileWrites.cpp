// Folder creation, and whole-file replacement through a synced temporary file and a rename.
#include "Platform/detail/FileWrites.h"

#include "Platform/detail/FileIdRegistry.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <sys/random.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

namespace Platform::detail {

int makeDirectories(const std::string& path)
{
    for (std::size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        std::string prefix = path.substr(0, slash);
        if (::mkdir(prefix.c_str(), 0700) != 0 && errno != EEXIST)
            return errno;
        if (slash == std::string::npos)
            return 0;
    }
}

int syncDirectory(const std::string& path)
{
    int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return 0;
    int failure = ::fsync(fd) != 0 && errno != EINVAL ? errno : 0;
    ::close(fd);
    return failure;
}

namespace {

// A hidden name beside path for a new temporary file: ".<start of the leaf>.<random>.tmp".
// Each writer gets its own (two processes sharing "<path>.tmp" would write into one file, and
// one would rename the other's half-written bytes into place). The leaf is cut so that the name
// stays far below the 255 bytes a file system allows, whatever the length of the leaf itself.
std::string temporaryNameBeside(const std::string& path)
{
    constexpr std::size_t kLeafBytes = 64;
    std::string leaf = leafName(path);
    if (leaf.size() > kLeafBytes) {
        std::size_t cut = kLeafBytes;
        while (cut > 0 && (static_cast<unsigned char>(leaf[cut]) & 0xC0) == 0x80)
            --cut;  // never split a UTF-8 sequence
        leaf.resize(cut);
    }
    unsigned long long random = 0;
    if (::getrandom(&random, sizeof random, GRND_NONBLOCK) != ssize_t(sizeof random)) {
        static std::atomic<unsigned long long> counter{0};
        struct timespec now;
        ::clock_gettime(CLOCK_REALTIME, &now);
        random = (static_cast<unsigned long long>(::getpid()) << 40) ^ static_cast<unsigned long long>(now.tv_nsec)
            ^ (counter.fetch_add(1) << 20);
    }
    char tail[32];
    std::snprintf(tail, sizeof tail, ".%016llx.tmp", random);
    std::string name = ".";
    name.append(leaf);
    name.append(tail);
    return joinPath(parentPath(path), name);
}

}  // namespace

int replaceFile(const std::string& path, std::string_view bytes, mode_t mode)
{
    std::string temporary;
    int fd = -1;
    for (int attempt = 0; fd < 0 && attempt < 16; ++attempt) {
        temporary = temporaryNameBeside(path);
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd < 0 && errno != EEXIST)
            return errno;
    }
    if (fd < 0)
        return EEXIST;
    std::size_t done = 0;
    int failure = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            failure = errno;
            break;
        }
        done += std::size_t(n);
    }
    if (!failure && ::fsync(fd) != 0)
        failure = errno;
    if (::close(fd) != 0 && !failure)
        failure = errno;
    if (!failure && ::rename(temporary.c_str(), path.c_str()) != 0)
        failure = errno;
    if (failure) {
        ::unlink(temporary.c_str());
        return failure;
    }
    (void)syncDirectory(parentPath(path));
    return 0;
}

}  // namespace Platform::detail
