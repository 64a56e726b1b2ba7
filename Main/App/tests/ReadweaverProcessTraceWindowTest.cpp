// The trace window of a real ABI trace as a person uses it: the read imported into a new project,
// its sequence window opened with a double click, Display > Show Chromatogram chosen, then clicks,
// drags and keys in the trace and the menus over it. What the window shows is judged by the X
// server's pixels.
#include "Main/App/tests/ReadweaverProcessFixture.h"
#include "Main/App/tests/RoadWaits.h"

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>

#include "Platform/Screen/tests/ScreenPixels.h"

namespace {

using namespace ReadweaverProcessTesting;

RW_WITH_WINDOW_MANAGER();

// The pixels of a screen area as the X server shows them, 0xRRGGBB each.
struct ScreenArea {
    int width = 0, height = 0;
    std::vector<unsigned long> pixels;
    unsigned long at(int x, int y) const { return pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)]; }
};

ScreenArea GrabScreen(int left, int top, int width, int height)
{
    ScreenArea area;
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return area;
    XImage* image = XGetImage(display, DefaultRootWindow(display), left, top, unsigned(width), unsigned(height), AllPlanes, ZPixmap);
    if (image) {
        area.width = width;
        area.height = height;
        area.pixels.reserve(std::size_t(width) * std::size_t(height));
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                area.pixels.push_back(image->f.get_pixel(image, x, y) & 0xFFFFFF);
        image->f.destroy_image(image);
    }
    XCloseDisplay(display);
    return area;
}

std::uint32_t Big32At(const std::string& bytes, std::size_t at)
{
    return std::uint32_t(std::uint8_t(bytes[at])) << 24 | std::uint32_t(std::uint8_t(bytes[at + 1])) << 16 |
           std::uint32_t(std::uint8_t(bytes[at + 2])) << 8 | std::uint32_t(std::uint8_t(bytes[at + 3]));
}

void PutBig32(std::string& bytes, std::size_t at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + std::size_t(i)] = char(value >> (24 - 8 * i) & 0xFF);
}

// The trace file with its directory written again at its end with one entry more: a second
// "PBAS" 1 after the first, whose bases are all T.
std::string WithRepeatedBases(std::string bytes)
{
    const std::uint32_t count = Big32At(bytes, 18), directory = Big32At(bytes, 26);
    std::string entries = bytes.substr(directory, std::size_t(count) * 28), repeat;
    for (std::uint32_t i = 0; i < count && repeat.empty(); ++i)
        if (entries.compare(i * 28, 4, "PBAS") == 0 && Big32At(entries, i * 28 + 4) == 1)
            repeat = entries.substr(i * 28, 28);
    if (repeat.empty())
        return {};
    const std::uint32_t size = Big32At(repeat, 16);
    PutBig32(repeat, 20, std::uint32_t(bytes.size()));
    bytes += std::string(size, 'T');
    const std::uint32_t moved = std::uint32_t(bytes.size());
    bytes += entries + repeat;
    PutBig32(bytes, 18, count + 1);
    PutBig32(bytes, 22, (count + 1) * 28);
    PutBig32(bytes, 26, moved);
    return bytes;
}

// The trace file with one called base changed (in both of its base lists): A becomes C, any other
// base A. Empty when the file has no base list that long.
std::string WithCalledBaseChanged(std::string bytes, std::uint32_t index)
{
    const std::uint32_t count = Big32At(bytes, 18), directory = Big32At(bytes, 26);
    bool any = false;
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::size_t entry = directory + std::size_t(i) * 28;
        if (bytes.compare(entry, 4, "PBAS") != 0 || Big32At(bytes, entry + 16) <= index)
            continue;
        char& base = bytes[Big32At(bytes, entry + 20) + index];
        base = base == 'A' ? 'C' : 'A';
        any = true;
    }
    return any ? bytes : std::string();
}

class ReadweaverTraceWindow : public ReadweaverContigTraceRoad {
protected:
    // The plot lies right of the 29-pixel margin of the controller strip; in each row of the trace
    // the fragment's letters stand 10 to 21 pixels below the row's top and the sequencer's calls
    // 22 to 31 pixels below it.
    static constexpr int kMargin = 29, kFragmentBand = 16, kCalledBand = 27;

    // The trace imported into a new project, its sequence window opened from the project window and
    // its trace window from the sequence window's Display menu (Show Chromatogram, its last item).
    // `beforeOpening`, when given, runs once the read is in the project.
    void openTraceWindow(const fs::path& trace, const std::string& shot, const std::function<void()>& beforeOpening = {})
    {
        ASSERT_NO_FATAL_FAILURE(launchForTools(shot, launchEnvironment_));
        EXPECT_EQ(client({"open", trace.string()}), "");
        ASSERT_EQ(eventually({"count", "fragments"}, "1"), "1") << readFile(log_);
        name_ = client({"get", "name", "fragment", "1"});
        ASSERT_FALSE(name_.empty());
        if (beforeOpening) {
            ASSERT_NO_FATAL_FAILURE(beforeOpening());
        }
        original_ = client({"get", "bases", "fragment", "1"});
        xdotool({"windowactivate", "--sync", window_});
        clickFirstRow(log_, "Untitled Project", 2);
        ASSERT_TRUE(waitForText(log_, "shown \"" + name_ + "\"")) << readFile(log_);
        editor_ = windowNamed(name_);
        xdotool({"windowactivate", "--sync", editor_});
        ASSERT_TRUE(chooseInWindow(name_, "Display", "Up", 1, "Show Chromatogram")) << readFile(log_);
        title_ = "{Experimental Data} " + name_;
        ASSERT_TRUE(waitForText(log_, "shown \"" + title_ + "\"")) << readFile(log_);
        traceWindow_ = windowBroughtForward(title_);
        ASSERT_FALSE(traceWindow_.empty()) << readFile(log_);
        ASSERT_TRUE(activate(traceWindow_, title_));
    }

    // Where the trace window's content lies on the screen now.
    ScreenPixels::Area traceArea()
    {
        ScreenPixels::XScreen screen;
        ScreenPixels::Area area;
        EXPECT_TRUE(screen.open() && screen.place(screen.find(title_), &area)) << title_;
        return area;
    }

    // The pixels of the trace window's plot (right of the margin) as the screen shows them.
    ScreenArea plotPixels()
    {
        const ScreenPixels::Area area = traceArea();
        return GrabScreen(area.x + kMargin, area.y, area.width - kMargin - 16, area.height);
    }

    // The window manager sizes the trace window's frame to `height`; the resize reaches the program
    // as a drag of the grow box, and this returns once the program has followed it (its content
    // line shows the grown size). A key sent sooner is handled at the old size: Page Down would
    // page by the rows the window showed before.
    void resizeTraceWindow(int height)
    {
        const std::string content = "content \"" + title_ + "\"";
        const std::size_t grows = countOf(readFile(log_), "grow box dragged");
        xdotool({"windowsize", traceWindow_, std::to_string(traceArea().width), std::to_string(height)});
        ASSERT_TRUE(waitForMore(log_, "grow box dragged", grows)) << readFile(log_);
        // The size the program gave its content before the drag, and the drag's amounts.
        const std::string log = readFile(log_);
        const std::size_t dragged = log.rfind("grow box dragged");
        const std::size_t before = log.rfind(content, dragged);
        ASSERT_NE(before, std::string::npos) << log;
        int width = 0, tall = 0, dh = 0, dv = 0;
        std::istringstream(log.substr(log.find(" size ", before) + 6)) >> width >> tall;
        std::istringstream(log.substr(dragged + std::strlen("grow box dragged"))) >> dh >> dv;
        const std::string grown = content + " at ";
        const std::string size = " size " + std::to_string(width + dh) + " " + std::to_string(tall + dv) + "\n";
        const auto followed = [&] {
            const std::string now = readFile(log_);
            for (std::size_t at = now.find(grown, dragged); at != std::string::npos; at = now.find(grown, at + 1))
                if (now.compare(now.find(" size ", at), size.size(), size) == 0)
                    return true;
            return false;
        };
        for (int tries = 0; tries < 300 && !followed(); ++tries)
            std::this_thread::sleep_for(ProcessDriver::kLookPeriod);
        ASSERT_TRUE(followed()) << "the program did not follow the window manager's resize\n" << readFile(log_);
    }

