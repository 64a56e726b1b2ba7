// What the roads through the item windows share: opening the sample project's bases table and a
// real trace's sequence window as a person does, the top rows of a window's content as the X
// server shows them (to judge a tool strip folding and coming back), and whole-screen pictures of
// the X server's own pixels for a person to look at.
#pragma once

#include "Main/App/tests/ReadweaverProcessFixture.h"

#include "Platform/Screen/tests/ScreenPixels.h"

#include <cstdlib>

namespace ReadweaverProcessTesting {

class ReadweaverWindowRoad : public ReadweaverToolProcess {
protected:
    static constexpr const char* kTopSequenceTable = "Compare Bases to Top Sequence";

    // The X server's pixels of the whole screen, kept in the folder RW_KEEP_ROOTSHOTS names, when
    // it names one.
    void rootShot(const std::string& name)
    {
        const char* keep = std::getenv("RW_KEEP_ROOTSHOTS");
        const char* binaries = std::getenv("RW_BINARY_DIR");
        if (!keep || !*keep || !binaries)
            return;
        int status = -1;
        (void)run({(fs::path(binaries) / "tools" / "rwrootshot").string(), (fs::path(keep) / name).string()}, &status);
        EXPECT_EQ(status, 0) << name;
    }

    // The sample project opened with its scripting socket, its contig's row clicked and Assemble >
    // Compare Bases to Top Sequence chosen (the menu's third item from the bottom); the project's
    // window in `project`, the table's window answered (empty when it did not come).
    std::string openTopSequenceTable(const std::string& shotName, std::string* project)
    {
        runtime_ = privateRuntime();
        launch({"XDG_RUNTIME_DIR=" + runtime_.string(), "RW_SCREENSHOT=" + screenshotPath(shotName).string()});
        *project = projectWindow();
        if (project->empty())
            return {};
        for (int tries = 0; tries < 100 && !fs::exists(runtime_ / "Readweaver.sock"); ++tries)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        return topSequenceTableFrom(*project);
    }

    // Biopython's real trace `traceName` imported into a new project over the socket and its
    // sequence window opened with a double click on its row, in front; the read's name, empty when
    // the traces are not installed.
    std::string openRealTraceRead(const std::string& traceName, const std::string& shotName, std::string* editor)
    {
        const fs::path trace = realTrace(traceName);
        if (trace.empty())
            return {};
        launchForTools(shotName);
        EXPECT_EQ(client({"open", trace.string()}), "");
        EXPECT_EQ(eventually({"count", "fragments"}, "1"), "1") << readFile(log_);
        const std::string name = client({"get", "name", "fragment", "1"});
        if (name.empty())
            return {};
        xdotool({"windowactivate", "--sync", window_});
        clickFirstRow(log_, "Untitled Project", 2);
        EXPECT_TRUE(waitForText(log_, "shown \"" + name + "\"")) << readFile(log_);
        *editor = windowNamed(name);
        xdotool({"windowactivate", "--sync", *editor});
        return name;
    }

    // The top `rows` rows of the content of the window titled `title`, under its own menu bar, as
    // the screen shows them; `width` their width. Empty when the window is not on the screen.
    std::vector<unsigned long> topRows(const std::string& title, int rows, int* width)
    {
        ScreenPixels::XScreen screen;
        ScreenPixels::Area window;
        if (!screen.open() || !screen.place(screen.find(title), &window))
            return {};
        const auto [x, y] = contentPoint(log_, title, 0, 0);
        const ScreenPixels::Area area{x, y, window.x + window.width - x, rows};
        *width = area.width;
        return screen.pixels(area);
    }
    // How many pixels of rows [from, from + rows) now differ from rows [was, was + rows) before.
    static std::size_t changedPixels(const std::vector<unsigned long>& now, int from, const std::vector<unsigned long>& before, int was,
                                     int rows, int width)
    {
        std::size_t count = 0;
        for (int y = 0; y < rows; ++y)
            for (int x = 0; x < width; ++x)
                count += now[std::size_t((from + y) * width + x)] != before[std::size_t((was + y) * width + x)];
        return count;
    }
    // Whether rows [from, from + rows) now show what rows [was, was + rows) showed before, but for a
    // few pixels (a caret).
    static bool sameRows(const std::vector<unsigned long>& now, int from, const std::vector<unsigned long>& before, int was, int rows,
                         int width)
    {
        return now.size() == before.size() && changedPixels(now, from, before, was, rows, width) <= std::size_t(rows * width / 100);
    }
};

} // namespace ReadweaverProcessTesting
