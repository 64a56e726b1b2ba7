// The bridge library's own link drives CorvantServer: the library launches the real program,
// accepts its connection and writes every kind of item with its real writer; the server's log
// shows each item performed in order, and the library's exit item ends the server.
#include "BridgeGateWay/BridgeItems.h"
#include "BridgeGateWay/Session.h"
#include "Model/Contig.h"
#include "UI/Application/tests/process/ServerEnvironment.h"
#include "UI/Cluster/tests/LocalListener.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

namespace {

// The server's log file: the bridge starts it with its standard error on /dev/null.
class ServerLogFile {
public:
    ServerLogFile()
    {
        char pattern[] = "/tmp/corvant-e2e-XXXXXX";
        ::close(::mkstemp(pattern));
        path = pattern;
        ::setenv("CORVANT_LOG", path.c_str(), 1);
    }
    ~ServerLogFile()
    {
        ::unsetenv("CORVANT_LOG");
        ::unlink(path.c_str());
    }
    std::string text() const { return readWholeFile(path); }

private:
    std::string path;
};

bool processEnded(pid_t process, std::chrono::seconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
        if (::kill(process, 0) != 0 && errno == ESRCH)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

TEST(BridgeEndToEndTest, EveryItemKindFromTheBridgeLibrary)
{
    // The bridge passes this process's environment on to the server it starts.
    const ScopedEnvironment environment(serverEnvironment(true));
    const std::string program = RW_CORVANT_SERVER;
    const std::string folder = program.substr(0, program.rfind('/'));
    const std::string name = program.substr(program.rfind('/') + 1);

    ServerLogFile log;
    pid_t server = -1;
    std::unique_ptr<CommunicationProcess> started;
    try {
        started = std::make_unique<CommunicationProcess>(
            folder, name, "127.0.0.1", PortInterval(HXUtilities::Intervals::Interval::makeInclusive(47300, 47340)));
    } catch (const std::exception& error) {
        FAIL() << "the bridge could not start the server: " << error.what() << "\n" << log.text();
    }
    {
        const std::unique_ptr<CommunicationProcess> owned = std::move(started);
        CommunicationProcess& link = *owned;
        server = link.companionProcessId();
        link.send(OpenAmbiguityHelperBridgeItem());
        for (int tool = 0; tool <= 7; ++tool)
            link.send(AdvancedOptionsEditorBridgeItem(ServiceType(tool)));
        link.send(ExternalDataBrowserBridgeItem("/tmp/runs"));
        link.send(ExternalDataBrowserAsCompanionBridgeItem("/tmp/companion runs", 0));
        link.send(FastQcResultsViewerBridgeItem(false, {"/tmp/one_fastqc.html", "/tmp/two_fastqc.html"}));
        auto contig = std::make_unique<HXModel::Contig>();
        contig->setName("Bridged contig", true);
        link.send(ContigTrimEndsBridgeItem(contig));
        link.send(ContigInsertBridgeItem());
    } // the link sends the exit item as it goes
    ASSERT_TRUE(processEnded(server, std::chrono::seconds(60)));

    const std::string text = log.text();
    std::size_t from = 0;
    for (const std::string line :
         {"showAmbiguityHelper", "openAdvancedOptionsEditor: BWA-MEM", "openAdvancedOptionsEditor: Cuffdiff",
          "openAdvancedOptionsEditor: Cufflinks", "openAdvancedOptionsEditor: Cuffquant",
          "openAdvancedOptionsEditor: Cuffnorm", "openAdvancedOptionsEditor: GSNAP",
          "openAdvancedOptionsEditor: Velvet", "browseExternalData: \"/tmp/runs\"",
          "browseExternalDataAsCompanion: waiting 0 ms", "openFastQcResultsViewer: \"/tmp/one_fastqc.html\"",
          "openFastQcResultsViewer: \"/tmp/two_fastqc.html\"", "insertContig: \"Bridged contig\"",
          "No project to insert into", "refused an empty contig", "exitServer"}) {
        const std::size_t at = text.find(line, from);
        ASSERT_NE(at, std::string::npos) << "missing or out of order: " << line << "\n" << text;
        from = at + line.size();
    }
    EXPECT_EQ(text.find("openAdvancedOptionsEditor", text.find("Velvet")), std::string::npos)
        << "tool 7 opens nothing";
}

} // namespace
