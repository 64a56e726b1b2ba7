// The companion's own commands reached from the windows of it that Readweaver brings up: the tool
// results browser and the ambiguity helper carry CorvantServer's menu bar, so File > New Project
// there opens the companion's project window and its keys (Ctrl+U for its preferences, Ctrl+Shift+O
// for its Open Project dialog) work in them. Without the bar these windows were the only ones of the
// companion on the screen and nothing led to its project window, contig editors or preferences.
#include "Main/App/tests/CompanionTestSupport.h"
#include "Main/App/tests/ReadweaverProcessFixture.h"

#include <cstdlib>
#include <sstream>

namespace {

using namespace ReadweaverProcessTesting;
using namespace std::chrono_literals;

class CompanionMenus : public ReadweaverToolProcess {
protected:
    // The CorvantServer Readweaver started (0 while there is none).
    pid_t companion() const
    {
        for (const auto& [pid, name] : runningChildren(program_.pid))
            if (name == "CorvantServer")
                return pid;
        return 0;
    }
    // The visible X windows of the companion whose whole name is `title`, one number a line.
    std::vector<std::string> companionWindowsNamed(const std::string& title)
    {
        const pid_t pid = companion();
        if (pid == 0)
            return {};
        std::istringstream lines(run({"/usr/bin/xdotool", "search", "--all", "--onlyvisible", "--pid", std::to_string(pid),
                                      "--name", wholeTitlePattern(title)}));
        std::vector<std::string> found;
        for (std::string line; std::getline(lines, line);)
            if (!line.empty() && line.find_first_not_of("0123456789") == std::string::npos)
                found.push_back(line);
        return found;
    }
    // The companion's window of that name once the X server shows it, within the limit.
    std::string companionWindowShown(const std::string& title, std::chrono::seconds limit = 30s)
    {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        std::vector<std::string> found;
        while ((found = companionWindowsNamed(title)).empty() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(kLookPeriod);
        return found.empty() ? std::string() : found.front();
    }
    // Whether the companion's window of that name is gone from the screen within the limit.
    bool companionWindowGone(const std::string& title, std::chrono::seconds limit = 30s)
    {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (!companionWindowsNamed(title).empty())
            if (std::chrono::steady_clock::now() >= deadline)
                return false;
            else
                std::this_thread::sleep_for(kLookPeriod);
        return true;
    }
    // The X server's own pixels, for a person to look at (kept with RW_KEEP_SCREENSHOTS).
    void rootShot(const std::string& name)
    {
        const char* binaries = std::getenv("RW_BINARY_DIR");
        const fs::path tool = binaries ? fs::path(binaries) / "tools" / "rwrootshot" : fs::path();
        if (!tool.empty() && fs::exists(tool))
            (void)run({tool.string(), screenshotPath(name).string()});
    }
    // Window > the item `presses` Down from the top of the project window's Window menu.
    void chooseFromWindowMenu(int presses, const std::string& item)
    {
        xdotool({"windowactivate", "--sync", window_});
        ASSERT_TRUE(chooseInWindow("Untitled Project", "Window", "Down", presses, item)) << readFile(log_);
    }
    // Keys pressed in the companion's window, once it has the activation.
    void keysIn(const std::string& window, std::vector<std::string> keys)
    {
        xdotool({"windowactivate", "--sync", window});
        keys.insert(keys.begin(), {"key", "--clearmodifiers"});
        xdotool(keys);
    }
};

TEST_F(CompanionMenus, ItsToolWindowsLeadToItsProjectWindowAndPreferences)
{
    ASSERT_NO_FATAL_FAILURE(launchForTools("companion-menus"));
    ASSERT_NE(companion(), 0) << readFile(log_);

    chooseFromWindowMenu(3, "Tool Results Browser");
    ASSERT_TRUE(companionBrowserShown(1)) << readFile(companionLog());
    const std::string browser = companionWindowShown("Readweaver External Data Browser");
    ASSERT_FALSE(browser.empty()) << readFile(companionLog());
    EXPECT_TRUE(companionWindowsNamed("Untitled Project").empty()) << "the companion shows no project window yet";

    // File > New Project from the browser's own bar: Alt+F opens the File menu, N its first item.
    keysIn(browser, {"alt+f", "n"});
    EXPECT_FALSE(companionWindowShown("Untitled Project").empty()) << readFile(companionLog());
    rootShot("companion-menus-new-project");

    // Edit > Preferences... by its key, from the browser again.
    keysIn(browser, {"ctrl+u"});
    const std::string preferences = companionWindowShown("Preferences");
    EXPECT_FALSE(preferences.empty()) << readFile(companionLog());
    rootShot("companion-menus-preferences");

    // The ambiguity helper has its title and the same bar: Open Project... by its key.
    chooseFromWindowMenu(2, "Ambiguity Helper");
    ASSERT_TRUE(waitForText(companionLog(), "showAmbiguityHelper")) << readFile(companionLog());
    const std::string helper = companionWindowShown("Ambiguity Helper");
    ASSERT_FALSE(helper.empty()) << "the helper is titled";
    keysIn(helper, {"ctrl+shift+o"});
    const std::string open = companionWindowShown("Open Project");
    EXPECT_FALSE(open.empty()) << readFile(companionLog());
    rootShot("companion-menus-open-project");
    if (!open.empty()) {
        keysIn(open, {"Escape"});
        EXPECT_TRUE(companionWindowGone("Open Project"));
    }

    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
}

} // namespace
