// The contig editor's text view (its summary) takes the translation frames from the Display menu
// as the bases view does: Translation in Frame 1 chosen over it adds the translation lines under
// each block of bases, which the X server shows as more dark pixels in the view, and choosing it
// again takes them away. And Ctrl+comma over the text view with its ruler shown opens the
// Preferences at Format Ruler, which the preference file then remembers as the last page.
#include "Main/App/tests/ReadweaverProcessFixture.h"

#include "Platform/Screen/tests/ScreenPixels.h"

namespace {

using namespace ReadweaverProcessTesting;
using namespace std::chrono_literals;

class ReadweaverContigTextView : public ReadweaverContigRoad {
protected:
    // The dark pixels of the editor's content below its strip, as the X server shows them.
    int darkPixelsOfView()
    {
        ScreenPixels::XScreen screen;
        if (!screen.open())
            return -1;
        ScreenPixels::Area area;
        if (!screen.place(screen.find(kEditorTitle), &area))
            return -1;
        Display* display = XOpenDisplay(nullptr);
        if (!display)
            return -1;
        const int top = area.y + 60, height = area.height - 120;
        XImage* image = XGetImage(display, DefaultRootWindow(display), area.x, top, unsigned(area.width), unsigned(height),
                                  AllPlanes, ZPixmap);
        int dark = 0;
        if (image) {
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < area.width; ++x) {
                    const unsigned long pixel = image->f.get_pixel(image, x, y);
                    const unsigned long red = (pixel >> 16) & 0xFF, green = (pixel >> 8) & 0xFF, blue = pixel & 0xFF;
                    dark += red + green + blue < 3 * 96;
                }
            image->f.destroy_image(image);
        }
        XCloseDisplay(display);
        return dark;
    }
    // The dark pixels once two readings a moment apart agree (the view has drawn).
    int settledDarkPixels()
    {
        int last = -2;
        for (int attempt = 0; attempt < 20; ++attempt) {
            std::this_thread::sleep_for(400ms); // the look period of the settling count
            const int now = darkPixelsOfView();
            if (now == last)
                return now;
            last = now;
        }
        return last;
    }

    // The bases strip's Summary button (Hide 60 wide, Overview 80, Summary 80, 10 pixels in and 5
    // apart); over the text view the Display menu's enabled items down to Translation in Frame 1
    // are the four consensus kinds, the reference's filling, Recompute Consensus, No Translation.
    static constexpr int kSummaryButton = 200, kFrameOneDowns = 8;
    // The text view's strip: Hide (60), Bases (70), Overview (80), then the ruler's check box.
    static constexpr int kRulerBox = 245;
    static constexpr std::size_t kLastPreferenceCategory = 1138; // 16-bit, big-endian
    static constexpr int kFormatRuler = 7;

    void openTextView(const std::string& shots)
    {
        saveContigProject(project_, {{"read-1", "ATGGCCAAGTTTGACCAGGTACCATGA", 0}, {"read-2", "TTTGACCAGGTACCATGAAAGGC", 9}});
        runtime_ = privateRuntime();
        launch({"XDG_RUNTIME_DIR=" + runtime_.string(), "RW_SCREENSHOT=" + screenshotPath(shots).string()});
        window_ = projectWindow();
        ASSERT_FALSE(window_.empty()) << readFile(log_);
        ASSERT_EQ(eventually({"get", "name", "fragment", "2", "of", "contig", "1"}, "read-2"), "read-2") << readFile(log_);
        editor_ = openFirstContig();
        ASSERT_FALSE(editor_.empty()) << readFile(log_);
        clickStrip(kSummaryButton);
    }
    std::string editor_;
};

TEST_F(ReadweaverContigTextView, TranslationFramesFromTheDisplayMenuReachTheTextView)
{
    ASSERT_NO_FATAL_FAILURE(openTextView("contig-text-view"));
    const std::string editor = editor_;
    const int plain = settledDarkPixels();
    ASSERT_GT(plain, 0);
    screenshot("contig-text-view-1.png");

    xdotool({"windowactivate", "--sync", editor});
    ASSERT_TRUE(chooseInWindow(kEditorTitle, "Display", "Down", kFrameOneDowns, "Translation in Frame 1")) << readFile(log_);
    const int translated = settledDarkPixels();
    screenshot("contig-text-view-2.png");
    EXPECT_GT(translated, plain + 50) << "the translation lines drawn";

    xdotool({"windowactivate", "--sync", editor});
    ASSERT_TRUE(chooseInWindow(kEditorTitle, "Display", "Down", kFrameOneDowns, "Translation in Frame 1")) << readFile(log_);
    const int again = settledDarkPixels();
    screenshot("contig-text-view-3.png");
    EXPECT_LT(again, translated - 50) << "chosen again, the translation goes";
    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
}

TEST_F(ReadweaverContigTextView, PreferencesOverTheTextViewWithItsRulerOpenAtFormatRuler)
{
    ASSERT_NO_FATAL_FAILURE(openTextView("contig-text-view-preferences"));
    clickStrip(kRulerBox);
    xdotool({"windowactivate", "--sync", editor_});
    xdotool({"key", "--clearmodifiers", "ctrl+comma"});
    ASSERT_TRUE(waitForText(log_, "shown \"Preferences\"")) << readFile(log_);
    ASSERT_TRUE(activate(shownWindowNamed("Preferences"), "Preferences"));
    screenshot("contig-text-view-preferences-1.png");
    clickAt("Preferences", 550, 395);
    ASSERT_TRUE(windowGone("Preferences")) << readFile(log_);
    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
    std::string bytes;
    bytes = readFile(preferenceFile());
    ASSERT_GT(bytes.size(), kLastPreferenceCategory + 1);
    const int last = std::int16_t((static_cast<unsigned char>(bytes[kLastPreferenceCategory]) << 8) |
                                  static_cast<unsigned char>(bytes[kLastPreferenceCategory + 1]));
    EXPECT_EQ(last, kFormatRuler);
}

} // namespace
