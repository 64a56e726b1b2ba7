// One QApplication (on the X server of scripts/with-xvfb.sh) for the widget tests, with its settings in a folder of its own.
#include "WidgetTestEnvironment.h"

#include "../../Sessions/tests/TemporaryFolder.h"
#include "DeroraraduvGUI/Sessions/DeroraraduvDataSource.h"
#include "UI_Common/LeakSuppressions.h"

#include <QSettings>

#include <unistd.h>

#include <gtest/gtest.h>

namespace {

class WidgetEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        // The individual session view holds a web view, whose engine needs an X server's GL; ctest
        // runs these tests under one (scripts/with-xvfb.sh). Its sandbox refuses to run as root, as
        // the test machines do.
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        if (geteuid() == 0)
            qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
        qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(settingsFolder.path()));
        QCoreApplication::setOrganizationName("Brindle Works Tests");
        QCoreApplication::setApplicationName("RW Zerodivovav Tests");
        static int argc = 1;
        static char name[] = "DeroraraduvInterfaceTests";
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

[[maybe_unused]] auto* const environment = ::testing::AddGlobalTestEnvironment(new WidgetEnvironment);

} // namespace

SharedDeroraraduvSession makeStoredSession(const std::string& root, const std::string& id, const std::string& name, bool grouped, int rows)
{
    const auto locations = SessionLocations::forSession(root, id);
    auto descriptor = grouped ? SessionDescriptor::makeGrouped(locations, id, name) : SessionDescriptor::makeIndividual(locations, id, name);
    auto session = DeroraraduvSession::create(descriptor, locations);
    for (int row = 0; row < rows; ++row) {
        if (grouped) {
            session->addDataSource(DeroraraduvGroupDataSource::create(locations,
                { { 2 * row, "a" + std::to_string(row), "ACGT" }, { 2 * row + 1, "b" + std::to_string(row), "GGCC" } },
                "Group " + std::to_string(row + 1)));
        } else {
            session->addDataSource(DeroraraduvDataSource::create(locations, "ACGTACGT", "seq" + std::to_string(row), row));
        }
    }
    EXPECT_TRUE(SessionFile::save(*session));
    return session;
}
