// Showing reports in the viewer: the decisions of ShowReportInViewer (launch once, bring a running
// viewer to the front, relaunch after the user quit it, one retry and then one alert), and the
// quit event sent only to a viewer this application launched. The process calls are replaced by a
// recording double here; the viewer as a real process is tested in GlancerLaunchTest.
#include "Main/Reports/ReportViewer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Scenario {
    const char* name;
    ProcessSerialNumber viewerBefore;
    bool viewerRunning;            // SetFrontProcess succeeds
    std::vector<bool> sendResults; // one per send, in order
    std::vector<std::string> calls;
    int alerts;
};

std::ostream& operator<<(std::ostream& out, const Scenario& s) { return out << s.name; }

class ShowDecisions : public testing::TestWithParam<Scenario> {
protected:
    void TearDown() override
    {
        SetReportViewerCalls({});
        ReportViewerProcess() = ProcessSerialNumber{0, 0};
    }
};

TEST_P(ShowDecisions, LaunchSendRetryAndAlertAsNeeded)
{
    const Scenario& s = GetParam();
    ReportViewerProcess() = s.viewerBefore;
    std::vector<std::string> calls;
    std::size_t sends = 0;
    int alerts = 0;
    ReportViewerCalls fake;
    fake.launch = [&] {
        calls.push_back("launch");
        ReportViewerProcess() = ProcessSerialNumber{0, 4242};
        return OSErr(noErr);
    };
    fake.setFront = [&](const ProcessSerialNumber&) {
        calls.push_back("front");
        return s.viewerRunning ? OSErr(noErr) : OSErr(-600);
    };
    fake.send = [&](const Path& path) {
        calls.push_back("send " + path.utf8());
        return sends < s.sendResults.size() ? bool(s.sendResults[sends++]) : true;
    };
    fake.alert = [&](const std::string& text) {
        EXPECT_EQ(text, "Unable to display Glancer");
        ++alerts;
    };
    SetReportViewerCalls(fake);
    ShowReportInViewer("/tmp/R.xml");
    EXPECT_EQ(calls, s.calls);
    EXPECT_EQ(alerts, s.alerts);
}

INSTANTIATE_TEST_SUITE_P(
    ReportViewer, ShowDecisions,
    testing::Values(
        Scenario{"FirstReportLaunchesOnce", {0, 0}, false, {true}, {"launch", "send /tmp/R.xml"}, 0},
        Scenario{"RunningViewerIsBroughtToFront", {0, 77}, true, {true}, {"front", "send /tmp/R.xml"}, 0},
        Scenario{"QuitViewerIsLaunchedAgain", {0, 77}, false, {true}, {"front", "launch", "send /tmp/R.xml"}, 0},
        Scenario{"FailedSendLaunchesAndRetriesOnce", {0, 77}, true, {false, true},
                 {"front", "send /tmp/R.xml", "launch", "send /tmp/R.xml"}, 0},
        Scenario{"TwoFailedSendsGiveOneAlert", {0, 0}, false, {false, false},
                 {"launch", "send /tmp/R.xml", "launch", "send /tmp/R.xml"}, 1}),
    [](const testing::TestParamInfo<Scenario>& info) { return std::string(info.param.name); });

TEST(ReportViewerQuit, SentOnlyWhenAViewerWasLaunched)
{
    ReportViewerProcess() = ProcessSerialNumber{0, 0};
    EXPECT_EQ(quitReportViewer(), 0) << "nothing launched, nothing sent";
    EXPECT_EQ(ReportViewerExecutablePath(), PlugInsFolderPath() / "Glancer" / "Glancer");
}

TEST(ReportViewerSend, AMissingReportRaisesThePathError)
{
    ReportViewerProcess() = ProcessSerialNumber{0, 4242};
    try {
        (void)sendOpenReportEvent("/nonexistent/folder/Report.xml");
        ADD_FAILURE() << "no exception";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "Path::operator FSRef() failed");
    }
    ReportViewerProcess() = ProcessSerialNumber{0, 0};
}

} // namespace
