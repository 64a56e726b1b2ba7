/*
 * Runs the bridge's browse request against a temporary folder of made-up runs and checks the
 * window that answers it. The first request builds the window and fills it from the runs found. A
 * second request, made after another run folder appears, has to reach the same window and rescan,
 * with its rows arriving through the event loop.
 */
#include "UI/Cluster/BridgedApplicationCluster.h"

#include "UI/Application/PathSettings.h"
#include "UI/Application/RwQActions.h"
#include "UI/Services/ExternalDataBrowser.h"
#include "UI_Common/tests/QtTestEnvironment.h"

#include <QDeadlineTimer>
#include <QSettings>

#include <QTemporaryDir>
#include <QTest>

#include <fstream>

namespace {

TEST(ExternalDataBrowserWindowTest, ABridgeRequestShowsTheFoldersRunsInOneWindow)
{
    QTemporaryDir home;
    QTemporaryDir store;
    ASSERT_TRUE(home.isValid() && store.isValid());
    // Has to come before the objects below, since QSettings applies a new path only to instances
    // created afterwards.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, store.path());
    QDir().mkpath(home.path() + "/BWA/first run");
    // The stream is a temporary, so the log is flushed and closed before the browser reads it.
    std::ofstream((home.path() + "/BWA/first run/BWA.log").toStdString()) << "aligned";
    RwQActions actions;
    PathSettings paths;
    BridgedApplicationCluster cluster {actions, paths};

    cluster.browseExternalData(home.path().toStdString());
    auto* window = dynamic_cast<ExternalDataBrowserMainWindow*>(cluster.externalDataBrowserWindow());
    ASSERT_TRUE(window);
    EXPECT_EQ(window->windowTitle(), "Readweaver External Data Browser");
    ExternalDataBrowser& browser = window->browser();
    ASSERT_EQ(browser.runFilter().rowCount(), 1);
    EXPECT_EQ(browser.logPane().toPlainText(), "aligned") << "the first run is selected and its log shown";

    QDir().mkpath(home.path() + "/Velvet/second run");
    cluster.browseExternalDataAsCompanion(home.path().toStdString(), 10);
    // The fresh scan's rows, once the event loop has brought them (ten seconds at most).
    for (QDeadlineTimer deadline(10000); browser.runFilter().rowCount() != 2 && !deadline.hasExpired();)
        QTest::qWait(20);
    EXPECT_EQ(cluster.externalDataBrowserWindow(), window) << "the open window is reused";
    EXPECT_EQ(browser.runFilter().rowCount(), 2) << "with a fresh scan";

    window->close();
    EXPECT_FALSE(cluster.externalDataBrowserWindow());
}

} // namespace
