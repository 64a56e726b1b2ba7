// What the vector window's polylinker field takes, as a person types and pastes into it: base
// letters in either case go in as capitals, other keys (digits, a space, x, a dash) put nothing
// in; a pasted text that would pass the field's 250 characters is refused with the message and
// leaves the field as it was, a short one goes in at the caret. The saved vector sites file holds
// exactly the bases the field took.
#include "Main/App/tests/ReadweaverProcessFixture.h"
#include "Main/App/tests/RoadWaits.h"

#include "Main/ContigModel/tests/ContigTestSupport.h"

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace {

using namespace ReadweaverProcessTesting;
using namespace std::chrono_literals;

class ReadweaverVectorPolylinkerTyping : public ReadweaverProcess {
protected:
    // Keys given to the Vectors window, each waited for before the next.
    void typeIntoVectors(const std::vector<std::string>& words, int keys)
    {
        const std::size_t typed = logMark(log_);
        xdotool(words);
        ASSERT_TRUE(programTookInput(log_, typed, "key down in \"Vectors\"", {}, 20s, keys));
    }
    // Another program's text on the desktop's clipboard, taken by the program.
    void offerOnTheClipboard(const std::string& text)
    {
        const fs::path file = folder_ / "offered.txt";
        std::ofstream(file) << text;
        const int taken = occurrences(log_, "clipboard taken ");
        (void)run({"/usr/bin/xclip", "-i", "-selection", "clipboard", file.string()});
        ASSERT_TRUE(waitForMore(log_, "clipboard taken ", taken)) << readFile(log_);
    }
};

TEST_F(ReadweaverVectorPolylinkerTyping, OnlyBasesGoInAndATooLongPasteIsRefused)
{
    const fs::path runtime = privateRuntime();
    launch({"XDG_RUNTIME_DIR=" + runtime.string(), "RW_SCREENSHOT=" + screenshotPath("polylinker-typing").string()});
    const std::string window = projectWindow();
    ASSERT_FALSE(window.empty()) << readFile(log_);
    ASSERT_NO_FATAL_FAILURE(selectAllItemsIn(window));
    const std::string vectors = dialogFromMenu(window, "Project", "Vectors", "Vectors");
    ASSERT_FALSE(vectors.empty()) << readFile(log_);

    const std::string name = "typed";
    ASSERT_NO_FATAL_FAILURE(typeIntoVectors({"type", "--delay", "40", name}, int(name.size())));
    ASSERT_NO_FATAL_FAILURE(typeIntoVectors({"key", "Tab"}, 1));
    const std::string typed = "aaG 1x-cTw";
    ASSERT_NO_FATAL_FAILURE(typeIntoVectors({"type", "--delay", "40", typed}, int(typed.size())));
    screenshot("polylinker-typing-1.png");

    // 300 bases on the clipboard: more than the field may hold beside its six.
    ASSERT_NO_FATAL_FAILURE(offerOnTheClipboard(std::string(300, 'G')));
    ASSERT_TRUE(activate(vectors, "Vectors"));
    const int alerts = alertsSaying(log_, "A polylinker holds at most 250 characters");
    ASSERT_NO_FATAL_FAILURE(typeIntoVectors({"key", "ctrl+v"}, 1));
    ASSERT_TRUE(waitForAlert(log_, alerts, "A polylinker holds at most 250 characters; the field was left as it was.")) << readFile(log_);
    screenshot("polylinker-typing-2.png");
    ASSERT_NO_FATAL_FAILURE(answerAlertWithReturn());

    // A short text goes in at the caret, after the typed bases.
    ASSERT_NO_FATAL_FAILURE(offerOnTheClipboard("GGCC"));
    ASSERT_TRUE(activate(vectors, "Vectors"));
    ASSERT_NO_FATAL_FAILURE(typeIntoVectors({"key", "ctrl+v"}, 1));
    ASSERT_NO_FATAL_FAILURE(typeIntoVectors({"type", "--delay", "40", "t"}, 1));
    screenshot("polylinker-typing-3.png");

    // Save, the second button of the window's top row; the row's polylinker is kept as codes.
    clickAt("Vectors", 160, 20);
    const fs::path saved = folder_ / "typed.vct";
    answerFileDialog(log_, "save", saved);
    ASSERT_TRUE(fileWhole(saved)) << readFile(log_);
    const std::string bytes = readFile(saved);
    ASSERT_EQ(bytes.size(), 6118u) << readFile(log_);
    const std::vector<std::uint8_t> wanted = ContigTest::Encode("AAGCTWGGCCT");
    const std::size_t at = bytes.find(std::string(wanted.begin(), wanted.end()));
    ASSERT_NE(at, std::string::npos) << "the field did not keep exactly the bases typed and pasted\n" << readFile(log_);
    EXPECT_EQ(bytes.find(std::string(wanted.begin(), wanted.end()), at + 1), std::string::npos);
    const std::vector<std::uint8_t> refused = ContigTest::Encode(std::string(12, 'G'));
    EXPECT_EQ(bytes.find(std::string(refused.begin(), refused.end())), std::string::npos) << "part of the refused paste was kept";

    scriptClient(runtime, {"quit", "discard"});
    expectCleanExit();
}

} // namespace
