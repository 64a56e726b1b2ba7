// The chromatogram window beside a contig editor as a person uses it: two copies of a real trace
// assembled, a base of the first read clicked in the editor, Display > Show Chromatogram, then the
// editor's cursor walked along the read with the right arrow while the first pane's trace is
// watched on the X server's pixels. Each pane holds the samples about the editor's base: the
// base stands in the pane's middle. A cursor that runs towards the pane's edge has the samples
// about it loaded; with the Contig Chromatogram page's "Keep each trace where it is as the
// cursor moves" checked (as it starts) the pane centres the cursor's base again; unchecked, it
// loads them on the side the cursor came from and the trace slides along under it, the cursor 30
// pixels inside the edge. A widened window's panes hold as many more samples.
#include "Main/App/tests/ReadweaverProcessFixture.h"

#include "Platform/Screen/tests/ScreenPixels.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

using namespace ReadweaverProcessTesting;
using namespace std::chrono_literals;

RW_WITH_WINDOW_MANAGER();

class ChromatogramPanePlacement : public ReadweaverContigTraceRoad {
protected:
    // Each pane: the controller strip's 28 pixels, then the plot; 108 pixels high. The editor's
    // selected bases show inverted in rows 12 to 20 of a pane, 10 pixels either side of the base.
    static constexpr int kStrip = 28, kPaneHeight = 108, kSelectionTop = 12, kSelectionBottom = 20, kCurvesTop = 34;
    // The Preferences dialog's category list (18-pixel rows from 11 down, headings counted), the
    // Contig Chromatogram page's row and its box 7, and OK.
    static constexpr int kCategoryTop = 11, kCategoryRow = 18, kContigChromatogramRow = 11;
    static constexpr int kKeepBoxH = 180 + 30, kKeepBoxV = 10 + 161, kOkH = 550, kOkV = 395;

    void SetUp() override
    {
        ReadweaverContigTraceRoad::SetUp();
        trace_ = realTrace("3730.ab1");
    }

    void openChromatograms(const std::string& shot)
    {
        fs::copy_file(trace_, folder_ / "read-a.ab1");
        fs::copy_file(trace_, folder_ / "read-b.ab1");
        editor_ = assembleTracesAndOpenEditor(shot, {folder_ / "read-a.ab1", folder_ / "read-b.ab1"});
        ASSERT_FALSE(editor_.empty());
        // One base of the first read selected: the editor's cursor.
        // The Display menu is enabled for the selection the click makes: it opens once the program
        // has handled the click.
        auto [x, y] = cellPoint(1, 40);
        ASSERT_TRUE(clickPointAndWait(log_, kEditorTitle, x, y));
        ASSERT_TRUE(chooseInWindow(kEditorTitle, "Display", "Up", 1, "Show Chromatogram")) << readFile(log_);
        ASSERT_TRUE(waitForText(log_, "shown \"" + title_ + "\"")) << readFile(log_);
        // The new window takes the activation once more when the program hears of its map; the
        // editor's keys go astray if that comes after the editor was brought forward.
        ASSERT_FALSE(windowBroughtForward(title_).empty()) << readFile(log_);
        ScreenPixels::XScreen screen;
        ScreenPixels::Area area;
        ASSERT_TRUE(screen.open() && screen.place(screen.find(title_), &area));
        auto [left, top] = contentPoint(log_, title_, kStrip, 0);
        plot_ = ScreenPixels::Area{left, top, area.width - kStrip - 16, kPaneHeight};
        ASSERT_TRUE(activate(editor_, kEditorTitle));
    }

    // Where the first pane shows the editor's base: the middle of the widest dark run along its
    // selection rows, from the plot's left edge; -1 when no run is as wide as the inverted base.
    int selectedBaseX()
    {
        ScreenPixels::XScreen screen;
        const std::vector<unsigned long> pixels = screen.open() ? screen.pixels(plot_) : std::vector<unsigned long>{};
        if (pixels.empty())
            return -1;
        const auto dark = [](unsigned long pixel) { return ((pixel >> 16 & 0xFF) + (pixel >> 8 & 0xFF) + (pixel & 0xFF)) < 200; };
        int widest = 0, middle = -1;
        for (int y = kSelectionTop + 1; y < kSelectionBottom; ++y)
            for (int x = 0, run = 0; x < plot_.width; ++x) {
                run = dark(pixels[std::size_t(y) * std::size_t(plot_.width) + std::size_t(x)]) ? run + 1 : 0;
                if (run > widest)
                    widest = run, middle = x - run / 2;
            }
        return widest >= 12 ? middle : -1;
    }

