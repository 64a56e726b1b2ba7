// Get Info as a person reaches it: the project window's first item clicked, Project > Get Info,
// a comment typed into the window that opens; quitting with the window still open asks whether to
// save (the typing changed the project), Return saves, and the saved project holds the comment.
// Screenshots of the menu, of the window before and after the typing and of the question are
// taken. For a read with a trace, the Get Info window's Chromatogram Info… button opens the
// trace's run information, and a double click on its icon the read's window. That window's own
// Project menu labels the read and opens its Get Info and Comments windows, and a Ctrl-click on the
// read's name at its top pops up the title's menu, whose Info item opens Get Info; Get Info's own
// pop-up comes the same way and opens the read's window.
#include "Main/App/tests/ReadweaverProcessFixture.h"

#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/ContigModel/CProject.h"
#include "Platform/Screen/tests/ScreenPixels.h"

#include <algorithm>

namespace {

using namespace ReadweaverProcessTesting;
using namespace std::chrono_literals;

// The title of the first window shown whose title starts with the prefix, empty when none came.
std::string shownTitleStartingWith(const fs::path& log, const std::string& prefix)
{
    const std::string mark = "shown \"" + prefix;
    if (!waitForText(log, mark))
        return {};
    const std::string text = readFile(log);
    const std::size_t at = text.find(mark) + 7;
    return text.substr(at, text.find('"', at) - at);
}

// The notes of the root's first child, or of a child of that child, named `name`.
std::string notesOf(CPersistentAlignment& root, const std::string& name)
{
    for (std::int32_t index = 1; index <= root.CountChildren(); ++index) {
        CPersistentAlignment* child = root.GetChild(index);
        if (child->GetName() == name)
            return child->GetData()->GetNotes();
        if (child->CountChildren() > 0) {
            const std::string inner = notesOf(*child, name);
            if (!inner.empty())
                return inner;
        }
    }
    return {};
}

TEST_F(ReadweaverProcess, GetInfoFromTheProjectMenuKeepsATypedComment)
{
    launch({"RW_SCREENSHOT=" + screenshotPath("get-info").string()});
    const std::string window = projectWindow();
    ASSERT_FALSE(window.empty()) << readFile(log_);
    ASSERT_TRUE(activate(window, "sample.rwp"));
    ASSERT_TRUE(clickFirstRowAndWait(log_, "sample.rwp"));

    // Project: with the contig selected, Get Info comes after ten enabled items (Refresh Item
    // List is off).
    ASSERT_NO_FATAL_FAILURE(openMenu("sample.rwp", "Project"));
    ASSERT_TRUE(pressInMenu(log_, "Project", "Down", 11));
    screenshot("get-info-1.png"); // the menu open on Get Info
    xdotool({"key", "Return"});
    ASSERT_TRUE(waitForText(log_, "menu \"Project\" chose Get Info")) << readFile(log_);
    const std::string title = shownTitleStartingWith(log_, "Get Info - ");
    ASSERT_FALSE(title.empty()) << readFile(log_);
    const std::string item = title.substr(std::string("Get Info - ").size());
    ASSERT_TRUE(activate(shownWindowNamed(title), title));
    screenshot("get-info-2.png");

    // The comment field is the window's target from the start.
    ASSERT_TRUE(typeAndReceived(title, "primer B"));
    screenshot("get-info-3.png");

    // Quit with the window open: the project asks to be saved, and Return saves it once the
    // question has the activation.
    const int asked = occurrences(log_, "alert says");
    xdotool({"key", "--clearmodifiers", "ctrl+q"});
    ASSERT_TRUE(waitForMore(log_, "alert says", asked, 20s)) << "no question at the quit\n" << readFile(log_);
    screenshot("get-info-4.png");
    ASSERT_NO_FATAL_FAILURE(answerAlertWithReturn());
    expectCleanExit();

    HXCounted<CProject> project = savedProject();
    ASSERT_NE(project.Get(), nullptr);
    ASSERT_NE(project->GetRootFolder(), nullptr);
    EXPECT_EQ(notesOf(*project->GetRootFolder(), item), "primer B") << item << "\n" << readFile(log_);
}

// A real ABI trace imported into a new project, its row clicked, Project > Get Info chosen, then
// the Get Info window's Chromatogram Info… button clicked. The run information window comes beside
// the Get Info window (the second information window of the run: 282 across, 50 down), 300 high,
// with every one of its 21 labelled lines drawn as a label and a value in their two columns; the
// scripting socket gives the same lines as text. A double click on its icon opens the read.
TEST_F(ReadweaverToolProcess, TheGetInfoWindowsButtonShowsTheTracesRunInformation)
{
    const fs::path trace = realTrace("310.ab1");
    ASSERT_FALSE(trace.empty()) << "python-biopython-doc must be installed";
    ASSERT_NO_FATAL_FAILURE(launchForTools("chromatogram-info"));
    EXPECT_EQ(client({"open", trace.string()}), "");
    ASSERT_EQ(eventually({"count", "fragments"}, "1"), "1") << readFile(log_);
    const std::string name = client({"get", "name", "fragment", "1"});
    xdotool({"windowactivate", "--sync", window_});
    ASSERT_TRUE(clickFirstRowAndWait(log_, "Untitled Project"));
    ASSERT_TRUE(chooseNamedInWindow("Untitled Project", "Project", "Get Info")) << readFile(log_);
    const std::string info = "Get Info - " + name;
    const std::string infoWindow = shownWindowNamed(info);
    ASSERT_FALSE(infoWindow.empty()) << readFile(log_);
    ASSERT_TRUE(activate(infoWindow, info));
    screenshot("chromatogram-info-1.png");

    // The button stands 4 in, under the comment (149 down, 80 high) and the read's extra lines (60).
    ASSERT_TRUE(clickAndWait(info, 70, 149 + 80 + 4 + 60 + 2 + 10));
    const std::string title = "{Chromatogram Info} " + name;
    const std::string window = windowBroughtForward(title);
    ASSERT_FALSE(window.empty()) << "the button opened no run information window\n" << readFile(log_);
    screenshot("chromatogram-info-2.png");

    (void)contentPoint(log_, title, 0, 0); // waits until the window's place holds
    EXPECT_EQ(lastContentOf(readFile(log_), title)[3], 300) << "the window's height";
    // Each labelled line (all but the headings 0 and 14) has its foot 11 rows below the one
    // before, 3 more below each heading above it; its label ends at 90, its value starts at 96.
    ScreenPixels::XScreen screen;
    ASSERT_TRUE(screen.open());
    const auto inkIn = [&](int left, int right, int foot) {
        const auto [x, y] = contentPoint(log_, title, left, foot - 9);
        const std::vector<unsigned long> pixels = screen.pixels(ScreenPixels::Area{x, y, right - left, 9});
        return std::any_of(pixels.begin(), pixels.end(), [](unsigned long pixel) {
            return (pixel >> 16 & 0xFF) + (pixel >> 8 & 0xFF) + (pixel & 0xFF) < 300;
        });
    };
    for (int line = 1; line <= 22; ++line) {
        if (line == 14)
            continue;
        const int foot = 50 + 11 * line + 3 * (line > 14 ? 2 : 1);
        EXPECT_TRUE(inkIn(10, 90, foot)) << "line " << line << " has no label";
        EXPECT_TRUE(inkIn(97, 230, foot)) << "line " << line << " has no value";
    }
    // The same lines as text: the source file and the peak spacing as eight characters.
    const std::string text = client({"get", "pADS", "fragment", "1"});
    EXPECT_NE(text.find("310.ab1"), std::string::npos) << text;
    EXPECT_EQ(std::count(text.begin(), text.end(), '\t'), 23) << text;

    // The icon (32 square from 50 across, 5 down) double-clicked opens the read's window.
    const std::size_t before = countOf(readFile(log_), "shown \"" + name + "\"");
    const auto [iconX, iconY] = contentPoint(log_, title, 66, 21);
    pointerTo(iconX, iconY);
    xdotool({"click", "--repeat", "2", "--delay", "80", "1"});
    EXPECT_TRUE(waitForMore(log_, "shown \"" + name + "\"", before)) << "the icon's double click opened nothing\n" << readFile(log_);
    screenshot("chromatogram-info-3.png");
    EXPECT_EQ(client({"quit", "discard"}), "");
    expectCleanExit();
}

// The run information window of a real trace, opened as above, and used as a person uses it: the
// Get Info window closed first; Project > Label > the first named label in the run information
// window's bar labels the read (the socket gives the label) and the window draws the label under
// the name; Project > Get Info and the title's pop-up (a Ctrl-click on the name at the window's
// top; the window manager keeps the title bar's clicks) each bring the Get Info window back, and
// Get Info's pop-up (a Ctrl-click on its name) opens the read; Project > Comments opens the read's
// comment window.
TEST_F(ReadweaverToolProcess, TheChromatogramInfoWindowLabelsItsReadAndOpensItsOtherWindows)
{
    const fs::path trace = realTrace("310.ab1");
    ASSERT_FALSE(trace.empty()) << "python-biopython-doc must be installed";
    ASSERT_NO_FATAL_FAILURE(launchForTools("chromatogram-info-menus"));
    EXPECT_EQ(client({"open", trace.string()}), "");
    ASSERT_EQ(eventually({"count", "fragments"}, "1"), "1") << readFile(log_);
    const std::string name = client({"get", "name", "fragment", "1"});
    xdotool({"windowactivate", "--sync", window_});
    ASSERT_TRUE(clickFirstRowAndWait(log_, "Untitled Project"));
    ASSERT_TRUE(chooseNamedInWindow("Untitled Project", "Project", "Get Info")) << readFile(log_);
    const std::string info = "Get Info - " + name;
    const std::string infoWindow = shownWindowNamed(info);
    ASSERT_FALSE(infoWindow.empty()) << readFile(log_);
    ASSERT_TRUE(activate(infoWindow, info));
    ASSERT_TRUE(clickAndWait(info, 70, 149 + 80 + 4 + 60 + 2 + 10));
    const std::string title = "{Chromatogram Info} " + name;
    const std::string window = windowBroughtForward(title);
    ASSERT_FALSE(window.empty()) << "the button opened no run information window\n" << readFile(log_);
    (void)contentPoint(log_, title, 0, 0); // waits until the window's place holds

    // Get Info closed with its key, so that each way below must open it again.
    const auto closeInfo = [&] {
        ASSERT_TRUE(activate(shownWindowNamed(info), info));
        xdotool({"key", "--clearmodifiers", "ctrl+w"});
        ASSERT_TRUE(windowGone(info)) << readFile(log_);
    };
    ASSERT_NO_FATAL_FAILURE(closeInfo());

    // The band under the name where the label is drawn (its foot 32 down, from 95 across).
    ScreenPixels::XScreen screen;
    ASSERT_TRUE(screen.open());
    const auto labelInk = [&] {
        const auto [x, y] = contentPoint(log_, title, 95, 24);
        const std::vector<unsigned long> pixels = screen.pixels(ScreenPixels::Area{x, y, 120, 9});
        return std::count_if(pixels.begin(), pixels.end(), [](unsigned long pixel) {
            return (pixel >> 16 & 0xFF) + (pixel >> 8 & 0xFF) + (pixel & 0xFF) < 300;
        });
    };
    EXPECT_EQ(labelInk(), 0) << "a label drawn before the read has one";
    EXPECT_EQ(client({"get", "label", "fragment", "1"}), "");

    // Project > Label: past None and New Label the first named label.
    ASSERT_TRUE(activate(window, title));
    ASSERT_NO_FATAL_FAILURE(openMenu(title, "Project"));
    std::string why;
    ASSERT_TRUE(walkMenuTo(log_, "Project", "Label", &why)) << why << "\n" << readFile(log_);
    ASSERT_TRUE(openSubmenu(log_, "Label"));
    ASSERT_TRUE(pressInMenu(log_, "Label", "Down", 2));
    screenshot("chromatogram-info-menus-1.png");
    const std::string chose = "menu \"Project\" chose ";
    const int chosen = occurrences(log_, chose);
    xdotool({"key", "Return"});
    ASSERT_TRUE(waitForMore(log_, chose, chosen)) << readFile(log_);
    const std::string text = readFile(log_);
    const std::size_t at = text.rfind(chose) + chose.size();
    const std::string label = text.substr(at, text.find('\n', at) - at);
    ASSERT_FALSE(label.empty());
    EXPECT_EQ(eventually({"get", "label", "fragment", "1"}, label), label) << readFile(log_);
    EXPECT_GT(settledMeasure([&] { return int(labelInk()); }), 20) << "the window does not show the label " << label;
    screenshot("chromatogram-info-menus-2.png");

    // Project > Get Info from this window brings the read's Get Info back.
    int infos = occurrences(log_, "shown \"" + info + "\"");
    ASSERT_TRUE(activate(window, title));
    ASSERT_TRUE(chooseNamedInWindow(title, "Project", "Get Info")) << readFile(log_);
    EXPECT_TRUE(waitForMore(log_, "shown \"" + info + "\"", infos)) << "Get Info from the window's menu opened nothing\n" << readFile(log_);
    ASSERT_NO_FATAL_FAILURE(closeInfo());

    // The title's pop-up from a Ctrl-click on the name: "Chromatogram Info", then "Info".
    ASSERT_TRUE(activate(window, title));
    const int menus = occurrences(log_, "menu \"PopUp\" open");
    const auto [nameX, nameY] = contentPoint(log_, title, 140, 16);
    pointerTo(nameX, nameY);
    xdotool({"keydown", "ctrl"});
    xdotool({"click", "1"});
    xdotool({"keyup", "ctrl"});
    ASSERT_TRUE(waitForMore(log_, "menu \"PopUp\" open", menus)) << "no pop-up from the name\n" << readFile(log_);
    screenshot("chromatogram-info-menus-3.png");
    ASSERT_TRUE(walkMenuTo(log_, "PopUp", "Info", &why)) << why << "\n" << readFile(log_);
    infos = occurrences(log_, "shown \"" + info + "\"");
    xdotool({"key", "Return"});
    EXPECT_TRUE(waitForMore(log_, "shown \"" + info + "\"", infos)) << "the pop-up's Info opened nothing\n" << readFile(log_);

    // Get Info's own pop-up, from a Ctrl-click on its name band: "Info", then the read, whose
    // choice opens the read's window.
    ASSERT_TRUE(activate(shownWindowNamed(info), info));
    const int infoMenus = occurrences(log_, "menu \"PopUp\" open");
    const auto [infoX, infoY] = contentPoint(log_, info, 140, 16);
    pointerTo(infoX, infoY);
    xdotool({"keydown", "ctrl"});
    xdotool({"click", "1"});
    xdotool({"keyup", "ctrl"});
    ASSERT_TRUE(waitForMore(log_, "menu \"PopUp\" open", infoMenus)) << "no pop-up from Get Info's name\n" << readFile(log_);
    screenshot("chromatogram-info-menus-4.png");
    ASSERT_TRUE(walkMenuTo(log_, "PopUp", name, &why)) << why << "\n" << readFile(log_);
    const int reads = occurrences(log_, "shown \"" + name + "\"");
    xdotool({"key", "Return"});
    EXPECT_TRUE(waitForMore(log_, "shown \"" + name + "\"", reads)) << "the pop-up's read opened nothing\n" << readFile(log_);

    // Project > Comments opens the read's comment window.
    ASSERT_TRUE(activate(window, title));
    ASSERT_TRUE(chooseNamedInWindow(title, "Project", "Comments")) << readFile(log_);
    EXPECT_FALSE(shownWindowNamed("{Comments} " + name).empty()) << "Comments from the window's menu opened nothing\n" << readFile(log_);
    screenshot("chromatogram-info-menus-5.png");
    EXPECT_EQ(client({"quit", "discard"}), "");
    expectCleanExit();
}

} // namespace
