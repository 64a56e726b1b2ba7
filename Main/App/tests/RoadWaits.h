// Waits the window-driving roads share beside the fixture's: on a menu following the keys pressed
// in it, on a pop-up menu running its own loop, and on a file the program writes being whole. Each
// has a deadline and fails the case saying what it waited for.
#pragma once

#include "Main/App/tests/ReadweaverProcessFixture.h"
#include "Platform/Screen/tests/ScreenPixels.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

namespace ReadweaverProcessTesting {

// Whether a whole line of the screen trace after `mark` begins "menu \"" and ends "\" open".
inline bool menuOpenLineAfter(const std::string& text, std::size_t mark)
{
    const std::string begins = "screen: menu \"", ends = "\" open";
    for (std::size_t at = text.find(begins, mark); at != std::string::npos; at = text.find(begins, at + 1)) {
        const std::size_t end = text.find('\n', at);
        if (end == std::string::npos)
            return false;  // the line is still being written
        if ((at == 0 || text[at - 1] == '\n') && end - at >= begins.size() + ends.size()
            && text.compare(end - ends.size(), ends.size(), ends) == 0)
            return true;
    }
    return false;
}

// Whether a pop-up menu that a click after `mark` opened says, within ten seconds, that it runs
// its own loop (keys sent before then reach the window under it).
inline bool popUpOpenAfter(const fs::path& log, std::size_t mark)
{
    using namespace std::chrono_literals;
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    do {
        if (menuOpenLineAfter(readFile(log), mark))
            return true;

        std::this_thread::sleep_for(ProcessDriver::kLookPeriod);
    } while (std::chrono::steady_clock::now() < deadline);
    return false;
}

// Whether the file the program writes is whole within ten seconds: not empty, and as long at two
// looks 100 ms apart.
inline bool fileWhole(const fs::path& file)
{
    using namespace std::chrono_literals;
    std::error_code ignored;
    std::uintmax_t was = std::uintmax_t(-1);
    for (const auto deadline = std::chrono::steady_clock::now() + 10s; std::chrono::steady_clock::now() < deadline;) {
        const std::uintmax_t size = fs::file_size(file, ignored);
        if (!ignored && size > 0 && size == was)
            return true;
        was = ignored ? std::uintmax_t(-1) : size;
        std::this_thread::sleep_for(100ms);
    }
    return false;
}

// Waits until `times` lines of the screen trace after `mark` begin with `begins` ("key down in
// \"Print Options\"", say): the window got that input. For the dialogs whose loop never sleeps
// while they are up (so never says it is idle after input), that is the most they show. Fails the
// case, naming the input, when they do not come within the limit.
inline bool inputArrived(const fs::path& log, std::size_t mark, const std::string& begins, int times = 1,
                         std::chrono::milliseconds limit = std::chrono::seconds(20))
{
    const std::string prefix = "screen: " + begins;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    std::string text;
    int seen = 0;
    while (std::chrono::steady_clock::now() < deadline) {
        text = readFile(log);
        seen = 0;
        for (std::size_t at = text.find(prefix, mark); at != std::string::npos && seen < times; at = text.find(prefix, at + 1))
            if ((at == 0 || text[at - 1] == '\n') && text.find('\n', at) != std::string::npos)
                ++seen;
        if (seen >= times)
            return true;
        std::this_thread::sleep_for(ProcessDriver::kLookPeriod);
    }
    ADD_FAILURE() << "waited " << std::chrono::duration_cast<std::chrono::seconds>(limit).count() << " s for " << times << " \"" << begins
                  << "\" lines, saw " << seen << "\n" << text.substr(std::min(mark, text.size()));
    return false;
}

// Waits until the X server shows the window `window` (xdotool's number) holding still: two looks
// a tenth of a second apart alike, within five seconds. For a companion that tells nothing but
// its pixels, whose keys are lost while it is still laying a window out.
inline bool windowHoldsStill(const std::string& window)
{
    using namespace std::chrono_literals;
    ScreenPixels::XScreen screen;
    ScreenPixels::Area area;
    if (window.empty() || !screen.open() || !screen.place(std::stoul(window), &area))
        return false;
    std::vector<unsigned long> was = screen.pixels(area);
    for (const auto deadline = std::chrono::steady_clock::now() + 5s; std::chrono::steady_clock::now() < deadline;) {
        std::this_thread::sleep_for(100ms);
        std::vector<unsigned long> now = screen.pixels(area);
        if (now == was)
            return true;
        was = std::move(now);
    }
    return false;
}

} // namespace ReadweaverProcessTesting