    // The first pane's pixels of the curves (above the baseline's rows) right of x.
    int curvePixelsRightOf(int x)
    {
        ScreenPixels::XScreen screen;
        const std::vector<unsigned long> pixels = screen.open() ? screen.pixels(plot_) : std::vector<unsigned long>{};
        int count = 0;
        for (int y = kCurvesTop; y < kPaneHeight - 4 && !pixels.empty(); ++y)
            for (int h = std::max(x, 0); h < plot_.width; ++h)
                count += pixels[std::size_t(y) * std::size_t(plot_.width) + std::size_t(h)] != 0xFFFFFF;
        return count;
    }

    // The cursor one base right in the editor, and where the pane shows it once the program has
    // handled the key and the screen has settled (measured at once, a press still on its way was
    // taken as settled, and the next measure held two presses).
    int cursorRight()
    {
        EXPECT_TRUE(keyAndWait(kEditorTitle, "Right"));
        return settledMeasure([this] { return selectedBaseX(); });
    }

    // Contig Chromatogram's "Keep each trace where it is as the cursor moves" clicked and the
    // dialog closed with OK.
    void clickKeepEachTraceWhereItIs()
    {
        ASSERT_TRUE(activate(window_, "Untitled Project"));
        xdotool({"key", "--clearmodifiers", "ctrl+comma"});
        ASSERT_TRUE(waitForText(log_, "shown \"Preferences\"")) << readFile(log_);
        ASSERT_TRUE(activate(windowNamed("Preferences"), "Preferences"));
        ASSERT_TRUE(clickAndWait("Preferences", 50, kCategoryTop + kContigChromatogramRow * kCategoryRow + kCategoryRow / 2));
        ASSERT_TRUE(clickAndWait("Preferences", kKeepBoxH, kKeepBoxV));
        screenDump("chromatogram-placement-preference");
        clickAt("Preferences", kOkH, kOkV);
        ASSERT_TRUE(windowGone("Preferences")) << readFile(log_);
        // The project window came forward with the Preferences and lies over the traces, which
        // stand below the editor: both are brought back over it, the editor last for the keys.
        ASSERT_TRUE(activate(windowNamed(title_), title_));
        ASSERT_TRUE(activate(editor_, kEditorTitle));
    }

    // The yellow pixels of the PDF's first page drawn at 60 dots an inch (a binary PPM: "P6",
    // width, height, 255, one blank, then three bytes a pixel).
    std::size_t yellowOnPage(const fs::path& pdf)
    {
        const fs::path page = folder_ / "printed-page";
        (void)run({"/usr/bin/pdftoppm", "-r", "60", "-singlefile", pdf.string(), page.string()});
        std::ifstream file(page.string() + ".ppm", std::ios::binary);
        std::string magic;
        int width = 0, height = 0, maximum = 0;
        file >> magic >> width >> height >> maximum;
        file.get();
        std::size_t yellow = 0;
        for (char rgb[3]; magic == "P6" && maximum == 255 && file.read(rgb, 3);)
            yellow += std::uint8_t(rgb[0]) > 200 && std::uint8_t(rgb[1]) > 200 && std::uint8_t(rgb[2]) < 100;
        return yellow;
    }

    void screenDump(const std::string& name)
    {
        run({(fs::path(RW_BINARY_DIR) / "tools/rwrootshot").string(), screenshotPath(name).string()});
    }

    fs::path trace_;
    std::string editor_;
    const std::string title_ = std::string("Chromatograms from ") + kEditorTitle;
    ScreenPixels::Area plot_;
};

} // namespace

