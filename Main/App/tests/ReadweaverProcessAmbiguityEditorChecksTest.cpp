// What the ambiguity code editor refuses, as a person meets it: Display > Ambiguity Codes, a letter
// typed over A's, a key of A's typed for C, a code whose only key is rubbed out (the set is then
// incomplete: the message line says so and OK is refused by an alert), a colour chosen from the
// pop-up, the key typed again and OK. The saved project keeps the colour and the new key, and
// none of the refused changes; the message line's words are read from the screen's trace.
// Then a set saved with the editor's Save… and the editor cancelled: opened again with its Open…,
// the file's set is the one OK gives the project.
#include "Main/App/tests/ReadweaverProcessFixture.h"

#include "Main/ContigModel/CAmbiguityMgr.h"
#include "Main/ContigModel/CProject.h"

namespace {

using namespace ReadweaverProcessTesting;
using namespace std::chrono_literals;

class ReadweaverAmbiguityEditor : public ReadweaverProcess {
protected:
    // The dialog's places: the list's rows 13 pixels apart from y 44, the colour pop-up, the
    // letter and the two key fields right of their labels, OK at the foot.
    static constexpr int kRowTop = 44, kRowHeight = 13;
    static constexpr int kColourH = 345, kColourV = 80, kFieldH = 300, kLetterV = 116, kFirstKeyV = 156;
    static constexpr int kOkH = 367, kOkV = 306, kCancelH = 282, kOpenH = 40, kSaveH = 123, kFileButtonsV = 21;
    static constexpr const char* kTitle = "Ambiguity Codes";

    void clickRow(int row) { ASSERT_TRUE(clickAndWait(kTitle, 60, kRowTop + (row - 1) * kRowHeight + 6)) << readFile(log_); }

    // The message line has drawn these words since the mark.
    bool lineSays(std::size_t mark, const std::string& words)
    {
        const std::string line = "status says \"" + words + "\"";
        for (const auto deadline = std::chrono::steady_clock::now() + 20s; std::chrono::steady_clock::now() < deadline;
             std::this_thread::sleep_for(kLookPeriod))
            if (readFile(log_).find(line, mark) != std::string::npos)
                return true;
        return false;
    }
    std::size_t mark() { return readFile(log_).size(); }

