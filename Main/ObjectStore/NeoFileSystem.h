// The file layer under the database streams: positioned reads and writes, size, sync, create,
// delete. Every byte the store puts on disk passes through it, so tests can install a file
// system that fails or "crashes" at any chosen operation (disk full included).
#pragma once

#include <cstddef>
#include <cstdio>
#include <cstdint>
#include <memory>
#include <string>

// One open file. Results are classic file-manager codes (0, -34 disk full, -36 I/O error,
// -39 end of file, ...).
class NeoFile {
public:
    virtual ~NeoFile() = default;
    // Reads exactly count bytes at offset; -39 when the file ends first.
    virtual int16_t Read(uint64_t offset, void* buffer, size_t count) = 0;
    virtual int16_t Write(uint64_t offset, const void* buffer, size_t count) = 0;
    virtual int16_t GetSize(uint64_t& size) = 0;
    virtual int16_t SetSize(uint64_t size) = 0;
    // Makes everything written so far durable.
    virtual int16_t Sync() = 0;
    // Whether this is still the file that path names: false once another program has deleted it
    // or put another file in its place, while this one stays open. A file system that cannot
    // tell answers true.
    virtual bool IsFileAt(const std::string& path)
    {
        (void)path;
        return true;
    }
};

class NeoFileSystem {
public:
    virtual ~NeoFileSystem() = default;
    // Opens an existing file; -43 when it does not exist.
    virtual std::unique_ptr<NeoFile> Open(const std::string& path, bool writable, int16_t& error) = 0;
    // Creates an empty file with its creator and type (replacing an existing one) and opens it
    // for writing.
    virtual std::unique_ptr<NeoFile> Create(const std::string& path, uint32_t creator, uint32_t fileType,
                                            int16_t& error) = 0;
    virtual bool Exists(const std::string& path) = 0;
    virtual bool IsFolder(const std::string& path) = 0;
    virtual int16_t Remove(const std::string& path) = 0;
    // Puts the file at `with` in place of whatever path names, in one step (a rename that
    // replaces).
    virtual int16_t Replace(const std::string& path, const std::string& with)
    {
        return std::rename(with.c_str(), path.c_str()) == 0 ? 0 : -36;
    }
    // Makes the creation or removal of files in the folder of path durable.
    virtual int16_t SyncFolder(const std::string& path) = 0;

    // The file system in use (the platform's unless a test installed another).
    static NeoFileSystem& Get();
    // Installs a file system (null restores the platform's); returns the previous one.
    static NeoFileSystem* Install(NeoFileSystem* fileSystem);
    // Files named by POSIX paths through the platform's file manager.
    static NeoFileSystem& Platform();
};
