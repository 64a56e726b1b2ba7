// The primer hand-off dialog against a main application played by the test: it takes the primers
// (deletes the marker), refuses them (leaves a failed marker), goes away with its folder, or never
// answers.
#include "WidgetTestEnvironment.h"

#include "../../Sessions/tests/TemporaryFolder.h"
#include "DeroraraduvGUI/ResultViews/SendPrimersToReadweaver.h"

#include <boost/filesystem.hpp>
#include <gtest/gtest.h>

#include <cstdlib>

namespace {

namespace fs = boost::filesystem;

TEST(SendPrimers, ResultFollowsWhatTheMainApplicationDoes)
{
    TemporaryFolder temporary;
    const std::string savedTmp = std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "";
    ::setenv("TMPDIR", temporary.path().c_str(), 1);
    struct Case {
        const char* name;
        int limit;
        std::function<void(SendPrimersToReadweaver&)> peer;
        int result;
        bool filesLeft;
    };
    const Case cases[] = {
        { "taken", 20, [](SendPrimersToReadweaver& d) { fs::remove(d.exchange().doneMarker()); }, SendPrimersToReadweaver::Done, true },
        { "refused", 20,
            [](SendPrimersToReadweaver& d) {
                std::ofstream(d.exchange().failedMarker().string()).close();
                fs::remove(d.exchange().doneMarker());
            },
            SendPrimersToReadweaver::Failed, true },
        // The main application's document closed while the wait runs: its monitor takes the whole
        // folder with it, which the writer cannot tell from a delivery.
        { "folder removed with the monitor", 20,
            [](SendPrimersToReadweaver& d) { fs::remove_all(d.exchange().dataFile().parent_path()); },
            SendPrimersToReadweaver::Done, false },
        { "no answer in time", 1, [](SendPrimersToReadweaver&) {}, SendPrimersToReadweaver::TimedOut, false },
        { "cancelled", 20, [](SendPrimersToReadweaver& d) { d.reject(); }, SendPrimersToReadweaver::Cancelled, false },
    };
    for (const auto& c : cases) {
        SendPrimersToReadweaver dialog(c.limit, "Send Primers", "Sending primers to Readweaver...", { { "P1_F", "ACGT" } }, 56840);
        ASSERT_TRUE(dialog.exchange().wasWritten()) << c.name;
        QTimer::singleShot(300, [&] { c.peer(dialog); });
        EXPECT_EQ(dialog.exec(), c.result) << c.name;
        EXPECT_EQ(fs::exists(dialog.exchange().dataFile()), c.filesLeft) << c.name;
        EXPECT_FALSE(fs::exists(dialog.exchange().doneMarker())) << c.name;
    }
    if (savedTmp.empty())
        ::unsetenv("TMPDIR");
    else
        ::setenv("TMPDIR", savedTmp.c_str(), 1);
}

} // namespace
