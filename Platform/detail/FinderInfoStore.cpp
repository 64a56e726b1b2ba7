// Finder information in an extended attribute, or in a sidecar file where attributes are refused.
#include "Platform/detail/FinderInfoStore.h"

#include "Platform/Endian.h"
#include "Platform/detail/FileIdRegistry.h"
#include "Platform/detail/FileWrites.h"

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace Platform::detail {

namespace {

constexpr std::size_t kRecordSize = 32;

std::atomic<bool> attributesRefused{false};

void encode(const FInfo& info, const FXInfo& extended, unsigned char* out)
{
    StoreBigEndian32(out + 0, info.fdType);
    StoreBigEndian32(out + 4, info.fdCreator);
    StoreBigEndian16(out + 8, info.fdFlags);
    StoreBigEndian16(out + 10, UInt16(info.fdLocation.v));
    StoreBigEndian16(out + 12, UInt16(info.fdLocation.h));
    StoreBigEndian16(out + 14, UInt16(info.fdFldr));
    StoreBigEndian16(out + 16, UInt16(extended.fdIconID));
    for (int i = 0; i < 3; ++i)
        StoreBigEndian16(out + 18 + 2 * i, UInt16(extended.fdReserved[i]));
    out[24] = static_cast<unsigned char>(extended.fdScript);
    out[25] = static_cast<unsigned char>(extended.fdXFlags);
    StoreBigEndian16(out + 26, UInt16(extended.fdComment));
    StoreBigEndian32(out + 28, UInt32(extended.fdPutAway));
}

void decode(const unsigned char* in, FInfo& info, FXInfo& extended)
{
    info.fdType = LoadBigEndian32(in + 0);
    info.fdCreator = LoadBigEndian32(in + 4);
    info.fdFlags = LoadBigEndian16(in + 8);
    info.fdLocation.v = SInt16(LoadBigEndian16(in + 10));
    info.fdLocation.h = SInt16(LoadBigEndian16(in + 12));
    info.fdFldr = SInt16(LoadBigEndian16(in + 14));
    extended.fdIconID = SInt16(LoadBigEndian16(in + 16));
    for (int i = 0; i < 3; ++i)
        extended.fdReserved[i] = SInt16(LoadBigEndian16(in + 18 + 2 * i));
    extended.fdScript = SInt8(in[24]);
    extended.fdXFlags = SInt8(in[25]);
    extended.fdComment = SInt16(LoadBigEndian16(in + 26));
    extended.fdPutAway = SInt32(LoadBigEndian32(in + 28));
}

bool isSymbolicLink(const std::string& path)
{
    struct stat info;
    return ::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

}  // namespace

namespace {
// The longest file name the file systems we run on allow, in bytes.
constexpr std::size_t kLongestName = 255;

std::string sidecarPath(const std::string& path, const char* suffix)
{
    // Built by appending: GCC 12 warns falsely (-Wrestrict) on "." + name + suffix.
    std::string leaf = leafName(path);
    std::string name = ".";
    name.append(leaf);
    name.append(suffix);
    if (name.size() <= kLongestName)
        return joinPath(parentPath(path), name);

    // The leaf is too long to carry both the dot and the suffix (a file of 250 bytes could not
    // otherwise be created where attributes are refused): its start and a hash of the whole
    // leaf stand in for it, ".<start>~<16 hex digits><suffix>".
    std::uint64_t hash = 14695981039346656037ull;  // 64-bit FNV-1a
    for (unsigned char c : leaf)
        hash = (hash ^ c) * 1099511628211ull;
    char digits[20];
    std::snprintf(digits, sizeof digits, "~%016llx", static_cast<unsigned long long>(hash));
    std::size_t keep = kLongestName - 1 - std::strlen(digits) - std::strlen(suffix);
    while (keep > 0 && (static_cast<unsigned char>(leaf[keep]) & 0xC0) == 0x80)
        --keep;  // never split a UTF-8 sequence
    name.assign(1, '.');
    name.append(leaf, 0, keep);
    name.append(digits);
    name.append(suffix);
    return joinPath(parentPath(path), name);
}

bool hasSuffix(const std::string& name, const std::string& suffix)
{
    return name.size() > suffix.size() + 1 && name[0] == '.'
        && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0;
}

void moveIfPresent(const std::string& from, const std::string& to)
{
    if (::access(from.c_str(), F_OK) == 0)
        ::rename(from.c_str(), to.c_str());
}
}  // namespace

std::string finderInfoSidecarPath(const std::string& path) { return sidecarPath(path, kFinderInfoSuffix); }
std::string resourceForkPath(const std::string& path) { return sidecarPath(path, kResourceForkSuffix); }

bool isSidecarName(const std::string& name)
{
    return hasSuffix(name, kFinderInfoSuffix) || hasSuffix(name, kResourceForkSuffix);
}

bool readFinderInfo(const std::string& path, FInfo& info, FXInfo& extended)
{
    unsigned char record[kRecordSize];
    if (!isSymbolicLink(path) && !attributesRefused) {
        ssize_t n = ::getxattr(path.c_str(), kFinderInfoAttribute, record, sizeof record);
        if (n == ssize_t(kRecordSize)) {
            decode(record, info, extended);
            return true;
        }
    }
    int fd = ::open(finderInfoSidecarPath(path).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    ssize_t n = ::read(fd, record, sizeof record);
    ::close(fd);
    if (n != ssize_t(kRecordSize))
        return false;  // a short or damaged sidecar counts as none
    decode(record, info, extended);
    return true;
}

OSErr writeFinderInfo(const std::string& path, const FInfo& info, const FXInfo& extended)
{
    unsigned char record[kRecordSize];
    encode(info, extended, record);
    if (!isSymbolicLink(path)) {
        int result = attributesRefused ? -1 : ::setxattr(path.c_str(), kFinderInfoAttribute, record, sizeof record, 0);
        if (attributesRefused)
            errno = ENOTSUP;
        if (result == 0) {
            ::unlink(finderInfoSidecarPath(path).c_str());  // the attribute now holds the truth
            return noErr;
        }
        if (errno != ENOTSUP && errno != EPERM)
            return OSErrFromErrno(errno);
    }
    // The sidecar is replaced atomically so that a crash never leaves half a record.
    int failure = replaceFile(finderInfoSidecarPath(path), std::string_view(reinterpret_cast<const char*>(record), sizeof record), 0666);
    return failure ? OSErrFromErrno(failure) : noErr;
}

void moveSidecars(const std::string& oldPath, const std::string& newPath)
{
    moveIfPresent(finderInfoSidecarPath(oldPath), finderInfoSidecarPath(newPath));
    moveIfPresent(resourceForkPath(oldPath), resourceForkPath(newPath));
}

void removeSidecars(const std::string& path)
{
    ::unlink(finderInfoSidecarPath(path).c_str());
    ::unlink(resourceForkPath(path).c_str());
}

void setExtendedAttributesRefused(bool refused) { attributesRefused = refused; }

}  // namespace Platform::detail
