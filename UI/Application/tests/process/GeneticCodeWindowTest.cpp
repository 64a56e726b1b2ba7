// CorvantServer's Genetic Code window as a person uses it: opened from the Window menu, a codon
// clicked and then another amino acid, the question answered Cancel and then OK, the change marked
// "(customized)" until Reset Code brings the code back; "Abbrvs..." opens the abbreviations window,
// where a code of the wrong length is refused and a new one is listed until Reset to Defaults;
// "3-Letters" and "1-Letter Left" switch the tables' codes, and the choice outlives the window.
// Judged by the windows the X server shows and by the window's pixels.
#include "UI/Application/tests/process/DesktopDriver.h"
#include "UI/Cluster/tests/LocalListener.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using namespace desktop;

// Where things lie in the window as it opens, from the corner windowOrigin gives.
constexpr int kUuuX = 98;  // codon UUU, the first cell of the U table
constexpr int kUuuY = 63;
constexpr int kAugX = 98;  // codon AUG, the last row of the A table
constexpr int kAugY = 248;
constexpr int kLeuX = 337;  // "Leu" in the amino-acid list
constexpr int kLeuY = 147;
constexpr int kResetCodeX = 205;  // the "Reset Code:" selector
constexpr int kResetCodeY = 423;
constexpr int kAbbreviationsX = 357;  // "Abbrvs..."
constexpr int kAbbreviationsY = 313;
// In the abbreviations window: the three-letter field, "Apply" and "Reset to Defaults".
constexpr int kThreeLetterX = 225;
constexpr int kThreeLetterY = 254;
constexpr int kApplyX = 153;
constexpr int kApplyY = 328;
constexpr int kResetDefaultsX = 269;
constexpr int kResetDefaultsY = 328;
// The instructions of the Genetic Code window (a click there brings it forward and changes
// nothing) and its amino-acid list.
constexpr int kInstructionsX = 150;
constexpr int kInstructionsY = 345;
constexpr int kListLeft = 322;
constexpr int kListTop = 2;
constexpr int kListWidth = 78;
constexpr int kListHeight = 290;
// The format buttons, and the table of first base C (the U table's first cell may carry the
// keyboard's frame, the A table the selected AUG).
constexpr int kThreeLettersX = 27;
constexpr int kThreeLettersY = 449;
constexpr int kOneLetterX = 27;
constexpr int kOneLetterY = 474;
constexpr int kCTableLeft = 78;
constexpr int kCTableTop = 123;
constexpr int kCTableWidth = 162;
constexpr int kCTableHeight = 66;
// The place of "(customized)", right of the codon label.
constexpr int kCustomizedLeft = 290;
constexpr int kCustomizedTop = 440;
constexpr int kCustomizedWidth = 105;
constexpr int kCustomizedHeight = 17;

double customizedMark()
{
    (void)stillPixels("Genetic Code");
    return windowGreyIn("Genetic Code", kCustomizedLeft, kCustomizedTop, kCustomizedWidth, kCustomizedHeight);
}

