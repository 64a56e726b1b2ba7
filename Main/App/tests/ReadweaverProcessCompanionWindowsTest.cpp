// The Window menu's roads out of the program, as a person takes them with the mouse and the arrow
// keys: the companion's ambiguity helper and its browser of the tools' results (the browser over
// the product's support folder), the support folder itself in the desktop's file manager (made
// when missing), and the primer designer's own program beside the program's folder. None of the
// four had a menu item before, so none could be reached.
#include "Main/App/tests/ReadweaverProcessFixture.h"

#include <fstream>

namespace {

using namespace ReadweaverProcessTesting;
using namespace std::chrono_literals;

class CompanionWindows : public ReadweaverToolProcess {
protected:
    // Window > the item `presses` Down from the top (Project Window is the first; the two variance
    // tables are off without a table and skipped).
    void chooseFromWindowMenu(int presses, const std::string& item)
    {
        xdotool({"windowactivate", "--sync", window_});
        ASSERT_TRUE(chooseInWindow("Untitled Project", "Window", "Down", presses, item)) << readFile(log_);
    }
    // A stand-in program that writes its arguments, one a line, into `record` and ends.
    static void recorder(const fs::path& program, const fs::path& record)
    {
        std::ofstream(program) << "#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done > '" << record.string() << ".tmp'\n"
                               << "echo ran >> '" << record.string() << ".tmp'\nmv '" << record.string() << ".tmp' '"
                               << record.string() << "'\n";
        fs::permissions(program, fs::perms::owner_all);
    }
    static std::string waitForRecord(const fs::path& record)
    {
        for (int tries = 0; tries < 200 && !fs::exists(record); ++tries)
            std::this_thread::sleep_for(100ms);
        return readFile(record);
    }
};

// (A short name: the case's folder holds the scripting socket, whose path has a length limit.)
TEST_F(CompanionWindows, OpenFromTheWindowMenu)
{
    // The program in a folder of the case's own, so that what lies beside its folder is the case's.
    programFile_ = mirrorProgram();
    const fs::path primerRecord = folder_ / "primer-program.txt";
    recorder(folder_ / "apps" / "a" / "b" / "ZuzoDorOdaver.app", primerRecord);
    const fs::path openerRecord = folder_ / "opener.txt";
    recorder(folder_ / "opener", openerRecord);
    ASSERT_NO_FATAL_FAILURE(launchForTools("companion-windows", {"READWEAVER_OPENER=" + (folder_ / "opener").string()}));

    chooseFromWindowMenu(2, "Ambiguity Helper");
    ASSERT_TRUE(waitForText(companionLog(), "showAmbiguityHelper")) << readFile(companionLog());
    std::this_thread::sleep_for(1s);
    screenshot("companion-windows-1.png");

    const fs::path support = folder_ / "documents" / "Brindle Works" / "Readweaver";
    chooseFromWindowMenu(3, "Tool Results Browser");
    ASSERT_TRUE(companionBrowserShown(1)) << readFile(companionLog());
    EXPECT_TRUE(waitForText(companionLog(), "browseExternalData: \"" + support.string())) << readFile(companionLog());
    std::this_thread::sleep_for(1s);
    screenshot("companion-windows-2.png");

    // The folder goes first, so that the file manager is shown that it is made again.
    fs::remove_all(support);
    chooseFromWindowMenu(4, "Readweaver Support Folder");
    EXPECT_EQ(waitForRecord(openerRecord), support.string() + "\nran\n");
    EXPECT_TRUE(fs::is_directory(support));

    chooseFromWindowMenu(5, "ZuzoDorOdaver");
    EXPECT_EQ(waitForRecord(primerRecord), "ran\n") << readFile(log_);

    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
}

} // namespace
