// What File > Print Options… gives the printed pages, as a person sets it: a header and a footer
// typed on at the end of their fields, and the left margin rubbed out and typed over with
// something that is no number, which the page picture answers with "Invalid Margins". OK takes the texts but keeps the margins the
// window had; File > Print then puts the header and the footer on the page, and the dialog, opened
// again, shows the texts and the old left margin. Keys typed as soon as the dialog is up go into
// the left margin, not into the header that comes first in the tab order.
#include "Main/App/tests/ReadweaverProcessFixture.h"

#include "Platform/Screen/tests/ScreenPixels.h"

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

namespace {

using namespace ReadweaverProcessTesting;
using namespace std::chrono_literals;

class ReadweaverPrintOptionsPages : public ReadweaverProcess {
protected:
    static constexpr const char* kDialog = "Print Options";

    // The screen's pixels of an area of the dialog's content, as the X server shows them.
    std::vector<unsigned long> dialogPixels(int h, int v, int width, int height)
    {
        ScreenPixels::XScreen screen;
        if (!screen.open())
            return {};
        const auto [x, y] = contentPoint(log_, kDialog, h, v);
        return screen.pixels(ScreenPixels::Area{x, y, width, height});
    }
    // The inside of the left margin field, (120, 120)-(136, 220) of the dialog.
    std::vector<unsigned long> leftMarginPixels() { return dialogPixels(123, 123, 94, 10); }
    // The page picture, (100, 270)-(330, 520).
    std::vector<unsigned long> previewPixels() { return dialogPixels(272, 102, 246, 226); }
    // The inside of the header field, (12, 84)-(44, 520).
    std::vector<unsigned long> headerPixels() { return dialogPixels(87, 15, 430, 26); }

    static int differingPixels(const std::vector<unsigned long>& a, const std::vector<unsigned long>& b)
    {
        int n = 0;
        for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i)
            n += a[i] != b[i];
        return n;
    }

    void openPrintOptions()
    {
        const int shown = occurrences(log_, "shown \"Print Options\"");
        ASSERT_NO_FATAL_FAILURE(chooseFromMenu("sample.rwp", "File", "Print Options"));
        ASSERT_TRUE(waitForMore(log_, "shown \"Print Options\"", shown)) << readFile(log_);
        ASSERT_TRUE(activate(shownWindowNamed(kDialog), kDialog));
    }
    // A click into a field, End, then the text, each once the dialog has said it got it (it runs a
    // loop of its own, where the program does not sleep).
    void typeAtFieldsEnd(int h, int v, const std::string& text)
    {
        ASSERT_TRUE(clickAndReceived(kDialog, h, v));
        ASSERT_TRUE(keyReceived(log_, kDialog, "End"));
        ASSERT_TRUE(typeAndReceived(kDialog, text));
    }
};