    // The X server's whole screen kept beside the case's pictures, for a person to look at.
    void screenDump(const std::string& name)
    {
        run({(fs::path(RW_BINARY_DIR) / "tools/rwrootshot").string(), screenshotPath(name).string()});
    }

    // Ctrl+W in the X window until the window of that title is gone: on a busy machine the key
    // now and then reaches the window before it has taken the focus.
    bool closeWithKey(const std::string& window, const std::string& title)
    {
        for (int attempt = 0; attempt < 3; ++attempt) {
            xdotool({"windowactivate", "--sync", window});
            xdotool({"key", "--clearmodifiers", "ctrl+w"});
            if (windowGone(title))
                return true;
        }
        return false;
    }

    // Two copies of the real trace (read-a, and read-b with its called base 300 changed, well past
    // the columns the roads use) imported, assembled into one contig and its editor opened from
    // the project window, in front.
    void openContigOfTwoCopies(const fs::path& trace, const std::string& shot)
    {
        fs::copy_file(trace, folder_ / "read-a.ab1");
        const std::string changed = WithCalledBaseChanged(readFile(trace), 300);
        ASSERT_FALSE(changed.empty());
        std::ofstream(folder_ / "read-b.ab1", std::ios::binary) << changed;
        ASSERT_FALSE(assembleTracesAndOpenEditor(shot, {folder_ / "read-a.ab1", folder_ / "read-b.ab1"}).empty());
    }
    // Display > Show Chromatogram in the contig editor: the chromatogram window, in front.
    void showChromatograms()
    {
        ASSERT_TRUE(chooseInWindow(kEditorTitle, "Display", "Up", 1, "Show Chromatogram")) << readFile(log_);
        const std::string title = std::string("Chromatograms from ") + kEditorTitle;
        ASSERT_TRUE(waitForText(log_, "shown \"" + title + "\"")) << readFile(log_);
        ASSERT_TRUE(activate(windowNamed(title), title));
    }

    // The print dialog answered with `pdf`; once the PDF is whole, pdfinfo's account of it, and
    // the page as a picture beside the case's screenshots (`picture`, a PNG at 40 dots an inch).
    std::string printedTo(const fs::path& pdf, const std::string& picture)
    {
        (void)answerPrintDialog(pdf);
        // A long trace prints slowly on a busy machine: the PDF is read once it is whole.
        int status = -1;
        std::string info = run({"/usr/bin/pdfinfo", pdf.string()}, &status);
        for (int tries = 0; tries < 120 && status != 0; ++tries) {
            std::this_thread::sleep_for(500ms);
            info = run({"/usr/bin/pdfinfo", pdf.string()}, &status);
        }
        (void)run({"/usr/bin/pdftoppm", "-r", "40", "-png", "-singlefile", pdf.string(),
                   screenshotPath(picture).replace_extension().string()});
        return info;
    }
    // How many pixels of the PDF's first page, drawn at 60 dots an inch, are yellow.
    std::size_t yellowPixelsOf(const fs::path& pdf)
    {
        const fs::path stem = folder_ / "page";
        (void)run({"/usr/bin/pdftoppm", "-r", "60", "-singlefile", pdf.string(), stem.string()});
        const std::string ppm = readFile(fs::path(stem.string() + ".ppm"));
        // "P6", width, height, the maximum value, one white-space byte, then RGB bytes.
        std::istringstream header(ppm);
        std::string magic;
        int width = 0, height = 0, maximum = 0;
        header >> magic >> width >> height >> maximum;
        if (magic != "P6" || width <= 0 || height <= 0 || maximum != 255)
            return 0;
        const std::size_t start = std::size_t(header.tellg()) + 1;
        std::size_t yellow = 0;
        for (std::size_t at = start; at + 2 < ppm.size(); at += 3) {
            const int red = std::uint8_t(ppm[at]), green = std::uint8_t(ppm[at + 1]), blue = std::uint8_t(ppm[at + 2]);
            yellow += red > 200 && green > 200 && blue < 100;
        }
        return yellow;
    }

    // The read's sequence window closed with its key, the trace window in front again.
    void closeTheSequenceWindow()
    {
        ASSERT_TRUE(closeWithKey(editor_, name_)) << readFile(log_);
        xdotool({"windowactivate", "--sync", traceWindow_});
    }

    // The program's viewable window of that title (an alert has none), or 0.
    static unsigned long screenOf(const std::string& title)
    {
        ScreenPixels::XScreen screen;
        return screen.open() ? screen.find(title) : 0;
    }

    // A click in the trace window once the program has handled it.
    void clickInTrace(int h, int v) { ASSERT_TRUE(clickAndWait(title_, h, v)); }

    // The first base where the two sequences differ, or -1.
    static int firstDifference(const std::string& a, const std::string& b)
    {
        for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i)
            if (a[i] != b[i])
                return int(i);
        return a.size() == b.size() ? -1 : int(std::min(a.size(), b.size()));
    }

    // Types a base letter over the fragment base under the click and answers which base changed.
    int typeOverBaseAt(int h, int row, char letter)
    {
        const std::string before = client({"get", "bases", "fragment", "1"});
        clickInTrace(h, row * rowHeight_ + kFragmentBand);
        xdotool({"type", std::string(1, letter)});
        std::string after = before;
        for (int tries = 0; tries < 50 && after == before; ++tries) {
            std::this_thread::sleep_for(100ms);
            after = client({"get", "bases", "fragment", "1"});
        }
        return firstDifference(before, after);
    }

    // The first report in the folder whose name starts with the prefix, once written whole.
    static fs::path writtenReport(const fs::path& folder, const std::string& prefix)
    {
        for (int tries = 0; tries < 300; ++tries) {
            if (fs::exists(folder))
                for (const auto& entry : fs::directory_iterator(folder))
                    if (entry.path().filename().string().rfind(prefix, 0) == 0 && entry.path().extension() != ".tmp" &&
                        fileWhole(entry.path()))
                        return entry.path();
            std::this_thread::sleep_for(100ms);
        }
        return {};
    }

    std::string name_, original_, editor_, title_, traceWindow_;
    // What the program is started with besides the fixture's own (a folder for its reports).
    std::vector<std::string> launchEnvironment_;
    int rowHeight_ = 108;
};

TEST_F(ReadweaverTraceWindow, RevertOnSelectedCallsRestoresOnlyThoseBases)
{
    const fs::path trace = realTrace("3100.ab1");
    if (trace.empty())
        GTEST_SKIP() << "Biopython's test traces are missing (python-biopython-doc)";
    ASSERT_NO_FATAL_FAILURE(openTraceWindow(trace, "trace-revert"));

    // Two bases typed over in the second row, far apart.
    const int first = typeOverBaseAt(300, 1, 'n');
    ASSERT_GE(first, 0) << readFile(log_);
    const int second = typeOverBaseAt(900, 1, 'n');
    ASSERT_GT(second, first + 10) << readFile(log_);
    const std::string edited = client({"get", "bases", "fragment", "1"});
    ASSERT_EQ(edited.size(), original_.size());

    // The calls round the first edit: one clicked left of it and the selection extended past it
    // with a Shift-click (a letter typed then is refused); Revert to Experimental Data chosen from
    // the trace window's Project menu.
    clickInTrace(300 - 30, rowHeight_ + kCalledBand);
    {
        auto [x, y] = contentPoint(log_, title_, 300 + 30, rowHeight_ + kCalledBand);
        pointerTo(x, y);
        const std::size_t mark = logMark(log_);
        xdotool({"keydown", "shift"});
        xdotool({"click", "1"});
        xdotool({"keyup", "shift"});
        ASSERT_TRUE(programTookInput(log_, mark, "mouse up in \"" + title_ + "\"", {}));
    }
    // While calls are selected the trace takes no typing: a letter brings the alert that says
    // so, and nothing changes.
    const int refusals = alertsSaying(log_, "Called bases are selected in the trace");
    xdotool({"type", "a"});
    ASSERT_TRUE(waitForAlert(log_, refusals, "Called bases are selected in the trace")) << readFile(log_);
    ASSERT_NO_FATAL_FAILURE(answerAlertWithReturn());
    EXPECT_EQ(client({"get", "bases", "fragment", "1"}), edited) << "a letter typed over selected calls changed the read";
    ASSERT_TRUE(activate(traceWindow_, title_));
    ASSERT_TRUE(chooseNamedInWindow(title_, "Project", "Revert to Experimental Data")) << readFile(log_);
    std::string expected = edited;
    expected[std::size_t(first)] = original_[std::size_t(first)];
    EXPECT_EQ(eventually({"get", "bases", "fragment", "1"}, expected, 10s), expected)
        << "only the calls under the selection come back: the edit at " << second << " stays\n" << readFile(log_);
    screenDump("trace-revert-done");
    ScreenPixels::XScreen screen;
    EXPECT_EQ(screen.find(""), 0ul) << "no question: the restore of the calls asks nothing";
    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
}

