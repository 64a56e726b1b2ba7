// The launcher over posix_spawn: file actions set the working folder and the standard streams and
// close every inherited descriptor; the attributes make a new process group and reset signals.
#include "BridgeGateWay/Services/Launcher.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

namespace Services::process {

namespace {

// posix_spawn's objects, destroyed on every path out of start().
struct SpawnObjects {
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    SpawnObjects()
    {
        posix_spawn_file_actions_init(&actions);
        posix_spawnattr_init(&attributes);
    }
    ~SpawnObjects()
    {
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attributes);
    }
};

// A pipe end can get a number below 3 when this process has a standard stream closed. start()
// fills 0, 1 and 2 in turn and could overwrite such a descriptor before copying it.
int moveAboveStandardDescriptors(int descriptor)
{
    if (descriptor >= 3)
        return descriptor;
    // Takes the lowest free number from 3 up and keeps close-on-exec: 1 becomes 3 if 3 is free. A
    // failure gives -1, which the constructor checks.
    const int moved = ::fcntl(descriptor, F_DUPFD_CLOEXEC, 3);
    ::close(descriptor);
    return moved;
}

} // namespace

pid_t detail::start(LaunchSpec const& spec, int& errorNumber)
{
    SpawnObjects spawn;
    posix_spawn_file_actions_t* actions = &spawn.actions;
    // The spawn functions return their error number instead of setting errno. Each step below runs
    // only while this is 0, so the first failure is kept and reported.
    int error = 0;
    // File actions run in the order they are added, so relative redirection paths are resolved
    // inside the working folder.
    if (!spec.workingFolder.empty())
        error = error ? error : posix_spawn_file_actions_addchdir_np(actions, spec.workingFolder.c_str());

    // Redirections first, then the sweep of everything from 3 up: the descriptors handed to
    // std_out_to and std_err_to are copied onto 1 and 2 before the sweep closes the originals.
    const std::string in = spec.stdInPath ? spec.stdInPath->string() : std::string("/dev/zero");
    error = error ? error : posix_spawn_file_actions_addopen(actions, 0, in.c_str(), O_RDONLY, 0);
    if (spec.stdOutDescriptor >= 0) {
        error = error ? error : posix_spawn_file_actions_adddup2(actions, spec.stdOutDescriptor, 1);
    } else {
        const std::string out = spec.stdOutPath ? spec.stdOutPath->string() : std::string("/dev/null");
        error = error ? error : posix_spawn_file_actions_addopen(actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    }
    if (spec.stdErrDescriptor >= 0)
        error = error ? error : posix_spawn_file_actions_adddup2(actions, spec.stdErrDescriptor, 2);
    else
        error = error ? error : posix_spawn_file_actions_addopen(actions, 2, "/dev/null", O_WRONLY, 0);
    error = error ? error : posix_spawn_file_actions_addclosefrom_np(actions, 3);

    // The library ignores SIGPIPE (its sockets report broken connections as errors); an ignored
    // signal stays ignored across exec, so every signal is reset for the program.
    sigset_t all;
    sigfillset(&all);
    sigset_t none;
    sigemptyset(&none);
    error = error ? error : posix_spawnattr_setsigdefault(&spawn.attributes, &all);
    error = error ? error : posix_spawnattr_setsigmask(&spawn.attributes, &none);
    // Group 0 means a new group numbered like the process itself, which terminate() relies on when
    // it signals the negative id.
    error = error ? error : posix_spawnattr_setpgroup(&spawn.attributes, 0);
    // Without these flags posix_spawn ignores the three attributes set above.
    error = error ? error : posix_spawnattr_setflags(&spawn.attributes,
        POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETPGROUP);
    if (error) {
        errorNumber = error;
        return -1;
    }

    std::vector<char*> argv;
    std::string argumentZero = spec.exe.string();
    argv.push_back(argumentZero.data());
    // argv needs writable pointers and spec is const, hence the copies. They must stay alive and
    // unchanged until posix_spawn returns.
    std::vector<std::string> arguments = spec.arguments;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    char* emptyEnvironment[] = { nullptr };
    char** envp = spec.inheritEnvironment ? environ : emptyEnvironment;

    pid_t id = -1;
    // There is no PATH search: the executable is used as the path it was given as.
    error = ::posix_spawn(&id, argumentZero.c_str(), actions, &spawn.attributes, argv.data(), envp);
    if (error) {
        errorNumber = error;
        return -1;
    }
    return id;
}

// The raw status is 0 only for a normal exit with code 0; exit code 1 gives 256 and a SIGKILL
// gives 9. The throwing join() therefore treats a killed program as failed. A program can be
// waited for once, and a second wait throws.
int monitor::join() const
{
    int status = 0;
    while (::waitpid(processId, &status, 0) < 0) {
        if (errno != EINTR)
            throw std::system_error(errno, std::generic_category(), "waitpid");
    }
    return status;
}

void monitor::terminate() const
{
    // An unstarted child has id -1, for which the fallback call below would signal every process
    // this one may reach; id 0 would hit the caller's own group.
    if (processId <= 0)
        return;
    // The whole group is tried first, then the single process, and only a failure of both throws.
    if (::kill(-processId, SIGKILL) != 0 && ::kill(processId, SIGKILL) != 0)
        throw std::system_error(errno, std::generic_category(), "kill");
}

file_descriptor_ray::file_descriptor_ray()
{
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0)
        throw std::system_error(errno, std::generic_category(), "pipe");
    readDescriptor = moveAboveStandardDescriptors(ends[0]);
    writeDescriptor = moveAboveStandardDescriptors(ends[1]);
    if (readDescriptor < 0 || writeDescriptor < 0) {
        // Saved first because close() may change errno.
        const int error = errno;
        if (readDescriptor >= 0)
            ::close(readDescriptor);
        if (writeDescriptor >= 0)
            ::close(writeDescriptor);
        throw std::system_error(error, std::generic_category(), "pipe");
    }
}

file_descriptor_ray::~file_descriptor_ray()
{
    if (readDescriptor >= 0)
        ::close(readDescriptor);
    closeWriteEnd();
}

void file_descriptor_ray::closeWriteEnd()
{
    if (writeDescriptor >= 0)
        ::close(writeDescriptor);
    // Marks the end as closed, so the destructor does not close a number that may since belong to
    // another file.
    writeDescriptor = -1;
}

// The holder must call closeWriteEnd() after starting the program; while its own write end is
// open, the read never sees the end of the data. An interrupted read is repeated, and another read
// error ends the loop with the text gathered so far.
std::string file_descriptor_ray::readAll()
{
    std::string text;
    char buffer[4096];
    for (;;) {
        const ssize_t count = ::read(readDescriptor, buffer, sizeof buffer);
        if (count > 0)
            text.append(buffer, std::size_t(count));
        else if (count == 0 || errno != EINTR)
            break;
    }
    return text;
}

} // namespace Services::process
