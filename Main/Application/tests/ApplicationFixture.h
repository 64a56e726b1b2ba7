// The application as the project window's tests need it: the program's resources, a recording
// screen, an application object made and registered, the responder's script and a folder of the
// test's own; taken down in the order the framework needs (the project closed while the
// application still stands, the desktop and the menu bar last).
#pragma once

#include "Main/Application/CGelApp.h"
#include "Main/Application/CProjectGelsDoc.h"
#include "Main/Application/ProjectFiles.h"
#include "Main/Framework/CBartender.h"
#include "Main/Framework/CDesktop.h"
#include "Main/UIExtensions/MenuBarAndGroups.h"
#include "Platform/DateTimeUtils.h"
#include "Platform/PlatformReset.h"
#include "Platform/Resources.h"
#include "Platform/UI/Canvas.h"
#include "Platform/UI/Responder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

namespace ApplicationTest {

// The responder answers exactly these questions from now on, and its log starts empty.
inline void Answer(const std::string& script)
{
    Platform::ResetResponder();
    Platform::SetResponderScript(script);
}

template <class App>
class ApplicationFixture : public testing::Test {
protected:
    // folderTag names the test's folder in the temporary folder (none when empty); answers is the
    // responder's script; clockStart the virtual clock's first tick.
    void StartApplication(const std::string& folderTag, const std::string& answers, UInt32 clockStart = 0)
    {
        Platform::ResetPlatformForTests();
        Platform::UseVirtualClock(clockStart);
        ASSERT_NE(Platform::OpenApplicationResources(std::string(RW_BINARY_DIR) + "/Resources/Readweaver.rwres"), 0);
        Platform::SetScreenCanvas(&screen);
        app = new App;
        app->Initialize();
        SetTheGelApp(app);
        Answer(answers);
        if (!folderTag.empty()) {
            folder = std::filesystem::temp_directory_path() / (folderTag + "-" + std::to_string(::getpid()));
            std::filesystem::remove_all(folder);
            std::filesystem::create_directories(folder);
        }
    }
    void StopApplication()
    {
        if (!app)
            return;
        if (CProjectGelsDoc* doc = TheProjectGelsDoc()) {
            doc->SetAskOnClose(false);
            (void)CloseProject(*app, true);
        }
        static_cast<CDirectorOwner*>(app)->CDirectorOwner::RequestClose(true);
        app->ShutDown();
        delete app;
        app = nullptr;
        delete gDesktop;
        gDesktop = nullptr;
        // The application's menu-bar manager has a keeper of its own, which must forget it too.
        if (gBartender && gBartender == gBetterBartender) {
            DisposeMenuBarManager();
        } else {
            delete gBartender;
            gBartender = nullptr;
        }
        Platform::SetScreenCanvas(nullptr);
        Platform::ResetPlatformForTests();
        if (!folder.empty())
            std::filesystem::remove_all(folder);
    }
    void TearDown() override { StopApplication(); }

    Platform::RecordingCanvas screen;
    App* app = nullptr;
    std::filesystem::path folder;
};

} // namespace ApplicationTest