// With its sequence window closed the trace window keeps its keys: End scrolls to the trace's
// last rows, Escape lays it out on one line, and a base letter asks whether to open the editor
// (alert 2090), whose Open button opens it. Closed again, the read's window comes back from the
// trace window's path pop-up (Ctrl-click on the position labels, under the title).
TEST_F(ReadweaverTraceWindow, WithoutItsSequenceWindowTheTraceKeepsItsKeysAndOffersTheEditor)
{
    const fs::path trace = realTrace("3730.ab1");
    if (trace.empty())
        GTEST_SKIP() << "Biopython's test traces are missing (python-biopython-doc)";
    ASSERT_NO_FATAL_FAILURE(openTraceWindow(trace, "trace-keys"));
    ASSERT_NO_FATAL_FAILURE(closeTheSequenceWindow());
    clickInTrace(400, kFragmentBand);

    const ScreenArea top = plotPixels();
    xdotool({"key", "End"});
    std::size_t changed = 0;
    for (int tries = 0; tries < 50 && changed <= top.pixels.size() / 50; ++tries) {
        std::this_thread::sleep_for(100ms);
        const ScreenArea now = plotPixels();
        ASSERT_EQ(top.pixels.size(), now.pixels.size());
        changed = 0;
        for (std::size_t i = 0; i < top.pixels.size(); ++i)
            changed += top.pixels[i] != now.pixels[i];
    }
    EXPECT_GT(changed, top.pixels.size() / 50) << "End did not scroll the trace\n" << readFile(log_);
    screenDump("trace-keys-end");

    const int wrapped = traceArea().height;
    xdotool({"key", "Escape"});
    int oneLine = wrapped;
    for (int tries = 0; tries < 50 && oneLine == wrapped; ++tries) {
        std::this_thread::sleep_for(100ms);
        oneLine = traceArea().height;
    }
    EXPECT_LT(oneLine, wrapped) << "Escape did not lay the trace out on one line";

    const std::size_t typed = logMark(log_);
    xdotool({"type", "c"});
    ScreenPixels::XScreen screen;
    unsigned long alert = 0;
    for (int tries = 0; tries < 50 && !(alert = screen.find("")); ++tries)
        std::this_thread::sleep_for(100ms);
    ASSERT_NE(alert, 0ul) << "no question for the letter typed\n" << readFile(log_);
    // The question as it waits for its answer, drawn.
    ASSERT_TRUE(programTookInput(log_, typed, "key down in \"", {}));
    screenDump("trace-keys-alert");
    // Return answers Open: the sequence window comes back, and the letter changed nothing.
    ASSERT_NO_FATAL_FAILURE(answerAlertWithReturn());
    const std::string reopened = windowBroughtForward(name_);
    EXPECT_FALSE(reopened.empty()) << readFile(log_);
    EXPECT_EQ(client({"get", "bases", "fragment", "1"}), original_);

    ASSERT_TRUE(closeWithKey(reopened, name_)) << readFile(log_);
    ASSERT_TRUE(activate(traceWindow_, title_));
    const int menus = occurrences(log_, "menu \"PopUp\" open");
    auto [labelX, labelY] = contentPoint(log_, title_, 400, 4);
    pointerTo(labelX, labelY);
    xdotool({"keydown", "ctrl"});
    xdotool({"click", "1"});
    xdotool({"keyup", "ctrl"});
    ASSERT_TRUE(waitForMore(log_, "menu \"PopUp\" open", menus)) << readFile(log_);
    screenDump("trace-path-menu");
    std::string why;
    ASSERT_TRUE(walkMenuTo(log_, "PopUp", name_, &why)) << why << "\n" << readFile(log_);
    const int shown = occurrences(log_, "shown \"" + name_ + "\"");
    xdotool({"key", "Return"});
    EXPECT_TRUE(waitForMore(log_, "shown \"" + name_ + "\"", shown)) << "the read's window did not open\n" << readFile(log_);
    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
}

// The wrapped trace scrolls by whole rows: in a window taller than two rows and shorter than
// three, Page Down moves the trace as far as some turns of the wheel (a row each) do, so that no
// row is left cut at the window's top. The next trace window opens at the size given to this one.
TEST_F(ReadweaverTraceWindow, PageDownScrollsTheWrappedTraceByWholeRows)
{
    const fs::path trace = realTrace("3730.ab1");
    if (trace.empty())
        GTEST_SKIP() << "Biopython's test traces are missing (python-biopython-doc)";
    ASSERT_NO_FATAL_FAILURE(openTraceWindow(trace, "trace-rows"));
    // The pixels once the program has drawn all that a key or notch asked of it. The plot is drawn
    // at the next update, in parts on a loaded machine, so the first change seen (after `from`, when
    // given) only says the key was taken; the program's own picture, which it takes once no update
    // is pending, says the drawing is done, and two looks that agree that Qt has shown it.
    const auto settledAfter = [this](const ScreenArea* from) {
        ScreenArea last = plotPixels();
        for (int tries = 0; from && tries < 60 && last.pixels == from->pixels; ++tries) {
            std::this_thread::sleep_for(150ms);
            last = plotPixels();
        }
        const std::size_t shots = countOf(readFile(log_), "screenshot written");
        ::kill(program_.pid, SIGUSR1);
        EXPECT_TRUE(waitForMore(log_, "screenshot written", shots)) << readFile(log_);
        for (int tries = 0; tries < 60; ++tries) {
            std::this_thread::sleep_for(150ms);
            ScreenArea now = plotPixels();
            if (now.pixels == last.pixels)
                return now;
            last = std::move(now);
        }
        return last;
    };
    const auto differing = [](const ScreenArea& a, const ScreenArea& b) {
        if (a.pixels.size() != b.pixels.size())
            return std::max(a.pixels.size(), b.pixels.size());
        std::size_t count = 0;
        for (std::size_t i = 0; i < a.pixels.size(); ++i)
            count += a.pixels[i] != b.pixels[i];
        return count;
    };
    // Two rows of 108 and 60 pixels more, under the window's menu bar.
    ASSERT_NO_FATAL_FAILURE(resizeTraceWindow(2 * rowHeight_ + 60 + 24));
    xdotool({"windowactivate", "--sync", traceWindow_});
    const ScreenArea top = settledAfter(nullptr);
    ASSERT_FALSE(top.pixels.empty());
    ASSERT_GT(top.height, 2 * rowHeight_ + 20) << "the window did not grow";
    xdotool({"key", "Next"});
    const ScreenArea paged = settledAfter(&top);
    screenDump("trace-rows-paged");
    ASSERT_GT(differing(paged, top), top.pixels.size() / 50) << "Page Down did not scroll the trace\n" << readFile(log_);

    xdotool({"key", "Home"});
    ScreenArea wheeled = settledAfter(&paged);
    ASSERT_LE(differing(wheeled, top), top.pixels.size() / 100) << "Home did not bring the first row back\n" << readFile(log_);
    const ScreenPixels::Area area = traceArea();
    pointerTo(area.x + area.width / 2, area.y + area.height / 2);
    // A notch at a time, each seen to scroll, so that the next is not taken for the last.
    int rows = 0;
    while (rows < 4 && differing(wheeled, paged) > top.pixels.size() / 100) {
        xdotool({"click", "5"});
        ++rows;
        wheeled = settledAfter(&wheeled);
    }
    screenDump("trace-rows-wheeled");
    EXPECT_LE(differing(wheeled, paged), top.pixels.size() / 100)
        << "a page is not a number of whole rows (" << rows << " rows tried)\n" << readFile(log_);
    EXPECT_EQ(rows, 2) << "a page is the rows the window shows whole";

    // The size given to the wrapped window is kept for the next one: closed with its key and
    // opened again from the sequence window's Display menu, the trace window comes back as tall.
    const int grownHeight = traceArea().height;
    ASSERT_TRUE(closeWithKey(traceWindow_, title_)) << readFile(log_);
    const int shownBefore = occurrences(log_, "shown \"" + title_ + "\"");
    xdotool({"windowactivate", "--sync", editor_});
    ASSERT_TRUE(chooseInWindow(name_, "Display", "Up", 1, "Show Chromatogram")) << readFile(log_);
    ASSERT_TRUE(waitForMore(log_, "shown \"" + title_ + "\"", std::size_t(shownBefore))) << readFile(log_);
    traceWindow_ = windowBroughtForward(title_);
    ASSERT_FALSE(traceWindow_.empty()) << readFile(log_);
    EXPECT_EQ(traceArea().height, grownHeight) << "the new wrapped window did not open at the size kept\n" << readFile(log_);
    screenDump("trace-rows-reopened");
    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
}

