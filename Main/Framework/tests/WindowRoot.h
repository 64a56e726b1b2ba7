// Test scaffolding: the top of a view tree (the whole content of a platform window, origin
// (0, 0)), a headless screen with one such window, and a running application.
#pragma once

#include "Main/Framework/CApplication.h"
#include "Main/Framework/CBartender.h"
#include "Main/Framework/CDesktop.h"
#include "Main/Framework/CView.h"
#include "Main/Framework/FrameworkUtilities.h"
#include "Platform/DateTimeUtils.h"
#include "Platform/PlatformReset.h"
#include "Platform/Resources.h"
#include "Platform/UI/Canvas.h"
#include "Platform/UI/Quickdraw.h"
#include "Platform/UI/Windows.h"

#include <string>
#include <vector>

class WindowRoot : public CView {
public:
    explicit WindowRoot(WindowPtr window)
    {
        port_ = GetWindowPort(window);
        visible_ = true;
        active_ = true;
    }
    void GetFrame(LongRect* frame) override { QDRectToLongRect(&port_->portRect, frame); }
    void GetAperture(LongRect* aperture) override { GetFrame(aperture); }
    void Prepare() override
    {
        CView::Prepare();
        SetPort(port_);
        SetOrigin(0, 0);
    }
};

// The screen records what is drawn; the window's content (global (100, 100) to (400, 500)) is
// the root of the views under test.
struct WindowedScreen {
    void openScreen()
    {
        Platform::ResetPlatformForTests();
        Platform::UseVirtualClock();
        Platform::SetScreenCanvas(&screen);
        Rect bounds{100, 100, 400, 500};
        window = NewWindow(nullptr, &bounds, reinterpret_cast<const unsigned char*>("\x01W"), true, documentProc, kFirstWindowOfClass, false, 0);
        root = new WindowRoot(window);
        gTarget = nullptr;
        gLastViewHit = nullptr;
        gClickCount = 0;
    }
    void closeScreen()
    {
        delete root;
        root = nullptr;
        gTarget = nullptr;
        gLastViewHit = nullptr;
        Platform::SetScreenCanvas(nullptr);
        Platform::ResetPlatformForTests();
    }

    Platform::RecordingCanvas screen;
    WindowPtr window = nullptr;
    WindowRoot* root = nullptr;
};

// An application with its desktop, menu bar and the application's resources.
struct RunningApplication {
    bool startApplication()
    {
        Platform::ResetPlatformForTests();
        Platform::UseVirtualClock();
        if (Platform::OpenApplicationResources(std::string(RW_BINARY_DIR) + "/Resources/Readweaver.rwres") == 0)
            return false;
        Platform::SetScreenCanvas(&screen);
        app = new CApplication;
        app->Initialize();
        return true;
    }
    void stopApplication()
    {
        app->ShutDown();
        delete app;
        app = nullptr;
        delete gDesktop;
        delete gBartender;
        gBartender = nullptr;
        Platform::SetScreenCanvas(nullptr);
        Platform::ResetPlatformForTests();
    }

    // The texts a printed page shows inside the page, played back into a port of their own.
    std::vector<std::string> textsOf(PicHandle page)
    {
        GrafPtr saved;
        GetPort(&saved);
        GrafPort port;
        OpenPort(&port);
        port.canvas = &screen;
        Rect frame = (**page).picFrame;
        PortSize(frame.right, frame.bottom);
        RectRgn(port.visRgn, &frame);
        ClipRect(&frame);
        screen.clear();
        DrawPicture(page, &frame);
        ClosePort(&port);
        SetPort(saved);
        return screen.texts();
    }

    Platform::RecordingCanvas screen;
    CApplication* app = nullptr;
};
