// Printing from the project window as a person prints: File > Print opens the window system's
// print dialog, which offers a PDF named after the window in the Documents folder; Return prints
// the view the window shows there, the list with its column titles or the icons under their count,
// on the paper File > Page Setup chose.
#include "Main/App/tests/ReadweaverProcessFixture.h"
#include "Platform/Screen/tests/ScreenPixels.h"

#include <cctype>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace ReadweaverProcessTesting;

RW_WITH_WINDOW_MANAGER();

TEST_F(ReadweaverProcess, FilePrintPrintsTheShownViewOfTheProjectWindowIntoAPDF)
{
    // The desktop's Documents folder, as the user-dirs file of the configuration folder names it.
    const fs::path documents = folder_ / "documents";
    fs::create_directories(documents);
    std::ofstream(folder_ / "config" / "user-dirs.dirs") << "XDG_DOCUMENTS_DIR=\"" << documents.string() << "\"\n";
    const fs::path printed = documents / "sample.rwp.pdf";

    launch({"RW_SCREENSHOT=" + screenshotPath("printing").string()});
    const std::string window = projectWindow();
    ASSERT_FALSE(window.empty()) << readFile(log_);

    // Answers the print dialog with Return once it is open and waits for the whole PDF.
    auto printAndRead = [&](const std::string& shot, bool landscape) -> std::string {
        EXPECT_TRUE(waitForText(log_, "print dialog open " + printed.string())) << readFile(log_);
        const std::string dialog = windowNamed("Print");
        xdotool({"windowactivate", "--sync", dialog});
        // The window system's dialog says when it has taken the activation (its keys go to it then).
        const auto active = [&] {
            const std::string text = readFile(log_);
            const std::size_t opened = text.rfind("print dialog open ");
            return opened != std::string::npos && text.find("print dialog active", opened) != std::string::npos;
        };
        for (const auto deadline = std::chrono::steady_clock::now() + 20s; !active() && std::chrono::steady_clock::now() < deadline;)
            std::this_thread::sleep_for(kLookPeriod);
        EXPECT_TRUE(active()) << "waited 20 s for the print dialog to take the activation\n" << readFile(log_);
        screenshot(shot);
        const int chosen = occurrences(log_, "print dialog chose " + printed.string());
        xdotool({"key", "Return"});
        EXPECT_TRUE(waitForMore(log_, "print dialog chose " + printed.string(), chosen)) << readFile(log_);
        std::string text;
        for (int tries = 0; tries < 100 && text.find("%%EOF") == std::string::npos; ++tries) {
            std::this_thread::sleep_for(100ms);
            text = readFile(printed);
        }
        int status = -1;
        const std::string words = run({"/usr/bin/pdftotext", "-layout", printed.string(), "-"}, &status);
        EXPECT_EQ(status, 0);
        const std::string info = run({"/usr/bin/pdfinfo", printed.string()}, &status);
        EXPECT_NE(info.find(landscape ? "792 x 612 pts" : "612 x 792 pts"), std::string::npos) << info;
        // A person's look at the printed page.
        (void)run({"/usr/bin/pdftoppm", "-r", "60", "-png", "-singlefile", printed.string(),
                   screenshotPath("printed-" + shot.substr(0, shot.find('.'))).replace_extension().string()});
        fs::remove(printed);
        return words;
    };

    // File > Print (Print Experimental Data is off with nothing selected): the list.
    xdotool({"windowactivate", "--sync", window});
    openMenu("sample.rwp", "File");
    std::string why;
    ASSERT_TRUE(walkMenuTo(log_, "File", "Print", &why)) << why << "\n" << readFile(log_);
    xdotool({"key", "Return"});
    ASSERT_TRUE(waitForText(log_, "menu \"File\" chose Print")) << readFile(log_);
    const std::string list = printAndRead("printing-1.png", false);
    for (const char* expected : {"sample.rwp", "Name", "Kind", "Contig[0001]", "lone read"})
        EXPECT_NE(list.find(expected), std::string::npos) << expected << " in\n" << list;
    EXPECT_EQ(list.find("items."), std::string::npos) << list;

    // File > Page Setup, the window system's page setup dialog, Landscape.
    xdotool({"windowactivate", "--sync", window});
    openMenu("sample.rwp", "File");
    ASSERT_TRUE(walkMenuTo(log_, "File", "Page Setup", &why)) << why << "\n" << readFile(log_);
    xdotool({"key", "Return"});
    ASSERT_TRUE(waitForText(log_, "menu \"File\" chose Page Setup")) << readFile(log_);
    ASSERT_TRUE(waitForText(log_, "page setup open")) << readFile(log_);
    const std::string pageSetup = windowNamed("Page Setup");
    xdotool({"windowactivate", "--sync", pageSetup});
    // The Landscape button of the orientation box, where the window system's dialog places it; the
    // picture once the X server shows the dialog changed by the click (the button checked).
    ScreenPixels::XScreen screen;
    ScreenPixels::Area setupArea;
    ASSERT_TRUE(screen.open() && screen.place(std::stoul(pageSetup), &setupArea)) << pageSetup;
    const std::vector<unsigned long> unchecked = screen.pixels(setupArea);
    // Moved there unless the pointer is there already (xdotool's --sync would wait for a move).
    pointerTo(setupArea.x + 40, setupArea.y + 223);
    xdotool({"click", "1"});
    bool changed = false;
    for (const auto deadline = std::chrono::steady_clock::now() + 10s;
         !(changed = screen.pixels(setupArea) != unchecked) && std::chrono::steady_clock::now() < deadline;)
        std::this_thread::sleep_for(100ms);
    EXPECT_TRUE(changed) << "the click left the page setup dialog as it was";
    screenshot("printing-2.png");
    xdotool({"key", "Return"});
    ASSERT_TRUE(waitForText(log_, "page setup chose landscape")) << readFile(log_);

    // Display > As Large Icons, then Ctrl+P prints the icons, on landscape paper.
    xdotool({"windowactivate", "--sync", window});
    openMenu("sample.rwp", "Display");
    for (int press = 0; press < 3; ++press)
        xdotool({"key", "Down"});
    xdotool({"key", "Return"});
    ASSERT_TRUE(waitForText(log_, "menu \"Display\" chose As Large Icons")) << readFile(log_);
    xdotool({"windowactivate", "--sync", window});
    xdotool({"key", "--clearmodifiers", "ctrl+p"});
    const std::string icons = printAndRead("printing-3.png", true);
    for (const char* expected : {"sample.rwp", "2 items.", "Contig[0001]", "lone read"})
        EXPECT_NE(icons.find(expected), std::string::npos) << expected << " in\n" << icons;
    EXPECT_EQ(icons.find("Kind"), std::string::npos) << icons;

    // The icons took their first places when they were first shown, and those are the project's:
    // saved, the quit asks nothing.
    ASSERT_TRUE(activate(window, "sample.rwp"));
    ASSERT_TRUE(keyAndWait("sample.rwp", "ctrl+s"));
    xdotool({"key", "--clearmodifiers", "ctrl+q"});
    expectCleanExit();
}

