// The Contig preference page's fragment order as a person chooses it: "By name" clicked, then "By
// length"; the X server then shows only "By length" chosen (a radio button chosen before used to
// stay drawn as chosen until the page was drawn again), and the preference file keeps the order.
#include "Main/App/tests/ReadweaverProcessFixture.h"

#include "Platform/Screen/tests/ScreenPixels.h"

namespace {

using namespace ReadweaverProcessTesting;
using namespace std::chrono_literals;

class ReadweaverContigPreferences : public ReadweaverPreferencesRoad {
protected:
    // The category list's rows are 18 high from its top; the Contig row is the 13th (headings
    // counted); the page's items stand in the page area right of the list.
    static constexpr int kListTop = 11, kRowHeight = 18, kContigRow = 12, kPageLeft = 180, kPageTop = 10;
    // The radio buttons' circles: 24 pixels in, rows 20 apart from 32 (By name is the third, By
    // length the fifth).
    static constexpr int kRadioCircleH = 24 + 7, kByNameV = 72 + 9, kByLengthV = 112 + 9;
    static constexpr std::size_t kContigFragmentOrder = 1990; // 8-bit
    static constexpr int kByLengthOrder = 5;

    // The dark pixels that the X server shows in a small square round a point of the Preferences
    // window's content.
    int darkAround(int h, int v)
    {
        const auto [x, y] = contentPoint(log_, "Preferences", h, v);
        Display* display = XOpenDisplay(nullptr);
        if (!display)
            return -1;
        XImage* image = XGetImage(display, DefaultRootWindow(display), x - 3, y - 3, 7, 7, AllPlanes, ZPixmap);
        int dark = 0;
        if (image) {
            for (int row = 0; row < 7; ++row)
                for (int column = 0; column < 7; ++column) {
                    const unsigned long pixel = image->f.get_pixel(image, column, row);
                    dark += ((pixel >> 16) & 0xFF) + ((pixel >> 8) & 0xFF) + (pixel & 0xFF) < 3 * 110;
                }
            image->f.destroy_image(image);
        }
        XCloseDisplay(display);
        return dark;
    }
};

TEST_F(ReadweaverContigPreferences, OnlyTheLastChosenFragmentOrderShowsChosen)
{
    launch({"RW_SCREENSHOT=" + screenshotPath("contig-order").string()});
    const std::string window = projectWindow();
    ASSERT_FALSE(window.empty()) << readFile(log_);
    ASSERT_TRUE(openPreferencesAt(window, kListTop + kContigRow * kRowHeight + kRowHeight / 2)) << readFile(log_);
    // Each button's drawing once the program has handled the click and the X server's pixels have
    // held for half a second.
    const auto settledDarkAround = [&](int h, int v) { return settledMeasure([&] { return darkAround(h, v); }); };
    ASSERT_TRUE(clickAndWait("Preferences", kPageLeft + kRadioCircleH, kPageTop + kByNameV));
    const int nameChosen = settledDarkAround(kPageLeft + kRadioCircleH, kPageTop + kByNameV);
    ASSERT_TRUE(clickAndWait("Preferences", kPageLeft + kRadioCircleH, kPageTop + kByLengthV));
    screenshot("contig-order-1.png");
    const int nameAfter = settledDarkAround(kPageLeft + kRadioCircleH, kPageTop + kByNameV);
    const int lengthAfter = settledDarkAround(kPageLeft + kRadioCircleH, kPageTop + kByLengthV);
    EXPECT_GT(nameChosen, nameAfter) << "By name no longer drawn as chosen";
    EXPECT_GT(lengthAfter, nameAfter) << "By length drawn as chosen";
    clickAt("Preferences", 550, 395);
    ASSERT_TRUE(windowGone("Preferences")) << readFile(log_);
    xdotool({"windowactivate", "--sync", window});
    xdotool({"key", "--clearmodifiers", "ctrl+q"});
    expectCleanExit();
    std::string bytes;
    bytes = readFile(preferenceFile());
    ASSERT_GT(bytes.size(), kContigFragmentOrder);
    EXPECT_EQ(static_cast<unsigned char>(bytes[kContigFragmentOrder]), kByLengthOrder);
}

} // namespace