TEST_F(ReadweaverPrintOptionsPages, TheTypedHeaderAndFooterArePrintedAndABadMarginIsNotTaken)
{
    const fs::path documents = folder_ / "documents";
    fs::create_directories(documents);
    std::ofstream(folder_ / "config" / "user-dirs.dirs") << "XDG_DOCUMENTS_DIR=\"" << documents.string() << "\"\n";
    const fs::path runtime = privateRuntime();
    const std::string window = launchWithSocket(runtime, "print-options-pages");
    ASSERT_FALSE(window.empty()) << readFile(log_);
    xdotool({"windowactivate", "--sync", window});

    ASSERT_NO_FATAL_FAILURE(openPrintOptions());
    const std::vector<unsigned long> leftBefore = leftMarginPixels();
    ASSERT_FALSE(leftBefore.empty());
    // Header (12, 84)-(44, 520) and footer (52, 84)-(84, 520).
    ASSERT_NO_FATAL_FAILURE(typeAtFieldsEnd(300, 28, " Case seventeen header"));
    ASSERT_NO_FATAL_FAILURE(typeAtFieldsEnd(300, 68, " Bench footer"));
    const std::vector<unsigned long> previewValid = previewPixels();
    // The left margin made into no number (the field takes only digits and points): "0.5 in"
    // rubbed out and two points typed. The picture says "Invalid Margins" at its next idle pass.
    ASSERT_TRUE(clickAndReceived(kDialog, 200, 128));
    ASSERT_TRUE(keyReceived(log_, kDialog, "End"));
    for (int letter = 0; letter < 6; ++letter)
        ASSERT_TRUE(keyReceived(log_, kDialog, "BackSpace"));
    ASSERT_TRUE(typeAndReceived(kDialog, ".."));
    const int changed = measureUntil([&] { return differingPixels(previewValid, previewPixels()); }, [](int n) { return n > 0; });
    EXPECT_GT(changed, 0) << "the page picture did not answer the bad margin";
    screenshot("print-options-pages-1.png");
    ASSERT_TRUE(clickAndReceived(kDialog, 480, 430)); // OK
    ASSERT_TRUE(windowGone(kDialog)) << readFile(log_);

    // File > Print: the header and the footer on the page.
    xdotool({"windowactivate", "--sync", window});
    ASSERT_NO_FATAL_FAILURE(chooseFromMenu("sample.rwp", "File", "Print"));
    const fs::path printed = documents / "sample.rwp.pdf";
    const std::string words = answerPrintDialog(printed);
    (void)run({"/usr/bin/pdftoppm", "-r", "60", "-png", "-f", "1", "-l", "1", "-singlefile", printed.string(),
               screenshotPath("print-options-pages-page").replace_extension().string()});
    EXPECT_NE(words.find("Case seventeen header"), std::string::npos) << words;
    EXPECT_NE(words.find("Bench footer"), std::string::npos) << words;

    // Opened again: the left margin is the one the window had before the bad one was typed.
    xdotool({"windowactivate", "--sync", window});
    ASSERT_NO_FATAL_FAILURE(openPrintOptions());
    const int leftChanged = measureUntil([&] { return differingPixels(leftBefore, leftMarginPixels()); }, [](int n) { return n == 0; });
    EXPECT_EQ(leftChanged, 0) << "the bad left margin was kept";
    screenshot("print-options-pages-2.png");
    xdotool({"key", "Escape"});
    ASSERT_TRUE(windowGone(kDialog)) << readFile(log_);

    // The quit keeps nothing of what the options changed in the project.
    EXPECT_EQ(scriptClient(runtime, {"quit", "discard"}), "");
    expectCleanExit();
}

TEST_F(ReadweaverPrintOptionsPages, KeysTypedAtOnceGoIntoTheLeftMargin)
{
    const fs::path runtime = privateRuntime();
    const std::string window = launchWithSocket(runtime, "print-options-first-field");
    ASSERT_FALSE(window.empty()) << readFile(log_);
    xdotool({"windowactivate", "--sync", window});

    ASSERT_NO_FATAL_FAILURE(openPrintOptions());
    const std::vector<unsigned long> leftBefore = leftMarginPixels();
    const std::vector<unsigned long> headerBefore = headerPixels();
    ASSERT_FALSE(leftBefore.empty());
    ASSERT_FALSE(headerBefore.empty());
    // No click: the keys go where the dialog put them. The margin's "0.5 in" is selected, so the
    // typing replaces it.
    ASSERT_TRUE(typeAndReceived(kDialog, "1.5"));
    const int leftChanged = measureUntil([&] { return differingPixels(leftBefore, leftMarginPixels()); }, [](int n) { return n > 0; });
    EXPECT_GT(leftChanged, 0) << "the left margin did not take the keys";
    EXPECT_EQ(differingPixels(headerBefore, headerPixels()), 0) << "the keys went into the header";
    screenshot("print-options-first-field-1.png");
    ASSERT_TRUE(clickAndReceived(kDialog, 480, 430)); // OK
    ASSERT_TRUE(windowGone(kDialog)) << readFile(log_);

    // Opened again: the typed margin was taken (the field no longer shows the old one).
    xdotool({"windowactivate", "--sync", window});
    ASSERT_NO_FATAL_FAILURE(openPrintOptions());
    const int keptChanged = measureUntil([&] { return differingPixels(leftBefore, leftMarginPixels()); }, [](int n) { return n > 0; });
    EXPECT_GT(keptChanged, 0) << "the typed left margin was not kept";
    screenshot("print-options-first-field-2.png");
    xdotool({"key", "Escape"});
    ASSERT_TRUE(windowGone(kDialog)) << readFile(log_);
    EXPECT_EQ(scriptClient(runtime, {"quit", "discard"}), "");
    expectCleanExit();
}

} // namespace
