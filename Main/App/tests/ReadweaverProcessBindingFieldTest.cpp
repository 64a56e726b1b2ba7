// The binding margin of File > Print Options… as a person meets it: under "One page
// alike" a click into the Binding field and typing leave it as it was on the screen, and once
// "Facing pages" is clicked the same typing goes in. A field that was only deactivated would take
// the click and the typing and drop them on OK without a word.
#include "Main/App/tests/ReadweaverProcessFixture.h"

#include "Platform/Screen/tests/ScreenPixels.h"

#include <algorithm>

namespace {

using namespace ReadweaverProcessTesting;
using namespace std::chrono_literals;

class ReadweaverBindingField : public ReadweaverProcess {
protected:
    // The inside of the Binding field, (120, 232)-(220, 248) of the dialog, as the screen shows it.
    std::vector<unsigned long> bindingPixels()
    {
        ScreenPixels::XScreen screen;
        if (!screen.open())
            return {};
        const auto [x, y] = contentPoint(log_, "Print Options", 123, 235);
        return screen.pixels(ScreenPixels::Area{x, y, 94, 10});
    }
    // The same once it has held for a quarter of a second (the dialog redraws after a click), or
    // what it was after five seconds.
    std::vector<unsigned long> settledBindingPixels()
    {
        std::vector<unsigned long> last = bindingPixels();
        for (int tries = 0; tries < 20; ++tries) {
            std::this_thread::sleep_for(250ms); // the look period of the settling picture
            std::vector<unsigned long> now = bindingPixels();
            if (now == last)
                return now;
            last = std::move(now);
        }
        return last;
    }
    // The dialog runs a loop of its own, where the program does not sleep: a click once the dialog
    // has said it got it, and typing once it has said it got every key.
    void clickInDialog(int h, int v) { ASSERT_TRUE(clickAndReceived("Print Options", h, v)); }
    void typeInDialog(const std::string& text) { ASSERT_TRUE(typeAndReceived("Print Options", text, 60)); }
    static std::size_t differing(const std::vector<unsigned long>& a, const std::vector<unsigned long>& b)
    {
        std::size_t n = 0;
        for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i)
            n += a[i] != b[i];
        return n;
    }
};

TEST_F(ReadweaverBindingField, TheBindingFieldTakesTypingOnlyForFacingPages)
{
    launch({"RW_SCREENSHOT=" + screenshotPath("binding-field").string()});
    const std::string window = projectWindow();
    ASSERT_FALSE(window.empty()) << readFile(log_);
    xdotool({"windowactivate", "--sync", window});
    ASSERT_NO_FATAL_FAILURE(chooseFromMenu("sample.rwp", "File", "Print Options"));
    ASSERT_TRUE(waitForText(log_, "shown \"Print Options\"")) << readFile(log_);
    ASSERT_TRUE(activate(shownWindowNamed("Print Options"), "Print Options"));
    // One page alike, as a window without a layout of its own starts.
    ASSERT_NO_FATAL_FAILURE(clickInDialog(60, 308));
    const std::vector<unsigned long> before = settledBindingPixels();
    ASSERT_FALSE(before.empty());
    ASSERT_NO_FATAL_FAILURE(clickInDialog(200, 240));
    ASSERT_NO_FATAL_FAILURE(typeInDialog("22"));
    const std::vector<unsigned long> typedDisabled = settledBindingPixels();
    screenshot("binding-field-1.png");
    EXPECT_EQ(differing(before, typedDisabled), 0u) << "the disabled field took the typing";

    // Facing pages: the field takes the click and the typing.
    ASSERT_NO_FATAL_FAILURE(clickInDialog(60, 338));
    const std::vector<unsigned long> enabled = settledBindingPixels();
    ASSERT_NO_FATAL_FAILURE(clickInDialog(200, 240));
    ASSERT_NO_FATAL_FAILURE(typeInDialog("22"));
    // The typed digits once the X server shows them.
    const int changed = measureUntil([&] { return int(differing(enabled, bindingPixels())); }, [](int n) { return n > 0; });
    screenshot("binding-field-2.png");
    EXPECT_GT(changed, 0) << "facing pages' binding field shows what is typed";

    clickAt("Print Options", 390, 430); // Cancel
    ASSERT_TRUE(windowGone("Print Options")) << readFile(log_);
    xdotool({"windowactivate", "--sync", window});
    xdotool({"key", "--clearmodifiers", "ctrl+q"});
    expectCleanExit();
}

} // namespace
