// A person's look at a window under test: what it draws, written as a PNG file into the folder
// RW_SCREENSHOT_DIR names (nothing is written without it). The screen goes on recording meanwhile.
#pragma once

#include "Main/Framework/CWindow.h"
#include "Platform/UI/Canvas.h"
#include "Platform/UI/Windows.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

inline void WriteWindowPicture(Platform::Canvas& screen, CWindow& window, const std::string& fileName,
                               Rect area = Rect{0, 0, 800, 900})
{
    const char* where = std::getenv("RW_SCREENSHOT_DIR");
    if (!where)
        return;
    std::unique_ptr<Platform::Canvas> image = Platform::NewImageCanvas(area);
    Platform::TeeCanvas both(screen, *image);
    Platform::SetScreenCanvas(&both);
    window.Show();
    window.InvalidateRect(&GetWindowPort(window.GetMacWindow())->portRect);
    window.Update();
    Platform::SetScreenCanvas(&screen);
    EXPECT_TRUE(Platform::WriteCanvasPNG(*image, std::string(where) + "/" + fileName));
}
