// Starting outside programs: an explicit executable and argument list, never a shell.
//
// A launch is `executor().exec(option...)`; the options are applied in the order given:
//   paths(exe [, workingFolder])   argument zero is exe as given; the working folder defaults to
//                                  exe's own folder
//   args(...)                      arguments after argument zero
//   environment()                  inherit this process's environment (only RW Zerodivovav);
//                                  without it the program starts with an empty environment
//   std_in_from_path(p)            standard input from a file, else /dev/zero
//   std_out_to_path(p)             standard output to a file (created or truncated), else /dev/null
//   std_out_to(fd), std_err_to(fd) standard output or error to an open descriptor, else /dev/null
//   no_console()                   accepted, no effect here
//   throw_on_launch_error<E>()     a failed start throws E; without it, std::system_error
// Every descriptor from 3 up is closed in the new process, and the broken-pipe and other signal
// dispositions are reset to their defaults there. The program leads a process group of its own,
// so that a cancel stops everything it started (`monitor::terminate`, `Services::Terminator`).
//
// A start that fails (missing program, working folder not enterable, redirection file that cannot
// be opened) is always reported to the caller as an exception, never as a child that exits 127.
// Nothing here waits for a program unless asked to through `monitor`.
#pragma once

#include <boost/filesystem/path.hpp>

#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <sys/types.h>
#include <system_error>
#include <vector>

namespace Services::process {

// One process argument: the bytes of a string, path, literal or number (decimal).
class arg {
public:
    arg(std::string text) : bytes(std::move(text)) { }
    arg(const char* text) : bytes(text ? text : "") { }
    arg(const boost::filesystem::path& path) : bytes(path.string()) { }
    arg(int number) : bytes(std::to_string(number)) { }
    arg(unsigned number) : bytes(std::to_string(number)) { }
    arg(long number) : bytes(std::to_string(number)) { }
    arg(unsigned long number) : bytes(std::to_string(number)) { }
    const std::string& text() const { return bytes; }
    const char* c_str() const { return bytes.c_str(); }

private:
    std::string bytes;
};

class args {
public:
    args() = default;
    args(arg single) { list.push_back(std::move(single)); }
    args(std::initializer_list<arg> several) : list(several) { }
    args(std::vector<std::string> const& several) { list.assign(several.begin(), several.end()); }
    args& operator+=(arg more)
    {
        list.push_back(std::move(more));
        return *this;
    }
    args& operator+=(args const& more)
    {
        list.insert(list.end(), more.list.begin(), more.list.end());
        return *this;
    }
    std::vector<arg> const& items() const { return list; }
    std::size_t size() const { return list.size(); }

private:
    std::vector<arg> list;
};

struct paths {
    explicit paths(boost::filesystem::path exe) : exe(std::move(exe)), workingFolder(this->exe.parent_path()) { }
    paths(boost::filesystem::path exe, boost::filesystem::path folder) : exe(std::move(exe)), workingFolder(std::move(folder)) { }
    boost::filesystem::path exe;
    boost::filesystem::path workingFolder;
};

struct environment { };
struct no_console { };
struct std_in_from_path {
    explicit std_in_from_path(boost::filesystem::path path) : path(std::move(path)) { }
    boost::filesystem::path path;
};
struct std_out_to_path {
    explicit std_out_to_path(boost::filesystem::path path) : path(std::move(path)) { }
    boost::filesystem::path path;
};
struct std_out_to {
    explicit std_out_to(int descriptor) : descriptor(descriptor) { }
    int descriptor;
};
struct std_err_to {
    explicit std_err_to(int descriptor) : descriptor(descriptor) { }
    int descriptor;
};
template <class Exception>
struct throw_on_launch_error { };

// A started program. It does not own the process: nothing waits for it on destruction.
class child {
public:
    explicit child(pid_t id = -1) : processId(id) { }
    pid_t id() const { return processId; }

private:
    pid_t processId;
};

// Waiting for and stopping one started program.
class monitor {
public:
    explicit monitor(pid_t id) : processId(id) { }
    explicit monitor(child const& started) : processId(started.id()) { }
    // Waits for the program (retrying when interrupted) and returns its raw wait status; a failing
    // wait throws std::system_error.
    int join() const;
    template <class Exception>
    void join() const
    {
        if (join() != 0)
            throw Exception();
    }
    // Sends SIGKILL to the program's process group; std::system_error when that fails.
    void terminate() const;

private:
    pid_t processId;
};

// A pipe whose two ends are descriptors 3 or higher, close-on-exec, closed with their holder.
class file_descriptor_ray {
public:
    file_descriptor_ray();
    ~file_descriptor_ray();
    file_descriptor_ray(const file_descriptor_ray&) = delete;
    file_descriptor_ray& operator=(const file_descriptor_ray&) = delete;
    int readEnd() const { return readDescriptor; }
    int writeEnd() const { return writeDescriptor; }
    void closeWriteEnd();
    // Reads until the write ends are all closed.
    std::string readAll();

private:
    int readDescriptor = -1;
    int writeDescriptor = -1;
};

namespace detail {

struct LaunchSpec {
    boost::filesystem::path exe;
    boost::filesystem::path workingFolder;
    std::vector<std::string> arguments;
    bool inheritEnvironment = false;
    std::optional<boost::filesystem::path> stdInPath;
    std::optional<boost::filesystem::path> stdOutPath;
    int stdOutDescriptor = -1;
    int stdErrDescriptor = -1;
    void (*throwLaunchError)() = nullptr;
};

// Starts the program; returns its id or the error number of the failed start.
pid_t start(LaunchSpec const& spec, int& errorNumber);

inline void apply(LaunchSpec& spec, paths const& option)
{
    spec.exe = option.exe;
    spec.workingFolder = option.workingFolder;
}
inline void apply(LaunchSpec& spec, args const& option)
{
    for (arg const& item : option.items())
        spec.arguments.push_back(item.text());
}
inline void apply(LaunchSpec& spec, arg const& option) { spec.arguments.push_back(option.text()); }
inline void apply(LaunchSpec& spec, environment const&) { spec.inheritEnvironment = true; }
inline void apply(LaunchSpec&, no_console const&) { }
inline void apply(LaunchSpec& spec, std_in_from_path const& option) { spec.stdInPath = option.path; }
inline void apply(LaunchSpec& spec, std_out_to_path const& option)
{
    spec.stdOutPath = option.path;
    spec.stdOutDescriptor = -1;
}
inline void apply(LaunchSpec& spec, std_out_to const& option)
{
    spec.stdOutDescriptor = option.descriptor;
    spec.stdOutPath.reset();
}
inline void apply(LaunchSpec& spec, std_err_to const& option) { spec.stdErrDescriptor = option.descriptor; }
template <class Exception>
void apply(LaunchSpec& spec, throw_on_launch_error<Exception> const&)
{
    spec.throwLaunchError = [] { throw Exception(); };
}

} // namespace detail

class executor {
public:
    template <class... Options>
    child exec(Options const&... options) const
    {
        detail::LaunchSpec spec;
        (detail::apply(spec, options), ...);
        int errorNumber = 0;
        const pid_t id = detail::start(spec, errorNumber);
        if (id < 0) {
            if (spec.throwLaunchError)
                spec.throwLaunchError();
            throw std::system_error(errorNumber, std::generic_category(), "cannot start " + spec.exe.string());
        }
        return child(id);
    }
};

} // namespace Services::process
