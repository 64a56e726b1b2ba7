// Fixtures for the controls and panes: a fresh platform with the application's resources, a
// 400 x 300 window at (100, 100) whose view tree starts at a window root, presses routed down
// that tree with their release taken from the queue, and a scratch resource file for templates
// a test makes itself.
#pragma once

#include "Main/Framework/tests/WindowRoot.h"
#include "Platform/DateTimeUtils.h"
#include "Platform/Events.h"
#include "Platform/Files.h"
#include "Platform/MacMemory.h"
#include "Platform/PascalStrings.h"
#include "Platform/PlatformReset.h"
#include "Platform/Resources.h"
#include "Platform/UI/Canvas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

// A Pascal string made from text, for the calls that take one.
class PString {
public:
    explicit PString(const std::string& text) { StringToPascal(text, bytes_); }
    operator const unsigned char*() const { return bytes_; }

private:
    Str255 bytes_;
};

// Every window the platform has, shown or not: dialogs must leave none behind.
inline int CountWindows()
{
    int count = 0;
    for (WindowPtr w = GetWindowList(); w; w = GetNextWindow(w))
        ++count;
    return count;
}

// The supervisor of the panes under test: notes the commands that reach it.
class CommandRecorder : public CBureaucrat {
public:
    void HandleCommand(long command) override { commands.push_back(command); }
    std::vector<long> commands;
};

class HeadlessWindowTest : public testing::Test {
protected:
    static constexpr SInt16 kWindowTop = 100, kWindowLeft = 100;

    void SetUp() override
    {
        Platform::ResetPlatformForTests();
        Platform::UseVirtualClock();
        Platform::SetScreenCanvas(&screen);
        ASSERT_NE(Platform::OpenApplicationResources(std::string(RW_BINARY_DIR) + "/Resources/Readweaver.rwres"), 0);
        Rect bounds{kWindowTop, kWindowLeft, 400, 500};
        window = NewWindow(nullptr, &bounds, reinterpret_cast<const unsigned char*>("\x01W"), true, documentProc,
                           kFirstWindowOfClass, false, 0);
        root = std::make_unique<WindowRoot>(window);
        SetPort(GetWindowPort(window));
        screen.clear();
    }
    void TearDown() override
    {
        root.reset();
        DisposeWindow(window);
        Platform::SetScreenCanvas(nullptr);
        Platform::ResetPlatformForTests();
    }

    static Point Global(Point windowPoint)
    {
        return Point{SInt16(windowPoint.v + kWindowTop), SInt16(windowPoint.h + kWindowLeft)};
    }
    static void Post(EventKind kind, Point global)
    {
        EventRecord event{};
        event.what = kind;
        event.where = global;
        ASSERT_EQ(Platform::PostEventRecord(event), noErr);
    }
    // A press at a window point, released at a global point.
    void ClickAt(Point windowPoint, Point releaseGlobal)
    {
        Post(mouseUp, releaseGlobal);
        EventRecord event{};
        event.what = mouseDown;
        event.where = windowPoint;
        root->DispatchClick(&event);
    }
    // Pressed and released at the same place.
    void ClickAt(Point windowPoint) { ClickAt(windowPoint, Global(windowPoint)); }

    // The texts drawn in the window, in order.
    std::vector<std::string> WindowTexts() const
    {
        std::vector<std::string> texts;
        for (const auto& op : screen.ops)
            if (op.kind == Platform::DrawKind::Text && op.port == GetWindowPort(window))
                texts.push_back(op.text);
        return texts;
    }
    bool Shown(const std::string& text) const
    {
        const std::vector<std::string> texts = screen.texts();
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }

    Platform::RecordingCanvas screen;
    WindowPtr window = nullptr;
    std::unique_ptr<WindowRoot> root;
};

// A resource file of the test's own, current while it lives.
class ScratchResourceFile {
public:
    ScratchResourceFile()
    {
        char name[] = "/tmp/rw-resources-XXXXXX";
        if (mkdtemp(name))
            folder_ = name;
        FSSpec spec;
        FSSpecFromPOSIXPath(folder_ + "/Resources", &spec);
        FSpCreateResFile(&spec, 0, FOUR_CHAR_CODE("rsrc"), smSystemScript);
        file_ = FSpOpenResFile(&spec, fsRdWrPerm);
    }
    ~ScratchResourceFile()
    {
        CloseResFile(file_);
        std::filesystem::remove_all(folder_);
    }
    ScratchResourceFile(const ScratchResourceFile&) = delete;
    ScratchResourceFile& operator=(const ScratchResourceFile&) = delete;

    void Add(ResType type, SInt16 id, const std::vector<unsigned char>& bytes)
    {
        Handle h = nullptr;
        ASSERT_EQ(PtrToHand(bytes.data(), &h, long(bytes.size())), noErr);
        AddResource(h, type, id, nullptr);
        ASSERT_EQ(ResError(), noErr);
    }
    // A 'STR#' list of the entries.
    void AddStringList(SInt16 id, const std::vector<std::string>& entries)
    {
        std::vector<unsigned char> bytes{UInt8(entries.size() >> 8), UInt8(entries.size() & 0xFF)};
        for (const std::string& entry : entries) {
            bytes.push_back(UInt8(entry.size()));
            bytes.insert(bytes.end(), entry.begin(), entry.end());
        }
        Add(FOUR_CHAR_CODE("STR#"), id, bytes);
    }
    ResFileRefNum File() const { return file_; }
    const std::string& Folder() const { return folder_; }

private:
    std::string folder_;
    ResFileRefNum file_ = 0;
};
