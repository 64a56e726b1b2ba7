// The enzyme dialog with Edit enzymes off, as the X server shows it: an enzyme clicked in the list
// shows its name and site in the inactive Name and Site fields, dimmed but there to read, not
// under solid grey boxes that leave the texts to edit mode alone; and the Site field keeps its
// whole frame with the top cut slider drawn just above it.
#include "Main/App/tests/ReadweaverProcessFixture.h"

#include "Platform/Screen/tests/ScreenPixels.h"

#include <algorithm>
#include <map>
#include <vector>

namespace {

using namespace ReadweaverProcessTesting;
using namespace std::chrono_literals;

// The inside of a field as the screen shows it: how many pixels have the commonest colour (the
// field's ground) and how many are darker than it by a clear step (the letters).
struct InactiveFieldInk {
    std::size_t ground = 0;
    std::size_t letters = 0;
};

// Of the rows of an area (width pixels each), the largest share of pixels darker than the area's
// commonest colour by a clear step: an unbroken frame line across the area gives 1.
double DarkestRowShareOf(const std::vector<unsigned long>& pixels, int width)
{
    std::map<unsigned long, std::size_t> counts;
    for (unsigned long pixel : pixels)
        ++counts[pixel & 0xFFFFFF];
    unsigned long ground = 0;
    std::size_t most = 0;
    for (const auto& [colour, count] : counts)
        if (count > most) {
            most = count;
            ground = colour;
        }
    const auto brightness = [](unsigned long c) { return int((c >> 16) & 0xFF) + int((c >> 8) & 0xFF) + int(c & 0xFF); };
    double best = 0;
    for (std::size_t row = 0; width > 0 && (row + 1) * std::size_t(width) <= pixels.size(); ++row) {
        int dark = 0;
        for (int x = 0; x < width; ++x)
            if (brightness(pixels[row * std::size_t(width) + std::size_t(x)]) + 3 * 30 < brightness(ground))
                ++dark;
        best = std::max(best, double(dark) / width);
    }
    return best;
}

InactiveFieldInk InactiveFieldInkOf(const std::vector<unsigned long>& pixels)
{
    std::map<unsigned long, std::size_t> counts;
    for (unsigned long pixel : pixels)
        ++counts[pixel & 0xFFFFFF];
    InactiveFieldInk ink;
    unsigned long ground = 0;
    for (const auto& [colour, count] : counts)
        if (count > ink.ground) {
            ink.ground = count;
            ground = colour;
        }
    const auto brightness = [](unsigned long c) { return int((c >> 16) & 0xFF) + int((c >> 8) & 0xFF) + int(c & 0xFF); };
    for (const auto& [colour, count] : counts)
        if (brightness(colour) + 3 * 40 < brightness(ground))
            ink.letters += count;
    return ink;
}

TEST_F(ReadweaverProcess, AnEnzymeChosenOutsideEditModeShowsItsNameAndSite)
{
    const fs::path runtime = privateRuntime();
    launch({"XDG_RUNTIME_DIR=" + runtime.string(), "RW_SCREENSHOT=" + screenshotPath("enzyme-fields").string()});
    const std::string window = projectWindow();
    ASSERT_FALSE(window.empty()) << readFile(log_);
    xdotool({"windowactivate", "--sync", window});
    ASSERT_NO_FATAL_FAILURE(chooseFromMenu("sample.rwp", "Project", "Select All Items"));
    const std::string title = "Restriction Enzymes";
    const std::string enzymes = dialogFromMenu(window, "Project", "Restriction Enzymes", title);
    ASSERT_FALSE(enzymes.empty()) << readFile(log_);

    // The list's first row, AarI; the Name field lies at (410, 120)-(595, 136), the Site field at
    // (410, 180)-(595, 202).
    clickAt(title, 60, 32 + 6);
    struct Field {
        const char* name;
        int top, bottom;
    };
    const Field fields[] = {{"Name", 120, 136}, {"Site", 180, 202}};
    ScreenPixels::XScreen screen;
    ASSERT_TRUE(screen.open());
    for (const Field& field : fields) {
        SCOPED_TRACE(field.name);
        const auto [x, y] = contentPoint(log_, title, 414, field.top + 3);
        const ScreenPixels::Area inside{x, y, 595 - 414 - 4, field.bottom - field.top - 6};
        InactiveFieldInk ink;
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        do {
            std::this_thread::sleep_for(300ms); // the look period of this ten-second wait for the drawing
            ink = InactiveFieldInkOf(screen.pixels(inside));
        } while (ink.letters < 20 && std::chrono::steady_clock::now() < deadline);
        EXPECT_GE(ink.letters, 20u) << "the entry's text shows in the inactive field";
        EXPECT_GT(ink.ground, ink.letters * 2) << "on the field's ground, not a box painted over it";
    }
    {
        // The band of rows just above the Site field, inside its left and right edges, where its
        // frame's top line runs and the top slider (whose thumb the chosen enzyme's cut puts over
        // the field) ends.
        SCOPED_TRACE("the Site field's frame under the top slider");
        const auto [x, y] = contentPoint(log_, title, 416, 180 - 5);
        const int width = 591 - 416;
        const double share = DarkestRowShareOf(screen.pixels(ScreenPixels::Area{x, y, width, 5}), width);
        EXPECT_GE(share, 0.95) << "the frame's top line runs the whole width of the field";
    }
    screenshot("enzyme-fields-1.png");

    xdotool({"key", "Escape"});
    ASSERT_TRUE(windowGone(title)) << readFile(log_);
    scriptClient(runtime, {"quit", "discard"});
    expectCleanExit();
}

} // namespace
