// One QApplication on the X server that scripts/with-xvfb.sh starts, with openbox as its window
// manager, so dialogs are really activated and keyboard focus lands where a user would see it.
// Failed HXASSERTs are recorded (RecordingAssertReporter) instead of thrown.
#pragma once

#include "UI_Common/LeakSuppressions.h"
#include "UI_Common/tests/QtTestApplication.h"

#include <QApplication>
#include <QByteArray>
#include <QDeadlineTimer>
#include <QProcess>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

class WindowManagerEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        // Widgets need no OpenGL; the GL driver would otherwise be loaded for the first window and
        // keep an allocation that the leak checker reports.
        qputenv("QT_XCB_GL_INTEGRATION", "none");
        static int argc = 1;
        static char name[] = "tests";
        static char* argv[] = {name, nullptr};
        application = std::make_unique<QApplication>(argc, argv);
        windowManager.setProcessChannelMode(QProcess::MergedChannels);
        windowManager.start(QStringLiteral("/usr/bin/openbox"), {QStringLiteral("--sm-disable")});
        ASSERT_TRUE(windowManager.waitForStarted(10000)) << "openbox is needed (scripts/install-deps.sh)";
        RecordingAssertReporter::install();
        // Windows are made once openbox has taken the screen (it names its process on the root
        // window then): made before, they are left unmanaged and never get the activation. Half a
        // second's sleep was no such sign on a busy machine.
        const QByteArray mine = "_OPENBOX_PID(CARDINAL) = " + QByteArray::number(windowManager.processId()) + "\n";
        QByteArray answer;
        for (QDeadlineTimer deadline(30000); !answer.startsWith(mine);) {
            ASSERT_FALSE(deadline.hasExpired() || windowManager.state() != QProcess::Running)
                << "openbox did not take the screen within 30 s; the root window: " << answer.toStdString()
                << "openbox said: " << windowManager.readAll().toStdString();
            QProcess xprop;
            xprop.start(QStringLiteral("/usr/bin/xprop"), {QStringLiteral("-root"), QStringLiteral("_OPENBOX_PID")});
            answer = xprop.waitForFinished(5000) ? xprop.readAllStandardOutput() : QByteArray();
            if (!answer.startsWith(mine))
                QTest::qWait(50);
        }
    }
    void TearDown() override
    {
        windowManager.terminate();
        windowManager.waitForFinished(5000);
        QCoreApplication::sendPostedEvents(nullptr, 0);
        application.reset();
    }

private:
    std::unique_ptr<QApplication> application;
    QProcess windowManager;
};