// The pane shows the editor's base in its middle; walked right, the cursor nears the pane's right
// edge and the pane centres it again (a pane that only scrolled would keep it at the edge). With
// the box unchecked the trace slides instead: the cursor stays 30 pixels inside the right edge
// press after press. Widened, the pane centres the base again and shows the trace edge to edge.
TEST_F(ChromatogramPanePlacement, APaneCentresTheCursorsBaseOrSlidesUnderItAsThePreferenceSays)
{
    if (trace_.empty())
        GTEST_SKIP() << "Biopython's test traces are missing (python-biopython-doc)";
    ASSERT_NO_FATAL_FAILURE(openChromatograms("chromatogram-placement"));
    const int middle = plot_.width / 2;
    const int shown = settledMeasure([this] { return selectedBaseX(); });
    screenDump("chromatogram-placement-centred");
    ASSERT_GE(shown, 0) << "the pane shows no selected base\n" << readFile(log_);
    EXPECT_LE(std::abs(shown - middle), 12) << "the editor's base is not in the pane's middle: " << shown << " of " << plot_.width;

    // Right, press by press: the base moves right until it nears the edge, then is centred again.
    std::vector<int> places{shown};
    bool centredAgain = false;
    for (int press = 0; press < 30 && !centredAgain; ++press) {
        places.push_back(cursorRight());
        const int now = places.back(), before = places[places.size() - 2];
        EXPECT_GE(now, 0) << "press " << press + 1 << ": the pane lost the cursor";
        EXPECT_LE(now, plot_.width - 20) << "press " << press + 1 << ": the cursor ran to the pane's edge";
        centredAgain = before - now > plot_.width / 4 && std::abs(now - middle) <= 15;
    }
    screenDump("chromatogram-placement-recentred");
    std::ostringstream walk;
    for (int place : places)
        walk << ' ' << place;
    EXPECT_TRUE(centredAgain) << "the pane never centred the cursor's base again:" << walk.str();

    // The box unchecked: from now on the trace slides under the cursor at the right edge.
    ASSERT_NO_FATAL_FAILURE(clickKeepEachTraceWhereItIs());
    places.assign(1, settledMeasure([this] { return selectedBaseX(); }));
    int atEdge = 0;
    for (int press = 0; press < 30 && atEdge < 6; ++press) {
        places.push_back(cursorRight());
        const int now = places.back();
        EXPECT_GE(now, 0) << "press " << press + 1 << ": the pane lost the cursor";
        EXPECT_LE(now, plot_.width - 27) << "press " << press + 1 << ": the cursor is closer than 30 pixels to the edge";
        EXPECT_FALSE(places[places.size() - 2] - now > plot_.width / 4) << "press " << press + 1 << ": the pane centred the cursor";
        atEdge = std::abs(now - (plot_.width - 30)) <= 3 ? atEdge + 1 : 0;
    }
    screenDump("chromatogram-placement-sliding");
    walk.str({});
    for (int place : places)
        walk << ' ' << place;
    EXPECT_EQ(atEdge, 6) << "the cursor did not stay 30 pixels inside the edge:" << walk.str();

    // The window made 200 pixels wider: the pane holds the samples of its new width about the
    // cursor's base, which stands in its middle again, and the trace's curves reach its new right
    // part (samples it did not hold would lie flat on the baseline there).
    const int narrow = plot_.width;
    {
        ScreenPixels::XScreen screen;
        ScreenPixels::Area area;
        ASSERT_TRUE(screen.open() && screen.place(screen.find(title_), &area));
        // The resize reaches the program as a drag of the grow box, later than the X server shows
        // the wider frame; until the program has laid its content out again the pane still holds
        // the narrow window's samples, as steady on the screen as the new ones will be.
        const std::size_t grows = countOf(readFile(log_), "grow box dragged");
        xdotool({"windowsize", windowNamed(title_), std::to_string(area.width + 200), std::to_string(area.height)});
        for (int tries = 0; tries < 100 && !(screen.place(screen.find(title_), &area) && area.width - kStrip - 16 == narrow + 200); ++tries)
            std::this_thread::sleep_for(100ms); // the look period of this ten-second wait
        ASSERT_EQ(area.width - kStrip - 16, narrow + 200) << "the window was not widened";
        ASSERT_TRUE(waitForMore(log_, "grow box dragged", grows)) << readFile(log_);
        const std::string content = "content \"" + title_ + "\" at ";
        const auto laidOut = [&] {
            const std::string log = readFile(log_);
            return log.find(content, log.rfind("grow box dragged")) != std::string::npos;
        };
        for (int tries = 0; tries < 300 && !laidOut(); ++tries)
            std::this_thread::sleep_for(ProcessDriver::kLookPeriod); // the look period of this six-second wait
        ASSERT_TRUE(laidOut()) << "the program did not follow the window manager's resize\n" << readFile(log_);
    }
    plot_.width = narrow + 200;
    // The laid-out line comes before the pane has drawn its new samples, and on a busy machine the
    // narrow picture can stand steady for a while after it: wait for the picture the resize makes.
    const int widened = measureUntil([this] { return selectedBaseX(); },
                                     [this](int x) { return std::abs(x - plot_.width / 2) <= 15; }, 20s);
    const int curves = measureUntil([this] { return curvePixelsRightOf(plot_.width - 150); },
                                    [](int pixels) { return pixels > 200; }, 20s);
    screenDump("chromatogram-placement-widened");
    EXPECT_LE(std::abs(widened - plot_.width / 2), 15) << "the widened pane shows the cursor at " << widened << " of " << plot_.width;
    EXPECT_GT(curves, 200) << "the widened pane's right part shows no trace";
    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
}