    HXCounted<CProject> saved_;
    CAmbiguityMgr* savedSet()
    {
        saved_ = savedProject();
        return saved_ ? saved_->GetAmbiguityManager() : nullptr;
    }
};

TEST_F(ReadweaverAmbiguityEditor, RefusedLettersKeysAndAnIncompleteSetLeaveTheProjectsSet)
{
    launch({"RW_SCREENSHOT=" + screenshotPath("ambiguity-checks").string()});
    const std::string window = projectWindow();
    ASSERT_FALSE(window.empty()) << readFile(log_);
    std::size_t from = mark();
    ASSERT_FALSE(dialogFromMenu(window, "Display", "Ambiguity Codes", kTitle).empty()) << readFile(log_);
    EXPECT_TRUE(lineSays(from, "Select a code, then choose its colour and type its letter and keys.")) << readFile(log_);

    // Row 1, "Adenine": its letter cannot be changed.
    ASSERT_NO_FATAL_FAILURE(clickRow(1));
    ASSERT_TRUE(clickAndWait(kTitle, kFieldH, kLetterV));
    from = mark();
    ASSERT_TRUE(typeAndReceived(kTitle, "q", 20));
    EXPECT_TRUE(lineSays(from, "The letters of A, C, G and T cannot be changed.")) << readFile(log_);
    screenshot("ambiguity-checks-1.png");

    // Row 2, "Cytosine": A types Adenine already.
    ASSERT_NO_FATAL_FAILURE(clickRow(2));
    ASSERT_TRUE(clickAndWait(kTitle, kFieldH, kFirstKeyV));
    from = mark();
    ASSERT_TRUE(typeAndReceived(kTitle, "a", 20));
    EXPECT_TRUE(lineSays(from, "The key A already types Adenine.")) << readFile(log_);
    screenshot("ambiguity-checks-2.png");

    // Row 5, "A or C": red from the colour pop-up, stepped to with the arrow keys.
    ASSERT_NO_FATAL_FAILURE(clickRow(5));
    const int opened = occurrences(log_, "menu \"Colour\" open");
    clickAt(kTitle, kColourH, kColourV);
    ASSERT_TRUE(waitForMore(log_, "menu \"Colour\" open", opened)) << readFile(log_);
    for (int press = 0; press < 8 && countOf(readFile(log_), "menu \"Colour\" at Red") == 0; ++press) {
        const std::size_t steps = countOf(readFile(log_), "menu \"Colour\" at ");
        xdotool({"key", "Up"});
        (void)waitForMore(log_, "menu \"Colour\" at ", steps, 20);
    }
    xdotool({"key", "Return"});
    ASSERT_TRUE(waitForText(log_, "menu \"Colour\" chose Red")) << readFile(log_);

    // Its only key rubbed out: once the row is left the set is incomplete, and OK is refused.
    ASSERT_TRUE(clickAndWait(kTitle, kFieldH, kFirstKeyV));
    ASSERT_TRUE(keyAndWait(kTitle, "BackSpace"));
    from = mark();
    ASSERT_NO_FATAL_FAILURE(clickRow(6));
    EXPECT_TRUE(lineSays(from, "Every code needs a letter other than a space and at least one key.")) << readFile(log_);
    screenshot("ambiguity-checks-3.png");
    const int alerts = occurrences(log_, "alert says \"");
    clickAt(kTitle, kOkH, kOkV);
    ASSERT_TRUE(waitForMore(log_, "alert says \"", alerts, 30s)) << readFile(log_);
    {
        const std::string text = readFile(log_);
        const std::string said = text.substr(text.rfind("alert says \""));
        EXPECT_NE(said.substr(0, said.find('\n')).find("The set cannot be used"), std::string::npos) << said;
    }
    answerAlertWithReturn();
    ASSERT_FALSE(shownWindowNamed(kTitle, 10s).empty()) << "the editor stays after the refused OK\n" << readFile(log_);

    // The key typed again makes the set whole: the line is cleared, and OK takes it.
    ASSERT_TRUE(activate(shownWindowNamed(kTitle), kTitle));
    ASSERT_NO_FATAL_FAILURE(clickRow(5));
    ASSERT_TRUE(clickAndWait(kTitle, kFieldH, kFirstKeyV));
    ASSERT_TRUE(typeAndReceived(kTitle, "m", 20));
    from = mark();
    ASSERT_NO_FATAL_FAILURE(clickRow(6));
    EXPECT_TRUE(lineSays(from, "")) << readFile(log_);
    clickAt(kTitle, kOkH, kOkV);
    ASSERT_TRUE(windowGone(kTitle)) << readFile(log_);

    ASSERT_TRUE(activate(window, "sample.rwp"));
    ASSERT_TRUE(keyReceived(log_, "sample.rwp", "ctrl+s"));
    xdotool({"key", "--clearmodifiers", "ctrl+q"});
    expectCleanExit();

    CAmbiguityMgr* set = savedSet();
    ASSERT_NE(set, nullptr) << readFile(log_);
    EXPECT_EQ(set->GetColourIndex(3), 2) << "\"A or C\" is red";
    EXPECT_EQ(set->GetKeyAssignment(3, 0).character, 'M');
    EXPECT_EQ(set->GetLetterForCode(1, true), 'A') << "the base's letter was refused";
    EXPECT_EQ(set->GetKeyAssignment(2, 0).character, 'C') << "the key of A was refused for C";
    EXPECT_TRUE(set->ValidateSet());
}

TEST_F(ReadweaverAmbiguityEditor, ASetOpenedInTheEditorIsTheOneOkGivesTheProject)
{
    launch({"RW_SCREENSHOT=" + screenshotPath("ambiguity-open").string()});
    const std::string window = projectWindow();
    ASSERT_FALSE(window.empty()) << readFile(log_);
    ASSERT_FALSE(dialogFromMenu(window, "Display", "Ambiguity Codes", kTitle).empty()) << readFile(log_);

    // "A or C" shown by Q, the set saved to a file, and the editor cancelled: the project keeps M.
    ASSERT_NO_FATAL_FAILURE(clickRow(5));
    ASSERT_TRUE(clickAndWait(kTitle, kFieldH, kLetterV));
    ASSERT_TRUE(typeAndReceived(kTitle, "q", 20));
    const fs::path set = folder_ / "lab codes.amb";
    int dialogs = occurrences(log_, "file dialog save open");
    clickAt(kTitle, kSaveH, kFileButtonsV);
    ASSERT_TRUE(waitForMore(log_, "file dialog save open", dialogs)) << readFile(log_);
    answerFileDialog(log_, "save", set);
    for (int tries = 0; tries < 50 && !fs::exists(set); ++tries)
        std::this_thread::sleep_for(100ms); // the look period of this five-second wait
    ASSERT_TRUE(fs::exists(set)) << readFile(log_);
    ASSERT_TRUE(activate(shownWindowNamed(kTitle), kTitle));
    clickAt(kTitle, kCancelH, kOkV);
    ASSERT_TRUE(windowGone(kTitle)) << readFile(log_);

    // The editor again, its Open… answered with that file, and OK.
    ASSERT_FALSE(dialogFromMenu(window, "Display", "Ambiguity Codes", kTitle).empty()) << readFile(log_);
    dialogs = occurrences(log_, "file dialog open open");
    clickAt(kTitle, kOpenH, kFileButtonsV);
    ASSERT_TRUE(waitForMore(log_, "file dialog open open", dialogs)) << readFile(log_);
    answerFileDialog(log_, "open", set);
    ASSERT_TRUE(activate(shownWindowNamed(kTitle), kTitle));
    screenshot("ambiguity-open-1.png");
    clickAt(kTitle, kOkH, kOkV);
    ASSERT_TRUE(windowGone(kTitle)) << readFile(log_);

    ASSERT_TRUE(activate(window, "sample.rwp"));
    ASSERT_TRUE(keyReceived(log_, "sample.rwp", "ctrl+s"));
    xdotool({"key", "--clearmodifiers", "ctrl+q"});
    expectCleanExit();
    EXPECT_EQ(savedAmbiguityLetter(3), 'Q') << "the opened set did not reach the project\n" << readFile(log_);
}

} // namespace
