// The real RW Zerodivovav program started as a process for a test, with its settings in a home of
// its own, and the port it is to listen on.
#pragma once

#include "../../Sessions/tests/TemporaryFolder.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/filesystem.hpp>

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTcpServer>

#include <chrono>
#include <cstdint>
#include <exception>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>

#include <unistd.h>

namespace zerodivovavTesting {

inline const QString kProgramPath =
    QString::fromStdString(std::string(RW_BINARY_DIR) + "/applications/RW Zerodivovav/RW Zerodivovav");

// Offscreen, or on the X server of the test (`onScreen`) for a person's input. `extraEnvironment`
// ("NAME=value" each) comes after the settings below, so that a test may point the program at a
// stand-in of its own.
class ZerodivovavProgramProcess {
public:
    explicit ZerodivovavProgramProcess(const QStringList& arguments, bool onScreen = false,
                                       const QStringList& extraEnvironment = {})
    {
        auto environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", onScreen ? "xcb" : "offscreen");
        // The web engine of the session window's result pane refuses to run as root inside its sandbox.
        if (onScreen && ::geteuid() == 0)
            environment.insert("QTWEBENGINE_DISABLE_SANDBOX", "1");
        // With a display at hand the offscreen platform draws through GLX, and Mesa's software
        // renderer keeps a block from its compiled code past the end of the process, which leak
        // checking reports from an unknown module.
        environment.insert("QT_QPA_OFFSCREEN_NO_GLX", "1");
        environment.insert("HOME", QString::fromStdString(home.path()));
        environment.insert("XDG_CONFIG_HOME", QString::fromStdString(home.path()));
        // The start-up probe of the search service must not leave this machine.
        environment.insert("ZERODIVOVAV_WEB_URL", "http://127.0.0.1:9/");
        environment.insert("LSAN_OPTIONS", QString::fromStdString("suppressions=" + std::string(RW_SOURCE_DIR)
                                                               + "/DeroraraduvGUI/Interface/tests/lsan_qt_offscreen.supp"));
        for (const QString& setting : extraEnvironment)
            environment.insert(setting.section('=', 0, 0), setting.section('=', 1));
        process.setProcessEnvironment(environment);
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start(kProgramPath, arguments);
        process.waitForStarted(10000);
    }
    ~ZerodivovavProgramProcess()
    {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(5000);
        }
    }
    ZerodivovavProgramProcess(const ZerodivovavProgramProcess&) = delete;
    ZerodivovavProgramProcess& operator=(const ZerodivovavProgramProcess&) = delete;

    // The exit code; -1000 when the program has not ended in time, -2000 when it crashed.
    int exitStatus(int milliseconds = 30000)
    {
        if (!process.waitForFinished(milliseconds))
            return -1000;
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -2000;
    }
    QProcess process;
    TemporaryFolder home;
};

// A port nothing on this machine listens on at the moment of asking.
inline int freeZerodivovavPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    const int port = probe.serverPort();
    probe.close();
    return port;
}

// Waits (ten seconds at most) until something takes connections on the port.
inline bool waitUntilListening(int port)
{
    for (int attempt = 0; attempt < 200; ++attempt) {
        try {
            boost::asio::io_context context;
            boost::asio::ip::tcp::socket socket(context);
            socket.connect({ boost::asio::ip::address_v4::loopback(), std::uint16_t(port) });
            return true;
        } catch (const std::exception&) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }
    return false;
}

// How many processes with this command name the process `parent` has started.
inline int zerodivovavChildrenNamed(qint64 parent, const std::string& name)
{
    int count = 0;
    for (const auto& entry : boost::filesystem::directory_iterator("/proc")) {
        const std::string process = entry.path().filename().string();
        if (process.find_first_not_of("0123456789") != std::string::npos)
            continue;
        std::ifstream file((entry.path() / "stat").string());
        const std::string stat{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
        // pid (comm) state ppid ...: the command name may hold blanks, so the fields after it are
        // read from its closing parenthesis on.
        const auto open = stat.find('('), close = stat.rfind(')');
        if (open == std::string::npos || close == std::string::npos || close < open)
            continue;
        std::istringstream rest(stat.substr(close + 1));
        std::string state;
        qint64 parentId = 0;
        rest >> state >> parentId;
        if (parentId == parent && stat.substr(open + 1, close - open - 1) == name)
            ++count;
    }
    return count;
}

} // namespace zerodivovavTesting
