// A tool command's own windows stay in front of the companion's data browser, which each command
// asks for beside them: the dialog when it opens, and the run's monitor when the run's own request
// comes two seconds in. The person can reach the dialog's buttons and the monitor's Cancel without
// first moving another program's window out of the way. What the dialog was given stays the
// next run's choice although the run was cancelled.
#include "Main/App/tests/ReadweaverProcessFixture.h"

#include "Main/ProjectRecords/Base64.h"

#include <algorithm>
#include <fstream>

namespace {

using namespace ReadweaverProcessTesting;

class ReadweaverToolWindows : public ReadweaverToolProcess {
protected:
    // A tool root whose bwa maps for ever ("bwa mem" waits), Debian's bwa for the rest.
    fs::path slowBwaRoot()
    {
        const fs::path tools = folder_ / "tools";
        fs::create_directories(tools);
        fs::create_symlink("/usr/bin/samtools", tools / "samtools");
        std::ofstream(tools / "bwa") << "#!/bin/sh\nif [ \"$1\" = mem ]; then exec sleep 300; fi\nexec /usr/bin/bwa \"$@\"\n";
        fs::permissions(tools / "bwa", fs::perms::owner_all);
        return tools;
    }

    // The X windows in the window manager's stacking order, bottom first.
    std::vector<unsigned long> stacking()
    {
        std::vector<unsigned long> windows;
        const std::string text = run({"/usr/bin/xprop", "-root", "_NET_CLIENT_LIST_STACKING"});
        for (std::size_t at = text.find("0x"); at != std::string::npos; at = text.find("0x", at + 2))
            windows.push_back(std::stoul(text.substr(at), nullptr, 16));
        return windows;
    }

    // The window is the active one and lies above the companion's browser.
    void expectInFrontOfTheBrowser(const std::string& title)
    {
        const std::string window = windowNamed(title);
        ASSERT_FALSE(window.empty()) << title;
        const std::string browser = windowNamed("Readweaver External Data Browser");
        ASSERT_FALSE(browser.empty()) << "the companion's browser is up\n" << readFile(companionLog());
        // The browser comes up in front, then the program brings its window forward again: the X
        // server's word on both, looked at until they hold or ten seconds have passed.
        std::string active;
        std::vector<unsigned long> order;
        const auto place = [&](const std::string& id) {
            return std::find(order.begin(), order.end(), std::stoul(id)) - order.begin();
        };
        for (const auto deadline = std::chrono::steady_clock::now() + 10s; std::chrono::steady_clock::now() < deadline;) {
            active = firstWindowNumber(run({"/usr/bin/xdotool", "getactivewindow"}));
            order = stacking();
            if (active == window && place(window) > place(browser))
                break;
            std::this_thread::sleep_for(100ms);
        }
        EXPECT_EQ(active, window) << title << " keeps the activation";
        EXPECT_GT(place(window), place(browser)) << title << " lies above the browser";
    }
};

TEST_F(ReadweaverToolWindows, TheDialogAndTheMonitorStayInFrontOfTheDataBrowser)
{
    const SimulatedSample simulation;
    const fs::path genomeFile = folder_ / "genome.fasta";
    const fs::path reads = folder_ / "reads.fq";
    simulation.write(genomeFile, reads);
    launchForTools("tool-windows", {"READWEAVER_TOOL_ROOT=" + slowBwaRoot().string()});
    EXPECT_EQ(client({"open", genomeFile.string()}), "");
    ASSERT_EQ(eventually({"count", "fragments"}, "1"), "1") << readFile(log_);
    selectAll();

    choose("Assemble", "BWA-MEM Alignment");
    ASSERT_TRUE(waitForText(log_, "menu \"Assemble\" chose BWA-MEM Alignment")) << readFile(log_);
    const std::string dialog = "Align Using BWA-MEM";
    ASSERT_TRUE(waitForText(log_, "shown \"" + dialog + "\"", 60s)) << readFile(log_);
    ASSERT_TRUE(companionBrowserShown(1)) << readFile(companionLog());
    expectInFrontOfTheBrowser(dialog);

    clickAt(dialog, 19 + 80, 55 + 10);
    answerFileDialog(log_, "open", reads);
    clickAt(dialog, 10 + 270 + 8, 305 + 19 + 7);
    xdotool({"key", "Return"});
    ASSERT_TRUE(waitForText(log_, "shown \"Aligning\"", 60s)) << readFile(log_);
    ASSERT_TRUE(companionBrowserShown(2)) << readFile(companionLog());

    expectInFrontOfTheBrowser("Aligning");
    screenshot("tool-windows-1.png");

    clickAt("Aligning", 270 + 50, 150 + 10); // Cancel
    ASSERT_TRUE(windowGone("Aligning")) << readFile(log_);
    EXPECT_EQ(eventually({"count", "contigs"}, "0"), "0");
    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
    // The choices were kept when Align was pressed, and the cancelled run keeps them: the reads'
    // place and no viewer are what the dialog offers next time.
    EXPECT_EQ(MimeBase64DecodeText(preferenceText("MRUforInputNGSData")), reads.string());
    EXPECT_EQ(preferenceText("ViewGsnapResultsUsing"), "0");
}

} // namespace
