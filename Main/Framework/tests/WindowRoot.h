// A view tree's top for tests and benchmarks that need panes in a platform window without the
// desktop and directors: the whole content of the window, origin (0, 0), visible and active.
#pragma once

#include "Main/Framework/CView.h"
#include "Main/Framework/FrameworkUtilities.h"
#include "Platform/UI/Quickdraw.h"
#include "Platform/UI/Windows.h"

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
