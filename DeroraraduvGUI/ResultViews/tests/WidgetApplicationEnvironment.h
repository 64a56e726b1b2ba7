// One QApplication for a widget test executable, with its settings in a folder of its own. The
// result panes hold web views, whose engine needs an X server's GL: ctest runs these executables
// under one (scripts/with-xvfb.sh); without a display they fall back to the offscreen platform. The
// engine's sandbox refuses to run as root, as the test machines do.
#pragma once

#include "../../Sessions/tests/TemporaryFolder.h"
#include "TestSupport/ModalDeadline.h"
#include "UI_Common/LeakSuppressions.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <unistd.h>

class WidgetApplicationEnvironment : public ::testing::Environment {
public:
    WidgetApplicationEnvironment(const char* applicationName, char* programName) : applicationName(applicationName)
    {
        arguments[0] = programName;
    }
    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        if (geteuid() == 0)
            qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
        qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(settingsFolder.path()));
        QCoreApplication::setOrganizationName("Brindle Works Tests");
        QCoreApplication::setApplicationName(applicationName);
        application = new QApplication(argumentCount, arguments);
        QApplication::setQuitOnLastWindowClosed(false);
        // No modal window outlives its test, whichever answerer missed it.
        RwTest::ModalWatchdog::install();
    }
    void TearDown() override
    {
        delete application;
        application = nullptr;
    }

private:
    const char* applicationName;
    int argumentCount = 1;
    char* arguments[2] = { nullptr, nullptr };
    TemporaryFolder settingsFolder;
    QApplication* application = nullptr;
};