// The trace window serves its read itself, also once the read's sequence window is closed: Help
// opens the trace display's page; its Display menu's two frequency reports go to the viewer for
// the read; renamed from the project
// window (Project > Rename Item...), the read retitles the trace window; and Project > Add
// Shuffled Copies to Project makes a second read with the same bases in another order.
TEST_F(ReadweaverTraceWindow, WithoutItsSequenceWindowTheTraceAddsAShuffledCopyOfItsRead)
{
    const fs::path trace = realTrace("3100.ab1");
    if (trace.empty())
        GTEST_SKIP() << "Biopython's test traces are missing (python-biopython-doc)";
    const fs::path reports = folder_ / "tmp";
    fs::create_directories(reports);
    launchEnvironment_ = {"TMPDIR=" + reports.string()};
    // The desktop's opener is a stand-in that notes the help pages it is given.
    const fs::path bin = folder_ / "bin", notes = folder_ / "opened.txt";
    fs::create_directories(bin);
    std::ofstream(bin / "xdg-open") << "#!/bin/sh\necho \"$1\" >> '" << notes.string() << "'\n";
    fs::permissions(bin / "xdg-open", fs::perms::owner_all);
    const PathInFront path(bin);
    ASSERT_NO_FATAL_FAILURE(openTraceWindow(trace, "trace-shuffled"));
    ASSERT_NO_FATAL_FAILURE(closeTheSequenceWindow());
    ASSERT_TRUE(activate(traceWindow_, title_));

    // Help > Readweaver Help: the trace window's own page.
    ASSERT_TRUE(chooseNamedInWindow(title_, "Help", "Readweaver Help")) << readFile(log_);
    for (int tries = 0; tries < 200 && readFile(notes).find("x_chrm_trace_display") == std::string::npos; ++tries)
        std::this_thread::sleep_for(100ms);
    EXPECT_NE(readFile(notes).find("x_chrm_trace_display"), std::string::npos) << readFile(notes) << "\n" << readFile(log_);

    struct ReportCase {
        const char* entry;
        const char* prefix;
    };
    for (const ReportCase& report : {ReportCase{"Base Frequency Report", "FrequencyDetailReport_"},
                                     ReportCase{"Frequency Histogram Report", "FrequencyHistogramReport_"}}) {
        SCOPED_TRACE(report.entry);
        ASSERT_TRUE(activate(traceWindow_, title_));
        ASSERT_TRUE(chooseNamedInWindow(title_, "Display", report.entry)) << readFile(log_);
        const fs::path written = writtenReport(reports, report.prefix);
        ASSERT_FALSE(written.empty()) << "no report was written\n" << readFile(log_);
        const std::string xml = readFile(written);
        EXPECT_NE(xml.find(std::string("<title>") + report.entry + "</title>"), std::string::npos) << xml.substr(0, 400);
        EXPECT_NE(xml.find(name_), std::string::npos) << "the report does not name the read\n" << xml.substr(0, 800);
    }

    // Renamed in the project window (the read is still its selected item), the read retitles its
    // trace window.
    ASSERT_NO_FATAL_FAILURE(renameSelectedItem("renamed trace"));
    ASSERT_EQ(eventually({"get", "name", "fragment", "1"}, "renamed trace"), "renamed trace") << readFile(log_);
    EXPECT_TRUE(windowGone(title_)) << "the trace window kept its old title\n" << readFile(log_);
    title_ = "{Experimental Data} renamed trace";
    EXPECT_FALSE(shownWindowNamed(title_, 10s).empty()) << readFile(log_);
    screenDump("trace-renamed");

    ASSERT_TRUE(activate(traceWindow_, title_));
    ASSERT_TRUE(chooseNamedInWindow(title_, "Project", "Add Shuffled Copies to Project")) << readFile(log_);
    ASSERT_EQ(eventually({"count", "fragments"}, "2"), "2") << "no copy came\n" << readFile(log_);
    std::string copied = client({"get", "bases", "fragment", "2"}), original = original_;
    EXPECT_NE(copied, original) << "the copy keeps the read's order";
    std::sort(copied.begin(), copied.end());
    std::sort(original.begin(), original.end());
    EXPECT_EQ(copied, original) << "the copy has other bases than the read";
    EXPECT_EQ(client({"get", "bases", "fragment", "1"}), original_) << "the read itself changed";
    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
}

// The zoom slider of the controller strip: up makes the traces taller, down lower (the ink the
// screen shows under the calls of the first row grows and shrinks); a channel's switch hides its
// trace when released over it.
// The read's ends trimmed (its row selected in the project window, Assemble > Trim Ends Now)
// before its trace window is opened: in the orientation strip above the controls, the blue line of
// the part of the read the fragment uses covers, of the black line of the whole read, the share of
// the calls that the kept bases stand on.
TEST_F(ReadweaverTraceWindow, TheOrientationStripShowsThePartOfTheReadTheTrimmedFragmentUses)
{
    const fs::path trace = realTrace("3730.ab1");
    if (trace.empty())
        GTEST_SKIP() << "Biopython's test traces are missing (python-biopython-doc)";
    std::string whole, kept;
    ASSERT_NO_FATAL_FAILURE(openTraceWindow(trace, "trace-orientation", [&] {
        whole = client({"get", "bases", "fragment", "1"});
        xdotool({"windowactivate", "--sync", window_});
        clickFirstRow(log_, "Untitled Project");
        ASSERT_EQ(eventually({"get", "selected", "fragment", "1"}, "true"), "true") << readFile(log_);
        ASSERT_TRUE(chooseNamedInWindow("Untitled Project", "Assemble", "Trim Ends Now")) << readFile(log_);
        for (int tries = 0; tries < 100 && (kept = client({"get", "bases", "fragment", "1"})) == whole; ++tries)
            std::this_thread::sleep_for(200ms);
    }));
    const std::size_t start = whole.find(kept);
    ASSERT_NE(start, std::string::npos);
    ASSERT_GT(start + 100, 100u) << "nothing was trimmed at the read's start";
    ASSERT_LT(start + kept.size() + 100, whole.size() + 100) << "nothing was trimmed at the read's end";
    // The trace window as the program drew it after the trim.
    ASSERT_TRUE(programIdleAfter(log_, "menu \"Assemble\" chose Trim Ends Now"));
    screenshot("trace-orientation-1.png");

    // The strip lies in the controls' top 90 pixels (the window's menu bar above it); a row's first
    // and last pixel of a colour inside the controls' frame.
    const ScreenPixels::Area area = traceArea();
    const ScreenArea strip = GrabScreen(area.x, area.y, kMargin, 90);
    ASSERT_EQ(strip.width, kMargin);
    const auto isBlue = [](unsigned long p) { return (p >> 16 & 0xFF) < 80 && (p >> 8 & 0xFF) < 80 && (p & 0xFF) > 180; };
    const auto isRed = [](unsigned long p) { return (p >> 16 & 0xFF) > 180 && (p >> 8 & 0xFF) < 80 && (p & 0xFF) < 80; };
    const auto isBlack = [](unsigned long p) { return (p >> 16 & 0xFF) < 60 && (p >> 8 & 0xFF) < 60 && (p & 0xFF) < 60; };
    // The row of a line is the one with most of its colour; the red marker of the selection stands
    // over both lines, so it counts as part of each.
    const auto lineOf = [&](const std::function<bool(unsigned long)>& wanted, int fromRow, int toRow) {
        int bestRow = -1, bestCount = 0, left = 0, right = 0;
        for (int y = fromRow; y < toRow && y < strip.height; ++y) {
            int count = 0, first = -1, last = -1;
            for (int x = 2; x < strip.width - 2; ++x)
                if (wanted(strip.at(x, y))) {
                    ++count;
                    last = x;
                    if (first < 0)
                        first = x;
                }
            if (count > bestCount) {
                bestCount = count;
                bestRow = y;
                left = first;
                right = last;
            }
        }
        return std::array<int, 3>{bestRow, left, right};
    };
    const auto used = lineOf([&](unsigned long p) { return isBlue(p) || isRed(p); }, 0, 90);
    ASSERT_GE(used[0], 0) << "no blue line";
    const auto read = lineOf([&](unsigned long p) { return isBlack(p) || isRed(p); }, used[0] + 5, used[0] + 9);
    ASSERT_EQ(read[0], used[0] + 7) << "the whole read's line is not 7 rows below the used part's";
    // The whole read's line runs from its left end over the span and 4 pixels more.
    const int span = read[2] - read[1] - 4;
    ASSERT_GT(span, 10);
    const int count = int(whole.size()), first = int(start), last = int(start + kept.size()) - 1;
    EXPECT_EQ(used[1], read[1] + first * span / count) << "calls " << first << " to " << last << " of " << count << "; lines " << used[1] << "-" << used[2] << " of " << read[1] << "-" << read[2];
    EXPECT_EQ(used[2], read[1] + span + 4 - (span - (last + 1) * span / count))
        << "calls " << first << " to " << last << " of " << count;
    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
}

