// One QApplication for the result view tests, on the X server that scripts/with-xvfb.sh starts, with
// its settings in a folder of its own. WebEngine refuses to start its sandbox as root, as the test
// machines run; the tests then run it without.
#include "../../Sessions/tests/TemporaryFolder.h"
#include "UI_Common/LeakSuppressions.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

class ResultViewsEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        if (geteuid() == 0)
            qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
        qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(settingsFolder.path()));
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
        QCoreApplication::setOrganizationName("Brindle Works Tests");
        QCoreApplication::setApplicationName("RW Zerodivovav Result View Tests");
        static int argc = 1;
        static char name[] = "DeroraraduvResultViewsTests";
        static char* argv[] = { name, nullptr };
        application = new QApplication(argc, argv);
        QApplication::setQuitOnLastWindowClosed(false);
    }
    void TearDown() override
    {
        delete application;
        application = nullptr;
    }

private:
    TemporaryFolder settingsFolder;
    QApplication* application = nullptr;
};

[[maybe_unused]] auto* const environment = ::testing::AddGlobalTestEnvironment(new ResultViewsEnvironment);

} // namespace
