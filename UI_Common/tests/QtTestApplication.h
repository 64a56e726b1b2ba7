// One offscreen QApplication for a whole test executable, and a reporter that records failed
// assertions instead of throwing, so tests can check what was reported.
#pragma once

#include "UI_Common/LeakSuppressions.h"
#include "TestSupport/ModalDeadline.h"
#include "Utilities/Assert.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

class QtTestApplication : public ::testing::Environment {
public:
    void SetUp() override
    {
        // Every test file of an executable may add this environment; the first makes the application.
        if (QCoreApplication::instance())
            return;
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "tests";
        static char* argv[] = {name, nullptr};
        application = std::make_unique<QApplication>(argc, argv);
        // No modal window outlives its test, whichever answerer missed it.
        RwTest::ModalWatchdog::install();
    }
    void TearDown() override
    {
        // Windows let go from the event loop go while the application can still destroy them.
        if (application)
            QCoreApplication::sendPostedEvents(nullptr, 0);
        application.reset();
    }

private:
    std::unique_ptr<QApplication> application;
};

class RecordingAssertReporter : public HXUtilities::AssertFailureReporter {
public:
    static std::vector<std::string>& messages()
    {
        static std::vector<std::string> recorded;
        return recorded;
    }
    void assertFailure(const char* message, const char*, int) override { messages().push_back(message); }

    // Installs a fresh recorder; the process-wide reporter owns it.
    static void install()
    {
        messages().clear();
        HXUtilities::AssertFailureReporter::instance().setReporter(new RecordingAssertReporter);
    }
};
