// Scratch files of a fuzz target, in a folder of the process's own under the temporary folder.
// The folder goes when the target ends normally or through an uncaught exception. A crash ends
// the process without any clean-up of ours (the sanitizer or libFuzzer exits at once), so each
// target, as it starts, removes the folders that targets no longer running left behind.
#pragma once

#include <cerrno>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <signal.h>
#include <string>
#include <system_error>
#include <unistd.h>

namespace FuzzScratch {

inline std::filesystem::path Base()
{
    const char* temporary = std::getenv("TMPDIR");
    return temporary && *temporary ? std::filesystem::path(temporary) : std::filesystem::path("/tmp");
}

inline constexpr const char* kPrefix = "rw-fuzz-";

inline void RemoveFoldersOfEndedTargets()
{
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(Base(), error)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(kPrefix, 0) != 0)
            continue;
        char* end = nullptr;
        const long pid = std::strtol(name.c_str() + std::char_traits<char>::length(kPrefix), &end, 10);
        if (pid <= 0 || *end != '\0' || pid == long(::getpid()))
            continue;
        if (::kill(pid_t(pid), 0) != 0 && errno == ESRCH) {
            std::error_code ignored;
            std::filesystem::remove_all(entry.path(), ignored);
        }
    }
}

struct Folder {
    std::filesystem::path path;
    Folder()
    {
        RemoveFoldersOfEndedTargets();
        path = Base() / (std::string(kPrefix) + std::to_string(::getpid()));
        std::error_code error;
        std::filesystem::create_directories(path, error);
        static std::terminate_handler previous = std::set_terminate([] {
            RemoveFolder();
            if (previous)
                previous();
            std::abort();
        });
    }
    ~Folder() { RemoveFolder(); }
    static void RemoveFolder();
};

inline Folder& TheFolder()
{
    static Folder folder;
    return folder;
}

inline void Folder::RemoveFolder()
{
    std::error_code ignored;
    std::filesystem::remove_all(Base() / (std::string(kPrefix) + std::to_string(::getpid())), ignored);
}

// A file name in the folder: "input" + extension, say.
inline std::string Path(const std::string& name) { return (TheFolder().path / name).string(); }

} // namespace FuzzScratch