// A long read's window prints as a person prints it: Ctrl+P in front of it opens the print
// dialog offering a PDF named after the window, Return prints every row of bases once, in order,
// each with its first base's number, over several pages, each under the read's name and the
// strand it shows. On the screen, Page Down brings the rows
// where the first page ends into view, the last of them underlined by a dashed page-break mark
// (seen in the picture).
TEST_F(ReadweaverToolProcess, TheSequenceWindowPrintsItsBasesAndMarksWherePagesBreak)
{
    const fs::path documents = folder_ / "documents";
    fs::create_directories(documents);
    fs::create_directories(folder_ / "config");
    std::ofstream(folder_ / "config" / "user-dirs.dirs") << "XDG_DOCUMENTS_DIR=\"" << documents.string() << "\"\n";
    const fs::path printed = documents / "read-1.pdf";
    std::string bases;
    for (int i = 0; i < 4000; ++i)
        bases += "ACGT"[(i * 7 + i / 11) % 4];
    std::string editor;
    ASSERT_NO_FATAL_FAILURE(openReadWindow("sequence-printing", "read-1 long read", bases, editor));
    ASSERT_TRUE(activate(editor, "read-1"));
    for (int press = 1; press <= 3; ++press) {
        ASSERT_TRUE(keyAndWait("read-1", "Next"));

        screenshot("sequence-printing-" + std::to_string(press) + ".png");
    }

    std::istringstream lines(printFrontWindow(editor, printed));
    int status = -1;
    const std::string info = run({"/usr/bin/pdfinfo", printed.string()}, &status);
    EXPECT_EQ(status, 0);
    const std::size_t pagesAt = info.find("Pages:");
    ASSERT_NE(pagesAt, std::string::npos) << info;
    const int pages = std::stoi(info.substr(pagesAt + 6));
    EXPECT_GE(pages, 2) << "100 rows take more than a page";
    // Each row once: its number, then its bases in groups of ten; above the rows of each page the
    // read's name and the strand the page shows (a sequence window's own header), below them the
    // date.
    std::string line, printedBases;
    int row = 0, headers = 0;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::string word;
        if (!(words >> word))
            continue;
        if (!std::isdigit(static_cast<unsigned char>(word[0]))) {
            if (word == "Sequence") {
                EXPECT_EQ(line.substr(line.find("Sequence")), "Sequence as stored");
                ++headers;
            }
            continue;
        }
        EXPECT_EQ(word, std::to_string(row * 40 + 1)) << "row " << row + 1;
        ++row;
        while (words >> word)
            printedBases += word;
    }
    EXPECT_EQ(headers, pages);
    EXPECT_EQ(row, 100);
    EXPECT_EQ(printedBases, bases);
    (void)run({"/usr/bin/pdftoppm", "-r", "60", "-png", "-f", "2", "-l", "2", "-singlefile", printed.string(),
               screenshotPath("printed-sequence-page-2").replace_extension().string()});

    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
}

} // namespace
