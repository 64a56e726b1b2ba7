// CorvantServer: the companion that the bridge library starts with one argument naming where to
// connect back, optionally followed by project files to open. Exit status 1, with one line on
// standard error, for a missing or malformed argument, a project argument that is no file, or no
// display to show windows on; else the event loop's (0 when the bridge ends the server).
#include "BridgeGateWay/PortInterval.h"
#include "UI/Application/app/GuiAssertFailureReporter.h"
#include "UI/Application/app/LogFile.h"
#include "UI/Application/app/ServerApplication.h"
#include "UI_Common/LeakSuppressions.h"

#include <QFileOpenEvent>

#include <boost/filesystem/operations.hpp>

#include <xcb/xcb.h>

#include <cstdlib>
#include <exception>
#include <iostream>
#include <string>

namespace {

const char* const usage = "usage: CorvantServer -readweavernetwork=<host>:<port> [project file ...]";

int refuse(const std::string& what)
{
    std::cerr << "CorvantServer: " << what << "; " << usage << "\n";
    return 1;
}

// Qt ends the process with an abort when its window system cannot be reached; a missing or
// unreachable display is told apart here first. A platform other than X and Wayland (offscreen)
// needs none. Empty when there is a display, else why there is none.
std::string displayProblem()
{
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    const std::string name = platform ? platform : "";
    const auto set = [](const char* variable) {
        const char* value = std::getenv(variable);
        return value && *value;
    };
    if (name.rfind("wayland", 0) == 0)
        return set("WAYLAND_DISPLAY") ? "" : "no display to show windows on (WAYLAND_DISPLAY is not set)";
    if (!name.empty() && name.rfind("xcb", 0) != 0)
        return "";
    if (!set("DISPLAY"))
        return set("WAYLAND_DISPLAY") ? "" : "no display to show windows on (DISPLAY is not set)";
    // The same connection Qt would make, with the same address and authorisation, given up at once.
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    const bool failed = xcb_connection_has_error(connection) != 0;
    xcb_disconnect(connection);
    if (failed)
        return std::string("cannot open the display \"") + std::getenv("DISPLAY") + "\"";
    return "";
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        return refuse("no bridge address given");
    try {
        (void)AddressAndPortArg(argv[1]);
    } catch (const std::exception&) {
        return refuse(std::string("bad argument \"") + argv[1] + "\"");
    }
    for (int index = 2; index < argc; ++index) {
        boost::system::error_code error;
        if (!boost::filesystem::is_regular_file(argv[index], error))
            return refuse(std::string("no project file \"") + argv[index] + "\"");
    }
    if (const std::string problem = displayProblem(); !problem.empty()) {
        std::cerr << "CorvantServer: " << problem << "\n";
        return 1;
    }
    installLogFileFromEnvironment();
    QCoreApplication::setApplicationName("CorvantServer");
    // The report viewers share OpenGL contexts with the windows; this must precede the application.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    try {
        // Before the application, whose arrival gate may read an item at once: a check failing
        // there under the default reporter threw, and the whole link ended instead of one item.
        HXUtilities::AssertFailureReporter::instance().setReporter(new GuiAssertFailureReporter);
        int serverArgc = 2;
        ServerApplication application(serverArgc, argv);
        // The projects open from the event loop, as files the desktop hands over do.
        for (int index = 2; index < argc; ++index)
            QCoreApplication::postEvent(&application, new QFileOpenEvent(QString::fromLocal8Bit(argv[index])));
        // Queued behind them: a window with the menu bar if none of them opened.
        if (argc > 2)
            QMetaObject::invokeMethod(&application, [&application] { application.showNoProjectWindowIfNoProject(); },
                                      Qt::QueuedConnection);
        const int status = application.exec();
        HXUtilities::AssertFailureReporter::instance().setReporter(nullptr);
        return status;
    } catch (const std::exception& error) {
        HXUtilities::AssertFailureReporter::instance().setReporter(nullptr);
        std::cerr << "CorvantServer: " << error.what() << "\n";
        return 1;
    }
}
