// The project window's font buttons, A- and A+ at the right end of its toolbar, say what they do
// in a help tag when the pointer rests on them, as a person finds out before clicking.
#include "Main/App/tests/ReadweaverProcessFixture.h"

#include <sstream>

namespace {

using namespace ReadweaverProcessTesting;

class ReadweaverToolbarTags : public ReadweaverToolProcess {
protected:
    // The point `fromRight` pixels left of the project window's content's right edge, in the
    // toolbar's row (the window opens as wide as its toolbar, which ends with A- and A+).
    std::pair<int, int> toolbarPointFromRight(int fromRight)
    {
        const std::string marker = "content \"Untitled Project\" at ";
        const std::string text = readFile(log_);
        std::istringstream line(text.substr(text.rfind(marker) + marker.size()));
        int left = 0, top = 0, width = 0;
        std::string size;
        line >> left >> top >> size >> width;
        return contentPoint(log_, "Untitled Project", width - fromRight, 15);
    }
};

TEST_F(ReadweaverToolbarTags, TheFontButtonsSayWhatTheyDo)
{
    const struct {
        int fromRight;
        const char* tag;
    } buttons[] = {
        {52, "Decrease the size of the font in the Project Window"},
        {17, "Increase the size of the font in the Project Window"},
    };
    launchForTools("toolbar-tags");
    int shots = 0;
    for (const auto& button : buttons) {
        SCOPED_TRACE(button.tag);
        ASSERT_TRUE(activate(window_, "Untitled Project"));
        const std::string said = std::string("help tag \"") + button.tag + "\"";
        const std::size_t before = countOf(readFile(log_), said);
        // Away first, so that the rest on the button is a new one.
        pointerTo(20, 20);
        const auto [x, y] = toolbarPointFromRight(button.fromRight);
        pointerTo(x, y);
        ASSERT_TRUE(waitForMore(log_, said, before, 100)) << readFile(log_);
        screenshot("toolbar-tags-" + std::to_string(++shots) + ".png");
    }
    EXPECT_EQ(client({"quit", "discard"}), "");
    expectCleanExit();
}

} // namespace