// Printed, a pane of which the editor selects nothing says in its header which base it stands
// about: the cursor's base of the first read, while the editor selects the second read as a row
// (a click on its pane's header). On the screen the first pane's header names its read only.
TEST_F(ChromatogramPanePlacement, APrintedPaneNamesTheBaseItStandsAbout)
{
    if (trace_.empty())
        GTEST_SKIP() << "Biopython's test traces are missing (python-biopython-doc)";
    ASSERT_NO_FATAL_FAILURE(openChromatograms("chromatogram-placement-print"));
    const std::string traces = windowNamed(title_);
    xdotool({"windowactivate", "--sync", traces});
    // A click that comes before the program has brought the window forward only brings it
    // forward (it failed so once with every core busy): the program names it its front window
    // first.
    ASSERT_EQ(eventually({"get", "name", "window", "1"}, title_), title_) << readFile(log_);
    clickAt(title_, kStrip + plot_.width / 2, kPaneHeight + 4);
    // The pane lets go of the base once the program has taken the click and the editor has
    // selected the read, which under load comes later than an unchanged measure settles.
    for (int tries = 0; tries < 80 && selectedBaseX() != -1; ++tries)
        std::this_thread::sleep_for(125ms); // the look period of this ten-second wait
    ASSERT_EQ(settledMeasure([this] { return selectedBaseX(); }), -1) << "the first pane still shows the editor's base\n"
                                                                      << readFile(log_);
    screenDump("chromatogram-placement-print");
    const fs::path pdf = folder_ / "documents" / (title_ + ".pdf");
    const std::string words = printFrontWindow(traces, pdf);
    // The page beside the case's screenshots, for a person to look at.
    (void)run({"/usr/bin/pdftoppm", "-r", "60", "-png", "-singlefile", pdf.string(),
               screenshotPath("chromatogram-placement-printed").replace_extension().string()});
    // pdftotext keeps the page's layout: runs of blanks count as one.
    std::string text;
    for (const char c : words)
        if (!(c == ' ' && !text.empty() && text.back() == ' '))
            text += c == '\n' ? ' ' : c;
    EXPECT_NE(text.find("read-a Fragment base #41. Base 41 of "), std::string::npos) << text;
    EXPECT_NE(text.find("read-b Fragment base #41. Base 41 of "), std::string::npos) << text;
    // The second read, selected as a whole, has its header on a yellow band (inverted, as on the
    // screen, it would print black on black).
    EXPECT_GT(yellowOnPage(pdf), 100) << "the selected read's header is not on a yellow band";
    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
}