TEST_F(ReadweaverTraceWindow, TheZoomSliderMakesTheTracesTallerUpwards)
{
    const fs::path trace = realTrace("3730.ab1");
    if (trace.empty())
        GTEST_SKIP() << "Biopython's test traces are missing (python-biopython-doc)";
    ASSERT_NO_FATAL_FAILURE(openTraceWindow(trace, "trace-zoom"));
    // The ink of the first row's traces, below its 32 pixels of letters, and whether the screen
    // shows the row painted: the plot is white under its curves, while a window the X server shows
    // before the program has drawn into it is black. That black was taken for the traces at their
    // first zoom on a loaded machine (85804 dark pixels of the row, against 9835 for the traces
    // made taller), and the taller traces then looked lower.
    const auto ink = [&](bool* painted) {
        const ScreenArea plot = plotPixels();
        int dark = 0, counted = 0;
        for (int y = 33; y < rowHeight_ - 2 && y < plot.height; ++y)
            for (int x = 0; x < plot.width; ++x, ++counted) {
                const unsigned long pixel = plot.at(x, y);
                dark += ((pixel >> 16 & 0xFF) + (pixel >> 8 & 0xFF) + (pixel & 0xFF)) < 600;
            }
        *painted = counted > 0 && dark * 2 < counted;
        return dark;
    };
    // The slider: 5 pixels in, from 29 pixels down, 46 high; its thumb starts in the middle (100%).
    const auto dragThumb = [&](int toV) {
        auto [x, y] = contentPoint(log_, title_, 13, 29 + 23);
        pointerTo(x, y);
        xdotool({"mousedown", "1"});
        for (int step = 1; step <= 4; ++step) {
            // Drag pacing: the program must see the pointer at each step.
            std::this_thread::sleep_for(60ms);
            pointerTo(x, y + (toV - 29 - 23) * step / 4);
        }
        const std::size_t released = logMark(log_);
        xdotool({"mouseup", "1"});
        ASSERT_TRUE(programTookInput(log_, released, "mouse up in \"" + title_ + "\"", {}));
    };
    // What the screen shows once it shows the row painted and what is asked (a busy machine
    // draws late).
    const auto inkOnceSo = [&](const std::function<bool(int)>& wanted) {
        bool painted = false;
        int now = ink(&painted);
        for (int tries = 0; tries < 100 && !(painted && wanted(now)); ++tries) {
            std::this_thread::sleep_for(100ms);
            now = ink(&painted);
        }
        EXPECT_TRUE(painted) << "the screen never showed the traces' row painted";
        return now;
    };
    const int normal = inkOnceSo([](int dark) { return dark > 0; });
    ASSERT_GT(normal, 0) << "the traces are not drawn";
    dragThumb(29 + 8);
    const int taller = inkOnceSo([&](int dark) { return dark > normal * 3 / 2; });
    screenDump("trace-zoom-up");
    EXPECT_GT(taller, normal * 3 / 2) << "up should make the traces taller";
    dragThumb(29 + 44);
    const int lower = inkOnceSo([&](int dark) { return dark < normal; });
    screenDump("trace-zoom-down");
    EXPECT_LT(lower, normal) << "down should make the traces lower";

    // The A switch under the slider (2 pixels in, 78 down, 11 by 13): pressed and left before the
    // release, it leaves the A trace (the green one) shown; clicked, it hides it.
    auto [plotLeft, plotTop] = contentPoint(log_, title_, kMargin, 0);
    const int plotWidth = traceArea().width - kMargin - 16;
    const auto green = [&, plotLeft = plotLeft, plotTop = plotTop] {
        // The first row's curves, below its letters, in the content's own coordinates.
        const ScreenArea plot = GrabScreen(plotLeft, plotTop, plotWidth, rowHeight_);
        int count = 0;
        for (int y = 34; y < rowHeight_ - 2 && y < plot.height; ++y)
            for (int x = 0; x < plot.width; ++x) {
                const unsigned long pixel = plot.at(x, y);
                count += (pixel >> 8 & 0xFF) > 150 && (pixel >> 16 & 0xFF) < 100 && (pixel & 0xFF) < 100;
            }
        return count;
    };
    const int shown = green();
    ASSERT_GT(shown, 20) << "no A trace to hide";
    auto [switchX, switchY] = contentPoint(log_, title_, 7, 84);
    pointerTo(switchX, switchY);
    xdotool({"mousedown", "1"});
    for (int step = 1; step <= 4; ++step) {
        // Drag pacing: the program must see the pointer at each step.
        std::this_thread::sleep_for(60ms);
        pointerTo(switchX, switchY - 15 * step);
    }
    const std::size_t released = logMark(log_);
    xdotool({"mouseup", "1"});
    ASSERT_TRUE(programTookInput(log_, released, "mouse up in \"" + title_ + "\"", {}));
    EXPECT_GT(green(), shown * 9 / 10) << "leaving the switch before the release hid the trace";
    pointerTo(switchX, switchY);
    xdotool({"click", "1"});
    int hidden = green();
    for (int tries = 0; tries < 50 && hidden > shown / 10; ++tries) {
        std::this_thread::sleep_for(100ms);
        hidden = green();
    }
    screenDump("trace-channel-hidden");
    EXPECT_LE(hidden, shown / 10) << "the A switch did not hide the A trace";
    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
}

// A trace whose directory names its bases twice imports through File > Import Sequence Files
// with the bases of the first entry, as the same trace without the repeat does.
TEST_F(ReadweaverTraceWindow, ATraceWhoseDirectoryRepeatsAnEntryImportsFromTheFirst)
{
    const fs::path trace = realTrace("3100.ab1");
    if (trace.empty())
        GTEST_SKIP() << "Biopython's test traces are missing (python-biopython-doc)";
    const fs::path repeated = folder_ / "repeated.ab1";
    const std::string bytes = WithRepeatedBases(readFile(trace));
    ASSERT_FALSE(bytes.empty());
    std::ofstream(repeated, std::ios::binary) << bytes;
    ASSERT_NO_FATAL_FAILURE(launchForTools("trace-repeat"));
    EXPECT_EQ(client({"open", trace.string()}), "");
    ASSERT_EQ(eventually({"count", "fragments"}, "1"), "1") << readFile(log_);
    const std::string plain = client({"get", "bases", "fragment", "1"});
    ASSERT_GT(plain.size(), 100u);

    choose("File", "Import Sequence Files");
    ASSERT_TRUE(waitForText(log_, "menu \"File\" chose Import Sequence Files")) << readFile(log_);
    answerFileDialog(log_, "open", repeated);
    ASSERT_EQ(eventually({"count", "fragments"}, "2", 30s), "2") << "the trace was refused\n" << readFile(log_);
    std::string imported;
    for (const char* index : {"1", "2"})
        if (client({"get", "name", "fragment", index}) == "repeated")
            imported = client({"get", "bases", "fragment", index});
    EXPECT_EQ(imported, plain);
    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
}

