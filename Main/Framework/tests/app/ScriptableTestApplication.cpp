// A small scriptable program for the process tests: an application whose documents are plain
// windows, listening for Apple events on its scripting socket (in the user's runtime folder) and
// running until it is told to quit.
//
// Usage: ScriptableTestApplication <resource file>
#include "Main/Framework/CApplication.h"
#include "Main/Framework/CBartender.h"
#include "Main/Framework/CDesktop.h"
#include "Main/Framework/CDocument.h"
#include "Main/Framework/CWindow.h"
#include "Platform/PlatformReset.h"
#include "Platform/Resources.h"
#include "Platform/UI/AppleEventSocket.h"
#include "Platform/UI/Canvas.h"
#include "Platform/UI/Quickdraw.h"

#include <cstdio>
#include <string>

namespace {

class PlainDocument : public CDocument {
public:
    PlainDocument()
    {
        Rect bounds{80, 80, 280, 380};
        window_ = new CWindow(&bounds, false, documentProc, false, true, this);
        window_->SetTitleFromCString("Untitled");
        window_->Select();
    }
};

class ScriptableApplication : public CApplication {
public:
    void CreateDocument() override { new PlainDocument; }
    // No clipboard, as the main application's own has no window until it is shown: the script
    // counts the document windows, and the desktop counts hidden windows too.
    void MakeClipboard() override {}
    void PerformStartupAction() override
    {
        CApplication::PerformStartupAction();
        // Listening starts once start-up is over, so no event is flushed with the start-up's.
        std::string error;
        std::string path = Platform::DefaultAppleEventSocketPath("ScriptableTestApplication", &error);
        if (path.empty() || !Platform::StartAppleEventSocket(path, &error)) {
            std::fprintf(stderr, "ScriptableTestApplication: %s\n", error.c_str());
            running_ = false;
            failed = true;
        }
    }
    bool failed = false;
};

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: ScriptableTestApplication <resource file>\n");
        return 2;
    }
    if (Platform::OpenApplicationResources(argv[1]) == 0) {
        std::fprintf(stderr, "ScriptableTestApplication: cannot open %s\n", argv[1]);
        return 1;
    }
    Platform::RecordingCanvas screen;
    Platform::SetScreenCanvas(&screen);
    auto* app = new ScriptableApplication;
    app->SetNewDocumentAtStartup(false);
    app->Initialize();
    app->Run();
    bool failed = app->failed;
    Platform::StopAppleEventSocket();
    app->ShutDown();
    delete app;
    delete gDesktop;
    delete gBartender;
    gBartender = nullptr;
    Platform::SetScreenCanvas(nullptr);
    Platform::ResetPlatformForTests();
    return failed ? 1 : 0;
}
