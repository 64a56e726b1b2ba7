// A FastQC report sent by the bridge library opens in a viewer window of the real server, under a
// real X server beside the ambiguity helper: the report loads, its reference to a file outside its
// folder is refused, and a screenshot of the screen is kept in the build folder for review.
#include "BridgeGateWay/BridgeItems.h"
#include "BridgeGateWay/Session.h"
#include "UI/Application/tests/process/ServerEnvironment.h"
#include "UI/Cluster/tests/LocalListener.h"
#include "UI_Common/LeakSuppressions.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <fstream>
#include <functional>
#include <set>
#include <memory>
#include <string>
#include <thread>

namespace {

class TemporaryFolder {
public:
    TemporaryFolder()
    {
        // mkdtemp replaces the X's in place, so the pattern has to be a writable array and not a
        // pointer to a literal.
        char pattern[] = "/tmp/corvant-report-XXXXXX";
        path = ::mkdtemp(pattern);
    }
    ~TemporaryFolder() { QDir(QString::fromStdString(path)).removeRecursively(); }
    std::string path;
};

// Polls every 100 ms and returns as soon as the condition holds, so the limit costs time only on
// failure. The steady clock keeps a change of the system time from stretching or cutting the wait.
bool waitFor(const std::function<bool()>& condition, std::chrono::seconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
        if (condition())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}

// Distinct colours in the image, up to a few: a blank screen has one.
int distinctColours(const QImage& image)
{
    // Every seventh pixel in both directions is enough to tell a drawn window from a blank screen,
    // and both loops stop once 16 colours are found.
    std::set<QRgb> seen;
    for (int y = 0; y < image.height() && seen.size() < 16; y += 7)
        for (int x = 0; x < image.width() && seen.size() < 16; x += 7)
            seen.insert(image.pixel(x, y));
    return int(seen.size());
}

TEST(ReportViewerTest, ReportFromTheBridgeOpensInItsOwnWindow)
{
    ASSERT_NE(::getenv("DISPLAY"), nullptr) << "runs under its own X server (scripts/with-xvfb.sh)";
    TemporaryFolder folder;
    const std::string report = folder.path + "/sample_fastqc/fastqc_report.html";
    QDir().mkpath(QString::fromStdString(folder.path + "/sample_fastqc"));
    std::ofstream(report) << "<html><head><title>Sample</title></head>"
                             "<body style=\"background:#dde8ff\"><h1>Per base sequence quality</h1>"
                             "<p>Every position passes.</p><img src=\"file:///etc/hostname\"></body></html>";
    const std::string logPath = folder.path + "/server.log";

    std::vector<std::string> environment = serverEnvironment(true);
    environment.push_back("CORVANT_LOG=" + logPath);
    // CommunicationProcess is given no environment, so the server inherits this process's. The
    // replacement lasts to the end of the test, so the QGuiApplication below also runs on xcb and
    // can see the real screen.
    const ScopedEnvironment scoped(environment);
    const std::string program = RW_CORVANT_SERVER;
    std::unique_ptr<CommunicationProcess> link;
    try {
        // The path is split at its last slash: "/build/CorvantServer" gives the folder "/build"
        // and the program "CorvantServer".
        link = std::make_unique<CommunicationProcess>(
            program.substr(0, program.rfind('/')), program.substr(program.rfind('/') + 1), "127.0.0.1",
            PortInterval(HXUtilities::Intervals::Interval::makeInclusive(47350, 47390)));
    } catch (const std::exception& error) {
        FAIL() << "the bridge could not start the server: " << error.what() << "\n" << readWholeFile(logPath);
    }
    // Read while the link exists, because the end of the process is checked after the link is
    // gone.
    const pid_t server = link->companionProcessId();
    link->send(OpenAmbiguityHelperBridgeItem());
    link->send(FastQcResultsViewerBridgeItem(false, {report}));
    const bool loaded = waitFor([&] { return readWholeFile(logPath).find("loaded: " + report) != std::string::npos; },
                                std::chrono::seconds(60));
    ASSERT_TRUE(loaded) << readWholeFile(logPath);
    std::this_thread::sleep_for(std::chrono::seconds(1)); // the first frame after loading

    // QGuiApplication keeps references to argc and argv, so they must outlive it.
    static int argc = 1;
    static char name[] = "screenshot";
    static char* argv[] = {name, nullptr};
    {
        // The inner scope destroys this application before the link is reset and the server's end
        // is awaited.
        QGuiApplication screenshotter(argc, argv);
        const QImage screen = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
        const QString shots = QString::fromUtf8(rw_test_paths::binaryDir()) + "/corvant-screenshots";
        QDir().mkpath(shots);
        EXPECT_TRUE(screen.save(shots + "/report-viewer.png"));
        EXPECT_GT(distinctColours(screen), 3) << "the screen shows no window";
    }

    link.reset(); // sends the exit item
    // Signal 0 delivers nothing and only asks whether the process exists; ESRCH means it is gone.
    // A child that has ended but was not yet waited for still counts as existing.
    ASSERT_TRUE(waitFor([&] { return ::kill(server, 0) != 0 && errno == ESRCH; }, std::chrono::seconds(60)));
    // Read again only after the server has ended, so that the line about the exit item is in it.
    const std::string log = readWholeFile(logPath);
    EXPECT_NE(log.find("blocked: file:///etc/hostname"), std::string::npos) << log;
    EXPECT_NE(log.find("showAmbiguityHelper"), std::string::npos) << log;
    EXPECT_NE(log.find("exitServer"), std::string::npos) << log;
}

} // namespace
