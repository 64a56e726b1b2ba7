// Starting the desktop opener through Boost.Process, and collecting it when it ends.
#include "Utilities/Launch.h"

#include "Platform/DesktopOpener.h"

#include <boost/filesystem/operations.hpp>
#include <boost/process/args.hpp>
#include <boost/process/child.hpp>
#include <boost/process/exe.hpp>
#include <boost/process/extend.hpp>
#include <boost/process/io.hpp>
#include <boost/process/start_dir.hpp>

#include <cerrno>
#include <cstdlib>
#include <deque>
#include <fcntl.h>
#include <linux/close_range.h>
#include <mutex>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace fs = boost::filesystem;
namespace bp = boost::process;

namespace HXUtilities {

namespace {

// The items whose opener ended with a failure, waiting for takeUnshownItems. A static of its own
// function, so that an opener ending while the program exits finds it still there.
struct UnshownLaunchItems {
    std::mutex mutex;
    std::deque<std::string> items;
};

UnshownLaunchItems& unshownLaunchItems()
{
    static UnshownLaunchItems* const kept = new UnshownLaunchItems;
    return *kept;
}

void keepUnshownLaunchItem(std::string item)
{
    UnshownLaunchItems& unshown = unshownLaunchItems();
    const std::lock_guard<std::mutex> lock(unshown.mutex);
    unshown.items.push_back(std::move(item));
    while (unshown.items.size() > 32)
        unshown.items.pop_front();
}

// Runs in the child between fork and exec, so it uses only async-signal-safe calls. Every
// descriptor from 3 up is marked close-on-exec rather than closed: they vanish when the program
// starts, while the pipe on which Boost.Process reports a failed exec stays usable until then.
// (Boost 1.74's limit_handles closes that pipe too, and a missing program then passes as started.)
void closeInheritedDescriptorsOnExec()
{
    if (::close_range(3, ~0U, CLOSE_RANGE_CLOEXEC) == 0)
        return;
    const long limit = ::sysconf(_SC_OPEN_MAX);
    for (int descriptor = 3; descriptor < (limit > 0 && limit < 65536 ? limit : 65536); ++descriptor) {
        const int flags = ::fcntl(descriptor, F_GETFD);
        if (flags >= 0)
            ::fcntl(descriptor, F_SETFD, flags | FD_CLOEXEC);
    }
}

// Starts the opener with one argument. Its working folder is the opener's own folder; its standard
// input, output and error are /dev/null; it inherits no other descriptor.
void startOpener(const std::string& argument)
{
    const fs::path opener = openerPath();
    bp::child child;
    try {
        child = bp::child(bp::exe = opener.string(), bp::args = { argument }, bp::start_dir = opener.parent_path().string(),
            bp::std_in < bp::null, bp::std_out > bp::null, bp::std_err > bp::null,
            bp::extend::on_exec_setup = [](auto&) { closeInheritedDescriptorsOnExec(); });
    } catch (const bp::process_error& error) {
        // fork() itself failing means no process could be made; anything else is the program.
        if (error.code().value() == EAGAIN || error.code().value() == ENOMEM)
            throw ProcessFailed();
        throw ProcessNotFound();
    }
    // The opener may run as long as the application it starts; a thread of its own waits for it
    // so that it does not linger as a finished, uncollected child, and learns whether it showed
    // the item. An end that cannot be learnt is not taken for a failure.
    std::thread([child = std::move(child), item = argument]() mutable {
        std::error_code error;
        child.wait(error);
        const int status = child.native_exit_code();
        if (!error && WIFEXITED(status) && WEXITSTATUS(status) != 0)
            keepUnshownLaunchItem(std::move(item));
    }).detach();
}

} // namespace

fs::path openerPath()
{
    const char* configured = std::getenv("READWEAVER_OPENER");
    return configured && *configured ? fs::path(configured) : fs::path("/usr/bin/xdg-open");
}

void launchFile(const fs::path& path)
{
    std::string item;
    switch (Platform::CheckDocumentForDesktop(path.string(), &item)) {
    case Platform::OpenOutcome::Opened: break;
    case Platform::OpenOutcome::NotFound: throw ProcessLaunchItemNotFound();
    default: throw ProcessItemRefused();
    }
    startOpener(item);
}

void openWithOs(const std::string& text)
{
    std::string item;
    // An address is held to the address rules; anything else can only be a document.
    Platform::OpenOutcome checked = Platform::CheckUrlForDesktop(text, &item);
    if (checked == Platform::OpenOutcome::Refused && text.find(':') == std::string::npos)
        checked = Platform::CheckDocumentForDesktop(text, &item);
    switch (checked) {
    case Platform::OpenOutcome::Opened: break;
    case Platform::OpenOutcome::NotFound: throw ProcessLaunchItemNotFound();
    default: throw ProcessItemRefused();
    }
    startOpener(item);
}

std::vector<std::string> takeUnshownItems()
{
    UnshownLaunchItems& unshown = unshownLaunchItems();
    const std::lock_guard<std::mutex> lock(unshown.mutex);
    std::vector<std::string> items(unshown.items.begin(), unshown.items.end());
    unshown.items.clear();
    return items;
}

} // namespace HXUtilities