// In the chromatogram window of a contig of two reads, a Ctrl-drag from the second pane's traces
// onto the first pane puts that read first in the contig, and the panes follow.
TEST_F(ReadweaverTraceWindow, ACtrlDragOfAPaneOntoAnotherPutsItsReadThereInTheContig)
{
    const fs::path trace = realTrace("3730.ab1");
    if (trace.empty())
        GTEST_SKIP() << "Biopython's test traces are missing (python-biopython-doc)";
    ASSERT_NO_FATAL_FAILURE(openContigOfTwoCopies(trace, "multi-trace-order"));
    const std::string firstRead = client({"get", "name", "fragment", "1", "of", "contig", "1"}),
                      secondRead = client({"get", "name", "fragment", "2", "of", "contig", "1"});
    ASSERT_NE(firstRead, secondRead);
    ASSERT_NO_FATAL_FAILURE(showChromatograms());
    const std::string title = std::string("Chromatograms from ") + kEditorTitle;
    // From low in the second pane's traces to the middle of the first pane, a few pixels a step.
    auto [fromX, fromY] = contentPoint(log_, title, 400, rowHeight_ + 80);
    pointerTo(fromX, fromY);
    xdotool({"keydown", "ctrl"});
    xdotool({"mousedown", "1"});
    for (int y = fromY - 4; y > fromY - rowHeight_; y -= 4)
        pointerTo(fromX, y);
    // Drag pacing: the program must see the pointer at its last place before the release.
    std::this_thread::sleep_for(200ms);

    const std::size_t released = logMark(log_);
    xdotool({"mouseup", "1"});
    xdotool({"keyup", "ctrl"});
    EXPECT_EQ(eventually({"get", "name", "fragment", "1", "of", "contig", "1"}, secondRead), secondRead)
        << "the dragged read is not first in the contig\n" << readFile(log_);
    EXPECT_EQ(client({"get", "name", "fragment", "2", "of", "contig", "1"}), firstRead);
    EXPECT_TRUE(programTookInput(log_, released, "mouse up in \"" + title + "\"", {}));
    screenDump("multi-trace-order");
    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
}

