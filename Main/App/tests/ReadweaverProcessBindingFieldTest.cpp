// The binding margin of File > Print Options… as a person meets it (issue 74): under "One page
// alike" a click into the Binding field and typing leave it as it was on the screen, and once
// "Facing pages" is clicked the same typing goes in. The field was only deactivated: it took the
// click and the typing and dropped them on OK without a word.
#include "Main/App/tests/ReadweaverProcessFixture.h"

#include "Platform/Screen/tests/ScreenPixels.h"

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
    xdotool({"windowactivate", "--sync", windowNamed("Print Options")});
    // One page alike, as a window without a layout of its own starts.
    clickAt("Print Options", 60, 308);
    std::this_thread::sleep_for(1s);
    const std::vector<unsigned long> before = bindingPixels();
    ASSERT_FALSE(before.empty());
    clickAt("Print Options", 200, 240);
    xdotool({"type", "--delay", "60", "22"});
    std::this_thread::sleep_for(1s);
    screenshot("binding-field-1.png");
    EXPECT_EQ(differing(before, bindingPixels()), 0u) << "the disabled field took the typing";

    // Facing pages: the field takes the click and the typing.
    clickAt("Print Options", 60, 338);
    std::this_thread::sleep_for(1s);
    const std::vector<unsigned long> enabled = bindingPixels();
    clickAt("Print Options", 200, 240);
    xdotool({"type", "--delay", "60", "22"});
    std::this_thread::sleep_for(1s);
    screenshot("binding-field-2.png");
    EXPECT_GT(differing(enabled, bindingPixels()), 0u) << "facing pages' binding field shows what is typed";

    clickAt("Print Options", 390, 430); // Cancel
    ASSERT_TRUE(windowGone("Print Options")) << readFile(log_);
    xdotool({"windowactivate", "--sync", window});
    xdotool({"key", "--clearmodifiers", "ctrl+q"});
    expectCleanExit();
}

} // namespace
