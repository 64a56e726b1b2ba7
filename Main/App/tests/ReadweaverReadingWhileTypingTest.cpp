// The sequence window's spoken feedback as a person turns it on and off: Display > Read Bases
// While Typing carries its check mark while it is on, and every base typed then is heard (the
// on-screen trace names each sound played), an N as "UNKNOWN" and Backspace as its own sound;
// chosen again it is off, unchecked, and typing is silent. Read Selection Aloud, with the pointer
// kept outside its small window, waits; Escape ends it without a base read.
#include "Main/App/tests/ReadweaverProcessFixture.h"
#include "Main/App/tests/RoadWaits.h"

#include <string>

namespace {

using namespace ReadweaverProcessTesting;
using namespace std::chrono_literals;

class ReadweaverReadingWhileTyping : public ReadweaverToolProcess {
protected:
    static constexpr const char* kRead = "read-1";
    static constexpr const char* kItem = "Read Bases While Typing";

    // Whether the Display menu over the read's window shows the item checked; the menu is closed
    // again.
    bool checkedInDisplayMenu()
    {
        const std::size_t mark = logMark(log_);
        openMenu(kRead, "Display");
        const std::string text = readFile(log_);
        const std::size_t opened = text.find("menu \"Display\" open", mark);
        const bool checked = text.substr(mark, opened == std::string::npos ? std::string::npos : opened - mark)
                                 .find(std::string("menu \"Display\" checks ") + kItem) != std::string::npos;
        const std::string closed = "menu \"Display\" closed without a choice";
        const int before = occurrences(log_, closed);
        xdotool({"key", "Escape"});
        EXPECT_TRUE(ProcessDriver::waitForMore(log_, closed, before, 10s)) << readFile(log_);
        return checked;
    }
    // Keys typed into the read's window, each handled before the next.
    void typeIntoRead(const std::vector<std::string>& words, int keys)
    {
        const std::size_t mark = logMark(log_);
        xdotool(words);
        ASSERT_TRUE(programTookInput(log_, mark, "key down in \"read-1\"", {}, 20s, keys));
        ASSERT_TRUE(programIdleAfter(log_, "key down in \"read-1\""));
    }
    // The sounds named in the trace after the mark, in order.
    std::vector<std::string> soundsAfter(std::size_t mark)
    {
        const std::string text = readFile(log_);
        std::vector<std::string> sounds;
        const std::string said = "screen: sound played \"";
        for (std::size_t at = text.find(said, mark); at != std::string::npos; at = text.find(said, at + 1)) {
            const std::size_t from = at + said.size();
            sounds.push_back(text.substr(from, text.find('"', from) - from));
        }
        return sounds;
    }
};

TEST_F(ReadweaverReadingWhileTyping, TypedBasesAreHeardOnlyWhileTheItemIsChecked)
{
    const std::string original = "ACGTACGTAC";
    std::string editor;
    ASSERT_NO_FATAL_FAILURE(openReadWindow("reading-while-typing", "read-1 a read to hear", original, editor));
    ASSERT_TRUE(activate(editor, kRead));
    EXPECT_FALSE(checkedInDisplayMenu()) << "checked before it was chosen\n" << readFile(log_);

    // Off: a typed base goes in, silently.
    std::size_t mark = logMark(log_);
    ASSERT_NO_FATAL_FAILURE(typeIntoRead({"type", "t"}, 1));
    EXPECT_EQ(eventually({"get", "bases", "fragment", "1"}, "T" + original), "T" + original) << readFile(log_);
    EXPECT_TRUE(soundsAfter(mark).empty()) << readFile(log_);

    // On: checked, and each base is heard as it is typed; Backspace has its own sound.
    ASSERT_TRUE(chooseNamedInWindow(kRead, "Display", kItem)) << readFile(log_);
    EXPECT_TRUE(checkedInDisplayMenu()) << readFile(log_);
    ASSERT_TRUE(activate(editor, kRead));
    mark = logMark(log_);
    ASSERT_NO_FATAL_FAILURE(typeIntoRead({"type", "--delay", "80", "gn"}, 2));
    ASSERT_NO_FATAL_FAILURE(typeIntoRead({"key", "BackSpace"}, 1));
    EXPECT_EQ(eventually({"get", "bases", "fragment", "1"}, "TG" + original), "TG" + original) << readFile(log_);
    EXPECT_EQ(soundsAfter(mark), (std::vector<std::string>{"G", "UNKNOWN", "backspace"})) << readFile(log_);
    screenshot("reading-while-typing-1.png");

    // Chosen again: off, unchecked, silent.
    ASSERT_TRUE(chooseNamedInWindow(kRead, "Display", kItem)) << readFile(log_);
    EXPECT_FALSE(checkedInDisplayMenu()) << readFile(log_);
    ASSERT_TRUE(activate(editor, kRead));
    mark = logMark(log_);
    ASSERT_NO_FATAL_FAILURE(typeIntoRead({"type", "a"}, 1));
    EXPECT_EQ(eventually({"get", "bases", "fragment", "1"}, "TGA" + original), "TGA" + original) << readFile(log_);
    EXPECT_TRUE(soundsAfter(mark).empty()) << readFile(log_);

    // The first two bases selected (from the caret after the A, one left, then Shift+Left up to
    // the start), Read Selection Aloud: with the pointer outside its window it waits; Escape ends
    // it, nothing read.
    ASSERT_NO_FATAL_FAILURE(typeIntoRead({"key", "Left"}, 1));
    for (int press = 0; press < 3; ++press)
        ASSERT_NO_FATAL_FAILURE(typeIntoRead({"key", "shift+Left"}, 1));
    pointerTo(5, 5);
    mark = logMark(log_);
    ASSERT_TRUE(chooseNamedInWindow(kRead, "Display", "Read Selection Aloud")) << readFile(log_);
    ASSERT_TRUE(waitForText(log_, "shown \"Reading Aloud\"")) << readFile(log_);
    ASSERT_TRUE(activate(windowNamed("Reading Aloud"), "Reading Aloud"));
    screenshot("reading-while-typing-2.png");
    xdotool({"key", "Escape"});
    ASSERT_TRUE(windowGone("Reading Aloud")) << readFile(log_);
    EXPECT_TRUE(soundsAfter(mark).empty()) << "read with the pointer outside the window\n" << readFile(log_);

    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
}

} // namespace
