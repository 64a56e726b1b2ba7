// The bounded version probe.
#include "BridgeGateWay/Services/ToolProbe.h"

#include "BridgeGateWay/Services/Exceptions.h"
#include "BridgeGateWay/Services/Launcher.h"

#include <cerrno>
#include <csignal>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace Services {

std::string readToolOutput(const boost::filesystem::path& exe, const std::vector<std::string>& arguments,
    ProbedStream stream, std::chrono::milliseconds timeout)
{
    process::file_descriptor_ray pipe;
    const process::child started = stream == ProbedStream::StandardError
        ? process::executor().exec(process::paths(exe), process::args(arguments),
              process::throw_on_launch_error<ExternalProcessNotFound>(), process::no_console(),
              process::std_err_to(pipe.writeEnd()))
        : process::executor().exec(process::paths(exe), process::args(arguments),
              process::throw_on_launch_error<ExternalProcessNotFound>(), process::no_console(),
              process::std_out_to(pipe.writeEnd()));
    // The parent must give up its own write end, or the read below would never see the end of the
    // output and every probe would last until the time-out.
    pipe.closeWriteEnd();

    // One deadline covers the whole loop, so a tool that trickles output cannot extend it.
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    std::string output;
    char buffer[4096];
    bool timedOut = false;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        // A remainder under one millisecond truncates to 0 and counts as expired; a negative value
        // must not reach poll, which would then wait forever.
        if (left.count() <= 0) {
            timedOut = true;
            break;
        }
        pollfd watched { pipe.readEnd(), POLLIN, 0 };
        const int ready = ::poll(&watched, 1, int(left.count()));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0) {
            timedOut = ready == 0;
            break;
        }
        // poll also wakes when the tool closes its end, and read then returns 0, which ends the
        // loop. Reading goes on past the size limit so that a talkative tool does not block on a
        // full pipe.
        const ssize_t count = ::read(pipe.readEnd(), buffer, sizeof buffer);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            break;
        // A version line is near the top; a tool that floods its output gains nothing past 1 MB.
        if (output.size() < (1u << 20))
            output.append(buffer, std::size_t(count));
    }
    if (timedOut) {
        ::kill(-started.id(), SIGKILL);
        ::kill(started.id(), SIGKILL);
    }
    int status = 0;
    while (::waitpid(started.id(), &status, 0) < 0 && errno == EINTR) {
    }
    return output;
}

} // namespace Services