// Two copies of a real trace assembled into a contig; eight bases of the second read dragged over
// in the contig editor and Display > Show Chromatogram chosen: each pane of the chromatogram
// window names its read in its header line and shows the editor's selected bases inverted. Then
// the panes work as the editor's rows: a click among a pane's letters selects that base in the
// editor, a click on its header the whole read, the editor's cursor moved far along is followed,
// the right button gives the letters' and the calls' menus (a call's trace shifted from it), a
// Ctrl-drag of one pane's zoom slider zooms every pane and a Ctrl-click on one pane's channel
// switch switches every pane's, and at the one base where the reads differ the headers stand out.
TEST_F(ReadweaverTraceWindow, TheChromatogramWindowNamesItsReadsAndWorksAsTheEditorsRows)
{
    const fs::path trace = realTrace("3730.ab1");
    if (trace.empty())
        GTEST_SKIP() << "Biopython's test traces are missing (python-biopython-doc)";
    ASSERT_NO_FATAL_FAILURE(openContigOfTwoCopies(trace, "multi-trace"));
    const std::string editor = windowNamed(kEditorTitle);

    // Columns 40 to 47 of the second read.
    auto [fromX, fromY] = cellPoint(2, 40);
    auto [toX, toY] = cellPoint(2, 47);
    pointerTo(fromX, fromY);
    xdotool({"mousedown", "1"});
    for (int x = fromX + 1; x <= toX; x += 2)
        pointerTo(x, toY);
    pointerTo(toX, toY);
    const std::size_t released = logMark(log_);
    xdotool({"mouseup", "1"});
    // The Display menu is enabled for the selection the drag makes.
    ASSERT_TRUE(programTookInput(log_, released, std::string("mouse up in \"") + kEditorTitle + "\"", {}));
    const std::string title = std::string("Chromatograms from ") + kEditorTitle;
    ASSERT_NO_FATAL_FAILURE(showChromatograms());
    const std::string traces = windowNamed(title);
    screenDump("multi-trace");

    // Each pane: the controller strip's 28 pixels, then the plot, 108 pixels a pane.
    ScreenPixels::XScreen screen;
    ScreenPixels::Area area;
    ASSERT_TRUE(screen.open() && screen.place(screen.find(title), &area));
    auto [left, top] = contentPoint(log_, title, 28, 0);
    const int plotWidth = area.width - 28 - 16;
    const auto grab = [&, left = left, top = top] { return GrabScreen(left, top, plotWidth, 2 * rowHeight_); };
    const auto dark = [](unsigned long pixel) {
        return ((pixel >> 16 & 0xFF) + (pixel >> 8 & 0xFF) + (pixel & 0xFF)) < 200;
    };
    // The longest run of dark pixels along a row between two heights of a pane.
    const auto longestRun = [&](const ScreenArea& panes, int pane, int from, int to) {
        int longest = 0;
        for (int y = pane * rowHeight_ + from; y < pane * rowHeight_ + to; ++y)
            for (int x = 0, run = 0; x < panes.width; ++x) {
                run = dark(panes.at(x, y)) ? run + 1 : 0;
                longest = std::max(longest, run);
            }
        return longest;
    };
    // What the letters' band of each pane shows selected, once the screen has settled on it.
    const auto selectedRuns = [&](const std::function<bool(int, int)>& expected) {
        std::pair<int, int> runs;
        for (int tries = 0; tries < 30; ++tries) {
            const ScreenArea panes = grab();
            runs = {longestRun(panes, 0, 13, 20), longestRun(panes, 1, 13, 20)};
            if (expected(runs.first, runs.second))
                break;
            std::this_thread::sleep_for(200ms);
        }
        return runs;
    };
    {
        // The header line: text about the pane's middle, in the top 10 pixels.
        const auto headerInk = [&](const ScreenArea& panes, int pane) {
            int header = 0;
            for (int y = pane * rowHeight_ + 1; y < pane * rowHeight_ + 10; ++y)
                for (int x = panes.width / 2 - 40; x < panes.width / 2 + 40; ++x)
                    header += dark(panes.at(x, y));
            return header;
        };
        // The window is mapped before its panes have drawn: on a busy machine the first look can
        // find them blank.
        ScreenArea panes = grab();
        for (int tries = 0; tries < 30; ++tries) {
            if (headerInk(panes, 0) > 20 && headerInk(panes, 1) > 20 && longestRun(panes, 1, 13, 20) > 60)
                break;
            std::this_thread::sleep_for(200ms);
            panes = grab();
        }
        for (int pane = 0; pane < 2; ++pane)
            EXPECT_GT(headerInk(panes, pane), 20) << "pane " << pane + 1 << " names no read";
        // The editor selects eight bases of the second read only.
        EXPECT_LT(longestRun(panes, 0, 13, 20), 10) << "the first pane shows bases selected";
        EXPECT_GT(longestRun(panes, 1, 13, 20), 60) << "the second pane shows no selected bases";
    }

    // A click among the first pane's letters: that one base of the first read is the editor's
    // selection now, and the second pane shows nothing selected.
    clickAt(title, 28 + plotWidth / 2, kFragmentBand);
    auto [first, second] = selectedRuns([](int a, int b) { return a > 4 && a < 40 && b < 10; });
    EXPECT_GT(first, 4) << "the click selected no base of the first read";
    EXPECT_LT(first, 40);
    EXPECT_LT(second, 10) << "the second read keeps the selection";

    // A click on the second pane's header: the editor selects the whole read, and the header
    // shows inverted: dark about the name where only its letters were.
    const auto headerInk = [&](const ScreenArea& panes) {
        int ink = 0;
        for (int y = rowHeight_ + 1; y < rowHeight_ + 10; ++y)
            for (int x = panes.width / 2 - 40; x < panes.width / 2 + 40; ++x)
                ink += dark(panes.at(x, y));
        return ink;
    };
    const int plainHeader = headerInk(grab());
    clickAt(title, 28 + plotWidth / 2, rowHeight_ + 4);
    int header = 0;
    for (int tries = 0; tries < 30 && header <= plainHeader + 80; ++tries) {
        std::this_thread::sleep_for(200ms);
        header = headerInk(grab());
    }
    EXPECT_GT(header, plainHeader + 80) << "the second read's header is not shown selected";
    std::tie(first, second) = selectedRuns([](int a, int b) { return a < 10 && b < 10; });
    EXPECT_LT(first, 10) << "the first read keeps its base selected";

    // The first read's base selected in the editor, then the cursor moved 60 bases right there:
    // the pane follows, and the base stays in view.
    ASSERT_TRUE(activate(editor, kEditorTitle));
    auto [cellX, cellY] = cellPoint(1, 40);
    ASSERT_TRUE(clickPointAndWait(log_, kEditorTitle, cellX, cellY));
    for (int press = 0; press < 60; ++press)
        xdotool({"key", "Right"});
    std::tie(first, second) = selectedRuns([](int a, int) { return a > 4 && a < 40; });
    EXPECT_GT(first, 4) << "the pane lost the editor's cursor from view";
    EXPECT_LT(first, 40);

    // The right button among the letters gives their menu; among the calls, the calls' menu,
    // whose Shift Trace Right moves the clicked call's trace in that pane only.
    ASSERT_TRUE(activate(traces, title));
    const auto rightClick = [&](int h, int v, const std::string& menu) {
        const int before = occurrences(log_, "menu \"" + menu + "\" open");
        auto [x, y] = contentPoint(log_, title, h, v);
        pointerTo(x, y);
        xdotool({"click", "3"});
        return waitForMore(log_, "menu \"" + menu + "\" open", before);
    };
    ASSERT_TRUE(rightClick(28 + plotWidth / 2, kFragmentBand, "Trace Bases")) << readFile(log_);
    screenDump("multi-trace-letters-menu");
    xdotool({"key", "Escape"});
    ASSERT_TRUE(waitForText(log_, "menu \"Trace Bases\" closed without a choice")) << readFile(log_);
    ASSERT_TRUE(programIdleAfter(log_, "menu \"Trace Bases\" closed without a choice"));
    const ScreenArea unshifted = grab();
    ASSERT_TRUE(rightClick(28 + plotWidth / 2, kCalledBand, "Called Bases")) << readFile(log_);
    std::string why;
    ASSERT_TRUE(walkMenuTo(log_, "Called Bases", "Shift Trace Right", &why)) << why << "\n" << readFile(log_);
    xdotool({"key", "Return"});
    ASSERT_TRUE(waitForText(log_, "menu \"Called Bases\" chose Shift Trace Right")) << readFile(log_);
    // The curves below the bands: changed in the first pane, not in the second.
    const auto changedCurves = [&](const ScreenArea& before, const ScreenArea& after, int pane) {
        int changed = 0;
        for (int y = pane * rowHeight_ + 34; y < (pane + 1) * rowHeight_ - 2; ++y)
            for (int x = 0; x < before.width; ++x)
                changed += before.at(x, y) != after.at(x, y);
        return changed;
    };
    int shifted = 0;
    ScreenArea after;
    for (int tries = 0; tries < 30 && shifted <= 20; ++tries) {
        std::this_thread::sleep_for(200ms);
        after = grab();
        shifted = changedCurves(unshifted, after, 0);
    }
    EXPECT_GT(shifted, 20) << "the call's trace did not move";
    EXPECT_EQ(changedCurves(unshifted, after, 1), 0) << "the other read's traces moved too";

    // Ctrl held while the first pane's zoom slider is dragged up: the second pane zooms too.
    const ScreenArea unzoomed = grab();
    auto [sliderX, sliderY] = contentPoint(log_, title, 12, 52);
    pointerTo(sliderX, sliderY);
    xdotool({"keydown", "ctrl"});
    xdotool({"mousedown", "1"});
    for (int y = sliderY; y >= sliderY - 18; y -= 2)
        pointerTo(sliderX, y);
    xdotool({"mouseup", "1"});
    xdotool({"keyup", "ctrl"});
    int zoomed = 0;
    for (int tries = 0; tries < 30 && zoomed <= 100; ++tries) {
        std::this_thread::sleep_for(200ms);
        zoomed = changedCurves(unzoomed, grab(), 1);
    }
    screenDump("multi-trace-zoomed");
    EXPECT_GT(zoomed, 100) << "the second pane kept its zoom";

    // Ctrl held on the first pane's A switch (under its slider): the second pane hides its A
    // trace, the green one, too.
    const auto greenIn = [&](int pane) {
        const ScreenArea panes = grab();
        int count = 0;
        for (int y = pane * rowHeight_ + 34; y < (pane + 1) * rowHeight_ - 2; ++y)
            for (int x = 0; x < panes.width; ++x) {
                const unsigned long pixel = panes.at(x, y);
                count += (pixel >> 8 & 0xFF) > 150 && (pixel >> 16 & 0xFF) < 100 && (pixel & 0xFF) < 100;
            }
        return count;
    };
    const int greenShown = greenIn(1);
    ASSERT_GT(greenShown, 20) << "the second pane shows no A trace";
    auto [switchX, switchY] = contentPoint(log_, title, 7, 84);
    pointerTo(switchX, switchY);
    xdotool({"keydown", "ctrl"});
    xdotool({"click", "1"});
    xdotool({"keyup", "ctrl"});
    int greenLeft = greenIn(1);
    for (int tries = 0; tries < 30 && greenLeft > greenShown / 10; ++tries) {
        std::this_thread::sleep_for(200ms);
        greenLeft = greenIn(1);
    }
    EXPECT_LE(greenLeft, greenShown / 10) << "the second pane still shows its A trace";

    // Next Conflict from the letters' menu takes the editor's cursor to the one base where the
    // reads differ: there a read's base is not the consensus, and its pane's header says so in
    // the base's colour.
    const auto colouredHeaders = [&] {
        const ScreenArea panes = grab();
        int coloured = 0;
        for (int pane = 0; pane < 2; ++pane)
            for (int y = pane * rowHeight_ + 1; y < pane * rowHeight_ + 10; ++y)
                for (int x = 0; x < panes.width; ++x) {
                    const unsigned long pixel = panes.at(x, y);
                    const int r = int(pixel >> 16 & 0xFF), g = int(pixel >> 8 & 0xFF), b = int(pixel & 0xFF);
                    coloured += std::max({r, g, b}) - std::min({r, g, b}) > 100;
                }
        return coloured;
    };
    EXPECT_EQ(colouredHeaders(), 0) << "a header stands out where the reads agree";
    ASSERT_TRUE(rightClick(28 + plotWidth / 2, kFragmentBand, "Trace Bases")) << readFile(log_);
    ASSERT_TRUE(walkMenuTo(log_, "Trace Bases", "Next Conflict", &why)) << why << "\n" << readFile(log_);
    xdotool({"key", "Return"});
    ASSERT_TRUE(waitForText(log_, "menu \"Trace Bases\" chose Next Conflict")) << readFile(log_);
    int coloured = 0;
    for (int tries = 0; tries < 30 && coloured <= 10; ++tries) {
        std::this_thread::sleep_for(200ms);
        coloured = colouredHeaders();
    }
    screenDump("multi-trace-conflict");
    EXPECT_GT(coloured, 10) << "no header shows its read's base differing from the consensus";
    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
}

