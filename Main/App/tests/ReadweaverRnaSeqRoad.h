// What the roads of the RNA-Seq tools share: the Cufflinks family is no Debian package, so a case's
// tool root holds the project's stand-in for each tool (which checks its arguments as the tool
// does, writes the tool's files and records every call) beside Debian's samtools; the alignments
// are real BAM files made with samtools.
#pragma once

#include "Main/App/tests/ReadweaverProcessFixture.h"

#include <fstream>
#include <initializer_list>

namespace ReadweaverProcessTesting {

class ReadweaverRnaSeqRoad : public ReadweaverToolProcess {
protected:
    fs::path toolRoot() const { return folder_ / "tools"; }
    // The stand-ins of these names, with samtools, in the tool root.
    void installStandIns(std::initializer_list<const char*> names)
    {
        fs::create_directories(toolRoot());
        for (const char* tool : names) {
            fs::copy_file(fs::path(RW_SOURCE_DIR) / "BridgeGateWay/Services/tests/programs/tool_stand_in.py", toolRoot() / tool);
            fs::permissions(toolRoot() / tool, fs::perms::owner_all);
        }
        fs::create_symlink("/usr/bin/samtools", toolRoot() / "samtools");
    }
    // A small sorted alignment against the one sequence "chr", made by samtools from SAM text.
    fs::path writeAlignment(const std::string& name)
    {
        const fs::path sam = folder_ / (name + ".sam");
        std::ofstream(sam) << "@HD\tVN:1.6\tSO:coordinate\n@SQ\tSN:chr\tLN:1000\n"
                           << "r1\t0\tchr\t101\t60\t8M\t*\t0\t0\tACGTACGT\tIIIIIIII\n"
                           << "r2\t0\tchr\t201\t60\t8M\t*\t0\t0\tTTGACCAG\tIIIIIIII\n";
        const fs::path bam = folder_ / (name + ".bam");
        int status = -1;
        run({"/usr/bin/samtools", "view", "-b", "-o", bam.string(), sam.string()}, &status);
        EXPECT_EQ(status, 0);
        return bam;
    }
    // The record of the stand-in's calls, one line each, once `count` of them hold `option` (or
    // the time is up).
    std::string awaitCalls(const std::string& tool, const std::string& option, int count = 1)
    {
        const fs::path calls = toolRoot() / (tool + ".calls");
        const auto deadline = std::chrono::steady_clock::now() + 120s;
        while (occurrences(calls, option) < count && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(200ms);
        return readFile(calls);
    }
    // The pop-up titled `menu` whose top left corner is at (h, v) of the dialog's content: opened
    // with a click, `downs` presses of Down from no item (the menu opens with none active), Return.
    void chooseInPopUp(const std::string& dialog, int h, int v, const std::string& menu, int downs, const std::string& item)
    {
        const std::string open = "menu \"" + menu + "\" open";
        const int opened = occurrences(log_, open);
        clickAt(dialog, h + 70, v + 12);
        ASSERT_TRUE(waitForMore(log_, open, opened)) << readFile(log_);
        // Each press once the menu has moved to the next item, and the dialog's next control once
        // the program has taken the choice.
        const std::string at = "menu \"" + menu + "\" at ";
        for (int press = 0; press < downs; ++press) {
            const int moved = occurrences(log_, at);
            xdotool({"key", "Down"});
            ASSERT_TRUE(ProcessDriver::waitForMore(log_, at, moved, 10s))
                << "the " << menu << " menu did not follow Down " << press + 1 << "\n" << readFile(log_);
        }
        xdotool({"key", "Return"});
        ASSERT_TRUE(waitForText(log_, "menu \"" + menu + "\" chose " + item)) << readFile(log_);
        ASSERT_TRUE(programIdleAfter(log_, "menu \"" + menu + "\" chose " + item));
    }
};

} // namespace ReadweaverProcessTesting