TEST(GeneticCodeWindow, ACodonChangeIsAskedMarkedAndUndoneByResetCode)
{
    WindowManager windowManager;
    ASSERT_TRUE(windowManager.started()) << "openbox is needed (scripts/install-deps.sh)";
    ASSERT_TRUE(windowManager.tookTheScreen()) << "openbox did not take the screen; " << windowManager.said();
    const OffscreenApplication application;
    QTemporaryDir folder;
    ASSERT_TRUE(QDir().mkpath(folder.filePath("home")));
    const std::string path = savedProject(folder.filePath("codes.rwp3").toStdString(), 1);
    LocalListener bridge;
    Child server({RW_CORVANT_SERVER, "-readweavernetwork=127.0.0.1:" + std::to_string(bridge.port), path},
                 serverEnvironmentIn(folder));
    ASSERT_TRUE(server.started());
    ASSERT_TRUE(bridge.accept()) << server.errors();
    ASSERT_TRUE(waitForActiveWindow("codes")) << activeWindowName() << "\n" << server.errors();

    // Window > Genetic Code...
    keys({"alt+w", "g"});
    ASSERT_TRUE(waitForActiveWindow("Genetic Code")) << activeWindowName() << "\n" << server.errors();
    const double unmarked = customizedMark();
    ASSERT_GT(unmarked, 0) << "the window could not be read";
    keepScreenshot("genetic-code-open");

    // UUU, then Leu: the question; Cancel changes nothing.
    clickInWindow("Genetic Code", kUuuX, kUuuY);
    clickInWindow("Genetic Code", kLeuX, kLeuY);
    ASSERT_TRUE(waitForActiveWindow("Edit Codon Translation")) << activeWindowName() << "\n" << server.errors();
    keepScreenshot("genetic-code-question");
    keys({"Escape"});
    ASSERT_TRUE(waitForActiveWindow("Genetic Code")) << activeWindowName();
    EXPECT_NEAR(customizedMark(), unmarked, 0.5) << "Cancel left the code as it was";

    // Leu again, OK: the code is marked customized.
    clickInWindow("Genetic Code", kLeuX, kLeuY);
    ASSERT_TRUE(waitForActiveWindow("Edit Codon Translation")) << activeWindowName() << "\n" << server.errors();
    keys({"Return"});
    ASSERT_TRUE(waitForActiveWindow("Genetic Code")) << activeWindowName();
    const double marked = customizedMark();
    EXPECT_LT(marked, unmarked - 5) << "\"(customized)\" is shown";
    keepScreenshot("genetic-code-customized");

    // "Abbrvs..." opens the abbreviations window.
    clickInWindow("Genetic Code", kAbbreviationsX, kAbbreviationsY);
    ASSERT_TRUE(waitForActiveWindow("Amino Acid Abbreviations")) << activeWindowName() << "\n" << server.errors();
    keepScreenshot("genetic-code-abbreviations");
    xdotool({"search", "--onlyvisible", "--name", "^Genetic Code$", "windowactivate", "--sync"});
    ASSERT_TRUE(waitForActiveWindow("Genetic Code")) << activeWindowName();

    // Reset Code: the Standard Code chosen again discards the change.
    const int windows = visibleServerWindows();
    clickInWindow("Genetic Code", kResetCodeX, kResetCodeY);
    ASSERT_TRUE(waitForMoreServerWindows(windows, 1)) << "the selector's list opens";
    keys({"Return"});
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    double now = customizedMark();
    while (now < unmarked - 0.5 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(100ms);
        now = customizedMark();
    }
    EXPECT_NEAR(now, unmarked, 0.5) << "Reset Code took the mark away";
    keepScreenshot("genetic-code-reset");

    // AUG, then "Abbrvs...": the abbreviations window opens on methionine ("MET").
    clickInWindow("Genetic Code", kAugX, kAugY);
    clickInWindow("Genetic Code", kAbbreviationsX, kAbbreviationsY);
    ASSERT_TRUE(waitForActiveWindow("Amino Acid Abbreviations")) << activeWindowName() << "\n" << server.errors();
    (void)stillPixels("Amino Acid Abbreviations");
    keepScreenshot("abbreviations-methionine");
    // The list of the Genetic Code window takes changed codes when it comes forward again: each
    // look at it is taken after a click on its instructions.
    const auto listedCodes = [] {
        clickInWindow("Genetic Code", kInstructionsX, kInstructionsY);
        EXPECT_TRUE(waitForActiveWindow("Genetic Code")) << activeWindowName();
        (void)stillPixels("Genetic Code");
        return windowRegionDigest("Genetic Code", kListLeft, kListTop, kListWidth, kListHeight);
    };
    const std::string codesBefore = listedCodes();
    ASSERT_FALSE(codesBefore.empty());

    // Two letters for the three-letter code: Apply warns and changes nothing.
    clickInWindow("Amino Acid Abbreviations", kThreeLetterX, kThreeLetterY);
    ASSERT_TRUE(waitForActiveWindow("Amino Acid Abbreviations")) << activeWindowName();
    keys({"ctrl+a"});
    type("Me");
    clickInWindow("Amino Acid Abbreviations", kApplyX, kApplyY);
    ASSERT_TRUE(waitForActiveWindow("Amino Acid Abbreviation Warning")) << activeWindowName() << "\n" << server.errors();
    keepScreenshot("abbreviations-warning");
    keys({"Return"});
    ASSERT_TRUE(waitForActiveWindow("Amino Acid Abbreviations")) << activeWindowName();
    EXPECT_EQ(listedCodes(), codesBefore) << "a refused code is listed nowhere";

    // "Met": Apply changes the code the Genetic Code window lists; Reset to Defaults brings "MET"
    // back.
    clickInWindow("Amino Acid Abbreviations", kThreeLetterX, kThreeLetterY);
    ASSERT_TRUE(waitForActiveWindow("Amino Acid Abbreviations")) << activeWindowName();
    keys({"ctrl+a"});
    type("Met");
    clickInWindow("Amino Acid Abbreviations", kApplyX, kApplyY);
    (void)stillPixels("Amino Acid Abbreviations");
    EXPECT_NE(listedCodes(), codesBefore) << "the list shows the new code";
    keepScreenshot("abbreviations-applied");
    clickInWindow("Amino Acid Abbreviations", kResetDefaultsX, kResetDefaultsY);
    (void)stillPixels("Amino Acid Abbreviations");
    EXPECT_EQ(listedCodes(), codesBefore) << "the list shows the default again";
    keepScreenshot("abbreviations-defaults");

    // "3-Letters" writes every codon's three-letter code; the window closed (Alt+F4) and opened
    // again from the Window menu keeps the format; "1-Letter Left" brings the letters back.
    const auto cTableShown = [] {
        (void)stillPixels("Genetic Code");
        return windowRegionDigest("Genetic Code", kCTableLeft, kCTableTop, kCTableWidth, kCTableHeight);
    };
    clickInWindow("Genetic Code", kInstructionsX, kInstructionsY);
    ASSERT_TRUE(waitForActiveWindow("Genetic Code")) << activeWindowName();
    const std::string oneLetter = cTableShown();
    clickInWindow("Genetic Code", kThreeLettersX, kThreeLettersY);
    const std::string threeLetters = cTableShown();
    EXPECT_NE(threeLetters, oneLetter) << "the tables show three-letter codes";
    keepScreenshot("genetic-code-three-letters");
    keys({"alt+F4"});
    ASSERT_TRUE(waitUntilGone("Genetic Code")) << server.errors();
    xdotool({"search", "--onlyvisible", "--name", "^codes", "windowactivate", "--sync"});
    ASSERT_TRUE(waitForActiveWindow("codes")) << activeWindowName();
    keys({"alt+w", "g"});
    ASSERT_TRUE(waitForActiveWindow("Genetic Code")) << activeWindowName() << "\n" << server.errors();
    EXPECT_EQ(cTableShown(), threeLetters) << "the format outlives the window";
    clickInWindow("Genetic Code", kOneLetterX, kOneLetterY);
    EXPECT_EQ(cTableShown(), oneLetter) << "the tables show one-letter codes again";

    ASSERT_TRUE(bridge.send(readWhole(std::string(RW_BRIDGE_ITEMS_DIR) + "/exit_server.txt")));
    EXPECT_EQ(server.wait(60s), 0) << server.errors();
}

} // namespace