// File > Print Experimental Data over the trace window prints the whole trace on landscape paper,
// and the user's page setup (portrait) comes back: the project window prints upright afterwards.
// The project window's own Print Experimental Data prints the read's trace with its windows closed.
TEST_F(ReadweaverTraceWindow, PrintingATracePrintsItOnLandscapePaperAndKeepsThePageSetup)
{
    const fs::path trace = realTrace("3100.ab1");
    if (trace.empty())
        GTEST_SKIP() << "Biopython's test traces are missing (python-biopython-doc)";
    ASSERT_NO_FATAL_FAILURE(openTraceWindow(trace, "trace-print"));
    const fs::path documents = folder_ / "documents";
    ASSERT_TRUE(chooseNamedInWindow(title_, "File", "Print Experimental Data\u2026")) << readFile(log_);
    const std::string traceInfo = printedTo(documents / (title_ + ".pdf"), "printed-trace");
    EXPECT_NE(traceInfo.find("792 x 612 pts"), std::string::npos) << "not landscape:\n" << traceInfo;
    // Scaled to fit, the whole trace is on one page.
    const std::size_t pagesAt = traceInfo.find("Pages:");
    ASSERT_NE(pagesAt, std::string::npos) << traceInfo;
    EXPECT_EQ(std::stoi(traceInfo.substr(pagesAt + 6)), 1) << traceInfo;
    EXPECT_EQ(screenOf(""), 0ul) << "a printing error\n" << readFile(log_);

    xdotool({"windowactivate", "--sync", window_});
    xdotool({"key", "--clearmodifiers", "ctrl+p"});
    const std::string projectInfo = printedTo(documents / "Untitled Project.pdf", "printed-project");
    EXPECT_NE(projectInfo.find("612 x 792 pts"), std::string::npos) << "the page setup stayed landscape:\n" << projectInfo;

    // With the read's windows closed, the project window prints its trace the same way: the read
    // selected, File > Print Experimental Data…; no window of the read is left afterwards.
    ASSERT_TRUE(closeWithKey(traceWindow_, title_)) << readFile(log_);
    ASSERT_TRUE(closeWithKey(editor_, name_)) << readFile(log_);
    const fs::path fromProject = documents / (title_ + ".pdf");
    fs::remove(fromProject);
    xdotool({"windowactivate", "--sync", window_});
    clickFirstRow(log_, "Untitled Project", 1);
    ASSERT_TRUE(chooseNamedInWindow("Untitled Project", "File", "Print Experimental Data\u2026")) << readFile(log_);
    const std::string fromProjectInfo = printedTo(fromProject, "printed-trace-from-project");
    EXPECT_NE(fromProjectInfo.find("792 x 612 pts"), std::string::npos) << "not landscape:\n" << fromProjectInfo;
    EXPECT_EQ(screenOf(""), 0ul) << "a printing error\n" << readFile(log_);
    EXPECT_TRUE(windowGone(title_)) << "the trace's document stayed\n" << readFile(log_);
    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
}

// Bases selected in the trace window print on a yellow band under their letters (on the screen
// they are inverted, which paper cannot show); nothing is yellow on the page without a selection.
TEST_F(ReadweaverTraceWindow, ThePrintedTraceShowsTheSelectedBasesInYellow)
{
    const fs::path trace = realTrace("3100.ab1");
    if (trace.empty())
        GTEST_SKIP() << "Biopython's test traces are missing (python-biopython-doc)";
    ASSERT_NO_FATAL_FAILURE(openTraceWindow(trace, "trace-print-selection"));
    const fs::path documents = folder_ / "documents";
    ASSERT_TRUE(chooseNamedInWindow(title_, "File", "Print Experimental Data\u2026")) << readFile(log_);
    // The dialog offers the window's title as the file's name each time.
    const fs::path pdf = documents / (title_ + ".pdf");
    (void)printedTo(pdf, "printed-plain");
    EXPECT_EQ(yellowPixelsOf(pdf), 0u) << "yellow on a page without a selection";
    fs::remove(pdf);

    // A drag along the first row's letters, from the plot's left to past its middle.
    auto [fromX, fromY] = contentPoint(log_, title_, kMargin + 40, kFragmentBand);
    pointerTo(fromX, fromY);
    xdotool({"mousedown", "1"});
    for (int x = fromX + 4; x <= fromX + 600; x += 4)
        pointerTo(x, fromY);
    const std::size_t selected = logMark(log_);
    xdotool({"mouseup", "1"});
    ASSERT_TRUE(programTookInput(log_, selected, "mouse up in \"" + title_ + "\"", {}));
    screenDump("trace-print-selected");
    ASSERT_TRUE(chooseNamedInWindow(title_, "File", "Print Experimental Data\u2026")) << readFile(log_);
    (void)printedTo(pdf, "printed-selected");
    EXPECT_GT(yellowPixelsOf(pdf), 100u) << "the selected bases are not yellow on the page\n" << readFile(log_);
    EXPECT_EQ(screenOf(""), 0ul) << "a printing error\n" << readFile(log_);
    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
}

// A search chosen from the sequence window's Navigate menu brings the base it finds into the trace
// window's view as well: base 20 of the read typed over, the read's window sent to base 1,000 with
// Display > Go to Bases… (the trace follows), then Navigate > Next Edited Base chosen with Shift
// held searches backwards: both windows come back to base 20.
TEST_F(ReadweaverTraceWindow, ABaseFoundFromTheSequenceWindowComesIntoTheTracesView)
{
    const fs::path trace = realTrace("3730.ab1");
    if (trace.empty())
        GTEST_SKIP() << "Biopython's test traces are missing (python-biopython-doc)";
    ASSERT_NO_FATAL_FAILURE(openTraceWindow(trace, "trace-follows-search"));
    const auto settled = [this] {
        const std::size_t shots = countOf(readFile(log_), "screenshot written");
        ::kill(program_.pid, SIGUSR1);
        EXPECT_TRUE(waitForMore(log_, "screenshot written", shots)) << readFile(log_);
        ScreenArea last = plotPixels();
        for (int tries = 0; tries < 60; ++tries) {
            std::this_thread::sleep_for(150ms);
            ScreenArea now = plotPixels();
            if (now.pixels == last.pixels)
                return now;
            last = std::move(now);
        }
        return last;
    };
    const auto differing = [](const ScreenArea& a, const ScreenArea& b) {
        if (a.pixels.size() != b.pixels.size())
            return std::max(a.pixels.size(), b.pixels.size());
        std::size_t count = 0;
        for (std::size_t i = 0; i < a.pixels.size(); ++i)
            count += a.pixels[i] != b.pixels[i];
        return count;
    };
    const auto goTo = [this](const std::string& start) {
        ASSERT_TRUE(chooseNamedInWindow(name_, "Display", "Go to Bases\u2026")) << readFile(log_);
        const std::string dialog = shownWindowNamed("Go to Base");
        ASSERT_FALSE(dialog.empty()) << readFile(log_);
        ASSERT_TRUE(activate(dialog, "Go to Base"));
        // The start field has the keyboard; Ctrl+A selects a field's text. The end field, a Tab
        // away, is emptied: the start alone is the base to go to.
        xdotool({"key", "ctrl+a"});
        xdotool({"type", start});
        xdotool({"key", "Tab"});
        xdotool({"key", "ctrl+a"});
        xdotool({"key", "BackSpace"});
        xdotool({"key", "Return"});
        ASSERT_TRUE(windowGone("Go to Base")) << readFile(log_);
    };

    // The read's window opens over the trace's: moved below it, as a person would, to see both.
    const std::string placed = "content \"" + name_ + "\" at ";
    const int moves = occurrences(log_, placed);
    xdotool({"windowmove", editor_, "5", "340"});
    ASSERT_TRUE(waitForMore(log_, placed, moves)) << readFile(log_);
    ASSERT_TRUE(activate(editor_, name_));
    ASSERT_NO_FATAL_FAILURE(goTo("20"));
    ASSERT_TRUE(activate(editor_, name_));
    std::string edited = original_;
    edited[19] = edited[19] == 'A' ? 'C' : 'A';
    xdotool({"type", std::string(1, char(std::tolower(edited[19])))});
    ASSERT_EQ(eventually({"get", "bases", "fragment", "1"}, edited), edited) << readFile(log_);
    const ScreenArea start = settled();

    ASSERT_NO_FATAL_FAILURE(goTo("1000"));
    ASSERT_TRUE(activate(editor_, name_));
    const ScreenArea far = settled();
    ASSERT_GT(differing(far, start), start.pixels.size() / 50) << "the trace did not follow the sequence window\n" << readFile(log_);

    // Shift held as Return chooses.
    const std::string found = "header says \"Residue: 20 to 20 | Selection Length: 1\"";
    const int headers = occurrences(log_, found);
    openMenu(name_, "Navigate");
    std::string why;
    ASSERT_TRUE(walkMenuTo(log_, "Navigate", "Next Edited Base", &why)) << why << "\n" << readFile(log_);
    xdotool({"keydown", "shift"});
    xdotool({"key", "Return"});
    xdotool({"keyup", "shift"});
    ASSERT_TRUE(waitForMore(log_, found, headers)) << "the search did not go back to base 20\n" << readFile(log_);
    const ScreenArea back = settled();
    screenDump("trace-follows-search");
    EXPECT_LE(differing(back, start), start.pixels.size() / 100) << "the trace did not come back to base 20\n" << readFile(log_);
    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
}

} // namespace
