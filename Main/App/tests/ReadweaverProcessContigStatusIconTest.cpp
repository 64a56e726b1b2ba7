// The icon before the contig editor's status line as a person sees it: the pane with something to
// say shows its text icon; once Project > Select None has cleared the selection's sentence the pane
// is idle and shows the idle icon of an active window, which turns into the inactive one while
// another window is in front and back when the editor is. The icon is found in the X server's
// pixels and told apart by its bitmap, read from the program's own resource source.
#include "Main/App/tests/ReadweaverProcessFixture.h"

#include "Platform/Screen/tests/ScreenPixels.h"

#include <bitset>
#include <regex>

namespace {

using namespace ReadweaverProcessTesting;
using namespace std::chrono_literals;

using IconBits = std::bitset<256>;

// The three 16 x 16 items of the status line's small icon list, as the resource source gives them.
std::vector<IconBits> statusIcons()
{
    const std::string text = readFile(fs::path(RW_SOURCE_DIR) / "Main/Resources/ContigEditorViews.rwr");
    const std::size_t at = text.find("resource 'SICN' 32000");
    const std::size_t end = text.find("\nend", at);
    if (at == std::string::npos || end == std::string::npos)
        return {};
    const std::string body = text.substr(at, end - at);
    std::vector<unsigned> words;
    const std::regex word("\\b([0-9A-Fa-f]{4})\\b");
    for (auto it = std::sregex_iterator(body.begin() + long(body.find('\n')), body.end(), word); it != std::sregex_iterator(); ++it)
        words.push_back(unsigned(std::stoul((*it)[1].str(), nullptr, 16)));
    std::vector<IconBits> icons;
    for (std::size_t first = 0; first + 16 <= words.size(); first += 16) {
        IconBits bits;
        for (int row = 0; row < 16; ++row)
            for (int column = 0; column < 16; ++column)
                bits[std::size_t(row * 16 + column)] = (words[first + std::size_t(row)] >> (15 - column)) & 1u;
        icons.push_back(bits);
    }
    return icons;
}

class ReadweaverContigStatusIcon : public ReadweaverContigMenuRoad {
protected:
    // The status line fills the names column's foot, above the horizontal scroll bar.
    static constexpr int kStatusTopAboveBottom = 130, kStatusBottomAboveBottom = 18;

    struct Seen {
        int item = 0;       // 1-based item of the icon list that matches best, 0 for none
        int mismatches = 0; // of its 256 pixels
    };
    // The icon list's item that the status line shows: every 16 x 16 place of the line's left
    // strip is compared with every item, dark pixels against set bits.
    Seen iconShown(const std::array<int, 4>& content, const std::vector<IconBits>& icons)
    {
        ScreenPixels::XScreen screen;
        if (!screen.open())
            return {};
        const ScreenPixels::Area area{content[0], content[1] + content[3] - kStatusTopAboveBottom, 40,
                                      kStatusTopAboveBottom - kStatusBottomAboveBottom};
        const std::vector<unsigned long> pixels = screen.pixels(area);
        if (pixels.size() != std::size_t(area.width) * std::size_t(area.height))
            return {};
        const auto dark = [&](int x, int y) {
            const unsigned long pixel = pixels[std::size_t(y * area.width + x)];
            return ((pixel >> 16) & 0xFF) + ((pixel >> 8) & 0xFF) + (pixel & 0xFF) < 3 * 128;
        };
        Seen best{0, 257};
        for (int top = 0; top + 16 <= area.height; ++top)
            for (int left = 0; left + 16 <= area.width; ++left) {
                IconBits here;
                for (int row = 0; row < 16; ++row)
                    for (int column = 0; column < 16; ++column)
                        here[std::size_t(row * 16 + column)] = dark(left + column, top + row);
                if (here.count() < 20)
                    continue;
                for (std::size_t item = 0; item < icons.size(); ++item) {
                    const int mismatches = int((here ^ icons[item]).count());
                    if (mismatches < best.mismatches)
                        best = {int(item + 1), mismatches};
                }
            }
        return best.mismatches <= 256 ? best : Seen{};
    }
    // What the line shows once it has stayed the same for a moment.
    Seen settledIcon(const std::array<int, 4>& content, const std::vector<IconBits>& icons)
    {
        Seen seen;
        (void)settledMeasure([&] {
            seen = iconShown(content, icons);
            return seen.item * 1000 + seen.mismatches;
        });
        return seen;
    }
    void rootShot(const std::string& name) { run({(fs::path(RW_BINARY_DIR) / "tools/rwrootshot").string(), screenshotPath(name).string()}); }
};

TEST_F(ReadweaverContigStatusIcon, TheIdleLineShowsTheIconOfItsWindowsState)
{
    const std::vector<IconBits> icons = statusIcons();
    ASSERT_EQ(icons.size(), 3u) << "the status line's icon list in the resources";
    constexpr int kActive = 1, kInactive = 2, kWithText = 3;
    // Exact on the screen: the icons are drawn as bitmaps, nothing scaled.
    constexpr int kLeeway = 4;
    ASSERT_FALSE(openContigProject("contig-status-icon", {{"read-1", "ACGTACGTACGTACGTACGT", 0}, {"read-2", "ACGTAAGTACGTACCTACGT", 0}}).empty());
    const auto content = editorContent();

    // The base map's sentence stands in the line when the editor opens.
    Seen seen = settledIcon(content, icons);
    rootShot("contig-status-icon-1");
    EXPECT_EQ(seen.item, kWithText) << seen.mismatches << " pixels off";
    EXPECT_LE(seen.mismatches, kLeeway);

    auto [x, y] = cellPoint(1, 4);
    pointerTo(x, y);
    xdotool({"click", "1"});
    seen = settledIcon(content, icons);
    EXPECT_EQ(seen.item, kWithText) << "with a base selected; " << seen.mismatches << " pixels off";

    ASSERT_NO_FATAL_FAILURE(chooseFromMenu(kEditorTitle, "Project", "Select None"));
    seen = settledIcon(content, icons);
    rootShot("contig-status-icon-2");
    EXPECT_EQ(seen.item, kActive) << "nothing selected in the front window; " << seen.mismatches << " pixels off";
    EXPECT_LE(seen.mismatches, kLeeway);

    xdotool({"windowactivate", "--sync", window_});
    seen = settledIcon(content, icons);
    rootShot("contig-status-icon-3");
    EXPECT_EQ(seen.item, kInactive) << "the project window in front; " << seen.mismatches << " pixels off";
    EXPECT_LE(seen.mismatches, kLeeway);

    xdotool({"windowactivate", "--sync", windowNamed(kEditorTitle)});
    seen = settledIcon(content, icons);
    EXPECT_EQ(seen.item, kActive) << "the editor in front again; " << seen.mismatches << " pixels off";

    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
}

} // namespace
