// The events the application takes from the window system itself, as a person makes them: the
// wheel over the project window's list scrolls the rows and leaves the selection alone (arriving
// as the arrow keys, it would move the selection down the list instead), and the keyboard's Help
// key opens the project window's help page.
#include "Main/App/tests/ReadweaverProcessFixture.h"

#include <cstdlib>
#include <fstream>

namespace {

using namespace ReadweaverProcessTesting;

class ReadweaverPlatformEvents : public ReadweaverProcess {
protected:
    std::string script(const std::vector<std::string>& words) { return scriptClient(runtime_, words, false); }
    fs::path runtime_;
};

TEST_F(ReadweaverPlatformEvents, TheWheelScrollsTheProjectListAndKeepsTheSelection)
{
    // Sixty reads below the sample's contig and lone read: more rows than the window shows.
    std::vector<std::pair<std::string, std::string>> reads;
    for (int i = 1; i <= 60; ++i)
        reads.emplace_back("wheel read " + std::string(i < 10 ? "0" : "") + std::to_string(i), "ACGTTGCA");
    ASSERT_NO_FATAL_FAILURE(makeProject(project_, reads));
    runtime_ = privateRuntime();
    const std::string window = launchWithSocket(runtime_, "wheel");
    ASSERT_FALSE(window.empty()) << readFile(log_);
    ASSERT_TRUE(activate(window, "sample.rwp"));

    ASSERT_TRUE(clickFirstRowAndWait(log_, "sample.rwp"));
    ASSERT_EQ(script({"get", "selected", "contig", "1"}), "true") << readFile(log_);
    screenshot("wheel-1.png");
    auto [x, y] = contentPoint(log_, "sample.rwp", 200, 200);
    pointerTo(x, y);
    ASSERT_TRUE(wheelAndWait("sample.rwp", "5", 6));
    screenshot("wheel-2.png");
    EXPECT_EQ(script({"get", "selected", "contig", "1"}), "true") << "the wheel moved the selection";
    EXPECT_EQ(script({"get", "selected", "fragment", "lone read"}), "false") << "the wheel moved the selection";

    // The first row shown is now a read further down: a click there selects it.
    ASSERT_TRUE(clickFirstRowAndWait(log_, "sample.rwp"));
    EXPECT_EQ(script({"get", "selected", "contig", "1"}), "false") << "the list did not scroll";
    bool aReadSelected = false;
    for (const auto& [name, letters] : reads)
        aReadSelected = aReadSelected || script({"get", "selected", "fragment", name}) == "true";
    EXPECT_TRUE(aReadSelected) << "the first row shown is no wheel read";

    // Turned back, the list shows its first row again.
    pointerTo(x, y);
    ASSERT_TRUE(wheelAndWait("sample.rwp", "4", 6));
    ASSERT_TRUE(clickFirstRowAndWait(log_, "sample.rwp"));
    EXPECT_EQ(script({"get", "selected", "contig", "1"}), "true") << readFile(log_);
    screenshot("wheel-3.png");

    EXPECT_EQ(script({"quit", "discard"}), "");
    expectCleanExit();
}

TEST_F(ReadweaverPlatformEvents, TheHelpKeyOpensTheProjectWindowsHelpPage)
{
    // The desktop's opener, a stand-in that notes the page it was given.
    const fs::path bin = folder_ / "bin", opened = folder_ / "opened.txt";
    fs::create_directories(bin);
    std::ofstream(bin / "xdg-open") << "#!/bin/sh\necho \"$1\" >> '" << opened.string() << "'\n";
    fs::permissions(bin / "xdg-open", fs::perms::owner_all);
    const char* path = std::getenv("PATH");
    runtime_ = privateRuntime();
    const std::string window = launchWithSocket(runtime_, "help-key", {"PATH=" + bin.string() + ":" + (path ? path : "/usr/bin:/bin")});
    ASSERT_FALSE(window.empty()) << readFile(log_);
    // The key once the program has taken the activation: before, it could reach no window (it
    // failed so with every core busy).
    ASSERT_TRUE(activate(window, "sample.rwp"));
    // By its keysym: xdotool reads the word "Help" as a request for its own usage.
    xdotool({"key", "0xff6a"});
    EXPECT_TRUE(waitForText(opened, "x_project_window", 20s)) << "waited 20 s for the help page to be opened\n"
                                                             << readFile(opened) << "\n" << readFile(log_);

    EXPECT_EQ(script({"quit", "discard"}), "");
    expectCleanExit();
}

} // namespace
